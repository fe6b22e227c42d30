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

// The text in lines of at most width characters, at least one, broken between words: each line
// ends before the last blank that lets it fit, and the blanks where it breaks are dropped. Only a
// word longer than a line is cut, at the width.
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
        if (text.at(end) != QLatin1Char(' ')) {
            qsizetype blank = end - 1;
            while (blank > at && text.at(blank) != QLatin1Char(' '))
                --blank;
            if (blank > at)
                end = blank;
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
    const QStringList parts = pieces(value, valueWidth);
    QStringList lines;
    const QString first = captionIn(label, labelWidth) + parts.first();
    if (!blank(first))
        lines << first;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        const QString line = blanks(labelWidth) + parts.at(k);
        if (!blank(line))
            lines << line;
    }
    return lines;
}

QString LineLayout::AmountLine(int w, const QString &label, const QString &value)
{
    const qsizetype wv = columnFor(value, 7);
    return leftIn(label, rest(w, wv)) + rightIn(value, wv);
}

QString LineLayout::TotalLine(int w, const QString &label, const QString &value)
{
    const qsizetype wv = columnFor(value, 13);
    return rightIn(label.left(rest(w, wv)), rest(w, wv)) + rightIn(value, wv);
}

QString LineLayout::Columns8_7(int w, const QString &label, const QString &value1, const QString &value2)
{
    const qsizetype w1 = columnFor(value1, 8);
    const qsizetype w2 = columnFor(value2, 7);
    return leftIn(label, rest(w, w1 + w2)) + rightIn(value1, w1) + rightIn(value2, w2);
}

QString LineLayout::Columns5_10(int w, const QString &label, const QString &value1, const QString &value2)
{
    const qsizetype w1 = columnFor(value1, 5);
    const qsizetype w2 = columnFor(value2, 10);
    return leftIn(label, rest(w, w1 + w2)) + rightIn(value1, w1) + rightIn(value2, w2);
}

QString LineLayout::Columns8_8_8(int w, const QString &label, const QString &value1, const QString &value2,
                                 const QString &value3)
{
    const qsizetype w1 = columnFor(value1, 8);
    const qsizetype w2 = columnFor(value2, 8);
    const qsizetype w3 = columnFor(value3, 8);
    return leftIn(label, rest(w, w1 + w2 + w3)) + rightIn(value1, w1) + rightIn(value2, w2) + rightIn(value3, w3);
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
