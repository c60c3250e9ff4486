// SPDX-License-Identifier: MIT
//
// The program reads the decimal point of the numeric locale the environment names, so the switch
// is the environment, pointed at the locales the build compiles.
#include "tests/support/calculator_window.h"

#include <QCoreApplication>
#include <QEvent>

namespace halorin::test_support {

void useLocale(const char *name)
{
    qputenv("LOCPATH", HALORIN_TEST_LOCALES);
    qputenv("LC_ALL", name);
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
}

} // namespace halorin::test_support
