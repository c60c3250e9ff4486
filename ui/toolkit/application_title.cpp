// SPDX-License-Identifier: MIT
#include "ui/toolkit/application_title.h"

#include "platform/file_version.h"

#include <QString>

namespace halorin::toolkit {

QString applicationTitleFromPath(const QString &path)
{
    QString name = path.section(u'/', -1).section(u'\\', -1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    // The platform's own answer, which the browser build has too; Qt's takes the path from argv[0]
    // there, and the browser gives none.
    return applicationTitleFromPath(
        QString::fromStdString(platform::runningExecutablePath().generic_string()));
}

} // namespace halorin::toolkit
