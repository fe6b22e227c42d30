#pragma once

#include "platform_file_export.h"

#include <QString>

namespace platform::file {

// Makes folder together with the folders above it that are missing, as "mkdir -p" does. True
// when folder is a folder afterwards, also when it already was one; otherwise false with the
// system's reason in *reason ("Permission denied"; "Not a directory" where a file stands in
// the way). Folders it makes get mode (0777: the usual permissions under the umask; 0700:
// for the user alone). Never throws.
PLATFORM_FILE_EXPORT bool MakeFolder(const QString &folder, QString *reason = nullptr, unsigned mode = 0777);

} // namespace platform::file
