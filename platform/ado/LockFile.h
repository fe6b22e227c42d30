#pragma once

#include "DatabaseFileLock.h"

#include <QByteArray>
#include <QString>

namespace ado::detail {

// The ".ldb" sign beside an open database. The program that has the database open keeps the
// file open with an exclusive advisory lock (flock) and notes itself in it (computer, user,
// process); its connections to the database share that one lock, and the last of them to close
// removes the file. A second program is refused at once while the first holds it (3045), never
// kept waiting. Whether a database is in use is told by that lock alone: a file nobody holds a
// lock on is stale (its holder died) and is replaced where the folder allows it, whoever made it
// and whatever its permissions (one this account may not even read is judged by the locks this
// machine lists, and counts as in use where that list cannot show every holder: another
// process space, a share); where it cannot be replaced, the reason says so. The file is made with
// its final mode, never opened through a link or in a way that waits: a link, a FIFO or an
// empty folder under its name is no lock file and is replaced the same way, a folder with
// something in it is named; a file with a second name is asked first, and replaced only when
// nobody holds it. The locks are the file layer's
// (platform/file SharedLocks.h); a folder whose locks stay on this machine (a share mounted
// with local locks) cannot keep another station out, and a database there is refused with
// that reason. Beside the lock file it holds the lock of the database file itself
// (DatabaseFileLock.h), taken first: a lock file someone removed lets no second program in.
class LockFile
{
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    enum class Sharing {
        Program, // joins the lock this program already holds on the database
        Sole,    // refused when anybody holds it, this program included
    };
    // Takes the lock file of the database, made where missing; false, with the reason in
    // *reason, when it can be neither made nor opened (nor replaced), when the folder's locks
    // stay on this machine, or when another program (with Sharing::Sole anybody) holds it: then
    // heldElsewhere() is true.
    bool acquire(const QString &databasePath, QString *reason = nullptr, Sharing sharing = Sharing::Program);
    // For a read-only connection: keeps the database file's descriptor of this program open
    // beside it (see DatabaseFileLock), takes no lock.
    void joinAsReader(const QString &databasePath);
    void release();
    bool heldElsewhere() const { return m_heldElsewhere; }

    // Tests' stand-in for several stations on one server database: locks taken from now on
    // with Sharing::Program are shared with other programs (see DatabaseFile.h).
    static void setSharedForTesting(bool shared);
    // Whether they are (a shared lock then counts as any other).
    static bool sharedForTesting();

    struct Held;

private:
    Held *m_held = nullptr;
    DatabaseFileLock m_file;
    bool m_heldElsewhere = false;
};

QString lockFileFor(const QString &databasePath);
// A lock file held by a live holder exists; a stale one is removed where the folder allows.
// False also where what stands under the name cannot be replaced though nobody holds it: the
// lock that opening the database then tries to take says why. True where nobody can tell
// (another account's unreadable file on a network share).
bool lockFileInUse(const QString &databasePath);
// Who holds the lock file, as far as it says so: "kasse2 auf kassen-pc", several joined by
// ", " (twenty at most, then " und weitere"; only the first 64 KB are read, more than any lock
// file of ours holds); empty when it names none (or there is none, or it is no plain file).
QString lockFileHolders(const QString &databasePath);
// A lock file held by a lock that names nobody yet: a holder about to note itself, or another
// program's look whether it is in use (isInUse), which lets go at once. True, after a moment,
// while it is worth trying again (a few times; tries counts them).
bool waitedForName(const QString &databasePath, int &tries);

} // namespace ado::detail
