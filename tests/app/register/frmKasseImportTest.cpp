// Articles as the supplier-file and the CSV import write them, sold at the register: the VAT
// rate and the price the file means reach the sale line, and a record the import refused is no
// article.
#include "SaleFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <ArticleImport.h>
#include <BNNRecord.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <FieldMapping.h>
#include <ImportArtikel.h>
#include <ImportFile.h>
#include <ImportRun.h>
#include <ReadFile.h>
#include <Recordset.h>
#include <SuchStrukturPflege.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using registertest::SaleTest;

// A BNN record of 70 fields with EAN, name, long text, quantities, unit, VAT code and sale price.
QByteArray bnnLine(const QByteArray &ean, const QByteArray &vat, const QByteArray &vk,
                   const QByteArray &langText = "Bio", const QByteArray &vk37 = {}, const QByteArray &ek = "1,00")
{
    QList<QByteArray> fields(70);
    fields[0] = "A-" + ean.right(3);
    fields[4] = ean;
    fields[6] = "Hafer " + ean.right(3);
    fields[7] = langText;
    fields[22] = "1";
    fields[23] = "St";
    fields[24] = "1";
    fields[33] = vat;
    fields[35] = vk;
    fields[36] = vk37;
    fields[37] = ek;
    return fields.join(';');
}

class ImportierteArtikelTest : public SaleTest
{
protected:
    // Reads the lines as the BNN wizard reads its file and imports its rows in one run; the
    // records not imported.
    std::vector<VyxDataConnector::RowFailure> importBnn(const QList<QByteArray> &lines,
                                                        VyxDataConnector::LandedNotes *notes = nullptr)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("artikel.bnn"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join("\r\n") + "\r\n");
        file.close();
        VyxBNN::BNNRecord record({7, 19, 10.7}, QStringLiteral("/nonexistent/BNNWG.ini"), nullptr);
        articlefiles::ReadFileOutcome read = articlefiles::ReadFile(
            path, [&](QByteArrayView line) { return record.Record(line); }, {}, {},
            [&](QByteArrayView line) { record.Learn(line); });
        std::vector<VyxDataConnector::PreviewRow> rows;
        for (qsizetype i = 0; i < read.rows.size(); ++i)
            rows.push_back(articlefiles::RowFromCells(articlefiles::FileKind::BNN, read.rows[i], read.rowLines[i]));
        articlefiles::WriterOptions options;
        options.kind = articlefiles::FileKind::BNN;
        options.user = {QStringLiteral("KASSE1"), 7, QStringLiteral("kasse7")};
        VyxDataConnector::LandedNotes unnoted;
        options.notes = notes ? notes : &unnoted;
        articlefiles::ImportArtikel writer(*gConnection, options);
        const VyxDataConnector::RunOutcome run = VyxDataConnector::RunImport(
            *gConnection, rows, [&](const VyxDataConnector::PreviewRow &row) { writer.importRow(row); }, {}, {},
            &VyxRegeln::SuchStruktur::ArtikelSuche());
        EXPECT_FALSE(run.aborted) << run.abortReason.toStdString();
        lastRun = run;
        std::vector<VyxDataConnector::RowFailure> all = read.skipped;
        all.insert(all.end(), run.failures.begin(), run.failures.end());
        return all;
    }
    VyxDataConnector::RunOutcome lastRun;
    // Reads the lines as the article CSV wizard reads its file, with the company's rates, and
    // imports its rows in one run; the records not imported, by line.
    std::vector<std::pair<int, QString>> importCsv(const QStringList &lines, bool istBestandUpdate = false)
    {
        return importCsvBytes(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n", istBestandUpdate);
    }
    // The same over a file's bytes as a program saved them.
    std::vector<std::pair<int, QString>> importCsvBytes(const QByteArray &content, bool istBestandUpdate = false)
    {
        using namespace VyxDataConnector;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("artikel.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const SourceData source = ReadImportFile(path, 1).data;
        const Mapping mapping =
            BuildMapping(gSettingsConnection, ArticleMappingRequest(false, false, false), source.columns);
        ArticleOptions options;
        options.fullSteuerSatz = gFullSteuerSatz;
        options.halfSteuerSatz = gHalfSteuerSatz;
        options.vkBrutto = true;   // the prices are gross, as at the register
        options.istBestandUpdate = istBestandUpdate;
        const PrepareOutcome prepared = PrepareArticles(source, mapping, options);
        ArticleWriter writer(gConnection, options, mapping);
        const RunOutcome run = RunImport(*gConnection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); },
                                         {}, {}, &VyxRegeln::SuchStruktur::ArtikelSuche());
        EXPECT_FALSE(run.aborted) << run.abortReason.toStdString();
        std::vector<std::pair<int, QString>> refused;
        for (const std::vector<RowFailure> *list : {&prepared.skipped, &run.failures}) {
            for (const RowFailure &f : *list)
                refused.emplace_back(f.line, f.reason);
        }
        std::sort(refused.begin(), refused.end());
        return refused;
    }
    // Each EAN entered gives one line of the rate and gross price; each of refused is no article.
    void expectSales(const std::vector<std::tuple<const char *, double, double>> &sales,
                     const std::vector<const char *> &refused)
    {
        int index = lineCount();
        for (const auto &[ean, rate, gross] : sales) {
            SCOPED_TRACE(ean);
            enter(QString::fromLatin1(ean));
            ASSERT_EQ(lineCount(), index + 1);
            EXPECT_DOUBLE_EQ(line(index, "SteuerSatz").toDouble(), rate);
            EXPECT_DOUBLE_EQ(line(index, "GesamtPreisBrutto").toDouble(), gross);
            ++index;
        }
        for (const char *ean : refused) {
            SCOPED_TRACE(ean);
            kasse->messages.clear();
            enter(QString::fromLatin1(ean));
            EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Artikel konnte nicht gefunden werden...")});
        }
        EXPECT_EQ(lineCount(), index);
    }
};

