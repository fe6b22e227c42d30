#pragma once

#include "platform_ini_export.h"

#include <QList>
#include <QString>

#include <optional>

// INI profile strings with the semantics every INI file of the system was read and written
// with: section and key names match regardless of letter case; a value comes back trimmed of
// blanks, with one pair of enclosing single or double quotes removed, cut to 254 characters;
// a missing file, section or key and an empty value all read as "".
//
// Files are UTF-8 (a file that is not valid UTF-8 is read as Windows-1252, the code page the
// old installations wrote, and written back as UTF-8). A write replaces the file atomically,
// so a crash or a kill leaves either the old or the new file, never half of one. Writers of
// one folder are serialised with an advisory lock, so two processes writing different keys
// of one file both keep their key. Reads of a file that has not changed since the last read
// are served without parsing it again.
namespace platform::ini {

namespace Constants {
// The longest value a read gives back; longer values are cut.
constexpr int MaxValueLength = 254;
} // namespace Constants

// The value of key in section of fileName, or "" (see above). Never throws.
PLATFORM_INI_EXPORT QString ReadProfileString(const QString &section, const QString &key,
                                              const QString &fileName);

// Writes key = value into section of fileName, creating file, section and key when missing
// and replacing the value otherwise. The value is written as given (no quotes added, nothing
// trimmed). Line breaks in section, key or value are written as blanks: a line break would
// otherwise add lines of its own to the file.
// A missing value (std::nullopt) removes the key; a missing key removes the whole section;
// neither creates a file. Gives false when the file could not be written (the old file then
// stays as it was). Never throws.
PLATFORM_INI_EXPORT bool WriteProfileString(const QString &section,
                                            const std::optional<QString> &key,
                                            const std::optional<QString> &value,
                                            const QString &fileName);

// One key of a write of several keys.
struct ProfileEntry
{
    QString section;
    QString key;
    QString value;
};

// Writes every entry, in order, in one atomic rewrite of fileName: afterwards the file holds
// all of them or, when the write fails, is as it was. Values are written as WriteProfileString
// writes them. False with a reason in error (German, for the user) when the file could not be
// written. Never throws.
PLATFORM_INI_EXPORT bool WriteProfileStrings(const QList<ProfileEntry> &entries, const QString &fileName,
                                             QString *error = nullptr);

// The existing file that fileName names, found regardless of the letter case of its name
// (the system spells "Config.ini" and "config.ini" for one file); fileName itself when it
// exists or when no file of that name exists in any case.
PLATFORM_INI_EXPORT QString ResolveFileName(const QString &fileName);

} // namespace platform::ini
