// SPDX-License-Identifier: MIT
#include "ui/toolkit/display_platform.h"

#include <cstdlib>

namespace halorin::toolkit {

// Hands getenv's results straight on: an unset variable arrives as null, which displayPlatform
// treats like an empty one.
void chooseDisplayPlatform()
{
    useDisplayPlatformOnce(displayPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                           std::getenv("WAYLAND_DISPLAY")));
}

} // namespace halorin::toolkit
