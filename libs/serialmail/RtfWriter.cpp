/*
 * Turns a QTextDocument into RTF text. write() goes through the blocks and their fragments and
 * builds the body first, because the font and colour tables are filled while the fragments are
 * written; the header with both tables is then put in front. Text goes through escapeText(), so
 * the result is plain ASCII and can be stored byte for byte. RtfReader reads the subset written
 * here.
 */
#include "RtfWriter.h"

#include "RtfReader.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>

namespace VyxSerienMail {

namespace {

// The first family counts. A fragment without one is displayed in the document's default font, so
// that is the name to write.
QString familyOf(const QTextCharFormat &format, const QTextDocument &document)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return document.defaultFont().family();
}

double sizeOf(const QTextCharFormat &format, const QTextDocument &document)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    // A font sized in pixels reports -1 here; 10 points then stand in.
    const double size = document.defaultFont().pointSizeF();
    return size > 0 ? size : 10;
}

// Table entries in first-use order; index 0 of the colour table is "auto".
struct Tables
{
    QStringList fonts;
    QList<QRgb> colors;

    // Gives the index of the family and appends it on first use, so the number in \fN is the
    // position in the table written later.
    int font(const QString &family)
    {
        qsizetype i = fonts.indexOf(family);
        if (i < 0) {
            fonts.append(family);
            i = fonts.size() - 1;
        }
        return int(i);
    }
    int color(const QTextCharFormat &format)
    {
        if (format.foreground().style() == Qt::NoBrush)
            return 0;
        const QRgb rgb = format.foreground().color().rgb();
        qsizetype i = colors.indexOf(rgb);
        if (i < 0) {
            colors.append(rgb);
            i = colors.size() - 1;
        }
        // One more than the position in the list, because entry 0 of the written table is the
        // empty one. 0 stays free for text without a colour of its own.
        return int(i) + 1;
    }
};

QString paragraphCodes(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    // \pard comes first since it resets the paragraph; otherwise indent and bullet of the previous
    // paragraph would carry over.
    QString codes = QStringLiteral("\\pard");
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        codes += QStringLiteral("\\qc");
    else if (align & (Qt::AlignRight))
        codes += QStringLiteral("\\qr");
    else if (align & Qt::AlignJustify)
        codes += QStringLiteral("\\qj");
    else
        codes += QStringLiteral("\\ql");
    // Pixels back to twips: a margin of 20 pixels becomes 20 * 15 = 300.
    const int indent = int(std::lround(format.leftMargin() * RtfTwipsPerPixel));
    if (block.textList()) {
        // The bullet as word processors write it: a text for readers without lists, and the
        // paragraph numbering that marks it as a bullet.
        codes += QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent300{\\pntxtb\\'b7}}\\fi-300\\li%1")
                     .arg(qMax(indent, 300));
    } else if (indent > 0) {
        codes += QStringLiteral("\\li%1").arg(indent);
    }
    return codes + QLatin1Char(' ');
}

} // namespace

QString RtfWriter::escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\r') {
            // CR LF is one line break, so the LF is passed over.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\line ");
        } else if (u == '\n' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            out += QStringLiteral("\\line ");
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u == QChar::Nbsp) {
            out += QStringLiteral("\\~");
        } else if (u < 0x20) {
            // Other control characters have no meaning in the text and are dropped.
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

QString RtfWriter::write(const QTextDocument &document)
{
    Tables tables;
    // Entered first so that it gets index 0, the font \deff0 names.
    tables.font(document.defaultFont().family());
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += paragraphCodes(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            QString codes = QStringLiteral("{\\f%1\\fs%2")
                                .arg(tables.font(familyOf(f, document)))
                                .arg(int(std::lround(sizeOf(f, document) * 2)));
            if (f.fontWeight() >= QFont::Bold)
                codes += QStringLiteral("\\b");
            if (f.fontItalic())
                codes += QStringLiteral("\\i");
            if (f.fontUnderline())
                codes += QStringLiteral("\\ul");
            if (const int color = tables.color(f); color > 0)
                codes += QStringLiteral("\\cf%1").arg(color);
            // The blank ends the last control word; without it the first letters of the text would
            // be read as part of that word.
            body += codes + QLatin1Char(' ') + escapeText(fragment.text()) + QLatin1Char('}');
        }
        // No \par behind the last block: the reader finishes that paragraph at the end of the
        // source by itself.
        if (block.next().isValid())
            body += QStringLiteral("\\par\n");
    }

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (qsizetype i = 0; i < tables.fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(escapeText(tables.fonts.at(i)));
    // The ";" right after \colortbl is the empty entry 0, the automatic colour.
    out += QStringLiteral("}\n{\\colortbl ;");
    for (const QRgb rgb : tables.colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
    out += QStringLiteral("}\n");
    out += body;
    out += QStringLiteral("\n}\n");
    return out;
}

} // namespace VyxSerienMail
