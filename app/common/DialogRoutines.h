#pragma once

#include <QString>

namespace platform::ui { class CaptionEdit; }

// Small routines the record and text dialogs share.
namespace mdlDezuzorurodu50 {

// The number the next-number button of a record dialog proposes: the highest stored in
// column of table plus 1, or 1 for an empty table. Gaps below it are never proposed. table
// and column are the program's own names, never user input. Throws platform::Error.
qint64 NextFreeNumber(const QString &table, const QString &column);

// A digits-only number field that holds no number: empty, "0", "00", ... (the old runtime's
// Val gave 0 for each).
bool IsZeroNumber(const QString &text);

// The key typed into a record dialog's number field (digits only), as the 32-bit number the
// table stores; a value that does not fit throws error 6 "Überlauf" under source, before
// anything is counted or written.
qint32 RecordNumber(const QString &text, const QString &source);

// Whether table already has a row whose column equals number (the number bound). table and
// column are the program's own names. Throws platform::Error.
bool NumberTaken(const QString &table, const QString &column, qint32 number);

// A record dialog's drop-down list of the values already used: cleared, then the first column
// of every row of sql (the distinct non-empty values in order). What cannot be read is left
// out without a message; the field still takes free text.
void LoadDistinctList(platform::ui::CaptionEdit *box, const QString &sql);

// Blanks at both ends go; line breaks and other white space stay (the old runtime's Trim).
QString TrimBlanks(const QString &text);

} // namespace mdlDezuzorurodu50
