#pragma once

#include "platform_zip_export.h"
#include "ZipConstants.h"

#include <QDateTime>
#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// Password-protected ZIP archives: the program's backups, company templates and report
// packages. Entries are encrypted with AES-256 when a password is given. Every operation
// answers with a ZipStatus instead of throwing: a damaged archive or a wrong password is an
// outcome the dialogs report, not a programming error.
namespace platform::zip {

// Codes below 0 are failures, as the program has always tested them ("negative = failure").
enum ZipCode : int {
    ZipOk = 0,
    ZipErrorOpen = -1,        // archive or source missing, unreadable or not a ZIP archive
    ZipErrorPassword = -2,    // password missing or wrong
    ZipErrorDamaged = -3,     // an entry fails its checksum or cannot be read
    ZipErrorWrite = -4,       // target file or folder cannot be written
    ZipErrorCancelled = -5,   // stopped through the cancel flag
    ZipErrorUnsafeEntry = -6, // an entry would land outside the target folder
    ZipErrorNoFiles = -7,     // nothing matched the mask
    ZipErrorEncryption = -8,  // AES-256 not available in this build of libzip
    ZipErrorTooLarge = -9,    // unpacked it would exceed the limit set (maxUnpackedBytes, maxRatio)
    ZipErrorDiskFull = -10,   // unpacked it would not fit into the free space of the target
    ZipErrorExists = -11,     // a file of the archive's name came meanwhile (ZipOptions::keepExisting)
};

struct ZipStatus
{
    int code = ZipOk;
    QString message; // German text for the user; empty on success

