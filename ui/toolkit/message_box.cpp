// SPDX-License-Identifier: MIT
#include "ui/toolkit/message_box.h"

#include "ui/toolkit/application_title.h"
#include "ui/toolkit/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace halorin::toolkit {

namespace {

// A box with a single default button captioned "OK", whatever the language of Qt's own texts.
void showMessage(QMessageBox::Icon icon, const QString &caption, const QString &text,
                 QWidget *parent)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    execModal(box);
}

} // namespace

void showInformation(QWidget *parent, const QString &text)
{
    showMessage(QMessageBox::Information, QStringLiteral("Informationen"), text, parent);
}

void showException(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    if (!text.endsWith(u'.'))
        text += u'.';
    showMessage(QMessageBox::Critical, applicationTitle(), text, QApplication::activeWindow());
}

} // namespace halorin::toolkit
