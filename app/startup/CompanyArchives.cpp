#include "CompanyArchives.h"

#include "CompanyDatabases.h"
#include <InstallationSettings.h>
#include "StartupSupport.h"
#include "common/Globals.h"

#include <AtomicFile.h>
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
        hook(QString::fromLatin1(step));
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
        if (platform::zip::MatchesMask(name, QLatin1String(Constants::SecretMasks))
            && ::chmod(QFile::encodeName(to + QLatin1Char('/') + name).constData(),
                       platform::file::SharedMode(to, S_IRUSR | S_IWUSR))
                   != 0) {
            *reason = QStringLiteral("Die Rechte der Datei '%1' können nicht gesetzt werden.").arg(name);
            return false;
        }
    }
    return source.rmdir(from);
}

// The keys of a restore's journal.
namespace Journal {
constexpr const char *Section = "RESTORE";
constexpr const char *Name = "Firma";
constexpr const char *Database = "Datenbankordner";
constexpr const char *DatabaseStage = "DatenbankordnerStaging";
constexpr const char *DatabaseWasEmpty = "DatenbankordnerLeer";
constexpr const char *Company = "Firmenordner";
constexpr const char *CompanyStage = "FirmenordnerStaging";
constexpr const char *CompanyBefore = "FirmenordnerVorher";
constexpr const char *CompanyExisted = "FirmaVorhanden";
constexpr const char *Token = "Kennung";
constexpr const char *Mask = ".Wiederherstellung_*.ini";
} // namespace Journal

QString journalValue(const QString &journal, const char *key)
{
    return platform::ini::ReadProfileString(QLatin1String(Journal::Section), QLatin1String(key), journal);
}

