// SPDX-License-Identifier: MIT
//
// Qt 6.4 in the browser has no accessibility tree: where the desktop builds let screen readers
// and test tools read the windows, the page reads Module.halorinWindows. It holds, as JSON, each
// visible window (in no set order) with its title, where its frame is, whether it is active and
// modal, the name of the widget with the focus, and the texts of its fields, labels and buttons
// by name.
//
// The program writes it after each change it draws, rather than the page asking for it: while a
// modal window waits (Asyncify), a call from the page into the program does not return.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>

namespace {

QString nameOf(const QObject *object)
{
    return object ? object->objectName() : QString();
}

// The window's outer rectangle, title bar included, in the screen's (the canvas's) coordinates:
// x, y, width, height.
QJsonArray frameOnScreen(const QWidget *window)
{
    QRect frame = window->frameGeometry();
    if (const QScreen *screen = window->screen())
        frame.translate(-screen->geometry().topLeft());
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

QByteArray windowTexts()
{
    QJsonArray windows;
    QWidget *active = QApplication::activeWindow();
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonObject texts;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            // A window made with this one as its parent is listed on its own.
            if (child->objectName().isEmpty() || !child->isVisible() || child->window() != window)
                continue;
            if (auto *field = qobject_cast<QLineEdit *>(child))
                texts[child->objectName()] = field->text();
            else if (auto *label = qobject_cast<QLabel *>(child))
                texts[child->objectName()] = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(child))
                texts[child->objectName()] = button->text();
        }
        windows.append(QJsonObject {
            {QStringLiteral("name"), nameOf(window)},
            {QStringLiteral("className"), QString::fromLatin1(window->metaObject()->className())},
            {QStringLiteral("title"), window->windowTitle()},
            {QStringLiteral("active"), window == active},
            {QStringLiteral("modal"), window->isModal()},
            {QStringLiteral("frame"), frameOnScreen(window)},
            {QStringLiteral("focus"),
             focus && focus->window() == window ? nameOf(focus) : QString()},
            {QStringLiteral("texts"), texts},
        });
    }
    return QJsonDocument(windows).toJson(QJsonDocument::Compact);
}

// Writes the texts once the events that changed them are all handled: every change shows as a
// paint, a show or hide, an activation or a focus change.
class WindowTextPublisher : public QObject
{
public:
    explicit WindowTextPublisher(QObject *parent) : QObject(parent)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [] {
            const QByteArray json = windowTexts();
            EM_ASM({ Module.halorinWindows = UTF8ToString($0); }, json.constData());
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::FocusIn:
        case QEvent::WindowTitleChange:
            if (!m_timer.isActive())
                m_timer.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_timer;
};

void publishWindowTexts()
{
    QCoreApplication::instance()->installEventFilter(
        new WindowTextPublisher(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(publishWindowTexts)
