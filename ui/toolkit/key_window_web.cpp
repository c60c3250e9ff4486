// SPDX-License-Identifier: MIT
//
// Qt's wasm platform gives each key to QGuiApplication::focusWindow(), which changes only when an
// activation is processed. A request to activate is queued, and a modal window shown from a key's
// handler waits before the queue is read: the activation is delivered here and now instead.
#include "ui/toolkit/key_window.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace halorin::toolkit {

void takeKeys(QWidget &window)
{
    QWindow *handle = window.window()->windowHandle();
    if (!handle || !handle->isVisible() || handle->isActive())
        return;
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        handle, Qt::ActiveWindowFocusReason);
}

} // namespace halorin::toolkit
