/*
 * Packs, checks, lists and unpacks zip archives through libzip, with German messages for the user.
 * A call opens the archive into a handle that discards it on every exit except a successful close,
 * so a write that fails part way drops its changes. The packing calls choose files by mask, queue
 * each one as an entry and leave the real writing to closeArchive. The reading calls go by the
 * same few rules for folder entries, declared sizes and encryption. Extract first plans and checks
 * the whole archive, then writes file by file. Failures travel as a ZipStatus that tests false,
 * and an empty one means success.
 */
#include "ZipArchive.h"

#include "ArchiveFile.h"
#include "PlainFileSource.h"

#include <AtomicFile.h>
#include <FileFailure.h>
#include <Folders.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStorageInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace platform::zip {

namespace {

Q_LOGGING_CATEGORY(lcZip, "vyx.platform.zip")

constexpr qint64 ChunkSize = 64 * 1024;

// Discards instead of closing: zip_close would write pending changes, zip_discard drops them. Each
// early return in the packing functions relies on this, and closeArchive has to release the handle
// once zip_close has succeeded.
struct ZipCloser
{
    void operator()(zip_t *archive) const
    {
        if (archive)
            zip_discard(archive);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// An open entry belongs to its archive, so an EntryHandle must be declared after the ZipHandle, or
// in a function called with the archive, to be closed before the archive goes.
struct FileCloser
{
    void operator()(zip_file_t *file) const
    {
        if (file)
            zip_fclose(file);
    }
};
using EntryHandle = std::unique_ptr<zip_file_t, FileCloser>;

ZipStatus fail(int code, const QString &message)
{
    return ZipStatus{code, message};
}

// libzip's words for what failed, with the system's reason as the program says it ("Write
// error: Datenträger voll (No space left on device)").
QString libzipText(zip_error_t *error)
{
    QString text = QString::fromLocal8Bit(zip_error_strerror(error));
    const int system = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    if (system == 0)
        return text;
    const QString systemWords = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(system));
    if (text.endsWith(systemWords))
        text.chop(systemWords.size());
    return text + QStringLiteral(": ") + file::SystemReason(system);
}

QString archiveText(zip_t *archive)
{
    return libzipText(zip_get_error(archive));
}

// Declared ahead because the mapping below needs it before its definition.
bool encryptionAvailable();

// Sorts the errors of an archive that is already open, when an entry is opened or read. Whatever
// is not listed becomes ZipErrorOpen, which readEntryTo turns into damage once data are being
// read. A failed zip_open goes through openFailure instead.
int codeForLibzipError(int zipError)
{
    switch (zipError) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return ZipErrorPassword;
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
        return ZipErrorDamaged;
    case ZIP_ER_CANCELLED:
        return ZipErrorCancelled;
    case ZIP_ER_ENCRNOTSUPP:
        // Where this build has AES-256, an entry that names another method (an altered strength
        // byte) is damaged, not a missing feature.
        return encryptionAvailable() ? ZipErrorDamaged : ZipErrorEncryption;
    default:
        return ZipErrorOpen;
    }
}

// detail appears in the messages for damage, writing and opening; for a password, a cancellation
// or missing encryption it is ignored, so callers may pass an empty string. Name and detail go
// into one arg call, so a "%2" inside a file name is not taken for a placeholder.
QString messageFor(int code, const QString &archivePath, const QString &detail)
{
    const QString name = QFileInfo(archivePath).fileName();
    switch (code) {
    case ZipErrorPassword:
        return QStringLiteral("Das Archiv %1 kann mit dem Kennwort nicht geöffnet werden.").arg(name);
    case ZipErrorDamaged:
        return QStringLiteral("Das Archiv %1 ist beschädigt (%2).").arg(name, detail);
    case ZipErrorCancelled:
        return QStringLiteral("Der Vorgang wurde abgebrochen.");
    case ZipErrorEncryption:
        return QStringLiteral("Die Verschlüsselung AES-256 steht nicht zur Verfügung.");
    case ZipErrorWrite:
    case ZipErrorExists:
        return QStringLiteral("Das Archiv %1 konnte nicht geschrieben werden (%2).").arg(name, detail);
    default:
        return QStringLiteral("Das Archiv %1 konnte nicht geöffnet werden (%2).").arg(name, detail);
    }
}

// The answer to a failed zip_open: a file that is no archive or a damaged one is damaged,
// any other failure gets `otherwise`.
ZipStatus openFailure(int errorCode, const QString &archivePath, int otherwise)
{
    zip_error_t error;
    zip_error_init_with_code(&error, errorCode);
    const int code = errorCode == ZIP_ER_NOZIP || errorCode == ZIP_ER_INCONS
                             || (errorCode == ZIP_ER_ENCRNOTSUPP && encryptionAvailable())
                         ? ZipErrorDamaged
                         : otherwise;
    const ZipStatus status = fail(code, messageFor(code, archivePath, libzipText(&error)));
    // Frees the text that libzip built for the error. The message has copied it into a QString by
    // now, so the order of these two steps matters.
    zip_error_fini(&error);
    return status;
}

// Sets status on failure and leaves it alone on success, so callers test the returned handle and
// not the status. The check for a plain file gives a missing path or a folder a clear reason
// before libzip sees it.
ZipHandle openForReading(const QString &archivePath, ZipStatus &status)
{
    if (!QFileInfo(archivePath).isFile()) {
        status = fail(ZipErrorOpen, messageFor(ZipErrorOpen, archivePath,
                                               QStringLiteral("Datei nicht gefunden")));
        return {};
    }
    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &errorCode);
    if (!archive)
        status = openFailure(errorCode, archivePath, ZipErrorOpen);
    return ZipHandle(archive);
}

