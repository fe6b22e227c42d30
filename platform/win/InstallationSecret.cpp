#include "InstallationSecret.h"

#include "InstallationSettings.h"

#include <AtomicFile.h>
#include <Error.h>
#include <FileFailure.h>
#include <Folders.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Why the key file that is there cannot be read (its file and the system's reason); empty
// when it reads or is missing.
QString unreadable(const QString &path, int systemError)
{
    return QStringLiteral("Die Schlüsseldatei '%1' kann nicht gelesen werden: %2.")
        .arg(path, platform::file::SystemReason(systemError));
}

// The key; nothing when there is none, or it cannot be read (then *failure says why), or it is
// no key (then *damage says so, and *size is how long the file is). Never opened through a link
// or in a way that waits (a FIFO under the name): what is no plain file is refused and named.
std::optional<QByteArray> readKey(QString *failure = nullptr, QString *damage = nullptr, qint64 *size = nullptr)
{
    const QString path = keyFilePath();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int number = errno;
        if (number != ENOENT && failure)
            *failure = number == ELOOP ? QStringLiteral("Die Schlüsseldatei '%1' ist eine Verknüpfung und wird daher nicht "
                                                        "verwendet. Bitte legen Sie die Datei selbst an ihren Platz.")
                                             .arg(path)
                                       : unreadable(path, number);
        return std::nullopt;
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (failure)
            *failure = QStringLiteral("Die Schlüsseldatei '%1' ist keine gewöhnliche Datei und wird daher nicht verwendet.")
                           .arg(path);
        return std::nullopt;
    }
    QByteArray key(KeySize + 1, Qt::Uninitialized);
    ssize_t got;
    do {
        got = ::read(fd, key.data(), size_t(key.size()));
    } while (got < 0 && errno == EINTR);
    const int number = errno;
    ::close(fd);
    if (got < 0) {
        if (failure)
            *failure = unreadable(path, number);
        return std::nullopt;
    }
    if (got != KeySize || status.st_size != KeySize) {
        if (damage)
            *damage = QStringLiteral("Die Schlüsseldatei '%1' ist beschädigt.").arg(path);
        if (size)
            *size = qint64(status.st_size);
        return std::nullopt;
    }
    // A key that other accounts may read (or write) protects nothing: it is not used, and the
    // user learns which file it is. (Where the group shares the data root, or the key was given
    // to the group, the group may read it.)
    if (const mode_t wider = status.st_mode & S_IRWXO) {
        qCWarning(lcSecret) << "the key file" << path << "is open to other accounts, it is not used";
        if (failure)
            *failure = QStringLiteral("Die Schlüsseldatei '%1' ist für andere Benutzer %2 (Rechte %3) und wird daher nicht "
                                      "verwendet. Bitte machen Sie sie nur für ihren Eigentümer lesbar (chmod 600).")
                           .arg(path, wider & S_IROTH ? QStringLiteral("lesbar") : QStringLiteral("beschreibbar"),
                                QString::number(status.st_mode & 07777, 8).rightJustified(4, u'0'));
        return std::nullopt;
    }
    key.truncate(KeySize);
    return key;
}

// A damaged key file, set aside under a name of its own beside it ("Installation.key.beschädigt",
// numbered where that is taken) and never overwritten: whatever was protected with the key it
// once held can still be read once it is mended (a line end added by a copy by hand taken off)
// and put back. Throws with the German reason naming both files. While it lies there, no new
// key is made (setAsideKey).
[[noreturn]] void setAsideDamagedKey(qint64 size)
{
    const QString path = keyFilePath();
    QString aside;
    for (int number = 1; number <= 100 && aside.isEmpty(); ++number) {
        const QString candidate = path + QStringLiteral(".beschädigt") + (number == 1 ? QString() : QString::number(number));
        struct stat taken{};
        if (::lstat(QFile::encodeName(candidate).constData(), &taken) != 0 && errno == ENOENT)
            aside = candidate;
    }
    // A second name first, then the first one goes: nothing written meanwhile under the other
    // name is replaced. A rename where the file system has no second names.
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(aside);
    const auto setAside = [&] {
        if (::link(from.constData(), to.constData()) == 0)
            return ::unlink(from.constData()) == 0;
        return (errno == EPERM || errno == EOPNOTSUPP) && ::rename(from.constData(), to.constData()) == 0;
    };
    if (aside.isEmpty() || !setAside())
        fail(QStringLiteral("Die Schlüsseldatei '%1' ist beschädigt (%2 statt %3 Bytes) und kann nicht beiseitegelegt "
                            "werden: %4. Mit ihr geschützte Werte gingen mit einem neuen Schlüssel verloren; bitte stellen "
                            "Sie die Datei aus Ihrer Datensicherung wieder her.")
                 .arg(path)
                 .arg(size)
                 .arg(KeySize)
                 .arg(platform::file::SystemReason(aside.isEmpty() ? EEXIST : errno)));
    qCWarning(lcSecret) << "the damaged key file" << path << "is set aside as" << aside;
    fail(QStringLiteral("Die Schlüsseldatei '%1' ist beschädigt (%2 statt %3 Bytes) und wurde als '%4' beiseitegelegt. "
                        "Mit ihr geschützte Werte lassen sich nur mit ihr wieder lesen: stellen Sie die Datei aus Ihrer "
                        "Datensicherung wieder her, oder legen Sie sie berichtigt (ohne Zeilenende) wieder an ihren Platz. "
                        "Solange sie beiseiteliegt, wird kein neuer Schlüssel angelegt.")
             .arg(path)
             .arg(size)
             .arg(KeySize)
             .arg(aside));
}

