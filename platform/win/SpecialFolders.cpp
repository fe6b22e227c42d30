#include "SpecialFolders.h"

#include <Folders.h>

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSpecialFolders, "vyx.win.specialfolders")

namespace platform::win {

namespace {

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString fromEnvironment(const char *name)
{
    return withoutTrailingSlash(qEnvironmentVariable(name));
}

// Modes of the folders made on demand: the XDG base folders (data, state) are the user's
// alone, as the XDG rules ask; the documents folder and a folder named by the environment
// (a data root that several users share) get the usual permissions under the umask.
constexpr unsigned UserOnly = 0700;
constexpr unsigned Usual = 0777;

// A fresh account has none of the user's folders yet, and a program writes into the folder it
// proposes: the folder handed out is made when it is missing. One that cannot be made is
// still handed out; the write into it then fails with its reason.
QString madeOnDemand(const QString &folder, unsigned mode)
{
    QString reason;
    if (!folder.isEmpty() && !platform::file::MakeFolder(folder, &reason, mode))
        qCWarning(lcSpecialFolders) << "cannot make the folder" << folder << reason;
    return folder;
}

QString overridden(const char *name, QStandardPaths::StandardLocation fallback, unsigned fallbackMode)
{
    const QString fromEnv = fromEnvironment(name);
    if (!fromEnv.isEmpty())
        return madeOnDemand(fromEnv, Usual);
    return madeOnDemand(withoutTrailingSlash(QStandardPaths::writableLocation(fallback)), fallbackMode);
}

} // namespace

QString CommonAppDataFolder()
{
    return overridden(EnvironmentNames::CommonAppData, QStandardPaths::GenericDataLocation, UserOnly);
}

QString DocumentsFolder()
{
    return overridden(EnvironmentNames::Documents, QStandardPaths::DocumentsLocation, Usual);
}

QString CommonProgramFilesFolder()
{
    return overridden(EnvironmentNames::CommonProgramFiles, QStandardPaths::GenericDataLocation, UserOnly);
}

QString ProgramFolder()
{
    const QString fromEnv = fromEnvironment(EnvironmentNames::AppPath);
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance())
        return withoutTrailingSlash(QCoreApplication::applicationDirPath());
    return withoutTrailingSlash(QDir::currentPath());
}

QString StateFolder()
{
    // Qt 6.4 knows no state location; the XDG rule: an absolute $XDG_STATE_HOME, else
    // ~/.local/state.
    const QString fromEnv = fromEnvironment("XDG_STATE_HOME");
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return madeOnDemand(fromEnv, UserOnly);
    return madeOnDemand(withoutTrailingSlash(QDir::homePath()) + QStringLiteral("/.local/state"), UserOnly);
}

QString TempFolder()
{
    return withoutTrailingSlash(QDir::tempPath());
}

} // namespace platform::win
