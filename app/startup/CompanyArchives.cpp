#include "CompanyArchives.h"

#include "CompanyDatabases.h"
#include "ProfileAccess.h"
#include "RestoreChecks.h"
#include <InstallationSettings.h>
#include "StartupDialogs_p.h"
#include "StartupSupport.h"
#include "articles/ArtikelSuchIndex.h"
#include "common/Globals.h"
#include "common/SuchStruktur.h"
#include "partners/customerdialogs/KundenSuchIndex.h"

#include <AtomicFile.h>
#include <FolderSwap.h>
#include <Folders.h>
#include <InstallationSecret.h>
#include <ProfileString.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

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
    // More than a shop's company ever holds, or packed tighter than its databases ever are: an
    // archive made to fill the disk, refused before anything is unpacked.
    zip.maxUnpackedBytes = Constants::MaxUnpackedBytes;
    zip.maxRatio = Constants::MaxPackingRatio;
    zip.maxEntries = Constants::MaxEntries;
    // Every archive the program writes is encrypted with the password: one that is not was
    // made elsewhere, and the list and the restore refuse it.
    zip.encryptedOnly = true;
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

// The triggers and views the program makes in its books, by kind and name, each with its
// statement as it stands in a database: those of the template with the search structures the
// start adds, made in a copy of the template. Empty where the template cannot be read.
QHash<QString, QString> readProgramObjects()
{
    QHash<QString, QString> made;
    QTemporaryDir folder;
    const QString main = QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main);
    if (!folder.isValid() || !platform::zip::Extract(gAppPath + QStringLiteral("DefDB.zip"), folder.path(), main, options({})))
        return made;
    try {
        ado::Connection connection(mdlDezuzorurodu50::JetConnectionString(AppendSlash(folder.path()), main));
        connection.Open();
        // The template is of the layout before the articles' scan codes, which the start adds
        // before the article search.
        if (connection.Execute(QStringLiteral("SELECT * FROM tbArtikel WHERE 1 = 0"))->Fields().indexOf(u"ScanCodes") < 0)
            connection.Execute(QStringLiteral("ALTER TABLE tbArtikel ADD ScanCodes MEMO NULL"));
        SuchStruktur::Einrichten(connection, ArtikelSuchIndex::Skript());
        SuchStruktur::Einrichten(connection, KundenSuchIndex::Skript());
        for (auto rows = connection.Execute(
                 QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view')"));
             !rows->Eof(); rows->MoveNext())
            made.insert(rows->Fields(0).Value().toString() + u' ' + rows->Fields(1).Value().toString().toLower(),
                        rows->Fields(2).Value().toString());
        connection.Close();
    } catch (const platform::Error &e) {
        qCWarning(lcArchives) << "the program's objects could not be read from its template:" << e.description();
    }
    return made;
}

// The same, read once.
QHash<QString, QString> programObjects()
{
    static QHash<QString, QString> objects;
    if (objects.isEmpty())
        objects = readProgramObjects();
    return objects;
}

