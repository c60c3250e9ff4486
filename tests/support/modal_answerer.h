// SPDX-License-Identifier: MIT
//
// Answers the modal windows a test, benchmark or leak cycle provokes, from inside their own
// nested event loop: a timer polls QApplication::activeModalWidget(), records what a message box
// showed and presses its Ok; other modal windows are noted by object name and closed.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace halorin::test_support {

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

    explicit ModalAnswerer(CloseBy closeBy = CloseBy::Click);

    QList<SeenBox> boxes;
    // Modal windows other than message boxes, by object name, closed as they appeared.
    QStringList windows;

    QStringList texts() const;

    // What to do with a modal window that is not a message box; closing it when unset.
    std::function<void(QWidget *)> onWindow;

    // Told when boxes keep coming, before every event loop is stopped; a warning when unset.
    // The GoogleTest main makes it a test failure.
    static inline std::function<void(const QString &)> reportRunaway;

private:
    void poll();

    CloseBy m_closeBy;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
};

} // namespace halorin::test_support
