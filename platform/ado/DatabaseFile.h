#pragma once

#include "platform_ado_export.h"

#include "DateSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

#include <functional>
#include <memory>
#include <vector>

namespace ado {

namespace ErrorNumber {
constexpr long AlreadyOpen = 3045;            // another program holds the database open
} // namespace ErrorNumber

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
// once complete. Throws 3051 while the file is in use (isInUse), leaving it untouched; from
// that check to the replace it holds the database alone: a program that opens it meanwhile is
// refused at once (3045), none waits for it or writes into the file about to be replaced.
PLATFORM_ADO_EXPORT void compactDatabaseFile(const QString &path);

// The lock file of a database: the same path with the extension ".ldb".
PLATFORM_ADO_EXPORT QString lockFilePath(const QString &databasePath);

// True while a connection (of any process) holds the database open, told by the lock on the
// database file itself or by its lock file. A lock file whose holders are gone (a killed
// process) counts as no lock and is removed.
PLATFORM_ADO_EXPORT bool isInUse(const QString &databasePath);

// Who holds the database open as far as its lock file says so ("kasse2 auf kassen-pc", several
// joined by ", "); empty when it names nobody.
PLATFORM_ADO_EXPORT QString lockHolders(const QString &databasePath);

namespace detail {
class LockFile;
} // namespace detail

// Databases held closed: while an object holds them, no other program has one open, and a
// program that opens one is refused at once (ErrorNumber::AlreadyOpen, 3045, naming this
// program), as with any other holder, never kept waiting; once the hold ends it opens whatever
// file lies under the name by then (the databases of a folder that was replaced meanwhile, the
// new ones). Connections of the holding program itself join the hold, so that it can bring a
// held database to a state that may be copied while nobody else writes. A folder whose locks
// stay on this machine (see LocksReachEveryWriter) cannot be held: hold() refuses it with that
// reason.
class PLATFORM_ADO_EXPORT ClosedHold
{
public:
    ClosedHold();
    ~ClosedHold();
    ClosedHold(const ClosedHold &) = delete;
    ClosedHold &operator=(const ClosedHold &) = delete;

    // Holds each database; false, with the first one in use in *inUse (or the one whose lock
    // file could not be made, with the system's reason in *reason), when one cannot be held:
    // nothing is held then.
    bool hold(const QStringList &databasePaths, QString *inUse = nullptr, QString *reason = nullptr);
    void release();

private:
    std::vector<std::unique_ptr<detail::LockFile>> m_held;
};

namespace Internal {
// A database file is held by one program at a time. Tests whose processes work on one company
// at once (stand-ins for the stations of a server database, a child killed at work while the
// test keeps the company open) let them share it: from this call on, the databases this
// process opens are held with a lock other programs may join (and it joins theirs); whatever
// replaces a file still holds it alone. Never called by the program.
PLATFORM_ADO_EXPORT void ShareDatabaseFilesForTesting(bool shared);
// Called by compactDatabaseFile once it holds the database alone, before it copies; empty
// removes it.
PLATFORM_ADO_EXPORT void SetCompactionProbeForTesting(std::function<void(const QString &file)> probe);
} // namespace Internal

} // namespace ado
