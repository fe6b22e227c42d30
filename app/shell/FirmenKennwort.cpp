/*
 * Turns a typed password into a salted PBKDF2 string and later checks a typed text against that
 * string or against an older plain value. Hash and Matches both go through derive, so the same
 * password, salt and iteration count give the same 32 bytes. The profile functions only add the
 * reading and writing of one Def.ini entry: Check joins ReadStored and Matches, while WriteStored
 * stores its text unchanged, so a new password has to pass through Hash first.
 */
#include "FirmenKennwort.h"

#include <CSystem.h>
#include <Error.h>

#include <QByteArray>
#include <QStringList>

#include <optional>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace FirmenKennwort {

namespace {

constexpr int SaltSize = 16;
// Matches demands this length of a stored hash, so changing it makes the hashed values already
// saved fail.
constexpr int HashSize = 32;
// A stored value names its own iterations; anything far above ours is refused rather than
// letting a damaged file stall the company selection.
constexpr int MaxIterations = 10000000;

// Empty when OpenSSL reports a failure: Hash turns that into an error, Matches into a mismatch.
std::optional<QByteArray> derive(const QString &plain, const QByteArray &salt, int iterations)
{
    // Umlauts enter the hash as UTF-8; another encoding here would stop stored hashes from
    // matching.
    const QByteArray password = plain.toUtf8();
    QByteArray hash(HashSize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), HashSize, reinterpret_cast<unsigned char *>(hash.data()))
        != 1)
        return std::nullopt;
    return hash;
}

VyxUtils::CSystem &profiles()
{
    // CSystem keeps no state: one object serves every caller, with or without gSystem.
    static VyxUtils::CSystem system;
    return system;
}

} // namespace

QString Hash(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    QByteArray salt(SaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltSize) != 1)
        throw platform::Error(5, QStringLiteral("FirmenKennwort"),
                              QStringLiteral("Es konnte kein Zufallswert erzeugt werden."));
    const auto hash = derive(plain, salt, Constants::Iterations);
    if (!hash)
        throw platform::Error(5, QStringLiteral("FirmenKennwort"),
                              QStringLiteral("Das Kennwort konnte nicht verschlüsselt werden."));
    // Gives {PBKDF2-SHA256}100000$salt$hash. Base64 has no "$" among its characters, so Matches
    // can split the rest into exactly three parts.
    return QLatin1String(Constants::HashPrefix) + QString::number(Constants::Iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash->toBase64());
}

bool IsHashed(const QString &stored)
{
    return stored.startsWith(QLatin1String(Constants::HashPrefix));
}

bool Matches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return true;
    if (!IsHashed(stored))
        return stored == typed;
    const QStringList parts = stored.mid(int(qstrlen(Constants::HashPrefix))).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool numeric = false;
    const int iterations = parts[0].toInt(&numeric);
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[2].toLatin1());
    // Tested before derive runs, because the count from the file decides how long the derivation
    // takes and the comparison below reads HashSize bytes from expected.
    if (!numeric || iterations < 1 || iterations > MaxIterations || salt.isEmpty() || expected.size() != HashSize)
        return false;
    const auto hash = derive(typed, salt, iterations);
    return hash && CRYPTO_memcmp(hash->constData(), expected.constData(), HashSize) == 0;
}

QString DefIni(const QString &databaseFolder)
{
    // Plain joining: without the closing "/" the folder's name would run into the file name.
    return databaseFolder + QLatin1String(Constants::FileName);
}

QString ReadStored(const QString &databaseFolder)
{
    return profiles().ReadProfileString(QLatin1String(Constants::Section), QLatin1String(Constants::Key),
                                        DefIni(databaseFolder));
}

void WriteStored(const QString &databaseFolder, const QString &stored)
{
    profiles().WriteProfileString(QLatin1String(Constants::Section), QLatin1String(Constants::Key), stored,
                                  DefIni(databaseFolder));
}

bool IsProtected(const QString &databaseFolder)
{
    return !ReadStored(databaseFolder).isEmpty();
}

bool Check(const QString &databaseFolder, const QString &typed)
{
    return Matches(ReadStored(databaseFolder), typed);
}

} // namespace FirmenKennwort
