#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

namespace vyxtest {

// A folder on a disk that the test fills up, to see what writing does when the disk is full.
//
// Where the process may mount (root, as in CI) the folder is a small tmpfs, mounted in a
// mount namespace of the calling thread alone: nothing outside the test sees it, and it goes
// when the object does. Elsewhere it is an ordinary folder, and fill() lowers the process's
// file-size limit to nothing instead (SIGXFSZ ignored), so that every later write into a file
// fails with EFBIG, as it fails with ENOSPC on a full disk. Either way the files written
// before fill() stay as they are and can be read; the destructor lifts the limit and
// unmounts. The code under test must write on the calling thread.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // root() + "/" + relative.
    QString path(const QString &relative) const;
    QString root() const { return m_root; }

    // Writes a file (folders created) while there is room; for the earlier files.
    void write(const QString &relative, const QByteArray &content) const;
    // The bytes of the file now; "<missing>" when there is none.
    QByteArray read(const QString &relative) const;
    // The files in root() and its folders, hidden ones included (but not what fill() wrote),
    // sorted, "/"-separated.
    QStringList files() const;

    // From now on no write finds room.
    void fill();
    // Lets no file grow past bytes (SIGXFSZ ignored): a write that reaches the limit writes
    // what fits and the next one fails with EFBIG. Also on the tmpfs.
    void limitFileSize(qint64 bytes);
    // Lifts the file-size limit again (the tmpfs stays full), for checks that write.
    void release();

    // The errno a write fails with once filled, and how the disk is made full (for messages).
    int expectedError() const { return m_mounted ? ENOSPC : EFBIG; }
    QString how() const;

private:
    QTemporaryDir m_dir;
    QString m_root;
    bool m_mounted = false;
    bool m_limited = false;
    struct rlimit m_savedLimit{};
    struct sigaction m_savedSignal{};
};

} // namespace vyxtest
