#include "CompanyArchives.h"

#include "CompanyDatabases.h"
#include <InstallationSettings.h>
#include "StartupSupport.h"
#include "common/Globals.h"

#include <AtomicFile.h>
#include <FileFailure.h>
#include <Folders.h>
#include <InstallationSecret.h>
#include <ProfileString.h>
#include <SharedLocks.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcArchives, "vyx.startup.archives")

namespace CompanyArchives {

namespace {

using mdlDezuzorurodu50::AppendSlash;
using platform::zip::ZipStatus;

ZipStatus failure(int code, const QString &message)
{
    return ZipStatus{code, message};
}

platform::zip::ZipOptions options(const Progress &progress)
{
    platform::zip::ZipOptions zip;
    zip.password = InstallationSettings::ArchivePassword();
    zip.compressionLevel = 9;
    zip.includeHidden = true;
    zip.excludeMasks = QString::fromLatin1(Constants::TransientMasks).split(QLatin1Char(';'));
    // Whole databases behind the one password every installation knows: the owner's alone (the
    // group's too in a folder the group shares), never others'.
    zip.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A secret unpacked is as private from its first byte, also while a restore stages it.
    zip.privateMasks = QLatin1String(Constants::SecretMasks);
    if (progress)
        zip.progress = [progress](int percent, const QString &) { progress(percent); };
    return zip;
}

// Opens the file as a database and closes it again: SQLite folds a log left by an earlier
// connection into the file and removes it.
void settle(const QString &file)
{
    const QFileInfo info(file);
    ado::Connection connection(mdlDezuzorurodu50::JetConnectionString(AppendSlash(info.absolutePath()), info.fileName()));
    connection.Open();
    connection.checkpoint();
    connection.Close();
}

// "ok" from SQLite's integrity check of the file.
bool isIntact(const QString &file)
{
    try {
        const QFileInfo info(file);
        ado::Connection connection(
            mdlDezuzorurodu50::JetConnectionString(AppendSlash(info.absolutePath()), info.fileName()));
        connection.Open();
        const auto rows = connection.Execute(QStringLiteral("PRAGMA integrity_check"));
        const bool ok = rows && !rows->Eof()
                        && rows->Fields(0).Value().toString().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
        if (rows)
            rows->Close();
        connection.Close();
        return ok;
    } catch (const platform::Error &e) {
        qCWarning(lcArchives) << "integrity check of" << file << "failed:" << e.description();
        return false;
    }
}

void removeJournals(const QString &database)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(database + QLatin1String(suffix));
}

std::function<void(const QString &)> &stepHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

void reached(const char *step)
{
    if (const auto &hook = stepHook())
        hook(QString::fromUtf8(step));
}

// What a restore works with (a staging folder, its journal), held while it runs: an advisory
// lock on the file beside it, path + ".lock" (a folder itself is locked by the INI routine
// while it writes there), so that the clean-up of another process leaves it alone.
QString lockFileOf(const QString &path)
{
    return path + QStringLiteral(".lock");
}

class Held
{
public:
    explicit Held(const QString &path) : m_lock(QFile::encodeName(lockFileOf(path)))
    {
        m_fd = ::open(m_lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // In a data root its group shares, the other accounts must see the lock to tell a
        // killed restore from a running one.
        if (m_fd >= 0)
            platform::file::ShareAsFolder(m_fd, QFileInfo(QFile::decodeName(m_lock)).absolutePath());
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && !platform::file::LocksUnsupported(errno))
            qCWarning(lcArchives) << "cannot hold" << path;
    }
    ~Held()
    {
        if (m_fd < 0)
            return;
        // Removed while still locked: a clean-up never takes it for abandoned.
        ::unlink(m_lock.constData());
        ::close(m_fd);
    }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

private:
    QByteArray m_lock;
    int m_fd = -1;
};

// True when a restore killed or ended long ago left path: nobody holds it.
bool leftBehind(const QString &path)
{
    const QString lock = lockFileOf(path);
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT;
    const bool abandoned = platform::file::IsAbandoned(fd, platform::file::LocksReachEveryWriter(QFileInfo(path).absolutePath()));
    ::close(fd);
    if (abandoned)
        QFile::remove(lock);
    return abandoned;
}

QString withoutSlash(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

void removeTree(const QString &path)
{
    if (!path.isEmpty() && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
}

// A restore's staging folder with the lock file beside it.
void removeStage(const QString &path)
{
    removeTree(path);
    if (!path.isEmpty())
        QFile::remove(lockFileOf(path));
}

// Makes the secrets among the files of folder readable by their owner alone (and the group in
// a data root that the group shares).
bool keepSecretsPrivate(const QString &folder, QString *reason)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (platform::zip::MatchesMask(name, QLatin1String(Constants::SecretMasks))
            && ::chmod(QFile::encodeName(dir.filePath(name)).constData(),
                       platform::file::SharedMode(folder, S_IRUSR | S_IWUSR))
                   != 0) {
            *reason = QStringLiteral("Die Rechte der Datei '%1' können nicht gesetzt werden.").arg(name);
            return false;
        }
    }
    return true;
}

// The files of the archive's company folder move from the unpacked data into the company's
// staging folder; the secrets among them become readable by their owner alone (and the group
// in a data root that the group shares).
bool takeCompanyFiles(const QString &from, const QString &to, QString *reason)
{
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(source.filePath(name));
        if (!file.rename(to + QLatin1Char('/') + name)) {
            *reason = file.errorString();
            return false;
        }
    }
    return keepSecretsPrivate(to, reason) && source.rmdir(from);
}

