/*
 * Keeps a company's protection password as one ini entry: Write hashes the plain text before it
 * reaches the file, and ReadStored returns that stored form for IsSet and Matches to judge.
 */
#include "ProtectionPassword.h"

#include "ProfileAccess.h"
#include "SecretHash.h"
#include "StartupSupport.h"

namespace ProtectionPassword {

namespace {

QString iniFile(const QString &databaseFolder)
{
    // Without the slash, "/data/firma" would become "/data/firmaDef.ini", a file beside the
    // folder.
    return mdlDezuzorurodu50::AppendSlash(databaseFolder) + QLatin1String(Constants::FileName);
}

} // namespace

QString Hash(const QString &password)
{
    return SecretHash::Hash(password);
}

bool IsSet(const QString &stored)
{
    // Looks only for text, not for the hash prefix, so an old plain value counts too.
    return !stored.trimmed().isEmpty();
}

bool Matches(const QString &stored, const QString &entry)
{
    return SecretHash::Matches(stored, entry);
}

QString ReadStored(const QString &databaseFolder)
{
    return mdlDezuzorurodu50::ReadProfile(QLatin1String(Constants::Section), QLatin1String(Constants::Key),
                                          iniFile(databaseFolder));
}

void Write(const QString &databaseFolder, const QString &password)
{
    // Takes the plain password; a value from ReadStored would be hashed again here.
    mdlDezuzorurodu50::WriteProfile(QLatin1String(Constants::Section), QLatin1String(Constants::Key),
                                    Hash(password), iniFile(databaseFolder));
}

} // namespace ProtectionPassword
