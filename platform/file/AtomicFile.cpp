#include "AtomicFile.h"
#include "AtomicFile_p.h"
#include "FileFailure.h"
#include "Folders.h"
#include "SharedLocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <atomic>
#include <functional>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcAtomicFile, "vyx.platform.file")

namespace platform::file {

namespace {

std::array<std::atomic<int>, 5> &armedFailures()
{
    static std::array<std::atomic<int>, 5> failures{};
    return failures;
}

std::function<void(const QString &)> &temporaryObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

// The errno a test armed for step, once; 0 when none.
int injected(Internal::Step step)
{
    return armedFailures()[std::size_t(step)].exchange(0);
}

QString systemText(int number)
{
    return SystemReason(number);
}

mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    if (p & (QFileDevice::ReadOwner | QFileDevice::ReadUser))
        mode |= S_IRUSR;
    if (p & (QFileDevice::WriteOwner | QFileDevice::WriteUser))
        mode |= S_IWUSR;
    if (p & (QFileDevice::ExeOwner | QFileDevice::ExeUser))
        mode |= S_IXUSR;
    if (p & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (p & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (p & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (p & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (p & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (p & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

// Whether a link in folder may be followed: only where the folder is the writing account's own
// (or the system's) and nobody else may write it, so that a link another account put there (in
// a folder it shares with its group, or in a folder of its own that it put in place of the
// program's) never leads a write into another account's file.
bool linkFollowedIn(const QString &folder)
{
    struct stat info{};
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && (info.st_uid == ::geteuid() || info.st_uid == 0)
           && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file a write to path replaces, with every link on the whole path resolved, the folders on
// the way as well as the file itself: a link is followed only where linkFollowedIn allows it.
// Empty, with *refusedLink the link, where one is refused (or links lead round in a circle).
QString targetOf(const QString &path, QString *refusedLink = nullptr)
{
    QStringList pending = QFileInfo(path).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString done; // the resolved folders so far; empty: the root folder
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            done.truncate(qMax(0, done.lastIndexOf(QLatin1Char('/'))));
            continue;
        }
        const QString next = done + QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(next);
        struct stat info{};
        // What is missing is taken as it stands: nothing below it can be a link.
        if (::lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            done = next;
            continue;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (++links > 40 || length <= 0 || length >= target.size()
            || !linkFollowedIn(done.isEmpty() ? QStringLiteral("/") : done)) {
            if (refusedLink)
                *refusedLink = next;
            return QString();
        }
        target.truncate(length);
        if (target.startsWith('/'))
            done.clear();
        pending = QFile::decodeName(target).split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
    }
    return done.isEmpty() ? QStringLiteral("/") : done;
}

QString refusedLinkText(const QString &link)
{
    return QStringLiteral("'%1' ist eine Verknüpfung in einem Ordner, der nicht Ihnen allein gehört oder den auch andere "
                          "beschreiben dürfen; sie wird nicht verfolgt. Bitte entfernen Sie die Verknüpfung.")
        .arg(QDir::toNativeSeparators(link));
}

// Who owns the file that a new one replaces.
struct Owner
{
    uid_t uid;
    gid_t gid;
};

// The permissions a rewrite of the existing file at path keeps: the existing ones, but never
// more than SharedMode gives there (an older version's 0644 outside a folder its group shares
// becomes 0600).
mode_t keptMode(const struct stat &existing, const QString &path)
{
    const mode_t mode = existing.st_mode & 07777;
    return mode & mode_t(SharedMode(QFileInfo(path).absolutePath(), mode));
}

// Gives the new file open as fd the owner and group of the file it replaces, as far as this
// process may set them (root sets both, a member of the group the group), and then mode.
// Where the group stays another than the replaced file's, mode loses its group bits: the
// group the new file has was never let in. A group or owner that cannot be set is no failure;
// the errno of a failed fchmod is, else 0. *groupKept tells whether the group is the old one.
int keepOwnerAndMode(int fd, const Owner &owner, mode_t mode, bool *groupKept)
{
    if (::fchown(fd, owner.uid, owner.gid) != 0 && ::fchown(fd, uid_t(-1), owner.gid) != 0)
        qCDebug(lcAtomicFile) << "the group of the replaced file is not kept:" << systemText(errno);
    struct stat now{};
    if (::fstat(fd, &now) != 0)
        return errno;
    *groupKept = now.st_gid == owner.gid;
    if (!*groupKept)
        mode &= ~mode_t(S_IRWXG);
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// fsync, as the test armed it or as the system answers; the errno or 0.
int flushDescriptor(int fd)
{
    if (const int number = injected(Internal::Step::Flush))
        return number;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Renames from over to, both in the folder open as dir (AT_FDCWD: paths).
int renameOver(int dir, const QByteArray &from, const QByteArray &to)
{
    if (const int number = injected(Internal::Step::Rename))
        return number;
    return ::renameat(dir, from.constData(), dir, to.constData()) == 0 ? 0 : errno;
}

// As renameOver, but a file that has the name meanwhile stays and the answer is EEXIST: in one
// step where the file system can (renameat2), else by a hard link that fails on an existing name;
// on a file system that has neither (a stick's exFAT through FUSE) by a look just before the rename.
int renameBeside(int dir, const QByteArray &source, const QByteArray &target)
{
    if (const int number = injected(Internal::Step::Rename))
        return number;
    if (::renameat2(dir, source.constData(), dir, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::linkat(dir, source.constData(), dir, target.constData(), 0) == 0) {
        ::unlinkat(dir, source.constData(), 0);
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return errno;
    struct stat existing{};
    if (::fstatat(dir, target.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(dir, source.constData(), dir, target.constData()) == 0 ? 0 : errno;
}

// Flushes the entries of the folder open as dir (AT_FDCWD with folder: the folder at that path).
bool syncFolder(int dir, const QByteArray &folder, int *error)
{
    const int fd = ::openat(dir, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    int failure = injected(Internal::Step::FlushFolder);
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; there is nothing more to be done there.
    if (failure == EINVAL || failure == ENOTSUP)
        failure = 0;
    *error = failure;
    return failure == 0;
}

// What marks the name of a temporary file of this routine, and no other file: its end.
constexpr const char *TemporaryMark = ".vyx-temp";

// The name of a temporary file beside target: "." + the target's name + "." + a random suffix
// + the mark.
QString temporaryNameFor(const QString &targetName)
{
    return QLatin1Char('.') + targetName + QLatin1Char('.')
           + QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36) + QLatin1String(TemporaryMark);
}

// True when fd is the file name names in the folder open as dir (AT_FDCWD: name is a path) now,
// not removed or replaced meanwhile.
bool stillNamed(int fd, const QByteArray &name, int dir = AT_FDCWD)
{
    struct stat byName{};
    struct stat byDescriptor{};
    return ::fstatat(dir, name.constData(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byDescriptor) == 0
           && byName.st_dev == byDescriptor.st_dev && byName.st_ino == byDescriptor.st_ino;
}

// The folder at folder, a path without links (as targetOf gives it), opened from the root down
// one folder at a time without following a link: a folder on the way swapped for a link since it
// was resolved is never passed through. -1 with errno (ELOOP for a link met on the way).
int openResolvedFolder(const QString &folder)
{
    int dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (dir < 0)
            return -1;
        const QByteArray name = QFile::encodeName(part);
        const int next = ::openat(dir, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int number = errno;
        struct stat named{};
        if (next < 0 && number == ENOTDIR && ::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(named.st_mode))
            number = ELOOP;
        ::close(dir);
        dir = next;
        errno = number;
    }
    return dir;
}

} // namespace

namespace Internal {

void FailNextForTesting(Step step, int systemError)
{
    armedFailures()[std::size_t(step)].store(systemError);
}

void ObserveTemporaryForTesting(std::function<void(const QString &temporary)> observer)
{
    temporaryObserver() = std::move(observer);
}

} // namespace Internal

class AtomicFile::Private
{
public:
    ~Private() { closeFolder(); }

    QString path;
    QString target;
    QString temporary;
    // The target's folder, opened without following a link once the target is resolved, and the
    // names in it: every step of the write goes from it, so that no folder swapped on the way is
    // followed.
    int folder = -1;
    QByteArray targetName;
    QByteArray temporaryName;
    int fd = -1;
    int failure = 0;
    qint64 end = 0; // the size the new file must have
    std::optional<mode_t> mode;
    std::optional<Owner> owner; // of the file replaced
    bool groupKept = true;
    bool keepExisting = false;

    void closeFolder()
    {
        if (folder >= 0)
            ::close(folder);
        folder = -1;
    }

    void removeTemporary()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        // Removed while still locked: a clean-up never takes it for abandoned, and its name is
        // never another writer's file when the unlink comes.
        if (!temporary.isEmpty())
            ::unlinkat(folder, temporaryName.constData(), 0);
        releaseLock();
        temporary.clear();
        temporaryName.clear();
    }

    // The temporary file stays locked until it is renamed or removed: the sign that a writer
    // works on it, which RemoveAbandonedTemporaries respects. A second descriptor holds the
    // lock, so that fd can be closed (and its errors seen) before the rename.
    int lockHolder = -1;

    void releaseLock()
    {
        if (lockHolder >= 0)
            ::close(lockHolder);
        lockHolder = -1;
    }

    // Creates the temporary file beside the target under a name nobody else uses, and locks
    // it: with the permissions a new file gets under the umask, or, where the permissions are
    // given or kept, readable by its owner alone until the file has its group and mode. Whoever
    // opens a file keeps what he opened; a moment with more rights would be enough.
    bool createTemporary()
    {
        const QFileInfo info(target);
        const mode_t creation = mode ? (*mode & S_IRWXU) : mode_t(NewFileMode(info.absolutePath()));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray native = QFile::encodeName(temporaryNameFor(info.fileName()));
            const QString name = info.absolutePath() + QLatin1Char('/') + QFile::decodeName(native);
            fd = ::openat(folder, native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, creation);
            if (fd < 0) {
                if (errno != EEXIST) {
                    failure = errno;
                    return false;
                }
                continue;
            }
            // Held already: a clean-up that saw the new file first and removes it, or another
            // account of the folder's group that holds it to keep this write waiting. Never
            // waited for: another name is taken.
            const int locking = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
            if (locking == EWOULDBLOCK) {
                if (stillNamed(fd, native, folder))
                    ::unlinkat(folder, native.constData(), 0);
                ::close(fd);
                fd = -1;
                continue;
            }
            if (locking != 0 && !LocksUnsupported(locking)) {
                failure = locking;
                ::close(fd);
                fd = -1;
                ::unlinkat(folder, native.constData(), 0);
                return false;
            }
            if (!stillNamed(fd, native, folder)) {
                ::close(fd);
                fd = -1;
                continue;
            }
            lockHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (lockHolder < 0) {
                failure = errno;
                ::unlinkat(folder, native.constData(), 0);
                ::close(fd);
                fd = -1;
                return false;
            }
            temporary = name;
            temporaryName = native;
            if (const auto &observe = temporaryObserver())
                observe(temporary);
            return true;
        }
        failure = EEXIST;
        return false;
    }

    // Gives the temporary file the replaced file's owner and group and the permissions; the
    // errno of a failure, else 0.
    int applyOwnerAndMode()
    {
        if (owner)
            return keepOwnerAndMode(fd, *owner, *mode, &groupKept);
        if (mode)
            return ::fchmod(fd, *mode) == 0 ? 0 : errno;
        return 0;
    }
};

AtomicFile::AtomicFile(const QString &path, QObject *parent) : QIODevice(parent), d(std::make_unique<Private>())
{
    d->path = path;
}

AtomicFile::~AtomicFile()
{
    if (isOpen())
        cancelWriting();
}

QString AtomicFile::fileName() const
{
    return d->path;
}

int AtomicFile::systemError() const
{
    return d->failure;
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen()) {
        qCWarning(lcAtomicFile) << "already open:" << d->path;
        return false;
    }
    const auto fail = [this](int number) {
        d->failure = number;
        setErrorString(systemText(number));
        qCWarning(lcAtomicFile) << "cannot write" << d->path << errorString();
        return false;
    };
    if (!(mode & WriteOnly) || (mode & ~(WriteOnly | Truncate | Text | Unbuffered)))
        return fail(EINVAL);
    d->failure = 0;
    d->end = 0;
    d->owner.reset();
    d->groupKept = true;
    if (d->path.isEmpty())
        return fail(ENOENT);
    QString link;
    d->target = targetOf(d->path, &link);
    if (d->target.isEmpty()) {
        d->failure = ELOOP;
        setErrorString(refusedLinkText(link));
        qCWarning(lcAtomicFile) << "cannot write" << d->path << errorString();
        return false;
    }
    const QFileInfo resolved(d->target);
    d->closeFolder();
    d->folder = openResolvedFolder(resolved.absolutePath());
    if (d->folder < 0) {
        if (errno != ELOOP)
            return fail(errno);
        d->failure = ELOOP;
        setErrorString(refusedLinkText(resolved.absolutePath()));
        qCWarning(lcAtomicFile) << "cannot write" << d->path << errorString();
        return false;
    }
    d->targetName = QFile::encodeName(resolved.fileName());
    struct stat existing{};
    // A link put in the target's place since it was resolved is replaced itself, never followed.
    if (::fstatat(d->folder, d->targetName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode))
            return fail(EISDIR);
        // A file the user may not change is not replaced behind his back.
        if (::faccessat(d->folder, d->targetName.constData(), W_OK, 0) != 0)
            return fail(errno);
        if (!d->mode)
            d->mode = keptMode(existing, d->target);
        d->owner = Owner{existing.st_uid, existing.st_gid};
    }
    if (!d->createTemporary())
        return fail(d->failure);
    // A new file in a folder that its group shares is the group's too (SharedMode), with the
    // permissions it got under the umask as the owner's.
    struct stat made{};
    if (!d->mode && ::fstat(d->fd, &made) == 0) {
        const mode_t shared = SharedMode(QFileInfo(d->target).absolutePath(), made.st_mode & 07777);
        if (shared != (made.st_mode & 07777))
            d->mode = shared;
    }
    if (const int number = d->applyOwnerAndMode()) {
        d->removeTemporary();
        return fail(number);
    }
    QIODevice::open(mode);
    return true;
}

void AtomicFile::setKeepExisting(bool keep)
{
    d->keepExisting = keep;
}

bool AtomicFile::setPermissions(QFileDevice::Permissions permissions)
{
    // Where the folder is its group's, what the owner may the group may too; others never more
    // than the folder lets them.
    const QString target = d->target.isEmpty() ? targetOf(d->path) : d->target;
    d->mode = SharedMode(QFileInfo(target.isEmpty() ? d->path : target).absolutePath(),
                         modeOf(permissions));
    const mode_t mode = d->groupKept ? *d->mode : *d->mode & ~mode_t(S_IRWXG);
    if (d->fd >= 0 && ::fchmod(d->fd, mode) != 0) {
        d->failure = errno;
        setErrorString(systemText(d->failure));
        return false;
    }
    return true;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (d->fd < 0 || d->failure)
        return -1;
    qint64 done = 0;
    while (done < size) {
        int number = injected(Internal::Step::Write);
        ssize_t written = -1;
        if (!number) {
            written = ::pwrite(d->fd, data + done, size_t(size - done), off_t(pos() + done));
            number = written < 0 ? errno : 0;
        }
        if (number == EINTR)
            continue;
        if (number) {
            d->failure = number;
            break;
        }
        // No progress without an error: the device takes nothing more.
        if (written == 0) {
            d->failure = ENOSPC;
            break;
        }
        done += written;
    }
    d->end = std::max(d->end, pos() + done);
    if (d->failure) {
        setErrorString(systemText(d->failure));
        qCWarning(lcAtomicFile) << "cannot write" << d->path << errorString();
        return -1;
    }
    return done;
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

bool AtomicFile::isSequential() const
{
    return false;
}

qint64 AtomicFile::size() const
{
    return d->end;
}

bool AtomicFile::seek(qint64 pos)
{
    if (d->fd < 0 || pos < 0)
        return false;
    return QIODevice::seek(pos);
}

bool AtomicFile::commit()
{
    if (!isOpen() || d->fd < 0) {
        qCWarning(lcAtomicFile) << "commit without open:" << d->path;
        return false;
    }
    const auto fail = [this](int number, const QString &reason) {
        d->failure = number;
        setErrorString(reason);
        qCWarning(lcAtomicFile) << "cannot write" << d->path << reason;
        return false;
    };
    bool ok = d->failure == 0;
    if (!ok)
        fail(d->failure, systemText(d->failure));
    if (ok) {
        struct stat written{};
        if (::fstat(d->fd, &written) != 0)
            ok = fail(errno, systemText(errno));
        else if (written.st_size != d->end)
            ok = fail(EIO, QStringLiteral("Die Datei hat %1 statt %2 Bytes.").arg(written.st_size).arg(d->end));
    }
    if (ok) {
        if (const int number = flushDescriptor(d->fd))
            ok = fail(number, systemText(number));
    }
    if (ok) {
        int number = injected(Internal::Step::Close);
        const int fd = d->fd;
        d->fd = -1;
        if (::close(fd) != 0 && !number)
            number = errno;
        if (number)
            ok = fail(number, systemText(number));
    }
    if (ok) {
        if (const int number = d->keepExisting ? renameBeside(d->folder, d->temporaryName, d->targetName)
                                               : renameOver(d->folder, d->temporaryName, d->targetName))
            ok = fail(number, systemText(number));
    }
    if (!ok) {
        d->removeTemporary();
        QIODevice::close();
        return false;
    }
    d->temporary.clear();
    d->temporaryName.clear();
    d->releaseLock();
    QIODevice::close();
    int number = 0;
    if (!syncFolder(d->folder, QByteArrayLiteral("."), &number))
        return fail(number, systemText(number));
    return true;
}

void AtomicFile::cancelWriting()
{
    d->removeTemporary();
    if (isOpen())
        QIODevice::close();
}

void AtomicFile::close()
{
    cancelWriting();
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *reason,
                         std::optional<QFileDevice::Permissions> permissions)
{
    AtomicFile file(path);
    if (permissions)
        file.setPermissions(*permissions);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && reason)
        *reason = file.errorString();
    return ok;
}

bool CopyFile(const QString &source, const QString &target, QString *reason)
{
    AtomicFile out(target);
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const auto fail = [&](const QString &why) {
        out.cancelWriting();
        if (in >= 0)
            ::close(in);
        if (reason)
            *reason = why;
        qCWarning(lcAtomicFile) << "cannot copy" << source << "to" << target << why;
        return false;
    };
    if (in < 0)
        return fail(systemText(errno));
    struct stat existing{};
    if (::lstat(QFile::encodeName(target).constData(), &existing) == 0)
        return fail(systemText(EEXIST));
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(systemText(errno));
        if (got == 0)
            break;
        if (out.write(chunk.constData(), got) != got)
            return fail(out.errorString());
    }
    ::close(in);
    if (out.commit())
        return true;
    if (reason)
        *reason = out.errorString();
    return false;
}

QString WriteTargetOf(const QString &path, QString *reason)
{
    QString link;
    const QString target = targetOf(path, &link);
    if (target.isEmpty() && reason)
        *reason = refusedLinkText(link);
    return target;
}

bool ReplaceWithFile(const QString &complete, const QString &target, QString *reason)
{
    QString link;
    const QString replaced = targetOf(target, &link);
    if (replaced.isEmpty()) {
        if (reason)
            *reason = refusedLinkText(link);
        return false;
    }
    int number = 0;
    if (const auto &observe = temporaryObserver())
        observe(complete);
    const int fd = ::open(QFile::encodeName(complete).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        number = errno;
    } else {
        // The new file takes the place of the old one with its owner, group and permissions,
        // as the writer that made it knew none of them.
        struct stat existing{};
        bool groupKept = true;
        if (::stat(QFile::encodeName(replaced).constData(), &existing) == 0)
            number = keepOwnerAndMode(fd, Owner{existing.st_uid, existing.st_gid}, existing.st_mode & 07777, &groupKept);
        else
            number = ShareAsFolder(fd, QFileInfo(replaced).absolutePath());
        if (!number)
            number = flushDescriptor(fd);
        ::close(fd);
    }
    if (!number)
        number = renameOver(AT_FDCWD, QFile::encodeName(complete), QFile::encodeName(replaced));
    if (!number && syncFolder(AT_FDCWD, QFile::encodeName(QFileInfo(replaced).absolutePath()), &number))
        return true;
    if (reason)
        *reason = systemText(number);
    qCWarning(lcAtomicFile) << "cannot replace" << target << "with" << complete << systemText(number);
    return false;
}

bool FlushFolder(const QString &folder, QString *reason)
{
    int number = 0;
    if (syncFolder(AT_FDCWD, QFile::encodeName(folder), &number))
        return true;
    if (reason)
        *reason = systemText(number);
    return false;
}

QStringList RemoveAbandonedTemporaries(const QString &folder, const QString &targetPattern)
{
    // Only names that temporaryName gives for such a target: a user's ".Backup_1.zip.bak" stays.
    const QRegularExpression temporary(
        QStringLiteral("^\\.(")
        + QRegularExpression::wildcardToRegularExpression(targetPattern, QRegularExpression::UnanchoredWildcardConversion)
        + QStringLiteral(")\\.[0-9a-z]{1,5}") + QRegularExpression::escape(QLatin1String(TemporaryMark))
        + QLatin1Char('$'));
    const bool locksTell = LocksReachEveryWriter(folder);
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QLatin1Char('.') + targetPattern + QLatin1Char('*') + QLatin1String(TemporaryMark)},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = OpenForLocking(path, O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Locked: its writer is at work. Unlocked: nobody writes it any more, and the lock
        // taken here keeps a writer that just made a file of that name from using it. Where
        // the lock tells nothing of another station's writer, a file changed lately stays.
        const bool abandoned = IsAbandoned(fd, locksTell);
        if (abandoned && stillNamed(fd, path) && ::unlink(path.constData()) == 0) {
            removed << name;
            qCInfo(lcAtomicFile) << "removed what a stopped writer left:" << dir.filePath(name);
        }
        ::close(fd);
    }
    return removed;
}

std::optional<QByteArray> ReadPlainFile(const QString &path, qint64 maxSize, int *systemError, QString *reason)
{
    const auto fail = [&](int number, const QString &why) -> std::optional<QByteArray> {
        if (systemError)
            *systemError = number;
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int number = errno;
        return fail(number, number == ELOOP ? QStringLiteral("Die Datei ist eine Verknüpfung.") : SystemReason(number));
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(EINVAL, QStringLiteral("Die Datei ist keine gewöhnliche Datei."));
    }
    if (status.st_size > maxSize) {
        ::close(fd);
        return fail(EFBIG, QStringLiteral("Die Datei ist größer als erwartet."));
    }
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int number = errno;
            ::close(fd);
            return fail(number, SystemReason(number));
        }
        if (got == 0)
            break;
        have += got;
    }
    ::close(fd);
    // One byte more than its size was asked for: a file that grew meanwhile beyond the bound is
    // refused rather than read in part.
    if (have > maxSize)
        return fail(EFBIG, QStringLiteral("Die Datei ist größer als erwartet."));
    bytes.truncate(have);
    return bytes;
}

} // namespace platform::file
