/*
 * Checks what ReadImportFile makes of delimited text files: the column names, the rows with their
 * line numbers, the refused lines with their reasons, or one message when the whole file is
 * unusable. The table-driven tests write the bytes of each case to a file, read it back and
 * compare the outcome with the expected values. Two tests compare against other programs and need
 * python3 and sqlite3 on the search path. Another measures time, so it depends on the machine as
 * well as on the code. The cases mix encodings on purpose, and their bytes are spelled out
 * wherever the encoding of this source file would otherwise decide them.
 */
#include "ImportFixture.h"

#include <CsvReader.h>
#include <ImportFile.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace importtest {

namespace {

// One file and what reading it must give. Accepted rows and refused lines are both listed in file
// order, because the test compares them index by index. A line that is no record at all, such as a
// blank one, appears in neither list.
struct ReadCase
{
    const char *name;
    QByteArray bytes;
    int separatorIndex;   // 0 TAB, 1 ";"
    QStringList columns;
    std::vector<std::pair<int, QStringList>> rows;   // line, cells
    // Refused lines do not fail the file: outcome.ok stays true, so a case can expect rows and
    // refused lines together.
    std::vector<std::pair<int, QString>> skipped;
};

// Writes the byte order mark and then each UTF-16 unit with its low byte first, so "€" (U+20AC)
// becomes AC 20. Callers that need the text without the mark, or a piece to append to other UTF-16
// bytes, cut the first two bytes off with mid(2).
QByteArray utf16le(const QString &text)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

// Adds nothing to ImportTest; it gives these tests a suite name of their own while they use the
// fixture's helpers.
class ReaderTableTest : public ImportTest
{
};

TEST_F(ReaderTableTest, FilesAsOtherProgramsWriteThemArriveFieldForField)
{
    const QString euro = QString::fromUtf8("Kaffee 5 €");
    // A hex escape swallows every hex digit after it, so a literal is split where the next letter
    // is one: in "St\xfc" "ck" the c would otherwise join the escape. Bytes above 7F are written
    // as escapes where the encoding is the point of the case, and fromUtf8 is used for the
    // expected text.
    const std::vector<ReadCase> cases = {
        {"Windows-1252 with the euro sign", QByteArray("EAN;Bezeichnung\r\n1;Kaffee 5 \x80\r\n"), 1,
         {"EAN", "Bezeichnung"}, {{2, {"1", euro}}}, {}},
        {"UTF-8 without mark", QString::fromUtf8("EAN;Bezeichnung\r\n1;Kaffee 5 €\r\n").toUtf8(), 1,
         {"EAN", "Bezeichnung"}, {{2, {"1", euro}}}, {}},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + QString::fromUtf8("EAN;Bezeichnung\r\n1;Kaffee 5 €\r\n").toUtf8(), 1,
         {"EAN", "Bezeichnung"}, {{2, {"1", euro}}}, {}},
        {"UTF-16", utf16le(QString::fromUtf8("EAN;Bezeichnung\r\n1;Kaffee 5 €\r\n")), 1, {"EAN", "Bezeichnung"},
         {{2, {"1", euro}}}, {}},
        // A line written in another encoding than the file's is refused with its line, never
        // read garbled, nor does it turn the file's other lines into Windows-1252.
        {"UTF-8 with one line in Windows-1252", QByteArray("EAN;Bezeichnung\r\n1;M\xC3\xBCsli\r\n2;M\xFCsli\r\n3;K\xC3\xA4se\r\n"),
         1, {"EAN", "Bezeichnung"}, {{2, {"1", QString::fromUtf8("Müsli")}}, {4, {"3", QString::fromUtf8("Käse")}}},
         {{3, QString::fromUtf8("Die Zeile ist kein gültiger Text in der Kodierung der Datei (UTF-8)")}}},
        {"UTF-8 with mark and one line in Windows-1252", QByteArray("\xEF\xBB\xBF" "EAN;Bezeichnung\r\n1;M\xFCsli\r\n2;Brot\r\n"),
         1, {"EAN", "Bezeichnung"}, {{3, {"2", "Brot"}}},
         {{2, QString::fromUtf8("Die Zeile ist kein gültiger Text in der Kodierung der Datei (UTF-8)")}}},
        {"Windows-1252 throughout", QByteArray("EAN;Bezeichnung\r\n1;M\xFCsli\r\n2;K\xE4se\r\n"), 1,
         {"EAN", "Bezeichnung"}, {{2, {"1", QString::fromUtf8("Müsli")}}, {3, {"2", QString::fromUtf8("Käse")}}}, {}},
        {"Windows-1252 unit and grouping", QByteArray("PLU;Einheit;Preis\r\n1002;St\xfc" "ck;1.234,50\r\n"), 1,
         {"PLU", "Einheit", "Preis"}, {{2, {"1002", QString::fromUtf8("Stück"), "1.234,50"}}}, {}},
        // A spreadsheet's "CSV (MS-DOS)" is code page 850: its letters are read as the file means.
        {"code page 850", QByteArray("EAN;Bezeichnung\r\n1;M\x81sli Fr\x81" "chte\r\n2;Wei\xe1wein Gr\x94\xe1" "e L\r\n"),
         1, {"EAN", "Bezeichnung"},
         {{2, {"1", QString::fromUtf8("Müsli Früchte")}}, {3, {"2", QString::fromUtf8("Weißwein Größe L")}}}, {}},
        // A byte Windows-1252 leaves undefined refuses its line, never a replacement character.
        {"Windows-1252 with a byte it does not define",
         QByteArray("EAN;Bezeichnung\r\n1;K\xe4se W\xfcrfel gro\xdf\r\n2;Br\xf6tchen \x81\r\n3;M\xfchle\r\n"), 1,
         {"EAN", "Bezeichnung"},
         {{2, {"1", QString::fromUtf8("Käse Würfel groß")}}, {4, {"3", QString::fromUtf8("Mühle")}}},
         {{3, QString::fromUtf8("Die Zeile ist kein gültiger Text in der Kodierung der Datei (Windows-1252)")}}},
        {"TAB", "EAN\tBezeichnung\r\n1\tTee; lose\r\n", 0, {"EAN", "Bezeichnung"}, {{2, {"1", "Tee; lose"}}}, {}},
        {"quoted separator, line break and doubled quote",
         "EAN;Bezeichnung\r\n1;\"Brot; hell\"\r\n2;\"Zeile1\r\nZeile2\"\r\n3;\"Saft \"\"Bio\"\"\"\r\n4;x\r\n", 1,
         {"EAN", "Bezeichnung"},
         {{2, {"1", "Brot; hell"}}, {3, {"2", "Zeile1\r\nZeile2"}}, {5, {"3", "Saft \"Bio\""}}, {6, {"4", "x"}}},
         {}},
        {"12\" and D'Orsay are characters", "EAN;Bezeichnung\r\n1;Rohr 12\"\r\n2;D'Orsay\r\n", 1,
         {"EAN", "Bezeichnung"}, {{2, {"1", "Rohr 12\""}}, {3, {"2", "D'Orsay"}}}, {}},
        {"a TAB inside a ; field stays in its column", "EAN;Bezeichnung;PLU\r\n1;a\tb;7\r\n", 1,
         {"EAN", "Bezeichnung", "PLU"}, {{2, {"1", "a\tb", "7"}}}, {}},
        {"LF, CR, mixed and no end on the last line", "EAN;Bezeichnung\n1;a\r2;b\r\n3;c\n4;d", 1,
         {"EAN", "Bezeichnung"}, {{2, {"1", "a"}}, {3, {"2", "b"}}, {4, {"3", "c"}}, {5, {"4", "d"}}}, {}},
        {"blank lines are no records", "EAN;Bezeichnung\r\n\r\n1;a\r\n   \r\n2;b\r\n", 1, {"EAN", "Bezeichnung"},
         {{3, {"1", "a"}}, {5, {"2", "b"}}}, {}},
        // A spreadsheet writes its empty rows as separators only, often below the data.
        {"lines without any value are no records", "EAN;Bezeichnung;Preis\r\n1;a;2,89\r\n;;\r\n 2;b\r\n ; ;\r\n;;\r\n;;\r\n",
         1, {"EAN", "Bezeichnung", "Preis"}, {{2, {"1", "a", "2,89"}}}, {{4, "2 statt 3 Felder"}}},
        {"wrong field counts are listed with their lines", "EAN;Bezeichnung\r\n1;a;\r\n2\r\n3;c\r\n", 1,
         {"EAN", "Bezeichnung"}, {{4, {"3", "c"}}}, {{2, "3 statt 2 Felder"}, {3, "1 statt 2 Felder"}}},
        // A column without a name is one no field is assigned: its values are left out.
        {"blank and equal header names", "EAN; ;Name;Name\r\n1;x;a;b\r\n1;a;b\r\n", 1, {"EAN", "Name", "Name (2)"},
         {{2, {"1", "a", "b"}}}, {{3, "3 statt 4 Felder"}}},
        {"an unnamed column between named ones", "EAN;Bezeichnung;;VKPreis1\r\n1;a;;2,99\r\n2;b;x;3,49\r\n", 1,
         {"EAN", "Bezeichnung", "VKPreis1"}, {{2, {"1", "a", "2,99"}}, {3, {"2", "b", "3,49"}}}, {}},
        {"equal names beside a name with a number", "a;a (2);a;a\r\n1;2;3;4\r\n", 1, {"a", "a (2)", "a (3)", "a (4)"},
         {{2, {"1", "2", "3", "4"}}}, {}},
        // A spreadsheet export that ends every line with the separator, the header's too.
        {"a last field empty in every line is no column", "A;B;C;\r\n1;2;3;\r\n4; ;6;\r\n", 1, {"A", "B", "C"},
         {{2, {"1", "2", "3"}}, {3, {"4", " ", "6"}}}, {}},
        // Where one line has a value in it, the last field stays a column, one without a name.
        {"empty last fields go as far as every line has them", "A;B;;\r\n1;2;;\r\n3;4;x;\r\n5\r\n", 1,
         {"A", "B"}, {{2, {"1", "2"}}, {3, {"3", "4"}}}, {{4, "1 statt 3 Felder"}}},
        {"a last field with a value in one line stays", "A;B;\r\n1;2;\r\n3;4;x\r\n5;6\r\n", 1, {"A", "B"},
         {{2, {"1", "2"}}, {3, {"3", "4"}}}, {{4, "2 statt 3 Felder"}}},
        {"blanks stay part of names and values", " EAN ;Bezeichnung\r\n 1 ; a \r\n", 1, {" EAN ", "Bezeichnung"},
         {{2, {" 1 ", " a "}}}, {}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so each relies on writeFile replacing the content of the
        // case before it.
        const QString path = writeFile(QStringLiteral("fall.csv"), c.bytes);
        ImportFileOutcome outcome = ReadImportFile(path, c.separatorIndex);
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
        // Unnamed columns are missing here but still count in the refusal texts. The header "EAN;
        // ;Name;Name" gives three columns, yet a line of three fields is refused with "3 statt 4
        // Felder". Empty last fields shared by all lines with that many fields do not count:
        // "A;B;;" is held to 3 fields once a single line has a value in the third.
        EXPECT_EQ(outcome.data.columns, c.columns);
        // The size has to be asserted before the loop, which indexes both lists with the same i;
        // with fewer rows than expected it would read past the end. A failed assertion leaves the
        // whole test, so later cases do not run.
        ASSERT_EQ(outcome.data.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(outcome.data.rows[i].line, c.rows[i].first) << i;
            EXPECT_EQ(outcome.data.rows[i].cells, c.rows[i].second) << i;
        }
        // For a case with an empty list this is also the check that no line was refused.
        ASSERT_EQ(outcome.data.skipped.size(), c.skipped.size());
        for (std::size_t i = 0; i < c.skipped.size(); ++i) {
            EXPECT_EQ(outcome.data.skipped[i].line, c.skipped[i].first);
            EXPECT_EQ(outcome.data.skipped[i].reason, c.skipped[i].second);
        }
    }
}

// A file's encoding is judged by the whole file: a pair of Windows-1252 letters that happens to
// be UTF-8 decides nothing beside 4,000 letters that are none; letters of other languages
// ("Málaga", "Košice", "Crème") do not make a Windows-1252 list code page 850, nor does one byte
// Windows-1252 leaves undefined (that line is refused); UTF-16 is read with or without its mark,
// and a unit it cannot read refuses its line; ISO-8859-15 keeps its euro sign.
TEST_F(ReaderTableTest, AFilesEncodingIsJudgedByTheWholeFile)
{
    const QString refused1252 = QString::fromUtf8("Die Zeile ist kein gültiger Text in der Kodierung der Datei (Windows-1252)");
    const QString refused16 = QString::fromUtf8("Die Zeile ist kein gültiger Text in der Kodierung der Datei (UTF-16)");
    // Only chosen lines are listed, since some of these files have about 2,000 of them. Refused
    // lines, in contrast, must be listed completely.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *encoding;
        std::vector<std::pair<int, QString>> names;   // line, name read
        std::vector<std::pair<int, QString>> skipped;
    };
    QByteArray muesli("EAN;Bezeichnung\r\n");
    for (int i = 2; i <= 2000; ++i)
        muesli += QByteArray::number(i) + ";M\xFCsli Fr\xFC" "chte\r\n";
    // DF 93 happens to be a valid two-byte UTF-8 sequence (U+07D3). In this file it must still be
    // read as the two Windows-1252 characters "ß" and "“". The plain quotes belong to the text,
    // because the field does not begin with one.
    muesli += "2001;Tee \"Gru\xDF\x93\"\r\n";
    QByteArray kerze("EAN;Bezeichnung\r\n");
    // The bytes 84, 93 and 96 are quotation marks and a dash in Windows-1252 but letters in code
    // page 850, where 84 is "ä". The 2,000 lines made here must be taken for the former.
    for (int i = 2; i <= 2001; ++i)
        kerze += QByteArray::number(i) + ";\x84" "Bio\x93 Kerze \x96 rot\r\n";
    kerze += "2002;Ende\x8D\r\n";
    QByteArray oddByte = utf16le(QString::fromUtf8("EAN;Bezeichnung\r\n1;Tee grün\r\n2;Ende"));
    oddByte.append('x');
    QByteArray loneSurrogate = utf16le(QString::fromUtf8("EAN;Bezeichnung\r\n1;Tee "));
    // 00 D8 is U+D800, the first half of a surrogate pair, and the "g" after it cannot be the
    // second half. The length is passed explicitly because the first byte is zero and would end
    // the string. mid(2) keeps a second byte order mark out of the middle of the file.
    loneSurrogate += QByteArray("\x00\xD8", 2) + utf16le(QString::fromUtf8("grün\r\n2;Brot\r\n")).mid(2);
    // With the mark cut off, only the bytes can show the encoding. All characters here lie below
    // U+0100, so every second byte is zero; unlike the workbook and the picture further down, this
    // file must not be refused as being no text.
    const QByteArray withoutMark = utf16le(QString::fromUtf8("EAN;Bezeichnung\r\n1;Müsli\r\n2;Tee\r\n")).mid(2);
    QByteArray strays("EAN;Bezeichnung\r\n");
    for (int i = 2; i <= 1990; ++i)
        strays += QByteArray::number(i) + (i == 6 ? ";M\xC3\xBCsli Fr\xC3\xBC" "chte\r\n" : ";Hafer\r\n");
    // E9 and E8 would each open a three-byte sequence in UTF-8, but a line break and an "m" follow
    // them, so neither line can be UTF-8.
    strays += "1991;Caf\xE9\r\n1992;Cr\xE8me\r\n";
    const Case cases[] = {
        // Excel's "CSV (Trennzeichen-getrennt)": its apostrophes and dashes are Windows-1252's,
        // never letters of code page 850 ("KelloggÆs", "BioûTee").
        {"Windows-1252 with apostrophes beside its umlauts",
         "EAN;Bezeichnung\r\n1;Kellogg\x92s Corn Flakes\r\n2;L\x92Or\xE9" "al Shampoo\r\n3;M\xFCsli Fr\xFC" "chte\r\n"
         "4;Kellogg\x92s Frosties\r\n5;Dr. Oetker\x92s Vitalis\r\n6;McVitie\x92s Digestive\r\n",
         "Windows-1252",
         {{2, QString::fromUtf8("Kellogg’s Corn Flakes")}, {3, QString::fromUtf8("L’Oréal Shampoo")},
          {4, QString::fromUtf8("Müsli Früchte")}, {6, QString::fromUtf8("Dr. Oetker’s Vitalis")}},
         {}},
        {"Windows-1252 with a dash and no umlaut", "EAN;Bezeichnung\r\n1;Bio\x96Tee\r\n2;Gr\xFCntee\r\n",
         "Windows-1252", {{2, QString::fromUtf8("Bio–Tee")}, {3, QString::fromUtf8("Grüntee")}}, {}},
        // A line of UTF-8 among lines of Windows-1252 is read as UTF-8, never as "MÃ¼sli".
        {"Windows-1252 with one line of UTF-8",
         "EAN;Bezeichnung\r\n1;K\xE4se\r\n2;Wei\xDFwein\r\n3;Bio\x96Tee\r\n4;M\xC3\xBCsli Fr\xC3\xBC" "chte\r\n",
         "Windows-1252",
         {{2, QString::fromUtf8("Käse")}, {3, QString::fromUtf8("Weißwein")}, {4, QString::fromUtf8("Bio–Tee")},
          {5, QString::fromUtf8("Müsli Früchte")}},
         {}},
        // A line of code page 850 among lines of Windows-1252 reads as no text in that ("M”hren").
        {"Windows-1252 with one line of code page 850",
         "EAN;Bezeichnung\r\n1;K\xE4se\r\n2;M\x94hren\r\n3;Gr\xFCntee\r\n", "Windows-1252",
         {{2, QString::fromUtf8("Käse")}, {3, QString::fromUtf8("Möhren")}, {4, QString::fromUtf8("Grüntee")}}, {}},
        {"ISO-8859-15 without the euro sign", "EAN;Bezeichnung\r\n1;\xA6koda\r\n2;\xBC" "ufs\r\n3;\xB4iwa\r\n",
         "ISO-8859-15",
         {{2, QString::fromUtf8("Škoda")}, {3, QString::fromUtf8("Œufs")}, {4, QString::fromUtf8("Žiwa")}}, {}},
        // Code page 850's "ß", "Ä" and "Ü" are Windows-1252's "á", "Ž" and "š": where German writes
        // them, and at the start of a word, they are code page 850's.
        {"code page 850 with words that begin with an umlaut",
         "EAN;Bezeichnung\r\n1;\x99l \x8E" "pfel \x9A" "bersee\r\n2;Wei\xE1kohl\r\n", "Codepage 850",
         {{2, QString::fromUtf8("Öl Äpfel Übersee")}, {3, QString::fromUtf8("Weißkohl")}}, {}},
        // Two lines of another code page among 1,990 of ASCII and UTF-8 read as that code page;
        // the UTF-8 line stays UTF-8.
        {"UTF-8 with two stray bytes on its last lines", strays, "Windows-1252",
         {{6, QString::fromUtf8("Müsli Früchte")}, {1991, QString::fromUtf8("Café")}, {1992, QString::fromUtf8("Crème")}},
         {}},
        {"UTF-8 with a euro sign and one stray byte",
         "EAN;Bezeichnung\r\n1;Kaffee 2,50 \xE2\x82\xAC\r\n2;Caf\xE9\r\n", "Windows-1252",
         {{2, QString::fromUtf8("Kaffee 2,50 €")}, {3, QString::fromUtf8("Café")}}, {}},
        {"Windows-1252 with one pair that is UTF-8 by chance", muesli, "Windows-1252",
         {{2, QString::fromUtf8("Müsli Früchte")}, {2001, QString::fromUtf8("Tee \"Gruß“\"")}}, {}},
        {"a Windows-1252 list without German letters",
         "EAN;Bezeichnung\r\n1;M\xE1laga Dulce\r\n2;Ko\x9A" "ice\r\n3;Caf\xE9 Cr\xE8me\r\n", "Windows-1252",
         {{2, QString::fromUtf8("Málaga Dulce")}, {3, QString::fromUtf8("Košice")}, {4, QString::fromUtf8("Café Crème")}},
         {}},
        {"one undefined byte at the end of a clean Windows-1252 file", kerze, "Windows-1252",
         {{2, QString::fromUtf8("„Bio“ Kerze – rot")}, {2001, QString::fromUtf8("„Bio“ Kerze – rot")}},
         {{2002, refused1252}}},
        {"UTF-16 with an odd last byte", oddByte, "UTF-16", {{2, QString::fromUtf8("Tee grün")}}, {{3, refused16}}},
        {"UTF-16 with a lone surrogate", loneSurrogate, "UTF-16", {{3, QStringLiteral("Brot")}}, {{2, refused16}}},
        {"UTF-16 without its mark", withoutMark, "UTF-16", {{2, QString::fromUtf8("Müsli")}, {3, QStringLiteral("Tee")}},
         {}},
        {"ISO-8859-15 with the euro sign", "EAN;Bezeichnung\r\n1;Geschenkgutschein 10 \xA4\r\n2;B\xE4r\r\n",
         "ISO-8859-15", {{2, QString::fromUtf8("Geschenkgutschein 10 €")}, {3, QString::fromUtf8("Bär")}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The encoding's name is taken from readBytes and the text from ReadImportFile, both given
        // the same bytes and the same separator. A case thus fails if either the name or the
        // decoded text is off.
        EXPECT_EQ(platform::csv::readBytes(c.bytes, u';').encoding, QString::fromLatin1(c.encoding));
        ImportFileOutcome outcome = ReadImportFile(writeFile(QStringLiteral("fall.csv"), c.bytes), 1);
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
        for (const auto &[line, name] : c.names) {
            const auto row = std::find_if(outcome.data.rows.begin(), outcome.data.rows.end(),
                                          [line = line](const SourceData::Row &r) { return r.line == line; });
            // This must be an assertion that stops the test, because the next line dereferences
            // the iterator.
            ASSERT_NE(row, outcome.data.rows.end()) << line;
            // value(1) gives an empty string if the row has fewer than two cells, so a short row
            // shows up as a failed comparison instead of an index out of range.
            EXPECT_EQ(row->cells.value(1), name) << line;
        }
        ASSERT_EQ(outcome.data.skipped.size(), c.skipped.size());
        for (std::size_t i = 0; i < c.skipped.size(); ++i) {
            EXPECT_EQ(outcome.data.skipped[i].line, c.skipped[i].first);
            EXPECT_EQ(outcome.data.skipped[i].reason, c.skipped[i].second);
        }
    }
}

// A header that repeats one name thousands of times is named in time proportional to its
// length: measured against a header of as many different names in the same run.
TEST_F(ReaderTableTest, AHeaderRepeatingOneNameIsNamedQuickly)
{
    // Large enough to make quadratic naming visible: trying every number from the start for each
    // repeated name would take about 8000 * 8000 / 2 = 32 million attempts.
    constexpr int Repeats = 8000;
    QStringList same;
    QStringList different;
    QStringList values;
    for (int i = 0; i < Repeats; ++i) {
        same << QStringLiteral("a");
        // The names s0 to s7999 never collide, so the baseline header needs no numbering. It has
        // as many fields as the other header and more characters.
        different << QStringLiteral("s%1").arg(i);
        values << QString::number(i);
    }
    // The best of three readings, so that a busy machine does not decide the ratio.
    auto timed = [&](const QStringList &header, ImportFileOutcome &outcome) {
        // The file is written before the clock starts, so only reading is measured. It has two
        // lines, the header and one row of values, which keeps the header the main part of the
        // work.
        const QString path = csv(QStringLiteral("kopf.csv"), {header.join(u';'), values.join(u';')});
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer clock;
            clock.start();
            // Each reading overwrites the outcome, so the caller checks the result of the last
            // one.
            outcome = ReadImportFile(path, 1);
            best = std::min(best, clock.nsecsElapsed());
        }
        return best;
    };
    ImportFileOutcome repeated;
    ImportFileOutcome distinct;
    const qint64 baseline = timed(different, distinct);
    const qint64 took = timed(same, repeated);
    // The baseline is raised to at least 1 ns so that the division cannot be by zero.
    const double ratio = double(took) / double(std::max<qint64>(baseline, 1));
    std::printf("%d equal names: %.1f ms, %d different names: %.1f ms, ratio %.2f\n", Repeats, took / 1e6, Repeats,
                baseline / 1e6, ratio);
    ASSERT_TRUE(repeated.ok);
    ASSERT_EQ(repeated.data.columns.size(), Repeats);
    EXPECT_EQ(repeated.data.columns[0], "a");
    EXPECT_EQ(repeated.data.columns[1], "a (2)");
    // The first name stays bare and the numbers begin with 2 for the second, so the name at index
    // 7999 is "a (8000)".
    EXPECT_EQ(repeated.data.columns[Repeats - 1], QStringLiteral("a (%1)").arg(Repeats));
    ASSERT_EQ(repeated.data.rows.size(), 1u);
    // Unchanged names also show that the baseline run read its whole header; a run that stopped
    // early would make the ratio meaningless.
    EXPECT_EQ(distinct.data.columns, different);
    // The bound leaves room for the extra work of numbering and for noise, but not for a cost that
    // grows with the square of the number of names.
    EXPECT_LT(ratio, 10.0);
    // An absolute limit of two seconds, in nanoseconds. It catches the case where both headers
    // have become slow, which the ratio alone would not show.
    EXPECT_LT(took, qint64(2'000'000'000));
}

// Files repeat their short values (units, rates, flags, groups) on every line: each field keeps
// its own text however often the same or another value came before it, in its column or in
// another one, in either encoding.
TEST_F(ReaderTableTest, RepeatedValuesKeepTheirOwnText)
{
    const QString umlaut = QString::fromUtf8("Stück ");
    QStringList lines{QStringLiteral("Nr;Wert;Einheit;Anderer;Lang")};
    std::vector<QStringList> expected;
    for (int i = 0; i < 400; ++i) {
        // The remainders make values repeat at different distances. Wert and Anderer draw on the
        // same 97 numbers in different order: at i = 14 Wert is 14 and Anderer is 98 % 97 = 1.
        // Einheit repeats every 3 lines with a letter beyond ASCII, Lang every 5 lines with a
        // longer text, and Nr never repeats.
        const QStringList cells{QString::number(i), QString::number(i % 97), umlaut + QString::number(i % 3),
                                QString::number((i * 7) % 97), QStringLiteral("ein langer Text Nummer %1").arg(i % 5)};
        lines << cells.join(u';');
        expected.push_back(cells);
    }
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // toLatin1 yields correct Windows-1252 here because "ü" is the byte FC in both and the text
    // has no other character beyond ASCII. A euro sign or a curly quote would be lost in that
    // conversion.
    for (const auto &[name, bytes] : {std::pair{"UTF-8", text.toUtf8()}, std::pair{"Windows-1252", text.toLatin1()}}) {
        SCOPED_TRACE(name);
        const ImportFileOutcome outcome = ReadImportFile(writeFile(QStringLiteral("wiederholt.csv"), bytes), 1);
        ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
        ASSERT_EQ(outcome.data.rows.size(), expected.size());
        // The assertion stops at the first wrong row, so one mistake is not reported up to 400
        // times. Row i stands on line i + 2, after the header.
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(outcome.data.rows[i].cells, expected[i]) << "line " << i + 2;
    }
}

TEST_F(ReaderTableTest, UnusableFilesAreRefusedWithTheirMessage)
{
    // The start of a workbook saved in the spreadsheet's own format (a zip archive), and a
    // picture: no text, whatever TAB or ";" a byte of them may be.
    const char workbook[] = "PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00b\xee\x9d\x68\t\x01\x00\x00"
                            "\x90\x04\x00\x00\x13\x00\x08\x02[Content_Types].xml \xa2\x04\x02(\xa0\x00\x02";
    // Kept as an array, like the workbook, because it contains zero bytes: sizeof counts them all,
    // and the - 1 below drops just the terminator. A QByteArray made from a plain pointer would
    // end at the first zero byte.
    const char picture[] = "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x01\x00\t;\x08\x06\x00\x00\x00";
    const struct
    {
        const char *name;
        QByteArray bytes;
        int separatorIndex;
        QString message;
    } cases[] = {
        {"empty file", "", 1, QString::fromUtf8(ImportFileText::NoData)},
        {"one-field header", "EAN\r\n1\r\n", 1, QString::fromUtf8(ImportFileText::NoColumns)},
        {"a ; file read as TAB", "EAN;Bezeichnung\r\n1;a\r\n", 0, QString::fromUtf8(ImportFileText::NoColumns)},
        {"a comma file", "EAN,Bezeichnung\r\n1,a\r\n", 1, QString::fromUtf8(ImportFileText::CommaSeparated)},
        {"a comma file read as TAB", "EAN,Bezeichnung,Preis\r\n1,a,\"2,99\"\r\n", 0,
         QString::fromUtf8(ImportFileText::CommaSeparated)},
        {"a title line above the header, as a spreadsheet writes it", "Preisliste Oktober;;;\r\nEAN;Bezeichnung;VKPreis1;EKPreis\r\n1;a;2;1\r\n", 1,
         QString::fromUtf8(ImportFileText::TitleLine) + QStringLiteral("'Preisliste Oktober'") +
             QString::fromUtf8(ImportFileText::TitleLineEnd)},
        {"a title line without separators", "Preisliste Oktober\r\nEAN;Bezeichnung\r\n1;a\r\n", 1,
         QString::fromUtf8(ImportFileText::TitleLine) + QStringLiteral("'Preisliste Oktober'") +
             QString::fromUtf8(ImportFileText::TitleLineEnd)},
        {"a TAB file read with ;", "EAN\tBezeichnung\r\n1\ta\r\n", 1, QString::fromUtf8(ImportFileText::TabSeparated)},
        {"a workbook read as TAB", QByteArray(workbook, sizeof(workbook) - 1), 0, QString::fromUtf8(ImportFileText::NotText)},
        {"a workbook read with ;", QByteArray(workbook, sizeof(workbook) - 1), 1, QString::fromUtf8(ImportFileText::NotText)},
        {"a picture", QByteArray(picture, sizeof(picture) - 1), 1, QString::fromUtf8(ImportFileText::NotText)},
        {"unclosed quote", "EAN;Bezeichnung\r\n1;a\r\n2;\"offen\r\n3;c\r\n", 1,
         QString::fromUtf8("Die Datei kann nicht gelesen werden: In Zeile 3 wird ein Anführungszeichen nicht "
                           "geschlossen.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ImportFileOutcome outcome = ReadImportFile(writeFile(QStringLiteral("fall.csv"), c.bytes), c.separatorIndex);
        EXPECT_FALSE(outcome.ok);
        // The whole message is compared, so a change of wording or punctuation fails here too.
        EXPECT_EQ(outcome.message, c.message);
    }
    // No file of this name is written, so opening it is what fails.
    const ImportFileOutcome unreadable = ReadImportFile(env.path(QStringLiteral("gibt-es-nicht.csv")), 1);
    EXPECT_FALSE(unreadable.ok);
    // Only the beginning is compared, because the rest is the system's own text and can differ
    // between machines.
    EXPECT_TRUE(unreadable.message.startsWith(QStringLiteral("Die Datei kann nicht gelesen werden.\r\n\r\n")))
        << unreadable.message.toStdString();
    // The fixed beginning has 40 characters including its two line breaks, so a size above 45
    // means that at least six more follow.
    EXPECT_GT(unreadable.message.size(), 45) << "the system's reason follows";
}

TEST_F(ReaderTableTest, FilesWrittenByPythonsCsvModuleArriveFieldForField)
{
    // Python writes the same rows in three dialects; each must read back as written.
    const QString script = QStringLiteral(R"PY(
import csv, sys
rows = [["EAN", "Bezeichnung", "Preis"], ["1", "Brot; hell", "1,50"], ["2", 'Saft "Bio"', "2,00"],
        ["3", "Zwei\nZeilen", "0,5"], ["4", "Müsli €", "3"], ["5", "D'Orsay 12\"", "4"]]
folder = sys.argv[1]
for name, encoding, kwargs in [("excel_utf8sig.csv", "utf-8-sig", {"dialect": "excel", "delimiter": ";"}),
                               ("excel_cp1252.csv", "cp1252", {"dialect": "excel", "delimiter": ";"}),
                               ("excel_tab.csv", "utf-8", {"dialect": "excel-tab"})]:
    with open(folder + "/" + name, "w", encoding=encoding, newline="") as f:
        csv.writer(f, **kwargs).writerows(rows)
)PY");
    QProcess python;
    // The arguments are passed as a list without a shell, so the quotes and line breaks in the
    // script need no escaping. The test's folder arrives as sys.argv[1]. The script sits in a raw
    // string, which leaves escapes such as \n for Python to interpret.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, env.path(QString())});
    // This is also false when the program could not be started, so a machine without python3 fails
    // here and not at the missing files.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The line break in "Zwei\nZeilen" must remain a single LF although the records end with CR
    // LF. The script opens its files with newline="" so that Python does not alter either of them.
    const std::vector<QStringList> expected = {{"1", "Brot; hell", "1,50"},
                                               {"2", "Saft \"Bio\"", "2,00"},
                                               {"3", "Zwei\nZeilen", "0,5"},
                                               {"4", QString::fromUtf8("Müsli €"), "3"},
                                               {"5", "D'Orsay 12\"", "4"}};
    // In the TAB file "Brot; hell" needs no quotes, while the other two must quote it. All three
    // still have to give the same cells.
    for (const auto &[file, separator] : {std::pair{"excel_utf8sig.csv", 1}, std::pair{"excel_cp1252.csv", 1},
                                          std::pair{"excel_tab.csv", 0}}) {
        SCOPED_TRACE(file);
        const SourceData data = read(env.path(QString::fromLatin1(file)), separator);
        EXPECT_EQ(data.columns, (QStringList{"EAN", "Bezeichnung", "Preis"}));
        ASSERT_EQ(data.rows.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(data.rows[i].cells, expected[i]) << i;
        EXPECT_TRUE(data.skipped.empty());
    }
}

TEST_F(ReaderTableTest, TheSourceHoldsWhatTheSqliteShellImportStores)
{
    // The fields cover what quoting can hide: a separator, a line break, doubled quotes and a
    // quoted empty text, beside an unquoted umlaut.
    const QByteArray bytes = QString::fromUtf8("EAN;Bezeichnung;Text\r\n1;\"Brot; hell\";\"a\r\nb\"\r\n"
                                               "2;\"Saft \"\"Bio\"\"\";Äpfel\r\n3;x;\"\"\r\n")
                                 .toUtf8();
    const QString path = writeFile(QStringLiteral("shell.csv"), bytes);
    const SourceData data = read(path);

    QProcess create;
    // The table has to exist before the import. Into a missing table the shell would take the
    // first line it reads as column names, and --skip 1 has already dropped the header.
    create.start(QStringLiteral("sqlite3"),
                 {env.path(QStringLiteral("shell2.db")), QStringLiteral("CREATE TABLE t (c1 TEXT, c2 TEXT, c3 TEXT);")});
    ASSERT_TRUE(create.waitForFinished(60000));
    // The -cmd options run in the order given, and .mode csv sets the separator to a comma, so
    // .separator has to come after it. hex() keeps the line break inside a cell from splitting an
    // output line: "a\r\nb" is printed as 610D0A62.
    QProcess import;
    import.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-cmd"), QStringLiteral(".mode csv"), QStringLiteral("-cmd"), QStringLiteral(".separator ;"),
                  QStringLiteral("-cmd"), QStringLiteral(".import --skip 1 '%1' t").arg(path),
                  env.path(QStringLiteral("shell2.db")), QStringLiteral("SELECT hex(c1), hex(c2), hex(c3) FROM t;")});
    ASSERT_TRUE(import.waitForFinished(60000));
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(import.readAllStandardOutput()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(data.rows.size()));
    for (std::size_t i = 0; i < data.rows.size(); ++i) {
        QStringList hex;
        // In csv mode the shell prints an empty text as two quotes, so an empty cell is expected
        // that way. The row 3;x;"" becomes 33;78;"" in hex.
        for (const QString &cell : data.rows[i].cells)
            hex << (cell.isEmpty() ? QStringLiteral("\"\"") : QString::fromLatin1(cell.toUtf8().toHex().toUpper()));
        // trimmed() removes the CR that remains when output ending in CR LF is split at LF.
        EXPECT_EQ(lines[qsizetype(i)].trimmed(), hex.join(u';')) << i;
    }
}

} // namespace importtest
