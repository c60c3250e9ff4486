// SPDX-License-Identifier: MIT
#include "ui/toolkit/application.h"

#include "platform/regional_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace halorin::toolkit {

QString applicationTitleFromPath(const QString &path)
{
    QString name = path.section(u'/', -1).section(u'\\', -1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    return applicationTitleFromPath(QCoreApplication::applicationFilePath());
}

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
    explicit ReleaseWatcher(QWidget *window) : QObject(qApp), window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            // After the release has been delivered, in case the button got it after all.
            QMetaObject::invokeMethod(
                qApp, [window = window] { releaseButtonsLeftDown(window); }, Qt::QueuedConnection);
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window;
};

} // namespace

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
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous && dialog.parentWidget())
        previous = dialog.parentWidget()->window();
    const int result = dialog.exec();
    restoreActivation(previous);
    return result;
}

void onClick(QAbstractButton *button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { runGuarded(handler); });
}

void showInformation(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Informationen"), text,
                    QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    execModal(box);
}

void showException(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    if (!text.endsWith(u'.'))
        text += u'.';
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    execModal(box);
}

QFont designFont(const QString &family, int pixelSize, bool bold)
{
    static const bool substituted = [] {
        const QString sans = QStringLiteral("Liberation Sans");
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), sans});
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), {sans});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono")});
        return true;
    }();
    (void)substituted;
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(family == QLatin1String("Courier New") ? QFont::TypeWriter
                                                             : QFont::SansSerif);
    return font;
}

namespace {

// Keeps the decimal separator current: read once, and again on every announced change.
class RegionalSettingsWatcher : public QObject
{
public:
    char32_t separator = platform::systemDecimalSeparator();

    explicit RegionalSettingsWatcher(QObject *parent) : QObject(parent)
    {
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LocaleChange)
            separator = platform::systemDecimalSeparator();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

char32_t decimalSeparator()
{
    static QPointer<RegionalSettingsWatcher> watcher;
    if (!watcher) {
        if (!QCoreApplication::instance())
            return platform::systemDecimalSeparator();
        watcher = new RegionalSettingsWatcher(QCoreApplication::instance());
    }
    return watcher->separator;
}

} // namespace halorin::toolkit
