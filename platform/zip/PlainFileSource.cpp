#include "PlainFileSource.h"

#include <FileFailure.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::zip::Internal {

namespace {

struct PlainFile
{
    QByteArray path;
    struct stat seen{};
    int fd = -1;
    zip_uint64_t remaining = 0;
    zip_error_t error{};
};

zip_int64_t failWith(PlainFile *file, int zipError, int systemError)
{
    zip_error_set(&file->error, zipError, systemError);
    return -1;
}

// Opens the file as it was seen: not through a link, not waiting on a FIFO, the same inode.
zip_int64_t openSeen(PlainFile *file)
{
    const int fd = ::open(file->path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ELOOP ? failWith(file, ZIP_ER_CHANGED, 0) : failWith(file, ZIP_ER_OPEN, errno);
    struct stat now{};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != file->seen.st_dev
        || now.st_ino != file->seen.st_ino) {
        ::close(fd);
        return failWith(file, ZIP_ER_CHANGED, 0);
    }
    // Read as any plain file from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file->fd = fd;
    file->remaining = zip_uint64_t(file->seen.st_size);
    return 0;
}

zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *file = static_cast<PlainFile *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return openSeen(file);
    case ZIP_SOURCE_READ: {
        // Never more than the size the entry was declared with.
        const zip_uint64_t wanted = std::min(length, file->remaining);
        if (wanted == 0)
            return 0;
        ssize_t got;
        do {
            got = ::read(file->fd, data, size_t(wanted));
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            return failWith(file, ZIP_ER_READ, errno);
        file->remaining -= zip_uint64_t(got);
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        if (file->fd >= 0)
            ::close(file->fd);
        file->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        if (length < sizeof(zip_stat_t))
            return failWith(file, ZIP_ER_INVAL, 0);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(file->seen.st_size);
        stat->mtime = file->seen.st_mtime;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&file->error, data, length);
    case ZIP_SOURCE_FREE:
        if (file->fd >= 0)
            ::close(file->fd);
        zip_error_fini(&file->error);
        delete file;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return failWith(file, ZIP_ER_OPNOTSUPP, 0);
    }
}

} // namespace

zip_source_t *PlainFileSource(zip_t *archive, const QString &path, QString *reason)
{
    auto *file = new PlainFile;
    file->path = QFile::encodeName(path);
    zip_error_init(&file->error);
    const auto refuse = [&](const QString &why) -> zip_source_t * {
        zip_error_fini(&file->error);
        delete file;
        if (reason)
            *reason = why;
        return nullptr;
    };
    if (::lstat(file->path.constData(), &file->seen) != 0)
        return refuse(platform::file::SystemReason(errno));
    if (S_ISLNK(file->seen.st_mode))
        return refuse(QStringLiteral("eine Verknüpfung wird nicht gesichert"));
    if (!S_ISREG(file->seen.st_mode))
        return refuse(QStringLiteral("keine gewöhnliche Datei"));
    zip_source_t *source = zip_source_function(archive, callback, file);
    if (!source)
        return refuse(QString::fromUtf8(zip_strerror(archive)));
    return source;
}

} // namespace platform::zip::Internal
