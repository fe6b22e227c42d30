/*
 * Runs the article import against a company database and reads the written tables back, by value()
 * on the open connection or through shell(). Most tests pass semicolon-joined lines, header first,
 * to importArticles, which returns the refused rows with line and reason. Tests that tamper with
 * rows, break a run or use another connection spell the chain out: read, mapping, PrepareArticles,
 * ArticleWriter, RunImport. Calls within one test build on each other: the first stores an article
 * and a later one meets it as existing, so their order matters.
 */
#include "ImportFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <Field.h>
#include <ImportRun.h>
#include <Recordset.h>
#include <SuchStrukturPflege.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace importtest {

class ArticleImportTest : public ImportTest
{
protected:
    // Reads one column of one article. The column name is pasted into the statement because a
    // placeholder can only stand for a value, so it has to be a literal from the test; the EAN is
    // bound. The const_cast lets a const helper call the fixture's value().
    ado::Variant article(const char *column, const QString &ean) const
    {
        return const_cast<ArticleImportTest *>(this)->value(
            QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN=?;").arg(QString::fromLatin1(column)), {ean});
    }
    qint64 count(const QString &sql) const
    {
        return const_cast<ArticleImportTest *>(this)->value(sql).toLongLong();
    }
};

TEST_F(ArticleImportTest, OnlyEanAndNameGiveANewArticleWithTheDefaults)
{
    EXPECT_TRUE(importArticles({"EAN;Bezeichnung", "4001;Milch"}, articleOptions()).empty());
    const QStringList row = shell(QStringLiteral(
        "SELECT EAN, Bezeichnung, PLU, WarenGruppe, LangText, Menge, Einheit, VEMenge, VEEinheit, FileName, SteuerSatz, "
        "PfandSteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, SollBestand, IstBestand, IsPfand, IsLager, IsRabatt, "
        "IsNegativBuchung, IsPreisAngabe, IsSNAngabe, IsWiegeWare, ScanCodes FROM tbArtikel;"));
    // The assertion ends the test here when the import wrote no article, as row[0] would then be
    // out of range.
    ASSERT_EQ(row.size(), 1);
    // Columns without a value leave nothing between the bars, as PLU, LangText, FileName and
    // ScanCodes do here. Yes/no columns hold -1 for yes: stock keeping, discount and price entry
    // are on, the other four are off.
    EXPECT_EQ(row[0], QString::fromUtf8("4001|Milch||Standardgruppe||1.0|Stück|1.0|Stück||19.0|19.0|0.0|0.0|0.0|0.0|"
                                        "0.0|0.0|0|-1|-1|0|-1|0|0|"))
        << "a new article without a sale price has its price asked at the register";
    // A new article without stock or prices writes no protocol row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll;")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")), 0);
}

// Covers the gross price box on a new article, on an existing one, unticked, and together with a
// switched-off VK1 update. The four imports work on the same article 1, so each expected price
// depends on what the import before it left.
TEST_F(ArticleImportTest, GrossPricesBecomeNetUnrounded)
{
    ArticleOptions o = articleOptions();
    o.vkBrutto = true;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis1;SteuerSatz;PfandVKPreis;PfandSteuerSatz",
                                "1;neu;11,90;19;0,25;19"},
                               o)
                    .empty());
    // 11,90 at 19 % is 11.90 / 1.19 = 10. The deposit price has its own rate column and gives 0.25
    // / 1.19 = 0.21008..., which keeps its further digits.
    EXPECT_DOUBLE_EQ(article("VKPreis1", "1").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(article("PfandVKPreis", "1").toDouble(), 0.25 / 1.19) << "not rounded to 0,21";
    // The same row over the existing article; with the tax rate not given, the stored one counts.
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis1", "1;neu;23,80"}, o).empty());
    // The file has no rate column this time: 23,80 / 1.19 = 20 comes out only with the 19 % stored
    // by the first import.
    EXPECT_DOUBLE_EQ(article("VKPreis1", "1").toDouble(), 20.0);
    // Unticked, the price is taken as it stands; with VK1 update off it stays.
    o.vkBrutto = false;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis1", "1;neu;11,90"}, o).empty());
    EXPECT_DOUBLE_EQ(article("VKPreis1", "1").toDouble(), 11.9);
    // The gross box is ticked again on purpose. Besides the file's 99 staying out, the stored 11.9
    // must not be divided once more, which would show as 10.0.
    o.vk1Update = false;
    o.vkBrutto = true;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis1", "1;neu;99"}, o).empty());
    EXPECT_DOUBLE_EQ(article("VKPreis1", "1").toDouble(), 11.9);
}