TEST_F(ImportierteArtikelTest, TheRateAndPriceTheFileMeansAreWhatTheRegisterSells)
{
    const std::vector<VyxDataConnector::RowFailure> refused = importBnn({
        bnnLine("4100000000011", "1 ", "2,99"),                      // 1: the reduced rate's code with a blank
        bnnLine("4100000000028", "19", "3,49"),                      // 2: the full rate written as a rate
        bnnLine("4100000000035", "7%", "1,29"),                      // 3: the reduced rate with its sign
        bnnLine("4100000000042", "0", "4,99"),                       // 4: no code of the format
        bnnLine("4100000000059", "", "4,99"),                        // 5: no code at all
        bnnLine("4100000000066", "2", "1000000000000000"),           // 6: beyond the money type
        bnnLine("4100000000073", "2", "4,20", "Bienenwachs\t20 cm"), // 7: a TAB inside a text
    });
    std::vector<std::pair<int, QString>> reasons;
    for (const VyxDataConnector::RowFailure &f : refused)
        reasons.emplace_back(f.line, f.reason);
    EXPECT_EQ(reasons, (std::vector<std::pair<int, QString>>{
                           {4, QString::fromUtf8("'0' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Feld 34)")},
                           {5, QStringLiteral("MwSt-Kennzeichen fehlt (Feld 34)")},
                           {6, QString::fromUtf8("'1000000000000000' ist zu groß (VK Preis)")}}));

    expectSales({{"4100000000011", 7, 2.99}, {"4100000000028", 19, 3.49}, {"4100000000035", 7, 1.29},
                 {"4100000000073", 19, 4.20}},
                {});
    EXPECT_EQ(line(3, "LangText").toString(), QStringLiteral("Bienenwachs\t20 cm"));
    // The refused records are no articles: the register finds none of them, never at 0 % or 0,00.
    expectSales({}, {"4100000000042", "4100000000059", "4100000000066"});
    EXPECT_EQ(total(), QStringLiteral("11,97"));
}

