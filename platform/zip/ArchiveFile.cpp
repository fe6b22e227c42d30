#include "ArchiveFile.h"

#include <AtomicFile.h>

#include <QFile>

#include <zip.h>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::zip::Internal {

namespace {

// The archive as libzip sees it through a source of ours: reading goes to the file at path,
// writing to an AtomicFile that replaces it on commit.
struct ArchiveFile
{
    explicit ArchiveFile(const QString &p) : path(p), nativePath(QFile::encodeName(p)) { zip_error_init(&error); }
    ~ArchiveFile()
    {
        if (readFd >= 0)
            ::close(readFd);
        zip_error_fini(&error);
    }

    zip_int64_t failed(int zipError, int systemError)
    {
        zip_error_set(&error, zipError, systemError);
        return -1;
    }

    QString path;
    QByteArray nativePath;
    std::optional<QFileDevice::Permissions> permissions;
    bool keepExisting = false;
    int readFd = -1;
    zip_int64_t readOffset = 0;
    std::unique_ptr<file::AtomicFile> out;
    zip_error_t error;
};

zip_int64_t stat(ArchiveFile &f, void *data, zip_uint64_t len)
{
    auto *result = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &f.error);
    if (!result)
        return -1;
    struct stat st{};
    // libzip takes a missing file (read error ENOENT) as an archive still to be created.
    if ((f.readFd >= 0 ? ::fstat(f.readFd, &st) : ::stat(f.nativePath.constData(), &st)) != 0)
        return f.failed(ZIP_ER_READ, errno);
    zip_stat_init(result);
    result->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    result->size = zip_uint64_t(st.st_size);
    result->mtime = st.st_mtime;
    return sizeof(zip_stat_t);
}

zip_int64_t read(ArchiveFile &f, void *data, zip_uint64_t len)
{
    for (;;) {
        const ssize_t n = ::pread(f.readFd, data, size_t(len), off_t(f.readOffset));
        if (n >= 0) {
            f.readOffset += n;
            return n;
        }
        if (errno != EINTR)
            return f.failed(ZIP_ER_READ, errno);
    }
}

zip_int64_t seekRead(ArchiveFile &f, void *data, zip_uint64_t len)
{
    struct stat st{};
    if (::fstat(f.readFd, &st) != 0)
        return f.failed(ZIP_ER_SEEK, errno);
    const zip_int64_t offset = zip_source_seek_compute_offset(zip_uint64_t(f.readOffset), zip_uint64_t(st.st_size),
                                                              data, len, &f.error);
    if (offset < 0)
        return -1;
    f.readOffset = offset;
    return 0;
}

zip_int64_t beginWrite(ArchiveFile &f)
{
    f.out = std::make_unique<file::AtomicFile>(f.path);
    if (f.permissions)
        f.out->setPermissions(*f.permissions);
    f.out->setKeepExisting(f.keepExisting);
    if (!f.out->open(QIODevice::WriteOnly)) {
        const int systemError = f.out->systemError();
        f.out.reset();
        return f.failed(ZIP_ER_TMPOPEN, systemError);
    }
    return 0;
}

zip_int64_t write(ArchiveFile &f, const void *data, zip_uint64_t len)
{
    if (f.out->write(static_cast<const char *>(data), qint64(len)) != qint64(len))
        return f.failed(ZIP_ER_WRITE, f.out->systemError());
    return zip_int64_t(len);
}

zip_int64_t seekWrite(ArchiveFile &f, void *data, zip_uint64_t len)
{
    const zip_int64_t offset = zip_source_seek_compute_offset(zip_uint64_t(f.out->pos()), zip_uint64_t(f.out->size()),
                                                              data, len, &f.error);
    if (offset < 0)
        return -1;
    if (!f.out->seek(offset))
        return f.failed(ZIP_ER_SEEK, EINVAL);
    return 0;
}

zip_int64_t commitWrite(ArchiveFile &f)
{
    const bool committed = f.out->commit();
    const int systemError = f.out->systemError();
    f.out.reset();
    return committed ? 0 : f.failed(ZIP_ER_WRITE, systemError);
}

zip_int64_t callback(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t command)
{
    ArchiveFile &f = *static_cast<ArchiveFile *>(userdata);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE | zip_source_make_command_bitmap(ZIP_SOURCE_ACCEPT_EMPTY, -1);
    case ZIP_SOURCE_ACCEPT_EMPTY:
        return 0; // an empty file is no archive
    case ZIP_SOURCE_STAT:
        return stat(f, data, len);
    case ZIP_SOURCE_OPEN:
        f.readFd = ::open(f.nativePath.constData(), O_RDONLY | O_CLOEXEC);
        f.readOffset = 0;
        return f.readFd >= 0 ? 0 : f.failed(ZIP_ER_OPEN, errno);
    case ZIP_SOURCE_READ:
        return read(f, data, len);
    case ZIP_SOURCE_CLOSE:
        if (f.readFd >= 0)
            ::close(f.readFd);
        f.readFd = -1;
        return 0;
    case ZIP_SOURCE_SEEK:
        return seekRead(f, data, len);
    case ZIP_SOURCE_TELL:
        return f.readOffset;
    case ZIP_SOURCE_BEGIN_WRITE:
        return beginWrite(f);
    case ZIP_SOURCE_WRITE:
        return write(f, data, len);
    case ZIP_SOURCE_SEEK_WRITE:
        return seekWrite(f, data, len);
    case ZIP_SOURCE_TELL_WRITE:
        return f.out->pos();
    case ZIP_SOURCE_COMMIT_WRITE:
        return commitWrite(f);
    case ZIP_SOURCE_ROLLBACK_WRITE:
        f.out.reset(); // discards the new file; the archive stays as it was
        return 0;
    case ZIP_SOURCE_REMOVE:
        // An archive left without entries is removed, as libzip does with its own files.
        return ::unlink(f.nativePath.constData()) == 0 ? 0 : f.failed(ZIP_ER_REMOVE, errno);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f.error, data, len);
    case ZIP_SOURCE_FREE: {
        const std::unique_ptr<ArchiveFile> owned(&f); // libzip hands the state back to be freed
        return 0;
    }
    default:
        return f.failed(ZIP_ER_OPNOTSUPP, 0);
    }
}

} // namespace

zip_t *openWritableArchive(const QString &path, int flags, int *zipError,
                           std::optional<QFileDevice::Permissions> permissions, bool keepExisting)
{
    zip_error_t error;
    zip_error_init(&error);
    auto file = std::make_unique<ArchiveFile>(path);
    file->permissions = permissions;
    file->keepExisting = keepExisting;
    zip_source_t *source = zip_source_function_create(callback, file.get(), &error);
    zip_t *archive = nullptr;
    if (source) {
        file.release(); // the source owns it from now on
        archive = zip_open_from_source(source, flags, &error);
        if (!archive)
            zip_source_free(source);
    }
    if (!archive)
        *zipError = zip_error_code_zip(&error);
    zip_error_fini(&error);
    return archive;
}

} // namespace platform::zip::Internal