// A spreadsheet export in Windows-1252 with decimal commas: "1.234" in a column whose decimals
// are commas is grouping, and so it is in a column of whole numbers, as the file's other number
// columns write decimal commas and no decimal points; the empty rows the spreadsheet writes
// below the data are no records.
TEST_F(ArticleImportTest, NumbersOfASpreadsheetExportAreReadAsItsColumnsWriteThem)
{
    ArticleOptions o = articleOptions();
    o.vkBrutto = true;
    // Each number column carries its own evidence. In EKPreis 0,99 and 0,5 write decimal commas,
    // so 1.234 is 1234; in VKPreis1 2,99 and 1,07 do the same for 2.345. IstBestand has only 12,
    // 1.234 and 5, so there the decision rests on the other columns.
    const QString path = writeFile(QStringLiteral("export.csv"),
                                   "EAN;Bezeichnung;EKPreis;VKPreis1;IstBestand;SteuerSatz\r\n"
                                   "1;K\xE4se;1.234;2.345;12;7\r\n"
                                   "2;Brot;0,99;2,99;1.234;7\r\n"
                                   "3;Milch;0,5;1,07;5;7\r\n"
                                   ";;;;;\r\n;;;;;\r\n");
    EXPECT_TRUE(importArticleFile(path, o).empty());
    // Sale prices are stored net of 7 %, so the query multiplies by 1.07 to get back the file's
    // gross figures. Rounding to four places removes the floating-point remainder: 2,99 is stored
    // as 2.7943... and reads back as 2.99.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung, EKPreis, round(VKPreis1 * 1.07, 4), IstBestand FROM tbArtikel "
                                   "ORDER BY EAN;")),
              (QStringList{QString::fromUtf8("1|Käse|1234.0|2345.0|12.0"), "2|Brot|0.99|2.99|1234.0",
                           "3|Milch|0.5|1.07|5.0"}));
}

// A spreadsheet export as shops bring it: "1,234" among decimal points is 1234 (the mirror of
// "1.234" among decimal commas); a number beyond what its field holds is refused, never stored
// as 1,23e29; an EAN the spreadsheet stored as a number is refused with what to do, and its text
// mark before an EAN is dropped; a unit that does not fit refuses its record, while a name that
// does not fit is shortened and its record listed as shortened.
TEST_F(ArticleImportTest, ValuesAreStoredAsTheFileMeansThemOrRefusedWithTheirReason)
{
    // The options hold only a pointer to the list of shortened texts, so that list has to live at
    // least as long as the import that fills it.
    ArticleOptions o = articleOptions();
    ShortenedTexts shortened;
    o.shortened = &shortened;
    // Both texts are longer than their column takes: the name has 120 characters for 100 places,
    // the unit 25 for 20. They differ in outcome, as the name is cut and the unit refuses its
    // record.
    const QString longName(120, u'N');
    const QString longUnit(25, u'U');
    const QString thirty = QStringLiteral("123456789012345678901234567890");
    const std::vector<RowFailure> failures = importArticles(
        {"EAN;Bezeichnung;Einheit;VKPreis1;IstBestand",
         "4300000000011;Kerze;St;2.99;1",                   // 2
         "4300000000028;Leuchter;St;1,234;2",               // 3: grouping beside decimal points
         "'4006010000012;Docht;St;0.50;3",                  // 4: a text mark before the EAN
         "4,00601E+12;Wachs;St;1.20;4",                     // 5: an EAN stored as a number
         "4300000000035;" + longName + ";St;1.50;5",        // 6: a name too long
         "4300000000042;Halter;" + longUnit + ";1.50;6",    // 7: a unit too long
         "4300000000059;Schale;St;1.50;" + thirty},         // 8: beyond what a field holds
        o);
    std::vector<std::pair<int, QString>> got;
    for (const RowFailure &f : failures)
        got.emplace_back(f.line, f.reason);
    // Sorted by line and then by reason, so the comparison does not depend on the order in which
    // the preparing and the writing steps report their refusals.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{
                       {5, QString::fromUtf8("EAN Code '4,00601E+12' ist als Zahl gespeichert: die Spalte als Text exportieren")},
                       {7, QString::fromUtf8("'%1' ist länger als 20 Zeichen (Einheit)").arg(longUnit)},
                       {8, QString::fromUtf8("'%1' ist zu groß (Ist Bestand)").arg(thirty)}}));
    RunOutcome run;
    run.failures = failures;
    const std::vector<RowFailure> cut = shortened.landed(run);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].line, 6);
    EXPECT_EQ(cut[0].reason, QString::fromUtf8("Artikelname auf 100 Zeichen gekürzt"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, length(Bezeichnung), VKPreis1, IstBestand FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"4006010000012|5|0.5|3.0", "4300000000011|5|2.99|1.0", "4300000000028|8|1234.0|2.0",
                           "4300000000035|100|1.5|5.0"}));
}

// The first import creates the article, which takes all its values from the file; the boxes matter
// only in the second, where the article exists. Of the five boxes set, VK3 and the target stock
// are on, the other three off.
TEST_F(ArticleImportTest, UpdateBoxesDecideWhatAnExistingArticleTakes)
{
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis2;VKPreis3;PfandVKPreis;SollBestand;IstBestand;Konto",
                                "1;a;2;3;0,5;4;10;K"},
                               articleOptions())
                    .empty());
    ArticleOptions o = articleOptions();
    o.vk2Update = false;
    o.vk3Update = true;
    o.pfandVKUpdate = false;
    o.sollBestandUpdate = true;
    o.istBestandUpdate = false;
    // Every number here is ten times the one stored before, so each column tells whether it was
    // taken: VKPreis2 stays 2 and not 20, VKPreis3 becomes 30 and not 3. Konto has no box in this
    // test and is overwritten.
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis2;VKPreis3;PfandVKPreis;SollBestand;IstBestand;Konto",
                                "1;a;20;30;5;40;100;1234567890123"},
                               o)
                    .empty());
    EXPECT_DOUBLE_EQ(article("VKPreis2", "1").toDouble(), 2);
    EXPECT_DOUBLE_EQ(article("VKPreis3", "1").toDouble(), 30);
    EXPECT_DOUBLE_EQ(article("PfandVKPreis", "1").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(article("SollBestand", "1").toDouble(), 40);
    EXPECT_DOUBLE_EQ(article("IstBestand", "1").toDouble(), 10);
    EXPECT_EQ(article("Konto", "1").toString(), "1234567890123") << "cut to 30 like a new article, not to 10";
}

