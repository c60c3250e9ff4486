// SPDX-License-Identifier: MIT
//
// Windows has one display platform, Qt's own. DISPLAY and WAYLAND_DISPLAY mean nothing here, yet
// under Wine they are those of the Linux session around the program: chosen from them, X11 or
// Wayland would be platforms a Windows Qt does not have, and the program would not start.
#include "ui/toolkit/display_platform.h"

namespace halorin::toolkit {

void chooseDisplayPlatform() { }

} // namespace halorin::toolkit
