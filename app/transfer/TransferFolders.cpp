/*
 * Copies folders into hidden neighbours of their targets and later swaps each copy in. m_staged
 * runs parallel to m_folders and marks the entries whose staging folder may be on disk: stage()
 * sets a mark, exchange() and discard() clear it. Callers run stage() first, then exchange(), or
 * discard() to give up; the destructor discards whatever is still marked.
 */
#include "TransferFolders.h"

#include <AtomicFile.h>
#include <Error.h>
#include <FolderExchange.h>
#include <Folders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTransferFolders, "vyx.transfer.folders")

namespace {

constexpr long PathFileAccessError = 75;

QString withoutSlash(const QString &path)
{
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

[[noreturn]] void fail(const QString &text)
{
    throw platform::Error(PathFileAccessError, QStringLiteral("frmImportFromFirma"), text);
}

// The target folder is made before the listing, so an empty source folder still yields an empty
// copy. A linked directory is neither entered nor copied: it fails both the directory test and
// isFile().
void copyFolder(const QString &from, const QString &to, bool filesOnly)
{
    if (!platform::file::MakeFolder(to))
        fail(QStringLiteral("Der Ordner '%1' konnte nicht angelegt werden.").arg(to));
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::Files | QDir::Hidden | (filesOnly ? QDir::Filters() : QDir::Filters(QDir::Dirs)) | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() && !entry.isSymLink()) {
            copyFolder(entry.absoluteFilePath(), target, false);
            continue;
        }
        if (!entry.isFile())
            continue;
        if (!platform::file::CopyFile(entry.absoluteFilePath(), target))
            fail(QStringLiteral("Die Datei '%1' konnte nicht nach '%2' kopiert werden.")
                     .arg(entry.absoluteFilePath(), target));
    }
}

} // namespace

TransferFolders::TransferFolders(std::vector<Folder> folders)
    : m_folders(std::move(folders)), m_staged(m_folders.size(), false)
{
}

TransferFolders::~TransferFolders()
{
    discard();
}

QString TransferFolders::stagingFor(const QString &target)
{
    // The trailing slash has to go first, or fileName() would be empty: "D:/Firma/Formulare/"
    // gives "D:/Firma/.Formulare.vyximport".
    const QFileInfo info(withoutSlash(target));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".vyximport");
}

void TransferFolders::stage()
{
    try {
        for (size_t i = 0; i < m_folders.size(); ++i) {
            const Folder &folder = m_folders[i];
            const QString staging = stagingFor(folder.target);
            // Looks at the disk, not at m_staged, and comes before the source check, so an old
            // copy goes even when its source no longer exists.
            if (QFileInfo(staging).isDir() && !QDir(staging).removeRecursively())
                fail(QStringLiteral("Der Ordner '%1' konnte nicht entfernt werden.").arg(staging));
            if (!QFileInfo(folder.source).isDir())
                continue;
            // Marked before the copy starts, so that discard() also removes a half-filled folder
            // when copyFolder throws.
            m_staged[i] = true;
            copyFolder(withoutSlash(folder.source), staging, folder.filesOnly);
        }
    } catch (const platform::Error &) {
        discard();
        throw;
    }
}

bool TransferFolders::exchange(QString *error)
{
    for (size_t i = 0; i < m_folders.size(); ++i) {
        if (!m_staged[i])
            continue;
        QString why;
        if (!platform::win::ReplaceFolder(stagingFor(m_folders[i].target), withoutSlash(m_folders[i].target), &why)) {
            if (error)
                *error = why;
            return false;
        }
        // ReplaceFolder can succeed and still leave a text; that is only logged.
        if (!why.isEmpty())
            qCWarning(lcTransferFolders) << why;
        m_staged[i] = false;
    }
    return true;
}

void TransferFolders::discard()
{
    for (size_t i = 0; i < m_folders.size(); ++i) {
        if (!m_staged[i])
            continue;
        const QString staging = stagingFor(m_folders[i].target);
        if (QFileInfo(staging).isDir() && !QDir(staging).removeRecursively())
            qCWarning(lcTransferFolders) << "staging folder left behind:" << staging;
        // Cleared even if the removal failed; the next stage() tries that folder again.
        m_staged[i] = false;
    }
}