// Follows one article through two stock changes and another through two price changes, and checks
// the protocol rows in the order of their ID.
TEST_F(ArticleImportTest, StockAndPriceProtocolRowsCarryUserAndStation)
{
    ArticleOptions o = articleOptions();
    o.istBestandUpdate = true;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;IstBestand;Einheit", "7;Saft;10;Fl"}, o).empty());
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;IstBestand", "7;Saft;7"}, o).empty());
    // Menge holds the size of the change without a sign and Aktion tells the direction: from 10 to
    // 7 is an Abgang of 3.0. The second file gives no unit, so the Fl in its row comes from the
    // stored article.
    EXPECT_EQ(shell(QStringLiteral("SELECT Maschine, Modul, PersonalNr, PersonalName, EAN, Aktion, Menge, Einheit, "
                                   "OldBestand, NewBestand FROM tbArtikelLagerProtokoll ORDER BY ID;")),
              (QStringList{"KASSE1|Artikelimportassistent|7|kasse7|7|Lagerkorrektur Zugang|10.0|Fl|0.0|10.0",
                           "KASSE1|Artikelimportassistent|7|kasse7|7|Lagerkorrektur Abgang|3.0|Fl|10.0|7.0"}));
    // Only VKPreis2 changes: one row with all four old and new prices and the tax rate.
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;EKPreis;VKPreis1;VKPreis2;VKPreis3;SteuerSatz", "8;x;1;2;3;4;7"}, o)
                    .empty());
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis2", "8;x;5"}, o).empty());
    // A new article counts as having had 0 for all four prices. In the second row only VKPreis2
    // differs, 3.0 to 5.0; the other prices and the 7 % are repeated from the stored article.
    // Article 7, imported above without prices, has no row here.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, "
                                   "VKPreis3_Old, VKPreis3, SteuerSatz FROM tbArtikelPreisProtokoll ORDER BY ID;")),
              (QStringList{"8|0.0|1.0|0.0|2.0|0.0|3.0|0.0|4.0|7.0", "8|1.0|1.0|2.0|2.0|3.0|5.0|4.0|4.0|7.0"}));
}

// An article's purchase price is the average over its supplier rows, whatever price the file names
// for the article itself. The test goes through the values 1.5 and 2.5 to show it.
TEST_F(ArticleImportTest, SupplierRowsAndTheAveragePurchasePrice)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A'), (2, 'B');"));
    ArticleOptions o = articleOptions();
    o.lieferantUpdate = true;
    o.lieferantNr = 1;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;BestellNr;EKPreis;LieferZeit", "9;x;B-1;1,00;3"}, o).empty());
    o.lieferantNr = 2;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;BestellNr;EKPreis;LieferZeit", "9;x;B-2;2,00;5"}, o).empty());
    // Supplier 1 offers 1,00 and supplier 2 offers 2,00, so the article gets (1 + 2) / 2 = 1.5
    // although the file just read says 2,00.
    EXPECT_DOUBLE_EQ(article("EKPreis", "9").toDouble(), 1.5);
    // The supplier row changes; without the supplier choice the average still rules.
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;BestellNr;EKPreis;LieferZeit", "9;x;B-2neu;4,00;6"}, o).empty());
    // There is one row for each supplier of the article: the second import for supplier 2 replaces
    // order number, price and delivery time of its row instead of adding a third.
    EXPECT_EQ(shell(QStringLiteral("SELECT LieferantNr, EAN, BestellNr, EKPreis, LieferZeit FROM tbArtikelLieferanten "
                                   "ORDER BY LieferantNr;")),
              (QStringList{"1|9|B-1|1.0|3", "2|9|B-2neu|4.0|6"}));
    o.lieferantUpdate = false;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;EKPreis", "9;x;3,00"}, o).empty());
    // The stored rows give (1 + 4) / 2 = 2.5, so the file's 3,00 has no effect even with the
    // supplier box off.
    EXPECT_DOUBLE_EQ(article("EKPreis", "9").toDouble(), 2.5);
}

// Two articles are used so that the second starts without a price of its own: 11,90 / 1.19 = 10
// tests the direct way, 2,38 / 1.19 = 2 the way through the supplier row.
TEST_F(ArticleImportTest, GrossPurchasePricesStayNet)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A');"));
    ArticleOptions o = articleOptions();
    o.ekBrutto = true;
    // Without supplier rows.
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;EKPreis;SteuerSatz", "10;x;11,90;19"}, o).empty());
    EXPECT_DOUBLE_EQ(article("EKPreis", "10").toDouble(), 10.0);
    // With the supplier row: its price is net as well, and so is the average.
    o.lieferantUpdate = true;
    o.lieferantNr = 1;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;EKPreis;SteuerSatz;BestellNr", "11;y;2,38;19;B"}, o).empty());
    // Both places are checked because the article's price is averaged from the supplier rows: a
    // gross 2.38 left in the supplier row would carry over into the article.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikelLieferanten WHERE EAN='11';")).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(article("EKPreis", "11").toDouble(), 2.0);
}