// Splits a list such as "*.txt; *.csv" at the semicolons, trims each mask and ignores case. An
// empty list gives no expressions, and then matchesAny matches nothing. That is right for
// exclusions, but callers must turn an empty include mask into "*" themselves.
QList<QRegularExpression> maskExpressions(const QString &masks)
{
    QList<QRegularExpression> result;
    for (QString mask : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        mask = mask.trimmed();
        // As a wildcard "*.*" would demand a dot; read as "*" it also takes a name like README.
        if (mask == QLatin1String("*.*"))
            mask = QStringLiteral("*");
        if (mask.isEmpty())
            continue;
        result.append(QRegularExpression(
            QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion),
            QRegularExpression::CaseInsensitiveOption));
    }
    return result;
}

// The expressions are not anchored, so the match must cover the whole name. "*.txt" finds "a.txt"
// in "a.txt.bak", but that is 5 of 9 characters and does not count.
bool matchesAny(const QString &fileName, const QList<QRegularExpression> &expressions)
{
    for (const QRegularExpression &re : expressions) {
        const QRegularExpressionMatch match = re.match(fileName);
        if (match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == fileName.size())
            return true;
    }
    return false;
}

// A path relative to the folder packed or unpacked that the masks leave out: its file, or a
// folder it lies in, matches one of them.
bool leftOut(const QString &relative, const QList<QRegularExpression> &exclude)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [&exclude](const QString &part) { return matchesAny(part, exclude); });
}

// libzip reports the progress of writing while the archive is closed; it asks the cancel
// callback at the same points.
struct CloseState
{
    const ZipOptions *options = nullptr;
};

// Turns libzip's fraction into a rounded percentage, for example 0.996 into int(99.6 + 0.5) = 100.
// No file name is given, as libzip reports the archive as a whole.
void reportProgress(zip_t *, double fraction, void *data)
{
    const auto *state = static_cast<CloseState *>(data);
    if (state->options->progress)
        state->options->progress(qBound(0, int(fraction * 100.0 + 0.5), 100), QString());
}

// A value other than 0 makes zip_close stop with ZIP_ER_CANCELLED, which closeArchive reports as
// ZipErrorCancelled. Without a cancel flag the answer is 0.
int askCancel(zip_t *, void *data)
{
    const auto *state = static_cast<CloseState *>(data);
    return state->options->cancel && state->options->cancel->isCancelled() ? 1 : 0;
}

// The 1 asks for the ability to encrypt. The packing functions ask before they open the archive,
// and the error mapping uses the answer to tell damage from a missing feature.
bool encryptionAvailable()
{
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
}

// Adds one file as entryName with the options' compression and encryption: the plain file that
// is there now, never what a link under its name points to (PlainFileSource).
ZipStatus addFileEntry(zip_t *archive, const QString &archivePath, const QString &filePath,
                       const QString &entryName, const ZipOptions &options)
{
    QString reason;
    zip_source_t *source = Internal::PlainFileSource(archive, filePath, &reason);
    if (!source)
        return fail(ZipErrorOpen, messageFor(ZipErrorOpen, archivePath, QStringLiteral("%1: %2").arg(filePath, reason)));
    const QByteArray name = entryName.toUtf8();
    // ZIP_FL_OVERWRITE replaces an entry of the same name, so adding a file again does not leave
    // two entries for it.
    const zip_int64_t index = zip_file_add(archive, name.constData(), source,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds. After a failure it must be
        // freed here; after a success freeing it would be a double free.
        zip_source_free(source);
        return fail(ZipErrorWrite, messageFor(ZipErrorWrite, archivePath,
                                              archiveText(archive)));
    }
    // Levels outside 0 to 9 are clamped, so 12 becomes 9 and -1 becomes 0. Level 0 stores the data
    // without compression.
    const int level = qBound(0, options.compressionLevel, 9);
    zip_set_file_compression(archive, zip_uint64_t(index), level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             zip_uint32_t(level));
    if (!options.password.isEmpty()) {
        const QByteArray password = options.password.toUtf8();
        if (zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, password.constData()) != 0)
            return fail(ZipErrorEncryption, messageFor(ZipErrorEncryption, archivePath, QString()));
    }
    return {};
}

