#include "InstallationSecret.h"

#include "InstallationSettings.h"

#include <AtomicFile.h>
#include <Error.h>

#include <QDir>

#include <optional>
#include <QFile>
#include <QLoggingCategory>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

Q_LOGGING_CATEGORY(lcSecret, "vyx.secret")

namespace InstallationSecret {

namespace {

constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

[[noreturn]] void fail(const QString &description)
{
    throw platform::Error(75, QStringLiteral("InstallationSecret"), description);
}

QString keyFilePath()
{
    return InstallationSettings::DataRoot() + QLatin1String(Constants::KeyFileName);
}

std::optional<QByteArray> readKey()
{
    QFile file(keyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll();
    if (key.size() != KeySize)
        return std::nullopt;
    return key;
}

QByteArray readOrMakeKey()
{
    if (const auto key = readKey())
        return *key;
    QByteArray key(KeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        fail(QStringLiteral("Es konnte kein Schlüssel erzeugt werden."));
    QDir().mkpath(InstallationSettings::DataRoot());
    // Only the owner may read the key, also while it is being written.
    QString reason;
    if (!platform::file::WriteFileAtomically(keyFilePath(), key, &reason,
                                             QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("Die Schlüsseldatei %1 kann nicht geschrieben werden: %2").arg(keyFilePath(), reason));
    return key;
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

bool IsProtected(const QString &stored)
{
    return stored.startsWith(QLatin1String(Constants::Prefix));
}

QString Protect(const QString &plain)
{
    const QByteArray key = readOrMakeKey();
    QByteArray nonce(NonceSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), NonceSize) != 1)
        fail(QStringLiteral("Es konnte kein Zufallswert erzeugt werden."));
    const QByteArray input = plain.toUtf8();
    QByteArray cipher(input.size() + 16, Qt::Uninitialized);
    QByteArray tag(TagSize, Qt::Uninitialized);
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    const bool ok = context
                    && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) == 1
                    && EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char *>(cipher.data()), &length,
                                         bytes(input), int(input.size())) == 1
                    && EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(cipher.data()) + length,
                                           &finalLength) == 1
                    && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) == 1;
    if (!ok)
        fail(QStringLiteral("Der Wert konnte nicht verschlüsselt werden."));
    cipher.resize(length + finalLength);
    return QLatin1String(Constants::Prefix) + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

QString Reveal(const QString &stored)
{
    if (!IsProtected(stored))
        return stored;
    const QByteArray data = QByteArray::fromBase64(stored.mid(int(qstrlen(Constants::Prefix))).toLatin1());
    const auto key = readKey();
    if (!key || data.size() < NonceSize + TagSize) {
        qCWarning(lcSecret) << "a protected value cannot be read with this installation's key";
        return QString();
    }
    const QByteArray nonce = data.left(NonceSize);
    const QByteArray tag = data.right(TagSize);
    const QByteArray cipher = data.mid(NonceSize, data.size() - NonceSize - TagSize);
    QByteArray plain(cipher.size() + 16, Qt::Uninitialized);
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    const bool ok = context
                    && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(*key), bytes(nonce)) == 1
                    && EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &length,
                                         bytes(cipher), int(cipher.size())) == 1
                    && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize,
                                           const_cast<char *>(tag.constData())) == 1
                    && EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(plain.data()) + length,
                                           &finalLength) == 1;
    if (!ok) {
        qCWarning(lcSecret) << "a protected value does not decrypt with this installation's key";
        return QString();
    }
    plain.resize(length + finalLength);
    return QString::fromUtf8(plain);
}

} // namespace InstallationSecret
