#pragma once

#include <QByteArray>
#include <QString>

#include "vyxserienmail_export.h"

class QTextDocument;

namespace VyxSerienMail {

// Indents are twips in RTF and pixels in the document.
constexpr double RtfTwipsPerPixel = 15.0;

// Reads RTF into a document: fonts and their table, sizes, bold, italic, underline, colours
// and their table, paragraph alignment, left indent, bullets (\pn and list paragraphs),
// \'xx in code page 1252 and \uN with its fallback characters. Everything else is skipped:
// unknown control words, pictures, objects and other destinations. A broken source gives the
// text that could be read; values out of range are held to sane bounds. Only a source whose
// groups nest deeper than any word processor writes is refused: the document is then empty,
// the result false and error says why.
class VYXSERIENMAIL_EXPORT RtfReader
{
public:
    static bool read(const QByteArray &rtf, QTextDocument *document, QString *error = nullptr);
    static bool read(const QString &rtf, QTextDocument *document, QString *error = nullptr);
    // True when the text starts like an RTF document ("{\rtf").
    static bool looksLikeRtf(const QByteArray &data);
};

} // namespace VyxSerienMail