// A folder or file made in place of another takes its mode and, where allowed, its group, so
// that the folder a restore swaps in is open to whom the one it replaces was.
void takeModeOf(const QString &original, const QString &made)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(original).constData(), &info) != 0)
        return;
    const QByteArray path = QFile::encodeName(made);
    if (::lchown(path.constData(), uid_t(-1), info.st_gid) != 0)
        qCDebug(lcArchives) << "group of" << made << "stays:" << std::strerror(errno);
    if (!S_ISLNK(info.st_mode))
        ::chmod(path.constData(), info.st_mode & 07777);
}

QString systemReason()
{
    return platform::file::SystemReason(errno);
}

// What a restore made in stage as a copy of original (a folder, or a file that could not be
// linked): original's mode, and in a stage the group shares the group's too, so that the
// account that made original may go on with it though the copy is now the restoring account's.
void takeSharedModeOf(const QString &original, const QString &made, const QString &stage)
{
    takeModeOf(original, made);
    struct stat info{};
    const QByteArray path = QFile::encodeName(made);
    if (::lstat(path.constData(), &info) == 0 && !S_ISLNK(info.st_mode))
        ::chmod(path.constData(), platform::file::SharedMode(stage, info.st_mode & 07777, S_ISDIR(info.st_mode)));
}

// What folder holds besides what the restore put into stage: every file and folder not of the
// same name, by a second link to the same file where the file system has links (no copy of the
// data), else copied. Lock files and journals stay behind: the databases are closed, and what a
// killed program left in a database's log was folded into it first.
bool takeTheRest(const QString &folder, const QString &stage, QString *reason)
{
    const QDir source(folder);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (platform::zip::MatchesMask(name, QLatin1String(Constants::TransientMasks)))
            continue;
        const QString from = entry.filePath();
        const QString to = stage + QLatin1Char('/') + name;
        const QFileInfo there(to);
        const bool folders = entry.isDir() && !entry.isSymLink();
        if (there.exists() || there.isSymLink()) {
            // The archive's file stays; a folder of both takes what the archive's lacks.
            if (folders && there.isDir() && !there.isSymLink() && !takeTheRest(from, to, reason))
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
                if (!takeTheRest(from, to, reason))
                    return false;
            }
        } else if (::link(source8.constData(), target8.constData()) != 0) {
            QString why;
            if (!platform::file::CopyFile(from, to, &why)) {
                *reason = QStringLiteral("Die Datei '%1' kann nicht übernommen werden: %2").arg(QDir::toNativeSeparators(from), why);
                return false;
            }
            takeSharedModeOf(from, to, stage);
        }
        if (!ok) {
            *reason = QStringLiteral("Die Datei '%1' kann nicht übernommen werden: %2")
                          .arg(QDir::toNativeSeparators(from), systemReason());
            return false;
        }
    }
    return true;
}

// True when a folder can be made beside folder and renamed into its place: its parent is on the
// same file system (folder is no mount point, as a share mounted as the database folder is) and
// may be written.
bool canStageBeside(const QString &folder)
{
    struct stat own{};
    struct stat parent{};
    const QByteArray parentPath = QFile::encodeName(QFileInfo(folder).absolutePath());
    return ::stat(QFile::encodeName(folder).constData(), &own) == 0 && ::stat(parentPath.constData(), &parent) == 0
           && own.st_dev == parent.st_dev && ::access(parentPath.constData(), W_OK | X_OK) == 0;
}

// The first database below folder that a program holds open; empty when none.
QString databaseInUse(const QString &folder)
{
    for (const QString &file : DatabaseFiles(folder, true)) {
        if (ado::isInUse(file))
            return file;
    }
    return QString();
}

