// SPDX-License-Identifier: MIT
//
// The browser has one display platform, Qt's wasm platform.
#include "ui/toolkit/display_platform.h"

namespace halorin::toolkit {

void chooseDisplayPlatform() { }

} // namespace halorin::toolkit
