// SPDX-License-Identifier: MIT
#include "tests/support/modal_answerer.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built before GoogleTest reads the arguments, so Qt first removes the options it recognises
    // from argc and argv.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Installed before any test runs, so a runaway report becomes a failure of the running test.
    halorin::test_support::ModalAnswerer::reportRunaway
        = [](const QString &message) { ADD_FAILURE() << message.toStdString(); };
    return RUN_ALL_TESTS();
}