// Writes everything queued so far; until this call the entries are mere intentions. It takes the
// handle by reference because ownership depends on the outcome: zip_close frees the archive when
// it succeeds and leaves it to the caller when it fails.
ZipStatus closeArchive(ZipHandle &archive, const QString &archivePath, const ZipOptions &options)
{
    // With no comment in the options the call is skipped, so AddFiles keeps the comment an
    // existing archive already has.
    if (!options.comment.isEmpty()) {
        const QByteArray comment = options.comment.toUtf8();
        // The length field has 16 bits. Without the cap a comment of 70000 bytes would wrap to a
        // length of 4464.
        if (zip_set_archive_comment(archive.get(), comment.constData(), zip_uint16_t(qMin(comment.size(), 65535))) != 0)
            return fail(ZipErrorWrite, messageFor(ZipErrorWrite, archivePath, libzipText(zip_get_error(archive.get()))));
    }
    CloseState state{&options};
    // The step of 0.01 makes libzip report about once per percent. Both callbacks must be
    // registered before zip_close, which is where they run.
    zip_register_progress_callback_with_state(archive.get(), 0.01, reportProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(archive.get(), askCancel, nullptr, &state);
    if (zip_close(archive.get()) != 0) {
        zip_error_t *error = zip_get_error(archive.get());
        // A cancellation is looked for first, then a name that is already taken (EEXIST), so that
        // callers can tell both from an ordinary write error.
        const int code = zip_error_code_zip(error) == ZIP_ER_CANCELLED ? ZipErrorCancelled
                         : zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) == EEXIST
                             ? ZipErrorExists
                             : ZipErrorWrite;
        const ZipStatus status = fail(code, messageFor(code, archivePath, libzipText(error)));
        return status; // the handle discards the unfinished archive; the old file stays
    }
    // zip_close has freed the archive; if the handle kept the pointer, its closer would discard it
    // a second time.
    archive.release();
    return {};
}

// Whether an entry stands for a folder: its name ends with "/" or, as some Windows packers write
// it, with "\". Every reading of an archive takes its entries by this one rule.
bool isFolderEntry(const char *name)
{
    const QByteArray text(name ? name : "");
    return text.endsWith('/') || text.endsWith('\\');
}

// Entry names come from outside: only plain relative paths below the target are accepted.
std::optional<QString> safeRelativePath(const char *rawName)
{
    QString name = QString::fromUtf8(rawName);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return std::nullopt; // drive letter
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    for (const QString &part : parts) {
        if (part == QLatin1String("..") || part.contains(QChar(0)))
            return std::nullopt;
    }
    return name;
}

// Reads the entry to its end into out (or nowhere), checking its checksum: never more than the
// size it declares (given), and an entry whose data come out longer or shorter than that is damaged.
ZipStatus readEntryTo(zip_t *archive, zip_uint64_t index, const QByteArray &password,
                      QIODevice *out, const QString &archivePath, const ZipCancelFlag *cancel,
                      std::optional<qint64> declared)
{
    // An encrypted entry opened without a password fails with ZIP_ER_NOPASSWD, which becomes
    // ZipErrorPassword. A plain entry opens even when a password is given, so plainAmongEncrypted
    // has to look for those beforehand.
    EntryHandle file(password.isEmpty()
                         ? zip_fopen_index(archive, index, 0)
                         : zip_fopen_index_encrypted(archive, index, 0, password.constData()));
    if (!file) {
        zip_error_t *error = zip_get_error(archive);
        const int code = codeForLibzipError(zip_error_code_zip(error));
        return fail(code, messageFor(code, archivePath, libzipText(error)));
    }
    std::vector<char> buffer(ChunkSize);
    // May be called only when a size is declared, since it reads *declared. Reading stops one byte
    // past that size, so for an entry that is too long the true length is unknown and the message
    // just says there is more.
    const auto sizeFault = [&](qint64 got) {
        zip_stat_t stat;
        const QString name = zip_stat_index(archive, index, 0, &stat) == 0 && stat.name ? QString::fromUtf8(stat.name)
                                                                                          : QString::number(index);
        return fail(ZipErrorDamaged,
                    messageFor(ZipErrorDamaged, archivePath,
                               QStringLiteral("der Eintrag \"%1\" gibt %2 Bytes an, enthält aber %3")
                                   .arg(name)
                                   .arg(*declared)
                                   .arg(got > *declared ? QStringLiteral("mehr") : QString::number(got))));
    };
    qint64 done = 0;
    for (;;) {
        // Asked before each block, so a cancellation takes effect after at most 64 KiB more.
        if (cancel && cancel->isCancelled())
            return fail(ZipErrorCancelled, messageFor(ZipErrorCancelled, archivePath, QString()));
        // One byte beyond the declared size is enough to tell that there is more.
        const qint64 wanted = declared ? std::min<qint64>(qint64(buffer.size()), *declared - done + 1) : qint64(buffer.size());
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), zip_uint64_t(wanted));
        if (read < 0) {
            zip_error_t *error = zip_file_get_error(file.get());
            int code = codeForLibzipError(zip_error_code_zip(error));
            // The entry was opened, so an error without a class of its own now concerns its data
            // and is reported as damage.
            if (code == ZipErrorOpen)
                code = ZipErrorDamaged;
            return fail(code, messageFor(code, archivePath, libzipText(error)));
        }
        // libzip compares the checksum when it meets the end of the data, so the loop must run
        // until a read returns 0 and not stop once the declared size is reached.
        if (read == 0)
            break;
        if (declared && done + read > *declared)
            return sizeFault(done + read);
        done += read;
        if (out && out->write(buffer.data(), read) != read)
            return fail(ZipErrorWrite, QStringLiteral("Die Datei konnte nicht geschrieben werden: %1").arg(out->errorString()));
    }
    if (declared && done != *declared)
        return sizeFault(done);
    return {};
}

