#include "SharedLocks.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

Q_DECLARE_LOGGING_CATEGORY(lcAtomicFile)

namespace platform::file {

namespace {

// The file system types of statfs(2) whose locks depend on how they were mounted.
constexpr long NfsMagic = 0x6969;
constexpr long SmbfsMagic = 0x517B;
constexpr long CifsMagic = long(0xFF534D42);
constexpr long Smb2Magic = long(0xFE534D42);

std::function<std::optional<bool>(const QString &)> &judge()
{
    static std::function<std::optional<bool>(const QString &)> current;
    return current;
}

// The mount options (those of the mount and those of the file system) of the mount that
// holds device, from /proc/self/mountinfo; empty when it is not found.
QStringList mountOptionsOf(dev_t device)
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return {};
    return Internal::MountOptions(info.readAll(), major(device), minor(device));
}

bool &lockLikeNfs()
{
    static bool nfs = false;
    return nfs;
}

} // namespace

int LockDescriptor(int fd, int operation)
{
    if (lockLikeNfs() && (operation & LOCK_EX) != 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

int OpenForLocking(const QByteArray &path, int flags)
{
    // A FIFO opened for reading alone would wait for a writer that never comes.
    flags |= O_NONBLOCK;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | flags);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return fd;
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC | flags);
}

bool LocksReachEveryWriter(const QString &folder)
{
    if (const auto &stand = judge()) {
        if (const std::optional<bool> answer = stand(folder))
            return *answer;
    }
    const QByteArray native = QFile::encodeName(folder);
    struct statfs system{};
    struct stat where{};
    if (::statfs(native.constData(), &system) != 0 || ::stat(native.constData(), &where) != 0)
        return true;
    const long type = long(system.f_type);
    if (type != NfsMagic && type != SmbfsMagic && type != CifsMagic && type != Smb2Magic)
        return true;
    const bool reach = Internal::LocksReachEveryWriterOn(type, mountOptionsOf(where.st_dev));
    if (!reach)
        qCDebug(lcAtomicFile) << "locks in" << folder << "stay on this machine";
    return reach;
}

bool LocksUnsupported(int systemError)
{
    return systemError == ENOLCK || systemError == EOPNOTSUPP || systemError == EINVAL;
}

bool IsAbandoned(int fd, bool locksReachEveryWriter)
{
    // How long a file whose lock tells nothing is taken for one a writer still works on.
    constexpr qint64 youngSeconds = 6 * 60 * 60;
    if (LockDescriptor(fd, LOCK_EX | LOCK_NB) == 0) {
        if (locksReachEveryWriter)
            return true;
    } else if (!LocksUnsupported(errno) && errno != EBADF) {
        return false;
    }
    struct stat info{};
    return ::fstat(fd, &info) == 0 && std::time(nullptr) - info.st_mtime >= youngSeconds;
}

bool LockListShowsEveryHolder()
{
    // The machine's first process space has this fixed number (PROC_PID_INIT_INO); a /proc
    // that shows this process as "self" belongs to its space, so it lists the locks of every
    // space below it, which is all of them.
    constexpr quint64 firstProcessSpace = 0xEFFFFFFCu;
    struct stat space{};
    return ::stat("/proc/self/ns/pid", &space) == 0 && quint64(space.st_ino) == firstProcessSpace;
}

std::optional<bool> LockedOnThisMachine(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info{};
    struct statfs system{};
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) || ::statfs(native.constData(), &system) != 0)
        return std::nullopt;
    if (!LockListShowsEveryHolder()) {
        qCDebug(lcAtomicFile) << "the lock list of this process space does not show every holder of" << path;
        return std::nullopt;
    }
    const long type = long(system.f_type);
    if (type == NfsMagic || type == SmbfsMagic || type == CifsMagic || type == Smb2Magic)
        return std::nullopt;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 4711 08:02:131073 0 EOF": the file as device:inode. The
    // device a lock is listed under is not always the one stat gives (btrfs, overlays), so any
    // lock on the same inode counts.
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        for (const QByteArray &field : line.simplified().split(' ')) {
            if (field.count(':') == 2 && field.endsWith(inode) && field.size() > inode.size()
                && field[field.size() - inode.size() - 1] != ':')
                return true;
        }
    }
    return false;
}

namespace Internal {

QStringList MountOptions(const QByteArray &mountinfo, unsigned major, unsigned minor)
{
    const QByteArray wanted = QByteArray::number(major) + ':' + QByteArray::number(minor);
    // "36 35 0:52 / /mnt rw,noatime shared:1 - nfs4 server:/export rw,vers=4.2,local_lock=none"
    for (const QByteArray &line : mountinfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 10 || fields[2] != wanted)
            continue;
        const qsizetype separator = fields.indexOf("-");
        if (separator < 6 || separator + 3 >= fields.size())
            continue;
        return QString::fromLatin1(fields[5] + ',' + fields[separator + 3]).split(QLatin1Char(','));
    }
    return {};
}

bool LocksReachEveryWriterOn(long fileSystemType, const QStringList &options)
{
    switch (fileSystemType) {
    case NfsMagic:
        // flock on NFS goes to the server as a lock of the whole file, unless locks stay local.
        return !options.contains(QLatin1String("local_lock=flock")) && !options.contains(QLatin1String("local_lock=all"))
               && !options.contains(QLatin1String("nolock"));
    case SmbfsMagic:
        return false;
    case CifsMagic:
    case Smb2Magic:
        return !options.contains(QLatin1String("nobrl"));
    default:
        return true;
    }
}

void LockLikeNfsForTesting(bool nfs)
{
    lockLikeNfs() = nfs;
}

void JudgeLocksForTesting(std::function<std::optional<bool>(const QString &folder)> stand)
{
    judge() = std::move(stand);
}

} // namespace Internal

} // namespace platform::file
