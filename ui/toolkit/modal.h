// SPDX-License-Identifier: MIT
//
// Modal windows that hand the activation back when they close. Without that, on a display without
// a window manager no window is active after a modal window closes, and from then on no focus
// events arrive.
#pragma once

class QDialog;
class QWidget;

namespace halorin::toolkit {

// The window to activate again once modal has closed: the active one, else modal's owner's.
QWidget *windowToReactivate(const QWidget &modal);

// Runs dialog modally and gives the activation back to the window that had it. Also releases a
// push button left drawn pressed when the dialog ate the release of the click that led to it.
int execModal(QDialog &dialog);

// Activates window again after a modal window of ours has closed; see execModal.
void restoreActivation(QWidget *window);

} // namespace halorin::toolkit