// The size an entry declares unpacked, when it declares one.
std::optional<qint64> declaredSize(const zip_stat_t &stat)
{
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(stat.size);
}

// An archive written with a password has every file entry encrypted: a plain one among encrypted
// entries was put in afterwards, and refuses the archive. Nothing when there is none (or no
// password is given).
std::optional<ZipStatus> plainAmongEncrypted(zip_t *archive, const QString &archivePath, const QByteArray &password,
                                             bool encryptedOnly = false)
{
    if (password.isEmpty())
        return std::nullopt;
    bool anyEncrypted = false;
    QString plain;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !stat.name || isFolderEntry(stat.name))
            continue;
        // An entry whose encryption method is not known counts as plain.
        const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        anyEncrypted = anyEncrypted || encrypted;
        if (!encrypted && plain.isEmpty())
            plain = QString::fromUtf8(stat.name);
    }
    // An archive meant to be encrypted whose entries are all plain was made by someone else.
    if (!anyEncrypted && !plain.isEmpty() && encryptedOnly)
        return fail(ZipErrorPassword, QStringLiteral("Das Archiv %1 ist nicht verschlüsselt (kein Eintrag ist mit dem "
                                                     "Archivkennwort geschützt); es wird nicht entpackt.")
                                          .arg(QFileInfo(archivePath).fileName()));
    if (!anyEncrypted || plain.isEmpty())
        return std::nullopt;
    return fail(ZipErrorPassword, QStringLiteral("Das Archiv %1 enthält den unverschlüsselten Eintrag \"%2\" zwischen "
                                                 "verschlüsselten; es wird nicht entpackt.")
                                      .arg(QFileInfo(archivePath).fileName(), plain));
}

bool statEntry(zip_t *archive, zip_int64_t index, zip_stat_t &stat)
{
    return zip_stat_index(archive, zip_uint64_t(index), 0, &stat) == 0;
}

// Takes its reason from the archive's last error, so it belongs directly after the failed call, as
// with statEntry.
ZipStatus damaged(zip_t *archive, const QString &archivePath)
{
    return fail(ZipErrorDamaged, messageFor(ZipErrorDamaged, archivePath,
                                            archiveText(archive)));
}

// A folder entry that declares data: no packer writes one, and unpacked as a folder its data
// would go unread.
std::optional<ZipStatus> folderWithData(const zip_stat_t &stat, const QString &archivePath)
{
    if (!isFolderEntry(stat.name) || !(stat.valid & ZIP_STAT_SIZE) || stat.size == 0)
        return std::nullopt;
    return fail(ZipErrorDamaged, QStringLiteral("Das Archiv %1 enthält den Ordner \"%2\" mit Daten; es ist beschädigt.")
                                     .arg(QFileInfo(archivePath).fileName(), QString::fromUtf8(stat.name)));
}

// a + b, or nothing where the sum would not fit (an archive that declares more than that is
// refused whatever the limits).
std::optional<qint64> sumOf(qint64 a, zip_uint64_t b)
{
    if (b > zip_uint64_t(std::numeric_limits<qint64>::max() - a))
        return std::nullopt;
    return a + qint64(b);
}

// One decimal with a German comma: 1572864 bytes give "1,5 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1).replace(u'.', u',') + QStringLiteral(" MB");
}

// What the archive declares unpacked against the limits of options: nothing when it keeps to them.
std::optional<ZipStatus> beyondLimits(const QString &archivePath, const std::optional<qint64> &total,
                                      const ZipOptions &options)
{
    const QString name = QFileInfo(archivePath).fileName();
    // At least 1, so that the ratio never divides by zero. The division drops the remainder: 10999
    // bytes unpacked from 1000 packed count as 10, which a maxRatio of 10 allows.
    const qint64 packed = std::max<qint64>(QFileInfo(archivePath).size(), 1);
    if (!total || (options.maxUnpackedBytes > 0 && *total > options.maxUnpackedBytes)
        || (options.maxRatio > 0 && *total / packed > options.maxRatio))
        return fail(ZipErrorTooLarge,
                    QStringLiteral("Das Archiv %1 würde entpackt %2 belegen; so viel enthält keine Datensicherung "
                                   "einer Firma. Es wird nicht entpackt.")
                        .arg(name, total ? megabytes(*total) : QStringLiteral("mehr als 8 EB")));
    return std::nullopt;
}

} // namespace

bool MatchesMask(const QString &fileName, const QString &masks)
{
    return matchesAny(fileName, maskExpressions(masks));
}

