/*
 * Puts a prepared folder in the place of another by renaming, never by copying, so both must lie
 * on the same file system. It takes one of three routes: a plain move if the target is absent, an
 * atomic exchange, or two renames with a way back. The old folder is deleted last, after the
 * parent folder was flushed.
 */
#include "FolderExchange.h"

#include <AtomicFile.h>
#include <FileFailure.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

namespace platform::win {

namespace {

Q_LOGGING_CATEGORY(lcFolders, "vyx.win.folders")

QString systemError(int number)
{
    return platform::file::SystemReason(number);
}

// Makes the entries of a folder (a rename inside it) durable.
void flushFolder(const QString &folder)
{
    QString reason;
    if (!platform::file::FlushFolder(folder, &reason))
        qCWarning(lcFolders) << "flushing" << folder << "failed:" << reason;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Failing here does not undo the replacement: ReplaceFolder still returns true, and the error text
// is the caller's only sign of the leftover folder.
void removeOld(const QString &old, QString *error)
{
    if (!QDir(old).removeRecursively()) {
        qCWarning(lcFolders) << "the replaced folder" << old << "could not be removed";
        setError(error, QStringLiteral("Der ersetzte Ordner '%1' konnte nicht entfernt werden.").arg(old));
    }
}

} // namespace

bool ReplaceFolder(const QString &source, const QString &target, QString *error)
{
    setError(error, QString());
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    const QString parent = QFileInfo(target).absolutePath();
    struct stat status;
    // lstat does not follow links, so a dangling link at the target counts as present.
    if (::lstat(to.constData(), &status) != 0) {
        if (errno != ENOENT) {
            setError(error, systemError(errno));
            return false;
        }
        // NOREPLACE makes the move fail if something appeared at the target since the check.
        // EINVAL means the file system lacks the flag, and a plain rename is tried.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0
            && !(errno == EINVAL && ::rename(from.constData(), to.constData()) == 0)) {
            setError(error, systemError(errno));
            return false;
        }
        flushFolder(parent);
        return true;
    }
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        flushFolder(parent);
        // After the exchange the old contents lie under the source path.
        removeOld(source, error);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        setError(error, systemError(errno));
        return false;
    }
    // No exchange on this file system: the old folder steps aside first.
    const QString aside = parent + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".alt");
    // For a target /data/x this is /data/.x.alt. A leftover from an earlier run has to go, as a
    // folder cannot be renamed onto a non-empty one.
    QDir(aside).removeRecursively();
    if (::rename(to.constData(), QFile::encodeName(aside).constData()) != 0) {
        setError(error, systemError(errno));
        return false;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        // Saved before the old folder is renamed back, since that call may overwrite errno.
        const int failure = errno;
        ::rename(QFile::encodeName(aside).constData(), to.constData());
        setError(error, systemError(failure));
        return false;
    }
    flushFolder(parent);
    removeOld(aside, error);
    return true;
}

} // namespace platform::win
