/*
 * Collects bytes in memory and passes them to a file descriptor in large pieces. A complete file
 * needs finish(): the destructor only closes, so bytes still buffered are lost. System errors
 * leave through fail(), which throws.
 */
#include "ExportFile.h"

#include <Error.h>
#include <FileFailure.h>
#include <Folders.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace VyxGoBDExport {

namespace {

constexpr qsizetype BufferSize = 1 << 20;

} // namespace

ExportFile::ExportFile(const QString &path) : m_path(path)
{
    // Private from its first byte (the group's too in an output folder its group shares).
    const QString folder = QFileInfo(path).absolutePath();
    // The mode counts only when open creates the file; an existing one is emptied and keeps its
    // mode here.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  mode_t(platform::file::NewFileMode(folder)));
    if (m_fd < 0)
        fail(errno);
    // In an output folder its group shares, the group's file too.
    if (const int number = platform::file::ShareAsFolder(m_fd, folder))
        fail(number);
    m_buffer.resize(BufferSize);
}

ExportFile::~ExportFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ExportFile::write(const char *data, qsizetype size)
{
    // An exact fill stays buffered. A piece larger than the whole buffer enlarges it after the
    // flush.
    if (m_used + size > m_buffer.size()) {
        flushBuffer();
        if (size > m_buffer.size())
            m_buffer.resize(size);
    }
    std::memcpy(m_buffer.data() + m_used, data, size_t(size));
    m_used += size;
}

void ExportFile::flushBuffer()
{
    const char *p = m_buffer.constData();
    qsizetype left = m_used;
    while (left > 0) {
        const ssize_t written = ::write(m_fd, p, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        // No progress without an error: the device takes nothing more.
        if (written == 0)
            fail(ENOSPC);
        // write may take only part of the bytes; the loop continues behind them.
        p += written;
        left -= written;
    }
    m_used = 0;
}

void ExportFile::rewind()
{
    m_used = 0;
    // Truncating does not move the file offset; without the seek the next write would leave a gap
    // of zeros.
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        fail(errno);
}

void ExportFile::finish()
{
    flushBuffer();
    if (::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    // Cleared before closing, so the destructor cannot close the same number again when fail()
    // throws.
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno);
}

void ExportFile::fail(int systemError)
{
    const platform::file::FileFailure failure = platform::file::FileFailureOf(systemError, m_path);
    throw platform::Error(failure.number, QString::fromLatin1(FileErrorSource), failure.text);
}

} // namespace VyxGoBDExport
