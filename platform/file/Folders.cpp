#include "Folders.h"

#include "FileFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {

namespace {

bool isFolder(const QByteArray &path)
{
    struct stat status{};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool sharedByGroup(const struct stat &folder)
{
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_IWGRP) && (folder.st_mode & S_ISGID)
           && !(folder.st_mode & S_IWOTH);
}

mode_t sharedMode(const struct stat &folder, mode_t made, bool madeFolder)
{
    // Outside a folder its group shares, what is made is the owner's alone, whatever the umask
    // let through; inside it the group's too, and never others', whatever the folder lets them
    // do (an older shared root open to them for reading).
    const mode_t owner = made & S_IRWXU;
    if (!sharedByGroup(folder))
        return owner;
    return owner | (owner >> 3) | (madeFolder ? S_ISGID : 0);
}

// The folder at path (just made) gets the group's rights in a folder shared by its group, and
// is the owner's alone elsewhere.
void shareMadeFolder(const QByteArray &path, const QByteArray &parent)
{
    struct stat above{};
    struct stat made{};
    if (::stat(parent.constData(), &above) != 0 || ::stat(path.constData(), &made) != 0)
        return;
    const mode_t mode = sharedMode(above, made.st_mode & 07777, true);
    if (mode != (made.st_mode & 07777))
        ::chmod(path.constData(), mode);
}

// The process's umask, read where it can be without changing it (umask() sets it, for every
// thread); the usual 022 where the system does not tell.
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    return 022;
}

} // namespace

unsigned SharedMode(const QString &folder, unsigned made, bool isFolder)
{
    struct stat status{};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return made;
    return sharedMode(status, mode_t(made), isFolder);
}

int ShareAsFolder(int fd, const QString &folder)
{
    struct stat status{};
    struct stat above{};
    if (::fstat(fd, &status) != 0)
        return errno;
    if (::stat(QFile::encodeName(folder).constData(), &above) != 0)
        return 0;
    const mode_t mode = sharedMode(above, status.st_mode & 07777, S_ISDIR(status.st_mode));
    if (mode == (status.st_mode & 07777))
        return 0;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

bool SharedByGroup(const QString &folder)
{
    struct stat status{};
    return ::stat(QFile::encodeName(folder).constData(), &status) == 0 && sharedByGroup(status);
}

unsigned NewFileMode(const QString &folder, unsigned requested)
{
    return SharedMode(folder, requested & ~processUmask());
}

bool MakePrivate(const QString &path, bool withContents, bool othersOnly)
{
    const QByteArray native = QFile::encodeName(QDir::cleanPath(QDir(path).absolutePath()));
    struct stat status{};
    struct stat above{};
    if (::lstat(native.constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return true;
    const QByteArray parent = QFile::encodeName(QFileInfo(QFile::decodeName(native)).absolutePath());
    // A folder its group shares stays the group's, and so does what is in it: there only
    // others lose their rights.
    const bool shared = sharedByGroup(status) || (::stat(parent.constData(), &above) == 0 && sharedByGroup(above));
    const mode_t mode = status.st_mode & 07777;
    const mode_t wanted = shared || othersOnly ? mode & ~mode_t(S_IRWXO) : mode & S_IRWXU;
    bool closed = wanted == mode;
    if (!closed && status.st_uid == ::geteuid())
        closed = ::chmod(native.constData(), wanted) == 0;
    if (!S_ISDIR(status.st_mode) || !withContents)
        return closed;
    const QDir folder(QFile::decodeName(native));
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        closed = MakePrivate(folder.filePath(name), true, othersOnly) && closed;
    return closed;
}

bool MakeFolder(const QString &folder, QString *reason, unsigned mode)
{
    const auto fail = [reason](int number) {
        if (reason)
            *reason = SystemReason(number);
        return false;
    };
    if (folder.trimmed().isEmpty())
        return fail(ENOENT);
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    if (isFolder(QFile::encodeName(absolute)))
        return true;
    // From the top down: each missing level made, each existing one required to be a folder.
    qsizetype at = 0;
    while (at >= 0) {
        const qsizetype above = at;
        at = absolute.indexOf(QLatin1Char('/'), at + 1);
        const QByteArray level = QFile::encodeName(at < 0 ? absolute : absolute.left(at));
        if (::mkdir(level.constData(), mode_t(mode)) == 0) {
            shareMadeFolder(level, QFile::encodeName(above > 0 ? absolute.left(above) : QStringLiteral("/")));
            continue;
        }
        const int number = errno;
        if (number == EEXIST) {
            if (!isFolder(level))
                return fail(ENOTDIR);
            continue;
        }
        // A level above that exists but may not be listed or written still counts when the
        // folder below it is already there.
        if ((number == EACCES || number == EPERM || number == EROFS) && isFolder(level))
            continue;
        return fail(number);
    }
    return isFolder(QFile::encodeName(absolute)) || fail(ENOTDIR);
}

} // namespace platform::file
