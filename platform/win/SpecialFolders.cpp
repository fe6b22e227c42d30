#include "SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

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

QString overridden(const char *name, QStandardPaths::StandardLocation fallback)
{
    const QString fromEnv = fromEnvironment(name);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return withoutTrailingSlash(QStandardPaths::writableLocation(fallback));
}

} // namespace

QString CommonAppDataFolder()
{
    return overridden(EnvironmentNames::CommonAppData, QStandardPaths::GenericDataLocation);
}

QString DocumentsFolder()
{
    return overridden(EnvironmentNames::Documents, QStandardPaths::DocumentsLocation);
}

QString CommonProgramFilesFolder()
{
    return overridden(EnvironmentNames::CommonProgramFiles, QStandardPaths::GenericDataLocation);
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
        return fromEnv;
    return withoutTrailingSlash(QDir::homePath()) + QStringLiteral("/.local/state");
}

QString TempFolder()
{
    return withoutTrailingSlash(QDir::tempPath());
}

} // namespace platform::win
