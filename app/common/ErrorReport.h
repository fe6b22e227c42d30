#pragma once

#include <QString>

namespace platform { class Error; }

// The one place where the program tells the user that a procedure failed. Error traps hand
// their error here with their own name ("frmInputBox.cmdOK_Click") and then leave cleanly;
// the error is not raised further.
namespace mdlDezuzorurodu50 {

// Before the start-up has created the error object gError, a plain warning box titled with
// gAppName shows the number, source, procedure and description; afterwards gError's error
// dialog shows them. An extra text that holds more than blanks follows the description after
// an empty line, unchanged. Pending window events run before and after the report, so the
// caller's window may have changed when it returns. Never throws; a failure of its own is
// passed over.
void ShowError(long number, const QString &source, const QString &procedure,
               const QString &description, const QString &extraText = QString());
void ShowError(const platform::Error &error, const QString &procedure,
               const QString &extraText = QString());

} // namespace mdlDezuzorurodu50
