#include "LineLayout.h"

#include <algorithm>
#include <cmath>

namespace VyxOposDllExt::Internal {

namespace {

QString blanks(qsizetype count)
{
    return QString(std::max<qsizetype>(count, 0), QLatin1Char(' '));
}

QString leftIn(const QString &text, qsizetype width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString rightIn(const QString &text, qsizetype width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

// The width a column needs: its own width, or a wider value and the blank that keeps it apart
// from the column beside it.
qsizetype columnFor(const QString &value, qsizetype width)
{
    return std::max(width, value.size() + 1);
}

// A caption cut so that at least one blank stays between it and the column after it.
QString captionIn(const QString &text, qsizetype width)
{
    return leftIn(text.left(std::max<qsizetype>(width - 1, 0)), width);
}

// What is left of the line for the text column, at least one character.
qsizetype rest(int w, qsizetype fixed)
{
    return std::max<qsizetype>(1, qsizetype(w) - fixed);
}

// Whether a line may end after the hyphen at |pos|: one that joins two words
// ("Siebtraeger-Espressomaschine"), with letters on both sides and at least two before it. A
// sign, a dash between blanks and a code or number ("A-99", "E-Bike") stay whole.
bool breaksAfterHyphen(const QString &text, qsizetype pos)
{
    return text.at(pos) == QLatin1Char('-') && pos > 1 && pos + 1 < text.size() && text.at(pos - 2).isLetter()
           && text.at(pos - 1).isLetter() && text.at(pos + 1).isLetter();
}

// The text in lines of at most width characters, at least one, broken between words: each line
// ends before the last blank or after the last hyphen inside a word that lets it fit, and the
// blanks where it breaks are dropped. Only a word longer than a line with no hyphen to break
// after is cut, at the width.
QStringList pieces(const QString &text, qsizetype width)
{
    QStringList result;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.size() - at <= width) {
            result << text.mid(at);
            break;
        }
        qsizetype end = at + width;
        if (text.at(end) != QLatin1Char(' ') && !breaksAfterHyphen(text, end - 1)) {
            qsizetype brk = end - 1;
            while (brk > at && text.at(brk) != QLatin1Char(' ') && !(brk - 1 > at && breaksAfterHyphen(text, brk - 1)))
                --brk;
            if (brk > at)
                end = brk;
        }
        qsizetype last = end;
        while (last > at && text.at(last - 1) == QLatin1Char(' '))
            --last;
        result << text.mid(at, last - at);
        at = end;
        while (at < text.size() && text.at(at) == QLatin1Char(' '))
            ++at;
    }
    if (result.isEmpty())
        result << QString();
    return result;
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at) == QLatin1Char(' '))
        ++at;
    return text.mid(at);
}

bool blank(const QString &line)
{
    return line.trimmed().isEmpty();
}

qsizetype longestWord(const QString &text)
{
    qsizetype longest = 0;
    for (const QStringView word : QStringView(text).split(QLatin1Char(' ')))
        longest = std::max(longest, word.size());
    return longest;
}

// A caption before columns already laid out (values): the caption wrapped between words in
// what the line leaves it, a blank kept before the values, the values on its first line and
// blanks under them after it. A caption with a word longer than that room stands whole above
// the values on lines of its own, wrapped at the line's width; a line of blank values is then
// left out. The first line is kept even when blank (a rule).
QStringList captionBefore(int w, const QString &caption, const QString &values)
{
    const qsizetype room = rest(w, values.size());
    // Values that begin with a blank keep the caption apart themselves.
    const bool apart = values.isEmpty() || values.startsWith(QLatin1Char(' '));
    const qsizetype width = std::max<qsizetype>(apart ? room : room - 1, 1);
    QStringList lines;
    if (longestWord(caption) > width) {
        for (const QString &piece : pieces(caption, std::max(w, 1))) {
            if (!blank(piece))
                lines << piece.leftJustified(w, QLatin1Char(' '));
        }
        if (!blank(values))
            lines << blanks(room) + values;
        return lines;
    }
    const QStringList parts = pieces(caption, width);
    lines << leftIn(parts.first(), room) + values;
    for (qsizetype k = 1; k < parts.size(); ++k)
        lines << leftIn(withoutLeadingBlanks(parts.at(k)), room) + blanks(values.size());
    return lines;
}

} // namespace