TEST_F(ArticleImportTest, OneEanPerRow)
{
    // Two rows with one EAN: the second meets the first as an existing article.
    ArticleOptions o = articleOptions();
    // Needed for the second row: it meets the article stored by the first, and only with this box
    // on does its stock go from 5 to 2 and leave the second protocol row counted below.
    o.istBestandUpdate = true;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;IstBestand", "20;erst;5", "20;dann;2"}, o).empty());
    EXPECT_EQ(article("Bezeichnung", "20").toString(), "dann");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE EAN='20';")), 2);
    // " 4001 " finds the stored "4001".
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung", "4001;Milch"}, o).empty());
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung", " 4001 ;Vollmilch"}, o).empty());
    // The search is for EANs that contain 4001, not for the exact text, so a second article stored
    // with the blanks around its EAN would be listed as well.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikel WHERE instr(EAN, '4001') > 0;")), QStringList{"4001"});
    EXPECT_EQ(article("Bezeichnung", "4001").toString(), "Vollmilch");
    // A 31-character EAN is refused, never cut.
    const std::vector<RowFailure> failures = importArticles({"EAN;Bezeichnung", QString(31, u'1') + ";lang"}, o);
    ASSERT_EQ(failures.size(), 1u);
    // The limit is set at 20 and not at 30, so an EAN cut down to the 30 characters that fit would
    // be found too, not just the full 31.
    EXPECT_EQ(shell(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE length(EAN) > 20;")), QStringList{"0"});
}

// One existing article and one new one each get a text where a number belongs, in different
// columns, and a good row follows them. The bad cell refuses its whole row, the name beside it
// included, while the run goes on to the next.
TEST_F(ArticleImportTest, NumbersThatAreNoNumbersRefuseTheRow)
{
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis1", "30;alt;5"}, articleOptions()).empty());
    const std::vector<RowFailure> failures =
        importArticles({"EAN;Bezeichnung;VKPreis1;Menge", "30;neu;zwölf;1", "31;b;1;zwei", "32;c;1;1"}, articleOptions());
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].line, 2);
    EXPECT_EQ(failures[0].reason, QString::fromUtf8("'zwölf' ist keine Zahl (VK Preis 1)"));
    EXPECT_EQ(failures[1].line, 3);
    EXPECT_EQ(failures[1].reason, QString::fromUtf8("'zwei' ist keine Zahl (Menge)"));
    EXPECT_EQ(article("Bezeichnung", "30").toString(), "alt") << "the refused row changed nothing";
    EXPECT_DOUBLE_EQ(article("VKPreis1", "30").toDouble(), 5);
    // Only 32 may have arrived: 31 was to be a new article, and its refusal must not leave a
    // half-filled one behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN IN ('31', '32');")), 1);
}

