#pragma once

#include <QString>

#include <optional>

// Pictures of staff, articles and customers live in a picture folder of the company; a row's
// FileName holds only the bare file name. What comes from the database is checked before it
// is opened: it must name an existing, readable image file directly in that folder.
namespace mdlDezuzorurodu50 {

// The full path of the picture named by fileName (blanks around it ignored) in folder, or
// nothing: for an empty name, a name with a folder part or "..", a file that is missing
// there or that no image reader can read, and while the folder is not set. Never throws.
std::optional<QString> PictureInFolder(const QString &folder, const QString &fileName);

} // namespace mdlDezuzorurodu50