QStringList LineLayout::PosLine(int w, const QString &col1, const QString &text, const QString &col3,
                                const QString &col4)
{
    const qsizetype w1 = columnFor(col1, 5);
    const qsizetype w3 = columnFor(col3, 5);
    const qsizetype w4 = columnFor(col4, 7);
    const qsizetype textWidth = rest(w, w1 + w3 + w4);
    const QStringList parts = pieces(text, textWidth);
    QStringList lines;
    const QString first = col1.leftJustified(w1, QLatin1Char(' '))
                          + withoutLeadingBlanks(parts.first()).leftJustified(textWidth, QLatin1Char(' '))
                          + rightIn(col3, w3) + rightIn(col4, w4);
    if (!blank(first))
        lines << first;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        const QString line = blanks(w1) + withoutLeadingBlanks(parts.at(k)) + blanks(w3 + w4);
        if (!blank(line))
            lines << line;
    }
    return lines;
}

QStringList LineLayout::LabelValue(int w, int labelWidth, const QString &label, const QString &value)
{
    const qsizetype valueWidth = rest(w, labelWidth);
    QStringList lines;
    const auto add = [&lines](const QString &line) {
        if (!blank(line))
            lines << line;
    };
    // A caption longer than its column stands whole on a line of its own.
    const bool captionAlone = label.size() > labelWidth - 1;
    if (captionAlone) {
        for (const QString &piece : pieces(label, std::max(w, 1)))
            add(piece);
    }
    // A value with a word that the room beside the caption would cut, but the line would not,
    // stands on lines of its own under the caption, wrapped at the line's width.
    const qsizetype longest = longestWord(value);
    if (longest > valueWidth && longest <= w) {
        if (!captionAlone)
            add(captionIn(label, labelWidth));
        for (const QString &piece : pieces(value, w))
            add(piece);
        return lines;
    }
    const QStringList parts = pieces(value, valueWidth);
    add((captionAlone ? blanks(labelWidth) : captionIn(label, labelWidth)) + parts.first());
    for (qsizetype k = 1; k < parts.size(); ++k)
        add(blanks(labelWidth) + parts.at(k));
    return lines;
}

QStringList LineLayout::AmountLine(int w, const QString &label, const QString &value)
{
    return captionBefore(w, label, rightIn(value, columnFor(value, 7)));
}

QString LineLayout::TotalLine(int w, const QString &label, const QString &value)
{
    const qsizetype wv = columnFor(value, 13);
    return rightIn(label.left(rest(w, wv)), rest(w, wv)) + rightIn(value, wv);
}

QStringList LineLayout::Columns8_7(int w, const QString &label, const QString &value1, const QString &value2)
{
    return captionBefore(w, label, rightIn(value1, columnFor(value1, 8)) + rightIn(value2, columnFor(value2, 7)));
}

QStringList LineLayout::Columns5_10(int w, const QString &label, const QString &value1, const QString &value2)
{
    return captionBefore(w, label, rightIn(value1, columnFor(value1, 5)) + rightIn(value2, columnFor(value2, 10)));
}

QStringList LineLayout::Columns8_8_8(int w, const QString &label, const QString &value1, const QString &value2,
                                     const QString &value3)
{
    return captionBefore(w, label,
                         rightIn(value1, columnFor(value1, 8)) + rightIn(value2, columnFor(value2, 8))
                             + rightIn(value3, columnFor(value3, 8)));
}

QStringList LineLayout::Centered(int w, const QString &text)
{
    const qsizetype width = std::max(w, 1);
    QStringList lines;
    for (const QString &piece : pieces(text, width)) {
        if (blank(piece))
            continue;
        // Halves go to the even number, as the old runtime rounded.
        const qsizetype n = qsizetype(std::nearbyint(double(width) / 2 - double(piece.size()) / 2));
        lines << (blanks(n) + piece + blanks(n)).left(width);
    }
    return lines;
}

LineLayout::Codes LineLayout::Pair(bool first, const Codes &firstCodes, bool second, const Codes &secondCodes)
{
    Codes codes;
    if (first)
        codes = firstCodes;
    if (second) {
        if (first && firstCodes.before.isEmpty()) {
            codes = secondCodes;
        } else {
            codes.before += secondCodes.before;
            codes.after += secondCodes.after;
        }
    }
    return codes;
}

} // namespace VyxOposDllExt::Internal
