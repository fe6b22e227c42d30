/*
 * Answers requests for folders, names, INI values and temporary files by passing them to the
 * platform layer or to QStandardPaths. Requests with no counterpart on this desktop give an empty
 * text or do nothing, so callers need no special case for them. Paths differ in their ending:
 * folders that come from Qt lose a trailing slash, while WindowsDirectory and SystemDirectory end
 * with one.
 */
#include "CSystem.h"

#include <ComRegistry.h>
#include <ProfileString.h>
#include <SpecialFolders.h>
#include <SystemInfo.h>

#include <QStandardPaths>
#include <QThread>

namespace VyxUtils {

namespace {

QString empty()
{
    return QString(QLatin1String(""));
}

QString standardFolder(QStandardPaths::StandardLocation location)
{
    QString path = QStandardPaths::writableLocation(location);
    // The length test keeps the root folder: "/" stays "/", while "/data//" becomes "/data".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // A location Qt cannot name looks to the caller like a folder number that GetSpecialFolder
    // does not know.
    return path.isNull() ? empty() : path;
}

} // namespace

CSystem::CSystem() = default;
CSystem::~CSystem() = default;

QString CSystem::GetSpecialFolder(qint32 CSIDL) const
{
    namespace win = platform::win;
    switch (CSIDL) {
    case sfidPERSONAL: return win::DocumentsFolder();
    case sfidCOMMON_APPDATA: return win::CommonAppDataFolder();
    case sfidPROGRAM_FILES_COMMON: return win::CommonProgramFilesFolder();
    case sfidDESKTOP:
    case sfidDESKTOPDIRECTORY: return standardFolder(QStandardPaths::DesktopLocation);
    // Both application data numbers lead to one folder. It is the generic location, without the
    // program's name, so callers append their own subfolder.
    case sfidAPPDATA:
    case sfidLOCAL_APPDATA: return standardFolder(QStandardPaths::GenericDataLocation);
    case sfidINTERNET_CACHE: return standardFolder(QStandardPaths::GenericCacheLocation);
    case sfidMYPICTURES: return standardFolder(QStandardPaths::PicturesLocation);
    case sfidPROFILE: return standardFolder(QStandardPaths::HomeLocation);
    // Numbers named in the enum end here as well: 37 (sfidSYSTEM) gives "", although
    // SystemDirectory has a path.
    default: return empty();
    }
}

bool CSystem::IsOnline(const QString &sHost) const
{
    return platform::win::IsDestinationReachable(sHost);
}

void CSystem::SleepApp(qint32 nMillisecond) const
{
    // The test must come before the cast: -1 as an unsigned long would be an almost endless wait.
    if (nMillisecond > 0)
        QThread::msleep(static_cast<unsigned long>(nMillisecond));
}

QString CSystem::ComputerName() const
{
    return platform::win::ComputerName();
}

void CSystem::CtrlAltDel(bool) const {}
void CSystem::ShutdownWindows(REBOOT_STYLE, bool) const {}
void CSystem::LockComputer() const {}
void CSystem::ShowRestartDialog(QWidget *, const QString &) const {}

void CSystem::WriteProfileString(const QString &Section, const std::optional<QString> &Item,
                                 const std::optional<QString> &Value,
                                 const QString &IniFileName) const
{
    // The optionals go through untouched, because a missing one asks for a removal; an empty text
    // must not be turned into a missing one on the way.
    platform::ini::WriteProfileString(Section, Item, Value, IniFileName);
}

QString CSystem::ReadProfileString(const QString &Section, const QString &Item,
                                   const QString &IniFileName) const
{
    return platform::ini::ReadProfileString(Section, Item, IniFileName);
}

// The owner and organisation keys exist only for the Windows versions WindowsVersion names;
// with none of them there is nothing to read or write.
void CSystem::setRegisteredOrganisation(const QString &) const {}
void CSystem::setRegisteredOwner(const QString &) const {}

QString CSystem::RegisteredOwner() const
{
    return empty();
}

QString CSystem::RegisteredOrganisation() const
{
    return empty();
}

QString CSystem::TempFileName(const QString &sID) const
{
    // Each call leaves a new file behind, and no member of this class deletes it.
    return platform::win::CreateTempFile(sID);
}

QString CSystem::TempPath() const
{
    return platform::win::TempPath();
}

QString CSystem::UserName() const
{
    return platform::win::UserName();
}

QString CSystem::WindowsDirectory() const
{
    return QStringLiteral("/etc/");
}

QString CSystem::SystemDirectory() const
{
    return QStringLiteral("/usr/lib/");
}

QString CSystem::WindowsVersion() const
{
    return empty();
}

} // namespace VyxUtils

VYX_REGISTER_COM_CLASS("VyxUtils.CSystem", VyxUtils::CSystem)
