#pragma once

#include "vyxoposdllext_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace VyxOposDllExt::Internal {

// The column layouts of the receipt printer's line routines for a line width W (the
// printer model's RecLineChar), on texts already transcribed. Each gives the lines one call
// prints, without style codes.
//
// "Left in n" is the text followed by blanks up to n characters, "right-aligned in n" blanks
// and then the text. Columns never run together: at least one blank stands between a column
// and the next. Nothing is lost: a value that does not fit its column with that blank takes
// the room it needs from the line's caption or text column, and the line stays W wide. A text
// wraps between words: a line ends before the last blank, or after the last hyphen joining two
// words, that lets it fit (the blanks there are dropped). A caption or value with a word longer than its column stands whole on lines
// of its own, wrapped at W, so that no word is cut that a line could hold (a date, a long
// caption of a narrow printer); only a word longer than W is cut. With W too small for a
// routine's fixed columns the text column keeps one character and the line runs longer.
class VYXOPOSDLLEXT_EXPORT LineLayout
{
public:
    // Item line: col1 left in 5, text wrapped in the rest, col3 right-aligned in 5, col4 in 7.
    // Further lines of the text start under it and carry blanks for the fixed columns. Lines
    // that are blank are left out, but the first line when a fixed column holds something.
    static QStringList PosLine(int w, const QString &col1, const QString &text, const QString &col3,
                               const QString &col4);
    // Caption line: label left in labelWidth (13 or 16) with a blank after it, value wrapped in
    // the rest, further lines indented by labelWidth blanks; blank lines left out. A longer
    // label stands on a line of its own above the value's; a value with a word longer than
    // the rest (but not than W) stands under the label on lines of its own.
    static QStringList LabelValue(int w, int labelWidth, const QString &label, const QString &value);
    // Label left, value right-aligned in 7. The label wraps in what is left, the value on its
    // first line; one whose word does not fit there stands on lines of its own above it. The
    // same holds for the labels of the column routines below.
    static QStringList AmountLine(int w, const QString &label, const QString &value);
    // Label right-aligned so that it ends where the value column of 13 begins.
    static QString TotalLine(int w, const QString &label, const QString &value);
    // Label left, values right-aligned in 8 and 7.
    static QStringList Columns8_7(int w, const QString &label, const QString &value1, const QString &value2);
    // Label left, values right-aligned in 5 and 10.
    static QStringList Columns5_10(int w, const QString &label, const QString &value1, const QString &value2);
    // Label left, three values right-aligned in 8 each.
    static QStringList Columns8_8_8(int w, const QString &label, const QString &value1, const QString &value2,
                                    const QString &value3);
    // The text cut into pieces of W characters, each that is not blank centred on a line of
    // its own: n = W/2 - length/2 blanks (halves to the even number) on both sides, cut to W.
    static QStringList Centered(int w, const QString &text);

    // The codes around a styled line: the first style's codes, then the second's appended,
    // before and after alike; when the first style is asked for but its code before the line
    // is empty, the second style's codes take the place of the first's.
    struct Codes
    {
        QByteArray before;
        QByteArray after;
    };
    static Codes Pair(bool first, const Codes &firstCodes, bool second, const Codes &secondCodes);
};

} // namespace VyxOposDllExt::Internal
