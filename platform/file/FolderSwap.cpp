#include "FolderSwap.h"

#include "AtomicFile.h"
#include "Descriptor.h"
#include "FileFailure.h"
#include "Folders.h"
#include "Folders_p.h"
#include "SharedLocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFolderSwap, "vyx.file.swap")

namespace platform::file {

namespace {

QString lockFileOf(const QString &path)
{
    return path + QStringLiteral(".lock");
}

bool &exchangePossible()
{
    static bool possible = true;
    return possible;
}

// rename(2) that swaps the folders a and b in the folder open as dir in one step where the file
// system can; false with errno EINVAL or ENOSYS where it cannot.
bool exchange(int dir, const QByteArray &a, const QByteArray &b)
{
    if (!exchangePossible()) {
        errno = EINVAL;
        return false;
    }
#ifdef RENAME_EXCHANGE
    return ::renameat2(dir, a.constData(), dir, b.constData(), RENAME_EXCHANGE) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

// Removes what the folder open as dir holds, without leaving the file system device: every
// entry reached from the open descriptor (fstatat, openat, unlinkat), never by a path, and no
// link followed, so that a folder swapped for a link meanwhile leads nowhere. shown names the
// folder in the log.
bool removeBelow(int dir, dev_t device, const QByteArray &shown)
{
    bool all = true;
    for (const QByteArray &entryName : Internal::NamesIn(dir)) {
        const char *name = entryName.constData();
        struct stat info{};
        if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            all = ::unlinkat(dir, name, 0) == 0 && all;
            continue;
        }
        if (info.st_dev != device) {
            qCWarning(lcFolderSwap) << "left alone, another file system is mounted at"
                                    << QFile::decodeName(shown + '/' + name);
            all = false;
            continue;
        }
        const int below = Internal::FolderAsLookedAt(dir, name, info);
        if (below < 0) {
            qCWarning(lcFolderSwap) << "left alone, changed while it was removed:" << QFile::decodeName(shown + '/' + name);
            all = false;
            continue;
        }
        all = removeBelow(below, device, shown + '/' + name) && all;
        ::close(below);
        all = ::unlinkat(dir, name, AT_REMOVEDIR) == 0 && all;
    }
    return all;
}

// Removes the folder name in the folder open as parent with everything below it (removeBelow); a
// link, a file or a folder swapped in meanwhile stays. True when it went or was not there.
bool removeTreeAt(int parent, const QByteArray &name, const QByteArray &shown)
{
    struct stat named{};
    if (::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(named.st_mode))
        return false;
    const int folder = Internal::FolderAsLookedAt(parent, name.constData(), named);
    if (folder < 0)
        return false;
    const bool gone = removeBelow(folder, named.st_dev, shown) && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
    ::close(folder);
    return gone;
}

// A folder or file made in place of another takes its mode and, where allowed, its group, so
// that the folder a swap puts in place is open to whom the one it replaces was.
void takeModeOf(const QString &original, const QString &made)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(original).constData(), &info) != 0)
        return;
    const QByteArray path = QFile::encodeName(made);
    if (::lchown(path.constData(), uid_t(-1), info.st_gid) != 0)
        qCDebug(lcFolderSwap) << "group of" << made << "stays:" << std::strerror(errno);
    if (!S_ISLNK(info.st_mode))
        ::chmod(path.constData(), info.st_mode & 07777);
}

// The same for the folder made as name in the folder open as dir, the original standing there
// as original: looked at and changed through descriptors, never through a link.
void takeModeAt(int dir, const QByteArray &original, int made)
{
    struct stat info{};
    if (::fstatat(dir, original.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode))
        return;
    if (::fchown(made, uid_t(-1), info.st_gid) != 0)
        qCDebug(lcFolderSwap) << "group of a staging folder stays:" << std::strerror(errno);
    ::fchmod(made, info.st_mode & 07777);
}

// What was made in stage as a copy of original (a folder, or a file that could not be linked):
// original's mode, and in a stage the group shares the group's too, so that the account that
// made original may go on with it though the copy is now this account's.
void takeSharedModeOf(const QString &original, const QString &made, const QString &stage)
{
    takeModeOf(original, made);
    struct stat info{};
    const QByteArray path = QFile::encodeName(made);
    if (::lstat(path.constData(), &info) == 0 && !S_ISLNK(info.st_mode))
        ::chmod(path.constData(), SharedMode(stage, info.st_mode & 07777, S_ISDIR(info.st_mode)));
}

// The journal: "[Tausch]" with the swap's own keys, "[Eintrag]" with the caller's; values
// percent-encoded, so that no name breaks a line.
namespace Journal {
constexpr const char *Swap = "Tausch";
constexpr const char *Record = "Eintrag";
constexpr const char *Token = "Kennung";
constexpr const char *Done = "Abgeschlossen";
constexpr const char *Count = "Ordner";
} // namespace Journal

using Sections = QMap<QString, QMap<QString, QString>>;

QByteArray journalText(const Sections &sections)
{
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        text += '[' + section.key().toUtf8() + "]\n";
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            text += entry.key().toUtf8().toPercentEncoding("/ ") + '=' + entry.value().toUtf8().toPercentEncoding("/ ")
                    + '\n';
    }
    return text;
}