// The keys of a restore's journal.
namespace Journal {
constexpr const char *Section = "RESTORE";
constexpr const char *Name = "Firma";
constexpr const char *What = "Art";
constexpr const char *Last = "Zuletzt";
constexpr const char *Done = "Abgeschlossen";
constexpr const char *Token = "Kennung";
constexpr const char *Mask = ".Wiederherstellung_*.ini";
// "1": the databases are staged inside their empty folder and move in one by one.
constexpr const char *Inside = "DatenbankenEinzeln";

// The keys of one folder the restore moves into place; its staging folder is empty in the
// journal when it stays as it is.
struct FolderKeys
{
    const char *path;
    const char *stage;
    const char *before;
    const char *existed;
};
constexpr FolderKeys Database{"Datenbankordner", "DatenbankordnerStaging", "DatenbankordnerVorher", "DatenbankordnerVorhanden"};
constexpr FolderKeys Company{"Firmenordner", "FirmenordnerStaging", "FirmenordnerVorher", "FirmaVorhanden"};
} // namespace Journal

// The journal's names of what a restore brings into place.
constexpr std::pair<Restore, const char *> WhatNames[] = {
    {Restore::Company, "Firma"}, {Restore::Databases, "Daten"}, {Restore::Settings, "Systemeinstellungen"},
    {Restore::Connection, "Verbindung"}};

Restore whatOf(const QString &name)
{
    for (const auto &[what, text] : WhatNames) {
        if (name == QLatin1String(text))
            return what;
    }
    return Restore::Company;
}

QString nameOf(Restore what)
{
    for (const auto &[value, text] : WhatNames) {
        if (value == what)
            return QLatin1String(text);
    }
    return QString();
}

QString journalValue(const QString &journal, const char *key)
{
    return platform::ini::ReadProfileString(QLatin1String(Journal::Section), QLatin1String(key), journal);
}

// rename(2) that swaps two folders in one step where the file system can; false with errno
// EINVAL or ENOSYS where it cannot.
bool &exchangePossible()
{
    static bool possible = true;
    return possible;
}

bool exchange(const QString &a, const QString &b)
{
    if (!exchangePossible()) {
        errno = EINVAL;
        return false;
    }
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
           == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

bool renamed(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// One folder of a restore as its journal tells it.
struct Moved
{
    QString path;
    QString stage;
    QString before;
    bool existed = false;

    bool moves() const { return !stage.isEmpty() && !path.isEmpty(); }
    // Moved into place: it carries the restore's mark.
    bool carries(const QString &token) const
    {
        return moves() && !token.isEmpty() && QFileInfo::exists(path + QLatin1Char('/') + token);
    }
};

Moved movedOf(const QString &journal, const Journal::FolderKeys &keys)
{
    return Moved{journalValue(journal, keys.path), journalValue(journal, keys.stage), journalValue(journal, keys.before),
                 journalValue(journal, keys.existed) == QLatin1String("1")};
}

// The folder as it was before the restore, whatever step the restore came to; inside: the
// folder was empty, and the restore staged and moved its files inside it.
void moveBack(const Moved &folder, const QString &token, bool inside = false)
{
    if (!folder.moves())
        return;
    if (inside) {
        const QDir dir(folder.path);
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                removeTree(entry.filePath());
            else
                QFile::remove(entry.filePath());
        }
        return;
    }
    if (folder.carries(token)) {
        if (!folder.existed || QFileInfo(folder.before).isDir()) {
            removeTree(folder.path);
        } else if (QFileInfo(folder.stage).isDir() && !exchange(folder.stage, folder.path)) {
            // After an exchange the staging folder holds the folder as it was.
            removeTree(folder.path);
            renamed(folder.stage, folder.path);
        }
    }
    removeStage(folder.stage);
    if (!QFileInfo::exists(folder.path) && QFileInfo(folder.before).isDir())
        renamed(folder.before, folder.path);
}

// Puts right what the restore of journal left: kept whole when the folder that moves last
// carries the restore's mark, else everything back as before. The sentence for the user.
QString putRight(const QString &journal)
{
    const auto value = [&journal](const char *key) { return journalValue(journal, key); };
    const QString name = value(Journal::Name);
    const Restore what = whatOf(value(Journal::What));
    const QString token = value(Journal::Token);
    const Moved database = movedOf(journal, Journal::Database);
    const Moved company = movedOf(journal, Journal::Company);
    const Moved &last = value(Journal::Last) == QLatin1String(Journal::Database.path) ? database : company;
    const QString subject = what == Restore::Connection ? QStringLiteral("Das Anlegen der Firma '%1'").arg(name)
                            : what == Restore::Databases
                                ? QStringLiteral("Die Wiederherstellung der Daten der Firma '%1'").arg(name)
                            : what == Restore::Settings
                                ? QStringLiteral("Die Wiederherstellung der Systemeinstellungen der Firma '%1'").arg(name)
                                : QStringLiteral("Die Wiederherstellung der Firma '%1'").arg(name);
    QString said;
    if (value(Journal::Done) == QLatin1String("1") || last.carries(token)) {
        // A kill while the rest goes still finds the restore whole.
        if (value(Journal::Done) != QLatin1String("1"))
            platform::ini::WriteProfileStrings({{QLatin1String(Journal::Section), QLatin1String(Journal::Done), QStringLiteral("1")}},
                                           journal);
        for (const Moved *folder : {&database, &company}) {
            if (!folder->moves())
                continue;
            // After an exchange the staging folder holds the folder as it was.
            removeStage(folder->stage);
            removeTree(folder->before);
            QFile::remove(folder->path + QLatin1Char('/') + token);
        }
        said = subject + QStringLiteral(" wurde vollständig abgeschlossen.");
    } else {
        moveBack(company, token);
        moveBack(database, token, value(Journal::Inside) == QLatin1String("1"));
        const QString earlier = what == Restore::Databases ? QStringLiteral("die Daten sind wie vor der Wiederherstellung.")
                                : what == Restore::Settings
                                    ? QStringLiteral("die Systemeinstellungen sind wie vor der Wiederherstellung.")
                                : company.existed ? QStringLiteral("die Firma ist wie vor der Wiederherstellung.")
                                                  : QStringLiteral("es wurde keine Firma angelegt.");
        said = subject + QStringLiteral(" wurde nicht abgeschlossen und ist rückgängig gemacht: ") + earlier;
    }
    platform::file::FlushFolder(QFileInfo(company.path).absolutePath());
    QFile::remove(journal);
    QFile::remove(lockFileOf(journal));
    qCInfo(lcArchives) << said;
    return said;
}

// A database in use refuses the archive, naming who holds it where its lock file says so.
ZipStatus stillOpen(const QString &database)
{
    const QString holders = ado::lockHolders(database);
    return failure(platform::zip::ZipErrorWrite,
                   QStringLiteral("Die Datenbank '%1' ist noch geöffnet").arg(QDir::toNativeSeparators(database))
                       + (holders.isEmpty() ? QString() : QStringLiteral(" (von %1)").arg(holders)) + u'.');
}

} // namespace

