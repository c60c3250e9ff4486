// SPDX-License-Identifier: MIT
#include "tests/support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace halorin::test_support {

// A 1 ms timer keeps firing inside a modal window's nested event loop, so poll can record and
// answer the window while the code that opened it still waits. A window is skipped as long as it
// is the last one answered.
ModalAnswerer::ModalAnswerer(CloseBy closeBy) : m_closeBy(closeBy)
{
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

QStringList ModalAnswerer::texts() const
{
    QStringList result;
    for (const SeenBox &box : boxes)
        result << box.text;
    return result;
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_answered || !modal->isVisible())
        return;
    // Set before the window is answered, because closing it or running onWindow may process events
    // and enter poll again. The QPointer becomes null when the window is destroyed.
    m_answered = modal;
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
        const QString message = QStringLiteral("more than 20 message boxes");
        if (reportRunaway)
            reportRunaway(message);
        else
            qWarning("%s", qPrintable(message));
        // Asks the event loops to end but returns here, so the 21st box is still answered below.
        QApplication::exit(1);
    }
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    if (!ok) {
        box->reject();
        return;
    }
    if (m_closeBy == CloseBy::MouseOnButton)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        ok->click();
}

} // namespace halorin::test_support
