// SPDX-License-Identifier: MIT
//
// The calculator window as the GUI tests, the benchmarks and the leak cycle set it up: created
// as the program creates it, its fields found by name, the regional settings switched.
#pragma once

#include "ui/calculator/tfrmmain.h"
#include "ui/toolkit/tedit.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <memory>

namespace halorin::test_support {

// The nine fields, top to bottom; the first six take input, the last three show results.
inline constexpr std::size_t fieldCount = 9;
inline constexpr std::size_t editableFieldCount = 6;
inline constexpr std::array<const char *, fieldCount> fieldNames
    = {"edLatitude", "edTemp",  "edPressure",    "edConductivity", "edConductivityRatio",
       "edSalinity", "edDepth", "edFreezePoint", "edSoundSpeed"};

using FieldTexts = std::array<QString, fieldCount>;

// The child of that object name and class; null when there is none.
template<class W = toolkit::TEdit> W *namedChild(const QObject *parent, const char *name)
{
    return parent->findChild<W *>(QString::fromLatin1(name));
}

// The texts of the nine fields in the order of fieldNames; empty for a missing field.
FieldTexts fieldTexts(const QObject *window);

// Creates the calculator window; the information window its creation opens is closed as it
// appears, and its object name added to closedWindows when given.
std::unique_ptr<TfrmMain> createCalculator(QStringList *closedWindows = nullptr);

// Shows the window and makes it the active one; false when it did not become active in time.
bool showActive(QWidget *window);

// Points the regional settings at a locale and announces the change, as the system would. The
// locales are the tests' own, compiled by the build; others than these and C are missing. On
// Windows the name selects the decimal separator that locale has, written to the user's settings
// and put back at exit; the ISO-8859-1 builds and unknown names stop the test program there.
// One implementation per platform (use_locale_linux.cpp, use_locale_windows.cpp).
void useLocale(const char *name);

} // namespace halorin::test_support
