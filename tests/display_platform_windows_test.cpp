// SPDX-License-Identifier: MIT
//
// On Windows the program takes the one platform Qt has there. Under Wine the variables of the
// Linux session around it reach the program as well, and must not choose X11 or Wayland, which a
// Windows Qt does not have.
#include "ui/toolkit/display_platform.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <utility>

namespace {

TEST(DisplayPlatformOnWindows, TheLinuxSessionChoosesNothing)
{
    const char *sessions[][2] = {{":0", "wayland-0"}, {nullptr, "wayland-0"}, {":0", nullptr}};
    for (const auto &session : sessions) {
        SCOPED_TRACE(::testing::Message()
                     << (session[0] ? session[0] : "-") << ' ' << (session[1] ? session[1] : "-"));
        qunsetenv("QT_QPA_PLATFORM");
        for (const auto &[name, value] :
             {std::pair {"DISPLAY", session[0]}, std::pair {"WAYLAND_DISPLAY", session[1]}}) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }

        halorin::toolkit::chooseDisplayPlatform();

        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            << qgetenv("QT_QPA_PLATFORM").toStdString();
    }
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
}

} // namespace
