#pragma once

#include <QString>

#include <optional>

// Staff pictures live in the company's staff picture folder (gPicturePersonalPath); a staff
// row's FileName holds only the bare file name. What comes from the database is checked
// before it is opened: it must name an existing image file in that folder, nothing else.
namespace PersonalPicture {

// The full path of the picture named by a FileName value, or nothing: for an empty value,
// a value with a folder part or "..", a file that is missing there or that no image reader
// can read, and while the folder is not set. Never throws.
std::optional<QString> PicturePath(const QString &fileName);

// Brings a chosen picture file into the picture folder under its own name and returns that
// bare name. A file of that name already there is kept and used, never overwritten. Throws
// platform::Error 76 when the folder is not set or cannot be made, 53 when the chosen file
// is missing, 75 when the copy fails.
QString TakeIntoFolder(const QString &chosenFile);

} // namespace PersonalPicture
