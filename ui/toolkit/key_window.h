// SPDX-License-Identifier: MIT
//
// The window the keyboard goes to. A desktop's window system activates a window as it shows, and
// from then on sends it the keys. In the browser Qt sends the keys to the window it last
// activated, and nothing activates a modal window that opens while a key is being handled: the
// keys would go on to the window under it, which the modal window blocks.
#pragma once

class QWidget;

namespace halorin::toolkit {

// Makes window, shown, the one the keys go to, at once, where the platform does not do so
// itself; nothing where it does.
void takeKeys(QWidget &window);

} // namespace halorin::toolkit