// A journal is a few lines per folder: a file beyond this is none the program wrote.
constexpr qint64 MaxJournalBytes = 64 * 1024;
// The most folders one swap replaces that a journal is taken to name.
constexpr int MaxFolders = 16;

// The journal's sections; nothing when path is no regular file of at most MaxJournalBytes (a
// link, a folder, a file grown beyond any journal).
std::optional<Sections> readJournal(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info{};
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxJournalBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    Sections sections;
    QString section;
    for (const QByteArray &line : file.read(MaxJournalBytes).split('\n')) {
        if (line.startsWith('[') && line.endsWith(']')) {
            section = QString::fromUtf8(line.mid(1, line.size() - 2));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            sections[section][QString::fromUtf8(QByteArray::fromPercentEncoding(line.left(equals)))] =
                QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(equals + 1)));
    }
    return sections;
}

QString folderKey(qsizetype index, const char *part = "")
{
    return QLatin1String(Journal::Count) + QString::number(index + 1) + QLatin1String(part);
}

// One folder of a swap as its journal tells it.
struct Moved
{
    QString path;
    QString stage;
    QString before;
    bool existed = false;
    bool inside = false;

    bool moves() const { return !stage.isEmpty() && !path.isEmpty(); }
};

// The folder at path as a swap whose names end in suffix stages it: its staging folder and the
// name the folder it replaces waits under.
Moved derivedMoved(const QString &path, bool inside, const QString &suffix)
{
    const QFileInfo info(path);
    const QString parent = info.absolutePath() + QLatin1Char('/');
    Moved moved;
    moved.path = path;
    moved.inside = inside;
    moved.stage = inside ? path + QLatin1Char('/') + QLatin1String(SwapNames::StagingPrefix) + suffix
                         : parent + QLatin1String(SwapNames::StagingPrefix) + info.fileName() + QLatin1Char('-') + suffix;
    moved.before = parent + QLatin1String(SwapNames::BeforePrefix) + info.fileName() + QLatin1Char('-') + suffix;
    return moved;
}