QString DataArchiveName(const QDateTime &moment)
{
    return QStringLiteral("Backup_") + GermanFormat::Format(moment.time(), QStringLiteral("hhnnss")) + QLatin1Char('_')
           + GermanFormat::Format(moment.date(), QStringLiteral("ddmmyyyy")) + QStringLiteral(".zip");
}

QString SystemArchiveName(const QString &companyName, const QString &computerName)
{
    return QStringLiteral("Konfig_") + (companyName.isEmpty() ? QString() : companyName + QLatin1Char('_')) + computerName
           + QStringLiteral(".zip");
}

platform::zip::ZipOptions ArchiveOptions(const Progress &progress)
{
    return options(progress);
}

QStringList RemoveBackupLeftovers(const QString &folder)
{
    // The names DataArchiveName and SystemArchiveName give.
    return platform::file::RemoveAbandonedTemporaries(folder, QStringLiteral("Backup_*.zip"))
           + platform::file::RemoveAbandonedTemporaries(folder, QStringLiteral("Konfig_*.zip"));
}

bool IsCompanyArchive(const QString &folder, const QString &fileName, const QString &prefix, const QString &entryName)
{
    if (fileName.left(7).toUpper() != prefix.toUpper())
        return false;
    const QString path = AppendSlash(folder) + fileName;
    if (!platform::zip::CheckArchive(path, InstallationSettings::ArchivePassword()))
        return false;
    const auto entries = platform::zip::ListEntries(path);
    if (!entries)
        return false;
    for (const platform::zip::ZipEntryInfo &entry : *entries) {
        if (!entry.isDirectory && entry.name.toUpper() == entryName.toUpper())
            return true;
    }
    return false;
}

QList<QFileInfo> FindArchives(const QString &folder, const QString &prefix, const QString &entryName,
                              const std::function<void(int done, int total)> &step)
{
    QList<QFileInfo> found;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return found;
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden, QDir::Name);
    int done = 0;
    for (const QFileInfo &file : files) {
        if (IsCompanyArchive(folder, file.fileName(), prefix, entryName))
            found << file;
        if (step)
            step(++done, int(files.size()));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });
    return found;
}

QStringList DatabaseFiles(const QString &folder, bool recursive)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString file = it.next();
        // What a restore stages is no database of the folder yet.
        if (!(QLatin1Char('/') + file.mid(folder.size())).contains(QLatin1Char('/') + QLatin1String(Constants::StagingPrefix)))
            files << file;
    }
    files.sort();
    return files;
}

