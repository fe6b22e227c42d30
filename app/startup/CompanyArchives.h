#pragma once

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
// Never archived: lock files and the journals of databases, which belong to the moment.
constexpr const char *TransientMasks = "*.ldb;*-wal;*-shm;*-journal";
} // namespace Constants

// Whole percentages of an archive operation.
using Progress = std::function<void(int percent)>;

// "Backup_" hhmmss "_" ddmmyyyy ".zip" for that moment, and "Konfig_" computer ".zip".
QString DataArchiveName(const QDateTime &moment);
QString SystemArchiveName(const QString &computerName);

// Removes from folder what backups killed while writing left there: the hidden temporary
// files of data and system archives (".Backup_143205_15122020.zip.k3x9a") that no backup
// still writes, here or on another station. Gives the names removed.
QStringList RemoveBackupLeftovers(const QString &folder);

// An archive of folder that the restore offers: its name begins with prefix (any letter
// case), it opens and reads back whole with the archive password, and one entry at its top
// is named entryName (any letter case). Any failure gives false.
bool IsCompanyArchive(const QString &folder, const QString &fileName, const QString &prefix,
                      const QString &entryName);

// The archives (*.zip) of folder that IsCompanyArchive accepts, newest first. step(done,
// total) runs after each archive looked at. Empty when the folder cannot be read.
QList<QFileInfo> FindArchives(const QString &folder, const QString &prefix, const QString &entryName,
                              const std::function<void(int done, int total)> &step);

// The database files (*.mdb) of a folder, with its sub-folders when recursive.
QStringList DatabaseFiles(const QString &folder, bool recursive);

// Brings each database file to a state that may be copied: what a closed connection left in
// its write-ahead log goes into the file. A database another program holds open (a live
// lock) is not touched and makes the result false, naming it in inUse; a stale lock does
// not count.
bool SettleDatabases(const QStringList &databaseFiles, QString *inUse = nullptr);

// The data archive: every file of databaseFolder and its sub-folders, relative to it, with
// the databases settled first and their locks and journals left out. Refused (ZipErrorWrite,
// nothing written) while a database of the folder is in use.
platform::zip::ZipStatus WriteDataArchive(const QString &archivePath, const QString &databaseFolder,
                                          const Progress &progress);

// Adds the files of companyFolder matching mask ("*.ini", "*.mdb"; no sub-folders) to the
// system archive, creating it when missing and replacing entries of the same name.
// Databases are settled first; one in use refuses the step.
platform::zip::ZipStatus AddSystemFiles(const QString &archivePath, const QString &companyFolder,
                                        const QString &mask, const Progress &progress);

// Unpacks every entry of the archive below targetFolder (made when missing), replacing
// files of the same name. Nothing reaches targetFolder until the whole archive is unpacked
// into a temporary folder and every database in it passes SQLite's integrity check; then
// the files move in by renaming, and old journals beside a replaced database are removed
// first, so that they are never applied to the restored file. An archive that is damaged,
// unsafe or opens with another password leaves targetFolder as it was; the status message
// says why.
platform::zip::ZipStatus UnpackInto(const QString &archivePath, const QString &targetFolder,
                                    const Progress &progress);

// A template archive of the program folder ("DefDB.zip", "DefDBDemoData.zip",
// "DefConfig.zip") unpacked into targetFolder as UnpackInto does.
platform::zip::ZipStatus UnpackTemplate(const QString &templateName, const QString &targetFolder,
                                        const Progress &progress);

} // namespace CompanyArchives