// The folder open, reached from trusted (opened as the caller reaches it, the data root) down
// one level at a time without following a link; a folder outside trusted is opened once by its
// path. -1 with errno otherwise (ELOOP or ENOTDIR for a link or a file on the way).
int openFolderFrom(const QString &folder, const QString &trusted)
{
    const QString top = QDir::cleanPath(trusted);
    const QString clean = QDir::cleanPath(folder);
    const bool below = !top.isEmpty() && (clean == top || clean.startsWith(top == QLatin1String("/") ? top : top + QLatin1Char('/')));
    int fd = ::open(QFile::encodeName(below ? top : clean).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!below)
        return fd;
    for (const QString &part : clean.mid(top.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const int next = Internal::OpenFolderAt(fd, QFile::encodeName(part));
        const int number = errno;
        if (fd >= 0)
            ::close(fd);
        fd = next;
        if (fd < 0) {
            errno = number;
            return -1;
        }
    }
    return fd;
}

bool standsAt(int dir, const QByteArray &name)
{
    struct stat info{};
    return ::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool folderAt(int dir, const QByteArray &name)
{
    struct stat info{};
    return ::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

bool renamedAt(int dir, const QByteArray &from, const QByteArray &to)
{
    return ::renameat(dir, from.constData(), dir, to.constData()) == 0;
}

// A staging folder (name in the folder open as dir) with the lock file beside it. True when
// both are gone.
bool removeStageAt(int dir, const QByteArray &name, const QString &shown)
{
    const bool gone = removeTreeAt(dir, name, QFile::encodeName(shown));
    ::unlinkat(dir, (name + ".lock").constData(), 0);
    return gone;
}

// One folder of a swap where it stands: the folder it lies in, opened once from the journal's
// folder down without following a link, and the names the swap gives there (the staging folder
// of a folder staged inside itself lies in it). Every step renames, removes and looks within
// these open folders, so that no path is resolved again and a folder swapped for a link on the
// way leads nowhere.
struct Site
{
    Site(const Moved &folder, const QString &trusted)
        : parent(openFolderFrom(QFileInfo(folder.path).absolutePath(), trusted)),
          name(QFile::encodeName(QFileInfo(folder.path).fileName())),
          stage(QFile::encodeName(QFileInfo(folder.stage).fileName())),
          before(QFile::encodeName(QFileInfo(folder.before).fileName())),
          discard(QFile::encodeName(QFileInfo(folder.stage).fileName() + QStringLiteral("-verworfen")))
    {
    }

    // The folder itself, open (-1 where none stands under its name).
    int folder() const { return Internal::OpenFolderAt(parent.get(), name); }
    // Moved into place: the folder carries the swap's mark.
    bool carries(const QString &token) const
    {
        const Descriptor dir(folder());
        return !token.isEmpty() && dir.get() >= 0 && standsAt(dir.get(), QFile::encodeName(token));
    }
    // The folder in dir (the parent, or the folder itself) holds the mark.
    static bool marked(int dir, const QByteArray &name, const QString &token)
    {
        const Descriptor below(Internal::OpenFolderAt(dir, name));
        return below.get() >= 0 && standsAt(below.get(), QFile::encodeName(token));
    }

    Descriptor parent;
    QByteArray name;
    QByteArray stage;
    QByteArray before;
    QByteArray discard;
};

// The suffix of the journal's name ("<name>-<suffix>.ini"): the one all the swap's names end in.
QString suffixOf(const QString &journal)
{
    QString name = QFileInfo(journal).fileName();
    if (!name.endsWith(QLatin1String(".ini")))
        return QString();
    name.chop(4);
    const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('-')) + 1);
    static const QRegularExpression shape(QStringLiteral("^[0-9a-z]{1,8}$"));
    return name.contains(QLatin1Char('-')) && shape.match(suffix).hasMatch() ? suffix : QString();
}

// The folders of the journal at journalPath, each checked to be what this swap itself would
// have written: the count within what the journal holds, every path a clean absolute one that
// owns accepts, no link on the way to it (below the journal's folder, or from the top), none in
// another, the staging and waiting names and the mark the ones derived from the journal's own
// name. Empty with the German reason in *fault otherwise.
QList<Moved> movedOf(const QString &journalPath, const Sections &sections, const OwnsFolder &owns, QString *fault)
{
    const QMap<QString, QString> swap = sections.value(QLatin1String(Journal::Swap));
    const QString suffix = suffixOf(journalPath);
    const auto refuse = [fault](const QString &why) {
        *fault = why;
        return QList<Moved>();
    };
    if (suffix.isEmpty() || swap.value(QLatin1String(Journal::Token)) != QLatin1String(SwapNames::MarkPrefix) + suffix)
        return refuse(QStringLiteral("ihr Name und ihre Kennung passen nicht zueinander"));
    bool number = false;
    const int count = swap.value(QLatin1String(Journal::Count)).toInt(&number);
    if (!number || count < 1 || count > MaxFolders)
        return refuse(QStringLiteral("die Zahl der Ordner ist ungültig"));
    const SwapJournal journal{journalPath, suffix, sections.value(QLatin1String(Journal::Record))};
    const QString journalFolder = QDir::cleanPath(QFileInfo(journalPath).absolutePath());
    QList<Moved> folders;
    for (int i = 0; i < count; ++i) {
        const QString path = swap.value(folderKey(i));
        const QString inside = swap.value(folderKey(i, "Einzeln"));
        const QString existed = swap.value(folderKey(i, "Vorhanden"));
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path || path == QLatin1String("/")
            || (inside != QLatin1String("0") && inside != QLatin1String("1"))
            || (existed != QLatin1String("0") && existed != QLatin1String("1")))
            return refuse(QStringLiteral("der Ordner Nr. %1 ist nicht vollständig angegeben").arg(i + 1));
        Moved moved = derivedMoved(path, inside == QLatin1String("1"), suffix);
        moved.existed = existed == QLatin1String("1");
        if (swap.value(folderKey(i, "Staging")) != moved.stage || swap.value(folderKey(i, "Vorher")) != moved.before)
            return refuse(QStringLiteral("die Namen zum Ordner '%1' sind nicht die der Wiederherstellung")
                              .arg(QDir::toNativeSeparators(path)));
        struct stat info{};
        if ((::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            || (owns && !owns(journal, path)))
            return refuse(QStringLiteral("der Ordner '%1' gehört nicht dazu").arg(QDir::toNativeSeparators(path)));
        // Every name a swap derives lies in the folder or beside it: a link on the way there would
        // lead all of them elsewhere.
        if (const QString link = LinkOnPath(path, journalFolder); !link.isEmpty())
            return refuse(QStringLiteral("auf dem Weg zum Ordner '%1' liegt die Verknüpfung '%2'")
                              .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(link)));
        for (const Moved &other : std::as_const(folders)) {
            if (other.path == path || other.path.startsWith(path + QLatin1Char('/')) || path.startsWith(other.path + QLatin1Char('/')))
                return refuse(QStringLiteral("der Ordner '%1' ist doppelt genannt").arg(QDir::toNativeSeparators(path)));
        }
        folders << moved;
    }
    return folders;
}

std::function<void(const QString &)> &repairHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Where a folder that is put back sets aside what the swap moved in, before it is deleted: a
// name the journal knows, so that a kill while it goes leaves nothing half deleted in its place.
QString discardOf(const Moved &folder)
{
    return folder.stage + QStringLiteral("-verworfen");
}

