/*
 * Calls the line-building routines of LineLayout directly and compares the lines they return,
 * blank for blank, with expected ones; no printer or port is involved. The first two tests are
 * tables whose rows hold a finished result beside its expectation, so the routine runs while the
 * table is built and the loop after it just compares. Expected lines are pieced together from
 * column widths with two small helpers, which lets one row serve several line widths. The last
 * test checks how the control codes of two styles are combined.
 */
#include <direct/LineLayout.h>

#include "QtPrinting.h"

#include <gtest/gtest.h>

#include <QStringList>

using VyxOposDllExt::Internal::LineLayout;

namespace {

// Stands for padding and for indents; trailing blanks count in the comparisons, so the number must
// match the column exactly.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// One word without a blank or hyphen, so a routine finds no natural break in it and must cut it or
// move it whole. Different letters for c show in the result whether pieces were lost or swapped.
QString x(int n, char c = 'x')
{
    return QString(n, QLatin1Char(c));
}

struct Case
{
    const char *name;
    // Used in the failure message and as the length limit; the routine itself got its width in the
    // row's own call.
    int w;
    QStringList lines;
    // An empty list means that the routine prints nothing, which differs from a list with one
    // blank line: the row with blank caption and amount expects b(w).
    QStringList expected;
};

void check(const Case &c)
{
    // The exact comparison comes first; the length check below also catches a row whose
    // expectation is itself too long. For the widths 32, 40 and 48 that limit is W.
    EXPECT_EQ(c.lines, c.expected) << c.name << " at W = " << c.w;
    // A line is W wide unless a value needed more room than the routine's fixed columns have.
    for (const QString &line : c.lines)
        EXPECT_LE(line.size(), std::max(c.w, 24)) << c.name;
}

} // namespace