// Puts right what the restore of journal left: kept whole when its company folder carries the
// restore's mark, else everything back as before. The sentence for the user.
QString putRight(const QString &journal)
{
    const auto value = [&journal](const char *key) { return journalValue(journal, key); };
    const QString name = value(Journal::Name);
    const QString database = value(Journal::Database);
    const QString company = value(Journal::Company);
    const QString token = value(Journal::Token);
    QString said;
    if (!token.isEmpty() && !company.isEmpty() && QFileInfo::exists(company + QLatin1Char('/') + token)) {
        QFile::remove(database + QLatin1Char('/') + token);
        QFile::remove(company + QLatin1Char('/') + token);
        // After an exchange the staging folder holds the company as it was.
        removeStage(value(Journal::CompanyStage));
        removeTree(value(Journal::CompanyBefore));
        removeStage(value(Journal::DatabaseStage));
        said = QStringLiteral("Die Wiederherstellung der Firma '%1' wurde vollständig abgeschlossen.").arg(name);
    } else {
        removeStage(value(Journal::CompanyStage));
        const QString before = value(Journal::CompanyBefore);
        if (!company.isEmpty() && !QFileInfo::exists(company) && !before.isEmpty() && QFileInfo(before).isDir())
            QFile::rename(before, company);
        if (!token.isEmpty() && !database.isEmpty() && QFileInfo::exists(database + QLatin1Char('/') + token))
            removeTree(database);
        removeStage(value(Journal::DatabaseStage));
        if (value(Journal::DatabaseWasEmpty) == QLatin1String("1"))
            platform::file::MakeFolder(database);
        said = QStringLiteral("Die Wiederherstellung der Firma '%1' wurde nicht abgeschlossen und ist rückgängig gemacht: %2")
                   .arg(name, value(Journal::CompanyExisted) == QLatin1String("1")
                                  ? QStringLiteral("die Firma ist wie vor der Wiederherstellung.")
                                  : QStringLiteral("es wurde keine Firma angelegt."));
    }
    platform::file::FlushFolder(QFileInfo(company).absolutePath());
    QFile::remove(journal);
    QFile::remove(lockFileOf(journal));
    qCInfo(lcArchives) << said;
    return said;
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

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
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

QString SystemArchiveName(const QString &computerName)
{
    return QStringLiteral("Konfig_") + computerName + QStringLiteral(".zip");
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
                           const QString &companyFolder)
{
    QString inUse;
    QStringList databases = DatabaseFiles(databaseFolder, true);
    if (!companyFolder.isEmpty())
        databases += DatabaseFiles(companyFolder, false);
    if (!SettleDatabases(databases, &inUse))
        return stillOpen(inUse);
    platform::zip::ZipOptions zip = options(progress);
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
                         const Progress &progress)
{
    if (QStringList(mask.split(QLatin1Char(';'))).contains(QLatin1String("*.mdb"), Qt::CaseInsensitive)) {
        QString inUse;
        if (!SettleDatabases(DatabaseFiles(companyFolder, false), &inUse))
            return stillOpen(inUse);
    }
    return platform::zip::AddFiles(archivePath, AppendSlash(companyFolder) + mask, options(progress));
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
        if (platform::zip::MatchesMask(QFileInfo(relative).fileName(), QLatin1String(Constants::SecretMasks)))
            QFile::setPermissions(stage + relative, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A file it replaces keeps its owner and permissions, a new one gets the folder's sharing (a
        // secret the group's in a folder the group shares, else its owner's alone).
        QString reason;
        if (!platform::file::ReplaceWithFile(stage + relative, destination, &reason))
            return failure(platform::zip::ZipErrorWrite, QStringLiteral("Die Datei '%1' konnte nicht ersetzt werden: %2")
                                                             .arg(QDir::toNativeSeparators(destination), reason));
    }
    return status;
}

ZipStatus RestoreCompany(const QString &archivePath, const QString &databaseFolder, const QString &companyFolder,
                         const Progress &progress)
{
    using Write = platform::ini::ProfileEntry;
    const QString database = withoutSlash(databaseFolder);
    const QString company = withoutSlash(companyFolder);
    const QString root = QFileInfo(company).absolutePath() + QLatin1Char('/');
    const QString name = QFileInfo(company).fileName();
    FinishInterruptedRestores(root);

    const QFileInfo existing(database);
    const bool databaseWasEmpty = existing.isDir() && QDir(database).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (existing.exists() && !databaseWasEmpty)
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Datenbankordner '%1' ist nicht leer.").arg(QDir::toNativeSeparators(database)));
    const bool companyExisted = QFileInfo(company).isDir();

    const QString suffix = QString::number(QRandomGenerator::global()->generate() & 0x7FFFFFF, 36);
    const QString token = QStringLiteral(".wiederhergestellt-") + suffix;
    const QString databaseStage = QFileInfo(database).absolutePath() + QLatin1Char('/') + QLatin1String(Constants::StagingPrefix)
                                  + QFileInfo(database).fileName() + QLatin1Char('-') + suffix;
    const QString companyStage = root + QLatin1String(Constants::StagingPrefix) + name + QLatin1Char('-') + suffix;
    const QString companyBefore = root + QStringLiteral(".vorher-") + name + QLatin1Char('-') + suffix;
    const QString journal = root + QStringLiteral(".Wiederherstellung_") + name + QLatin1Char('-') + suffix + QStringLiteral(".ini");
    const QString section = QLatin1String(Journal::Section);
    const auto entry = [&section](const char *key, const QString &value) { return Write{section, QLatin1String(key), value}; };
    QString reason;
    const Held running(journal);
    if (!platform::ini::WriteProfileStrings({entry(Journal::Name, name), entry(Journal::Database, database),
                                             entry(Journal::DatabaseStage, databaseStage),
                                             entry(Journal::DatabaseWasEmpty, databaseWasEmpty ? QStringLiteral("1") : QStringLiteral("0")),
                                             entry(Journal::Company, company), entry(Journal::CompanyStage, companyStage),
                                             entry(Journal::CompanyBefore, companyBefore),
                                             entry(Journal::CompanyExisted, companyExisted ? QStringLiteral("1") : QStringLiteral("0")),
                                             entry(Journal::Token, token)},
                                            journal, &reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    // Whatever fails from here on is undone as a kill would be at the next start.
    const auto undo = [&](int code, const QString &message) {
        putRight(journal);
        return failure(code, message);
    };
    reached("Journal");
    const Held databaseWork(databaseStage);
    const Held companyWork(companyStage);
    // Made as the program makes folders: in a data root that its group shares, the group's, and
    // so are the company and database folders they become.
    const auto makeNew = [](const QString &folder) { return !QFileInfo::exists(folder) && platform::file::MakeFolder(folder); };
    if (!makeNew(databaseStage) || !makeNew(companyStage))
        return undo(platform::zip::ZipErrorWrite, QStringLiteral("Im Ordner '%1' kann nicht geschrieben werden.")
                                                      .arg(QDir::toNativeSeparators(QFileInfo(databaseStage).absolutePath())));

    bool unpacking = false;
    const Progress stepping = [&](int percent) {
        if (!std::exchange(unpacking, true))
            reached("entpacken");
        if (progress)
            progress(percent);
    };
    ZipStatus status = platform::zip::Extract(archivePath, databaseStage, QStringLiteral("*"), options(stepping));
    if (!status)
        return undo(status.code, status.message);
    reached("entpackt");
    const QString stage = databaseStage + QLatin1Char('/');
    // Without its main database the company could not open.
    if (!QFileInfo(stage + QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main)).isFile())
        return undo(platform::zip::ZipErrorNoFiles, QStringLiteral("Das Archiv enthält keine Datenbank '%1'.")
                                                        .arg(QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main)));
    for (const QString &file : DatabaseFiles(stage, true)) {
        if (!isIntact(file))
            return undo(platform::zip::ZipErrorDamaged, QStringLiteral("Die Datenbank '%1' des Archivs ist beschädigt.")
                                                            .arg(QDir::toNativeSeparators(file.mid(stage.size()))));
    }
    const QString carried = stage + QLatin1String(Constants::CompanyFolderEntry);
    if (QFileInfo(carried).isDir()) {
        if (!takeCompanyFiles(carried, companyStage, &reason))
            return undo(platform::zip::ZipErrorWrite, reason);
    } else {
        status = platform::zip::Extract(gAppPath + QStringLiteral("DefConfig.zip"), companyStage, QStringLiteral("*"),
                                        options({}));
        if (!status)
            return undo(status.code, status.message);
    }
    if (!platform::ini::WriteProfileStrings({{QStringLiteral("PATH"), QStringLiteral("Database"), AppendSlash(database)}},
                                            companyStage + QStringLiteral("/Config.ini"), &reason)
        || !platform::file::WriteFileAtomically(stage + token, QByteArray(), &reason)
        || !platform::file::WriteFileAtomically(companyStage + QLatin1Char('/') + token, QByteArray(), &reason))
        return undo(platform::zip::ZipErrorWrite, reason);
    reached("bereit");

    // Into place: the databases, then the company folder, each in one step.
    if (databaseWasEmpty && !QDir().rmdir(database))
        return undo(platform::zip::ZipErrorWrite, QStringLiteral("Der Ordner '%1' kann nicht ersetzt werden.").arg(database));
    if (!renamed(databaseStage, database))
        return undo(platform::zip::ZipErrorWrite, QStringLiteral("Der Ordner '%1' kann nicht angelegt werden: %2")
                                                      .arg(QDir::toNativeSeparators(database), systemReason()));
    platform::file::FlushFolder(QFileInfo(database).absolutePath());
    reached("Datenbanken");
    if (companyExisted && !exchange(companyStage, company)) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return undo(platform::zip::ZipErrorWrite, QStringLiteral("Der Ordner '%1' kann nicht ersetzt werden: %2")
                                                          .arg(QDir::toNativeSeparators(company), systemReason()));
        if (!renamed(company, companyBefore))
            return undo(platform::zip::ZipErrorWrite, QStringLiteral("Der Ordner '%1' kann nicht ersetzt werden: %2")
                                                          .arg(QDir::toNativeSeparators(company), systemReason()));
        reached("Firmenordner beiseite");
    }
    if (!QFileInfo::exists(company + QLatin1Char('/') + token) && !renamed(companyStage, company))
        return undo(platform::zip::ZipErrorWrite, QStringLiteral("Der Ordner '%1' kann nicht angelegt werden: %2")
                                                      .arg(QDir::toNativeSeparators(company), systemReason()));
    platform::file::FlushFolder(root);
    reached("Firmenordner");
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

ZipStatus UnpackTemplate(const QString &templateName, const QString &targetFolder, const Progress &progress)
{
    return UnpackInto(gAppPath + templateName, targetFolder, progress);
}

} // namespace CompanyArchives
