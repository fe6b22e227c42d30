#pragma once

#include "platform_file_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::file {

// Whether an advisory lock (flock) taken on a file of folder is seen by every process that
// may open the file, on this machine and on the others that share the folder. False where the
// folder lies on a share whose locks stay on each machine: NFS mounted with local locks
// ("local_lock=flock", "local_lock=all", "nolock"), SMB mounted without byte-range locks
// ("nobrl") and the old smbfs. A lock that no writer of another station sees then tells
// nothing about that writer. True elsewhere, also when the folder cannot be looked at.
PLATFORM_FILE_EXPORT bool LocksReachEveryWriter(const QString &folder);

// True when flock failed with errno because the file system has no such locks (some network
// shares refuse them with these).
PLATFORM_FILE_EXPORT bool LocksUnsupported(int systemError);

// flock(2) as this file layer takes its locks (retried when a signal interrupts it; tests may make
// it act as on NFS, LockLikeNfsForTesting).
PLATFORM_FILE_EXPORT int LockDescriptor(int fd, int operation);

// Opens the file at path (with the extra open flags) so that an exclusive lock on it gives a real
// answer: for reading and writing, as NFS needs it for an exclusive lock; read-only only where it
// may not be written. Never waits: a FIFO or a device planted under the name opens at once (or
// not at all), for the caller's fstat to refuse. -1 with errno when it cannot be opened.
PLATFORM_FILE_EXPORT int OpenForLocking(const QByteArray &path, int flags = 0);

// Whether the file or folder open as fd, which lies in a folder whose locks reach every writer
// or not (LocksReachEveryWriter), was left by a writer that no longer runs: nobody holds its
// lock (which fd then holds until it is closed), and where locks do not reach every writer,
// it has not changed for six hours either. A lock refused as on NFS for a descriptor open for
// reading only (EBADF) tells nothing either: the age decides.
PLATFORM_FILE_EXPORT bool IsAbandoned(int fd, bool locksReachEveryWriter);

// For a file this process may not even open for reading (another account's, made unreadable):
// whether any process holds a lock on it, as far as this machine can tell: the kernel's list of
// the locks held here (/proc/locks), which tells it for a file on a local disk. Nothing where
// the file lies on a network share (the other stations' locks are listed on none of this
// machine's), where the list cannot show every holder (LockListShowsEveryHolder), or where the
// file cannot be looked at.
PLATFORM_FILE_EXPORT std::optional<bool> LockedOnThisMachine(const QString &path);

// Whether the kernel's list of locks that this process reads names every holder on this
// machine. The list shows only the holders of the process space its /proc belongs to: a
// program in a space of its own (a sandbox, a container: unshare --pid --mount-proc) sees none
// of the others' locks, so that "not listed" proves nothing there. True only in the machine's
// first process space with its own /proc.
PLATFORM_FILE_EXPORT bool LockListShowsEveryHolder();

namespace Internal {

// The parts of LocksReachEveryWriter, for tests: the options of the mount of device
// major:minor in the text of /proc/self/mountinfo (the mount's own and its file system's, empty
// when it is not listed), and the answer for a file system type of statfs(2) mounted with
// those options.
PLATFORM_FILE_EXPORT QStringList MountOptions(const QByteArray &mountinfo, unsigned major, unsigned minor);
PLATFORM_FILE_EXPORT bool LocksReachEveryWriterOn(long fileSystemType, const QStringList &options);

// How tests stand in for a share without working locks: judge(folder) gives the answer for
// the folder, or nothing to let the file system decide. An empty function ends it.
// How tests stand in for an NFS share: true makes every exclusive lock of LockDescriptor on a
// descriptor open for reading only fail with EBADF, as NFS makes it.
PLATFORM_FILE_EXPORT void LockLikeNfsForTesting(bool nfs);

PLATFORM_FILE_EXPORT void JudgeLocksForTesting(std::function<std::optional<bool>(const QString &folder)> judge);

} // namespace Internal

} // namespace platform::file