// The folder as it was before the swap, whatever step the swap came to. Each step is one rename
// or a deletion of what lies under a name the journal knows, so that a kill here too is put
// right by the next start. False, naming in *failed the path a step failed on, when the folder
// is not yet back as it was.
bool moveBack(const Moved &folder, const QString &token, const QString &trusted, QString *failed)
{
    const auto fail = [failed](const QString &path) {
        *failed = path;
        return false;
    };
    if (!folder.moves())
        return true;
    const Site site(folder, trusted);
    const int parent = site.parent.get();
    if (parent < 0)
        return (errno == ENOENT && !folder.existed) || fail(folder.path);
    if (folder.inside) {
        const Descriptor dir(site.folder());
        // Nothing moved in before the stage was made inside it.
        if (dir.get() < 0)
            return errno == ENOENT || fail(folder.path);
        if (!folderAt(dir.get(), site.stage) && !standsAt(dir.get(), QFile::encodeName(token)))
            return true;
        // It was empty: whatever it holds now goes, the mark with the rest, the stage last, so
        // that a kill meanwhile leaves the sign to go on.
        for (const QByteArray &entry : Internal::NamesIn(dir.get())) {
            if (entry == site.stage || entry == site.stage + ".lock")
                continue;
            const QString shown = folder.path + QLatin1Char('/') + QFile::decodeName(entry);
            if (folderAt(dir.get(), entry) ? !removeTreeAt(dir.get(), entry, QFile::encodeName(shown))
                                          : ::unlinkat(dir.get(), entry.constData(), 0) != 0)
                return fail(shown);
        }
        return removeStageAt(dir.get(), site.stage, folder.stage) || fail(folder.stage);
    }
    const QString discard = discardOf(folder);
    if (!removeTreeAt(parent, site.discard, QFile::encodeName(discard)))
        return fail(discard);
    // What the swap moved in goes aside whole first, where the folder as it was (if any) waits
    // to take its place: nothing is set aside that would leave the place empty.
    const bool stageHoldsOld = folderAt(parent, site.stage) && !Site::marked(parent, site.stage, token);
    if (site.carries(token) && (!folder.existed || folderAt(parent, site.before) || stageHoldsOld)) {
        if (!renamedAt(parent, site.name, site.discard))
            return fail(folder.path);
        if (const auto &hook = repairHook())
            hook(QStringLiteral("verwerfen"));
        if (!removeTreeAt(parent, site.discard, QFile::encodeName(discard)))
            return fail(discard);
    }
    // The folder as it was: aside, or in the staging folder after an exchange (no mark there).
    if (folder.existed && !standsAt(parent, site.name)) {
        if (folderAt(parent, site.before)) {
            if (!renamedAt(parent, site.before, site.name))
                return fail(folder.before);
        } else if (stageHoldsOld && !renamedAt(parent, site.stage, site.name)) {
            return fail(folder.stage);
        }
    }
    // A staging folder that still holds the folder as it was never goes.
    if (folder.existed && !standsAt(parent, site.name))
        return fail(folder.path);
    if (site.carries(token))
        return fail(folder.path);
    return removeStageAt(parent, site.stage, folder.stage) || fail(folder.stage);
}

// Puts right what the swap of journal left: kept whole when the folder that moves last carries
// the swap's mark, else everything back as before. A journal that is not one of this program's
// swaps (movedOf) is left alone; one whose putting right failed at a step stays for the next
// start.
SwapOutcome putRight(const QString &journal, const OwnsFolder &owns)
{
    SwapOutcome outcome;
    outcome.journal = journal;
    std::optional<Sections> read = readJournal(journal);
    if (!read) {
        outcome.refused = QStringLiteral("sie kann nicht gelesen werden oder ist zu groß");
        return outcome;
    }
    Sections &sections = *read;
    const QMap<QString, QString> swap = sections.value(QLatin1String(Journal::Swap));
    const QString token = swap.value(QLatin1String(Journal::Token));
    outcome.record = sections.value(QLatin1String(Journal::Record));
    const QList<Moved> folders = movedOf(journal, sections, owns, &outcome.refused);
    if (!outcome.refused.isEmpty()) {
        qCWarning(lcFolderSwap) << "left alone, not a journal of ours:" << journal << outcome.refused;
        return outcome;
    }
    outcome.lastExisted = folders.last().existed;
    const bool done = swap.value(QLatin1String(Journal::Done)) == QLatin1String("1");
    const auto failAt = [&outcome](const QString &path) {
        if (outcome.failed.isEmpty())
            outcome.failed = path;
    };
    const QString trusted = QFileInfo(journal).absolutePath();
    if (done || Site(folders.last(), trusted).carries(token)) {
        // A kill while the rest goes still finds the swap whole.
        if (!done) {
            sections[QLatin1String(Journal::Swap)][QLatin1String(Journal::Done)] = QStringLiteral("1");
            if (!WriteFileAtomically(journal, journalText(sections)))
                failAt(journal);
        }
        if (outcome.failed.isEmpty()) {
            for (const Moved &folder : folders) {
                const Site site(folder, trusted);
                if (site.parent.get() < 0) {
                    if (errno != ENOENT)
                        failAt(folder.path);
                    continue;
                }
                // After an exchange the staging folder holds the folder as it was.
                const Descriptor dir(site.folder());
                if ((!folder.inside || dir.get() >= 0)
                    && !removeStageAt(folder.inside ? dir.get() : site.parent.get(), site.stage, folder.stage))
                    failAt(folder.stage);
                if (!removeTreeAt(site.parent.get(), site.before, QFile::encodeName(folder.before)))
                    failAt(folder.before);
                const QByteArray mark = QFile::encodeName(token);
                if (dir.get() >= 0 && standsAt(dir.get(), mark) && ::unlinkat(dir.get(), mark.constData(), 0) != 0)
                    failAt(folder.path + QLatin1Char('/') + token);
            }
        }
        outcome.completed = true;
    } else {
        for (auto folder = folders.crbegin(); folder != folders.crend() && outcome.failed.isEmpty(); ++folder) {
            QString at;
            if (!moveBack(*folder, token, trusted, &at))
                failAt(at);
        }
    }
    if (!outcome.failed.isEmpty()) {
        qCWarning(lcFolderSwap) << "the journal stays, putting right failed at" << outcome.failed;
        return outcome;
    }
    FlushFolder(QFileInfo(journal).absolutePath());
    QFile::remove(journal);
    QFile::remove(lockFileOf(journal));
    return outcome;
}

} // namespace

