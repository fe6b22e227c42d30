#pragma once

#include <QString>

// Small routines the record and text dialogs share.
namespace mdlDezuzorurodu50 {

// The number the next-number button of a record dialog proposes: the highest stored in
// column of table plus 1, or 1 for an empty table. Gaps below it are never proposed. table
// and column are the program's own names, never user input. Throws platform::Error.
qint64 NextFreeNumber(const QString &table, const QString &column);

// Blanks at both ends go; line breaks and other white space stay (the old runtime's Trim).
QString TrimBlanks(const QString &text);

} // namespace mdlDezuzorurodu50