// Why the database of the archive open on connection may not come in: a trigger or a view the
// program does not make (which would change what the program writes or reads). A search
// structure's object of another form (made by an earlier build) is taken out: the start builds
// the structure again. Empty when nothing else stands in it.
QString foreignObjectOf(ado::Connection &connection, const QString &relative)
{
    const QHash<QString, QString> own = programObjects();
    QStringList outdated;
    for (auto rows = connection.Execute(
             QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('trigger', 'view')"));
         !rows->Eof(); rows->MoveNext()) {
        const QString type = rows->Fields(0).Value().toString();
        const QString name = rows->Fields(1).Value().toString();
        const auto known = own.constFind(type + u' ' + name.toLower());
        if (known != own.cend() && known.value() == rows->Fields(3).Value().toString())
            continue;
        if (name.startsWith(QLatin1String("vyx_"), Qt::CaseInsensitive)) {
            outdated << QStringLiteral("DROP %1 %2").arg(type.toUpper(), name);
            continue;
        }
        const bool view = type == QLatin1String("view");
        return QStringLiteral("Die Datenbank '%1' des Archivs enthält %2 '%3'%4, %5 das Programm nicht anlegt. Sie "
                              "wird nicht übernommen.")
            .arg(QDir::toNativeSeparators(relative), view ? QStringLiteral("die Abfrage") : QStringLiteral("den Trigger"),
                 name, view ? QString() : QStringLiteral(" auf %1").arg(rows->Fields(2).Value().toString()),
                 view ? QStringLiteral("die") : QStringLiteral("den"));
    }
    for (const QString &statement : std::as_const(outdated))
        connection.Execute(statement);
    return QString();
}

// Why SQLite's integrity check of the database unpacked at stage + relative does not say "ok":
// the database is damaged, or the disk is too full to open and check it (which is no damage of
// the archive); or why it holds what the program does not make (foreignObjectOf). Empty when it
// is intact and the program's own.
ZipStatus integrityOf(const QString &stage, const QString &relative)
{
    const QString file = stage + relative;
    const QFileInfo info(file);
    QString trouble;
    try {
        ado::Connection connection(
            mdlDezuzorurodu50::JetConnectionString(AppendSlash(info.absolutePath()), info.fileName()));
        connection.Open();
        const auto rows = connection.Execute(QStringLiteral("PRAGMA integrity_check"));
        const bool ok = rows && !rows->Eof()
                        && rows->Fields(0).Value().toString().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
        if (rows)
            rows->Close();
        const QString foreign = ok ? foreignObjectOf(connection, relative) : QString();
        connection.Close();
        if (!foreign.isEmpty())
            return failure(platform::zip::ZipErrorDamaged, foreign);
        if (ok)
            return {};
    } catch (const platform::Error &e) {
        qCWarning(lcArchives) << "integrity check of" << file << "failed:" << e.description();
        trouble = e.description();
    }
    // What SQLite needs beside the file to open and check it (its log, its index of the log).
    constexpr qint64 roomToCheck = qint64(4) * 1024 * 1024;
    const QStorageInfo disk(info.absolutePath());
    if (trouble.contains(QLatin1String("full"), Qt::CaseInsensitive)
        || (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < roomToCheck))
        return failure(platform::zip::ZipErrorDiskFull,
                       QStringLiteral("Datenträger voll: die Datenbank '%1' des Archivs kann nicht geprüft werden "
                                      "(frei sind %2 KB).")
                           .arg(QDir::toNativeSeparators(relative), QString::number(disk.bytesAvailable() / 1024)));
    return failure(platform::zip::ZipErrorDamaged,
                   QStringLiteral("Die Datenbank '%1' des Archivs ist beschädigt.").arg(QDir::toNativeSeparators(relative)));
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

QString withoutSlash(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Makes the secrets among the files of folder readable by their owner alone (and the group in
// a data root that the group shares).
bool keepSecretsPrivate(const QString &folder, QString *reason)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (platform::zip::MatchesMask(name, QLatin1String(Constants::SecretMasks))
            && !platform::file::MakeFilePrivate(dir.filePath(name), reason))
            return false;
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
        // Where the company folder is the database folder, the archive holds its files twice.
        const QString target = to + QLatin1Char('/') + name;
        if (QFileInfo(target).isFile())
            QFile::remove(target);
        if (!file.rename(target)) {
            *reason = file.errorString();
            return false;
        }
    }
    return keepSecretsPrivate(to, reason) && source.rmdir(from);
}

// What is wrong with the company folder entry of the data archive unpacked in stage: a plain file
// in its place, or a sub-folder in it (a backup of the program holds neither); empty when it is
// sound or missing.
QString companyFolderEntryFault(const QString &stage)
{
    const QFileInfo carried(stage + QLatin1Char('/') + QLatin1String(Constants::CompanyFolderEntry));
    if (!carried.exists() && !carried.isSymLink())
        return QString();
    if (!carried.isDir() || carried.isSymLink())
        return QStringLiteral("Das Archiv ist keine Datensicherung des Programms: '%1' ist eine Datei und kein Ordner.")
            .arg(QLatin1String(Constants::CompanyFolderEntry));
    const QStringList folders =
        QDir(carried.filePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (!folders.isEmpty())
        return QStringLiteral("Das Archiv ist keine Datensicherung des Programms: der Ordner '%1' enthält den Unterordner '%2'.")
            .arg(QLatin1String(Constants::CompanyFolderEntry), folders.first());
    return QString();
}

// The main database of the archive unpacked in stage under its own name: found in any letter
// case, as the list of archives finds it, and renamed to name. False with the reason when there
// is none (and it is required), or more than one in different letter case.
bool takeMainDatabase(const QString &stage, const QString &name, QString *reason, bool required = true)
{
    const QDir dir(stage);
    QStringList found;
    for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            found << file;
    }
    if (found.isEmpty()) {
        *reason = QStringLiteral("Das Archiv enthält keine Datenbank '%1'.").arg(name);
        return !required;
    }
    if (found.size() > 1) {
        *reason = QStringLiteral("Das Archiv enthält die Datenbank '%1' mehrfach (%2).").arg(name, found.join(QStringLiteral(", ")));
        return false;
    }
    if (found.first() != name && !QFile::rename(dir.filePath(found.first()), dir.filePath(name))) {
        *reason = QStringLiteral("Die Datenbank '%1' des Archivs kann nicht übernommen werden.").arg(found.first());
        return false;
    }
    return true;
}

// Removes from the top of stage what belongs to the other folder of a company: for the databases
// (data) the company folder's own files, which an archive of the layout where the two are one
// folder holds there as well as under CompanyFolderEntry (the files it carries there, and those
// every company folder holds); for the settings the databases of a database folder, and with the
// company folder given (companyFolder, as it is before the restore) what stays of the register
// whatever the archive holds (the signature units it has) and the settings of a database folder
// where the company folder holds no books (they would lie where nothing reads them), and for the
// settings every file below a sub-folder. False with the reason when one cannot be removed.
bool leaveOutForeignFiles(const QString &stage, bool data, QString *reason, const QString &companyFolder = QString())
{
    const QDir dir(stage);
    const QDir carried(dir.filePath(QLatin1String(Constants::CompanyFolderEntry)));
    const auto matches = [](const QString &name, const char *masks) {
        return platform::zip::MatchesMask(name, QLatin1String(masks));
    };
    const auto companys = [&](const QString &name) {
        return !matches(name, Constants::DatabaseFolderDatabases) && !matches(name, Constants::DatabaseFolderSettings)
               && (matches(name, Constants::CompanyFolderOwnMasks)
                   || (carried.exists() && QFileInfo(carried.filePath(name)).isFile()));
    };
    const QDir company(companyFolder);
    const bool companyHoldsBooks =
        !companyFolder.isEmpty() && QFileInfo(company.filePath(QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main))).isFile();
    const auto databases = [&](const QString &name) {
        return matches(name, Constants::DatabaseFolderDatabases)
               || (!companyFolder.isEmpty()
                   && ((matches(name, Constants::SecretMasks) && QFileInfo(company.filePath(name)).isFile())
                       || (!companyHoldsBooks && matches(name, Constants::DatabaseFolderSettings))));
    };
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const bool foreign = data ? companys(name) : databases(name);
        if (foreign && !QFile::remove(dir.filePath(name))) {
            *reason = QStringLiteral("Die Datei '%1' des Archivs kann nicht ausgelassen werden.").arg(name);
            return false;
        }
    }
    // The settings are the company folder's own files: what lies below a folder of it (its
    // templates, books in it) stays as the folder holds it.
    if (!data) {
        QDirIterator below(stage, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString file = below.next();
            const QString relative = file.mid(AppendSlash(stage).size());
            if (relative.contains(QLatin1Char('/')) && !QFile::remove(file)) {
                *reason = QStringLiteral("Die Datei '%1' des Archivs kann nicht ausgelassen werden.")
                              .arg(QDir::toNativeSeparators(relative));
                return false;
            }
        }
    }
    return true;
}

