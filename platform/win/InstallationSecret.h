#pragma once

#include "platform_win_export.h"

#include <QString>

// Passwords the program must use again (the SQL Server login of Config.ini and
// GlobalConfig.ini, the installation's own passwords) are stored in a protected form:
// AES-256-GCM with a key of the installation, the file "Installation.key" in the data root,
// readable only by its owner (and by the group that shares the data root) and made on first
// use; a key file that others may read or write, or that is no plain file (a link, a FIFO), is
// not used (KeyFailure names it), and never replaced. One of the wrong length is damaged: the
// next Protect sets it aside as "Installation.key.beschädigt" and fails naming it, so that what
// it protected reads again once it is mended and put back; while one lies set aside, no new key
// is made (the values protected with it exist). A key is put in place only where there is none:
// of programs that make it at the same moment one wins and the others take its key. Stations
// that share a GlobalConfig.ini share the key file too.
namespace InstallationSecret {

namespace Constants {
// Marks a protected value; anything else is a plain value, as older files hold them.
constexpr const char *Prefix = "{AES256}";
constexpr const char *KeyFileName = "Installation.key";
} // namespace Constants

// The protected form of plain. Throws platform::Error when the key cannot be made or read, or
// is damaged (then set aside first).
PLATFORM_WIN_EXPORT QString Protect(const QString &plain);

// The plain value of a stored value: a protected one is decrypted, a plain one comes back as
// it is. A protected value that does not decrypt with this installation's key gives "" (the
// login then fails like a wrong password); the value itself is never logged.
PLATFORM_WIN_EXPORT QString Reveal(const QString &stored);

PLATFORM_WIN_EXPORT bool IsProtected(const QString &stored);

// Why the installation's key file cannot be read, with the file and the system's reason ("Die
// Schlüsseldatei '…/Installation.key' kann nicht gelesen werden: Keine Berechtigung (Permission
// denied).", that it is damaged, or that it is missing while a damaged one lies set aside);
// empty when it reads or when there is none yet.
PLATFORM_WIN_EXPORT QString KeyFailure();

} // namespace InstallationSecret
