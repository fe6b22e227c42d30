#pragma once

#include "platform_file_export.h"

#include <QString>

namespace platform::file {

// Makes folder together with the folders above it that are missing, as "mkdir -p" does. True
// when folder is a folder afterwards, also when it already was one; otherwise false with the
// system's reason in *reason ("Keine Berechtigung (Permission denied)"; "Kein Ordner (Not a
// directory)" where a file stands in the way). Folders it makes get what SharedMode gives for
// mode under the umask (0777: the owner's alone, 0700, outside a folder shared by its group).
// Never throws.
PLATFORM_FILE_EXPORT bool MakeFolder(const QString &folder, QString *reason = nullptr, unsigned mode = 0777);

// The permissions of a file or folder made in folder, from those it got when it was made
// (made: its mode under the umask, or the mode asked for). A folder is shared by its group, as
// the accounts of one shop share their data root, when the group may write in it, others may
// not, and it is set-group-ID, so that what is made in it gets the folder's group (a folder
// merely writable by the user's own group is not). There the group may do what the owner may
// (0644 becomes 0660, a secret's 0600 becomes 0660), others nothing, also where the folder lets
// them in (an older root of 2775), and a folder made there is set-group-ID as well (0755
// becomes 2770), as shared version-control folders are. Elsewhere it is the owner's alone: the
// owner's bits of made, whatever the umask let through (0644 becomes 0600, 0775 becomes 0700).
PLATFORM_FILE_EXPORT unsigned SharedMode(const QString &folder, unsigned made, bool isFolder = false);

// Gives the file or folder just made in folder, open as fd, the permissions SharedMode gives
// for those it has. 0, or the errno of the failure.
PLATFORM_FILE_EXPORT int ShareAsFolder(int fd, const QString &folder);
// The same for the folder open as folderFd.
PLATFORM_FILE_EXPORT int ShareAsFolder(int fd, int folderFd);

// Whether folder is shared by its group as SharedMode tells it (group-writable, set-group-ID,
// not writable by others).
PLATFORM_FILE_EXPORT bool SharedByGroup(const QString &folder);

// The mode to create a new file in folder with, so that it has its final permissions from its
// first moment: requested under the process's umask, then SharedMode (0600 outside a folder its
// group shares). In a folder its group shares, the umask may still take the group's bits at the
// creation: ShareAsFolder on the new file then widens them, never narrows.
PLATFORM_FILE_EXPORT unsigned NewFileMode(const QString &folder, unsigned requested = 0666);

// Makes what stands at path and below it (files and folders, links left alone) the owner's
// alone where it stands outside a folder its group shares, and closed to others (the group's
// rights kept) in such a folder or where it is one: for the files an older version left open to
// others. With withContents false only path itself. What belongs to another account, or cannot
// be changed, keeps its mode. True when nothing it looked at is left with more rights than that
// (false: another account's start has to close the rest). With othersOnly only others lose
// their rights everywhere (the group's stay as the user gave them). Never throws.
PLATFORM_FILE_EXPORT bool MakePrivate(const QString &path, bool withContents = true, bool othersOnly = false);

} // namespace platform::file
