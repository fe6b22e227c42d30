// The record steps of both formats: file line -> preview row, without widgets.
#include "RecordFixtures.h"

#include <BNNRecord.h>
#include <BuschDataRecord.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace articlefilestest {
namespace {

const QStringList &cells(const QStringList &list)
{
    return list;
}

// The row of buschArticle() with the host's rates 19 and 7.
QStringList buschRow()
{
    return {"4006381333931", "A-4711", "Modellbau Standardgruppe", QString::fromUtf8("Glühbirne 12V"), "1",
            QString::fromUtf8("Stück"), "0012", QString::fromUtf8("Stück"), "19,0", "4,99", "5"};
}

QStringList with(QStringList row, int index, const QString &value)
{
    row[index] = value;
    return row;
}

TEST(BuschDataRecordStep, LinesBecomeRows)
{
    struct Case
    {
        const char *what;
        QByteArray line;
        double full, half;
        QStringList row;   // empty: no row
    };
    const QStringList none;
    QByteArray blankFirst = buschArticle();
    blankFirst[0] = ' ';
    QByteArray digitFirst = buschArticle();
    digitFirst[0] = '9';
    const QString stueck = QString::fromUtf8("Stück");
    const Case cases[] = {
        {"full record", buschArticle(), 19, 7, cells(buschRow())},
        {"127 characters", buschArticle().left(127), 19, 7, none},
        {"129 characters", buschArticle() + ' ', 19, 7, none},
        {"128 blanks", QByteArray(128, ' '), 19, 7, none},
        // Fields are cut where the file has them, whatever the first character is.
        {"record beginning with a blank", blankFirst, 19, 7, cells(buschRow())},
        {"record beginning with a digit", digitFirst, 19, 7, cells(buschRow())},
        {"VAT code 2", buschArticle("4006381333931", "2"), 19, 7, cells(with(buschRow(), 8, "7,0"))},
        // A rate written in the code's place counts when it is one of the two.
        {"VAT rate 7", buschArticle("4006381333931", "7"), 19, 7, cells(with(buschRow(), 8, "7,0"))},
        {"VAT rate 7, no such rate", buschArticle("4006381333931", "7"), 19, 0, none},
        {"prices of blanks", buschArticle("4006381333931", "1", "       ", "       "), 19, 7,
         cells(with(with(buschRow(), 9, ""), 10, ""))},
        {"prices 0000490 and 0000000", buschArticle("4006381333931", "1", "0000490", "0000000"), 19, 7,
         cells(with(with(buschRow(), 9, "4,9"), 10, "0"))},
        {"prices of digits between blanks", buschArticle("4006381333931", "1", "  499  ", "    500"), 19, 7,
         cells(buschRow())},
        {"prices 1234567 and 0000001", buschArticle("4006381333931", "1", "1234567", "0000001"), 19, 7,
         cells(with(with(buschRow(), 9, "12345,67"), 10, "0,01"))},
        {"packing 12ab", buschRecord({{48, "1"}, {64, "12ab"}, {69, "2"}}), 19, 7,
         cells({"1", "", "Standardgruppe", "", "1", stueck, "1", stueck, "7,0", "", ""})},
        {"group 90", buschRecord({{48, "1"}, {62, "90"}, {64, "0001"}, {69, "2"}}), 19, 7,
         cells({"1", "", "Standardgruppe", "", "1", stueck, "0001", stueck, "7,0", "", ""})},
        {"group 09, EAN of blanks", buschRecord({{62, "09"}, {69, "1"}}), 19, 7,
         cells({"", "", "Standardgruppe", "", "1", stueck, "1", stueck, "19,0", "", ""})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VyxBuschData::BuschDataRecord(c.full, c.half).Line(c.line), c.row);
    }
}

// A line of another length than 128 is a record not taken, named with its length; a line of
// blanks alone is no record.
TEST(BuschDataRecordStep, RecordsNotTakenAreNamed)
{
    const struct
    {
        const char *what;
        QByteArray line;
        QString reason;
    } cases[] = {
        {"cut to 100", buschArticle().left(100), "100 statt 128 Zeichen"},
        {"127 characters", buschArticle().left(127), "127 statt 128 Zeichen"},
        {"129 characters", buschArticle() + ' ', "129 statt 128 Zeichen"},
        {"one character", "x", "1 statt 128 Zeichen"},
        {"empty line", "", ""},
        {"blanks only", "   \t ", ""},
        {"128 blanks", QByteArray(128, ' '), ""},
        // The VAT code is read as the format defines it: anything else refuses the record.
        {"VAT code 3", buschArticle("4006381333931", "3"), "'3' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Stelle 69)"},
        {"VAT code 0", buschArticle("4006381333931", "0"), "'0' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Stelle 69)"},
        {"VAT code blank", buschArticle("4006381333931", " "), "MwSt-Kennzeichen fehlt (Stelle 69)"},
        // A price field is digits of cents; any other text is refused as the file writes it,
        // never read as a number of another form (hexadecimal, an exponent, a decimal comma).
        {"purchase price &H00010", buschArticle("4006381333931", "1", "&H00010"),
         "'&H00010' ist keine Zahl (EK Preis, Stelle 70-76)"},
        {"sale price 1E3", buschArticle("4006381333931", "1", "0000499", "1E3    "),
         "'1E3    ' ist keine Zahl (VK Preis, Stelle 77-83)"},
        {"sale price 1,5 between blanks", buschArticle("4006381333931", "1", "0000499", "  1,5  "),
         "'  1,5  ' ist keine Zahl (VK Preis, Stelle 77-83)"},
        {"sale price 0,004", buschArticle("4006381333931", "1", "0000499", "  0,004"),
         "'  0,004' ist keine Zahl (VK Preis, Stelle 77-83)"},
        {"purchase price 0012,--", buschArticle("4006381333931", "1", "0012,--"),
         "'0012,--' ist keine Zahl (EK Preis, Stelle 70-76)"},
        {"prices of letters", buschArticle("4006381333931", "1", "abcdefg", "00012ab"),
         "'abcdefg' ist keine Zahl (EK Preis, Stelle 70-76)"},
        {"sale price with a sign", buschArticle("4006381333931", "1", "0000499", "-000500"),
         "'-000500' ist keine Zahl (VK Preis, Stelle 77-83)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const articlefiles::LineResult result = VyxBuschData::BuschDataRecord(19, 7).Record(c.line);
        EXPECT_EQ(result.cells, QStringList());
        EXPECT_EQ(result.reason, c.reason);
    }
}

TEST(BuschDataRecordStep, ProductGroups)
{
    struct Case
    {
        const char *code;
        const char *group;
    };
    const Case cases[] = {
        {"10", "Modellbahn /techn. Zubhör I u.0"}, {"12", "Modellbahn / tehcn. Zubehör N"},
        {"28", "Modellbau Standardgruppe"},        {"85", "Oster, Weihnachstartikel"},
        {"88", "Saissonartikel Standardgruppe"},   {"89", "Taschen, Koffer, Körbe"},
        {"284", "Modellbau Standardgruppe"},       {"90", "Standardgruppe"},
        {"09", "Standardgruppe"},                  {"  ", "Standardgruppe"},
        {"1", "Standardgruppe"},                   {"1a", "Standardgruppe"},
        {"", "Standardgruppe"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VyxBuschData::BuschDataRecord::GetWarenGruppe(QString::fromLatin1(c.code)), QString::fromUtf8(c.group))
            << c.code;
}

// The row of bnnArticle() with the rates 7, 19 and 10,7.
QStringList bnnRow()
{
    return {"4012345000016", "A100", "Nudeln, Trockenfrüchte, Müsli", QString::fromUtf8("Müsli Knäuter"),
            "Bio, 500 g", "1,00", "St", "6,00", "St", "7,0", "1,50", "2,99"};
}

VyxBNN::BNNRecord bnnStep(const QString &groupFile = QStringLiteral("/nonexistent/BNNWG.ini"))
{
    return VyxBNN::BNNRecord({7, 19, 10.7}, groupFile, nullptr);
}

TEST(BNNRecordStep, LinesBecomeRowsOrAreRefusedWithTheirReason)
{
    struct Case
    {
        const char *what;
        QByteArray line;
        QStringList row;   // empty: no row
        QString reason;   // a record not taken; empty with an empty row: no record at all
    };
    const QStringList none;
    QStringList base = bnnRow();
    base[2] = QString::fromUtf8("Nudeln, Trockenfrüchte, Müsli");
    const auto article = [](QList<Field> extra) {
        QList<Field> fields{{1, "A100"}, {5, "4012345000016"}, {7, "M\x81sli Kn\x84uter"}, {8, "Bio, 500 g"},
                            {17, "0605"}, {23, "6"},  {24, "St"}, {25, "1"}, {34, "1"}, {36, "2,99"}, {38, "1,50"}};
        fields += extra;
        return bnnRecord(fields);
    };
    const Case cases[] = {
        {"70 fields", bnnArticle(), cells(base), QString()},
        {"69 fields", bnnRecord({{5, "4012345000016"}, {7, "x"}, {34, "3"}}, 69),
         cells({"4012345000016", "", "Standardgruppe", "x", "", "", "", "", "", "10,7", "", ""}), QString()},
        {"68 fields", bnnRecord({{5, "4012345000016"}}, 68), none, "68 statt 69 oder 70 Felder"},
        {"71 fields", bnnRecord({{5, "4012345000016"}}, 71), none, "71 statt 69 oder 70 Felder"},
        {"heading line", "BNN;3;0;20260101;Artikelliste", none, QString()},
        {"closing line", ";;99", none, QString()},
        {"empty line", "", none, QString()},
        {"line of separators", bnnRecord({}), none, QString()},
        {"field 5 of blanks", bnnRecord({{5, "   "}, {7, "x"}}), none, "EAN fehlt"},
        {"EAN of 31 characters", article({{5, QByteArray(31, '4')}}), none,
         QString::fromUtf8("'%1' ist als EAN nicht zulässig").arg(QString(31, u'4'))},
        {"EAN with blanks kept", article({{5, " 4012345000016 "}}), cells(with(base, 0, " 4012345000016 ")), QString()},
        // An empty field is no value: the cell stays empty (an article keeps its own value).
        {"quantities empty", article({{25, ""}, {23, ""}}), cells(with(with(base, 5, ""), 7, "")), QString()},
        {"quantity no number", article({{25, "St"}}), none, "'St' ist keine Zahl (Menge)"},
        {"quantity 2,5", article({{25, "2,5"}}), cells(with(base, 5, "2,50")), QString()},
        {"quantity 2.5", article({{25, "2.5"}}), cells(with(base, 5, "2,50")), QString()},
        {"purchase price empty", article({{38, ""}}), cells(with(base, 10, "")), QString()},
        {"purchase price no number", article({{38, "n/a"}}), none, "'n/a' ist keine Zahl (EK Preis)"},
        {"sale price with a decimal point", article({{36, "2.89"}}), cells(with(base, 11, "2,89")), QString()},
        {"sale price with grouping and comma", article({{36, "1.290,00"}}), cells(with(base, 11, "1290,00")), QString()},
        {"sale price that may be either", article({{36, "1.290"}}), none, "'1.290' ist keine eindeutige Zahl (VK Preis)"},
        {"sale price from field 37", article({{36, "-"}, {37, "3,49"}}), cells(with(base, 11, "3,49")), QString()},
        // A list without a sale price gives none (an empty cell), never a price of 0.
        {"sale price from neither, both empty", article({{36, ""}}), cells(with(base, 11, "")), QString()},
        {"sale price from neither, both 0,00", article({{36, "0,00"}, {37, "0,00"}}), cells(with(base, 11, "")),
         QString()},
        {"sale price from field 37 beside 0,00", article({{36, "0,00"}, {37, "3,49"}}), cells(with(base, 11, "3,49")),
         QString()},
        // A price below half a cent rounds to nothing: no price, in either field.
        {"sale price from neither, both below half a cent", article({{36, "0,004"}, {37, "0,0001"}}),
         cells(with(base, 11, "")), QString()},
        {"sale price from field 37 beside 0,004", article({{36, "0,004"}, {37, "3,49"}}), cells(with(base, 11, "3,49")),
         QString()},
        {"sale price 0,005 is a cent", article({{36, "0,005"}}), cells(with(base, 11, "0,01")), QString()},
        {"sale price from neither, a word", article({{36, ""}, {37, "x"}}), none, "'x' ist keine Zahl (VK Preis)"},
        {"sale price a word beside 0,00", article({{36, "x"}, {37, "0,00"}}), none, "'x' ist keine Zahl (VK Preis)"},
        // A price below 0 is refused with its field: the register would charge it the other way.
        {"sale price 1,50-", article({{36, "1,50-"}}), none,
         "'1,50-' ist kleiner als 0 (VK Preis, Feld 36): ein Verkaufspreis ist nie negativ, Leergut wird mit "
         "positivem Preis als negative Buchung angelegt"},
        {"sale price -0,25 in field 37", article({{36, "0,00"}, {37, "-0,25"}}), none,
         "'-0,25' ist kleiner als 0 (VK Preis, Feld 37): ein Verkaufspreis ist nie negativ, Leergut wird mit "
         "positivem Preis als negative Buchung angelegt"},
        // "2,499" read alone: neither the field nor the line has shown how it writes decimals.
        {"sale price 2,499", article({{36, "2,499"}}), none, "'2,499' ist keine eindeutige Zahl (VK Preis)"},
        {"sale price 2,49", article({{36, "2,49"}}), cells(with(base, 11, "2,49")), QString()},
        {"VAT code 2", article({{34, "2"}}), cells(with(base, 9, "19,0")), QString()},
        {"VAT code 3", article({{34, "3"}}), cells(with(base, 9, "10,7")), QString()},
        {"EAN in scientific form", article({{5, "4,00601E+12"}}), none,
         "EAN '4,00601E+12' ist als Zahl gespeichert: die Spalte als Text exportieren"},
        // A code is trimmed; a rate in its place counts when it is one of the three; anything
        // else refuses the record, never 0 %.
        {"VAT code 1 with a blank", article({{34, "1 "}}), cells(base), QString()},
        {"VAT rate 7%", article({{34, "7%"}}), cells(base), QString()},
        {"VAT rate 19", article({{34, "19"}}), cells(with(base, 9, "19,0")), QString()},
        {"VAT rate 10,7 %", article({{34, "10,7 %"}}), cells(with(base, 9, "10,7")), QString()},
        {"VAT rate 16 not the company's", article({{34, "16"}}), none,
         "'16' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Feld 34)"},
        {"VAT code 0", article({{34, "0"}}), none, "'0' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Feld 34)"},
        {"VAT code 4", article({{34, "4"}}), none, "'4' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Feld 34)"},
        {"VAT code empty", article({{34, ""}}), none, "MwSt-Kennzeichen fehlt (Feld 34)"},
        {"VAT code blank", article({{34, "  "}}), none, "MwSt-Kennzeichen fehlt (Feld 34)"},
        // A price the money type cannot hold refuses its record, never becomes 0.
        {"sale price 1000000000000000", article({{36, "1000000000000000"}}), none,
         QString::fromUtf8("'1000000000000000' ist zu groß (VK Preis)")},
        {"sale price 99999999999999999999,00", article({{36, "99999999999999999999,00"}}), none,
         QString::fromUtf8("'99999999999999999999,00' ist zu groß (VK Preis)")},
        {"sale price from field 37 too large", article({{36, ""}, {37, "1000000000000000"}}), none,
         QString::fromUtf8("'1000000000000000' ist zu groß (VK Preis)")},
        {"purchase price too large", article({{38, "1000000000000000,00"}}), none,
         QString::fromUtf8("'1000000000000000,00' ist zu groß (EK Preis)")},
        {"sale price beyond the money type", article({{36, "999999999999999"}}), none,
         QString::fromUtf8("'999999999999999' ist zu groß (VK Preis)")},
        {"quantity of 30 digits", article({{25, "123456789012345678901234567890"}}), none,
         QString::fromUtf8("'123456789012345678901234567890' ist zu groß (Menge)")},
        {"largest sale price", article({{36, "922337203685,47"}}), cells(with(base, 11, "922337203685,47")), QString()},
        // A TAB inside a text stays in its cell.
        {"TAB inside the long text", article({{8, "Bienenwachs\t20 cm"}}), cells(with(base, 4, "Bienenwachs\t20 cm")),
         QString()},
        // Quotes and apostrophes go before the split: a ";" between quotes splits like any other.
        {"quotes removed", article({{7, "\"M\x81sli\" Kn\x84uter's"}}), cells(with(base, 3, QString::fromUtf8("Müsli Knäuters"))), QString()},
        {"quoted separator", article({{7, "\"a;b\""}}), none, "71 statt 69 oder 70 Felder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const articlefiles::LineResult result = bnnStep().Record(c.line);
        EXPECT_EQ(result.cells, c.row);
        EXPECT_EQ(result.reason, c.reason);
    }
}

// A UTF-8 list with one stray byte of a code page ("Caf\xE9") stays UTF-8: that record is
// refused with its line, the others read their letters, never as code page 850 ("M├╝sli").
TEST(BNNRecordStep, AUtf8ListWithOneStrayByteStaysUtf8)
{
    VyxBNN::BNNRecord step = bnnStep();
    QList<QByteArray> lines;
    for (int i = 0; i < 300; ++i)
        lines << bnnRecord({{5, "40123450" + QByteArray::number(10000 + i)}, {7, "M\xC3\xBCsli Fr\xC3\xBC" "chte"},
                            {34, "1"}, {36, "2,99"}});
    lines << bnnRecord({{5, "4012345099999"}, {7, "Caf\xE9"}, {34, "1"}, {36, "2,99"}});
    for (const QByteArray &line : lines)
        step.Learn(line);
    EXPECT_EQ(step.Record(lines.front()).cells.value(3), QString::fromUtf8("Müsli Früchte"));
    const articlefiles::LineResult stray = step.Record(lines.back());
    EXPECT_EQ(stray.cells, QStringList());
    EXPECT_EQ(stray.reason, QString::fromUtf8("Die Zeile ist kein gültiger Text in der Kodierung der Datei (UTF-8)"));
}

// A code whose rate the host left unset (0) is none of the company's rates: its records are
// refused, never stored (and charged) at 0 %.
TEST(BuschDataRecordStep, AVatCodeWithoutARateIsRefused)
{
    const articlefiles::LineResult result = VyxBuschData::BuschDataRecord(0, 0).Record(buschArticle());
    EXPECT_EQ(result.cells, QStringList());
    EXPECT_EQ(result.reason, "'1' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Stelle 69)");
}

// Code 3 stands for the rate the wizard's box gives; with none chosen (a company without such a
// rate) its records are refused, never stored at 0 %.
TEST(BNNRecordStep, VatCode3WithoutARateIsRefused)
{
    const VyxBNN::BNNRecord step({7, 19, 0}, QStringLiteral("/nonexistent/BNNWG.ini"), nullptr);
    const articlefiles::LineResult result = step.Record(bnnArticle("4012345000016", "3"));
    EXPECT_EQ(result.cells, QStringList());
    EXPECT_EQ(result.reason, "'3' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Feld 34)");
    EXPECT_EQ(step.Record(bnnArticle("4012345000016", "1")).cells.value(9), "7,0");
}

// "1.234" is grouping in a field whose other values write decimal commas, a decimal point in
// one whose values write decimal points, read as the file's other number fields write their
// decimals in a field without any, and refused where the field writes both: the step learns
// every line of the file first. The prices may carry their currency.
TEST(BNNRecordStep, APointBeforeThreeDigitsIsReadAsTheColumnWritesItsDecimals)
{
    VyxBNN::BNNRecord step = bnnStep();
    const QByteArray grouped = bnnArticle("4012345000016", "1", "1.234", "1.234");
    const QByteArray others = bnnArticle("4012345000023", "1", "2,99", "1.50");
    step.Learn(grouped);
    step.Learn(others);
    EXPECT_EQ(step.Record(others).cells.mid(10), (QStringList{"1,50", "2,99"}));
    EXPECT_EQ(step.Record(grouped).cells.mid(10), (QStringList{"1,23", "1234,00"}))
        << "the purchase prices write points, the sale prices commas";

    VyxBNN::BNNRecord mixed = bnnStep();
    const QByteArray commaEk = bnnArticle("4012345000030", "1", "2,99", "1,20");
    for (const QByteArray &line : {grouped, others, commaEk})
        mixed.Learn(line);
    const articlefiles::LineResult result = mixed.Record(grouped);
    EXPECT_EQ(result.cells, QStringList());
    EXPECT_EQ(result.reason, "'1.234' ist keine eindeutige Zahl (EK Preis)") << "the purchase prices write both";

    // Quantities without decimals ("1.000" among "1"), in a file whose prices write commas.
    VyxBNN::BNNRecord file = bnnStep();
    const QByteArray thousand = bnnRecord({{5, "4012345000047"}, {23, "1.000"}, {25, "1.000"}, {34, "1"}, {36, "2,49 EUR"},
                                           {38, "EUR 1,20"}});
    for (const QByteArray &line : {thousand, bnnArticle("4012345000054", "1", "12,-", "8,10")})
        file.Learn(line);
    const QStringList cells = file.Record(thousand).cells;
    ASSERT_EQ(cells.size(), 12);
    EXPECT_EQ(cells[5], "1000,00");
    EXPECT_EQ(cells[7], "1000,00");
    EXPECT_EQ(cells.mid(10), (QStringList{"1,20", "2,49"})) << "a currency beside the prices";
    EXPECT_EQ(file.Record(bnnArticle("4012345000054", "1", "12,-", "8,10")).cells.value(11), "12,00");
}

// A file in UTF-8 writes "€" beside its prices in UTF-8: the decimals of those prices count
// for their field as they do in a file of code page 850 ("1.250 €" among "2,99 €" is 1250).
TEST(BNNRecordStep, PricesWithTheEuroSignOfAUtf8FileTellTheirDecimals)
{
    VyxBNN::BNNRecord step = bnnStep();
    const QByteArray grouped = bnnRecord({{5, "4012345000061"}, {7, "Haferflocken Gro\xC3\x9F" "blatt"}, {34, "2"},
                                          {36, "1.250 \xE2\x82\xAC"}, {38, "2,49\xC2\xA0\xE2\x82\xAC"}});
    const QByteArray comma = bnnRecord({{5, "4012345000078"}, {7, "M\xC3\xBCsli"}, {34, "2"}, {36, "2,99 \xE2\x82\xAC"},
                                        {38, "1,20 \xE2\x82\xAC"}});
    step.Learn(grouped);
    step.Learn(comma);
    const articlefiles::LineResult result = step.Record(grouped);
    EXPECT_EQ(result.reason, QString());
    const QStringList cells = result.cells;
    ASSERT_EQ(cells.size(), 12);
    EXPECT_EQ(cells[3], QString::fromUtf8("Haferflocken Großblatt"));
    EXPECT_EQ(cells.mid(10), (QStringList{"2,49", "1250,00"}));
}

TEST(BNNRecordStep, ProductGroupsWithoutAndWithGroupFile)
{
    const VyxBNN::BNNRecord fixed = bnnStep();
    for (const auto &[code, group] : {std::pair{"0123", "Brot und Backwaren"}, {"01", "Brot und Backwaren"},
                                      {"123", "Getränke"}, {"20", "Farben, Bau- und Wohnmaterial"},
                                      {"99", "Standardgruppe"}, {"00", "Standardgruppe"}, {"", "Standardgruppe"}})
        EXPECT_EQ(fixed.GetWarenGruppe(QString::fromLatin1(code)), QString::fromUtf8(group)) << code;

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("BNNWG.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[WarenHauptGruppe]\r\n01=Backwaren\r\n[WarenGruppe]\r\n0123=Brot hell\r\n0605=M\xC3\xBCsli\r\n");
    file.close();
    const VyxBNN::BNNRecord withFile = bnnStep(ini);
    for (const auto &[code, group] : {std::pair{"123", "0123 - Brot hell"}, {"0123", "0123 - Brot hell"},
                                      {"01", "01 - Backwaren"}, {"456", "0456 - Standardgruppe"},
                                      {"12", "12 - Standardgruppe"}, {"  ", "Standardgruppe"}})
        EXPECT_EQ(withFile.GetWarenGruppe(QString::fromLatin1(code)), QString::fromUtf8(group)) << code;
    EXPECT_EQ(withFile.Line(bnnArticle()).value(2), QString::fromUtf8("0605 - Müsli"));
}

} // namespace
} // namespace articlefilestest