WorkLock::WorkLock(const QString &path) : WorkLock(path, AT_FDCWD) {}

WorkLock::WorkLock(const QString &path, int folder)
    : m_lock(QFile::encodeName(folder == AT_FDCWD ? lockFileOf(path) : QFileInfo(lockFileOf(path)).fileName())),
      m_folder(folder == AT_FDCWD ? AT_FDCWD : ::fcntl(folder, F_DUPFD_CLOEXEC, 0))
{
    if (m_folder != AT_FDCWD && m_folder < 0)
        return;
    m_fd = ::openat(m_folder, m_lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // In a folder its group shares, the other accounts must see the lock to tell killed work
    // from running work.
    if (m_fd >= 0 && m_folder != AT_FDCWD)
        ShareAsFolder(m_fd, m_folder);
    else if (m_fd >= 0)
        ShareAsFolder(m_fd, QFileInfo(QFile::decodeName(m_lock)).absolutePath());
    // Never waited for: the names are new to each piece of work, and a lock that is held already
    // (by this process too) would otherwise make the work wait for itself.
    if (m_fd >= 0 && LockDescriptor(m_fd, LOCK_EX | LOCK_NB) != 0 && !LocksUnsupported(errno))
        qCWarning(lcFolderSwap) << "cannot hold" << path << std::strerror(errno);
}

WorkLock::~WorkLock()
{
    if (m_fd >= 0) {
        // Removed while still locked: a clean-up never takes it for abandoned.
        ::unlinkat(m_folder, m_lock.constData(), 0);
        ::close(m_fd);
    }
    if (m_folder >= 0)
        ::close(m_folder);
}

bool WorkLeftBehind(const QString &path)
{
    const QString lock = lockFileOf(path);
    const QByteArray native = QFile::encodeName(lock);
    const int fd = OpenForLocking(native, O_NOFOLLOW);
    const int opening = errno;
    struct stat info{};
    if (fd < 0 ? opening != ENOENT && ::lstat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode)
               : ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        // A link, a FIFO, a folder: no lock that any work of ours holds (those are plain files
        // made anew). It goes where the folder allows, and the work counts as left behind.
        if (fd >= 0)
            ::close(fd);
        const bool gone = (S_ISDIR(info.st_mode) ? ::rmdir(native.constData()) : ::unlink(native.constData())) == 0
                          || errno == ENOENT;
        qCWarning(lcFolderSwap) << (gone ? "removed what is no lock file of ours:" : "cannot remove what is no lock file of ours:")
                                << lock;
        return gone;
    }
    if (fd < 0)
        return opening == ENOENT;
    const bool abandoned = IsAbandoned(fd, LocksReachEveryWriter(QFileInfo(path).absolutePath()));
    ::close(fd);
    if (abandoned)
        QFile::remove(lock);
    return abandoned;
}

QStringList RemoveStagingLeftovers(const QString &folder, const QStringList &kept)
{
    QStringList removed;
    const QDir dir(folder);
    // What is kept, looked up by name: the stages by their path, the swaps by their suffix
    // (the last part of every name a swap derives, "-verworfen" aside).
    QSet<QString> keptPaths;
    QSet<QString> keptSuffixes;
    for (const QString &keep : kept) {
        if (keep.startsWith(QLatin1Char('-')))
            keptSuffixes.insert(keep.mid(1));
        else
            keptPaths.insert(keep);
    }
    const auto suffixOfStage = [](QString name) {
        if (name.endsWith(QLatin1String("-verworfen")))
            name.chop(10);
        return name.mid(name.lastIndexOf(QLatin1Char('-')) + 1);
    };
    // The folders, and the lock files of folders already gone, each name once.
    QSet<QString> seen;
    int noStages = 0;
    int othersStages = 0;
    const QStringList entries = dir.entryList({QLatin1String(SwapNames::StagingPrefix) + QLatin1Char('*')},
                                              QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (QString name : entries) {
        if (name.endsWith(QLatin1String(".lock")))
            name.chop(5);
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const QString path = dir.filePath(name);
        if (keptSuffixes.contains(suffixOfStage(name)) || keptPaths.contains(QDir::cleanPath(dir.absoluteFilePath(name)))) {
            qCWarning(lcFolderSwap) << "left alone, a journal names it:" << path;
            continue;
        }
        // Only a folder is a stage of ours; a file, a link or anything else under such a name
        // is none, and stays as it is.
        struct stat info{};
        const bool there = ::lstat(QFile::encodeName(path).constData(), &info) == 0;
        if (there && !S_ISDIR(info.st_mode)) {
            ++noStages;
            continue;
        }
        // Only what this account made goes: another's folder (in a folder the group shares) is
        // its owner's to remove, and may hold whatever it swaps in. (The administrator's run
        // removes any.)
        if (there && info.st_uid != ::geteuid() && ::geteuid() != 0) {
            ++othersStages;
            continue;
        }
        if (!WorkLeftBehind(path))
            continue;
        if (there && !RemoveTree(path))
            continue;
        removed << name;
        qCInfo(lcFolderSwap) << "removed what stopped work left:" << path;
    }
    if (noStages > 0)
        qCWarning(lcFolderSwap) << "left alone in" << folder << noStages << "names of staging folders that are none";
    if (othersStages > 0)
        qCWarning(lcFolderSwap) << "left alone in" << folder << othersStages << "staging folders of other accounts";
    return removed;
}

namespace {

// "\040" in a path of /proc/self/mountinfo is a blank.
QByteArray unescapedMountPath(const QByteArray &field)
{
    QByteArray path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                path += char(code);
                i += 3;
                continue;
            }
        }
        path += field[i];
    }
    return path;
}

} // namespace

