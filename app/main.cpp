// SPDX-License-Identifier: MIT
#include "ui/calculator/tfrmmain.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    // The installed desktop entry's name: desktops match the windows to its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(HALORIN_APP_ID));
    QApplication application(argc, argv);
    QIcon icon;
    for (const QString &file : QDir(QStringLiteral(":/icon")).entryList())
        icon.addFile(QStringLiteral(":/icon/") + file);
    QApplication::setWindowIcon(icon);
    // The window's creation runs FormCreate, which writes the start-up values.
    halorin::TfrmMain frmMain;
    frmMain.show();
    return application.exec();
}
