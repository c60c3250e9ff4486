// SPDX-License-Identifier: MIT
#include "ui/calculator/tfrmmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The window's creation runs FormCreate, which writes the start-up values.
    halorin::TfrmMain frmMain;
    frmMain.show();
    return application.exec();
}
