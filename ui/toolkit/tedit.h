// SPDX-License-Identifier: MIT
//
// A single-line edit field with the two events the calculator binds: OnExit, fired once each
// time the keyboard focus moves from the field to another control of the same window, and
// OnKeyPress, which sees every typed character first and may replace it by 0 to drop it.
//
// The events are plain callbacks rather than signals: a handler's error must be caught here,
// before it could unwind through Qt's frames, and reported by the application.
#pragma once

#include <QLineEdit>

#include <functional>

namespace halorin::toolkit {

class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;
    using TKeyPressEvent = std::function<void(QObject *sender, char16_t &key)>;

    explicit TEdit(QWidget *parent = nullptr);

    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;

    // The character a key event types, as the key-press event sees it: Enter is a carriage
    // return, Ctrl+Enter a line feed, Ctrl+letter its control character. Null for keys that type
    // nothing (arrows, Delete, Home, Shift+Insert, anything with Alt and the like), which the
    // field handles itself.
    static QString typedCharacters(const QKeyEvent &event);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Runs OnKeyPress on each character and returns the ones it let through.
    QString filterTyped(const QString &typed);
};

} // namespace halorin::toolkit
