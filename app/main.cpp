// SPDX-License-Identifier: MIT
#include "equations/x87_precision.h"
#include "ui/calculator/tfrmmain.h"
#include "ui/toolkit/display_platform.h"
#include "ui/toolkit/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>

#include <cstdlib>
#include <stdexcept>

int main(int argc, char *argv[])
{
    // The installed desktop entry's name: desktops match the windows to its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(HALORIN_APP_ID));
    // The program reads no command line, so Qt gets none of it either (-platform, -style,
    // -reverse and the like): only the program's name, kept alive as long as the application.
    static char unnamed[] = "Halorin";
    int qtArgc = 1;
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : unnamed, nullptr};
    halorin::toolkit::chooseDisplayPlatform();
    QApplication application(qtArgc, qtArgv);
    // The equations run on this thread in the x87 extended format. Checked once the platform
    // plugin is loaded, since a library may switch the unit's precision as it loads; at 53 bits
    // every result would silently be a double's.
    if (!halorin::seawater::extendedPrecisionActive()) {
        halorin::toolkit::showException(
            std::runtime_error("The x87 unit does not compute in extended precision"));
        return EXIT_FAILURE;
    }
    QIcon icon;
    for (const QString &file : QDir(QStringLiteral(":/icon")).entryList())
        icon.addFile(QStringLiteral(":/icon/") + file);
    QApplication::setWindowIcon(icon);
    // The design's fonts, where the program carries them (the browser has no system fonts).
    for (const QString &file : QDir(QStringLiteral(":/design-fonts")).entryList())
        QFontDatabase::addApplicationFont(QStringLiteral(":/design-fonts/") + file);
    // The window's creation runs FormCreate, which writes the start-up values.
    halorin::TfrmMain frmMain;
    frmMain.show();
    return application.exec();
}