// The routines' column rules and the Parts' worked examples, at the three line widths of the
// shipped printer models.
TEST(LineLayout, ColumnsAndWrappingAtThreeWidths)
{
    for (const int w : {32, 40, 48}) {
        // An item line spends 5 on quantity, 5 on rate and 7 on total, so 17 are gone and the text
        // gets 15, 23 or 31 characters.
        const int text = w - 17;
        // Words are treated differently by routine: PosLine cuts a word wider than the text
        // column, while LabelValue puts a word too wide for its column but not for the line whole
        // under the caption, and cuts the signature, which is wider than the line. Continuations
        // of an item text are not padded to W; they end with the blanks of the value columns. The
        // 8, 8 and 8 row depends on W because one blank must follow the caption: at 32 that leaves
        // 7 for the 9 characters of "BAR 19,0%", so it wraps, at 40 it leaves 15.
        const Case cases[] = {
            {"item line", w, LineLayout::PosLine(w, "1", "Brot", "7,0", "2,50"),
             {"1    " + QStringLiteral("Brot").leftJustified(text) + "  7,0" + "   2,50"}},
            {"item line without text keeps the right-hand columns in place", w,
             LineLayout::PosLine(w, "2", "", "19,0", "5,00"), {"2    " + b(text) + " 19,0" + "   5,00"}},
            {"item text of exactly the text column", w, LineLayout::PosLine(w, "1", x(text), "", ""),
             {"1    " + x(text) + b(12)}},
            {"item text one longer wraps, indented by 5", w, LineLayout::PosLine(w, "1", x(text) + "y", "", ""),
             {"1    " + x(text) + b(12), b(5) + "y" + b(12)}},
            {"a continuation loses its leading blanks", w,
             LineLayout::PosLine(w, "", x(text) + "  z", "", ""), {b(5) + x(text) + b(12), b(5) + "z" + b(12)}},
            {"blank pieces vanish", w, LineLayout::PosLine(w, "", "", "", ""), {}},
            {"item text breaks before the word that does not fit", w,
             LineLayout::PosLine(w, "1", "Kaffee " + x(text - 3), "", ""),
             {"1    " + QStringLiteral("Kaffee").leftJustified(text) + b(12), b(5) + x(text - 3) + b(12)}},
            {"a value breaks between its words", w, LineLayout::LabelValue(w, 13, "Kunde", "Anna " + x(w - 15)),
             {"Kunde        Anna", b(13) + x(w - 15)}},
            {"caption and value", w, LineLayout::LabelValue(w, 13, "Beleg-Nr", "4711"),
             {"Beleg-Nr     4711"}},
            {"caption alone", w, LineLayout::LabelValue(w, 13, "Kunde", ""), {"Kunde" + b(8)}},
            {"value of 2.5 widths in three lines, no character lost", w,
             LineLayout::LabelValue(w, 13, "Signatur", x(w - 13, 'a') + x(w - 13, 'b') + x((w - 13) / 2, 'c')),
             {"Signatur     " + x(w - 13, 'a'), b(13) + x(w - 13, 'b'), b(13) + x((w - 13) / 2, 'c')}},
            {"a value word too wide for its column but not for the line stands whole under the caption", w,
             LineLayout::LabelValue(w, 16, "Datum", x(w - 16) + "k"), {"Datum" + b(11), x(w - 16) + "k"}},
            {"caption and value both blank print nothing", w, LineLayout::LabelValue(w, 13, "", "  "), {}},
            {"amount line", w, LineLayout::AmountLine(w, "Zwischensumme", "12,50"),
             {QStringLiteral("Zwischensumme").leftJustified(w - 7) + "  12,50"}},
            {"rule: caption and value empty", w, LineLayout::AmountLine(w, "", ""), {b(w)}},
            {"total line ends its caption where the value column begins", w,
             {LineLayout::TotalLine(w, "Total", "12,50")}, {QStringLiteral("Total").rightJustified(w - 13) + b(8) + "12,50"}},
            {"columns 8 and 7", w, LineLayout::Columns8_7(w, "19,0% auf", "10,50", "1,99"),
             {QStringLiteral("19,0% auf").leftJustified(w - 15) + "   10,50" + "   1,99"}},
            {"columns 5 and 10", w, LineLayout::Columns5_10(w, "Storno's", "2", "12,50"),
             {QStringLiteral("Storno's").leftJustified(w - 15) + "    2" + "     12,50"}},
            {"columns 5 and 10: a caption word longer than its column stands alone, whole", w,
             LineLayout::Columns5_10(w, x(w), "", ""), {x(w)}},
            {"columns 5 and 10: a caption wraps between its words, the values on its first line", w,
             LineLayout::Columns5_10(w, "Akt. " + x(w - 16), "", "100,00"),
             {QStringLiteral("Akt.").leftJustified(w - 15) + b(5) + "    100,00", x(w - 16) + b(16)}},
            {"columns 8, 8 and 8", w, LineLayout::Columns8_8_8(w, "BAR 19,0%", "84,03", "15,97", "100,00"),
             w - 25 >= 9 ? QStringList{QStringLiteral("BAR 19,0%").leftJustified(w - 24) + "   84,03" + "   15,97" + "  100,00"}
                         : QStringList{QStringLiteral("BAR").leftJustified(w - 24) + "   84,03" + "   15,97" + "  100,00",
                                       QStringLiteral("19,0%").leftJustified(w - 24) + b(24)}},
            {"columns 8, 8 and 8: a caption word longer than its column stands above the values", w,
             LineLayout::Columns8_8_8(w, x(w), "1", "2", "3"),
             {x(w), b(w - 24) + b(7) + "1" + b(7) + "2" + b(7) + "3"}},
            {"centred: a text of W + 1 gives W, then the last character centred", w,
             LineLayout::Centered(w, x(w) + "y"), {x(w), (b(w / 2) + "y" + b(w / 2)).left(w)}},
            {"centred: blank prints nothing", w, LineLayout::Centered(w, "   "), {}},
        };
        for (const Case &c : cases)
            check(c);
    }
    // The Parts' examples of centring at W = 40: 17.5 rounds to 18, 16.5 to 16.
    EXPECT_EQ(LineLayout::Centered(40, "12345"), QStringList{b(18) + "12345" + b(17)});
    // Halves go to the even neighbour. The one-character row in the loop gives 15.5, 19.5 and
    // 23.5, which plain rounding up would satisfy too, so this expectation is the one that tells
    // the two rules apart.
    EXPECT_EQ(LineLayout::Centered(40, "1234567"), QStringList{b(16) + "1234567" + b(16)});
    // And of the closing table at W = 40: caption to column 25, count in 26 to 30, amount in
    // 31 to 40.
    EXPECT_EQ(LineLayout::Columns5_10(40, "Storno's", "2", "12,50"),
              QStringList{"Storno's" + b(17) + "    2" + "     12,50"});
}