// Collects the names first and opens the archive afterwards, so a bad folder or missing encryption
// is reported before the target is touched. Files become entries under their path relative to
// folder; those in alsoPack go under the name given with them.
ZipStatus CompressFolder(const QString &archivePath, const QString &folder, const QString &mask,
                         bool recursive, const ZipOptions &options)
{
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return fail(ZipErrorOpen, QStringLiteral("Der Ordner %1 existiert nicht.").arg(folder));
    if (!options.password.isEmpty() && !encryptionAvailable())
        return fail(ZipErrorEncryption, messageFor(ZipErrorEncryption, archivePath, QString()));

    const QDir root(folderInfo.absoluteFilePath());
    const QString archiveAbsolute = QFileInfo(archivePath).absoluteFilePath();
    const QList<QRegularExpression> include = maskExpressions(mask.isEmpty() ? QStringLiteral("*") : mask);
    const QList<QRegularExpression> exclude = maskExpressions(options.excludeMasks.join(QLatin1Char(';')));

    QDir::Filters filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
    if (options.includeHidden)
        filters |= QDir::Hidden;
    QDirIterator it(root.absolutePath(), filters,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList files;
    QStringList folders;
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue; // a link could lead out of the folder; backups hold real files only
        // Folders are recorded on their own so that empty ones survive packing. The include mask
        // is not applied to them, and a run without recursion records none.
        if (info.isDir()) {
            if (recursive)
                folders.append(root.relativeFilePath(path));
            continue;
        }
        // The archive may lie in the folder being packed and must not become an entry of itself.
        if (info.absoluteFilePath() == archiveAbsolute)
            continue;
        if (!matchesAny(info.fileName(), include) || matchesAny(info.fileName(), exclude))
            continue;
        // Asked after the masks, with the path relative to the folder. It can still be asked about
        // a file in an excluded folder, because those are removed after the loop.
        if (options.leaveOut && options.leaveOut(root.relativeFilePath(path)))
            continue;
        files.append(root.relativeFilePath(path));
    }
    // What lies in a folder that is left out goes with it.
    const auto insideExcluded = [&exclude](const QString &relative) { return leftOut(relative, exclude); };
    files.removeIf(insideExcluded);
    folders.removeIf(insideExcluded);
    // The iterator promises no order; sorting gives the same order of entries for the same files
    // and puts a folder ahead of its subfolders.
    files.sort();
    folders.sort();

    int errorCode = 0;
    // Answers before any packing is done. closeArchive gives the same code if the system reports
    // EEXIST at the end.
    if (options.keepExisting && QFileInfo::exists(archivePath))
        return fail(ZipErrorExists, messageFor(ZipErrorWrite, archivePath, file::SystemReason(EEXIST)));
    // ZIP_TRUNCATE starts from an empty archive, whereas AddFiles leaves it out to keep the
    // entries that are there.
    ZipHandle archive(Internal::openWritableArchive(archivePath, ZIP_CREATE | ZIP_TRUNCATE, &errorCode, options.permissions,
                                                    options.keepExisting));
    if (!archive)
        return openFailure(errorCode, archivePath, ZipErrorWrite);
    for (const QString &dir : std::as_const(folders)) {
        // The trailing slash marks the entry as a folder, the sign isFolderEntry looks for when
        // reading.
        const QByteArray name = (dir + QLatin1Char('/')).toUtf8();
        if (zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8) < 0)
            return fail(ZipErrorWrite, messageFor(ZipErrorWrite, archivePath,
                                                  archiveText(archive.get())));
    }
    for (const QString &relative : std::as_const(files)) {
        const ZipStatus added = addFileEntry(archive.get(), archivePath, root.absoluteFilePath(relative),
                                             relative, options);
        if (!added)
            return added;
    }
    // These come last, so an entry named like a file from the folder replaces it.
    for (const auto &[file, entry] : options.alsoPack) {
        const ZipStatus added = addFileEntry(archive.get(), archivePath, file, entry, options);
        if (!added)
            return added;
    }
    return closeArchive(archive, archivePath, options);
}

// Adds the matching files of one folder, without its subfolders, to an archive that is created if
// needed. Entries get the bare file name, so a file replaces an existing entry of that name at the
// top level of the archive.
ZipStatus AddFiles(const QString &archivePath, const QString &folderAndMask, const ZipOptions &options)
{
    const QFileInfo pattern(folderAndMask);
    const QDir folder = pattern.absoluteDir();
    if (!folder.exists())
        return fail(ZipErrorOpen, QStringLiteral("Der Ordner %1 existiert nicht.").arg(folder.path()));
    if (!options.password.isEmpty() && !encryptionAvailable())
        return fail(ZipErrorEncryption, messageFor(ZipErrorEncryption, archivePath, QString()));

    const QList<QRegularExpression> include = maskExpressions(pattern.fileName());
    const QString archiveAbsolute = QFileInfo(archivePath).absoluteFilePath();
    QDir::Filters filters = QDir::Files;
    if (options.includeHidden)
        filters |= QDir::Hidden;
    QStringList names;
    for (const QFileInfo &info : folder.entryInfoList(filters, QDir::Name)) {
        if (info.absoluteFilePath() != archiveAbsolute && matchesAny(info.fileName(), include))
            names.append(info.fileName());
    }
    // Returns before the archive is opened, so a mask that matches nothing neither creates nor
    // changes one.
    if (names.isEmpty())
        return fail(ZipErrorNoFiles, QStringLiteral("Keine Datei entspricht %1.").arg(folderAndMask));

    int errorCode = 0;
    ZipHandle archive(Internal::openWritableArchive(archivePath, ZIP_CREATE, &errorCode, options.permissions));
    if (!archive)
        return openFailure(errorCode, archivePath, ZipErrorWrite);
    for (const QString &name : std::as_const(names)) {
        const ZipStatus added = addFileEntry(archive.get(), archivePath, folder.absoluteFilePath(name), name, options);
        if (!added)
            return added;
    }
    return closeArchive(archive, archivePath, options);
}

