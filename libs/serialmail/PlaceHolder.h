#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include "vyxserienmail_export.h"

namespace VyxSerienMail {

// One customer's values by column key (KundenNr, Anrede, Name, ...), as a chosen row holds them.
using KundenWerte = QHash<QString, QString>;

// The text with every placeholder replaced by the customer's values, in the table's order
// (<#DATE#> first, <#KD_EMail#> last), every occurrence, case-sensitive. Each step works on the
// result of the one before, so a value that holds a later token is replaced again. A missing
// column gives "". For the RTF source (rtf true) each value is written as RTF text, so a
// backslash, a brace or a line break in a customer's data stays text.
VYXSERIENMAIL_EXPORT QString ReplacePlaceHolder(const KundenWerte &row, const QString &text, const QDate &today, bool rtf);
// The same in the HTML a template was read into: each token as that HTML writes it
// ("&lt;#KD_NAME#&gt;"), each value as HTML text (markup escaped, line breaks as <br />).
VYXSERIENMAIL_EXPORT QString ReplacePlaceHolderHtml(const KundenWerte &row, const QString &html, const QDate &today);

} // namespace VyxSerienMail