// The settings of a database folder that an archive of an earlier build carries under
// CompanyFolderEntry (the layout where the two folders are one packed them there) go to the top
// of stage, the database folder, where the program reads them; one the archive holds at its top
// as well stays. False with the reason when one cannot be moved.
bool takeDatabaseFolderSettings(const QString &stage, QString *reason)
{
    const QDir carried(AppendSlash(stage) + QLatin1String(Constants::CompanyFolderEntry));
    if (!carried.exists())
        return true;
    const QStringList top = QDir(stage).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : carried.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!platform::zip::MatchesMask(name, QLatin1String(Constants::DatabaseFolderSettings)))
            continue;
        const bool there = std::any_of(top.cbegin(), top.cend(),
                                       [&](const QString &file) { return file.compare(name, Qt::CaseInsensitive) == 0; });
        if (there ? !QFile::remove(carried.filePath(name)) : !QFile::rename(carried.filePath(name), AppendSlash(stage) + name)) {
            *reason = QStringLiteral("Die Datei '%1' des Archivs kann nicht in den Datenbankordner übernommen werden.").arg(name);
            return false;
        }
    }
    return true;
}

// The names of the register's own keys in [RKSV] of a company folder's Config.ini: the AES key
// and the password of each signature unit the folder holds.
QStringList registerKeyNames(const QString &companyFolder)
{
    QStringList keys{QStringLiteral("AES-256")};
    for (const QString &unit : QDir(companyFolder).entryList({QLatin1String(Constants::SecretMasks)}, QDir::Files))
        keys << QFileInfo(unit).completeBaseName();
    return keys;
}

// The settings of a company folder that are this installation's, whatever a settings archive
// holds: what the register signs (the RKSV rate slots, the VAT rates, the country), where and how the books live
// (the database kind and its server) and where the backups go. The database folder is written
// anew by every restore.
constexpr std::pair<const char *, const char *> InstallationKeys[] = {
    {"RKSV", "SteuerSatz_Normal"},      {"RKSV", "SteuerSatz_Ermaessigt1"}, {"RKSV", "SteuerSatz_Ermaessigt2"},
    {"RKSV", "SteuerSatz_Besonders"},   {"FINANCE", "FullSteuerSatz"},      {"FINANCE", "HalfSteuerSatz"},
    {"TSE", "CountryCode"},             {"DATABASE", "SQLServerActive"},
    {"DATABASE", "SQLServer"},          {"DATABASE", "SQLDatabaseName"},    {"DATABASE", "SQLUser"},
    {"DATABASE", "SQLPWD"},             {"DATABASE", "SQLTrustedConnection"}, {"PATH", "Backup"},
};

// What a settings restore keeps of the company folder's Config.ini: the register's own keys as it
// holds them (protected), those it has, and the installation's settings above as they stand (an
// empty one stays empty, so that the archive's does not come in).
QList<platform::ini::ProfileEntry> registerKeysOf(const QString &companyFolder)
{
    const QString config = AppendSlash(companyFolder) + QStringLiteral("Config.ini");
    QList<platform::ini::ProfileEntry> keys;
    for (const QString &key : registerKeyNames(companyFolder)) {
        if (const QString value = platform::ini::ReadProfileString(QStringLiteral("RKSV"), key, config); !value.isEmpty())
            keys.append({QStringLiteral("RKSV"), key, value});
    }
    for (const auto &[section, key] : InstallationKeys)
        keys.append({QLatin1String(section), QLatin1String(key),
                     platform::ini::ReadProfileString(QLatin1String(section), QLatin1String(key), config)});
    return keys;
}

// Why the files staged in stage may not go over folder: a path that is a folder in the one and a
// file in the other (a template folder an archive holds as a file would drop the folder, and the
// company could not open). Empty when every path keeps its kind.
QString kindConflict(const QString &stage, const QString &folder)
{
    const QString from = AppendSlash(stage);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = it.next().mid(from.size());
        const QFileInfo there(AppendSlash(folder) + relative);
        if (there.exists() && there.isDir() != it.fileInfo().isDir())
            return QStringLiteral("Die Sicherung enthält '%1' als %2, in '%3' ist es %4. Es wurde nichts geändert.")
                .arg(relative, it.fileInfo().isDir() ? QStringLiteral("Ordner") : QStringLiteral("Datei"),
                     QDir::toNativeSeparators(folder),
                     there.isDir() ? QStringLiteral("ein Ordner") : QStringLiteral("eine Datei"));
    }
    return QString();
}

// The staged work of a restore on the main database in stage; a refusal as the restore's failure.
ZipStatus doStagedWork(const StagedWork &work, const QString &stage)
{
    if (!work)
        return {};
    const QString main = AppendSlash(stage) + QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main);
    const QString refusal = work(main);
    // What the work's readers left beside the database (an empty log and its index) goes before it moves in.
    try {
        settle(main);
    } catch (const platform::Error &e) {
        qCWarning(lcArchives) << "could not settle" << main << e.description();
    }
    return refusal.isEmpty() ? ZipStatus{} : failure(platform::zip::ZipErrorWrite, refusal);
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