    bool ok() const { return code == ZipOk; }
    explicit operator bool() const { return ok(); }
};

// Set from the user interface (the dialog's cancel button) while an operation runs; the
// operation stops at the next chunk and answers ZipErrorCancelled. Writing operations then
// leave the archive as it was before.
class PLATFORM_ZIP_EXPORT ZipCancelFlag
{
public:
    void cancel() { m_cancelled.store(true); }
    void reset() { m_cancelled.store(false); }
    bool isCancelled() const { return m_cancelled.load(); }

private:
    std::atomic_bool m_cancelled{false};
};

// percent 0..100 of the whole operation; entry names the entry being written or unpacked
// when the operation knows it (empty otherwise). Called on the caller's thread.
using ZipProgressCallback = std::function<void(int percent, const QString &entry)>;

struct ZipOptions
{
    QString password;                // empty: entries are written without encryption
    int compressionLevel = Constants::DefaultCompressionLevel;
    bool includeHidden = true;       // files and folders whose name starts with "."
    QStringList excludeMasks;        // masks of file and folder names left out when packing ("*.ldb")
                                     // and when unpacking; a folder left out takes all it holds with it
    // Files that CompressFolder leaves out, by their path relative to the folder packed.
    std::function<bool(const QString &relative)> leaveOut;
    // Files from elsewhere that CompressFolder packs too: (the file's path, its entry name).
    QList<QPair<QString, QString>> alsoPack;
    ZipProgressCallback progress;
    const ZipCancelFlag *cancel = nullptr;
    // The permissions of an archive written (AtomicFile::setPermissions: in a folder its group
    // shares the group's as well); none: those of the archive it replaces, or a new file's.
    std::optional<QFileDevice::Permissions> permissions;
    // Masks of file names that Extract writes for their owner alone from the first byte (secrets:
    // "Signatur_*.p12"; in a folder its group shares the group's as well, as setPermissions gives).
    QString privateMasks;
    // Limits of what Extract and InspectArchive accept before anything is unpacked: the sum of
    // the entries' declared sizes (0: none), and that sum against the archive's size (0: none;
    // checked above 64 MiB, below which any archive is accepted).
    qint64 maxUnpackedBytes = 0;
    int maxRatio = 0;
    // The most entries Extract and InspectArchive read of an archive (0: any number); one with
    // more is refused (ZipErrorTooLarge) before any entry is looked at.
    int maxEntries = 0;
    // How many file entries InspectArchive opens with the password, the first ones (0: all); the
    // others it judges by the archive's directory alone (names, kinds, declared sizes).
    int openAtMost = 0;
    // Extract and InspectArchive refuse an archive none of whose entries is encrypted (with a
    // password given): every archive the caller writes with the password is encrypted.
    bool encryptedOnly = false;
    // CompressFolder never replaces a file of the archive's name, also one that another program
    // writes meanwhile: ZipErrorExists, and that file stays as it is.
    bool keepExisting = false;
    // The archive's comment (plain text, not encrypted), written by CompressFolder and AddFiles;
    // empty leaves none (AddFiles: the comment it had).
    QString comment;
};

struct ZipEntryInfo
{
    QString name;           // path inside the archive, "/"-separated
    qint64 size = 0;        // unpacked
    qint64 compressedSize = 0;
    QDateTime modified;
    bool encrypted = false;
    bool isDirectory = false;
};

// Packs the files of folder that match mask ("*.*" or "*" = all; several masks separated by
// ";"), with sub-folders when recursive, under their paths relative to folder. Replaces an
// existing archive; the old file stays untouched until the new one is complete. Empty
// sub-folders are kept as folder entries. The archive itself is never packed into itself.
PLATFORM_ZIP_EXPORT ZipStatus CompressFolder(const QString &archivePath, const QString &folder,
                                             const QString &mask, bool recursive,
                                             const ZipOptions &options);

// Adds the files that "folder/mask" matches (no sub-folders) under their bare file names,
// creating the archive when missing; an entry of the same name is replaced.
PLATFORM_ZIP_EXPORT ZipStatus AddFiles(const QString &archivePath, const QString &folderAndMask,
                                       const ZipOptions &options);

// ZipOk when the archive opens and every entry (with mask given: every entry whose file name
// matches it) reads back with its checksum under password.
PLATFORM_ZIP_EXPORT ZipStatus CheckArchive(const QString &archivePath, const QString &password,
                                           const QString &mask = QString());

// ZipOk when the archive opens, its entries are listed whole and safe (no absolute path, no ".."
// step), every file entry opens with password and what it declares unpacked keeps to the limits
// of options: the archive's directory and headers are read, nothing is unpacked. Otherwise the
// code and the reason. *unpackedBytes (given) gets the sum of the declared sizes.
PLATFORM_ZIP_EXPORT ZipStatus InspectArchive(const QString &archivePath, const QString &password,
                                             const ZipOptions &options = {}, qint64 *unpackedBytes = nullptr);

// Number of entries (files and folders), or a negative ZipCode.
PLATFORM_ZIP_EXPORT int EntryCount(const QString &archivePath);

// The archive's comment ("" when it has none), or nothing when the archive cannot be opened.
PLATFORM_ZIP_EXPORT std::optional<QString> ArchiveComment(const QString &archivePath);

// The entries in archive order, or nothing when the archive cannot be opened.
PLATFORM_ZIP_EXPORT std::optional<QList<ZipEntryInfo>> ListEntries(const QString &archivePath);

// Unpacks the entries whose file name matches mask into targetFolder (created when missing),
// keeping their relative paths and replacing existing files. Before anything is written
// every entry name is checked: an absolute path or a ".." step refuses the whole archive; and
// what the entries declare unpacked must keep to the limits of options and fit into the free
// space of the target's file system (ZipErrorTooLarge, ZipErrorDiskFull). An entry that a mask
// of options.excludeMasks names (its file or a folder of its path) is left out.
PLATFORM_ZIP_EXPORT ZipStatus Extract(const QString &archivePath, const QString &targetFolder,
                                      const QString &mask, const ZipOptions &options);

// True when fileName matches one of the ";"-separated masks, without regard to case.
PLATFORM_ZIP_EXPORT bool MatchesMask(const QString &fileName, const QString &masks);

} // namespace platform::zip
