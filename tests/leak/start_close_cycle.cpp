// SPDX-License-Identifier: MIT
//
// One start-recalculate-close cycle of the program, for a leak checker: the calculator is created
// as the program's entry creates it, the start-up information window is closed, every field is
// left once after an edit (one run shows a message, one ends in a floating-point overflow), the
// information window is opened and closed, and the calculator window is closed, which ends the
// event loop. Modal windows are answered from a timer inside their own loops.
#include "ui/calculator/tfrmmain.h"

#include "tests/support/calculator_window.h"
#include "tests/support/modal_answerer.h"
#include "ui/toolkit/tedit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using halorin::toolkit::TEdit;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    QApplication application(argc, argv);

    halorin::test_support::ModalAnswerer answerer;
    halorin::TfrmMain frmMain;
    frmMain.show();

    QTimer::singleShot(0, &frmMain, [&] {
        const struct
        {
            const char *field;
            QString text;
        } edits[] = {
            {"edSalinity", QStringLiteral("35")},
            {"edPressure", QStringLiteral("0")}, // the low-pressure message
            {"edTemp", QStringLiteral("15")},
            {"edLatitude", QStringLiteral("95")},
            {"edConductivity", QStringLiteral("4.5")},
            {"edConductivityRatio", QStringLiteral("1") + QString(70, u'0')}, // overflow
        };
        for (const auto &edit : edits) {
            TEdit *f = halorin::test_support::namedChild(&frmMain, edit.field);
            f->setFocus();
            f->setText(edit.text);
            QTest::keyClick(f, Qt::Key_Return);
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QTest::mouseClick(halorin::test_support::namedChild<QPushButton>(&frmMain, "btInfo"),
                          Qt::LeftButton);
        frmMain.close();
    });
    const int code = application.exec();
    const auto windows = answerer.windows.size();
    const auto boxes = answerer.boxes.size();
    // The start-up and the information window; the pressure message (from Enter; the Tab after
    // it reads the clamped text) and the overflow reports of both runs of the ratio. Valgrind
    // keeps no floating-point exception flags, so under memcheck the overflow goes unreported.
    if (windows != 2 || boxes < 1 || boxes > 3) {
        std::fprintf(stderr, "%d windows and %d message boxes\n", static_cast<int>(windows),
                     static_cast<int>(boxes));
        return 1;
    }
    return code;
}