// The keys of a restore's journal that are the restore's own.
namespace Journal {
constexpr const char *Name = "Firma";
constexpr const char *What = "Art";
constexpr const char *Mask = ".Wiederherstellung_*.ini";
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

// What the user is told of a restore that a kill interrupted and the next start put right.
QString sentenceOf(const platform::file::SwapOutcome &outcome)
{
    if (!outcome.refused.isEmpty())
        return QStringLiteral("Die Datei '%1' beschreibt keine Wiederherstellung dieses Programms (%2): sie wurde nicht "
                              "ausgeführt, es wurde nichts verschoben oder gelöscht. Bitte prüfen und entfernen Sie die Datei.")
            .arg(QDir::toNativeSeparators(outcome.journal), outcome.refused);
    const QString name = outcome.record.value(QLatin1String(Journal::Name));
    const Restore what = whatOf(outcome.record.value(QLatin1String(Journal::What)));
    const QString subject = what == Restore::Connection ? QStringLiteral("Das Anlegen der Firma '%1'").arg(name)
                            : what == Restore::Databases
                                ? QStringLiteral("Die Wiederherstellung der Daten der Firma '%1'").arg(name)
                            : what == Restore::Settings
                                ? QStringLiteral("Die Wiederherstellung der Systemeinstellungen der Firma '%1'").arg(name)
                                : QStringLiteral("Die Wiederherstellung der Firma '%1'").arg(name);
    if (!outcome.failed.isEmpty())
        return subject
               + (outcome.completed ? QStringLiteral(" ist vollständig übernommen, doch '%1' kann nicht entfernt werden.")
                                    : QStringLiteral(" wurde nicht abgeschlossen und kann nicht rückgängig gemacht werden: "
                                                     "'%1' kann nicht verschoben oder entfernt werden."))
                     .arg(QDir::toNativeSeparators(outcome.failed))
               // What went before the failed step may have gone already: the user is told what
               // stays, never that nothing was deleted.
               + QStringLiteral(" Die Datei '%1' bleibt, und der nächste Start versucht es erneut.")
                     .arg(QDir::toNativeSeparators(outcome.journal));
    if (outcome.completed)
        return subject + QStringLiteral(" wurde vollständig abgeschlossen.");
    const QString earlier = what == Restore::Databases ? QStringLiteral("die Daten sind wie vor der Wiederherstellung.")
                            : what == Restore::Settings
                                ? QStringLiteral("die Systemeinstellungen sind wie vor der Wiederherstellung.")
                            : outcome.lastExisted ? QStringLiteral("die Firma ist wie vor der Wiederherstellung.")
                                                  : QStringLiteral("es wurde keine Firma angelegt.");
    return subject + QStringLiteral(" wurde nicht abgeschlossen und ist rückgängig gemacht: ") + earlier;
}

// Whether the folder at path is one the restore of journal may touch: only where the program
// itself puts the company, the company folder (a folder of the data root under the company
// name of the journal's own name), or its database folder: where the program makes it
// ("Firmen/<name>" in the data root), or the one that the Config.ini of the company folder
// itself names (never one of a staging or set-aside folder). A folder elsewhere that merely holds names the journal derives is none of the
// company's: anybody who may write there could have made them. The swap refuses a folder that
// a link leads to; a Config.ini is read only where no link leads to it either.
bool restoresFolder(const QString &dataRoot, const platform::file::SwapJournal &journal, const QString &path)
{
    const QString name = journal.record.value(QLatin1String(Journal::Name));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || QFileInfo(journal.path).fileName()
               != QStringLiteral(".Wiederherstellung_") + name + u'-' + journal.suffix + QStringLiteral(".ini"))
        return false;
    const QString root = QDir::cleanPath(QFileInfo(dataRoot).absoluteFilePath());
    const QString company = root + u'/' + name;
    // The company folder, and the database folder where the program makes it.
    if (path == company || path == root + QStringLiteral("/Firmen/") + name)
        return true;
    // Another database folder only where the company's own settings in its own folder name it:
    // a staging or set-aside folder left from an earlier run, and what it holds, may be anybody's
    // of the group, made to name any folder.
    const QString config = company + QStringLiteral("/Config.ini");
    if (!platform::file::LinkOnPath(config, root).isEmpty())
        return false;
    const QString database = platform::ini::ReadProfileString(QStringLiteral("PATH"), QStringLiteral("Database"), config);
    return !database.isEmpty() && QDir::isAbsolutePath(database) && QDir::cleanPath(database) == path;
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

bool IsCompanyFolderFile(const QString &name)
{
    return platform::zip::MatchesMask(name, QLatin1String(Constants::CompanyFolderMasks))
           && !platform::zip::MatchesMask(name, QLatin1String(Constants::DatabaseFolderDatabases))
           && !platform::zip::MatchesMask(name, QLatin1String(Constants::DatabaseFolderSettings))
           && !platform::zip::MatchesMask(name, QLatin1String(Constants::TransientMasks));
}

QString DataArchiveName(const QDateTime &moment, const QString &companyName, int attempt)
{
    return QStringLiteral("Backup_") + (companyName.isEmpty() ? QString() : companyName + QLatin1Char('_'))
           + GermanFormat::Format(moment.time(), QStringLiteral("hhnnss")) + QLatin1Char('_')
           + GermanFormat::Format(moment.date(), QStringLiteral("ddmmyyyy"))
           + (attempt > 1 ? QLatin1Char('_') + QString::number(attempt) : QString()) + QStringLiteral(".zip");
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

QString ArchiveFault(const QString &folder, const QString &fileName, const QString &entryName)
{
    const QString path = AppendSlash(folder) + fileName;
    // Its directory and headers first, the password on its first entries: nothing is unpacked to
    // tell, and an archive of countless entries costs the list no more than a backup does.
    platform::zip::ZipOptions listing = options({});
    listing.openAtMost = Constants::ListedEntriesOpened;
    if (const platform::zip::ZipStatus inspected =
            platform::zip::InspectArchive(path, InstallationSettings::ArchivePassword(), listing);
        !inspected)
        return inspected.message;
    // Then the data of the database it is restored for, read to the size it declares (nothing
    // written): damaged books are named here, not half way through a restore.
    if (const platform::zip::ZipStatus read =
            platform::zip::CheckArchive(path, InstallationSettings::ArchivePassword(), entryName);
        !read)
        return read.message;
    const auto entries = platform::zip::ListEntries(path);
    if (!entries)
        return QStringLiteral("Das Archiv %1 konnte nicht gelesen werden.").arg(fileName);
    for (const platform::zip::ZipEntryInfo &entry : *entries) {
        if (!entry.isDirectory && entry.name.toUpper() == entryName.toUpper())
            return QString();
    }
    return QStringLiteral("Das Archiv %1 enthält keine Datenbank '%2'.").arg(fileName, entryName);
}

bool IsCompanyArchive(const QString &folder, const QString &fileName, const QString &prefix, const QString &entryName)
{
    return fileName.left(7).toUpper() == prefix.toUpper() && ArchiveFault(folder, fileName, entryName).isEmpty();
}

QList<QFileInfo> FindArchives(const QString &folder, const QString &prefix, const QString &entryName,
                              const std::function<void(int done, int total)> &step,
                              QList<std::pair<QFileInfo, QString>> *refused)
{
    QList<QFileInfo> found;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return found;
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden, QDir::Name);
    int done = 0;
    for (const QFileInfo &file : files) {
        if (file.fileName().left(7).toUpper() == prefix.toUpper()) {
            if (const QString fault = ArchiveFault(folder, file.fileName(), entryName); fault.isEmpty())
                found << file;
            else if (refused)
                refused->append({file, fault});
        }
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

namespace {

void settleAll(const QStringList &databaseFiles)
{
    for (const QString &file : databaseFiles) {
        try {
            settle(file);
        } catch (const platform::Error &e) {
            // Not a database of ours (or damaged): it is archived as it lies.
            qCWarning(lcArchives) << "could not settle" << file << e.description();
        }
    }
}

// The databases an archive packs, held closed from this check until the archive is written
// (held.release() or its end) and settled meanwhile: a program that opens one while it is
// packed is refused, and the archive holds a state that existed. Refused (nothing held) while
// one is in use or cannot be held.
ZipStatus holdForPacking(QStringList databases, ado::ClosedHold &held)
{
    for (QString &file : databases)
        file = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    // The company folder may be the database folder: each once.
    databases.removeDuplicates();
    QString inUse;
    QString reason;
    if (!held.hold(databases, &inUse, &reason))
        return inUse.isEmpty() ? failure(platform::zip::ZipErrorWrite, reason) : stillOpen(inUse);
    settleAll(databases);
    return {};
}

} // namespace

bool SettleDatabases(const QStringList &databaseFiles, QString *inUse)
{
    for (const QString &file : databaseFiles) {
        if (ado::isInUse(file)) {
            if (inUse)
                *inUse = file;
            return false;
        }
    }
    settleAll(databaseFiles);
    return true;
}

ZipStatus WriteDataArchive(const QString &archivePath, const QString &databaseFolder, const Progress &progress,
                           const QString &companyFolder, const QString &owner)
{
    QStringList databases = DatabaseFiles(databaseFolder, true);
    if (!companyFolder.isEmpty())
        databases += DatabaseFiles(companyFolder, false);
    ado::ClosedHold held;
    if (const ZipStatus holding = holdForPacking(databases, held); !holding)
        return holding;
    platform::zip::ZipOptions zip = options(progress);
    zip.comment = owner;
    // Every data archive has its own name: it never replaces another backup.
    zip.keepExisting = true;
    if (!companyFolder.isEmpty()) {
        // As the folder walk: a link (one another account of the group put there, leading to its
        // own private files) is no file of the company's and is never packed.
        const QDir company(companyFolder);
        for (const QString &name : company.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
            if (IsCompanyFolderFile(name))
                zip.alsoPack.append({company.filePath(name), QLatin1String(Constants::CompanyFolderEntry) + QLatin1Char('/') + name});
        }
    }
    // What belongs to a company folder is no database's: where the two are one folder, the archive
    // holds the company folder's files under CompanyFolderEntry only, and a company folder's own
    // files (settings, DEP, units) left in a database folder stay out.
    const bool oneFolder = !companyFolder.isEmpty() && withoutSlash(companyFolder) == withoutSlash(databaseFolder);
    zip.leaveOut = [oneFolder](const QString &relative) {
        return !relative.contains(u'/')
               && (oneFolder ? IsCompanyFolderFile(relative)
                             : platform::zip::MatchesMask(relative, QLatin1String(Constants::CompanyFolderOwnMasks)));
    };
    return platform::zip::CompressFolder(archivePath, databaseFolder, QStringLiteral("*.*"), true, zip);
}

ZipStatus WriteNewDataArchive(const QString &backupFolder, const QString &companyName, const QDateTime &moment,
                              const QString &databaseFolder, const Progress &progress, const QString &companyFolder,
                              const QString &owner, QString *archivePath)
{
    ZipStatus status;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        *archivePath = AppendSlash(backupFolder) + DataArchiveName(moment, companyName, attempt);
        if (QFileInfo::exists(*archivePath) || QFileInfo(*archivePath).isSymLink())
            continue;
        status = WriteDataArchive(*archivePath, databaseFolder, progress, companyFolder, owner);
        if (status.code != platform::zip::ZipErrorExists)
            return status;
    }
    return status ? failure(platform::zip::ZipErrorExists,
                            QStringLiteral("Im Ordner '%1' ist kein Name für die Sicherung mehr frei.")
                                .arg(QDir::toNativeSeparators(backupFolder)))
                  : status;
}

ZipStatus AddSystemFiles(const QString &archivePath, const QString &companyFolder, const QString &mask,
                         const Progress &progress, const QString &owner)
{
    ado::ClosedHold held;
    if (QStringList(mask.split(QLatin1Char(';'))).contains(QLatin1String("*.mdb"), Qt::CaseInsensitive)) {
        if (const ZipStatus holding = holdForPacking(DatabaseFiles(companyFolder, false), held); !holding)
            return holding;
    }
    platform::zip::ZipOptions zip = options(progress);
    zip.comment = owner;
    // The books are no settings, also where the company folder holds them.
    zip.leaveOut = [](const QString &relative) {
        return platform::zip::MatchesMask(relative, QLatin1String(Constants::DatabaseFolderDatabases));
    };
    return platform::zip::CompressFolder(archivePath, companyFolder, mask, false, zip);
}

QStringList RemoveStagingLeftovers(const QString &folder)
{
    return platform::file::RemoveStagingLeftovers(
        folder, platform::file::StagesOfJournals(InstallationSettings::DataRoot(), QLatin1String(Journal::Mask)));
}

ZipStatus UnpackInto(const QString &archivePath, const QString &targetFolder, const Progress &progress,
                     const QString &mainDatabase, const StagedWork &beforeMoving)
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
    platform::file::MakePrivateFolder(staging.path());
    const platform::file::WorkLock working(staging.path());
    if (!QFileInfo(staging.path()).isDir()) {
        cleanUp();
        return failure(platform::zip::ZipErrorWrite, QStringLiteral("Im Ordner '%1' kann nicht geschrieben werden.")
                                                         .arg(QDir::toNativeSeparators(target)));
    }
    const QString stage = AppendSlash(staging.path());
    const bool data = mainDatabase == QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main);
    const bool settings = mainDatabase == QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Settings);
    // The register's keys as they are before anything of the archive comes in.
    const QList<platform::ini::ProfileEntry> registerKeys = settings ? registerKeysOf(target) : QList<platform::ini::ProfileEntry>();
    ZipStatus status = platform::zip::Extract(archivePath, stage, QStringLiteral("*"), options(progress));
    if (!status) {
        staging.remove();
        cleanUp();
        return status;
    }
    QString reason;
    const QString fault = companyFolderEntryFault(stage);
    if (!fault.isEmpty() || (!mainDatabase.isEmpty() && !takeMainDatabase(stage, mainDatabase, &reason, data))) {
        staging.remove();
        cleanUp();
        return failure(fault.isEmpty() ? platform::zip::ZipErrorNoFiles : platform::zip::ZipErrorDamaged,
                       fault.isEmpty() ? reason : fault);
    }
    // The company folder's files of a data archive are the company's, not the database folder's,
    // and a settings archive brings back no books and keeps the register's units and keys.
    if ((data && !takeDatabaseFolderSettings(stage, &reason))
        || (!mainDatabase.isEmpty() && !leaveOutForeignFiles(stage, data, &reason, settings ? target : QString()))
        || (settings && !registerKeys.isEmpty()
            && !platform::ini::WriteProfileStrings(registerKeys, stage + QStringLiteral("Config.ini"), &reason))) {
        staging.remove();
        cleanUp();
        return failure(platform::zip::ZipErrorWrite, reason);
    }
    platform::file::RemoveTree(stage + QLatin1String(Constants::CompanyFolderEntry));
    for (const QString &database : DatabaseFiles(stage, true)) {
        if (const ZipStatus intact = integrityOf(stage, database.mid(stage.size())); !intact) {
            staging.remove();
            cleanUp();
            return intact;
        }
    }
    if (const QString conflict = kindConflict(stage, target); !conflict.isEmpty()) {
        staging.remove();
        cleanUp();
        return failure(platform::zip::ZipErrorDamaged, conflict);
    }
    if (const ZipStatus worked = doStagedWork(beforeMoving, stage); !worked) {
        staging.remove();
        cleanUp();
        return worked;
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
    // No database another program has open is replaced under it: from here to the last file
    // the databases about to be replaced are held closed.
    QStringList replaced;
    for (const QString &relative : std::as_const(files)) {
        if (relative.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) && QFileInfo::exists(target + relative))
            replaced << target + relative;
    }
    ado::ClosedHold closed;
    QString inUse;
    if (!replaced.isEmpty() && !closed.hold(replaced, &inUse, &reason))
        return inUse.isEmpty() ? failure(platform::zip::ZipErrorWrite, reason) : stillOpen(inUse);
    for (const QString &relative : std::as_const(files)) {
        const QString destination = target + relative;
        if (relative.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            removeJournals(destination);
        // A file it replaces keeps its owner and permissions, a new one gets the folder's sharing (a
        // secret, unpacked for its owner alone, the group's in a folder the group shares).
        if (!platform::file::ReplaceWithFile(stage + relative, destination, &reason))
            return failure(platform::zip::ZipErrorWrite, QStringLiteral("Die Datei '%1' konnte nicht ersetzt werden: %2")
                                                             .arg(QDir::toNativeSeparators(destination), reason));
    }
    return status;
}

