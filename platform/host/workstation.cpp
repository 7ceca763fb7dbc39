/*
 * Asks Qt and Linux's /proc on each call and keeps no state; a file name can be appended directly
 * to either folder.
 */
#include "platform/host/workstation.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace rastro::host {

QString computerName()
{
    return QSysInfo::machineHostName().left(15);
}

QString hostExecutableFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + u'/';
}

QString temporaryFolder()
{
    QString path = QDir::tempPath();
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

} // namespace rastro::host
