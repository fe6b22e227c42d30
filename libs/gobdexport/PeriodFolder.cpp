/*
 * Collects the files of an export in a temporary folder and swaps it for the final one at the end.
 * create() comes first, filePath() then gives the path of each file and remembers its name, and
 * commit() uses these names to decide what to take over from an existing folder. m_created and
 * m_committed steer the clean-up: discard() removes only a folder that create() made, and the
 * destructor calls it unless commit() succeeded.
 */
#include "PeriodFolder.h"

#include "ExportFile.h"

#include <Error.h>
#include <FileFailure.h>
#include <FolderExchange.h>
#include <Folders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <filesystem>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VyxGoBDExport {

namespace {

Q_LOGGING_CATEGORY(lcPeriodFolder, "vyx.gobdexport.folder")

QString systemText(int number)
{
    return platform::file::SystemReason(number);
}

// Forces the folder's own entries to disk; syncing a file alone does not guarantee that its name
// in the folder is saved too.
bool flushFolder(const QString &folder, QString *error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        *error = systemText(errno);
        // The error text is taken before close(), which could overwrite errno.
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Copies an entry of the old period folder into the new one: files as hard links where the
// file system allows, else as copies; folders with everything in them; links as links.
bool carryOver(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat status;
    // lstat does not follow links, so a link is seen as a link below and not as its target.
    if (::lstat(source.constData(), &status) != 0) {
        *error = systemText(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        if (::mkdir(target.constData(), status.st_mode & 07777) != 0) {
            *error = systemText(errno);
            return false;
        }
        const QStringList entries = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                          | QDir::NoDotAndDotDot);
        for (const QString &entry : entries)
            if (!carryOver(from + u'/' + entry, to + u'/' + entry, error))
                return false;
        return flushFolder(to, error);
    }
    if (S_ISLNK(status.st_mode)) {
        char link[4096];
        // readlink writes no terminating zero, so one byte of the buffer is kept free for it.
        const ssize_t size = ::readlink(source.constData(), link, sizeof(link) - 1);
        if (size < 0 || (link[size] = '\0', ::symlink(link, target.constData()) != 0)) {
            *error = systemText(errno);
            return false;
        }
        return true;
    }
    // A hard link shares the data with the old file, so nothing is copied. Any failure here leads
    // to the copy below.
    if (::link(source.constData(), target.constData()) == 0)
        return true;
    QFile file(from);
    if (!file.copy(to)) {
        *error = file.errorString();
        return false;
    }
    return true;
}

platform::Error folderError(int number, const QString &folder)
{
    // Missing rights and a read-only file system give 75, everything else 76: a full disk
    // (ENOSPC), for example, ends as 76.
    return platform::Error(number == EACCES || number == EPERM || number == EROFS ? 75 : 76,
                           QString::fromLatin1(FileErrorSource),
                           QStringLiteral("Der Ordner '%1' konnte nicht angelegt werden (%2).")
                               .arg(folder, systemText(number)));
}

} // namespace

PeriodFolder::PeriodFolder(const QString &outputFolder, const QString &name) : m_output(outputFolder), m_name(name) {}

PeriodFolder::~PeriodFolder()
{
    if (!m_committed)
        discard();
}

QString PeriodFolder::temporaryPath() const
{
    // Output folder "/out/" and name "A" give "/out/.A.tmp".
    return m_output + u'.' + m_name + QStringLiteral(".tmp");
}

void PeriodFolder::create()
{
    // Later calls must leave the folder alone, or the files written so far would be removed below.
    if (m_created)
        return;
    if (m_output.isEmpty())
        throw platform::Error(76, QString::fromLatin1(FileErrorSource),
                              QStringLiteral("Es ist kein Ausgabeordner festgelegt."));
    // A fresh account may not have the chosen folder (its documents folder) yet.
    if (!QFileInfo(m_output).isDir()) {
        std::error_code failure;
        std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(m_output).toStdString()), failure);
        // Creation can report no error and still leave no folder at the path; ENOTDIR then serves
        // as the reason.
        if (failure || !QFileInfo(m_output).isDir())
            throw folderError(failure ? failure.value() : ENOTDIR, m_output);
    }
    const QString temporary = temporaryPath();
    // A leftover folder would make mkdir fail with EEXIST.
    QDir(temporary).removeRecursively();
    if (::mkdir(QFile::encodeName(temporary).constData(), 0777) != 0)
        throw folderError(errno, temporary);
    // In an output folder its group shares, the period folder is the group's too.
    const int made = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Sharing is an extra: if the folder cannot be opened here, the export goes on without it.
    if (made >= 0) {
        platform::file::ShareAsFolder(made, QFileInfo(temporary).absolutePath());
        ::close(made);
    }
    m_created = true;
}

QString PeriodFolder::filePath(const QString &fileName)
{
    // commit() needs the name, so that the old file of this name is not carried over.
    m_files.insert(fileName);
    return temporaryPath() + u'/' + fileName;
}

bool PeriodFolder::commit(QString *error)
{
    QString reason;
    const QString temporary = temporaryPath();
    const QString target = path();
    // Without create() there is nothing to put into place, and commit() returns false.
    bool ok = m_created;
    if (ok && QFileInfo(target).isDir()) {
        const QStringList entries = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                           | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            // The new set already has this entry; only foreign ones are taken over.
            if (m_files.contains(entry))
                continue;
            if (!carryOver(target + u'/' + entry, temporary + u'/' + entry, &reason)) {
                ok = false;
                break;
            }
        }
    }
    // The names in the new folder must be on disk before it takes the old one's place.
    ok = ok && flushFolder(temporary, &reason);
    if (ok) {
        ok = platform::win::ReplaceFolder(temporary, target, &reason);
        // A reason despite success is only logged; the new folder is in place.
        if (ok && !reason.isEmpty())
            qCWarning(lcPeriodFolder) << reason;
    }
    if (!ok) {
        if (error)
            *error = reason;
        discard();
        return false;
    }
    // From here on the destructor no longer calls discard().
    m_committed = true;
    return true;
}

void PeriodFolder::discard()
{
    if (!m_created)
        return;
    QDir(temporaryPath()).removeRecursively();
    m_created = false;
}

} // namespace VyxGoBDExport
