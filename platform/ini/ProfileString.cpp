#include "ProfileString.h"

#include "IniDocument.h"

#include <AtomicFile.h>
#include <Descriptor.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <chrono>
#include <functional>
#include <thread>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcIni, "vyx.platform.ini")

namespace platform::ini {

using Internal::IniDocument;

namespace {

// What identifies one version of a file: an atomic rewrite gives a new inode, an edit in
// place a new modification or change time.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp stampOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

struct Snapshot
{
    Stamp stamp;
    std::shared_ptr<const IniDocument> document;
};

// Parsed files by path. Bounded, since a long run may touch many files once.
class DocumentCache
{
public:
    std::shared_ptr<const IniDocument> find(const QString &path, const Stamp &stamp)
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(path);
        if (it == m_entries.constEnd() || !(it->stamp == stamp))
            return nullptr;
        return it->document;
    }

    void store(const QString &path, Snapshot snapshot)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_entries.size() >= MaxEntries && !m_entries.contains(path))
            m_entries.clear();
        m_entries.insert(path, std::move(snapshot));
    }

private:
    static constexpr qsizetype MaxEntries = 128;
    QMutex m_mutex;
    QHash<QString, Snapshot> m_entries;
};

DocumentCache &cache()
{
    static DocumentCache instance;
    return instance;
}

using platform::file::Descriptor;

// Reads the whole file behind fd.
bool readAll(int fd, QByteArray *bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes->append(buffer, n);
    }
}

// The parsed file at path, from the cache when the file has not changed. Nothing when the
// file does not exist or cannot be read.
std::shared_ptr<const IniDocument> load(const QString &path, bool *unreadable = nullptr)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    if (unreadable)
        *unreadable = true;
    if (auto cached = cache().find(path, stampOf(st))) {
        if (unreadable)
            *unreadable = false;
        return cached;
    }

    // Never waits: a FIFO put under the name after the look above opens at once, and is no file.
    const Descriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    QByteArray bytes;
    if (!readAll(fd.get(), &bytes))
        return nullptr;
    if (unreadable)
        *unreadable = false;
    auto document = std::make_shared<const IniDocument>(IniDocument::parse(bytes));
    // The stamp of the open descriptor belongs to exactly the bytes just read.
    cache().store(path, {stampOf(st), document});
    return document;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString cut(QString value)
{
    if (value.size() <= Constants::MaxValueLength)
        return value;
    qsizetype length = Constants::MaxValueLength;
    if (value.at(length - 1).isHighSurrogate())
        --length;
    value.truncate(length);
    return value;
}

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Serialises the read-modify-write of every writer of a folder, in this process and in
// others. Without it two programs writing different keys of one file at once would each
// write back the file they read, and one key would be lost. A writer holds it for the moment
// of one rewrite; anybody who may open the folder can take it too and keep it, so it is waited
// for a few seconds at most (timedOut() then, and the write does not happen).
class FolderLock
{
public:
    static constexpr qint64 WaitLimitMs = 5000;

    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (!m_fd.valid())
            return;
        QElapsedTimer waited;
        waited.start();
        while (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK && waited.elapsed() < WaitLimitMs) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            if (errno == EWOULDBLOCK) {
                m_timedOut = true;
                qCWarning(lcIni) << "waited" << WaitLimitMs << "ms for the lock of" << folder
                                 << "that another program holds; nothing is written";
                return;
            }
            if (errno != EINTR) {
                qCWarning(lcIni) << "cannot lock" << folder << std::strerror(errno);
                return;
            }
        }
    }
    bool timedOut() const { return m_timedOut; }

private:
    Descriptor m_fd; // closing it releases the lock
    bool m_timedOut = false;
};

// The spellings found by listing a folder, so that a program that spells a file in another
// case than it lies on disk does not list the folder at every read.
class ResolvedNames
{
public:
    QString find(const QString &requested)
    {
        const QMutexLocker lock(&m_mutex);
        return m_names.value(requested);
    }
    void store(const QString &requested, const QString &found)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_names.size() >= 256)
            m_names.clear();
        m_names.insert(requested, found);
    }

