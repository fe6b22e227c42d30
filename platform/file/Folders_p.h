#pragma once

#include <QByteArray>
#include <QList>

#include <sys/stat.h>

// The steps of a walk from an open folder descriptor down, shared by what removes, moves and
// narrows below a folder that other accounts may write in.
namespace platform::file::Internal {

// The folder name in the folder open as dir, opened without following a link, when it is still
// the one looked at (info, by fstatat without following a link): -1 for a link or another folder
// swapped in since the look.
int FolderAsLookedAt(int dir, const char *name, const struct stat &info);

// The folder name in the folder open as dir when a folder stands there (no link): open, or -1
// with errno (ENOTDIR for a file, ELOOP for a link or a folder swapped meanwhile).
int OpenFolderAt(int dir, const QByteArray &name);

// The names in the folder open as dir ("." and ".." aside).
QList<QByteArray> NamesIn(int dir);

} // namespace platform::file::Internal
