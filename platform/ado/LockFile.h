#pragma once

#include <QByteArray>
#include <QString>

namespace ado::detail {

// The ".ldb" sign beside an open database. Each holder keeps the file open with a shared
// advisory lock (flock); the last holder to close removes it. A file nobody holds a lock on is
// stale: its holders died.
class LockFile
{
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // Creates or joins the lock file of the database; false when it cannot be created.
    bool acquire(const QString &databasePath);
    void release();

private:
    int m_fd = -1;
    QByteArray m_path;
};

QString lockFileFor(const QString &databasePath);
// A lock file held by a live holder exists; a stale one is removed.
bool lockFileInUse(const QString &databasePath);

} // namespace ado::detail
