// SPDX-License-Identifier: MIT
#include "ui/toolkit/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace halorin::toolkit {

namespace {

void releaseButtonsLeftDown(QWidget *window)
{
    if (!window || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isDown())
            button->setDown(false);
}

// Waits for the release of the mouse button that is down now, wherever it is delivered, and
// then releases the window's buttons that nobody else released.
class ReleaseWatcher : public QObject
{
public:
    explicit ReleaseWatcher(QWidget *window) : QObject(qApp), m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            // After the release has been delivered, in case the button got it after all.
            QMetaObject::invokeMethod(
                qApp, [window = m_window] { releaseButtonsLeftDown(window); },
                Qt::QueuedConnection);
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

QWidget *windowToReactivate(const QWidget &modal)
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return modal.parentWidget() ? modal.parentWidget()->window() : nullptr;
}

void restoreActivation(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    // The platform's activation arrives later, if at all; Qt's own state, and with it the
    // focus, is put back at once, as the run that opened the modal window goes on now.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // A press whose focus change opened a modal window is finished only after we return, and
    // the modal window took its release: the button would stay drawn pressed. Look again once
    // the press is done, and once the mouse button is up.
    QMetaObject::invokeMethod(
        window,
        [window = QPointer<QWidget>(window)] {
            if (QGuiApplication::mouseButtons() == Qt::NoButton)
                releaseButtonsLeftDown(window);
            else
                new ReleaseWatcher(window);
        },
        Qt::QueuedConnection);
}

int execModal(QDialog &dialog)
{
    const QPointer<QWidget> previous = windowToReactivate(dialog);
    const int result = dialog.exec();
    restoreActivation(previous);
    return result;
}

} // namespace halorin::toolkit
