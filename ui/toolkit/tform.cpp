// SPDX-License-Identifier: MIT
#include "ui/toolkit/tform.h"

#include "ui/toolkit/guarded.h"
#include "ui/toolkit/modal.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace halorin::toolkit {

namespace {

// Qt announces a top-level QWidget in the role of a client area, which screen readers do not take
// for a window: a form is a window, and a dialog while it is shown modally.
class AccessibleForm : public QAccessibleWidget
{
public:
    explicit AccessibleForm(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) { }
    QAccessible::Role role() const override
    {
        return widget()->isModal() ? QAccessible::Dialog : QAccessible::Window;
    }
};

QAccessibleInterface *accessibleForm(const QString &className, QObject *object)
{
    if (className == QLatin1String(TForm::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleForm(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    static const bool accessibleAsWindow = (QAccessible::installFactory(accessibleForm), true);
    (void)accessibleAsWindow;
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::FormClose(TCloseAction &) { }

void TForm::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    runGuarded([&] { FormClose(action); });
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_modalLoop) {
        m_modalLoop->quit();
        m_freeAfterModal = action == TCloseAction::caFree;
    } else if (action == TCloseAction::caFree) {
        deleteLater();
    }
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimised while modal, a form would leave nothing to go on with: the rest of the program
    // waits on it, and as a tool window it has no task bar entry to bring it back. A window
    // manager may offer to minimise it all the same (openbox does, whatever the window asks), so
    // rather than forbid it the form comes back at once.
    if (event->type() != QEvent::WindowStateChange || !m_modalLoop || !isMinimized())
        return;
    QTimer::singleShot(0, this, [this] {
        if (!m_modalLoop || !isMinimized())
            return;
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });
}

void TForm::showModal()
{
    const QPointer<QWidget> previous = windowToReactivate(*this);
    setWindowModality(Qt::ApplicationModal);
    show();
    // Active at once, so that the focus is in the form before anything else happens.
    activateWindow();
    QApplication::setActiveWindow(this);
    QPointer<TForm> self(this);
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // Freed at once rather than later: a closed modal window that still exists keeps Qt from
    // activating the window shown next.
    if (self) {
        m_modalLoop = nullptr;
        if (m_freeAfterModal)
            delete this;
    }
    restoreActivation(previous);
}

} // namespace halorin::toolkit
