// SPDX-License-Identifier: MIT
#include "ui/toolkit/tedit.h"

#include "ui/toolkit/guarded.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace halorin::toolkit {

namespace {

// One exit at a time: a handler that moves the focus itself must not start another handler.
bool exitRunning = false;

class ExitGuard
{
public:
    ExitGuard() { exitRunning = true; }
    ~ExitGuard() { exitRunning = false; }
    ExitGuard(const ExitGuard &) = delete;
    ExitGuard &operator=(const ExitGuard &) = delete;
};

// Text the field would insert as it stands, were the key event handed to it.
bool isPrintable(const QString &text)
{
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isFocusMoveWithinWindow(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        // ActiveWindowFocusReason (another application, or a modal window opening),
        // PopupFocusReason (the context menu), MenuBarFocusReason, NoFocusReason.
        return false;
    }
}

} // namespace

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) { }

QString TEdit::typedCharacters(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers
        = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // With Alt or the system key held a key types nothing. Ctrl+Alt is AltGr on Windows, which
    // types what the keyboard layout puts there.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) {
        const bool altGr = modifiers == (Qt::ControlModifier | Qt::AltModifier);
        return altGr && isPrintable(event.text()) ? event.text() : QString();
    }
    const bool control = modifiers == Qt::ControlModifier;
    const int key = event.key();
    // Enter is a carriage return, Ctrl+Enter a line feed, Shift or not.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return control ? QStringLiteral("\n") : QStringLiteral("\r");
    // Ctrl+letter types its control character, also where the system gives the event no text
    // (Ctrl+V reaches the field as "\x16" on X11 only): the clipboard and undo shortcuts on
    // letters go through the filter. Shift+Insert, Ctrl+Insert and Shift+Delete type nothing and
    // so paste, copy and cut unfiltered, like the context menu.
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
    const QString text = event.text();
    if (text.isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Insert)
        return {};
    return text;
}

QString TEdit::filterTyped(const QString &typed)
{
    QString admitted;
    for (const QChar c : typed) {
        char16_t key = c.unicode();
        // A key whose handler raised an error is dropped, as the error ended its processing.
        if (!runGuarded([&] { OnKeyPress(this, key); }))
            key = 0;
        if (key != 0)
            admitted += QChar(key);
    }
    return admitted;
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!OnExit || exitRunning || !isFocusMoveWithinWindow(event->reason()))
        return;
    // Qt has moved the focus already; it must have gone to another control of this window.
    const QWidget *now = QApplication::focusWidget();
    if (!now || now == this || now->window() != window())
        return;
    ExitGuard guard;
    runGuarded([&] { OnExit(this); });
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = OnKeyPress ? typedCharacters(*event) : QString();
    if (typed.isNull()) {
        // A key that types nothing is the field's own, unless the field would insert its text
        // all the same (Qt inserts Alt+digit, say).
        if (OnKeyPress && isPrintable(event->text()))
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
        return;
    }
    const QString admitted = filterTyped(typed);
    if (admitted.isEmpty()) {
        event->accept();
        return;
    }
    if (admitted == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent filtered(event->type(), event->key(), event->modifiers(), admitted,
                       event->isAutoRepeat(), static_cast<ushort>(event->count()));
    QLineEdit::keyPressEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!OnKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString admitted = filterTyped(event->commitString());
    if (admitted == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

} // namespace halorin::toolkit