bool SettleDatabases(const QStringList &databaseFiles, QString *inUse)
{
    for (const QString &file : databaseFiles) {
        if (ado::isInUse(file)) {
            if (inUse)
                *inUse = file;
            return false;
        }
    }
    for (const QString &file : databaseFiles) {
        try {
            settle(file);
        } catch (const platform::Error &e) {
            // Not a database of ours (or damaged): it is archived as it lies.
            qCWarning(lcArchives) << "could not settle" << file << e.description();
        }
    }
    return true;
}

ZipStatus WriteDataArchive(const QString &archivePath, const QString &databaseFolder, const Progress &progress,
                           const QString &companyFolder, const QString &owner)
{
    QString inUse;
    QStringList databases = DatabaseFiles(databaseFolder, true);
    if (!companyFolder.isEmpty())
        databases += DatabaseFiles(companyFolder, false);
    if (!SettleDatabases(databases, &inUse))
        return stillOpen(inUse);
    platform::zip::ZipOptions zip = options(progress);
    zip.comment = owner;
    if (!companyFolder.isEmpty()) {
        const QDir company(companyFolder);
        for (const QString &name : company.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (platform::zip::MatchesMask(name, QLatin1String(Constants::CompanyFolderMasks))
                && !platform::zip::MatchesMask(name, QLatin1String(Constants::TransientMasks)))
                zip.alsoPack.append({company.filePath(name), QLatin1String(Constants::CompanyFolderEntry) + QLatin1Char('/') + name});
        }
    }
    return platform::zip::CompressFolder(archivePath, databaseFolder, QStringLiteral("*.*"), true, zip);
}

ZipStatus AddSystemFiles(const QString &archivePath, const QString &companyFolder, const QString &mask,
                         const Progress &progress, const QString &owner)
{
    if (QStringList(mask.split(QLatin1Char(';'))).contains(QLatin1String("*.mdb"), Qt::CaseInsensitive)) {
        QString inUse;
        if (!SettleDatabases(DatabaseFiles(companyFolder, false), &inUse))
            return stillOpen(inUse);
    }
    platform::zip::ZipOptions zip = options(progress);
    zip.comment = owner;
    return platform::zip::CompressFolder(archivePath, companyFolder, mask, false, zip);
}

QStringList RemoveStagingLeftovers(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    // The folders, and the lock files of folders already gone.
    QStringList names;
    for (QString name : dir.entryList({QLatin1String(Constants::StagingPrefix) + QLatin1Char('*')},
                                      QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.endsWith(QLatin1String(".lock")))
            name.chop(5);
        if (!names.contains(name))
            names << name;
    }
    for (const QString &name : std::as_const(names)) {
        const QString path = dir.filePath(name);
        if (!leftBehind(path))
            continue;
        if (QFileInfo(path).isDir() && !QDir(path).removeRecursively())
            continue;
        removed << name;
        qCInfo(lcArchives) << "removed what a stopped restore left:" << path;
    }
    return removed;
}

