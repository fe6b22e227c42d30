#include "ProtectionPassword.h"

#include "ProfileAccess.h"
#include "StartupSupport.h"

#include <Error.h>

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace ProtectionPassword {

namespace {

constexpr int SaltSize = 16;
constexpr int HashSize = 32;
// Checks happen once per delete or restore; the cost only has to hurt a guessing attack.
constexpr int Iterations = 120000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(HashSize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), HashSize, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw platform::Error(5, QStringLiteral("ProtectionPassword"),
                              QStringLiteral("Das Kennwort konnte nicht geprüft werden."));
    return out;
}

QString iniFile(const QString &databaseFolder)
{
    return mdlDezuzorurodu50::AppendSlash(databaseFolder) + QLatin1String(Constants::FileName);
}

} // namespace

QString Hash(const QString &password)
{
    if (password.isEmpty())
        return QString();
    QByteArray salt(SaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltSize) != 1)
        throw platform::Error(5, QStringLiteral("ProtectionPassword"),
                              QStringLiteral("Für das Kennwort konnte kein Zufallswert erzeugt werden."));
    return QLatin1String(Constants::Prefix) + QString::number(Iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
           + QString::fromLatin1(derive(password, salt, Iterations).toBase64());
}

bool IsSet(const QString &stored)
{
    return !stored.trimmed().isEmpty();
}

bool Matches(const QString &stored, const QString &entry)
{
    const QString value = stored.trimmed();
    if (!value.startsWith(QLatin1String(Constants::Prefix)))
        return value == entry;
    const QStringList parts = value.mid(int(qstrlen(Constants::Prefix))).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool numeric = false;
    const int iterations = parts[0].toInt(&numeric);
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[2].toLatin1());
    if (!numeric || iterations <= 0 || salt.isEmpty() || expected.size() != HashSize)
        return false;
    try {
        const QByteArray actual = derive(entry, salt, iterations);
        return CRYPTO_memcmp(actual.constData(), expected.constData(), HashSize) == 0;
    } catch (const platform::Error &) {
        return false;
    }
}

QString ReadStored(const QString &databaseFolder)
{
    return mdlDezuzorurodu50::ReadProfile(QLatin1String(Constants::Section), QLatin1String(Constants::Key),
                                          iniFile(databaseFolder));
}

void Write(const QString &databaseFolder, const QString &password)
{
    mdlDezuzorurodu50::WriteProfile(QLatin1String(Constants::Section), QLatin1String(Constants::Key),
                                    Hash(password), iniFile(databaseFolder));
}

} // namespace ProtectionPassword