// A damaged key set aside earlier that has not been put back: the values protected with it
// still exist and read only with it again. Empty when there is none.
QString setAsideKey()
{
    const QDir root(InstallationSettings::DataRoot());
    const QStringList aside = root.entryList({QLatin1String(Constants::KeyFileName) + QStringLiteral(".beschädigt*")},
                                             QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    return aside.isEmpty() ? QString() : root.filePath(aside.first());
}

// Why no key is made while a damaged one lies set aside; empty when none does.
QString setAsideFailure()
{
    const QString aside = setAsideKey();
    if (aside.isEmpty())
        return QString();
    return QStringLiteral("Die Schlüsseldatei '%1' fehlt; die beschädigte wurde als '%2' beiseitegelegt. Mit ihr geschützte "
                          "Werte lassen sich nur mit ihr wieder lesen, daher wird kein neuer Schlüssel angelegt: stellen Sie "
                          "die Datei aus Ihrer Datensicherung wieder her, oder legen Sie sie berichtigt (ohne Zeilenende) "
                          "wieder an ihren Platz. Erst wenn die mit ihr geschützten Werte aufgegeben sind und die Datei "
                          "'%2' entfernt ist, wird beim nächsten Speichern ein neuer Schlüssel angelegt.")
        .arg(keyFilePath(), aside);
}

QByteArray readOrMakeKey()
{
    QString failure;
    QString damage;
    qint64 size = 0;
    if (const auto key = readKey(&failure, &damage, &size))
        return *key;
    // A key that is there is never replaced: every value protected with it would be lost.
    if (!failure.isEmpty())
        fail(failure);
    if (!damage.isEmpty())
        setAsideDamagedKey(size);
    if (const QString aside = setAsideFailure(); !aside.isEmpty())
        fail(aside);
    QByteArray key(KeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        fail(QStringLiteral("Es konnte kein Schlüssel erzeugt werden."));
    platform::file::MakeFolder(InstallationSettings::DataRoot());
    // Only the owner may read the key (and the group that shares the data root), also while
    // it is being written. Put in place only where no key is there yet: of two programs that
    // make one at the same moment, one wins, and the other takes the key that won.
    platform::file::AtomicFile file(keyFilePath());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.setKeepExisting(true);
    if (file.open(QIODevice::WriteOnly) && file.write(key) == key.size() && file.commit())
        return key;
    // Another program's key came first (or something else now stands under the name): it is
    // taken as any key that is there, never replaced.
    QString othersFailure;
    QString othersDamage;
    if (const auto made = readKey(&othersFailure, &othersDamage))
        return *made;
    if (!othersFailure.isEmpty() || !othersDamage.isEmpty())
        fail(othersFailure.isEmpty() ? othersDamage : othersFailure);
    fail(QStringLiteral("Die Schlüsseldatei %1 kann nicht geschrieben werden: %2").arg(keyFilePath(), file.errorString()));
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

QString KeyFailure()
{
    QString failure;
    QString damage;
    if (readKey(&failure, &damage))
        return QString();
    if (!failure.isEmpty())
        return failure;
    return damage.isEmpty() ? setAsideFailure() : damage;
}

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
    QString failure;
    const auto key = readKey(&failure);
    if (!failure.isEmpty())
        qCWarning(lcSecret).noquote() << failure;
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
