#pragma once

#include <QString>

namespace platform { class Error; }

// The program's error report as the start-up needs it before the error object exists: the
// plain warning box titled with the program's name. The shared business routines take it over
// with the error object's dialog (their ShowError, to which this one then belongs).
namespace mdlDezuzorurodu50 {

// Never throws; failures of its own are ignored.
void ShowError(long number, const QString &source, const QString &procedure,
               const QString &description, const QString &extraText);
void ShowError(const platform::Error &error, const QString &procedure,
               const QString &extraText = QString());

} // namespace mdlDezuzorurodu50
