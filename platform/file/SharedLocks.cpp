#include "SharedLocks.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

#include <cerrno>
#include <ctime>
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
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    // "36 35 98:0 /root /mnt rw,noatime master:1 - nfs4 server:/export rw,vers=4.2,local_lock=none"
    for (const QByteArray &line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 10 || fields[2] != wanted)
            continue;
        const qsizetype separator = fields.indexOf("-");
        if (separator < 0 || separator + 3 >= fields.size())
            continue;
        return QString::fromLatin1(fields[5] + ',' + fields[separator + 3]).split(QLatin1Char(','));
    }
    return {};
}

} // namespace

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
    if (type == SmbfsMagic)
        return false;
    if (type != NfsMagic && type != CifsMagic && type != Smb2Magic)
        return true;
    const QStringList options = mountOptionsOf(where.st_dev);
    const bool local = type == NfsMagic
                           ? options.contains(QLatin1String("local_lock=flock")) || options.contains(QLatin1String("local_lock=all"))
                                 || options.contains(QLatin1String("nolock"))
                           : options.contains(QLatin1String("nobrl"));
    if (local)
        qCDebug(lcAtomicFile) << "locks in" << folder << "stay on this machine";
    return !local;
}

bool LocksUnsupported(int systemError)
{
    return systemError == ENOLCK || systemError == EOPNOTSUPP || systemError == EINVAL;
}

bool IsAbandoned(int fd, bool locksReachEveryWriter)
{
    // How long a file whose lock tells nothing is taken for one a writer still works on.
    constexpr qint64 youngSeconds = 6 * 60 * 60;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (locksReachEveryWriter)
            return true;
    } else if (!LocksUnsupported(errno)) {
        return false;
    }
    struct stat info{};
    return ::fstat(fd, &info) == 0 && std::time(nullptr) - info.st_mtime >= youngSeconds;
}

namespace Internal {

void JudgeLocksForTesting(std::function<std::optional<bool>(const QString &folder)> stand)
{
    judge() = std::move(stand);
}

} // namespace Internal

} // namespace platform::file
