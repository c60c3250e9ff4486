// SPDX-License-Identifier: MIT
//
// The toolkit's message boxes: the information box of the validators and the general error
// report. Both are modal and hand the activation back when closed.
#pragma once

#include <exception>

class QString;
class QWidget;

namespace halorin::toolkit {

// The information box: information icon, caption "Informationen", the text wrapped, a single
// default button "OK". Returns once the user has closed it.
void showInformation(QWidget *parent, const QString &text);

// The general error report: a message box with the error's text, ended with a '.'.
void showException(const std::exception &error);

} // namespace halorin::toolkit
