// SPDX-License-Identifier: MIT
//
// The platform chosen from the session's environment, and the choice reaching the application
// object without staying in the environment for the programs started after it.
#include "ui/toolkit/display_platform.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <optional>
#include <string_view>

namespace halorin {
namespace {

using toolkit::displayPlatform;
using toolkit::useDisplayPlatformOnce;

struct SessionCase
{
    const char *what;
    const char *qpaPlatform;
    const char *display;
    const char *waylandDisplay;
    std::string_view expected;
};

TEST(DisplayPlatform, FromTheSessionsVariables)
{
    const SessionCase cases[] = {
        {"XWayland beside the compositor", nullptr, ":0", "wayland-0", "xcb;wayland"},
        {"an empty platform is no choice", "", ":1", "wayland-1", "xcb;wayland"},
        {"Wayland alone", nullptr, nullptr, "wayland-0", "wayland"},
        {"an empty DISPLAY is no X server", nullptr, "", "wayland-0", "wayland"},
        {"Wayland alone, empty platform", "", nullptr, "wayland-0", "wayland"},
        {"an X session is left to Qt", nullptr, ":0", nullptr, ""},
        {"an empty WAYLAND_DISPLAY is no compositor", nullptr, ":0", "", ""},
        {"no display at all", nullptr, nullptr, nullptr, ""},
        {"the user's wayland is kept", "wayland", ":0", "wayland-0", ""},
        {"the user's xcb is kept", "xcb", nullptr, "wayland-0", ""},
        {"the user's offscreen is kept", "offscreen", ":0", "wayland-0", ""},
    };
    for (const SessionCase &c : cases)
        EXPECT_EQ(displayPlatform(c.qpaPlatform, c.display, c.waylandDisplay), c.expected)
            << c.what;
}

std::optional<QByteArray> platformVariable()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return std::nullopt;
    return qgetenv("QT_QPA_PLATFORM");
}

// Runs one application object through the choice; returns the platform it loaded.
QString applicationPlatform()
{
    int argc = 1;
    char name[] = "display_platform_test";
    char *argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    return QGuiApplication::platformName();
}

TEST(DisplayPlatform, ReachesTheApplicationOnly)
{
    const std::optional<QByteArray> before[] = {std::nullopt, QByteArray()};
    for (const std::optional<QByteArray> &previous : before) {
        SCOPED_TRACE(previous ? "QT_QPA_PLATFORM empty before" : "QT_QPA_PLATFORM unset before");
        if (previous)
            qputenv("QT_QPA_PLATFORM", *previous);
        else
            qunsetenv("QT_QPA_PLATFORM");
        // Windows has no empty variables (an empty value removes it): what to come back to is
        // what the environment holds now.
        const std::optional<QByteArray> held = platformVariable();

        useDisplayPlatformOnce("offscreen");
        EXPECT_EQ(platformVariable(), QByteArray("offscreen"));
        EXPECT_EQ(applicationPlatform(), QStringLiteral("offscreen"));
        EXPECT_EQ(platformVariable(), held) << "the choice stayed in the environment";

        // A later application object's own platform is no longer touched.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        EXPECT_EQ(applicationPlatform(), QStringLiteral("offscreen"));
        EXPECT_EQ(platformVariable(), QByteArray("offscreen"));
    }
}

} // namespace
} // namespace halorin
