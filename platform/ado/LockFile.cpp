#include "LockFile.h"

#include <FileFailure.h>
#include <Folders.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <list>
#include <mutex>
#include <utility>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ado::detail {

namespace {

// The file at `path` is the one open as fd (it was not removed and recreated meanwhile).
bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) != 0 || stat(path.constData(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int lockRetrying(int fd, int operation)
{
    int rc;
    do {
        rc = flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

QString hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

QString userName()
{
    if (const struct passwd *entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::geteuid());
}

// A holder's line in the lock file: computer, user and process, tab-separated.
void noteHolder(int fd)
{
    const QByteArray line = (hostName() + u'\t' + userName() + u'\t' + QString::number(::getpid()) + u'\n').toUtf8();
    if (::write(fd, line.constData(), size_t(line.size())) != line.size())
        return; // the note is for the people who ask; the lock holds without it
}

// Opens the lock file at path, made if missing (then as the folder shares it); read-only when
// it is there but not ours to write, which is enough for the lock. -1 with errno on failure.
int openLockFile(const QByteArray &path, bool *made, bool *writable)
{
    *made = false;
    *writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        *made = true;
        platform::file::ShareAsFolder(fd, QFileInfo(QFile::decodeName(path)).absolutePath());
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return fd;
    *writable = false;
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

QString lockFileFor(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    const QString suffix = info.suffix();
    QString base = databasePath;
    if (!suffix.isEmpty() && !info.completeBaseName().isEmpty())
        base.chop(suffix.size() + 1);
    return base + QStringLiteral(".ldb");
}

// One program's lock on a database's lock file, shared by its connections to the database.
struct LockFile::Held
{
    int fd = -1;
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
    int users = 0;
};

namespace {

// Never destroyed: a connection a global keeps closes after the statics of this file are gone.
std::mutex &heldMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

std::list<LockFile::Held *> &heldLocks();

std::atomic<bool> sharedForTesting{false};

} // namespace

void LockFile::setSharedForTesting(bool shared)
{
    sharedForTesting = shared;
}

LockFile::~LockFile()
{
    release();
}

bool LockFile::acquire(const QString &databasePath, QString *reason, Sharing sharing)
{
    release();
    m_heldElsewhere = false;
    const QByteArray path = QFile::encodeName(lockFileFor(databasePath));
    const auto fail = [reason](int number) {
        if (reason)
            *reason = platform::file::SystemReason(number);
        return false;
    };
    const std::lock_guard<std::mutex> guard(heldMutex());
    // A closing holder may remove the file between our open and our lock, a stale one is
    // replaced: then try again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        bool made = false;
        bool writable = true;
        const int fd = openLockFile(path, &made, &writable);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            return fail(errno);
        }
        const auto retry = [fd] { ::close(fd); };
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            const int number = errno;
            ::close(fd);
            return fail(number);
        }
        // A lock of this program's own on the file: its connections share it.
        for (Held *held : heldLocks()) {
            if (held->device != opened.st_dev || held->inode != opened.st_ino)
                continue;
            ::close(fd);
            if (sharing == Sharing::Sole) {
                m_heldElsewhere = true;
                return fail(EBUSY);
            }
            ++held->users;
            m_held = held;
            return true;
        }
        const bool shared = sharing == Sharing::Program && sharedForTesting;
        if (lockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            if (shared && (number == EWOULDBLOCK || number == EBADF)) {
                // Joins the other holders (waiting out one that holds it alone for a moment).
                if (lockRetrying(fd, LOCK_SH) != 0 || !sameFile(fd, path)) {
                    retry();
                    continue;
                }
                if (writable)
                    noteHolder(fd);
                auto *held = new Held{fd, path, opened.st_dev, opened.st_ino, 1};
                heldLocks().push_back(held);
                m_held = held;
                return true;
            }
            ::close(fd);
            // Held by another program. (Where locks are byte ranges underneath, NFS, a file
            // open for reading takes no exclusive lock, EBADF: it cannot be ours either.)
            if (number == EWOULDBLOCK)
                m_heldElsewhere = true;
            return fail(number == EWOULDBLOCK ? EBUSY : number);
        }
        // Nobody holds it: new, or left by a holder that died.
        if (!sameFile(fd, path)) {
            retry();
            continue;
        }
        if (!made && !writable && ::unlink(path.constData()) == 0) {
            // Someone else's stale file: a new one of ours takes its place.
            retry();
            continue;
        }
        if (writable && ::ftruncate(fd, 0) == 0)
            noteHolder(fd);
        if (shared && lockRetrying(fd, LOCK_SH) != 0) {
            const int number = errno;
            ::close(fd);
            return fail(number);
        }
        auto *held = new Held{fd, path, opened.st_dev, opened.st_ino, 1};
        heldLocks().push_back(held);
        m_held = held;
        return true;
    }
    return fail(EBUSY);
}

void LockFile::release()
{
    if (!m_held)
        return;
    const std::lock_guard<std::mutex> guard(heldMutex());
    Held *held = std::exchange(m_held, nullptr);
    if (--held->users > 0)
        return;
    heldLocks().remove(held);
    // The last holder has the lock to itself and removes the file before anybody else can
    // take it.
    if (lockRetrying(held->fd, LOCK_EX | LOCK_NB) == 0 && sameFile(held->fd, held->path))
        ::unlink(held->path.constData());
    ::close(held->fd);
    delete held;
}

int holdExclusively(const QString &databasePath)
{
    const QByteArray path = QFile::encodeName(lockFileFor(databasePath));
    // A closing holder may remove the file between our open and our lock: then try again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        bool made = false;
        bool writable = true;
        const int fd = openLockFile(path, &made, &writable);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            return -1;
        }
        if (lockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno == EBADF ? EWOULDBLOCK : errno;
            ::close(fd);
            errno = number;
            return -1;
        }
        if (sameFile(fd, path))
            return fd;
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

void releaseExclusive(int fd, const QString &databasePath)
{
    if (fd < 0)
        return;
    const QByteArray path = QFile::encodeName(lockFileFor(databasePath));
    if (sameFile(fd, path))
        ::unlink(path.constData());
    ::close(fd);
}

namespace {

std::list<LockFile::Held *> &heldLocks()
{
    static auto *locks = new std::list<LockFile::Held *>;
    return *locks;
}

} // namespace

bool lockFileInUse(const QString &databasePath)
{
    const QByteArray path = QFile::encodeName(lockFileFor(databasePath));
    // Reading is enough for the lock on a local disk: a lock file another user made is told by
    // its lock too. (Where locks are byte ranges underneath, NFS, the exclusive one needs a
    // file open for writing: it is tried first.)
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // There, but not even to be read: nothing tells that it is stale.
        return errno != ENOENT;
    }
    bool inUse = true;
    if (lockRetrying(fd, LOCK_EX | LOCK_NB) == 0) {
        inUse = false;
        if (sameFile(fd, path))
            ::unlink(path.constData());
    }
    ::close(fd);
    return inUse;
}

QString lockFileHolders(const QString &databasePath)
{
    QFile file(lockFileFor(databasePath));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString here = hostName();
    QStringList holders;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        if (parts.size() != 3 || parts[1].isEmpty())
            continue;
        // A holder of this computer whose process has ended holds nothing any more.
        bool isNumber = false;
        const pid_t pid = pid_t(parts[2].toLong(&isNumber));
        if (parts[0] == here && isNumber && ::kill(pid, 0) != 0 && errno == ESRCH)
            continue;
        const QString holder = parts[0].isEmpty() ? parts[1] : parts[1] + QStringLiteral(" auf ") + parts[0];
        if (!holders.contains(holder))
            holders << holder;
    }
    return holders.join(QStringLiteral(", "));
}

} // namespace ado::detail
