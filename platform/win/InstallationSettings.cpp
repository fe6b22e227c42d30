/*
 * Looks settings up in one ini file under the data root, with a built-in default for each. Values
 * that may be stored protected then pass through InstallationSecret::Reveal, which finds its key
 * file through DataRoot; DataRoot must therefore not use a protected setting itself, or the two
 * would call each other without end.
 */
#include "InstallationSettings.h"

#include "InstallationSecret.h"

#include <Connection.h>
#include <ProfileString.h>
#include <SpecialFolders.h>
#include <ZipConstants.h>

namespace InstallationSettings {

namespace {

QString read(const char *key, const char *fallback)
{
    const QString value = platform::ini::ReadProfileString(QString::fromLatin1(Constants::Section),
                                                           QString::fromLatin1(key),
                                                           DataRoot() + QLatin1String(Constants::FileName));
    // An empty entry counts as unset. The default is chosen before Reveal runs, so a protected
    // value that does not decrypt ends as "", not as the default.
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

QString DataRoot()
{
    QString root = platform::win::CommonAppDataFolder();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + QStringLiteral("Vyx Group/Vyx Group Tessaro 6.0/");
}

QString ArchivePassword()
{
    return InstallationSecret::Reveal(read("ArchivePassword", platform::zip::Constants::DefaultArchivePassword));
}

QString DatabasePassword()
{
    return InstallationSecret::Reveal(read("DatabasePassword", Constants::DefaultDatabasePassword));
}

QString ZVTDefaultPassword()
{
    return InstallationSecret::Reveal(read("ZVTDefaultPassword", Constants::DefaultZVTPassword));
}

QString DigitalReceiptUrl()
{
    // Trimmed first, so that a trailing blank cannot hide a final slash and get a second one.
    QString url = read("DigitalReceiptUrl", Constants::DefaultDigitalReceiptUrl).trimmed();
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString SqlServerDriver()
{
    return read("SqlServerDriver", ado::Connection::DefaultSqlServerDriver).trimmed();
}

QString MD5HashText()
{
    return InstallationSecret::Reveal(read("MD5HashText", ""));
}

} // namespace InstallationSettings
