/*
 * Turns port numbers into device paths and supplies the write limit, with built-in values behind
 * the ini file. Nothing is cached, so a caller that needs one steady value must keep its own copy.
 */
#include "PortTable.h"

#include <InstallationSettings.h>
#include <ProfileString.h>

#include <QFileInfo>

namespace platform::serial::PortTable {

QString FilePath()
{
    // No separator is added, so DataRoot has to end with one.
    return InstallationSettings::DataRoot() + QLatin1String(Constants::FileName);
}

QString DevicePath(int portNumber)
{
    if (portNumber < 1)
        return QString();
    const QString fromTable = platform::ini::ReadProfileString(
        QString::fromLatin1(Constants::Section), QStringLiteral("COM%1").arg(portNumber), FilePath());
    // An empty value counts as a missing key.
    if (!fromTable.isEmpty())
        return fromTable;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QString LptDevicePath(int portNumber)
{
    if (portNumber < 1)
        return QString();
    const QString fromTable = platform::ini::ReadProfileString(
        QString::fromLatin1(Constants::Section), QStringLiteral("LPT%1").arg(portNumber), FilePath());
    if (!fromTable.isEmpty())
        return fromTable;
    const QString usb = QStringLiteral("/dev/usb/lp%1").arg(portNumber - 1);
    const QString parallel = QStringLiteral("/dev/lp%1").arg(portNumber - 1);
    // When neither device exists the USB path is returned, so a caller must still check that it is
    // there.
    if (!QFileInfo::exists(usb) && QFileInfo::exists(parallel))
        return parallel;
    return usb;
}

int WriteTimeoutMs()
{
    bool ok = false;
    const int value = platform::ini::ReadProfileString(QString::fromLatin1(Constants::SettingsSection),
                                                       QString::fromLatin1(Constants::WriteTimeoutKey), FilePath())
                          .toInt(&ok);
    // "2500" gives 2500; "0", "-5" and "5s" give the default.
    return ok && value > 0 ? value : Constants::DefaultWriteTimeoutMs;
}

} // namespace platform::serial::PortTable