// Reads the chosen entries completely without writing them, which makes libzip decrypt, unpack and
// compare checksums. It stops at the first fault. The mask limits which files are read, while the
// test for folders with data comes before it and ignores it.
ZipStatus CheckArchive(const QString &archivePath, const QString &password, const QString &mask)
{
    const QList<QRegularExpression> include = maskExpressions(mask.isEmpty() ? QStringLiteral("*") : mask);
    ZipStatus status;
    ZipHandle archive = openForReading(archivePath, status);
    if (!archive)
        return status;
    const QByteArray pass = password.toUtf8();
    if (const std::optional<ZipStatus> plain = plainAmongEncrypted(archive.get(), archivePath, pass))
        return *plain;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (!statEntry(archive.get(), i, stat))
            return damaged(archive.get(), archivePath);
        if (const std::optional<ZipStatus> refused = folderWithData(stat, archivePath))
            return *refused;
        if (isFolderEntry(stat.name))
            continue;
        if (!mask.isEmpty() && !matchesAny(QFileInfo(QString::fromUtf8(stat.name)).fileName(), include))
            continue;
        const ZipStatus read =
            readEntryTo(archive.get(), zip_uint64_t(i), pass, nullptr, archivePath, nullptr, declaredSize(stat));
        if (!read)
            return read;
    }
    return {};
}

namespace {

// An entry that a Unix packer stored as a symbolic link (its target as content) or as any other
// kind than a file or a folder: unpacked it would be a file where the archive meant a link.
bool isSpecialEntry(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return false;
    const mode_t kind = mode_t(attributes >> 16) & S_IFMT;
    return kind != 0 && kind != S_IFREG && kind != S_IFDIR;
}

ZipStatus specialEntry(const QString &archivePath, const char *name)
{
    return fail(ZipErrorUnsafeEntry, QStringLiteral("Das Archiv %1 enthält den Eintrag \"%2\", der weder Datei noch Ordner "
                                                    "ist (etwa ein symbolischer Link); es wird nicht entpackt.")
                                         .arg(QFileInfo(archivePath).fileName(), QString::fromUtf8(name)));
}

// An archive with more entries than the options allow, named before any of them is read.
std::optional<ZipStatus> tooManyEntries(const QString &archivePath, zip_int64_t count, const ZipOptions &options)
{
    if (options.maxEntries <= 0 || count <= options.maxEntries)
        return std::nullopt;
    return fail(ZipErrorTooLarge, QStringLiteral("Das Archiv %1 enthält %2 Einträge, mehr als eine Sicherung enthält "
                                                 "(höchstens %3); es wird nicht gelesen.")
                                      .arg(QFileInfo(archivePath).fileName())
                                      .arg(count)
                                      .arg(options.maxEntries));
}

} // namespace

// Judges an archive before it is unpacked, from its directory and the entries' headers, without
// reading their contents. It applies the refusals Extract has too, but takes every entry into
// account, whatever the masks in options say.
ZipStatus InspectArchive(const QString &archivePath, const QString &password, const ZipOptions &options,
                         qint64 *unpackedBytes)
{
    ZipStatus status;
    ZipHandle archive = openForReading(archivePath, status);
    if (!archive)
        return status;
    const QByteArray pass = password.toUtf8();
    if (const std::optional<ZipStatus> plain = plainAmongEncrypted(archive.get(), archivePath, pass, options.encryptedOnly))
        return *plain;
    std::optional<qint64> total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (const std::optional<ZipStatus> refused = tooManyEntries(archivePath, count, options))
        return *refused;
    int opened = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (!statEntry(archive.get(), i, stat))
            return damaged(archive.get(), archivePath);
        if (!safeRelativePath(stat.name))
            return fail(ZipErrorUnsafeEntry,
                        QStringLiteral("Das Archiv %1 enthält den unzulässigen Eintrag \"%2\"; es wird nicht entpackt.")
                            .arg(QFileInfo(archivePath).fileName(), QString::fromUtf8(stat.name)));
        if (isSpecialEntry(archive.get(), zip_uint64_t(i)))
            return specialEntry(archivePath, stat.name);
        if (const std::optional<ZipStatus> refused = folderWithData(stat, archivePath))
            return *refused;
        // Summed before the skips below, so entries that are not opened count as well. Once the
        // sum has overflowed, total stays empty to the end and beyondLimits refuses the archive.
        if (total && (stat.valid & ZIP_STAT_SIZE))
            total = sumOf(*total, stat.size);
        if (isFolderEntry(stat.name))
            continue;
        // With openAtMost = 2 the first two files are opened and the third finds opened at 2 and
        // is skipped. A value of 0 or less opens them all.
        if (options.openAtMost > 0 && opened++ >= options.openAtMost)
            continue;
        // Opening checks the password (and the entry's header); nothing is read.
        EntryHandle file(pass.isEmpty() ? zip_fopen_index(archive.get(), zip_uint64_t(i), 0)
                                        : zip_fopen_index_encrypted(archive.get(), zip_uint64_t(i), 0, pass.constData()));
        if (!file) {
            zip_error_t *error = zip_get_error(archive.get());
            const int code = codeForLibzipError(zip_error_code_zip(error));
            return fail(code, messageFor(code, archivePath, libzipText(error)));
        }
    }
    // Set before the limits are applied, so the caller learns the size even of an archive refused
    // as too large; a sum that did not fit is given as the largest qint64. The earlier returns
    // leave the value untouched.
    if (unpackedBytes)
        *unpackedBytes = total.value_or(std::numeric_limits<qint64>::max());
    if (const std::optional<ZipStatus> refused = beyondLimits(archivePath, total, options))
        return *refused;
    return {};
}

