#pragma once

#include <FolderSwap.h>
#include <ZipArchive.h>

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The archive side of a company: backups written, backups recognised and archives unpacked
// into a company's folders. Every archive carries the installation's archive password.
namespace CompanyArchives {

namespace Constants {
constexpr const char *BackupPrefix = "BACKUP_";
constexpr const char *KonfigPrefix = "KONFIG_";
constexpr const char *MainDatabaseEntry = "DBVYXKASSE50.MDB";
constexpr const char *SettingsEntry = "SETTINGS.MDB";
// Never archived: lock files and the journals of databases, which belong to the moment, the
// file routine's temporaries, and the folders a restore stages its files in.
constexpr const char *TransientMasks = "*.ldb;*-wal;*-shm;*-journal;*.vyx-temp;.entpacken-*";
// The files of a company folder that the company needs to go on where it stopped: its
// settings, its databases (settings, orders, each register's DEP) and the registers'
// signature units.
constexpr const char *CompanyFolderMasks = "*.ini;*.mdb;Signatur_*.p12";
// The databases of a database folder, also where it is one folder with the company folder: no
// settings archive holds them, and no settings restore brings them back.
constexpr const char *DatabaseFolderDatabases = "dbVyxKasse50.mdb;dbVyxInventur.mdb";
// The settings the program reads from the database folder (the voucher server's, the protection
// password), shared by the companies and stations on it: a data archive carries them at its top
// in every layout, and a restore brings them back into the database folder, never into a
// company folder that is not the database folder.
constexpr const char *DatabaseFolderSettings = "GlobalConfig.ini;Def.ini";
// The files a company folder always holds of its own, never a database folder's: what a data
// restore leaves out of the database folder also from an archive that carries no company folder.
constexpr const char *CompanyFolderOwnMasks = "Config.ini;OposConfig.ini;Settings.mdb;Order.mdb;dbDEP_*.mdb;Signatur_*.p12";
// Among them the secrets, readable by their owner alone once unpacked.
constexpr const char *SecretMasks = "Signatur_*.p12";
// The folder of a data archive that holds the files of the company folder.
constexpr const char *CompanyFolderEntry = ".Firmenordner";
// The names of the folders a restore stages its files in until they move into place.
constexpr const char *StagingPrefix = platform::file::SwapNames::StagingPrefix;
// What an archive may declare unpacked before a restore or the list refuses it: more than a
// shop's company holds, or packed tighter than its databases are (above 64 MiB).
constexpr qint64 MaxUnpackedBytes = qint64(16) * 1024 * 1024 * 1024;
constexpr int MaxPackingRatio = 200;
// More entries than a shop's company holds (databases, settings, templates, pictures, documents):
// an archive with more is named, not read through.
constexpr int MaxEntries = 100000;
// What the list of archives reads of each, so that its work per archive stays bounded: the
// password on this many entries, the data of the database it looks for. A restore reads the rest
// and changes nothing where any of it fails.
constexpr int ListedEntriesOpened = 64;
} // namespace Constants

// Whole percentages of an archive operation.
using Progress = std::function<void(int percent)>;

// Whether name, a file at the top of a company folder, is the company folder's own
// (CompanyFolderMasks, but none of the databases and settings of a database folder that is one
// folder with it): what a data archive carries under CompanyFolderEntry, and in the layout where
// the two are one folder nowhere else.
bool IsCompanyFolderFile(const QString &name);

// Work a restore does on the databases it staged before they move into place, so that the swap
// brings them in with it or not at all: called with the staged main database's path; a reason
// for the user refuses the restore (nothing changes), empty lets it go on.
using StagedWork = std::function<QString(const QString &stagedMainDatabase)>;

// "Backup_" company "_" hhmmss "_" ddmmyyyy ".zip" for that moment (the attempt after the first
// adds "_" attempt: a name taken already), and "Konfig_" company "_" computer ".zip" (two
// companies backed up into one folder keep an archive each).
QString DataArchiveName(const QDateTime &moment, const QString &companyName = QString(), int attempt = 1);
QString SystemArchiveName(const QString &companyName, const QString &computerName);

// How the company's archives are written and read: the archive password, the secrets
// unpacked for their owner alone, the transient files left out.
platform::zip::ZipOptions ArchiveOptions(const Progress &progress);

// Removes from folder what backups killed while writing left there: the hidden temporary
// files of data and system archives (".Backup_143205_15122020.zip.k3x9a") that no backup
// still writes, here or on another station. Gives the names removed.
QStringList RemoveBackupLeftovers(const QString &folder);

// An archive of folder that the restore offers: its name begins with prefix (any letter
// case), it opens, keeps to the limits above, its first entries (ListedEntriesOpened) open with
// the archive password and the database entryName reads back whole (nothing is unpacked to
// tell), and one entry at its top is named entryName (any letter case). Any failure gives false.
bool IsCompanyArchive(const QString &folder, const QString &fileName, const QString &prefix,
                      const QString &entryName);

// Why the archive fileName of folder cannot be restored (damaged or cut short, another
// password, beyond the limits, without the entry entryName at its top), for the user; empty
// when IsCompanyArchive would accept it whatever its name.
QString ArchiveFault(const QString &folder, const QString &fileName, const QString &entryName);

// The archives (*.zip) of folder that IsCompanyArchive accepts, newest first. step(done,
// total) runs after each archive looked at. Empty when the folder cannot be read. Those whose
// name has the prefix but that cannot be restored go into refused (given), with the reason.
QList<QFileInfo> FindArchives(const QString &folder, const QString &prefix, const QString &entryName,
                              const std::function<void(int done, int total)> &step,
                              QList<std::pair<QFileInfo, QString>> *refused = nullptr);

// The database files (*.mdb) of a folder, with its sub-folders when recursive.
QStringList DatabaseFiles(const QString &folder, bool recursive);

// Brings each database file to a state that may be copied: what a closed connection left in
// its write-ahead log goes into the file. A database another program holds open (a live
// lock) is not touched and makes the result false, naming it in inUse; a stale lock does
// not count.
bool SettleDatabases(const QStringList &databaseFiles, QString *inUse = nullptr);

// The data archive: every file of databaseFolder and its sub-folders, relative to it, with
// the databases settled first and their locks and journals left out; with companyFolder
// given, also the files of the company folder that CompanyFolderMasks names, under
// CompanyFolderEntry, so that the archive alone makes the company again. Refused
// (ZipErrorWrite, nothing written) while a database of either folder is in use; from that check
// until the archive is written the databases are held closed (ado::ClosedHold): a program that
// opens one meanwhile is refused, so that the archive holds a state that existed. owner is the
// archive's comment that names its company (RestoreChecks::OwnerComment).
platform::zip::ZipStatus WriteDataArchive(const QString &archivePath, const QString &databaseFolder,
                                          const Progress &progress, const QString &companyFolder = QString(),
                                          const QString &owner = QString());

// The data archive as WriteDataArchive writes it, into backupFolder under the first name of
// DataArchiveName for companyName and moment that no file has: an archive already there, also
// one another program writes meanwhile, is never replaced. *archivePath gets the file written.
platform::zip::ZipStatus WriteNewDataArchive(const QString &backupFolder, const QString &companyName,
                                             const QDateTime &moment, const QString &databaseFolder,
                                             const Progress &progress, const QString &companyFolder,
                                             const QString &owner, QString *archivePath);

// Writes the system archive anew with the files of companyFolder matching mask ("*.ini;*.mdb";
// no sub-folders), in one write: nothing of an earlier archive of the name is kept, and a
// failure leaves that earlier archive as it was. Databases are settled first and held closed
// until the archive is written, as for WriteDataArchive; one in use refuses the step. owner as
// for WriteDataArchive.
platform::zip::ZipStatus AddSystemFiles(const QString &archivePath, const QString &companyFolder,
                                        const QString &mask, const Progress &progress,
                                        const QString &owner = QString());

// Unpacks every entry of the archive below targetFolder (made when missing), replacing
// files of the same name. Nothing reaches targetFolder until the whole archive is unpacked
// into a temporary folder and every database in it passes SQLite's integrity check; then
// the files move in by renaming, and old journals beside a replaced database are removed
// first, so that they are never applied to the restored file. An archive that is damaged,
// unsafe or opens with another password leaves targetFolder as it was; the status message
// says why. With mainDatabase given, the archive must hold that database at its top (in any
// letter case; it is unpacked under that name).
// beforeMoving (given) runs on the staged main database before anything moves in.
platform::zip::ZipStatus UnpackInto(const QString &archivePath, const QString &targetFolder,
                                    const Progress &progress, const QString &mainDatabase = QString(),
                                    const StagedWork &beforeMoving = {});

// Removes from folder the staging folders (StagingPrefix) that restores killed while they
// ran left there, except one a restore still works in and one a restore journal of the data
// root still names. Gives the names removed.
QStringList RemoveStagingLeftovers(const QString &folder);

// What a restore brings into place.
enum class Restore {
    // A company from a data archive (or a template database): the databases into
    // databaseFolder, which must be missing or empty, and into companyFolder the company's files
    // that the archive carries (CompanyFolderEntry; the template "DefConfig.zip" for an archive
    // without them). An empty database folder that nothing can be made beside (a share mounted
    // as the folder, a parent that may not be written) takes the databases staged inside it,
    // moved in one by one; a restore killed meanwhile leaves it empty again.
    Company,
    // A data archive over the databases of an existing company: databaseFolder afterwards holds
    // its own files with those of the archive in place of the ones of the same name; the
    // company folder stays as it is. A database folder that nothing can be made beside (a
    // share mounted as the folder itself, a parent that may not be written) cannot be swapped
    // whole: there the files are replaced one by one, as UnpackInto does.
    Databases,
    // A system archive over the company folder of an existing company, the same way (file by
    // file where the company folder is a share mounted as the folder).
    Settings,
    // No archive: companyFolder from the template "DefConfig.zip" for the databases already in
    // databaseFolder.
    Connection,
};

// Puts a company, its databases or its settings back from an archive (see Restore), with
// [PATH] Database of its Config.ini naming databaseFolder wherever the company folder moves.
// Whole or not at all: every folder that changes is made complete and checked in a staging
// folder beside it (the archive unpacked, the databases passing SQLite's integrity check, the
// folder's other files taken over), then moves into place by one rename or exchange, the
// company folder last, so that a company is listed only once whole. The databases of a folder
// that is replaced must be closed, before and at the moment it moves: from the last look at them
// to the exchange they are held closed (a program opening one meanwhile is refused at once, 3045). The layouts the
// company selection and the wizard allow are restored whole: the database folder beside the
// company folder, the two one folder, or the database folder inside the company folder (which
// then moves as one); a company folder inside the database folder is refused. A company folder
// that is a share mounted as the folder takes a company staged inside it where it is empty;
// otherwise only its settings can be restored (file by file). A journal in the data root
// (the company folder's parent) lets FinishInterruptedRestores put right what a killed restore
// left. An archive that is damaged or opens with another password changes nothing; the status
// message says why. Whatever the layout the archive came from, a data restore brings into the
// database folder only what belongs to the databases (never the company folder's settings, DEP
// files or signature units that an archive of the one-folder layout holds at its top), and a
// settings restore never the databases of a database folder. beforeSeal (given) runs on the
// staged main database of a data restore before the staging is sealed.
platform::zip::ZipStatus RestoreCompany(const QString &archivePath, const QString &databaseFolder,
                                        const QString &companyFolder, const Progress &progress,
                                        Restore what = Restore::Company, const StagedWork &beforeSeal = {});

// What restores killed while they ran left in dataRoot, put right: a restore whose last step
// was done is kept whole, any other goes back to what was there before (no company, or the
// company, its databases or its settings as they were), and the staging folders go. A journal
// is acted on only where it names the company folder of its own name and the database folder
// that company's settings name, under the names its own name derives; any other is left alone
// and named. A journal whose putting right fails at a step stays, with every folder it names,
// for the next start. Gives for each a sentence for the user; empty when there was nothing to do.
QStringList FinishInterruptedRestores(const QString &dataRoot);

// The key file to put back when companyFolder's Config.ini holds protected RKSV settings (the
// register key, the signature units' passwords) that this installation's key cannot read:
// its full path; empty when every one can be read.
QString MissingKeyFor(const QString &companyFolder);
// What the user is told of that key file, after a restore and when the register starts without it.
QString MissingKeyText(const QString &keyFile);

namespace Internal {
// How tests stop a restore at each of its steps: step is called with the name of each step
// as it is reached ("Journal", "entpacken", "entpackt", "ergänzt", "bereit", "gesperrt" (the
// databases that stay held closed), "Datenbanken beiseite", "Datenbanken", "Firmenordner
// beiseite", "Firmenordner"). An empty function ends it.
void ReachStepForTesting(std::function<void(const QString &step)> step);
// As on a file system that cannot swap two folders in one step (network shares): false makes
// every restore over an existing folder move the old one aside first.
void ExchangeFoldersForTesting(bool possible);
} // namespace Internal

} // namespace CompanyArchives
