#include "CompanyArchives.h"

#include "CompanyDatabases.h"
#include <InstallationSettings.h>
#include "StartupSupport.h"
#include "common/Globals.h"

#include <AtomicFile.h>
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
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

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
    while (it.hasNext())
        files << it.next();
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

ZipStatus WriteDataArchive(const QString &archivePath, const QString &databaseFolder, const Progress &progress)
{
    QString inUse;
    if (!SettleDatabases(DatabaseFiles(databaseFolder, true), &inUse))
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Die Datenbank '%1' ist noch geöffnet.").arg(QDir::toNativeSeparators(inUse)));
    return platform::zip::CompressFolder(archivePath, databaseFolder, QStringLiteral("*.*"), true, options(progress));
}

ZipStatus AddSystemFiles(const QString &archivePath, const QString &companyFolder, const QString &mask,
                         const Progress &progress)
{
    if (mask.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
        QString inUse;
        if (!SettleDatabases(DatabaseFiles(companyFolder, false), &inUse))
            return failure(platform::zip::ZipErrorWrite,
                           QStringLiteral("Die Datenbank '%1' ist noch geöffnet.").arg(QDir::toNativeSeparators(inUse)));
    }
    return platform::zip::AddFiles(archivePath, AppendSlash(companyFolder) + mask, options(progress));
}

ZipStatus UnpackInto(const QString &archivePath, const QString &targetFolder, const Progress &progress)
{
    const QString target = AppendSlash(targetFolder);
    const bool made = !QFileInfo(target).isDir();
    if (made && !QDir().mkpath(target))
        return failure(platform::zip::ZipErrorWrite,
                       QStringLiteral("Der Ordner '%1' konnte nicht angelegt werden.").arg(QDir::toNativeSeparators(target)));
    const auto cleanUp = [&] {
        if (made)
            QDir().rmdir(target);
    };

    // Inside the target, so that the files move in by renaming on the same file system.
    QTemporaryDir staging(target + QStringLiteral(".entpacken-XXXXXX"));
    if (!staging.isValid()) {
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
        QDir().mkpath(target + folder);
    for (const QString &relative : std::as_const(files)) {
        const QString destination = target + relative;
        if (relative.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            removeJournals(destination);
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(stage + relative).toStdString(),
                                QFile::encodeName(destination).toStdString(), error);
        if (error)
            return failure(platform::zip::ZipErrorWrite, QStringLiteral("Die Datei '%1' konnte nicht ersetzt werden: %2")
                                                             .arg(QDir::toNativeSeparators(destination),
                                                                  QString::fromLocal8Bit(error.message().c_str())));
    }
    return status;
}

ZipStatus UnpackTemplate(const QString &templateName, const QString &targetFolder, const Progress &progress)
{
    return UnpackInto(gAppPath + templateName, targetFolder, progress);
}

} // namespace CompanyArchives
