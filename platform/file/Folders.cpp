#include "Folders.h"
#include "Folders_p.h"

#include "FileFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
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

namespace {

// fd gets what sharedMode gives for the folder it was made in (above), when that could be looked at.
int shareIn(int fd, const struct stat *above)
{
    struct stat status{};
    if (::fstat(fd, &status) != 0)
        return errno;
    if (!above)
        return 0;
    const mode_t mode = sharedMode(*above, status.st_mode & 07777, S_ISDIR(status.st_mode));
    if (mode == (status.st_mode & 07777))
        return 0;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

} // namespace

int ShareAsFolder(int fd, const QString &folder)
{
    struct stat above{};
    return shareIn(fd, ::stat(QFile::encodeName(folder).constData(), &above) == 0 ? &above : nullptr);
}

int ShareAsFolder(int fd, int folderFd)
{
    struct stat above{};
    return shareIn(fd, ::fstat(folderFd, &above) == 0 ? &above : nullptr);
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

namespace {

// MakePrivate for name in the folder open as dir (inShared: a folder its group shares), looked at
// and changed through descriptors: a link is never followed, a folder swapped for a link or
// another folder meanwhile is left alone, and what a folder holds is reached from the folder
// opened.
bool makePrivateAt(int dir, const QByteArray &name, bool inShared, bool withContents, bool othersOnly)
{
    struct stat status{};
    if (::fstatat(dir, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(status.st_mode))
        return true;
    // A folder its group shares stays the group's, and so does what is in it: there only
    // others lose their rights.
    const bool shared = sharedByGroup(status) || inShared;
    const mode_t mode = status.st_mode & 07777;
    const mode_t wanted = shared || othersOnly ? mode & ~mode_t(S_IRWXO) : mode & S_IRWXU;
    const bool own = status.st_uid == ::geteuid();
    bool closed = wanted == mode;
    if (!S_ISDIR(status.st_mode)) {
        // Never through a link that stands there by now: refused (EOPNOTSUPP), not followed.
        if (!closed && own)
            closed = ::fchmodat(dir, name.constData(), wanted, AT_SYMLINK_NOFOLLOW) == 0;
        return closed;
    }
    const int folder = Internal::FolderAsLookedAt(dir, name.constData(), status);
    if (folder < 0)
        return closed;
    if (!closed && own)
        closed = ::fchmod(folder, wanted) == 0;
    if (withContents) {
        for (const QByteArray &entry : Internal::NamesIn(folder))
            closed = makePrivateAt(folder, entry, sharedByGroup(status), true, othersOnly) && closed;
    }
    ::close(folder);
    return closed;
}

} // namespace

namespace Internal {

int FolderAsLookedAt(int dir, const char *name, const struct stat &info)
{
    const int folder = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened{};
    if (folder >= 0 && ::fstat(folder, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino)
        return folder;
    if (folder >= 0)
        ::close(folder);
    return -1;
}

QList<QByteArray> NamesIn(int dir)
{
    QList<QByteArray> names;
    const int listed = ::dup(dir);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const struct dirent *entry = ::readdir(entries)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

int OpenFolderAt(int dir, const QByteArray &name)
{
    struct stat info{};
    if (dir < 0 || ::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    const int folder = FolderAsLookedAt(dir, name.constData(), info);
    if (folder < 0)
        errno = ELOOP;
    return folder;
}

} // namespace Internal

bool MakePrivate(const QString &path, bool withContents, bool othersOnly)
{
    const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return true;
    struct stat above{};
    const bool shared = ::fstat(parent, &above) == 0 && sharedByGroup(above);
    const bool closed = makePrivateAt(parent, QFile::encodeName(info.fileName()), shared, withContents, othersOnly);
    ::close(parent);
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