private:
    QMutex m_mutex;
    QHash<QString, QString> m_names;
};

ResolvedNames &resolvedNames()
{
    static ResolvedNames instance;
    return instance;
}

bool exists(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString ResolveFileName(const QString &fileName)
{
    if (fileName.isEmpty() || exists(fileName))
        return fileName;
    if (const QString known = resolvedNames().find(fileName); !known.isEmpty() && exists(known))
        return known;
    const QFileInfo info(fileName);
    const QDir folder = info.absoluteDir();
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
            const QString found = folder.filePath(entry);
            resolvedNames().store(fileName, found);
            return found;
        }
    }
    return fileName;
}

QString ReadProfileString(const QString &section, const QString &key, const QString &fileName)
{
    const std::shared_ptr<const IniDocument> document = load(ResolveFileName(fileName));
    if (!document)
        return QString(QLatin1String(""));
    const std::optional<QString> value = document->value(section, key);
    if (!value)
        return QString(QLatin1String(""));
    const QString result = cut(unquoted(*value));
    return result.isNull() ? QString(QLatin1String("")) : result;
}

namespace {

// The read-modify-write of one file under the folder lock: edit changes the document and
// tells whether anything is to be written at all. The file is replaced atomically.
bool editFile(const QString &fileName, const std::function<bool(IniDocument &)> &edit, QString *error)
{
    const auto failed = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (fileName.isEmpty())
        return failed(QStringLiteral("Es ist keine Datei angegeben."));
    const QString folder = QFileInfo(fileName).absolutePath();
    const FolderLock lock(folder);
    if (lock.timedOut())
        return failed(QStringLiteral("Der Ordner '%1' ist von einem anderen Programm gesperrt; die Datei '%2' wird nicht "
                                     "geschrieben.")
                          .arg(folder, fileName));
    // Resolved under the lock: another writer may just have created the file in other case. A
    // write goes to the file behind a symbolic link, not over the link, where the link may be
    // followed at all (never one in a folder others may write too).
    QString refused;
    const QString path = platform::file::WriteTargetOf(ResolveFileName(fileName), &refused);
    if (path.isEmpty())
        return failed(QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: %2").arg(fileName, refused));

    // A file that exists but cannot be read is left alone: rewriting it from nothing would
    // lose every other entry it holds.
    bool unreadable = false;
    const std::shared_ptr<const IniDocument> current = load(path, &unreadable);
    if (unreadable)
        return failed(QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(path));
    const QByteArray before = current ? current->serialize() : QByteArray();
    IniDocument document = current ? *current : IniDocument::parse(QByteArray());
    if (!edit(document))
        return true;

    const QByteArray after = document.serialize();
    if (current && after == before)
        return true;
    // The next read parses the new file: only a stamp taken from the file itself is sure
    // to belong to these bytes.
    QString reason;
    if (!platform::file::WriteFileAtomically(path, after, &reason))
        return failed(QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: %2").arg(path, reason));
    return true;
}

} // namespace

bool WriteProfileString(const QString &section, const std::optional<QString> &key,
                        const std::optional<QString> &value, const QString &fileName)
{
    return editFile(
        fileName,
        [&](IniDocument &document) {
            if (!key)
                return document.removeSection(oneLine(section));
            if (!value)
                return document.removeKey(oneLine(section), oneLine(*key));
            document.setValue(oneLine(section), oneLine(*key), oneLine(*value));
            return true;
        },
        nullptr);
}

bool WriteProfileStrings(const QList<ProfileEntry> &entries, const QString &fileName, QString *error)
{
    return editFile(
        fileName,
        [&](IniDocument &document) {
            for (const ProfileEntry &entry : entries)
                document.setValue(oneLine(entry.section), oneLine(entry.key), oneLine(entry.value));
            return true;
        },
        error);
}

} // namespace platform::ini
