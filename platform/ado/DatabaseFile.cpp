#include "DatabaseFile.h"

#include "Connection.h"
#include "ConnectionString.h"
#include "Error.h"
#include "LockFile.h"
#include "SqlText.h"
#include "SqliteBackend.h"

#include <AtomicFile.h>
#include <FileFailure.h>
#include <Folders.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <functional>
#include <utility>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ado {

namespace {

Q_LOGGING_CATEGORY(lcDatabaseFile, "vyx.ado.file")

const QString &source()
{
    static const QString s = QStringLiteral("ADODB.Connection");
    return s;
}

[[noreturn]] void fail(long number, const QString &description)
{
    throw platform::Error(number, source(), description);
}

void removeDatabaseFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// Writes a compacted copy of the database at sourcePath into destination; a failure leaves
// nothing of the copy behind.
void vacuumInto(const QString &sourcePath, const QString &destination)
{
    Errors errors;
    detail::SqliteBackend backend(errors);
    backend.open(sourcePath, false, DateSettings());
    try {
        backend.execRaw(QStringLiteral("VACUUM INTO ?"), {detail::Cell::text(destination)});
    } catch (const platform::Error &) {
        backend.close();
        removeDatabaseFiles(destination);
        throw;
    }
    backend.close();
}

// Makes the empty file that VACUUM INTO then fills, readable by its owner alone: SQLite would
// create it with the default permissions, and every local user could open the copy of the
// database before ReplaceWithFile gives it the database's own.
void createPrivately(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        fail(ErrorNumber::CannotOpenFile,
             QStringLiteral("Die Datei '%1' kann nicht angelegt werden: %2").arg(path, platform::file::SystemReason(errno)));
    ::close(fd);
}

// Makes the empty file of a new database that SQLite then fills, with its final permissions from
// the start: the owner's alone, in a folder its group shares the group's too (SQLite would give
// 0644; its -wal and -shm files take the database's). Where it cannot be made, SQLite's open says
// why.
void createShared(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          mode_t(platform::file::NewFileMode(folder)));
    if (fd < 0)
        return;
    platform::file::ShareAsFolder(fd, folder);
    ::close(fd);
}

std::function<void(const QString &)> &compactionProbe()
{
    static std::function<void(const QString &)> probe;
    return probe;
}

QString sqlitePathOf(const QString &connectionString)
{
    const detail::ConnectionTarget target = detail::interpretConnectionString(connectionString, QString());
    if (target.kind != detail::ConnectionTarget::SqliteFile)
        fail(ErrorNumber::InvalidArgument,
             QStringLiteral("Nur Datenbankdateien (Data Source=...) können komprimiert werden."));
    return target.filePath;
}

} // namespace

void createDatabase(const QString &path, const QString &ddl, const DateSettings &settings)
{
    const QString file = detail::normalizedPath(path);
    if (QFileInfo::exists(file))
        fail(ErrorNumber::CannotOpenFile, QStringLiteral("Die Datenbank '%1' existiert bereits.").arg(file));
    Errors errors;
    {
        detail::SqliteBackend backend(errors);
        try {
            createShared(file);
            backend.open(file, true, settings);
            backend.begin(1);
            for (const QString &statement : detail::SqlText::splitScript(ddl)) {
                detail::QueryResult ignored;
                backend.run(statement, {}, false, ignored);
            }
            backend.commit(1);
            backend.close();
        } catch (const platform::Error &) {
            backend.close();
            removeDatabaseFiles(file);
            throw;
        }
    }
}

void compactDatabase(const QString &sourceConnectionString, const QString &destinationConnectionString)
{
    const QString destination = sqlitePathOf(destinationConnectionString);
    if (QFileInfo::exists(destination))
        fail(ErrorNumber::CannotOpenFile, QStringLiteral("Die Zieldatei '%1' existiert bereits.").arg(destination));
    vacuumInto(sqlitePathOf(sourceConnectionString), destination);
}

