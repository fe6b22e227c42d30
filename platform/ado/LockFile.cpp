#include "LockFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ado::detail {

namespace {

// The file at `path` is the one open as fd (it was not removed and recreated meanwhile).
bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) != 0 || stat(path.constData(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int lockRetrying(int fd, int operation)
{
    int rc;
    do {
        rc = flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

QString lockFileFor(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    const QString suffix = info.suffix();
    QString base = databasePath;
    if (!suffix.isEmpty() && !info.completeBaseName().isEmpty())
        base.chop(suffix.size() + 1);
    return base + QStringLiteral(".ldb");
}

LockFile::~LockFile()
{
    release();
}

bool LockFile::acquire(const QString &databasePath)
{
    release();
    const QByteArray path = QFile::encodeName(lockFileFor(databasePath));
    // A closing holder may remove the file between our open and our lock; then try again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        if (lockRetrying(fd, LOCK_SH) != 0) {
            ::close(fd);
            return false;
        }
        if (sameFile(fd, path)) {
            m_fd = fd;
            m_path = path;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void LockFile::release()
{
    if (m_fd < 0)
        return;
    // The last holder gets the exclusive lock and removes the file while holding it.
    if (lockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0 && sameFile(m_fd, m_path))
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool lockFileInUse(const QString &databasePath)
{
    const QByteArray path = QFile::encodeName(lockFileFor(databasePath));
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        // There, but not ours to open: someone else's lock, so in use.
        return true;
    }
    bool inUse = true;
    if (lockRetrying(fd, LOCK_EX | LOCK_NB) == 0) {
        inUse = false;
        if (sameFile(fd, path))
            ::unlink(path.constData());
    }
    ::close(fd);
    return inUse;
}

} // namespace ado::detail
