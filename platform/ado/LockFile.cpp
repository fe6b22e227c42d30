#include "LockFile.h"

#include <FileFailure.h>
#include <Folders.h>
#include <SharedLocks.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <optional>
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

// The file at `path` is the one open as fd (it was not removed and recreated meanwhile, and no
// link stands under the name).
bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) != 0 || lstat(path.constData(), &named) != 0)
        return false;
    return S_ISREG(named.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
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

// A lock file opened, and what takeLockFile found.
struct Opened
{
    int fd = -1;
    bool made = false;
    bool writable = true;
    struct stat info {};
    // The errno of the lock refused (Taken::Busy).
    int lockError = 0;
    // Why it could be neither opened nor replaced, in German (Taken::Failed); empty: errno says.
    QString why;
    // Failed as a file nobody here can tell held or not (another account's, unreadable, on a
    // network share).
    bool undecided = false;
};

enum class Taken {
    Exclusive, // fd holds the lock alone
    Busy,      // another holder has it: fd (where it could be opened) is open without a lock
    Own,       // a lock this program holds already (isOwn): nothing open
    Failed,    // errno, or why
};

// Removes what lies under the lock file's name in place of a lock file of ours (an empty folder
// too); false with the German reason when the folder does not allow it, or a folder there holds
// something.
bool replaceable(const QByteArray &path, const QString &what, QString *why)
{
    struct stat named {};
    const bool folder = ::lstat(path.constData(), &named) == 0 && S_ISDIR(named.st_mode);
    if ((folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0 || errno == ENOENT)
        return true;
    if (folder)
        *why = QStringLiteral("an ihrer Stelle steht ein Ordner, der nicht entfernt werden kann (%1); bitte verschieben "
                              "oder entfernen Sie den Ordner '%2'")
                   .arg(platform::file::SystemReason(errno), QDir::toNativeSeparators(QFile::decodeName(path)));
    else
        *why = QStringLiteral("%1 und kann in diesem Ordner nicht ersetzt werden (%2)")
                   .arg(what, platform::file::SystemReason(errno));
    return false;
}

// Opens the lock file at path and takes it alone without waiting. Made where missing (unless
// create is false: then ENOENT), with the mode the file layer gives a file of its folder from
// the start, and never through a link: what stands under the name in place of a lock file of
// ours (a link, a FIFO, an empty folder, no plain file, a file this account may not even read
// that no process of this machine holds) is replaced where the folder allows it, and then tried
// again, as when a closing holder removes the file between the open and the lock. A plain file
// with a second name is asked first: held, it is another program's lock (a copy with links, or
// a member of the group, gave it that name), and only one nobody holds is replaced. isOwn tells
// a file this program holds a lock on already.
Taken takeLockFile(const QByteArray &path, Opened &opened, bool create = true,
                   const std::function<bool(const struct stat &)> &isOwn = {})
{
    const QString name = QFile::decodeName(path);
    const QString folder = QFileInfo(name).absolutePath();
    for (int attempt = 0; attempt < 50; ++attempt) {
        opened = Opened{};
        int fd = -1;
        if (create) {
            fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        platform::file::SharedMode(folder, S_IRUSR | S_IWUSR));
            // Only where the umask took the group's bits in a folder the group shares.
            if (fd >= 0)
                platform::file::ShareAsFolder(fd, folder);
        }
        if (fd >= 0) {
            opened.made = true;
        } else if (create && errno != EEXIST) {
            return Taken::Failed;
        } else {
            fd = platform::file::OpenForLocking(path, O_APPEND | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0) {
                const int number = errno;
                struct stat named {};
                if (number == ENOENT) {
                    if (!create)
                        return Taken::Failed;
                    continue;
                }
                if (::lstat(path.constData(), &named) == 0 && S_ISLNK(named.st_mode)) {
                    if (!replaceable(path, QStringLiteral("sie ist eine Verknüpfung"), &opened.why))
                        return Taken::Failed;
                    continue;
                }
                // A folder, a socket: nothing a lock file of ours can be.
                if (::lstat(path.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
                    if (!replaceable(path, QStringLiteral("sie ist keine Sperrdatei dieses Programms"), &opened.why))
                        return Taken::Failed;
                    continue;
                }
                if (number == EACCES || number == EPERM) {
                    // Another account's file that this one may not even read: only the list of
                    // the locks held on this machine tells whether anybody holds it.
                    const std::optional<bool> locked = platform::file::LockedOnThisMachine(name);
                    if (locked && *locked) {
                        opened.lockError = EWOULDBLOCK;
                        return Taken::Busy;
                    }
                    if (!locked) {
                        opened.undecided = true;
                        opened.why = QStringLiteral("sie gehört einem anderen Benutzer und darf nicht gelesen werden; "
                                                    "ob ein Programm sie hält, lässt sich hier nicht feststellen");
                        return Taken::Failed;
                    }
                    if (!replaceable(path, QStringLiteral("sie gehört einem anderen Benutzer und darf nicht gelesen werden"),
                                     &opened.why))
                        return Taken::Failed;
                    continue;
                }
                errno = number;
                return Taken::Failed;
            }
            opened.writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
        }
        opened.fd = fd;
        if (::fstat(fd, &opened.info) != 0) {
            const int number = errno;
            ::close(fd);
            errno = number;
            return Taken::Failed;
        }
        if (isOwn && isOwn(opened.info)) {
            ::close(fd);
            return Taken::Own;
        }
        // No plain file (a FIFO, a device): not a lock file of ours, and never written into.
        if (!S_ISREG(opened.info.st_mode)) {
            ::close(fd);
            if (!replaceable(path, QStringLiteral("sie ist keine Sperrdatei dieses Programms"), &opened.why))
                return Taken::Failed;
            continue;
        }
        // The lock is asked before anything is done to the file: a holder keeps it whatever
        // names it has.
        if (platform::file::LockDescriptor(fd, LOCK_EX | LOCK_NB) != 0) {
            opened.lockError = errno;
            return Taken::Busy;
        }
        // One more name of a file that lies elsewhere too, which nobody holds: not a lock file
        // of ours, and never written into.
        if (opened.info.st_nlink != 1) {
            // Removed while still held, so that no program takes it meanwhile.
            const bool replaced = sameFile(fd, path) && replaceable(path, QStringLiteral("sie hat einen weiteren Namen"), &opened.why);
            ::close(fd);
            if (!replaced && !opened.why.isEmpty())
                return Taken::Failed;
            continue;
        }
        // Nobody holds it: new, or left by a holder that died.
        if (!sameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        if (!opened.made && !opened.writable) {
            // Someone else's stale file: a new one of ours takes its place where the folder
            // allows it; elsewhere holding it read-only is enough for the lock.
            if (::unlink(path.constData()) == 0) {
                ::close(fd);
                continue;
            }
        }
        return Taken::Exclusive;
    }
    errno = EBUSY;
    return Taken::Failed;
}

// The note of a holder that has the lock file alone, in place of what an earlier one left.
void noteSoleHolder(const Opened &opened)
{
    if (opened.writable && ::ftruncate(opened.fd, 0) == 0)
        noteHolder(opened.fd);
}

// Where locks do not reach every program that may write the folder's databases, nothing this
// program holds keeps another station out: the German reason, else empty.
QString locksStayLocal(const QByteArray &path)
{
    const QString folder = QFileInfo(QFile::decodeName(path)).absolutePath();
    if (platform::file::LocksReachEveryWriter(folder))
        return QString();
    return QStringLiteral("die Sperren im Ordner '%1' gelten nur auf diesem Rechner (ein Netzlaufwerk, eingehängt mit "
                          "local_lock, nolock oder nobrl): ein Programm an einem anderen Rechner bliebe unbemerkt, und "
                          "die Datenbank nähme Schaden. Bitte hängen Sie das Laufwerk mit Sperren ein")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace

bool waitedForName(const QString &databasePath, int &tries)
{
    if (tries >= 20 || !lockFileHolders(databasePath).isEmpty())
        return false;
    ++tries;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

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

std::atomic<bool> testsShareLocks{false};

} // namespace

void LockFile::setSharedForTesting(bool shared)
{
    testsShareLocks = shared;
}

bool LockFile::sharedForTesting()
{
    return testsShareLocks;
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
    const auto fail = [reason](int number, const QString &why = QString()) {
        if (reason)
            *reason = why.isEmpty() ? platform::file::SystemReason(number) : why;
        return false;
    };
    if (const QString local = locksStayLocal(path); !local.isEmpty())
        return fail(0, local);
    const std::lock_guard<std::mutex> guard(heldMutex());
    const bool shared = sharing == Sharing::Program && testsShareLocks;
    // The database file itself first: whoever removed the lock file beside it gets no further.
    // A holder that has the file but has yet to note itself in the lock file (it takes them in
    // this order) is given a moment, so that a refusal names it.
    for (int unnamed = 0;;) {
        if (m_file.take(QFile::encodeName(databasePath),
                        sharing == Sharing::Sole ? DatabaseFileLock::Kind::Sole : DatabaseFileLock::Kind::Program,
                        testsShareLocks)
            != DatabaseFileLock::Outcome::Elsewhere)
            break;
        if (!waitedForName(databasePath, unnamed)) {
            m_heldElsewhere = true;
            return fail(EBUSY);
        }
    }
    const auto failHere = [&](int number, const QString &why = QString()) {
        m_file.release();
        return fail(number, why);
    };
    // A lock of this program's own on the file: its connections share it.
    Held *own = nullptr;
    const auto isOwn = [&own](const struct stat &opened) {
        for (Held *held : heldLocks()) {
            if (held->device == opened.st_dev && held->inode == opened.st_ino) {
                own = held;
                return true;
            }
        }
        return false;
    };
    int unnamed = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        Opened opened;
        switch (takeLockFile(path, opened, true, isOwn)) {
        case Taken::Failed:
            return failHere(errno, opened.why);
        case Taken::Own:
            if (sharing == Sharing::Sole) {
                m_heldElsewhere = true;
                return failHere(EBUSY);
            }
            ++own->users;
            m_held = own;
            return true;
        case Taken::Busy:
            if (shared && opened.fd >= 0 && (opened.lockError == EWOULDBLOCK || opened.lockError == EBADF)) {
                // Joins the other holders (waiting out one that holds it alone for a moment).
                if (platform::file::LockDescriptor(opened.fd, LOCK_SH) != 0 || !sameFile(opened.fd, path)) {
                    ::close(opened.fd);
                    continue;
                }
                if (opened.writable)
                    noteHolder(opened.fd);
                break;
            }
            if (opened.fd >= 0)
                ::close(opened.fd);
            // A lock that names nobody yet: a holder about to note itself, or another program's
            // look whether it is in use, which lets go at once. Tried again a moment later, so
            // that a start is not refused by a look and a refusal names who holds it.
            if (opened.lockError == EWOULDBLOCK && waitedForName(databasePath, unnamed))
                continue;
            // Held by another program. (Where locks are byte ranges underneath, NFS, a file
            // open for reading takes no exclusive lock, EBADF: it cannot be ours either.)
            if (opened.lockError == EWOULDBLOCK)
                m_heldElsewhere = true;
            return failHere(opened.lockError == EWOULDBLOCK ? EBUSY : opened.lockError);
        case Taken::Exclusive:
            noteSoleHolder(opened);
            if (shared && platform::file::LockDescriptor(opened.fd, LOCK_SH) != 0) {
                const int number = errno;
                ::close(opened.fd);
                return failHere(number);
            }
            break;
        }
        auto *held = new Held{opened.fd, path, opened.info.st_dev, opened.info.st_ino, 1};
        heldLocks().push_back(held);
        m_held = held;
        return true;
    }
    return failHere(EBUSY);
}

void LockFile::joinAsReader(const QString &databasePath)
{
    release();
    m_file.take(QFile::encodeName(databasePath), DatabaseFileLock::Kind::Reader);
}

void LockFile::release()
{
    if (!m_held) {
        m_file.release();
        return;
    }
    const std::lock_guard<std::mutex> guard(heldMutex());
    Held *held = std::exchange(m_held, nullptr);
    if (--held->users > 0) {
        m_file.release();
        return;
    }
    heldLocks().remove(held);
    // The last holder has the lock to itself and removes the file before anybody else can
    // take it.
    if (platform::file::LockDescriptor(held->fd, LOCK_EX | LOCK_NB) == 0 && sameFile(held->fd, held->path))
        ::unlink(held->path.constData());
    ::close(held->fd);
    delete held;
    m_file.release();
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
    for (int unnamed = 0;;) {
        Opened opened;
        switch (takeLockFile(path, opened, false)) {
        case Taken::Exclusive:
            // Nobody's: stale, removed while held.
            if (sameFile(opened.fd, path))
                ::unlink(path.constData());
            ::close(opened.fd);
            return false;
        case Taken::Busy:
            if (opened.fd >= 0)
                ::close(opened.fd);
            if (opened.lockError == EWOULDBLOCK && waitedForName(databasePath, unnamed))
                continue;
            return true;
        default:
            // Missing, or what stands there cannot be replaced though nobody holds it: not in use
            // (the opening that follows says why it cannot take it). One nobody can tell held or
            // not counts as in use, so that nothing replaces or deletes the database meanwhile.
            return opened.undecided;
        }
    }
}

QString lockFileHolders(const QString &databasePath)
{
    // A lock file holds a line for each program that has the database open, a few in all: what
    // lies beyond this is no holder's, and is not read.
    constexpr qint64 maxBytes = 64 * 1024;
    // A message names this many holders at most.
    constexpr int maxNamed = 20;
    const int fd = ::open(QFile::encodeName(lockFileFor(databasePath)).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return QString();
    QFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QString();
    }
    const QByteArray text = file.read(maxBytes);
    file.close();
    const QString here = hostName();
    QStringList holders;
    QSet<QString> named;
    bool more = false;
    for (const QByteArray &line : text.split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        if (parts.size() != 3 || parts[1].isEmpty())
            continue;
        const QString holder = parts[0].isEmpty() ? parts[1] : parts[1] + QStringLiteral(" auf ") + parts[0];
        if (named.contains(holder))
            continue;
        // A holder of this computer whose process has ended holds nothing any more.
        bool isNumber = false;
        const pid_t pid = pid_t(parts[2].toLong(&isNumber));
        if (parts[0] == here && isNumber && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            continue;
        if (holders.size() == maxNamed) {
            more = true;
            break;
        }
        named.insert(holder);
        holders << holder;
    }
    return holders.join(QStringLiteral(", ")) + (more ? QStringLiteral(" und weitere") : QString());
}

} // namespace ado::detail
