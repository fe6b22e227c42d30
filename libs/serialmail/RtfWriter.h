#pragma once

#include <QString>

#include "vyxserienmail_export.h"

class QTextDocument;

namespace VyxSerienMail {

// Writes a document as RTF in the subset the mail editor keeps: fonts, sizes, bold, italic,
// underline, text colour, paragraph alignment, left indent and bullets. The header names
// \ansi\ansicpg1252 with a font and a colour table. Each run of equal formatting is one group,
// so a placeholder typed in one formatting stands together in the source.
class VYXSERIENMAIL_EXPORT RtfWriter
{
public:
    static QString write(const QTextDocument &document);
    // Text as RTF text: "\", "{" and "}" escaped, characters outside ASCII as \uN?, a line
    // break as \line, a tab as \tab.
    static QString escapeText(const QString &text);
};

} // namespace VyxSerienMail