// A value wider than its column takes its room from the text column and nothing is dropped;
// a caption wider than its column is cut; at least one blank stays between two columns; the
// line stays W wide.
TEST(LineLayout, OverWideValuesTakeTheirRoomFromTheTextColumn)
{
    const int w = 40;
    // A value as long as its column already needs one more place for the separating blank. At W =
    // 40 the item text normally has 23: "1234,50" takes 8 instead of 7 and leaves 22, "10000,00"
    // takes 9 and leaves 21. A quantity of "12,375" takes 7 instead of 5, which leaves 21 and also
    // moves the indent of the continuation to 7. In the 8, 8 and 8 row the values take 9, 10 and
    // 9, so the caption shrinks from 16 to 12.
    const Case cases[] = {
        {"line total 1234,50 fills the 7-wide column: one blank before it", w,
         LineLayout::PosLine(w, "1", "Espressomaschine", "19,0", "1234,50"),
         {"1    " + QStringLiteral("Espressomaschine").leftJustified(22) + " 19,0" + " 1234,50"}},
        {"a word joined by a hyphen breaks after the hyphen, not inside a part", w,
         LineLayout::PosLine(w, "1", "Siebtraeger-Espressomaschine", "19,0", "499,00"),
         {"1    " + QStringLiteral("Siebtraeger-").leftJustified(23) + " 19,0" + " 499,00",
          b(5) + "Espressomaschine" + b(12)}},
        {"nor is a hyphen in a code", w, LineLayout::LabelValue(w, 13, "Auftrag-Nr:", "Bestellung A-" + x(20)),
         {"Auftrag-Nr:  Bestellung", b(13) + "A-" + x(20)}},
        {"a sign before a number is no place to break", w,
         LineLayout::PosLine(w, "1", "Pfand Leergut Flasche -0,25", "", ""),
         {"1    " + QStringLiteral("Pfand Leergut Flasche").leftJustified(23) + b(12), b(5) + "-0,25" + b(12)}},
        {"line total 10000,00 in the 7-wide column", w, LineLayout::PosLine(w, "1", "Espressomaschine", "19,0", "10000,00"),
         {"1    " + QStringLiteral("Espressomaschine").leftJustified(21) + " 19,0" + " 10000,00"}},
        {"line total -1000,00", w, LineLayout::PosLine(w, "-1", "Retoure", "19,0", "-1000,00"),
         {"-1   " + QStringLiteral("Retoure").leftJustified(21) + " 19,0" + " -1000,00"}},
        {"a text that fills its column keeps a blank before a rate of five", w,
         LineLayout::PosLine(w, "1", x(24), "100,0", "1,00"), {"1    " + x(22) + " 100,0" + "   1,00", b(5) + "xx" + b(13)}},
        {"quantity 12,375 in the 5-wide column, the text wraps in what is left", w,
         LineLayout::PosLine(w, "12,375", x(23) + "END", "7,0", "24,75"),
         {"12,375 " + x(21) + "  7,0" + "  24,75", b(7) + "xxEND" + b(12)}},
        {"quantity 12345 fills the 5-wide column: one blank after it", w, LineLayout::PosLine(w, "12345", "Tee", "7,0", "1,00"),
         {"12345 " + QStringLiteral("Tee").leftJustified(22) + "  7,0" + "   1,00"}},
        {"a VAT amount of 100000,00 in the 8-wide column", w,
         LineLayout::Columns8_8_8(w, "BAR 19,0%", "84033,61", "100000,00", "15966,39"),
         {"BAR 19,0%" + b(3) + " 84033,61" + " 100000,00" + " 15966,39"}},
        {"an amount of 10 in the 10-wide column of the closing", w,
         LineLayout::Columns5_10(w, "BAR Buchungen", "12", "1234567,89"),
         {QStringLiteral("BAR Buchungen").leftJustified(24) + "   12" + " 1234567,89"}},
        {"11 characters in the 10-wide column", w, LineLayout::Columns5_10(w, "BAR Buchungen", "12", "12345678,90"),
         {QStringLiteral("BAR Buchungen").leftJustified(23) + "   12" + " 12345678,90"}},
        {"a total wider than 13", w, {LineLayout::TotalLine(w, "Total", "12345678901,00")},
         {QStringLiteral("Total").rightJustified(25) + " 12345678901,00"}},
        {"a caption wider than 13 stands alone, the value under it in its column", w,
         LineLayout::LabelValue(w, 13, "Abschlussnummer", "7"), {"Abschlussnummer", b(13) + "7"}},
        {"an amount wider than 7 on an amount line", w, LineLayout::AmountLine(w, "Zwischensumme", "12345,67"),
         {QStringLiteral("Zwischensumme").leftJustified(31) + " 12345,67"}},
        {"columns 8 and 7 with a wide value", w, LineLayout::Columns8_7(w, "19,0% auf", "123456,78", "12345,67"),
         {QStringLiteral("19,0% auf").leftJustified(21) + " 123456,78" + " 12345,67"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.lines, c.expected) << c.name;
        // Holds the limit at W itself, without the floor of 24 that check() allows; lines of
        // blanks alone are exempt.
        for (const QString &line : c.lines)
            EXPECT_EQ(line.trimmed().isEmpty() || line.size() <= w, true) << c.name;
    }
    // Too narrow a line for the fixed columns: the text column keeps one character and the
    // line runs longer.
    EXPECT_EQ(LineLayout::PosLine(10, "1", "ab", "7,0", "1,00"),
              (QStringList{"1    a  7,0   1,00", b(5) + "b" + b(12)}));
    // The three value columns need 24 of the 20 places, so the caption column falls back to one
    // character. "BAR" does not fit there and gets its own line, padded to 20, and the value line
    // runs to 25.
    EXPECT_EQ(LineLayout::Columns8_8_8(20, "BAR", "1", "2", "3"),
              (QStringList{"BAR" + b(17), b(1) + b(7) + "1" + b(7) + "2" + b(7) + "3"}));
}

// The codes of the two styles of a routine: the first style's, the second's appended; a first
// style asked for without a code before the line gives way to the second.
TEST(LineLayout, StylePairing)
{
    const LineLayout::Codes bold {"<B>", "</B>"};
    const LineLayout::Codes underline {"<U>", "</U>"};
    // Has an end code but no start code, the case in which the first style may have to give way.
    const LineLayout::Codes noBold {"", "</B>"};
    // Carries codes for the first style alone, since the second is underline in every row.
    struct Pair
    {
        bool first;
        LineLayout::Codes firstCodes;
        bool second;
        const char *before;
        const char *after;
    };
    // With both styles on, the end codes follow in the same order as the start codes, not
    // mirrored. When the first style gives way, its end code goes as well, so "</B>" is absent
    // from the fifth row; with no second style to take over, the last row still sends it.
    const Pair cases[] = {
        {false, bold, false, "", ""},
        {true, bold, false, "<B>", "</B>"},
        {false, bold, true, "<U>", "</U>"},
        {true, bold, true, "<B><U>", "</B></U>"},
        {true, noBold, true, "<U>", "</U>"},
        {true, noBold, false, "", "</B>"},
    };
    for (const Pair &p : cases) {
        const LineLayout::Codes codes = LineLayout::Pair(p.first, p.firstCodes, p.second, underline);
        // The start code belongs in the message because rows with bold and noBold share the same
        // two flags.
        EXPECT_EQ(codes.before, QByteArray(p.before)) << p.first << p.second << p.firstCodes.before.constData();
        EXPECT_EQ(codes.after, QByteArray(p.after)) << p.first << p.second;
    }
}
