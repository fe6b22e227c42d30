#pragma once

#include <QByteArray>

namespace ado::detail {

// The lock a program holds on a database file itself for as long as it has the database open:
// the lock file beside it (LockFile.h) can be removed by anyone who may write the folder, the
// file itself cannot be taken from under its holder. It is an open-file-description lock
// (F_OFD_SETLK) on one byte far beyond the bytes the storage layer locks, so that it neither
// meets SQLite's POSIX locks nor goes when any descriptor of the file closes. Its descriptor is
// kept open for exactly as long as the storage layer's own (every connection of this program
// to the file joins it, readers too, and the last one to close closes it after SQLite closed),
// because closing a descriptor of a file drops every POSIX lock this process holds on it.
// The file is opened without following a link and without waiting; a link, a FIFO or a folder
// under the name is nothing to lock (the open that follows names it).
class DatabaseFileLock
{
public:
    DatabaseFileLock() = default;
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock &) = delete;
    DatabaseFileLock &operator=(const DatabaseFileLock &) = delete;

    enum class Kind {
        Reader,  // keeps the descriptor open beside a read-only connection, takes no lock
        Program, // one program at a time (shared between the programs of a test, see below)
        Sole,    // refused when anybody holds it, this program included
    };
    enum class Outcome {
        Held,      // held as asked
        Elsewhere, // another program (with Kind::Sole anybody) holds it
        NoFile,    // no plain file stands under the name: nothing is held
    };
    // With sharedForTesting, Kind::Program takes a lock the other programs of a test share.
    // Elsewhere a shared lock of a descriptor that may only read the file (one an account outside
    // the shop opened while an older version left the file readable by others) keeps nobody out:
    // it is named in the log and passed by, and the lock file alone decides.
    Outcome take(const QByteArray &path, Kind kind, bool sharedForTesting = false);
    void release();

    struct Entry;

private:
    Entry *m_entry = nullptr;
    Kind m_kind = Kind::Reader;
};

// True while any program (this one too) holds the lock of the database file at path; a shared
// lock of a descriptor that may only read the file counts only where the tests share the lock.
bool databaseFileLocked(const QByteArray &path, bool sharedForTesting = false);

} // namespace ado::detail