// The writer holds the rules where it writes, whatever its rows: a rate the company does not
// have refuses the row, for a new and for an existing article, and so does a price beyond the
// money type; 0 % and the company's rates land. The spreadsheet's text mark before a code is
// dropped as from the EAN.
TEST_F(ArticleImportTest, TheWriterRefusesARateTheCompanyDoesNotHaveAndAPriceBeyondTheMoneyType)
{
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;SteuerSatz", "50;alt;7"}, articleOptions()).empty());
    // The file itself holds only acceptable values, so all four rows come through PrepareArticles.
    // They are spoiled afterwards, which makes the writer the only step that can refuse them.
    const SourceData source = read(csv(QStringLiteral("artikel.csv"),
                                       {"EAN;Bezeichnung;SteuerSatz;VKPreis1", "50;a;7;1", "51;b;19;1", "52;c;0;1",
                                        "53;d;7;1"}));
    const ArticleOptions o = articleOptions();
    const Mapping mapping = articleMapping(source);
    PrepareOutcome prepared = PrepareArticles(source, mapping, o);
    ASSERT_EQ(prepared.rows.size(), 4u);
    prepared.rows[0].put(QStringLiteral("SteuerSatz"), QStringLiteral("16"));
    prepared.rows[1].put(QStringLiteral("SteuerSatz"), QStringLiteral("2"));
    // A money type with four decimals on a 64-bit integer ends at 922337203685477.5807, so this is
    // the first whole number beyond it.
    prepared.rows[3].put(QStringLiteral("VKPreis1"), QStringLiteral("922337203685478"));
    ArticleWriter writer(gConnection, o, mapping);
    const RunOutcome run = RunImport(*gConnection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); });
    std::vector<std::pair<int, QString>> got;
    for (const RowFailure &f : run.failures)
        got.emplace_back(f.line, f.reason);
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{
                       {2, QStringLiteral("'16' ist kein Steuersatz der Firma (Steuersatz)")},
                       {3, QStringLiteral("'2' ist kein Steuersatz der Firma (Steuersatz)")},
                       {5, QString::fromUtf8("'922337203685478' ist zu groß (VK Preis 1)")}}));
    EXPECT_DOUBLE_EQ(article("SteuerSatz", "50").toDouble(), 7) << "the existing article keeps its rate";
    EXPECT_DOUBLE_EQ(article("SteuerSatz", "52").toDouble(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN IN ('51', '53');")), 0);

    // The leading apostrophe goes, the leading zeros stay: these codes are text, and 0815 read as
    // a number would turn into 815.
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;PLU;Konto", "54;e;'0815;'08400"}, articleOptions()).empty());
    EXPECT_EQ(article("PLU", "54").toString(), QStringLiteral("0815"));
    EXPECT_EQ(article("Konto", "54").toString(), QStringLiteral("08400"));
}

// A row writes to several tables, and the trigger lets it fail at one of them. Article 41 must
// then be missing from all four, while 40 before it and 42 after it are complete.
TEST_F(ArticleImportTest, ARefusedProtocolRowTakesItsRowBackAndTheOthersLand)
{
    // RAISE(ABORT) makes the protocol insert for EAN 41 fail with this text, which the failure
    // reason has to contain so that the user learns the cause.
    shell(QStringLiteral("CREATE TRIGGER refuse_price BEFORE INSERT ON tbArtikelPreisProtokoll WHEN NEW.EAN='41' "
                         "BEGIN SELECT RAISE(ABORT, 'Preisprotokoll gesperrt'); END;"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A');"));
    ArticleOptions o = articleOptions();
    o.lieferantUpdate = true;
    o.lieferantNr = 1;
    const std::vector<RowFailure> failures =
        importArticles({"EAN;Bezeichnung;VKPreis1;BestellNr;IstBestand", "40;a;1;B;1", "41;b;2;B;2", "42;c;3;B;3"}, o);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].line, 3);
    EXPECT_TRUE(failures[0].reason.contains(QStringLiteral("Preisprotokoll gesperrt"))) << failures[0].reason.toStdString();
    // The article, supplier and both protocol tables are checked one by one, since a part of row
    // 41 written outside the row's own unit of work would stay in just one of them.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN;")), (QStringList{"40", "42"}));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikelLieferanten ORDER BY EAN;")), (QStringList{"40", "42"}));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikelLagerProtokoll ORDER BY EAN;")), (QStringList{"40", "42"}));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikelPreisProtokoll ORDER BY EAN;")), (QStringList{"40", "42"}));
}

// Covers two variants of the company model that change what an import may write: first the reduced
// one, then the one with branch-managed article data.
TEST_F(ArticleImportTest, TheReducedAndTheBranchManagedModel)
{
    ArticleOptions easy = articleOptions();
    easy.isEasy = true;
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;VKPreis1;IsWiegeWare;EKPreis", "50;a;4;1;2"}, easy).empty());
    // In the reduced model the one sale price fills all three, 4.0 each, and the file's 1 for
    // IsWiegeWare is not taken over. The purchase price is stored as usual.
    EXPECT_EQ(shell(QStringLiteral("SELECT VKPreis1, VKPreis2, VKPreis3, IsSNAngabe, IsWiegeWare, EKPreis FROM tbArtikel "
                                   "WHERE EAN='50';")),
              (QStringList{"4.0|4.0|4.0|0|0|2.0"}));

    // Branch-managed article data: columns and catalogue rows no schema of this system has.
    for (const char *column : {"BestellNr VARCHAR(30)", "GPEinheit VARCHAR(30)", "GPMenge DOUBLE"})
        gConnection->Execute(QStringLiteral("ALTER TABLE tbArtikel ADD %1;").arg(QString::fromLatin1(column)));
    for (const char *field : {"BestellNr", "GPEinheit", "GPMenge"})
        gSettingsConnection->Execute(QStringLiteral("INSERT INTO tbFieldsArtikel (FieldName, Alias, Align) VALUES (?, ?, 0);"),
                                     {QString::fromLatin1(field), QString::fromLatin1(field)});
    ArticleOptions filial = articleOptions();
    filial.isFilialManager = true;
    filial.istBestandUpdate = true;
    // Stored directly and not by an import, so that article 51 exists with a stock of 8 and
    // without any protocol row.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, IstBestand) VALUES ('51', 'b', 8);"));
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung;GPEinheit;GPMenge;IstBestand;EKPreis", "51;b;Liter;0.5;99;1",
                                "52;c;kg;2;5;1"},
                               filial)
                    .empty());
    // Stock is left alone in this model although its update box is on: 51 keeps 8.0 against the
    // file's 99, and the new 52 gets none. The existing article takes the unit Liter; the new one
    // takes GPMenge but no GPEinheit.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, GPEinheit, GPMenge, IstBestand, EKPreis FROM tbArtikel WHERE EAN IN "
                                   "('51','52') ORDER BY EAN;")),
              (QStringList{"51|Liter|0.5|8.0|1.0", "52||2.0||1.0"}));
    // Both articles got a purchase price and the file brought stock figures, yet neither the stock
    // nor the price protocol may have a row for them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE EAN IN ('51', '52');")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EAN IN ('51', '52');")), 0);
}

