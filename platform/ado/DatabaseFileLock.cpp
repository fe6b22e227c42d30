#include "DatabaseFileLock.h"

#include <QFile>
#include <QLoggingCategory>

#include <list>
#include <mutex>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDatabaseFileLock, "vyx.ado.lock")

namespace ado::detail {

namespace {

// The byte the lock covers. SQLite locks the bytes from 0x40000000 on (its pending, reserved
// and shared bytes, 512 in all); locks of one range of the same file meet even within one
// process, so this one lies far beyond them. No byte of the file is read or written for it.
constexpr off_t LockedByte = 0x7fff0000;

int lockDatabaseByte(int fd, short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = LockedByte;
    range.l_len = 1;
    int rc = 0;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &range);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Whether a lock of another open file description that meets a lock of type covers the byte
// (this process's others too): F_WRLCK asks for any lock, F_RDLCK for an exclusive one.
bool databaseByteLocked(int fd, short type = F_WRLCK)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = LockedByte;
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

// Whether the only locks on the byte are shared ones, of descriptors that can take no other:
// open for reading only (an account outside the shop that opened the file while an older
// version left it readable by others). Every program that writes the company takes the byte
// exclusively on a descriptor open for writing (outside the tests that share it), so such a
// lock is none of theirs, and the file is theirs as long as others may not write it: it keeps
// nobody out, and the lock file beside the database alone tells who has it open.
bool onlyForeignReadLocks(int fd)
{
    struct stat file {};
    return !databaseByteLocked(fd, F_RDLCK) && ::fstat(fd, &file) == 0 && (file.st_mode & S_IWOTH) == 0;
}

} // namespace

// One database file as this program has it open: every descriptor it opened on the file (none
// is closed while SQLite may have the file open), and the lock while a holder needs it.
struct DatabaseFileLock::Entry
{
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<int> fds;
    int readers = 0;
    int holders = 0;
    bool sole = false;
    int lockedFd = -1;
    QByteArray path; // as first opened, for the log
};

namespace {

// Never destroyed: a connection a global keeps closes after the statics of this file are gone.
std::mutex &databaseEntriesMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

std::list<DatabaseFileLock::Entry *> &databaseEntries()
{
    static auto *list = new std::list<DatabaseFileLock::Entry *>;
    return *list;
}

DatabaseFileLock::Entry *databaseEntryOf(const struct stat &file)
{
    for (DatabaseFileLock::Entry *entry : databaseEntries()) {
        if (entry->device == file.st_dev && entry->inode == file.st_ino)
            return entry;
    }
    return nullptr;
}

// The entry of the plain file at path, made where this program has none; the descriptor opened
// to find it joins the entry. Nothing where no plain file stands there.
DatabaseFileLock::Entry *openDatabaseEntry(const QByteArray &path)
{
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return nullptr;
    if (DatabaseFileLock::Entry *known = databaseEntryOf(named))
        return known;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.constData(), O_RDWR | flags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | flags);
    if (fd < 0)
        return nullptr;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    DatabaseFileLock::Entry *entry = databaseEntryOf(opened);
    if (!entry) {
        entry = new DatabaseFileLock::Entry;
        entry->device = opened.st_dev;
        entry->inode = opened.st_ino;
        entry->path = path;
        databaseEntries().push_back(entry);
    }
    entry->fds.push_back(fd);
    return entry;
}

void dropDatabaseEntryIfUnused(DatabaseFileLock::Entry *entry)
{
    if (entry->holders > 0 || entry->readers > 0)
        return;
    databaseEntries().remove(entry);
    for (const int fd : entry->fds)
        ::close(fd);
    delete entry;
}

// Takes the lock on the entry's descriptors: exclusive, or shared where the programs of a test
// share it (a descriptor open for reading only can take no exclusive one: it takes a shared
// one, which still keeps every exclusive holder out). False when another holds it; a shared
// lock of a descriptor that may only read the file is no holder's (onlyForeignReadLocks) outside
// the tests that share the lock: it is named in the log and passed by, the lock not taken.
bool lockDatabaseEntry(DatabaseFileLock::Entry *entry, bool shared, bool testsShare)
{
    for (const int fd : entry->fds) {
        const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
        if (lockDatabaseByte(fd, shared || !writable ? F_RDLCK : F_WRLCK) == 0) {
            entry->lockedFd = fd;
            return true;
        }
        if ((errno == EAGAIN || errno == EACCES) && writable && !testsShare && onlyForeignReadLocks(fd)) {
            qCWarning(lcDatabaseFileLock) << "a shared lock on the database file of a process that may only read it,"
                                             " none of the company's programs, is passed by:"
                                          << QFile::decodeName(entry->path);
            return true;
        }
        if (errno == EAGAIN || errno == EACCES)
            return false;
        // EINVAL: a file system without these locks; the lock file alone tells then.
        if (errno == EINVAL || errno == ENOLCK)
            return true;
    }
    return true;
}

} // namespace

DatabaseFileLock::~DatabaseFileLock()
{
    release();
}

DatabaseFileLock::Outcome DatabaseFileLock::take(const QByteArray &path, Kind kind, bool sharedForTesting)
{
    release();
    const std::lock_guard<std::mutex> guard(databaseEntriesMutex());
    Entry *entry = openDatabaseEntry(path);
    if (!entry)
        return Outcome::NoFile;
    const bool inUseHere = entry->holders > 0 || entry->readers > 0;
    if (kind == Kind::Reader) {
        ++entry->readers;
    } else if (kind == Kind::Sole && inUseHere) {
        return Outcome::Elsewhere;
    } else if (entry->holders == 0 && !lockDatabaseEntry(entry, kind == Kind::Program && sharedForTesting, sharedForTesting)) {
        dropDatabaseEntryIfUnused(entry);
        return Outcome::Elsewhere;
    } else {
        ++entry->holders;
        entry->sole = entry->sole || kind == Kind::Sole;
    }
    m_entry = entry;
    m_kind = kind;
    return Outcome::Held;
}

void DatabaseFileLock::release()
{
    if (!m_entry)
        return;
    const std::lock_guard<std::mutex> guard(databaseEntriesMutex());
    Entry *entry = std::exchange(m_entry, nullptr);
    if (m_kind == Kind::Reader) {
        --entry->readers;
    } else if (--entry->holders == 0) {
        if (entry->lockedFd >= 0)
            lockDatabaseByte(entry->lockedFd, F_UNLCK);
        entry->lockedFd = -1;
        entry->sole = false;
    }
    dropDatabaseEntryIfUnused(entry);
}

bool databaseFileLocked(const QByteArray &path, bool sharedForTesting)
{
    const std::lock_guard<std::mutex> guard(databaseEntriesMutex());
    DatabaseFileLock::Entry *entry = openDatabaseEntry(path);
    if (!entry)
        return false;
    if (entry->holders > 0)
        return true;
    const int fd = entry->fds.front();
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    const bool locked = databaseByteLocked(fd) && (sharedForTesting || !writable || !onlyForeignReadLocks(fd));
    dropDatabaseEntryIfUnused(entry);
    return locked;
}

} // namespace ado::detail
