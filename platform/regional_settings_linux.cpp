// SPDX-License-Identifier: MIT
#include "platform/regional_settings.h"

#include <QLocale>
#include <QString>

namespace halorin::platform {

char32_t systemDecimalSeparator()
{
    // QLocale::system() keeps what it read at start-up, so the numeric locale is looked up
    // here the way the C library does: LC_ALL, then LC_NUMERIC, then LANG.
    QString name;
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            break;
    }
    const QLocale locale = name.isEmpty() ? QLocale::c() : QLocale(name.section(u'.', 0, 0));
    const QString point = locale.decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 256)
        return point.at(0).unicode();
    return U'.';
}

} // namespace halorin::platform
