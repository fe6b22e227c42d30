#pragma once

#include "platform_file_export.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform::file {

// A file that replaces another only once its new content is complete and on the disk.
//
// open() creates a temporary file beside the target; what is written goes there, each write
// checked (a short write is carried on, a failed one remembered: every later write and the
// commit then fail). commit() checks that the file holds every byte written, flushes it with
// fsync, renames it over the target and flushes the folder, so that after a crash the name
// leads to the old file or to the whole new one. Until the rename, and on any failure, the
// target stays as it was and the temporary file is removed; errorString() gives the
// system's reason ("No space left on device"), systemError() its errno.
//
// As with QSaveFile: a symbolic link is followed and the file it names is replaced, but only
// where the link stands in a folder of the writing account's own (or the system's) that nobody
// else may write, and so for every link on the whole path, the folders on the way as well as the
// file: a link in a folder the group or others may write too (one a member of the group could
// have planted), or in a folder of another account's, is refused with ELOOP and a text that
// names it, never followed and never replaced. The target's folder, once resolved, is opened
// from the root down without following a link, and the temporary file, the rename and the
// flush go from it: a folder on the way swapped for a link meanwhile leads no write elsewhere. An
// existing target keeps its permissions unless setPermissions() sets others (but never more than
// SharedMode gives in its folder: an older version's 0644 becomes 0600 there), and its group
// and owner as far as the writer may set them (root both, a member of the group the group;
// a group that cannot be kept loses its permission bits rather than pass them to the
// writer's group); a new one gets the usual permissions under the process's umask, and in a
// folder shared by its group also the group's (SharedMode, as do the permissions set). With
// permissions given or kept, the temporary file is readable by its owner alone until it has
// them, so that a secret never passes through a state others could open. An existing target
// that is not writable is not replaced; the object destroyed without commit() discards what was written, and so
// does close(). Writes go straight to the file (no buffer of this class), and seek() moves
// back and forth inside what was written (archives rewrite their headers). The temporary file
// ("." + the target's name + "." + a random suffix + ".vyx-temp", a mark no other file has)
// is locked while it is written, so that what a killed process left can be told from a file
// that is being written.
class PLATFORM_FILE_EXPORT AtomicFile : public QIODevice
{
public:
    explicit AtomicFile(const QString &path, QObject *parent = nullptr);
    ~AtomicFile() override;

    QString fileName() const;

    // Only WriteOnly (with Truncate or Text, which change nothing here) is accepted.
    bool open(OpenMode mode) override;
    // The permissions of the new file; before or after open().
    bool setPermissions(QFileDevice::Permissions permissions);
    // With keep set, a file that has the target's name when commit() comes stays: commit() then
    // fails with EEXIST and the new file goes. Before commit().
    void setKeepExisting(bool keep);
    // Puts the new file in the target's place. False, with the reason, when anything failed;
    // the target is then unchanged (except when only the final flush of the folder failed:
    // the new file is then in place but may not survive a crash, and that is reported too).
    bool commit();
    // Discards what was written and closes; the target stays as it was.
    void cancelWriting();
    // The errno of the failure, 0 while nothing failed.
    int systemError() const;

    void close() override;
    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// Writes bytes as the whole new content of path through an AtomicFile, with the given
// permissions (else those AtomicFile gives). False, with the system's reason in *reason,
// when anything failed; the earlier file is then unchanged. Never throws.
PLATFORM_FILE_EXPORT bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *reason = nullptr,
                                              std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Makes target as a copy of source through an AtomicFile (a template the program ships
// becomes a company's file): the new file gets what AtomicFile gives a new one, whatever the
// source's permissions. A file that is there already is never replaced. False, with the
// system's reason in *reason, when anything failed; target is then as it was. Never throws.
PLATFORM_FILE_EXPORT bool CopyFile(const QString &source, const QString &target, QString *reason = nullptr);

// The file a write to path through an AtomicFile replaces (the one a link names where it is
// followed, see above); empty, with the German reason, where a link there is refused.
PLATFORM_FILE_EXPORT QString WriteTargetOf(const QString &path, QString *reason = nullptr);

// Puts a file that another writer made complete beside target (a database copy that SQLite
// wrote) in target's place, as commit() does: given the permissions, group and owner of the
// target it replaces as AtomicFile keeps them (where there is none, the sharing of target's
// folder as AtomicFile gives a new file), flushed to disk, renamed over target, the
// folder flushed. False, with the system's reason, when anything failed; until the rename
// target is unchanged and complete stays for the caller to remove.
PLATFORM_FILE_EXPORT bool ReplaceWithFile(const QString &complete, const QString &target, QString *reason = nullptr);

// Removes from folder the temporary files that AtomicFiles writing targets named like
// targetPattern (a wildcard: "Backup_*.zip") left when their process was killed; only files
// with the temporary files' mark, never a user's ".Backup_1.zip.bak". A temporary file whose
// writer still runs, here or in another process, is locked and stays. Where the folder's
// locks do not reach the writers of other stations (LocksReachEveryWriter), a temporary file
// changed in the last six hours stays too. Gives the names removed.
PLATFORM_FILE_EXPORT QStringList RemoveAbandonedTemporaries(const QString &folder, const QString &targetPattern);

// Reads the whole of a plain file that must be one (a key, a signature unit): never through a
// link and never in a way that waits, so that a FIFO or device put under the name is refused at
// once instead of hanging the caller. Nothing, with *systemError (ENOENT when there is nothing
// under the name) and the reason in *reason, when it cannot be read, is no plain file, or is
// larger than maxSize bytes.
PLATFORM_FILE_EXPORT std::optional<QByteArray> ReadPlainFile(const QString &path, qint64 maxSize,
                                                             int *systemError = nullptr, QString *reason = nullptr);

// Makes the entries of a folder (a file renamed into it) durable. False, with the system's
// reason, when the flush failed; a file system that cannot flush folders is no failure.
PLATFORM_FILE_EXPORT bool FlushFolder(const QString &folder, QString *reason = nullptr);

} // namespace platform::file
