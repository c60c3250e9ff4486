// SPDX-License-Identifier: MIT
//
// One start-recalculate-close cycle of the program, for a leak checker: the calculator is created
// as the program's entry creates it, the start-up information window is closed, every field is
// left once after an edit (one run shows a message, one ends in a floating-point overflow), the
// information window is opened and closed, and the calculator window is closed, which ends the
// event loop. Modal windows are answered from a timer inside their own loops.
#include "ui/calculator/tfrmmain.h"

#include "ui/toolkit/tedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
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

    int windows = 0;
    int boxes = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            ++boxes;
            box->button(QMessageBox::Ok)->click();
        } else {
            ++windows;
            modal->close();
        }
    });
    answer.start(1);

    halorin::TfrmMain frmMain;
    frmMain.show();

    QTimer::singleShot(0, &frmMain, [&] {
        auto field = [&](const char *name) {
            return frmMain.findChild<TEdit *>(QString::fromLatin1(name));
        };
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
            TEdit *f = field(edit.field);
            f->setFocus();
            f->setText(edit.text);
            QTest::keyClick(f, Qt::Key_Return);
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QTest::mouseClick(frmMain.findChild<QPushButton *>(QStringLiteral("btInfo")),
                          Qt::LeftButton);
        frmMain.close();
    });
    const int code = application.exec();
    // The start-up and the information window; the pressure message (from Enter; the Tab after
    // it reads the clamped text) and the overflow reports of both runs of the ratio. Valgrind
    // keeps no floating-point exception flags, so under memcheck the overflow goes unreported.
    if (windows != 2 || boxes < 1 || boxes > 3) {
        std::fprintf(stderr, "%d windows and %d message boxes\n", windows, boxes);
        return 1;
    }
    return code;
}
