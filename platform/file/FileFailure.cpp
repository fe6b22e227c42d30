/*
 * Translates an errno into German wording through two separate switch tables: one yields a
 * numbered failure that includes the path, the other a bare reason for use inside a longer
 * message. The tables share no state and group some codes differently, so a new errno has to be
 * considered in both.
 */
#include "FileFailure.h"

#include <cerrno>
#include <cstring>

namespace platform::file {

namespace {

namespace Numbers {
// FileAccess has the same value as the default of FileFailure::number in the header; the two must
// stay equal.
constexpr long DeviceIo = 57;
constexpr long DiskFull = 61;
constexpr long PermissionDenied = 70;
constexpr long FileAccess = 75;
constexpr long PathNotFound = 76;
} // namespace Numbers

} // namespace

FileFailure FileFailureOf(int systemError, const QString &path)
{
    // Set before the switch, so an unlisted errno such as EISDIR keeps 75 and still gets the path
    // and the system's words below.
    FileFailure failure{Numbers::FileAccess, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei")};
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    // Counted as a full disk here, while SystemReason words it as "Datei zu groß"; the bracketed
    // system text still tells it from ENOSPC.
    case EFBIG:
        failure = {Numbers::DiskFull, QStringLiteral("Datenträger voll")};
        break;
    case ENOENT:
    case ENOTDIR:
        failure = {Numbers::PathNotFound, QStringLiteral("Pfad nicht gefunden")};
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        failure = {Numbers::PermissionDenied, QStringLiteral("Zugriff verweigert")};
        break;
    case EIO:
        failure = {Numbers::DeviceIo, QStringLiteral("Fehler beim Geräte-E/A")};
        break;
    default:
        break;
    }
    failure.text += QStringLiteral(": ") + path;
    // With 0 there is no system reason to quote, and the text ends after the path.
    if (systemError != 0)
        failure.text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(systemError)) + u')';
    return failure;
}

QString SystemReason(int systemError)
{
    const QString system = QString::fromLocal8Bit(std::strerror(systemError));
    QString german;
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        german = QStringLiteral("Datenträger voll");
        break;
    case EACCES:
    case EPERM:
        german = QStringLiteral("Keine Berechtigung");
        break;
    case ENOTDIR:
        german = QStringLiteral("Kein Ordner");
        break;
    case ENOENT:
        german = QStringLiteral("Datei oder Ordner nicht vorhanden");
        break;
    case EROFS:
        german = QStringLiteral("Datenträger schreibgeschützt");
        break;
    case EFBIG:
        german = QStringLiteral("Datei zu groß");
        break;
    case EMFILE:
    case ENFILE:
        german = QStringLiteral("Zu viele offene Dateien");
        break;
    case ENOTEMPTY:
        german = QStringLiteral("Der Ordner ist nicht leer");
        break;
    case EBUSY:
        german = QStringLiteral("Wird gerade verwendet oder ist ein eingehängtes Laufwerk");
        break;
    case EXDEV:
        german = QStringLiteral("Liegt auf einem anderen Laufwerk");
        break;
    default:
        // Returns early, so german is never empty in the line after the switch.
        return system;
    }
    return german + QStringLiteral(" (") + system + u')';
}

bool IsSystemFileFailure(long number)
{
    // FileAccess is left out because it is also the fallback for unlisted codes; a new number in
    // FileFailureOf needs a decision here too.
    return number == Numbers::DeviceIo || number == Numbers::DiskFull || number == Numbers::PermissionDenied
           || number == Numbers::PathNotFound;
}

} // namespace platform::file
