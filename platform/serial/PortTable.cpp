#include "PortTable.h"

#include <InstallationSettings.h>
#include <ProfileString.h>

namespace platform::serial::PortTable {

QString FilePath()
{
    return InstallationSettings::DataRoot() + QLatin1String(Constants::FileName);
}

QString DevicePath(int portNumber)
{
    if (portNumber < 1)
        return QString();
    const QString fromTable = platform::ini::ReadProfileString(
        QString::fromLatin1(Constants::Section), QStringLiteral("COM%1").arg(portNumber), FilePath());
    if (!fromTable.isEmpty())
        return fromTable;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

} // namespace platform::serial::PortTable
