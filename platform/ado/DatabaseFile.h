#pragma once

#include "platform_ado_export.h"

#include "DateSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace ado {

// Creates a new SQLite database file at `path` and runs the Jet DDL script `ddl` in it
// (statements separated by ';', translated as on any SQLite connection) inside one transaction.
// Throws platform::Error when the file already exists or the folder is missing or not writable
// (3051), or when a statement fails; nothing is left behind then.
PLATFORM_ADO_EXPORT void createDatabase(const QString &path, const QString &ddl,
                                        const DateSettings &settings = {});

// Writes a compacted copy of the source database into a new destination file (SQLite
// VACUUM INTO). Both arguments are Jet connection strings (a blank after "Data Source=" is
// fine). Throws when the destination exists or the source cannot be opened.
PLATFORM_ADO_EXPORT void compactDatabase(const QString &sourceConnectionString,
                                         const QString &destinationConnectionString);

// Compacts the database file at `path` in place: a compacted copy beside it replaces the file
// once complete. Throws 3051 while the file is in use (isInUse), leaving it untouched.
PLATFORM_ADO_EXPORT void compactDatabaseFile(const QString &path);

// The lock file of a database: the same path with the extension ".ldb".
PLATFORM_ADO_EXPORT QString lockFilePath(const QString &databasePath);

// True while a connection (of any process) holds the database open, told by its lock file.
// A lock file whose holders are gone (a killed process) counts as no lock and is removed.
PLATFORM_ADO_EXPORT bool isInUse(const QString &databasePath);

// Who holds the database open as far as its lock file says so ("kasse2 auf kassen-pc", several
// joined by ", "); empty when it names nobody.
PLATFORM_ADO_EXPORT QString lockHolders(const QString &databasePath);

// Databases held closed: while an object holds them, none is in use and a connection that opens
// one waits until the hold ends, then opens whatever file lies under the name by then (the
// databases of a folder that is replaced meanwhile, the new ones).
class PLATFORM_ADO_EXPORT ClosedHold
{
public:
    ClosedHold() = default;
    ~ClosedHold();
    ClosedHold(const ClosedHold &) = delete;
    ClosedHold &operator=(const ClosedHold &) = delete;

    // Holds each database; false, with the first one in use in *inUse (or the one whose lock
    // file could not be made, with the system's reason in *reason), when one cannot be held:
    // nothing is held then.
    bool hold(const QStringList &databasePaths, QString *inUse = nullptr, QString *reason = nullptr);
    void release();

private:
    QList<std::pair<int, QString>> m_held;
};

} // namespace ado
