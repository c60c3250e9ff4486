// SPDX-License-Identifier: MIT
//
// The Qt platform the program runs on in a Wayland session: X11 through XWayland where an X
// server is there, since only on X does a window place itself and take the activation back when
// a modal box closes; natively on Wayland otherwise.
#pragma once

#include <string_view>

namespace halorin::toolkit {

// The platforms to try, in QT_QPA_PLATFORM's notation, for a session whose environment holds
// these values (null where unset); empty to leave the choice to Qt. A platform the user chose is
// kept.
std::string_view displayPlatform(const char *qpaPlatform, const char *display,
                                 const char *waylandDisplay);

// Puts PLATFORMS into QT_QPA_PLATFORM for the next QGuiApplication's construction only: the
// variable is restored as soon as the platform is loaded, so that the programs started later (the
// browser) choose their own. Nothing happens when PLATFORMS is empty.
void useDisplayPlatformOnce(std::string_view platforms);

// Both the above for the environment of this process; called before the QApplication exists.
// Nothing on Windows (display_platform_windows.cpp).
void chooseDisplayPlatform();

} // namespace halorin::toolkit