// A CSV article list whose VAT column holds rates the company does not have ("16", "2", "6" of
// other countries' or years' lists): each such record is refused with its line, field and value
// and is no article; the company's rates, written as spreadsheets write them, are sold as meant.
TEST_F(ImportierteArtikelTest, ACsvRateTheCompanyDoesNotHaveIsRefusedNeverSold)
{
    ASSERT_EQ(gFullSteuerSatz, 19);
    ASSERT_EQ(gHalfSteuerSatz, 7);
    EXPECT_EQ(importCsv({"EAN;Bezeichnung;VKPreis1;SteuerSatz",
                         "4200000000010;Kerze;2,16;16",       // 2
                         "4200000000027;Docht;1,91;2",        // 3
                         "4200000000034;Tee;3,49;7 %",        // 4
                         "4200000000041;Saft;1,99;19,0",      // 5
                         "4200000000058;Brot;2,50;6"}),       // 6
              (std::vector<std::pair<int, QString>>{{2, QStringLiteral("'16' ist kein Steuersatz der Firma (Steuersatz)")},
                                                    {3, QStringLiteral("'2' ist kein Steuersatz der Firma (Steuersatz)")},
                                                    {6, QStringLiteral("'6' ist kein Steuersatz der Firma (Steuersatz)")}}));
    expectSales({{"4200000000034", 7, 3.49}, {"4200000000041", 19, 1.99}},
                {"4200000000010", "4200000000027", "4200000000058"});
    EXPECT_EQ(total(), QStringLiteral("5,48"));
}

// A BNN list that gives its sale price in field 37 and "0,00" in field 36: the article sells
// at field 37's price, never at 0,00; a 0 beside an empty field 37 gives no sale price (the new
// article's price is entered at the register), and one beside a field 37 that is no number
// refuses the record.
TEST_F(ImportierteArtikelTest, ABnnPriceOfZeroInField36GivesWayToField37)
{
    const std::vector<VyxDataConnector::RowFailure> refused = importBnn({
        bnnLine("4300000000014", "1", "0,00", "Boskop", "3,99"),   // 1
        bnnLine("4300000000021", "1", "", "Elstar", "2,49"),       // 2
        bnnLine("4300000000038", "1", "1,50", "Gala", "2,99"),     // 3: field 36 holds the price
        bnnLine("4300000000045", "1", "0", "Tuete"),                 // 4: 0 and no field 37
        bnnLine("4300000000052", "1", "0,00", "Kiste", "drei"),    // 5
    });
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].line, 5);
    EXPECT_EQ(refused[0].reason, QStringLiteral("'drei' ist keine Zahl (VK Preis)"));
    const auto tuete =
        gConnection->Execute(QStringLiteral("SELECT VKPreis1, IsPreisAngabe FROM tbArtikel WHERE EAN='4300000000045';"));
    EXPECT_DOUBLE_EQ(tuete->Fields(0).Value().toDouble(), 0.0);
    EXPECT_TRUE(tuete->Fields(1).Value().toBool()) << "its price is asked at the register";
    expectSales({{"4300000000014", 7, 3.99}, {"4300000000021", 7, 2.49}, {"4300000000038", 7, 1.50}},
                {"4300000000052"});
    EXPECT_EQ(total(), QStringLiteral("7,98"));
}

