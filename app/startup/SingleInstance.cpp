#include "SingleInstance.h"

#include <Folders.h>
#include <SharedLocks.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mdlDezuzorurodu50 {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "vyx.startup.instance")

constexpr const char *LockName = "VyxGroupTessaro.instance.lock";

int &heldLock()
{
    static int fd = -1;
    return fd;
}

// A folder (no link) of this user that nobody else may enter or change.
bool ownedPrivately(const QString &folder)
{
    struct stat status{};
    return !folder.isEmpty() && QDir::isAbsolutePath(folder)
           && ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::geteuid() && !(status.st_mode & (S_IRWXG | S_IRWXO));
}

// The session's runtime folder where it is this user's alone; otherwise a folder of the
// program's own below the user's state folder, made for him alone. Empty when neither can be had.
QString lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (ownedPrivately(runtime))
        return runtime;
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = QDir::cleanPath(state + QStringLiteral("/VyxGroupTessaro"));
    QString reason;
    if (!platform::file::MakeFolder(folder, &reason, 0700))
        qCWarning(lcInstance) << "cannot make the folder" << folder << reason;
    // One an earlier version left open to others becomes the user's alone (never through a link).
    platform::file::MakePrivate(folder);
    return ownedPrivately(folder) ? folder : QString();
}

} // namespace

bool AcquireSingleInstance()
{
    if (heldLock() >= 0)
        return true;
    const QString folder = lockFolder();
    if (folder.isEmpty()) {
        // Without a folder of his own nobody else can hold the lock either: the start goes on.
        qCWarning(lcInstance) << "no private folder for the instance lock";
        return true;
    }
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(LockName));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        qCWarning(lcInstance) << "cannot open the instance lock" << QFile::decodeName(path) << errno;
        return true;
    }
    // The lock a live process holds decides, never what the file says: the system drops it
    // when its holder ends, however it ends.
    if (platform::file::LockDescriptor(fd, LOCK_EX | LOCK_NB) != 0) {
        const int number = errno;
        ::close(fd);
        if (number == EWOULDBLOCK)
            return false;
        qCWarning(lcInstance) << "cannot lock the instance lock" << QFile::decodeName(path) << number;
        return true;
    }
    heldLock() = fd;
    return true;
}

void ReleaseSingleInstance()
{
    if (heldLock() < 0)
        return;
    ::close(heldLock());
    heldLock() = -1;
}

} // namespace mdlDezuzorurodu50
