// SPDX-License-Identifier: MIT
//
// The window system activates a window as it shows.
#include "ui/toolkit/key_window.h"

namespace halorin::toolkit {

void takeKeys(QWidget &) { }

} // namespace halorin::toolkit