// A deposit refund written with a negative sale price, in a Windows-1252 CSV list with gross
// prices and in a BNN list ("1,50-"), is refused naming its line and field, never stored; an
// article that has a price below 0 all the same (entered before) totals with that sign at the
// register, sold and returned: 1.234,50 and -1,50 paid in cash are 1.233,00, VAT on the side of
// the price.
TEST_F(ImportierteArtikelTest, ANegativeSalePriceIsRefusedAndNeverTotalsWithTheOtherSign)
{
    const std::vector<std::pair<int, QString>> csv = importCsvBytes(
        "PLU;EAN;Bezeichnung;Zusatz1;VKPreis1;SteuerSatz;IstBestand;Einheit;\r\n"
        "1002;4006040000024;Wein;;1.234,50;19;0;St\xfc" "ck;\r\n"
        "1003;4006040000031;Pfand Leergut;;-1,50;19;0;St\xfc" "ck;\r\n");
    ASSERT_EQ(csv.size(), 1u);
    EXPECT_EQ(csv[0].first, 3);
    EXPECT_TRUE(csv[0].second.startsWith(QStringLiteral("'-1,50' ist kleiner als 0 (VK Preis 1)")))
        << csv[0].second.toStdString();
    const std::vector<VyxDataConnector::RowFailure> bnn = importBnn({
        bnnLine("4006040000048", "2", "1,50-"),
        bnnLine("4006040000055", "2", "0,00", "Bio", "-0,25"),
    });
    ASSERT_EQ(bnn.size(), 2u);
    EXPECT_TRUE(bnn[0].reason.startsWith(QStringLiteral("'1,50-' ist kleiner als 0 (VK Preis, Feld 36)")))
        << bnn[0].reason.toStdString();
    EXPECT_TRUE(bnn[1].reason.startsWith(QStringLiteral("'-0,25' ist kleiner als 0 (VK Preis, Feld 37)")))
        << bnn[1].reason.toStdString();
    expectSales({{"4006040000024", 19, 1234.50}}, {"4006040000031", "4006040000048", "4006040000055"});

    // The same deposit refund as an article of its own with its price below 0.
    registertest::ArtikelDaten pfand;
    pfand.ean = QStringLiteral("4006040000062");
    pfand.bezeichnung = QStringLiteral("Pfand Leergut");
    pfand.vk1 = -1.50 / 1.19;
    artikel(pfand);
    enter(QStringLiteral("4006040000062"));
    ASSERT_EQ(lineCount(), 2);
    EXPECT_DOUBLE_EQ(line(1, "EinzelPreisBrutto").toDouble(), -1.50);
    EXPECT_DOUBLE_EQ(line(1, "GesamtPreisBrutto").toDouble(), -1.50);
    EXPECT_DOUBLE_EQ(line(1, "GesamtPreis").toDouble(), -1.26);
    EXPECT_EQ(total(), QStringLiteral("1233,00"));

    const qint32 buchung = kasse->bucheBar();
    ASSERT_NE(buchung, 0);
    const auto head = gConnection->Execute(QStringLiteral("SELECT Brutto, Netto FROM tbBuchung WHERE BuchungID=?;"), {buchung});
    ASSERT_FALSE(head->Eof());
    EXPECT_DOUBLE_EQ(head->Fields(0).Value().toDouble(), 1233.00);
    const auto lines = gConnection->Execute(
        QStringLiteral("SELECT SUM(GesamtPreisBrutto), SUM(GesamtPreis), MIN(GesamtPreisBrutto) FROM tbBuchungDetail "
                       "WHERE BuchungID=?;"),
        {buchung});
    EXPECT_DOUBLE_EQ(lines->Fields(0).Value().toDouble(), 1233.00);
    EXPECT_NEAR(lines->Fields(1).Value().toDouble(), head->Fields(1).Value().toDouble(), 0.005);
    EXPECT_DOUBLE_EQ(lines->Fields(2).Value().toDouble(), -1.50) << "the refund's line is below 0 on the receipt";

    // Taken back, it totals with its unit price's sign again: the refund is reversed.
    enter(QStringLiteral("4006040000062"), QStringLiteral("-1"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "EinzelPreisBrutto").toDouble(), 1.50);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreisBrutto").toDouble(), 1.50);
    EXPECT_EQ(total(), QStringLiteral("1,50"));
}

