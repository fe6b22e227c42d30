#pragma once

#include <QString>

#include <optional>

namespace platform::ui { class CommonDialog; }

// Pictures of staff, articles and customers live in a picture folder of the company; a row's
// FileName holds only the bare file name. What comes from the database is checked before it
// is opened: it must name an existing, readable image file directly in that folder.
namespace mdlDezuzorurodu50 {

// The full path of the picture named by fileName (blanks around it ignored) in folder, or
// nothing: for an empty name, a name with a folder part or "..", a file that is missing
// there or that no image reader can read, and while the folder is not set. Never throws.
std::optional<QString> PictureInFolder(const QString &folder, const QString &fileName);

// Brings a chosen picture file into folder (made when missing) under its own file name and
// returns that bare name. A file of that name already there is kept and used, never
// overwritten. Throws platform::Error 76 when the folder is not set or cannot be made, 53 when
// the chosen file is missing, 75 when the copy fails.
QString TakePictureIntoFolder(const QString &folder, const QString &chosenFile);

// The picture tool of the list windows: opens dialog (the main window's file dialog) as
// "Grafik auswählen..." for the picture files on the row's current name; the chosen file, or
// nothing when the user cancels.
std::optional<QString> ChoosePictureFile(platform::ui::CommonDialog &dialog, const QString &current);

// The picture button of the master record dialogs: opens dialog (the main window's file dialog;
// nullptr: one of this routine's own) as "Grafik auswählen..." for the picture files and brings
// the chosen file into folder by TakePictureIntoFolder; returns the bare name. Cancelling
// throws platform::Error CommonDialog::CancelErrorNumber.
QString ChoosePictureIntoFolder(platform::ui::CommonDialog *dialog, const QString &folder);

} // namespace mdlDezuzorurodu50