// A large run looks up only the rows whose article may exist: stored articles met late in the
// file, one stored with other letter case, and an EAN given twice still meet their article.
TEST_F(ArticleImportTest, ALargeRunStillMeetsEveryStoredArticle)
{
    ASSERT_TRUE(importArticles({"EAN;Bezeichnung", "4001;alt", "ab-77;alt"}, articleOptions()).empty());
    QStringList lines{QStringLiteral("EAN;Bezeichnung")};
    // The number is padded to six digits and fills both places of %1, giving 9000001 to 9000400,
    // none of which is stored yet.
    for (int i = 1; i <= 400; ++i)
        lines << QStringLiteral("9%1;neu %1").arg(i, 6, 10, QLatin1Char('0'));
    // These rows come last on purpose: behind 400 new articles they have to meet two articles
    // stored earlier and one created a row before.
    lines << QStringLiteral("4001;neu") << QStringLiteral("AB-77;neu") << QStringLiteral("555;erst")
          << QStringLiteral("555;dann");
    EXPECT_TRUE(importArticles(lines, articleOptions()).empty());
    // 400 numbered articles, the two stored before and a single 555 make 403. A missed match would
    // either add to this count or be refused as a duplicate.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), 403);
    // The article stored as ab-77 takes the new name from the row for AB-77 but keeps its own
    // spelling of the EAN.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung FROM tbArtikel WHERE EAN IN ('4001', 'ab-77', '555') "
                                   "ORDER BY EAN;")),
              (QStringList{"4001|neu", "555|dann", "ab-77|neu"}));
}

// Here the error comes from the callback that gets the row index and not from writing a row. It
// therefore ends the whole run with its text as the reason, instead of being noted as the failure
// of one row.
TEST_F(ArticleImportTest, ARunThatFailsOutsideARowLeavesNothing)
{
    const SourceData source = read(csv(QStringLiteral("a.csv"), {"EAN;Bezeichnung", "60;a", "61;b", "62;c"}));
    const Mapping mapping = articleMapping(source);
    const PrepareOutcome prepared = PrepareArticles(source, mapping, articleOptions());
    ArticleWriter writer(gConnection, articleOptions(), mapping);
    const RunOutcome run = RunImport(
        *gConnection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); }, {},
        [](int index) {
            if (index == 2)
                throw std::runtime_error("Die Verbindung zur Datenbank ist unterbrochen.");
        });
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.abortReason, QString::fromUtf8("Die Verbindung zur Datenbank ist unterbrochen."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), 0);
    // An open transaction left behind would swallow everything written afterwards on this
    // connection, so the level has to be back at 0 after the abort.
    EXPECT_EQ(gConnection->transactionLevel(), 0);
    EXPECT_EQ(shell(QStringLiteral("PRAGMA integrity_check;")), QStringList{"ok"});
}

// The article search structure is kept in bulk by the run: after new articles across several
// batches, stored ones with changed texts and scan codes and refused rows it holds what its
// triggers would have written; a run that fails half-way leaves it as it was; its triggers keep
// it in step with single changes afterwards.
TEST_F(ArticleImportTest, TheSearchStructureEndsAsItsTriggersWouldHaveKeptIt)
{
    // ScanCodes is entered in the field catalogue so that the column of this name in the files
    // below can be mapped.
    gSettingsConnection->Execute(QStringLiteral(
        "INSERT INTO tbFieldsArtikel (FieldName, Alias, Pos, Align) VALUES ('ScanCodes', 'Scan Codes', -1, 0);"));
    for (const char *stored : {"('1001', 'Äpfel', 'Obst', '4000000000017#AB-CD-0001')", "('1002', 'Birne', 'Obst', '')",
                               "('1003', 'Kürbis', NULL, '21000000000034')"})
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, WarenGruppe, ScanCodes) VALUES %1;")
                                 .arg(QString::fromUtf8(stored)));
    QStringList lines{QStringLiteral("EAN;Bezeichnung;ScanCodes;VKPreis1")};
    // Every 97th price is the text abc, which refuses 97, 194, 291, 388, 485 and 582. The bad rows
    // are thus spread over the run and not gathered in one batch.
    for (int i = 1; i <= 600; ++i)
        lines << QStringLiteral("9%1;Neu GRÖSSE %1;21%2#kurz;%3")
                     .arg(i, 6, 10, QLatin1Char('0'))
                     .arg(i, 10, 10, QLatin1Char('0'))
                     .arg(i % 97 == 0 ? QStringLiteral("abc") : QStringLiteral("1,50"));
    lines << QStringLiteral("1001;ÄPFEL GRÜN;99000000001;2") << QStringLiteral("1003;Kürbis;;2")
          << QStringLiteral("1002;Birne;;zwei");
    // Six rows with abc and the row for 1002 with zwei make 7 refusals. The three stored articles
    // and the 594 good new ones make the 597 counted next.
    EXPECT_EQ(importArticles(lines, articleOptions()).size(), 7u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), 597);
    expectArtikelSucheAsItsTriggersKeepIt();

    // Takes a picture of the search table and the scan code table as one sorted list. The sorting
    // makes two pictures comparable whatever order the rows are stored in.
    const auto structure = [] {
        QStringList rows;
        const auto rs = gConnection->Execute(QStringLiteral(
            "SELECT rowid || '|' || Bezeichnung FROM vyx_ArtikelSuche UNION ALL "
            "SELECT Teil || '|' || Artikel FROM vyx_ArtikelScanCodes ORDER BY 1;"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            rows << rs->Fields(0).Value().toString();
        return rows;
    };
    const QStringList before = structure();
    lines = QStringList{QStringLiteral("EAN;Bezeichnung;ScanCodes")};
    // These EANs start with 8 and have nine digits, so they cannot meet the articles of the first
    // file. The row for 1002 is added behind them to have a stored article in the failing run as
    // well.
    for (int i = 1; i <= 600; ++i)
        lines << QStringLiteral("8%1;Verworfen %1;31%1").arg(i, 8, 10, QLatin1Char('0'));
    lines << QStringLiteral("1002;Verworfen;77777777");
    const SourceData source = read(csv(QStringLiteral("b.csv"), lines));
    const Mapping mapping = articleMapping(source);
    const PrepareOutcome prepared = PrepareArticles(source, mapping, articleOptions());
    ArticleWriter writer(gConnection, articleOptions(), mapping);
    // The chain is spelled out because the run needs both a callback that throws and the search
    // structure as its last argument, which has it kept in bulk. There are 601 rows, so index 599
    // stops the run shortly before its end.
    const RunOutcome run = RunImport(
        *gConnection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); }, {},
        [](int index) {
            if (index == 599)
                throw std::runtime_error("Die Verbindung zur Datenbank ist unterbrochen.");
        },
        &VyxRegeln::SuchStruktur::ArtikelSuche());
    EXPECT_TRUE(run.aborted);
    // Compared with the picture taken before the run: neither a Verworfen text nor a changed entry
    // for 1002 may remain.
    EXPECT_EQ(structure(), before);
    expectArtikelSucheAsItsTriggersKeepIt();

    // From here on single statements change the articles, so the triggers must be working again
    // after both the finished and the aborted run. Each of the update and the delete touches one
    // article stored by hand and one that came from the import.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Quitte', ScanCodes='55555555#x' WHERE EAN IN "
                                        "('1002', '9000001');"));
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN IN ('1001', '9000002');"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, ScanCodes) VALUES ('7', 'Zwetschge', "
                                        "'66666666');"));
    expectArtikelSucheAsItsTriggersKeepIt();
    // The structure holds the text in a form that lower-case quitte matches, and both articles
    // just renamed to Quitte have to be found.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vyx_ArtikelSuche WHERE Bezeichnung = 'quitte';")), 2);
}