// Counts every entry, folders included. When the archive cannot be opened, the error code is
// returned in place of the count.
int EntryCount(const QString &archivePath)
{
    ZipStatus status;
    ZipHandle archive = openForReading(archivePath, status);
    if (!archive)
        return status.code;
    return int(zip_get_num_entries(archive.get(), 0));
}

// Nothing means the archive could not be opened; an empty string means it has no comment.
std::optional<QString> ArchiveComment(const QString &archivePath)
{
    ZipStatus status;
    ZipHandle archive = openForReading(archivePath, status);
    if (!archive)
        return std::nullopt;
    int length = 0;
    // ZIP_FL_ENC_RAW hands over the stored bytes without libzip converting them. They are read as
    // UTF-8, the encoding closeArchive writes, and with the given length instead of relying on a
    // terminator.
    const char *comment = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    return comment ? QString::fromUtf8(comment, length) : QString();
}

// All or nothing: one entry that cannot be read gives up the whole list instead of returning a
// shorter one. Names are reported as stored, without the path checks of safeRelativePath. A field
// the archive does not supply keeps the default from ZipEntryInfo.
std::optional<QList<ZipEntryInfo>> ListEntries(const QString &archivePath)
{
    ZipStatus status;
    ZipHandle archive = openForReading(archivePath, status);
    if (!archive)
        return std::nullopt;
    QList<ZipEntryInfo> entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (!statEntry(archive.get(), i, stat))
            return std::nullopt;
        ZipEntryInfo info;
        info.name = QString::fromUtf8(stat.name);
        info.isDirectory = isFolderEntry(stat.name);
        if (stat.valid & ZIP_STAT_SIZE)
            info.size = qint64(stat.size);
        if (stat.valid & ZIP_STAT_COMP_SIZE)
            info.compressedSize = qint64(stat.comp_size);
        if (stat.valid & ZIP_STAT_MTIME)
            info.modified = QDateTime::fromSecsSinceEpoch(qint64(stat.mtime));
        if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
            info.encrypted = stat.encryption_method != ZIP_EM_NONE;
        entries.append(info);
    }
    return entries;
}

