// SPDX-License-Identifier: MIT
//
// What the calculator expects of its application object: the application title, modal windows
// that hand the activation back, the information message box, the general error report and the
// decimal separator of the regional settings.
#pragma once

#include <QFont>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

class QAbstractButton;
class QDialog;
class QWidget;

namespace halorin::toolkit {

// The title built from an executable's path: its file name without directory and without
// anything from the first '.' on, every character after the first lowercased.
// "C:/Tools/MyCalc.Tool.exe" -> "Mycalc".
QString applicationTitleFromPath(const QString &path);

// The application title of the running program.
QString applicationTitle();

// Runs dialog modally and gives the activation back to the window that had it. Without that, on
// a display without a window manager no window is active after the dialog closes, and from then
// on no focus events arrive. Also releases a push button left drawn pressed when the dialog ate
// the release of the click that led to it.
int execModal(QDialog &dialog);

// Activates window again after a modal window of ours has closed; see execModal.
void restoreActivation(QWidget *window);

// The toolkit's information box: information icon, caption "Informationen", the text wrapped,
// a single default button "OK". Returns once the user has closed it.
void showInformation(QWidget *parent, const QString &text);

// The general error report: a message box with the error's text, ended with a '.'.
void showException(const std::exception &error);

// Runs f, reporting an exception it raises through showException instead of letting it unwind
// through Qt's frames. Returns whether f ran to its end.
template<class F> bool runGuarded(F &&f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        showException(std::runtime_error("Unknown error"));
    }
    return false;
}

// A font of the windows' design, by family and pixel height. Families missing here get a stand-in
// from Debian's fonts: Liberation Mono for "Courier New" (same metrics), Liberation Sans (Arial's
// metrics) for "MS Sans Serif" and "Tahoma".
QFont designFont(const QString &family, int pixelSize, bool bold = false);

// Binds a button's click to handler, which runs guarded as every event handler does.
void onClick(QAbstractButton *button, std::function<void()> handler);

// The decimal separator of the regional settings, a character code below 256. Read at the first
// call and again whenever the application receives QEvent::LocaleChange.
char32_t decimalSeparator();

} // namespace halorin::toolkit