ZipStatus UnpackInto(const QString &archivePath, const QString &targetFolder, const Progress &progress)
{
    const QString target = AppendSlash(targetFolder);
    const bool made = !QFileInfo(target).isDir();
    if (made && !platform::file::MakeFolder(target))
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Ordner '%1' konnte nicht angelegt werden.").arg(QDir::toNativeSeparators(target)));
    const auto cleanUp = [&] {
        if (made)
            QDir().rmdir(target);
    };
    RemoveStagingLeftovers(target);

    // Inside the target, so that the files move in by renaming on the same file system.
    QTemporaryDir staging(target + QLatin1String(Constants::StagingPrefix) + QStringLiteral("XXXXXX"));
    if (!staging.isValid()) {
        cleanUp();
        return failure(platform::zip::ZipErrorWrite, QStringLiteral("Im Ordner '%1' kann nicht geschrieben werden.")
                                                         .arg(QDir::toNativeSeparators(target)));
    }
    // Made for its owner alone; in a folder the group shares the group's too, so that another
    // account's start can remove what a killed restore left.
    ::chmod(QFile::encodeName(staging.path()).constData(), platform::file::SharedMode(target, S_IRWXU, true));
    const Held working(staging.path());
    if (!QFileInfo(staging.path()).isDir()) {
        cleanUp();
        return failure(platform::zip::ZipErrorWrite, QStringLiteral("Im Ordner '%1' kann nicht geschrieben werden.")
                                                         .arg(QDir::toNativeSeparators(target)));
    }
    const QString stage = AppendSlash(staging.path());
    ZipStatus status = platform::zip::Extract(archivePath, stage, QStringLiteral("*"), options(progress));
    if (!status) {
        staging.remove();
        cleanUp();
        return status;
    }
    // The company folder's files of a data archive are the company's, not the database folder's.
    removeTree(stage + QLatin1String(Constants::CompanyFolderEntry));
    for (const QString &database : DatabaseFiles(stage, true)) {
        if (!isIntact(database)) {
            staging.remove();
            cleanUp();
            return failure(platform::zip::ZipErrorDamaged,
                           QStringLiteral("Die Datenbank '%1' des Archivs ist beschädigt.")
                               .arg(QDir::toNativeSeparators(database.mid(stage.size()))));
        }
    }

    QDirIterator it(stage, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList files;
    QStringList folders;
    while (it.hasNext()) {
        const QString path = it.next();
        (it.fileInfo().isDir() ? folders : files) << path.mid(stage.size());
    }
    for (const QString &folder : std::as_const(folders))
        platform::file::MakeFolder(target + folder);
    for (const QString &relative : std::as_const(files)) {
        const QString destination = target + relative;
        if (relative.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            removeJournals(destination);
        // A file it replaces keeps its owner and permissions, a new one gets the folder's sharing (a
        // secret, unpacked for its owner alone, the group's in a folder the group shares).
        QString reason;
        if (!platform::file::ReplaceWithFile(stage + relative, destination, &reason))
            return failure(platform::zip::ZipErrorWrite, QStringLiteral("Die Datei '%1' konnte nicht ersetzt werden: %2")
                                                             .arg(QDir::toNativeSeparators(destination), reason));
    }
    return status;
}

ZipStatus RestoreCompany(const QString &archivePath, const QString &databaseFolder, const QString &companyFolder,
                         const Progress &progress, Restore what)
{
    using Write = platform::ini::ProfileEntry;
    const QString database = withoutSlash(databaseFolder);
    const QString company = withoutSlash(companyFolder);
    const QString root = QFileInfo(company).absolutePath() + QLatin1Char('/');
    const QString name = QFileInfo(company).fileName();
    FinishInterruptedRestores(root);

    const bool movesDatabase = what == Restore::Company || what == Restore::Databases;
    const bool movesCompany = what != Restore::Databases;
    // The folder whose own files stay beside the archive's, and whose databases must be closed.
    const QString overlaid = what == Restore::Databases ? database : what == Restore::Settings ? company : QString();
    const QFileInfo existing(database);
    const bool databaseWasEmpty = existing.isDir() && QDir(database).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (what == Restore::Company && existing.exists() && !databaseWasEmpty)
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Datenbankordner '%1' ist nicht leer.").arg(QDir::toNativeSeparators(database)));
    if (!overlaid.isEmpty() && !QFileInfo(overlaid).isDir())
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Ordner '%1' ist nicht vorhanden.").arg(QDir::toNativeSeparators(overlaid)));
    const auto stillOpen = [&overlaid] {
        const QString inUse = overlaid.isEmpty() ? QString() : databaseInUse(overlaid);
        return inUse.isEmpty() ? QString()
                               : QStringLiteral("Die Datenbank '%1' ist noch geöffnet.").arg(QDir::toNativeSeparators(inUse));
    };
    if (const QString open = stillOpen(); !open.isEmpty())
        return failure(platform::zip::ZipErrorWrite, open);
    if (what == Restore::Databases && !canStageBeside(database)) {
        // Nothing can swap the folder as a whole: its files are replaced one by one.
        qCWarning(lcArchives) << "restored file by file, no folder can be made beside" << database;
        return UnpackInto(archivePath, databaseFolder, progress);
    }
    const bool databaseExisted = existing.isDir();
    const bool companyExisted = QFileInfo(company).isDir();
    // An empty database folder that nothing can be made beside (a share mounted as the folder,
    // a parent that may not be written) takes the databases staged inside it, one by one.
    const bool inside = what == Restore::Company && databaseWasEmpty && !canStageBeside(database);

    const QString suffix = QString::number(QRandomGenerator::global()->generate() & 0x7FFFFFF, 36);
    const QString token = QStringLiteral(".wiederhergestellt-") + suffix;
    const QString databaseParent = QFileInfo(database).absolutePath() + QLatin1Char('/');
    const QString databaseName = QFileInfo(database).fileName();
    const QString databaseStage =
        !movesDatabase ? QString()
        : inside       ? database + QLatin1Char('/') + QLatin1String(Constants::StagingPrefix) + suffix
                       : databaseParent + QLatin1String(Constants::StagingPrefix) + databaseName + QLatin1Char('-') + suffix;
    const QString databaseBefore = databaseParent + QStringLiteral(".vorher-") + databaseName + QLatin1Char('-') + suffix;
    const QString companyStage =
        movesCompany ? root + QLatin1String(Constants::StagingPrefix) + name + QLatin1Char('-') + suffix : QString();
    const QString companyBefore = root + QStringLiteral(".vorher-") + name + QLatin1Char('-') + suffix;
    const QString journal = root + QStringLiteral(".Wiederherstellung_") + name + QLatin1Char('-') + suffix + QStringLiteral(".ini");
    const QString section = QLatin1String(Journal::Section);
    const auto entry = [&section](const char *key, const QString &value) { return Write{section, QLatin1String(key), value}; };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QString reason;
    const Held running(journal);
    if (!platform::ini::WriteProfileStrings(
            {entry(Journal::Name, name), entry(Journal::What, nameOf(what)),
             entry(Journal::Last, QLatin1String(movesCompany ? Journal::Company.path : Journal::Database.path)),
             entry(Journal::Token, token), entry(Journal::Database.path, database),
             entry(Journal::Database.stage, databaseStage), entry(Journal::Database.before, databaseBefore),
             entry(Journal::Database.existed, flag(databaseExisted)), entry(Journal::Company.path, company),
             entry(Journal::Company.stage, companyStage), entry(Journal::Company.before, companyBefore),
             entry(Journal::Company.existed, flag(companyExisted)), entry(Journal::Inside, flag(inside))},
            journal, &reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    // Whatever fails from here on is undone as a kill would be at the next start.
    const auto undo = [&](int code, const QString &message) {
        putRight(journal);
        return failure(code, message);
    };
    reached("Journal");
    std::optional<Held> databaseWork;
    std::optional<Held> companyWork;
    for (const auto &[stage, original, work] :
         {std::tuple{databaseStage, database, &databaseWork}, std::tuple{companyStage, company, &companyWork}}) {
        if (stage.isEmpty())
            continue;
        work->emplace(stage);
        // Made as the program makes folders: in a data root that its group shares, the group's,
        // as are the company and database folders they become.
        if (QFileInfo::exists(stage) || !platform::file::MakeFolder(stage))
            return undo(platform::zip::ZipErrorWrite, QStringLiteral("Im Ordner '%1' kann nicht geschrieben werden.")
                                                          .arg(QDir::toNativeSeparators(QFileInfo(stage).absolutePath())));
        if (QFileInfo(original).isDir())
            takeModeOf(original, stage);
    }

    // The archive into the staging folder of the folder it belongs to.
    const QString archiveStage = (what == Restore::Settings ? companyStage : databaseStage) + QLatin1Char('/');
    ZipStatus status;
    if (what != Restore::Connection) {
        bool unpacking = false;
        const Progress stepping = [&](int percent) {
            if (!std::exchange(unpacking, true))
                reached("entpacken");
            if (progress)
                progress(percent);
        };
        status = platform::zip::Extract(archivePath, archiveStage, QStringLiteral("*"), options(stepping));
        if (!status)
            return undo(status.code, status.message);
        reached("entpackt");
        // Without its main database the company could not open.
        if (what == Restore::Company && !QFileInfo(archiveStage + QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main)).isFile())
            return undo(platform::zip::ZipErrorNoFiles, QStringLiteral("Das Archiv enthält keine Datenbank '%1'.")
                                                            .arg(QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main)));
        for (const QString &file : DatabaseFiles(archiveStage, true)) {
            if (!isIntact(file))
                return undo(platform::zip::ZipErrorDamaged, QStringLiteral("Die Datenbank '%1' des Archivs ist beschädigt.")
                                                                .arg(QDir::toNativeSeparators(file.mid(archiveStage.size()))));
        }
    }
    const QString carried = databaseStage + QLatin1Char('/') + QLatin1String(Constants::CompanyFolderEntry);
    if (what == Restore::Databases) {
        // The company folder's files of a data archive are the company's, not the database folder's.
        removeTree(carried);
    } else if (what == Restore::Settings) {
        if (!keepSecretsPrivate(companyStage, &reason))
            return undo(platform::zip::ZipErrorWrite, reason);
    } else if (what == Restore::Company && QFileInfo(carried).isDir()) {
        if (!takeCompanyFiles(carried, companyStage, &reason))
            return undo(platform::zip::ZipErrorWrite, reason);
    } else {
        status = platform::zip::Extract(gAppPath + QStringLiteral("DefConfig.zip"), companyStage, QStringLiteral("*"),
                                        options({}));
        if (!status)
            return undo(status.code, status.message);
    }
    if (!overlaid.isEmpty()) {
        const QString stage = what == Restore::Databases ? databaseStage : companyStage;
        // A database that stays keeps what a killed program left in its log.
        for (const QString &file : DatabaseFiles(overlaid, true)) {
            if (!QFileInfo::exists(stage + file.mid(overlaid.size()))
                && (QFileInfo::exists(file + QStringLiteral("-wal")) || QFileInfo::exists(file + QStringLiteral("-journal"))))
                SettleDatabases({file});
        }
        if (!takeTheRest(overlaid, stage, &reason))
            return undo(platform::zip::ZipErrorWrite, reason);
        reached("ergänzt");
    }
    if (movesCompany
        && !platform::ini::WriteProfileStrings({{QStringLiteral("PATH"), QStringLiteral("Database"), AppendSlash(database)}},
                                               companyStage + QStringLiteral("/Config.ini"), &reason))
        return undo(platform::zip::ZipErrorWrite, reason);
    for (const QString &stage : {databaseStage, companyStage}) {
        if (!stage.isEmpty()
            && (!platform::file::WriteFileAtomically(stage + QLatin1Char('/') + token, QByteArray(), &reason)
                || !platform::file::FlushFolder(stage, &reason)))
            return undo(platform::zip::ZipErrorWrite, reason);
    }
    reached("bereit");
    // A program that opened a database meanwhile keeps the folder as it is.
    if (const QString open = stillOpen(); !open.isEmpty())
        return undo(platform::zip::ZipErrorWrite, open);

    // Into place: the databases, then the company folder, each in one step.
    const auto moveIn = [&](const QString &folder, const QString &stage, const QString &before, bool existed,
                            const char *aside) {
        if (existed && !exchange(stage, folder)) {
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
                return false;
            if (!renamed(folder, before))
                return false;
            reached(aside);
        }
        if (!QFileInfo::exists(folder + QLatin1Char('/') + token) && !renamed(stage, folder))
            return false;
        platform::file::FlushFolder(QFileInfo(folder).absolutePath());
        return true;
    };
    // From the staging folder inside the empty database folder: every entry, the restore's mark last.
    const auto moveInside = [&] {
        QStringList names = QDir(databaseStage).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeOne(token);
        names << token;
        for (const QString &entry : std::as_const(names)) {
            if (!renamed(databaseStage + QLatin1Char('/') + entry, database + QLatin1Char('/') + entry))
                return false;
        }
        platform::file::FlushFolder(database);
        return true;
    };
    if (movesDatabase) {
        if (inside ? !moveInside() : !moveIn(database, databaseStage, databaseBefore, databaseExisted, "Datenbanken beiseite"))
            return undo(platform::zip::ZipErrorWrite, QStringLiteral("Der Ordner '%1' kann nicht ersetzt werden: %2")
                                                          .arg(QDir::toNativeSeparators(database), systemReason()));
        reached("Datenbanken");
    }
    if (movesCompany) {
        if (!moveIn(company, companyStage, companyBefore, companyExisted, "Firmenordner beiseite"))
            return undo(platform::zip::ZipErrorWrite, QStringLiteral("Der Ordner '%1' kann nicht ersetzt werden: %2")
                                                          .arg(QDir::toNativeSeparators(company), systemReason()));
        reached("Firmenordner");
    }
    putRight(journal);
    return status;
}

QStringList FinishInterruptedRestores(const QString &dataRoot)
{
    QStringList said;
    const QDir root(dataRoot);
    for (const QString &name : root.entryList({QLatin1String(Journal::Mask)}, QDir::Files | QDir::Hidden, QDir::Name)) {
        // A restore that still runs holds its journal.
        if (leftBehind(root.filePath(name)))
            said << putRight(root.filePath(name));
    }
    // The lock of a journal not yet written, or already removed, when its restore was killed:
    // leftBehind removes it once nobody holds it.
    for (QString name : root.entryList({QLatin1String(Journal::Mask) + QStringLiteral(".lock")}, QDir::Files | QDir::Hidden,
                                       QDir::Name)) {
        name.chop(5);
        if (!QFileInfo::exists(root.filePath(name)))
            leftBehind(root.filePath(name));
    }
    RemoveStagingLeftovers(dataRoot);
    return said;
}

QString MissingKeyFor(const QString &companyFolder)
{
    const QString config = AppendSlash(companyFolder) + QStringLiteral("Config.ini");
    QStringList keys{QStringLiteral("AES-256")};
    for (const QString &unit : QDir(companyFolder).entryList({QStringLiteral("Signatur_*.p12")}, QDir::Files))
        keys << QFileInfo(unit).completeBaseName();
    for (const QString &key : std::as_const(keys)) {
        const QString stored = platform::ini::ReadProfileString(QStringLiteral("RKSV"), key, config);
        if (InstallationSecret::IsProtected(stored) && InstallationSecret::Reveal(stored).isEmpty())
            return InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    }
    return QString();
}

namespace Internal {

void ReachStepForTesting(std::function<void(const QString &step)> step)
{
    stepHook() = std::move(step);
}

void ExchangeFoldersForTesting(bool possible)
{
    exchangePossible() = possible;
}

} // namespace Internal

} // namespace CompanyArchives
