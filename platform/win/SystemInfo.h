#pragma once

#include "platform_win_export.h"

#include <QString>

// Names and temporary files of this machine, as the system asked Windows for them.
namespace platform::win {

// The host name (gethostname); "" when it cannot be read.
PLATFORM_WIN_EXPORT QString ComputerName();

// The login name of the user running the program (the passwd entry of the real user id,
// else $USER); "" when neither is known.
PLATFORM_WIN_EXPORT QString UserName();

// The folder for temporary files with a trailing slash.
PLATFORM_WIN_EXPORT QString TempPath();

// Creates a new empty file in the temporary folder and gives its full path; "" when no file
// could be created. The name is made as Windows made it: the first three characters of the
// prefix, a unique part and ".tmp"; characters that would leave the folder are dropped from
// the prefix. The file stays; removing it is the caller's business.
PLATFORM_WIN_EXPORT QString CreateTempFile(const QString &prefix);

// Whether host names a destination this machine has a route to: it resolves, and a
// datagram socket can be connected to one of its addresses (nothing is sent). Blocks while
// the name is resolved. False for "" and on any failure.
PLATFORM_WIN_EXPORT bool IsDestinationReachable(const QString &host);

} // namespace platform::win