// Works in two passes. The first checks the entries and plans what to unpack, so a forbidden name,
// a special entry, a broken limit or a lack of space is found before anything is written. The
// second writes the planned files and removes the new ones again if a later one fails.
ZipStatus Extract(const QString &archivePath, const QString &targetFolder, const QString &mask,
                  const ZipOptions &options)
{
    ZipStatus status;
    ZipHandle archive = openForReading(archivePath, status);
    if (!archive)
        return status;

    if (const std::optional<ZipStatus> plain =
            plainAmongEncrypted(archive.get(), archivePath, options.password.toUtf8(), options.encryptedOnly))
        return *plain;
    struct Planned
    {
        zip_uint64_t index;
        QString relative;
        bool isDirectory;
        // Empty when no usable size is declared; readEntryTo then has no length to check against.
        std::optional<qint64> size;
        // Seconds since the epoch, or -1 when the archive gives no time.
        qint64 mtime;
    };
    std::vector<Planned> plan;
    std::optional<qint64> totalBytes = 0;
    const QList<QRegularExpression> include = maskExpressions(mask.isEmpty() ? QStringLiteral("*") : mask);
    const QList<QRegularExpression> exclude = maskExpressions(options.excludeMasks.join(QLatin1Char(';')));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (const std::optional<ZipStatus> refused = tooManyEntries(archivePath, count, options))
        return *refused;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (!statEntry(archive.get(), i, stat))
            return damaged(archive.get(), archivePath);
        const std::optional<QString> relative = safeRelativePath(stat.name);
        if (!relative)
            return fail(ZipErrorUnsafeEntry,
                        QStringLiteral("Das Archiv %1 enthält den unzulässigen Eintrag \"%2\"; es wird nicht entpackt.")
                            .arg(QFileInfo(archivePath).fileName(), QString::fromUtf8(stat.name)));
        if (isSpecialEntry(archive.get(), zip_uint64_t(i)))
            return specialEntry(archivePath, stat.name);
        if (const std::optional<ZipStatus> refused = folderWithData(stat, archivePath))
            return *refused;
        const bool isDirectory = isFolderEntry(stat.name);
        // The include mask applies to files alone, so with "*.txt" the folders of the archive are
        // still created.
        if (!isDirectory && !matchesAny(QFileInfo(*relative).fileName(), include))
            continue;
        // What is never packed is never unpacked either: a database's log in an archive would
        // change the database the moment it is opened.
        if (leftOut(*relative, exclude)) {
            qCInfo(lcZip) << "left out of" << archivePath << ":" << *relative;
            continue;
        }
        const std::optional<qint64> size = declaredSize(stat);
        const qint64 mtime = (stat.valid & ZIP_STAT_MTIME) ? qint64(stat.mtime) : -1;
        plan.push_back({zip_uint64_t(i), *relative, isDirectory, size, mtime});
        // Adds up just what will be unpacked, so entries dropped by the masks count neither toward
        // the limits nor toward the space needed.
        if (totalBytes && (stat.valid & ZIP_STAT_SIZE))
            totalBytes = sumOf(*totalBytes, stat.size);
    }
    if (const std::optional<ZipStatus> refused = beyondLimits(archivePath, totalBytes, options))
        return *refused;
    {
        // The free space where the files go (the nearest folder there is).
        QString existing = QFileInfo(targetFolder).absoluteFilePath();
        // Climbs from a target that does not exist yet: for /data/new/sub with only /data present
        // it goes by way of /data/new to /data. At the root the parent is the path itself, which
        // ends the loop.
        while (!existing.isEmpty() && !QFileInfo(existing).isDir() && existing != QFileInfo(existing).absolutePath())
            existing = QFileInfo(existing).absolutePath();
        const QStorageInfo storage(existing);
        // totalBytes surely holds a value here, because beyondLimits has already refused an empty
        // one.
        if (storage.isValid() && storage.bytesAvailable() >= 0 && *totalBytes > storage.bytesAvailable())
            return fail(ZipErrorDiskFull, QStringLiteral("Datenträger voll: das Archiv %1 braucht entpackt %2, frei sind "
                                                         "%3. Es wird nicht entpackt.")
                                              .arg(QFileInfo(archivePath).fileName(), megabytes(*totalBytes),
                                                   megabytes(storage.bytesAvailable())));
    }

    QDir target(targetFolder);
    if (!target.exists() && !file::MakeFolder(targetFolder))
        return fail(ZipErrorWrite, QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.").arg(targetFolder));
    // Made absolute so that the destinations below do not depend on the working directory.
    target.setPath(QFileInfo(targetFolder).absoluteFilePath());

    const QByteArray password = options.password.toUtf8();
    qint64 doneBytes = 0;
    // The files this call made: an archive refused half way takes them with it.
    QStringList made;
    // Every failure inside the loop has to return through this, or the files already unpacked
    // would stay behind. Files that replaced an older one are not in the list, since removing them
    // would leave the user with neither version.
    const auto refuse = [&made](const ZipStatus &status) {
        for (const QString &file : std::as_const(made))
            QFile::remove(file);
        return status;
    };
    for (const Planned &entry : plan) {
        const QString destination = target.absoluteFilePath(entry.relative);
        if (entry.isDirectory) {
            if (!file::MakeFolder(destination))
                return refuse(fail(ZipErrorWrite, QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.").arg(destination)));
            continue;
        }
        if (options.progress)
            options.progress(*totalBytes > 0 ? int(std::min<qint64>(doneBytes / std::max<qint64>(*totalBytes / 100, 1), 100)) : 0,
                             entry.relative);
        // Many archives list files without an entry for their folder, so the folder is made here
        // as well.
        if (!file::MakeFolder(QFileInfo(destination).absolutePath()))
            return refuse(fail(ZipErrorWrite, QStringLiteral("Der Ordner für %1 konnte nicht angelegt werden.").arg(destination)));
        // Has to be asked before the commit; afterwards the file exists in any case and a new one
        // could not be told from a replaced one.
        const bool existed = QFileInfo::exists(destination);
        // A file is replaced only once its new content is complete and on the disk.
        file::AtomicFile out(destination);
        // Set before opening, so the restriction to the owner is in place before any content is
        // written.
        if (!options.privateMasks.isEmpty() && MatchesMask(QFileInfo(destination).fileName(), options.privateMasks))
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!out.open(QIODevice::WriteOnly))
            return refuse(fail(ZipErrorWrite, QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                                                  .arg(destination, out.errorString())));
        const ZipStatus read =
            readEntryTo(archive.get(), entry.index, password, &out, archivePath, options.cancel, entry.size);
        // Data that are cut short, fail the checksum or have the wrong length never reach the
        // destination: the pending file is dropped and an existing one keeps its content.
        if (!read) {
            out.cancelWriting();
            return refuse(read);
        }
        if (!out.commit())
            return refuse(fail(ZipErrorWrite, QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                                                  .arg(destination, out.errorString())));
        if (!existed)
            made << destination;
        // Done after the commit, on the file under its final name. If the time cannot be set, the
        // unpacked file still counts as a success.
        if (entry.mtime >= 0) {
            QFile written(destination);
            // ReadWrite, because opening with WriteOnly alone would empty the file that was just
            // written.
            if (written.open(QIODevice::ReadWrite))
                written.setFileTime(QDateTime::fromSecsSinceEpoch(entry.mtime), QFileDevice::FileModificationTime);
        }
        const qint64 size = entry.size.value_or(0);
        // Adds without overflow by lowering doneBytes first: at 5 below the maximum with a size of
        // 10, it is cut to 10 below and the sum is exactly the maximum.
        doneBytes = std::min(doneBytes, std::numeric_limits<qint64>::max() - size) + size;
    }
    // Sent even when nothing was planned, so the caller sees 100 after every successful run.
    if (options.progress)
        options.progress(100, QString());
    return {};
}

} // namespace platform::zip
