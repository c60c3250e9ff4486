// SPDX-License-Identifier: MIT
//
// Answers the modal message boxes a test provokes, from inside their own nested event loop: a
// timer polls QApplication::activeModalWidget(), records what the box showed and closes it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
    QString defaultButton;
};

class ModalAnswerer : public QObject
{
public:
    enum class CloseBy { Click, MouseOnButton };

    explicit ModalAnswerer(CloseBy closeBy = CloseBy::Click) : closeBy(closeBy)
    {
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        timer.start();
    }

    QList<SeenBox> boxes;
    // Modal windows other than message boxes, by object name, closed as they appeared.
    QStringList windows;

    QStringList texts() const
    {
        QStringList result;
        for (const SeenBox &box : boxes)
            result << box.text;
        return result;
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == answered || !modal->isVisible())
            return;
        answered = modal;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            windows << modal->objectName();
            if (onWindow)
                onWindow(modal);
            else
                modal->close();
            return;
        }
        SeenBox seen {box->windowTitle(), box->text(), box->icon(), {}, {}};
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        boxes << seen;
        // A broken exit filter would open boxes without end; stop it loudly.
        if (boxes.size() > 20) {
            ADD_FAILURE() << "more than 20 message boxes";
            QApplication::exit(1);
        }
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (!ok) {
            box->reject();
            return;
        }
        if (closeBy == CloseBy::MouseOnButton)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            ok->click();
    }

    CloseBy closeBy;
    QTimer timer;
    QPointer<QWidget> answered;

public:
    // What to do with a modal window that is not a message box; closing it when unset.
    std::function<void(QWidget *)> onWindow;
};