void compactDatabaseFile(const QString &path)
{
    const QString file = detail::normalizedPath(path);
    if (!QFileInfo::exists(file))
        fail(ErrorNumber::FileNotFound, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(file));
    const auto refuse = [&file] {
        const QString holders = lockHolders(file);
        fail(ErrorNumber::CannotOpenFile,
             QStringLiteral("Die Datenbank '%1' ist geöffnet und kann nicht komprimiert werden.").arg(file)
                 + (holders.isEmpty() ? QString() : QStringLiteral(" Sie ist geöffnet von %1.").arg(holders)));
    };
    if (isInUse(file))
        refuse();
    // From the check to the replace the compaction holds the database alone: a program that
    // opens it meanwhile is refused, none writes into the file about to be replaced.
    detail::LockFile alone;
    QString reason;
    if (!alone.acquire(file, &reason, detail::LockFile::Sharing::Sole)) {
        if (alone.heldElsewhere())
            refuse();
        fail(ErrorNumber::CannotOpenFile,
             QStringLiteral("Die Sperrdatei '%1' kann nicht angelegt werden: %2.").arg(detail::lockFileFor(file), reason));
    }
    if (compactionProbe())
        compactionProbe()(file);
    const QString temporary = file + QStringLiteral(".compact");
    removeDatabaseFiles(temporary);
    createPrivately(temporary);
    vacuumInto(file, temporary);
    // SQLite does not flush the copy it writes: it goes to the disk before it replaces the
    // database in one step, so that neither a reader nor a crash ever meets half of it.
    if (!platform::file::ReplaceWithFile(temporary, file)) {
        removeDatabaseFiles(temporary);
        fail(ErrorNumber::CannotOpenFile,
             QStringLiteral("Die komprimierte Datenbank kann '%1' nicht ersetzen.").arg(file));
    }
    qCDebug(lcDatabaseFile) << "compacted" << file;
}

QString lockFilePath(const QString &databasePath)
{
    return detail::lockFileFor(detail::normalizedPath(databasePath));
}

bool isInUse(const QString &databasePath)
{
    const QString path = detail::normalizedPath(databasePath);
    if (!detail::databaseFileLocked(QFile::encodeName(path), detail::LockFile::sharedForTesting()))
        return detail::lockFileInUse(path);
    // A holder takes the database file before it notes itself in the lock file: a moment for
    // its name, which the caller's message gives.
    int tries = 0;
    while (detail::waitedForName(path, tries)) {
    }
    return true;
}

QString lockHolders(const QString &databasePath)
{
    return detail::lockFileHolders(detail::normalizedPath(databasePath));
}

ClosedHold::ClosedHold() = default;

ClosedHold::~ClosedHold()
{
    release();
}

bool ClosedHold::hold(const QStringList &databasePaths, QString *inUse, QString *reason)
{
    release();
    for (const QString &path : databasePaths) {
        auto lock = std::make_unique<detail::LockFile>();
        QString failure;
        if (!lock->acquire(detail::normalizedPath(path), &failure, detail::LockFile::Sharing::Sole)) {
            const bool elsewhere = lock->heldElsewhere();
            release();
            if (elsewhere) {
                if (inUse)
                    *inUse = path;
            } else if (reason) {
                *reason = QStringLiteral("Die Datenbank '%1' kann nicht gesperrt werden: %2").arg(path, failure);
            }
            return false;
        }
        m_held.push_back(std::move(lock));
    }
    return true;
}

void ClosedHold::release()
{
    // The last held first, as a program closes what it opened.
    while (!m_held.empty())
        m_held.pop_back();
}

void Internal::SetCompactionProbeForTesting(std::function<void(const QString &)> probe)
{
    compactionProbe() = std::move(probe);
}

void Internal::ShareDatabaseFilesForTesting(bool shared)
{
    detail::LockFile::setSharedForTesting(shared);
}

} // namespace ado
