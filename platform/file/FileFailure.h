#pragma once

#include "platform_file_export.h"

#include <QString>

namespace platform::file {

// A file that could not be written, told as the program's run-time errors tell it: the error
// number the callers know and a text that names the reason and the file.
struct FileFailure
{
    long number = 75;
    QString text;
};

// The failure for the system's errno while writing path: 61 "Datenträger voll" (no space, a
// quota or a size limit reached), 76 "Pfad nicht gefunden" (the folder is missing), 70
// "Zugriff verweigert" (refused permission, a read-only file system), 57 "Fehler beim
// Geräte-E/A" (the device failed), else 75 "Fehler beim Zugriff auf Pfad/Datei" (a bad name,
// a folder where the file should be). The text is that kind, the path and the system's own
// words: "Datenträger voll: /media/stick/Kunden.csv (No space left on device)".
PLATFORM_FILE_EXPORT FileFailure FileFailureOf(int systemError, const QString &path);

// True for the numbers FileFailureOf gives for a reason of the disk or the system (57, 61, 70,
// 76), which the user must see as it is; false for 75 and every other number.
PLATFORM_FILE_EXPORT bool IsSystemFileFailure(long number);

// The system's reason for errno, as the program's messages say it: the common ones in German
// with the system's own words after them ("Datenträger voll (No space left on device)",
// "Keine Berechtigung (Permission denied)"), any other in the system's words alone.
PLATFORM_FILE_EXPORT QString SystemReason(int systemError);

} // namespace platform::file
