// SPDX-License-Identifier: MIT
#include "ui/toolkit/tform.h"

#include "ui/toolkit/application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPalette>
#include <QPointer>

namespace halorin::toolkit {

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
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
    if (modalLoop)
        modalLoop->quit();
    if (action == TCloseAction::caFree)
        deleteLater();
}

void TForm::showModal()
{
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous && parentWidget())
        previous = parentWidget()->window();
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    QPointer<TForm> self(this);
    QEventLoop loop;
    modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (self)
        modalLoop = nullptr;
    restoreActivation(previous);
}

} // namespace halorin::toolkit
