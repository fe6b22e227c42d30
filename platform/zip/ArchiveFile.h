#pragma once

#include <QFileDevice>
#include <QString>

#include <optional>

typedef struct zip zip_t;

namespace platform::zip::Internal {

// Opens the archive at path for changes (zip_open's flags ZIP_CREATE, ZIP_TRUNCATE), so that
// zip_close writes the new archive through platform::file::AtomicFile: every write checked,
// the file flushed to disk before it replaces the old archive, the old archive whole when
// anything fails. libzip's own file source writes a temporary file too, but renames it over
// the archive without flushing it, so that a crash soon after a backup could leave an empty
// or half archive in the backup's place. The new archive gets permissions where they are given.
// Nothing, with *zipError set, when opening failed.
// With keepExisting, the new archive never replaces a file of its name (the commit fails, EEXIST).
zip_t *openWritableArchive(const QString &path, int flags, int *zipError,
                           std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                           bool keepExisting = false);

} // namespace platform::zip::Internal
