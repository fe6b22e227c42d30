#include "SecretHash.h"

#include <Error.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

Q_LOGGING_CATEGORY(lcSecretHash, "vyx.startup.secrethash")

namespace SecretHash {

namespace {

constexpr int SaltSize = 16;
constexpr int HashSize = 32;
// A check happens once per sign-in, grant, delete or restore (the one member chosen or named by
// the barcode, never the whole staff); the cost only has to hurt a guessing attack. OWASP's
// advice for PBKDF2-HMAC-SHA256. Hashes stored with fewer (120,000 before) still verify.
constexpr int Iterations = 600000;
// The most a stored hash may ask for: a value read back from the database is no licence to keep
// a sign-in busy for minutes. Room above today's count for a later raise.
constexpr int MaxIterations = 1000000;

QByteArray derive(const QString &secret, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = secret.toUtf8();
    QByteArray out(HashSize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), HashSize, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw platform::Error(5, QStringLiteral("SecretHash"),
                              QStringLiteral("Das Kennwort konnte nicht geprüft werden."));
    return out;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), std::size_t(a.size())) == 0;
}

} // namespace

QString Hash(const QString &secret)
{
    if (secret.isEmpty())
        return QString();
    QByteArray salt(SaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltSize) != 1)
        throw platform::Error(5, QStringLiteral("SecretHash"),
                              QStringLiteral("Für das Kennwort konnte kein Zufallswert erzeugt werden."));
    return QLatin1String(Constants::Prefix) + QString::number(Iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
           + QString::fromLatin1(derive(secret, salt, Iterations).toBase64());
}

bool IsHash(const QString &stored)
{
    return stored.trimmed().startsWith(QLatin1String(Constants::Prefix));
}

bool Matches(const QString &stored, const QString &entry)
{
    const QString value = stored.trimmed();
    if (!IsHash(value))
        return sameBytes(value.toUtf8(), entry.toUtf8());
    const QStringList parts = value.mid(int(qstrlen(Constants::Prefix))).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool numeric = false;
    const int iterations = parts[0].toInt(&numeric);
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[2].toLatin1());
    if (!numeric || iterations <= 0 || salt.isEmpty() || expected.size() != HashSize)
        return false;
    if (iterations > MaxIterations) {
        qCWarning(lcSecretHash) << "a stored hash asks for" << iterations << "iterations, more than" << MaxIterations
                                << "are never computed: it matches nothing";
        return false;
    }
    try {
        return sameBytes(derive(entry, salt, iterations), expected);
    } catch (const platform::Error &) {
        return false;
    }
}

} // namespace SecretHash