ZipStatus RestoreCompany(const QString &archivePath, const QString &databaseFolder, const QString &companyFolder,
                         const Progress &progress, Restore what, const StagedWork &beforeSeal)
{
    const QString database = withoutSlash(databaseFolder);
    const QString company = withoutSlash(companyFolder);
    const QString root = QFileInfo(company).absolutePath() + QLatin1Char('/');
    const QString name = QFileInfo(company).fileName();
    FinishInterruptedRestores(root);

    // The layouts the company selection and the wizard allow: the database folder beside the
    // company folder, the two one folder (the data root chosen as the database path), or the
    // database folder inside the company folder. Where the databases lie in the company folder,
    // a company restore moves that folder as one, the databases in it.
    const bool within = database == company || database.startsWith(company + QLatin1Char('/'));
    if (company.startsWith(database + QLatin1Char('/')))
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Firmenordner '%1' liegt im Datenbankordner '%2': so kann keine Firma "
                                      "wiederhergestellt werden.")
                           .arg(QDir::toNativeSeparators(company), QDir::toNativeSeparators(database)));
    const bool companyExisted = QFileInfo(company).isDir();
    // Books whose register signed in another company folder go on there, never in a second chain.
    if (what == Restore::Connection) {
        if (const QString refusal = RestoreChecks::SecondChainRefusal(company, database, mdlDezuzorurodu50::ComputerName());
            !refusal.isEmpty())
            return failure(platform::zip::ZipErrorWrite, refusal);
    }
    // The register's keys as they are before anything of the archive comes in: a settings
    // restore keeps them, as it keeps the register's units and DEP.
    const QList<platform::ini::ProfileEntry> registerKeys =
        what == Restore::Settings ? registerKeysOf(company) : QList<platform::ini::ProfileEntry>();
    const bool movesDatabase = (what == Restore::Company && !within) || what == Restore::Databases;
    const bool movesCompany = what != Restore::Databases;
    // The folder whose own files stay beside the archive's, and whose databases must be closed:
    // also a company folder that holds the databases and is there already.
    const QString overlaid = what == Restore::Databases ? database
                             : what == Restore::Settings || (within && companyExisted) ? company
                                                                                        : QString();
    const QFileInfo existing(database);
    const bool databaseWasEmpty = existing.isDir() && QDir(database).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (what == Restore::Company && existing.exists() && !databaseWasEmpty)
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Datenbankordner '%1' ist nicht leer.").arg(QDir::toNativeSeparators(database)));
    if (!overlaid.isEmpty() && !QFileInfo(overlaid).isDir())
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Ordner '%1' ist nicht vorhanden.").arg(QDir::toNativeSeparators(overlaid)));
    if (const QString inUse = overlaid.isEmpty() ? QString() : databaseInUse(overlaid); !inUse.isEmpty())
        return stillOpen(inUse);
    // A folder that holds a share mounted in it cannot be swapped whole, nor its files replaced
    // across the share's edge: the restore is refused before anything is written.
    for (const QString &folder : {movesDatabase ? database : QString(), movesCompany ? company : QString()}) {
        if (const QString mount = folder.isEmpty() ? QString() : platform::file::MountBelow(folder); !mount.isEmpty())
            return failure(platform::zip::ZipErrorWrite,
                           QStringLiteral("Im Ordner '%1' ist ein anderes Laufwerk eingehängt ('%2'): der Ordner kann "
                                          "nicht wiederhergestellt werden. Bitte hängen Sie es für die Wiederherstellung "
                                          "aus.")
                               .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(mount)));
    }
    if (what == Restore::Databases && !platform::file::CanStageBeside(database)) {
        // Nothing can swap the folder as a whole: its files are replaced one by one.
        qCWarning(lcArchives) << "restored file by file, no folder can be made beside" << database;
        return UnpackInto(archivePath, databaseFolder, progress, QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main),
                          beforeSeal);
    }
    // An empty database folder that nothing can be made beside (a share mounted as the folder,
    // a parent that may not be written) takes the databases staged inside it, one by one.
    const bool inside = what == Restore::Company && databaseWasEmpty && !platform::file::CanStageBeside(database);

    // A company folder that nothing can be made beside (a share mounted as the folder, a parent
    // that may not be written): the settings are replaced file by file, an empty one takes the
    // company staged inside it; any other cannot be replaced whole and is refused.
    bool companyInside = false;
    if (movesCompany && companyExisted && !platform::file::CanStageBeside(company)) {
        if (what == Restore::Settings) {
            qCWarning(lcArchives) << "restored file by file, no folder can be made beside" << company;
            ZipStatus status = UnpackInto(archivePath, companyFolder, progress,
                                          QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Settings));
            QString reason;
            if (status
                && !platform::ini::WriteProfileStrings(
                    {{QStringLiteral("PATH"), QStringLiteral("Database"), AppendSlash(database)}},
                    AppendSlash(company) + QStringLiteral("Config.ini"), &reason))
                status = failure(platform::zip::ZipErrorWrite, reason);
            return status;
        }
        companyInside = !within && QDir(company).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (!companyInside)
            return failure(platform::zip::ZipErrorWrite,
                           QStringLiteral("Der Firmenordner '%1' kann nicht als Ganzes ersetzt werden: daneben kann kein "
                                          "Ordner angelegt werden.")
                               .arg(QDir::toNativeSeparators(company)));
    }

    // The databases move into place first, the company folder last: a company is listed only once whole.
    QList<platform::file::FolderSwap::Folder> folders;
    if (movesDatabase)
        folders.append({database, QStringLiteral("Datenbanken"), inside});
    if (movesCompany)
        folders.append({company, QStringLiteral("Firmenordner"), companyInside});
    platform::file::FolderSwap swap(root, QStringLiteral(".Wiederherstellung_") + name, folders,
                                    {{QLatin1String(Journal::Name), name}, {QLatin1String(Journal::What), nameOf(what)}});
    swap.observeSteps([](const QString &step) { reached(step.toUtf8().constData()); });
    QString reason;
    if (!swap.begin(&reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    // Whatever fails from here on is undone as a kill would be at the next start.
    const QString companyStage = movesCompany ? swap.stage(folders.size() - 1) : QString();
    // The staged company names its database folder from the start: a start after a kill puts
    // right only a database folder the company names (restoresFolder), and the archive's own
    // settings come in later.
    if (movesCompany && movesDatabase
        && !platform::ini::WriteProfileStrings({{QStringLiteral("PATH"), QStringLiteral("Database"), AppendSlash(database)}},
                                               companyStage + QStringLiteral("/Config.ini"), &reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    // The databases of a company folder that holds them are staged in its staging folder.
    const QString databaseStage = movesDatabase ? swap.stage(0)
                                  : within      ? companyStage + database.mid(company.size())
                                                : QString();
    if (databaseStage != companyStage && !databaseStage.isEmpty() && !movesDatabase
        && !platform::file::MakeFolder(databaseStage, &reason))
        return failure(platform::zip::ZipErrorWrite, reason);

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
            return status;
        reached("entpackt");
        // Without its main database the company could not open; found as the list of archives finds it.
        if (!takeMainDatabase(archiveStage,
                              QLatin1String(what == Restore::Settings ? mdlDezuzorurodu50::DatabaseFiles::Settings
                                                                      : mdlDezuzorurodu50::DatabaseFiles::Main),
                              &reason, what != Restore::Settings))
            return failure(platform::zip::ZipErrorNoFiles, reason);
        if (what != Restore::Settings) {
            if (const QString fault = companyFolderEntryFault(archiveStage); !fault.isEmpty())
                return failure(platform::zip::ZipErrorDamaged, fault);
        }
        for (const QString &file : DatabaseFiles(archiveStage, true)) {
            if (const ZipStatus intact = integrityOf(archiveStage, file.mid(archiveStage.size())); !intact)
                return intact;
        }
    }
    const QString carried = databaseStage + QLatin1Char('/') + QLatin1String(Constants::CompanyFolderEntry);
    // The company folder's files of a data archive are the company's, not the database folder's,
    // whatever layout it came from: an archive of the one-folder layout holds them at its top too.
    if (what == Restore::Databases || (what == Restore::Company && QFileInfo(carried).isDir())) {
        if (!takeDatabaseFolderSettings(databaseStage, &reason) || !leaveOutForeignFiles(databaseStage, true, &reason))
            return failure(platform::zip::ZipErrorWrite, reason);
    }
    if (what == Restore::Databases) {
        platform::file::RemoveTree(carried);
    } else if (what == Restore::Settings) {
        // A settings archive brings back no books, also where the company folder holds them, and
        // never another signature unit in place of the register's.
        if (!leaveOutForeignFiles(companyStage, false, &reason, company))
            return failure(platform::zip::ZipErrorWrite, reason);
    } else if (what == Restore::Company && QFileInfo(carried).isDir()) {
        if (!takeCompanyFiles(carried, companyStage, &reason))
            return failure(platform::zip::ZipErrorWrite, reason);
    } else {
        status = platform::zip::Extract(gAppPath + QStringLiteral("DefConfig.zip"), companyStage, QStringLiteral("*"),
                                        options({}));
        if (!status)
            return status;
    }
    if (!overlaid.isEmpty()) {
        const QString stage = what == Restore::Databases ? databaseStage : companyStage;
        if (const QString conflict = kindConflict(stage, overlaid); !conflict.isEmpty())
            return failure(platform::zip::ZipErrorDamaged, conflict);
        // A database that stays keeps what a killed program left in its log.
        for (const QString &file : DatabaseFiles(overlaid, true)) {
            if (!QFileInfo::exists(stage + file.mid(overlaid.size()))
                && (QFileInfo::exists(file + QStringLiteral("-wal")) || QFileInfo::exists(file + QStringLiteral("-journal"))))
                SettleDatabases({file});
        }
        // Lock files and journals stay behind: the databases are closed, and what a killed
        // program left in a database's log was folded into it first.
        const auto transient = [](const QString &entry) {
            return platform::zip::MatchesMask(entry, QLatin1String(Constants::TransientMasks));
        };
        if (!platform::file::TakeTheRest(overlaid, stage, transient, &reason))
            return failure(platform::zip::ZipErrorWrite, reason);
        reached("ergänzt");
    }
    // The units of the restored settings, the archive's and the register's own that stay, are
    // their owner's alone (and the group's in a data root the group shares).
    if (what == Restore::Settings && !keepSecretsPrivate(companyStage, &reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    // What the restore writes into the books goes in with them, before the staging is sealed.
    if (what == Restore::Databases) {
        if (const ZipStatus worked = doStagedWork(beforeSeal, databaseStage); !worked)
            return worked;
    }
    // A company made from an archive backs up into its own data root's folder (the start sets it
    // where none is set), not into the folder of the company the archive was made of.
    const QList<platform::ini::ProfileEntry> ownBackup =
        what == Restore::Company ? QList<platform::ini::ProfileEntry>{{QStringLiteral("PATH"), QStringLiteral("Backup"), QString()}}
                                 : QList<platform::ini::ProfileEntry>();
    if (movesCompany
        && !platform::ini::WriteProfileStrings(
            QList<platform::ini::ProfileEntry>{{QStringLiteral("PATH"), QStringLiteral("Database"), AppendSlash(database)}}
                + registerKeys + ownBackup,
            companyStage + QStringLiteral("/Config.ini"), &reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    if (!swap.seal(&reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    reached("bereit");
    // From this last look at the databases to the exchange no program opens one: a program that
    // opened one meanwhile keeps the folder as it is, one that opens one now is refused at once
    // (3045) and opens the restored folder once the hold ends.
    ado::ClosedHold closed;
    QString inUse;
    if (!overlaid.isEmpty() && !closed.hold(DatabaseFiles(overlaid, true), &inUse, &reason))
        return inUse.isEmpty() ? failure(platform::zip::ZipErrorWrite, reason) : stillOpen(inUse);
    reached("gesperrt");
    // Into place: the databases, then the company folder, each in one step.
    if (!swap.commit(&reason))
        return failure(platform::zip::ZipErrorWrite, reason);
    return status;
}

QStringList FinishInterruptedRestores(const QString &dataRoot)
{
    QStringList said;
    const auto owns = [dataRoot](const platform::file::SwapJournal &journal, const QString &path) {
        return restoresFolder(dataRoot, journal, path);
    };
    for (const platform::file::SwapOutcome &outcome :
         platform::file::FinishInterruptedSwaps(dataRoot, QLatin1String(Journal::Mask), owns)) {
        said << sentenceOf(outcome);
        qCInfo(lcArchives) << said.last();
    }
    return said;
}

QString MissingKeyFor(const QString &companyFolder)
{
    const QString config = AppendSlash(companyFolder) + QStringLiteral("Config.ini");
    for (const QString &key : registerKeyNames(companyFolder)) {
        const QString stored = platform::ini::ReadProfileString(QStringLiteral("RKSV"), key, config);
        if (InstallationSecret::IsProtected(stored) && InstallationSecret::Reveal(stored).isEmpty())
            return InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    }
    return QString();
}

QString MissingKeyText(const QString &keyFile)
{
    return StartupDialogs::Paragraphs(
        {QStringLiteral("Die geschützten RKSV Einstellungen der Firma (Schlüssel der Kasse, Kennwörter der "
                        "Signatureinheiten) können mit dem Schlüssel dieser Installation nicht gelesen werden."),
         QStringLiteral("Legen Sie die Datei '%1' der gesicherten Installation wieder an diesen Platz, bevor Sie die "
                        "Kasse öffnen.")
             .arg(QDir::toNativeSeparators(keyFile))});
}

namespace Internal {

void ReachStepForTesting(std::function<void(const QString &step)> step)
{
    stepHook() = std::move(step);
}

void ExchangeFoldersForTesting(bool possible)
{
    platform::file::Internal::ExchangeFoldersForTesting(possible);
}

} // namespace Internal

} // namespace CompanyArchives