// Four recorded runs over one company (new articles with the supplier choice and gross prices,
// the same EANs again with other update boxes, once with and once without a supplier, and the
// reduced model) write exactly the recorded article, supplier and protocol rows and refuse
// exactly the recorded rows: any change to how the import reads, prepares or writes a row
// shows here. VYX_RECORD_CASES=1 writes the expected file anew.
TEST_F(ArticleImportTest, RecordedRunsWriteTheRecordedRows)
{
    // The macro has to be a string literal, as it is joined with the subfolder at compile time.
    const QString folder = QStringLiteral(VYX_DATACONNECTOR_CASES "/artikel-laeufe/");
    // Gives the recording a row that fails only in the database, beside those refused for their
    // content.
    shell(QStringLiteral("CREATE TRIGGER refuse_price BEFORE INSERT ON tbArtikelPreisProtokoll WHEN NEW.EAN='4009' "
                         "BEGIN SELECT RAISE(ABORT, 'Preisprotokoll gesperrt'); END;"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A'), (2, 'B');"));
    gConnection->Execute(QStringLiteral(
        "INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) VALUES (2, '4001', 'X', 3, 5);"));

    // One recorded run: the file to read and the changes it makes to a fresh set of
    // articleOptions(), so no option carries over from one run to the next.
    struct Run
    {
        const char *file;
        std::function<void(ArticleOptions &)> options;
    };
    const Run runs[] = {
        {"neu.csv",
         [](ArticleOptions &o) {
             o.lieferantUpdate = true;
             o.lieferantNr = 1;
             o.vkBrutto = true;
             o.ekBrutto = true;
             o.istBestandUpdate = true;
         }},
        {"vorhanden.csv",
         [](ArticleOptions &o) {
             o.lieferantUpdate = true;
             o.lieferantNr = 2;
             o.vk1Update = false;
             o.pfandVKUpdate = false;
             o.sollBestandUpdate = true;
             o.istBestandUpdate = true;
         }},
        {"vorhanden.csv",
         [](ArticleOptions &o) {
             o.vkBrutto = true;
             o.ekBrutto = true;
         }},
        {"einfach.csv", [](ArticleOptions &o) { o.isEasy = true; }},
    };
    QStringList actual;
    int number = 0;
    // The runs share the database without any clearing in between, so a later run meets the
    // articles of the earlier ones. Changing their order or adding one in the middle changes the
    // recorded rows of all that follow.
    for (const Run &run : runs) {
        ArticleOptions o = articleOptions();
        run.options(o);
        actual << QStringLiteral("# run %1: %2").arg(++number).arg(QString::fromLatin1(run.file));
        // Refusals are recorded in the order in which the import returns them, so a change in that
        // order shows up as a difference too.
        for (const RowFailure &f : importArticleFile(folder + QString::fromLatin1(run.file), o))
            actual << QStringLiteral("Zeile %1: %2").arg(f.line).arg(f.reason);
    }
    // The articles are dumped with all their columns, so a new column in tbArtikel changes the
    // expected file. The other three tables name their columns, and every dump is sorted so that
    // the text is the same on each run.
    const char *const tables[] = {
        "SELECT * FROM tbArtikel ORDER BY EAN;",
        "SELECT ID, LieferantNr, EAN, BestellNr, EKPreis, LieferZeit FROM tbArtikelLieferanten ORDER BY ID;",
        "SELECT ID, Maschine, Modul, PersonalNr, PersonalName, EAN, Aktion, Menge, Einheit, OldBestand, NewBestand "
        "FROM tbArtikelLagerProtokoll ORDER BY ID;",
        "SELECT ID, Maschine, Modul, PersonalNr, PersonalName, EAN, EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, "
        "VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3, SteuerSatz FROM tbArtikelPreisProtokoll ORDER BY ID;",
    };
    for (const char *sql : tables)
        actual << QStringLiteral("# ") + QString::fromLatin1(sql) << shell(QString::fromLatin1(sql));

    QFile expectedFile(folder + QStringLiteral("expected.txt"));
    // It is enough that the variable is set, whatever its value. The test then writes the file and
    // returns without comparing anything, so a recording run says nothing about whether the rows
    // are right.
    if (qEnvironmentVariableIsSet("VYX_RECORD_CASES")) {
        ASSERT_TRUE(expectedFile.open(QIODevice::WriteOnly));
        expectedFile.write(actual.join(u'\n').toUtf8() + '\n');
        return;
    }
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    QStringList expected = QString::fromUtf8(expectedFile.readAll()).split(u'\n');
    // The file is written with a line feed at its end, so splitting it gives one empty entry too
    // many. A file saved without that line feed would lose its last real line here.
    expected.removeLast();
    // Joined into one text instead of compared as lists, so that a failure is printed as a
    // difference by lines.
    EXPECT_EQ(actual.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// Sends one article and one contact through the same prepare and write steps as the other tests,
// but on a second connection to the company database that goes through ODBC.
TEST_F(ArticleImportTest, OneArticleAndOneCustomerThroughTheOdbcDriver)
{
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    // The driver belongs to the machine and not to the build, so a machine without it skips the
    // test instead of failing it.
    if (!QFileInfo::exists(driver))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    auto odbc = std::make_shared<ado::Connection>();
    odbc->Open(QStringLiteral("Driver=%1;Database=%2;LoadExt=%3;")
                   .arg(driver, gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"),
                        gAppPath + QStringLiteral("VyxJetSqlite.so")));
    // Without this check the test could pass on another backend and prove nothing about the
    // driver.
    ASSERT_EQ(odbc->backend(), ado::Connection::Backend::Odbc);
    ArticleOptions o = articleOptions();
    o.vkBrutto = true;
    o.istBestandUpdate = true;
    const SourceData articles = read(csv(QStringLiteral("a.csv"), {"EAN;Bezeichnung;VKPreis1;IstBestand", "70;Odbc;11,90;4"}));
    const Mapping articleMap = articleMapping(articles);
    const PrepareOutcome preparedArticles = PrepareArticles(articles, articleMap, o);
    // The writer and RunImport have to be given the same connection. RunImport can take back only
    // what was written on its own, so a writer on gConnection would escape it.
    ArticleWriter articleWriter(odbc, o, articleMap);
    const RunOutcome articleRun =
        RunImport(*odbc, preparedArticles.rows, [&](const PreviewRow &row) { articleWriter.importRow(row); });
    EXPECT_FALSE(articleRun.aborted) << articleRun.abortReason.toStdString();
    EXPECT_TRUE(articleRun.failures.empty());

    const SourceData customers = read(csv(QStringLiteral("k.csv"), {"KundenNr;Name;Rabatt", "71;Odbc;2,5"}));
    // The mapping still comes from the settings database on its usual connection; only the company
    // data goes through the driver.
    const Mapping customerMap = BuildMapping(gSettingsConnection, ContactMappingRequest(ContactKind::Kunden()),
                                             customers.columns);
    const PrepareOutcome preparedCustomers = PrepareContacts(ContactKind::Kunden(), customers, customerMap);
    ContactWriter customerWriter(ContactKind::Kunden(), odbc, Duplicates::UpdateChanges, customerMap);
    const RunOutcome customerRun =
        RunImport(*odbc, preparedCustomers.rows, [&](const PreviewRow &row) { customerWriter.importRow(row); });
    EXPECT_FALSE(customerRun.aborted) << customerRun.abortReason.toStdString();
    EXPECT_TRUE(customerRun.failures.empty());
    // Closed before the tables are read back, so the results come from the database file and not
    // from anything this connection still holds.
    odbc->Close();

    // Price, stock and discount arrive as numbers through the driver as well: 11,90 gross at the
    // default 19 % is 10.0, and the discount 2,5 reads 2.5.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, VKPreis1, IstBestand FROM tbArtikel;")), QStringList{"70|10.0|4.0"});
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Aktion FROM tbArtikelLagerProtokoll;")),
              QStringList{"70|Lagerkorrektur Zugang"});
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, Name, Rabatt FROM tbKunden;")), QStringList{"71|Odbc|2.5"});
}

} // namespace importtest
