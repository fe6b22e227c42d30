/*
 * Makes writes fail for lack of room in one of two ways, chosen once in the constructor: a 256 KiB
 * tmpfs that fill() stuffs with a hidden file, or a process file-size limit of 0. m_mounted
 * records the choice, m_limited whether a limit is in force. Earlier files have to be written
 * before fill(), and release() has to come before checks that write elsewhere under the limit.
 */
#include "FullDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vyxtest {

namespace {

// Gives the calling thread a mount namespace of its own, once, whose mounts reach no other
// namespace. False where the process may not.
bool privateMountNamespace()
{
    // unshare() moves just the calling thread, so the result is kept per thread. Marking the whole
    // tree private stops later mounts from spreading to the parent namespace, where / is often
    // shared.
    thread_local const bool done =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
}

} // namespace

FullDisk::FullDisk()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the full disk");
    m_root = m_dir.path() + QStringLiteral("/disk");
    QDir().mkpath(m_root);
    m_mounted = privateMountNamespace()
                && ::mount("tmpfs", QFile::encodeName(m_root).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=256k,mode=0755")
                       == 0;
}

FullDisk::~FullDisk()
{
    release();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
}

QString FullDisk::path(const QString &relative) const
{
    return m_root + QLatin1Char('/') + relative;
}

void FullDisk::write(const QString &relative, const QByteArray &content) const
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // flush() belongs to the check: QFile buffers, so a lack of room may show up only here.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size() || !out.flush())
        throw std::runtime_error("cannot write test file " + file.toStdString());
}

QByteArray FullDisk::read(const QString &relative) const
{
    QFile in(path(relative));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

QStringList FullDisk::files() const
{
    QStringList names;
    QDirIterator it(m_root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(m_root).relativeFilePath(it.next());
        if (name != QLatin1String(".filler"))
            names << name;
    }
    names.sort();
    return names;
}

void FullDisk::fill()
{
    if (m_mounted) {
        // A file that takes every block there is: writing stops with ENOSPC.
        const int fd = ::open(QFile::encodeName(path(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot fill the disk: " + std::string(std::strerror(errno)));
        const QByteArray block(4096, 'x');
        for (;;) {
            // A short count is no error; the loop goes on until a write takes nothing and reports
            // ENOSPC.
            if (::write(fd, block.constData(), size_t(block.size())) < 0) {
                // close() may overwrite errno.
                const int error = errno;
                ::close(fd);
                if (error == ENOSPC)
                    return;
                throw std::runtime_error("cannot fill the disk: " + std::string(std::strerror(error)));
            }
        }
    }
    limitFileSize(0);
}

void FullDisk::limitFileSize(qint64 bytes)
{
    // Saved on the first call alone; a second one would otherwise record the lowered limit and
    // SIG_IGN as the state to restore.
    if (!m_limited) {
        struct sigaction ignore{};
        // By default SIGXFSZ ends the process; ignored, it lets write() return EFBIG.
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &m_savedSignal);
        ::getrlimit(RLIMIT_FSIZE, &m_savedLimit);
    }
    struct rlimit limit = m_savedLimit;
    // Only the soft limit drops; the hard one stays, so that release() can raise it again without
    // root.
    limit.rlim_cur = rlim_t(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        const int error = errno;
        // After an earlier successful call that limit still holds and needs the signal ignored.
        if (!m_limited)
            ::sigaction(SIGXFSZ, &m_savedSignal, nullptr);
        throw std::runtime_error("cannot limit the file size: " + std::string(std::strerror(error)));
    }
    m_limited = true;
}

void FullDisk::release()
{
    if (!m_limited)
        return;
    ::setrlimit(RLIMIT_FSIZE, &m_savedLimit);
    ::sigaction(SIGXFSZ, &m_savedSignal, nullptr);
    m_limited = false;
}

QString FullDisk::how() const
{
    return m_mounted ? QStringLiteral("a full tmpfs") : QStringLiteral("a file-size limit of 0");
}

} // namespace vyxtest