bool RemoveTree(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(QDir::cleanPath(path));
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno == ENOENT;
    const bool gone = removeTreeAt(parent, QFile::encodeName(info.fileName()), QFile::encodeName(info.absoluteFilePath()));
    ::close(parent);
    return gone;
}

QString MountBelow(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    // The mounts this thread sees (a test may mount in a namespace of its own thread).
    QFile info(QStringLiteral("/proc/thread-self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly)) {
        info.setFileName(QStringLiteral("/proc/self/mountinfo"));
        if (!info.open(QIODevice::ReadOnly))
            return QString();
    }
    const QByteArray prefix = QFile::encodeName(canonical == QLatin1String("/") ? QString() : canonical) + '/';
    for (const QByteArray &line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QByteArray mountPoint = unescapedMountPath(fields[4]);
        if (mountPoint.startsWith(prefix) && mountPoint.size() > prefix.size())
            return QFile::decodeName(mountPoint);
    }
    return QString();
}

bool CanStageBeside(const QString &folder)
{
    struct stat own{};
    struct stat parent{};
    const QByteArray parentPath = QFile::encodeName(QFileInfo(folder).absolutePath());
    return ::stat(QFile::encodeName(folder).constData(), &own) == 0 && ::stat(parentPath.constData(), &parent) == 0
           && own.st_dev == parent.st_dev && ::access(parentPath.constData(), W_OK | X_OK) == 0;
}

bool MakeFilePrivate(const QString &file, QString *reason)
{
    const QFileInfo info(file);
    if (::chmod(QFile::encodeName(file).constData(), SharedMode(info.absolutePath(), S_IRUSR | S_IWUSR)) == 0)
        return true;
    if (reason)
        *reason = QStringLiteral("Die Rechte der Datei '%1' können nicht gesetzt werden.").arg(info.fileName());
    return false;
}

void MakePrivateFolder(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), SharedMode(QFileInfo(folder).absolutePath(), S_IRWXU, true));
}

bool TakeTheRest(const QString &folder, const QString &stage, const std::function<bool(const QString &name)> &skip,
                 QString *reason)
{
    const QDir source(folder);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (skip && skip(name))
            continue;
        const QString from = entry.filePath();
        const QString to = stage + QLatin1Char('/') + name;
        const QFileInfo there(to);
        const bool folders = entry.isDir() && !entry.isSymLink();
        if (there.exists() || there.isSymLink()) {
            // The stage's file stays; a folder of both takes what the stage's lacks.
            if (folders && there.isDir() && !there.isSymLink() && !TakeTheRest(from, to, skip, reason))
                return false;
            continue;
        }
        const QByteArray source8 = QFile::encodeName(from);
        const QByteArray target8 = QFile::encodeName(to);
        bool ok = true;
        if (entry.isSymLink()) {
            QByteArray link(4096, '\0');
            const ssize_t size = ::readlink(source8.constData(), link.data(), size_t(link.size()));
            ok = size >= 0 && ::symlink(link.left(int(size)).constData(), target8.constData()) == 0;
        } else if (folders) {
            ok = QDir().mkdir(to);
            if (ok) {
                takeSharedModeOf(from, to, stage);
                if (!TakeTheRest(from, to, skip, reason))
                    return false;
            }
        } else if (::link(source8.constData(), target8.constData()) != 0) {
            QString why;
            if (!CopyFile(from, to, &why)) {
                *reason = QStringLiteral("Die Datei '%1' kann nicht übernommen werden: %2").arg(QDir::toNativeSeparators(from), why);
                return false;
            }
            takeSharedModeOf(from, to, stage);
        }
        if (!ok) {
            *reason = QStringLiteral("Die Datei '%1' kann nicht übernommen werden: %2")
                          .arg(QDir::toNativeSeparators(from), SystemReason(errno));
            return false;
        }
    }
    return true;
}

