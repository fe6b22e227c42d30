#pragma once

#include <QString>

#include <zip.h>

namespace platform::zip::Internal {

// A source of libzip that packs the plain file at path as it is when the source is made: never
// what a symbolic link there points to, never a FIFO or device (nothing waits on one), and never
// another file put under the name before libzip reads it (opened without following a link, and
// taken only as the very file it was). Nothing, with the system's reason in *reason, where path
// is no plain file of its own; a file swapped meanwhile fails the archive's close, named.
zip_source_t *PlainFileSource(zip_t *archive, const QString &path, QString *reason);

} // namespace platform::zip::Internal
