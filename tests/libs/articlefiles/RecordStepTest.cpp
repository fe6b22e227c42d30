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

QString cells(const QStringList &list)
{
    return list.join(u'\t');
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
        QString row;   // empty: no row
    };
    const QString none;
    QByteArray blankFirst = buschArticle();
    blankFirst[0] = ' ';
    QByteArray digitFirst = buschArticle();
    digitFirst[0] = '9';
    const QString stueck = QString::fromUtf8("Stück");
    const Case cases[] = {
        {"full record", buschArticle(), 19, 7, cells(buschRow())},
        {"127 characters", buschArticle().left(127), 19, 7, none},
        {"129 characters", buschArticle() + ' ', 19, 7, none},
        {"128 blanks", QByteArray(128, ' '), 19, 7,
         cells({"", "", "Standardgruppe", "", "1", stueck, "1", stueck, "0,0", "", ""})},
        // Fields are cut where the file has them, whatever the first character is.
        {"record beginning with a blank", blankFirst, 19, 7, cells(buschRow())},
        {"record beginning with a digit", digitFirst, 19, 7, cells(buschRow())},
        {"VAT code 2", buschArticle("4006381333931", "2"), 19, 7, cells(with(buschRow(), 8, "7,0"))},
        {"VAT code 3", buschArticle("4006381333931", "3"), 19, 7, cells(with(buschRow(), 8, "0,0"))},
        {"VAT code 0", buschArticle("4006381333931", "0"), 19, 7, cells(with(buschRow(), 8, "0,0"))},
        {"VAT code blank", buschArticle("4006381333931", " "), 19, 7, cells(with(buschRow(), 8, "0,0"))},
        {"host's rates unset", buschArticle(), 0, 0, cells(with(buschRow(), 8, "0,0"))},
        {"prices of blanks", buschArticle("4006381333931", "1", "       ", "       "), 19, 7,
         cells(with(with(buschRow(), 9, ""), 10, ""))},
        {"prices of letters", buschArticle("4006381333931", "1", "abcdefg", "00012ab"), 19, 7,
         cells(with(with(buschRow(), 9, ""), 10, ""))},
        {"prices 1234567 and 0000001", buschArticle("4006381333931", "1", "1234567", "0000001"), 19, 7,
         cells(with(with(buschRow(), 9, "12345,67"), 10, "0,01"))},
        {"packing 12ab", buschRecord({{48, "1"}, {64, "12ab"}}), 19, 7,
         cells({"1", "", "Standardgruppe", "", "1", stueck, "1", stueck, "0,0", "", ""})},
        {"group 90", buschRecord({{48, "1"}, {62, "90"}, {64, "0001"}}), 19, 7,
         cells({"1", "", "Standardgruppe", "", "1", stueck, "0001", stueck, "0,0", "", ""})},
        {"group 09, EAN of blanks", buschRecord({{62, "09"}}), 19, 7,
         cells({"", "", "Standardgruppe", "", "1", stueck, "1", stueck, "0,0", "", ""})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VyxBuschData::BuschDataRecord(c.full, c.half).Line(c.line), c.row);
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

TEST(BNNRecordStep, LinesBecomeRows)
{
    struct Case
    {
        const char *what;
        QByteArray line;
        QString row;   // empty: no row
    };
    const QString none;
    QStringList base = bnnRow();
    base[2] = QString::fromUtf8("Nudeln, Trockenfrüchte, Müsli");
    const auto article = [](QList<Field> extra) {
        QList<Field> fields{{1, "A100"}, {5, "4012345000016"}, {7, "M\x81sli Kn\x84uter"}, {8, "Bio, 500 g"},
                            {17, "0605"}, {23, "6"},  {24, "St"}, {25, "1"}, {34, "1"}, {36, "2,99"}, {38, "1,50"}};
        fields += extra;
        return bnnRecord(fields);
    };
    const Case cases[] = {
        {"70 fields", bnnArticle(), cells(base)},
        {"69 fields", bnnRecord({{5, "4012345000016"}, {7, "x"}}, 69),
         cells({"4012345000016", "", "Standardgruppe", "x", "", "1,00", "", "1,00", "", "0,0", "0.00", "0,00"})},
        {"68 fields", bnnRecord({{5, "4012345000016"}}, 68), none},
        {"71 fields", bnnRecord({{5, "4012345000016"}}, 71), none},
        {"heading line", "BNN;3;0;20260101;Artikelliste", none},
        {"empty line", "", none},
        {"field 5 of blanks", bnnRecord({{5, "   "}, {7, "x"}}), none},
        {"EAN with blanks kept", article({{5, " 4012345000016 "}}), cells(with(base, 0, " 4012345000016 "))},
        {"quantities not numbers", article({{25, "St"}, {23, ""}}), cells(with(with(base, 5, "1,00"), 7, "1,00"))},
        {"quantity 2,5", article({{25, "2,5"}}), cells(with(base, 5, "2,50"))},
        {"purchase price no number", article({{38, "n/a"}}), cells(with(base, 10, "0.00"))},
        {"sale price from field 37", article({{36, "-"}, {37, "3,49"}}), cells(with(base, 11, "3,49"))},
        {"sale price from neither", article({{36, ""}, {37, "x"}}), cells(with(base, 11, "0,00"))},
        {"sale price 2,499", article({{36, "2,499"}}), cells(with(base, 11, "2,50"))},
        {"VAT code 2", article({{34, "2"}}), cells(with(base, 9, "19,0"))},
        {"VAT code 3", article({{34, "3"}}), cells(with(base, 9, "10,7"))},
        {"VAT code 0", article({{34, "0"}}), cells(with(base, 9, "0,0"))},
        {"VAT code empty", article({{34, ""}}), cells(with(base, 9, "0,0"))},
        // Quotes and apostrophes go before the split: a ";" between quotes splits like any other.
        {"quotes removed", article({{7, "\"M\x81sli\" Kn\x84uter's"}}), cells(with(base, 3, QString::fromUtf8("Müsli Knäuters")))},
        {"quoted separator", article({{7, "\"a;b\""}}), none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bnnStep().Line(c.line), c.row);
    }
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
    EXPECT_EQ(withFile.Line(bnnArticle()).split(u'\t').value(2), QString::fromUtf8("0605 - Müsli"));
}

} // namespace
} // namespace articlefilestest