class FolderSwap::Private
{
public:
    QString journal;
    QString token;
    QList<Folder> folders;
    QList<Moved> moved;
    Sections sections;
    std::function<void(const QString &)> reached;
    std::unique_ptr<WorkLock> running;
    std::vector<std::unique_ptr<WorkLock>> working;
    bool begun = false;
    bool finished = false;

    void step(const QString &name) const
    {
        if (reached)
            reached(name);
    }
};

FolderSwap::FolderSwap(const QString &journalFolder, const QString &journalName, const QList<Folder> &folders,
                       const QList<std::pair<QString, QString>> &record)
    : d(std::make_unique<Private>())
{
    const QString suffix = QString::number(QRandomGenerator::global()->generate() & 0x7FFFFFF, 36);
    d->journal = QDir(journalFolder).filePath(journalName + QLatin1Char('-') + suffix + QStringLiteral(".ini"));
    d->token = QLatin1String(SwapNames::MarkPrefix) + suffix;
    d->folders = folders;
    QMap<QString, QString> &swap = d->sections[QLatin1String(Journal::Swap)];
    swap[QLatin1String(Journal::Token)] = d->token;
    swap[QLatin1String(Journal::Count)] = QString::number(folders.size());
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString path = QDir::cleanPath(QFileInfo(folders[i].path).absoluteFilePath());
        Moved moved = derivedMoved(path, folders[i].inside, suffix);
        moved.existed = QFileInfo(path).isDir();
        d->moved << moved;
        swap[folderKey(i)] = moved.path;
        swap[folderKey(i, "Staging")] = moved.stage;
        swap[folderKey(i, "Vorher")] = moved.before;
        swap[folderKey(i, "Vorhanden")] = moved.existed ? QStringLiteral("1") : QStringLiteral("0");
        swap[folderKey(i, "Einzeln")] = moved.inside ? QStringLiteral("1") : QStringLiteral("0");
    }
    QMap<QString, QString> &entries = d->sections[QLatin1String(Journal::Record)];
    for (const auto &[key, value] : record)
        entries[key] = value;
}

FolderSwap::~FolderSwap()
{
    if (d->begun && !d->finished)
        undo();
}

void FolderSwap::observeSteps(std::function<void(const QString &)> reached)
{
    d->reached = std::move(reached);
}

