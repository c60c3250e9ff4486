// SPDX-License-Identifier: MIT
#include "ui/toolkit/application_title.h"

#include <QCoreApplication>

namespace halorin::toolkit {

QString applicationTitleFromPath(const QString &path)
{
    QString name = path.section(u'/', -1).section(u'\\', -1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    return applicationTitleFromPath(QCoreApplication::applicationFilePath());
}

} // namespace halorin::toolkit
