#pragma once

#include "platform_win_export.h"

#include <QString>

// The folders the system asked Windows for, on a Linux desktop. Each can be pointed elsewhere
// by an environment variable, so that a machine with several users can share one data root
// and tests run inside a temporary folder.
namespace platform::win {

namespace EnvironmentNames {
// The data root that all users of the machine share (Windows: common application data).
constexpr const char *CommonAppData = "VYX_COMMON_APPDATA";
// The user's documents folder.
constexpr const char *Documents = "VYX_DOCUMENTS";
// The folder of shared program components (Windows: common program files).
constexpr const char *CommonProgramFiles = "VYX_COMMON_PROGRAM_FILES";
// The program folder: where the program's shipped files lie. Defaults to the folder of the
// running executable.
constexpr const char *AppPath = "VYX_APP_PATH";
} // namespace EnvironmentNames

// Paths without a trailing slash; "" when the folder cannot be resolved. The user's and the
// shared folders (all but the program and temp folders) are made when they are missing, so
// that a fresh account can write where the program proposes.
PLATFORM_WIN_EXPORT QString CommonAppDataFolder();
PLATFORM_WIN_EXPORT QString DocumentsFolder();
PLATFORM_WIN_EXPORT QString CommonProgramFilesFolder();
PLATFORM_WIN_EXPORT QString ProgramFolder();
// The user's state folder ($XDG_STATE_HOME, else ~/.local/state): logs and other data a
// program keeps between runs that are neither settings nor documents.
PLATFORM_WIN_EXPORT QString StateFolder();
// The folder for temporary files ($TMPDIR or /tmp), without a trailing slash.
PLATFORM_WIN_EXPORT QString TempFolder();

} // namespace platform::win