bool FolderSwap::begin(QString *reason)
{
    // Two folders of which one holds the other cannot each move whole: the one moved first would
    // move again with the other.
    for (const Moved &one : std::as_const(d->moved)) {
        for (const Moved &other : std::as_const(d->moved)) {
            if (&one != &other && (one.path == other.path || other.path.startsWith(one.path + QLatin1Char('/')))) {
                if (reason)
                    *reason = QStringLiteral("Der Ordner '%1' liegt im Ordner '%2': beide können nicht zugleich "
                                             "ersetzt werden.")
                                  .arg(QDir::toNativeSeparators(other.path), QDir::toNativeSeparators(one.path));
                return false;
            }
        }
    }
    d->running = std::make_unique<WorkLock>(d->journal);
    QString why;
    if (!WriteFileAtomically(d->journal, journalText(d->sections), &why)) {
        if (reason)
            *reason = QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: %2")
                          .arg(QDir::toNativeSeparators(d->journal), why);
        d->running.reset();
        return false;
    }
    d->begun = true;
    d->step(QStringLiteral("Journal"));
    for (const Moved &folder : std::as_const(d->moved)) {
        // Made as the program makes folders: in a folder that its group shares, the group's, as
        // are the folders they become. Made in the folder it lies in, open from the journal's
        // folder down (the folders missing above made first), with its lock beside it there, and
        // given its mode through its own descriptor.
        const QString in = QFileInfo(folder.stage).absolutePath();
        const QString trusted = QFileInfo(d->journal).absolutePath();
        const bool above = MakeFolder(in);
        const Site site(folder, trusted);
        const Descriptor itself(above && folder.inside ? site.folder() : -1);
        const int dir = !above ? -1 : folder.inside ? itself.get() : site.parent.get();
        d->working.push_back(std::make_unique<WorkLock>(folder.stage, dir));
        const Descriptor made(dir >= 0 && ::mkdirat(dir, site.stage.constData(), 0777) == 0
                            ? Internal::OpenFolderAt(dir, site.stage)
                            : -1);
        if (made.get() < 0) {
            if (reason)
                *reason = QStringLiteral("Im Ordner '%1' kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(in));
            undo();
            return false;
        }
        ShareAsFolder(made.get(), dir);
        if (folderAt(site.parent.get(), site.name))
            takeModeAt(site.parent.get(), site.name, made.get());
    }
    return true;
}

QString FolderSwap::stage(qsizetype index) const
{
    return d->moved.value(index).stage;
}

bool FolderSwap::seal(QString *reason)
{
    for (const Moved &folder : std::as_const(d->moved)) {
        if (!WriteFileAtomically(folder.stage + QLatin1Char('/') + d->token, QByteArray(), reason)
            || !FlushFolder(folder.stage, reason)) {
            undo();
            return false;
        }
    }
    return true;
}

bool FolderSwap::commit(QString *reason)
{
    const QString &token = d->token;
    const QString trusted = QFileInfo(d->journal).absolutePath();
    const auto moveIn = [&](const Moved &folder, const QString &label) {
        const Site site(folder, trusted);
        const int parent = site.parent.get();
        if (parent < 0)
            return false;
        if (folder.existed && !exchange(parent, site.stage, site.name)) {
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
                return false;
            if (!renamedAt(parent, site.name, site.before))
                return false;
            d->step(label + QStringLiteral(" beiseite"));
        }
        if (!site.carries(token) && !renamedAt(parent, site.stage, site.name))
            return false;
        ::fsync(parent);
        return true;
    };
    // From the staging folder inside the empty folder: every entry, the mark last.
    const auto moveInside = [&](const Moved &folder) {
        const Site site(folder, trusted);
        const Descriptor into(site.folder());
        const Descriptor from(Internal::OpenFolderAt(into.get(), site.stage));
        if (from.get() < 0)
            return false;
        QList<QByteArray> names = Internal::NamesIn(from.get());
        const QByteArray mark = QFile::encodeName(token);
        names.removeOne(mark);
        names << mark;
        for (const QByteArray &entry : std::as_const(names)) {
            if (::renameat(from.get(), entry.constData(), into.get(), entry.constData()) != 0)
                return false;
        }
        ::fsync(into.get());
        return true;
    };
    for (qsizetype i = 0; i < d->moved.size(); ++i) {
        const Moved &folder = d->moved[i];
        if (folder.inside ? !moveInside(folder) : !moveIn(folder, d->folders[i].label)) {
            if (reason)
                *reason = QStringLiteral("Der Ordner '%1' kann nicht ersetzt werden: %2")
                              .arg(QDir::toNativeSeparators(folder.path), SystemReason(errno));
            undo();
            return false;
        }
        d->step(d->folders[i].label);
    }
    putRight(d->journal, {});
    d->finished = true;
    return true;
}

void FolderSwap::undo()
{
    if (!d->begun || d->finished)
        return;
    d->finished = true;
    putRight(d->journal, {});
}

QList<SwapOutcome> FinishInterruptedSwaps(const QString &folder, const QString &journalMask, const OwnsFolder &owns)
{
    QList<SwapOutcome> outcomes;
    const QDir root(folder);
    // Without a judge of its own, a swap's folders lie below the folder of its journal.
    const QString below = QDir::cleanPath(root.absolutePath()) + QLatin1Char('/');
    const OwnsFolder judge = owns ? owns : OwnsFolder([below](const SwapJournal &, const QString &path) {
        return path.startsWith(below);
    });
    for (const QString &name : root.entryList({journalMask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // A swap that still runs holds its journal.
        if (WorkLeftBehind(root.filePath(name)))
            outcomes << putRight(root.filePath(name), judge);
    }
    // The lock of a journal not yet written, or already removed, when its swap was killed:
    // WorkLeftBehind removes it once nobody holds it.
    for (QString name : root.entryList({journalMask + QStringLiteral(".lock")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        name.chop(5);
        if (!QFileInfo::exists(root.filePath(name)))
            WorkLeftBehind(root.filePath(name));
    }
    RemoveStagingLeftovers(folder, StagesOfJournals(folder, journalMask));
    // What a write of a journal killed midway left.
    RemoveAbandonedTemporaries(folder, journalMask);
    return outcomes;
}

QString LinkOnPath(const QString &path, const QString &trusted)
{
    const QString top = trusted == QLatin1String("/") ? QString() : trusted;
    qsizetype at = path.startsWith(top + QLatin1Char('/')) ? top.size() : 0;
    while (at >= 0) {
        at = path.indexOf(QLatin1Char('/'), at + 1);
        const QString part = at < 0 ? path : path.left(at);
        struct stat info{};
        if (::lstat(QFile::encodeName(part).constData(), &info) != 0)
            return QString();
        if (S_ISLNK(info.st_mode))
            return part;
    }
    return QString();
}

QStringList StagesOfJournals(const QString &folder, const QString &journalMask)
{
    QStringList stages;
    const QDir root(folder);
    for (const QString &name : root.entryList({journalMask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // Also the journal that cannot be read any more: what its name's suffix ends.
        if (const QString suffix = suffixOf(name); !suffix.isEmpty())
            stages << QLatin1Char('-') + suffix;
        const std::optional<Sections> sections = readJournal(root.filePath(name));
        if (!sections)
            continue;
        const QMap<QString, QString> swap = sections->value(QLatin1String(Journal::Swap));
        for (auto entry = swap.cbegin(); entry != swap.cend(); ++entry) {
            if (entry.key().startsWith(QLatin1String(Journal::Count)) && entry.key().endsWith(QLatin1String("Staging"))
                && !entry.value().isEmpty()) {
                const QString stage = QDir::cleanPath(entry.value());
                stages << stage << stage + QStringLiteral("-verworfen");
            }
        }
    }
    return stages;
}

namespace Internal {

void ExchangeFoldersForTesting(bool possible)
{
    exchangePossible() = possible;
}

void ObserveRepairForTesting(std::function<void(const QString &step)> reached)
{
    repairHook() = std::move(reached);
}

} // namespace Internal

} // namespace platform::file