// An organic wholesaler's BNN list without sale prices ("0,00" in fields 36 and 37, the purchase
// price in field 38): the article sold at 2,79 keeps its three sale prices (its price protocol
// row says the sale prices stayed) and is sold at 2,79; a new article of the list is named for
// the last page and its price is asked at the register, never sold at 0,00 unseen.
TEST_F(ImportierteArtikelTest, AListWithoutSalePricesKeepsThePricesAndAsksANewArticlesPrice)
{
    registertest::ArtikelDaten hafer;
    hafer.ean = QStringLiteral("4006040000017");
    hafer.bezeichnung = QStringLiteral("Haferflocken");
    hafer.steuerSatz = 7;
    hafer.vk1 = 2.79 / 1.07;
    hafer.vk2 = 2.59 / 1.07;
    hafer.vk3 = 2.49 / 1.07;
    artikel(hafer);
    VyxDataConnector::LandedNotes notes;
    const std::vector<VyxDataConnector::RowFailure> refused = importBnn({
        bnnLine("4006040000017", "1", "0,00", "Bio", "0,00", "1,10"),
        bnnLine("4006040000079", "1", "0,00", "Bio", "0,00", "0,80"),
    }, &notes);
    EXPECT_TRUE(refused.empty());
    const auto prices = gConnection->Execute(
        QStringLiteral("SELECT VKPreis1, VKPreis2, VKPreis3, EKPreis, IsPreisAngabe FROM tbArtikel WHERE EAN=?;"),
        {hafer.ean});
    EXPECT_DOUBLE_EQ(prices->Fields(0).Value().toDouble(), *hafer.vk1);
    EXPECT_DOUBLE_EQ(prices->Fields(1).Value().toDouble(), *hafer.vk2);
    EXPECT_DOUBLE_EQ(prices->Fields(2).Value().toDouble(), *hafer.vk3);
    EXPECT_DOUBLE_EQ(prices->Fields(3).Value().toDouble(), 1.10);
    EXPECT_FALSE(prices->Fields(4).Value().toBool());
    const auto protocol = gConnection->Execute(
        QStringLiteral("SELECT VKPreis1_Old, VKPreis1, EKPreis_Old, EKPreis FROM tbArtikelPreisProtokoll WHERE EAN=?;"),
        {hafer.ean});
    ASSERT_FALSE(protocol->Eof());
    EXPECT_DOUBLE_EQ(protocol->Fields(1).Value().toDouble(), protocol->Fields(0).Value().toDouble());
    EXPECT_DOUBLE_EQ(protocol->Fields(3).Value().toDouble(), 1.10);
    const std::vector<VyxDataConnector::RowFailure> named = notes.landed(lastRun);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].line, 2);
    EXPECT_EQ(named[0].reason, articlefiles::WithoutSalePrice());

    expectSales({{"4006040000017", 7, 2.79}}, {});
    // The new article: the price dialog offers 0,00, the cashier enters 3,49.
    bool asked = false;
    vyxtest::whenModalOpens([&asked](QWidget *dialog) {
        auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPreis"));
        asked = true;
        EXPECT_EQ(field->text(), QStringLiteral("0,00"));
        field->setText(QStringLiteral("3,49"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("4006040000079"));
    EXPECT_TRUE(asked);
    ASSERT_EQ(lineCount(), 2);
    EXPECT_DOUBLE_EQ(line(1, "GesamtPreisBrutto").toDouble(), 3.49);
    EXPECT_EQ(total(), QStringLiteral("6,28"));
}

// An empty cell is no value. A second list that leaves the prices, the rate and the stock of
// "Tee" empty ("Istbestand aktualisieren" ticked) keeps what the first gave, writes no protocol
// row, and the register charges 7 % and 2,79 as before; a new article without a sale price
// ("Café Creole") is asked its price at the register, never sold at 0,00.
TEST_F(ImportierteArtikelTest, EmptyCellsKeepWhatTheShopHasAndANewArticleWithoutPriceIsAsked)
{
    const QString header = QStringLiteral("EAN;Bezeichnung;VKPreis1;VKPreis2;SteuerSatz;IstBestand");
    EXPECT_TRUE(importCsv({header, QStringLiteral("4006040000017;Tee;2,79;2,59;7;12")}, true).empty());
    auto count = [](const char *table) {
        return gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QString::fromLatin1(table)))
            ->Fields(0)
            .Value()
            .toInt();
    };
    const int prices = count("tbArtikelPreisProtokoll");
    const int stock = count("tbArtikelLagerProtokoll");
    EXPECT_TRUE(importCsv({header, QStringLiteral("4006040000017;Tee;;;;"),
                           QString::fromUtf8("4006040000079;Café \"Creole\";;;7;")},
                          true)
                    .empty());
    const auto tee = gConnection->Execute(
        QStringLiteral("SELECT VKPreis1, VKPreis2, SteuerSatz, IstBestand, IsPreisAngabe FROM tbArtikel WHERE EAN=?;"),
        {QStringLiteral("4006040000017")});
    EXPECT_DOUBLE_EQ(tee->Fields(0).Value().toDouble(), 2.79 / 1.07);
    EXPECT_DOUBLE_EQ(tee->Fields(1).Value().toDouble(), 2.59 / 1.07);
    EXPECT_DOUBLE_EQ(tee->Fields(2).Value().toDouble(), 7);
    EXPECT_DOUBLE_EQ(tee->Fields(3).Value().toDouble(), 12);
    EXPECT_FALSE(tee->Fields(4).Value().toBool());
    EXPECT_EQ(count("tbArtikelPreisProtokoll"), prices) << "no price changed";
    EXPECT_EQ(count("tbArtikelLagerProtokoll"), stock) << "no stock correction";
    const auto cafe = gConnection->Execute(
        QStringLiteral("SELECT VKPreis1, SteuerSatz, IsPreisAngabe FROM tbArtikel WHERE EAN=?;"),
        {QStringLiteral("4006040000079")});
    ASSERT_FALSE(cafe->Eof());
    EXPECT_DOUBLE_EQ(cafe->Fields(0).Value().toDouble(), 0);
    EXPECT_DOUBLE_EQ(cafe->Fields(1).Value().toDouble(), 7);
    EXPECT_TRUE(cafe->Fields(2).Value().toBool());

    expectSales({{"4006040000017", 7, 2.79}}, {});
    bool asked = false;
    vyxtest::whenModalOpens([&asked](QWidget *dialog) {
        auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPreis"));
        asked = true;
        field->setText(QStringLiteral("4,50"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("4006040000079"));
    EXPECT_TRUE(asked) << "the price is asked, never 0,00 unseen";
    ASSERT_EQ(lineCount(), 2);
    EXPECT_DOUBLE_EQ(line(1, "GesamtPreisBrutto").toDouble(), 4.50);
    EXPECT_DOUBLE_EQ(line(1, "SteuerSatz").toDouble(), 7);
}

// A CSV rate within half a hundredth of a company rate, as spreadsheets write a rate they hold as
// a number ("18,999999", "7,000000000000006", "7,0047%"), is stored as the company's rate and
// the register charges and reports that rate: the net price is the gross one over the rate.
TEST_F(ImportierteArtikelTest, ARateNearTheCompanysIsStoredAsTheCompanysRate)
{
    EXPECT_TRUE(importCsv({"EAN;Bezeichnung;VKPreis1;SteuerSatz",
                           "4200000000065;Saft;2,38;18,999999",
                           "4200000000072;Tee;2,14;7,000000000000006",
                           "4200000000089;Brot;3,21;7,0047%"})
                    .empty());
    const auto rates = gConnection->Execute(
        QStringLiteral("SELECT SteuerSatz, VKPreis1 FROM tbArtikel WHERE EAN LIKE '42000000000%' ORDER BY EAN;"));
    const std::vector<std::pair<double, double>> expected{{19, 2}, {7, 2}, {7, 3}};
    for (const auto &[rate, net] : expected) {
        ASSERT_FALSE(rates->Eof());
        EXPECT_EQ(rates->Fields(0).Value().toDouble(), rate);
        EXPECT_NEAR(rates->Fields(1).Value().toDouble(), net, 1e-9);
        rates->MoveNext();
    }
    expectSales({{"4200000000065", 19, 2.38}, {"4200000000072", 7, 2.14}, {"4200000000089", 7, 3.21}}, {});
}

} // namespace
