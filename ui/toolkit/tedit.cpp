// SPDX-License-Identifier: MIT
#include "ui/toolkit/tedit.h"

#include "ui/toolkit/guarded.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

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
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QStringLiteral("\r");
    // These shortcuts reach the field as control characters on some systems only (Ctrl+V as
    // "\x16" on X11) and as none at all for Shift+Insert, Ctrl+Insert and Shift+Delete.
    if (event.matches(QKeySequence::Copy))
        return QStringLiteral("\x03");
    if (event.matches(QKeySequence::Paste))
        return QStringLiteral("\x16");
    if (event.matches(QKeySequence::Cut))
        return QStringLiteral("\x18");
    if (event.matches(QKeySequence::Undo))
        return QStringLiteral("\x1a");
    if (event.matches(QKeySequence::Redo))
        return QStringLiteral("\x19");

    const QString text = event.text();
    if (text.isEmpty() || event.key() == Qt::Key_Delete)
        return {};
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && text.size() == 1) {
        const char16_t c = text.at(0).toLower().unicode();
        if (c >= u'a' && c <= u'z')
            return QString(QChar(c - u'a' + 1));
    }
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
