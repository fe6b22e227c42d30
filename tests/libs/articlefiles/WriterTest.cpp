// The article writer of both formats against a company database: preview rows and options in,
// the article tables read back through the sqlite3 shell.
#include "ArticleFilesFixture.h"
#include "RecordFixtures.h"

#include "common/Globals.h"

#include <BuschDataRecord.h>
#include <Connection.h>
#include <ImportArtikel.h>
#include <ImportRun.h>
#include <SuchStrukturPflege.h>

#include <gtest/gtest.h>

namespace articlefilestest {
namespace {

using articlefiles::FileKind;
using articlefiles::WriterOptions;

class WriterTest : public ArticleFilesTest
{
protected:
    WriterOptions options(FileKind kind) const
    {
        WriterOptions o;
        o.kind = kind;
        o.user = {QStringLiteral("KASSE1"), qint32(firmatest::PersonalNr), QString::fromLatin1(firmatest::LoginName)};
        return o;
    }
    // Imports the rows (TAB-joined preview texts) in one run; the number of rows not imported.
    int import(const WriterOptions &o, const QStringList &rows) const
    {
        std::vector<VyxDataConnector::PreviewRow> preview;
        for (const QString &text : rows)
            preview.push_back(articlefiles::RowFromCells(o.kind, text.split(u'\t'), int(preview.size()) + 1));
        articlefiles::ImportArtikel writer(*gConnection, o);
        // As the wizard runs it: the article search structure kept in bulk.
        const VyxDataConnector::RunOutcome run = VyxDataConnector::RunImport(
            *gConnection, preview, [&](const VyxDataConnector::PreviewRow &row) { writer.importRow(row); }, {}, {},
            &VyxRegeln::SuchStruktur::ArtikelSuche());
        EXPECT_FALSE(run.aborted) << run.abortReason.toStdString();
        return int(run.failures.size());
    }
    // An article with every column the import leaves alone set.
    void existing(const QString &ean, const QString &vk3 = QStringLiteral("4"))
    {
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Menge, Einheit, VEMenge, "
            "VEEinheit, FileName, SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, Konto, SollBestand, IstBestand, "
            "PfandBezeichnung, IsLager, IsWiegeWare) VALUES (?, 'P1', 'Alt', 'alt', 'lang alt', 'z1', 9, 'kg', 9, "
            "'kg', 'bild.png', 7, 1, 2, 3, %1, '4711', 8, 5, 'Flasche', 0, -1);").arg(vk3), {ean});
    }
};

const char *const ArticleColumns =
    "SELECT EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Menge, Einheit, VEMenge, VEEinheit, FileName, "
    "SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, Konto, SollBestand, IstBestand, PfandBezeichnung, IsLager, "
    "IsRabatt, IsWiegeWare FROM tbArtikel WHERE EAN=";

TEST_F(WriterTest, NewAndExistingArticleInEachFormat)
{
    struct Case
    {
        FileKind kind;
        QString row;            // the same row for the new article 100 and the existing 200
        const char *created;
        const char *updated;
    };
    const Case cases[] = {
        {FileKind::BNN,
         QString::fromUtf8("%1\tB-1\tGetränke\t Saft \tBio, 1 l\t2,00\tSt\t6,00\tKiste\t19,0\t1,50\t11,90"),
         "100||Getränke|Saft|Bio, 1 l||2.0|St|6.0|Kiste||19.0|1.5|10.0|10.0|10.0||0.0|0.0||-1|-1|0",
         "200|P1|Getränke|Saft|Bio, 1 l|z1|2.0|St|6.0|Kiste|bild.png|19.0|1.5|10.0|10.0|10.0|4711|8.0|5.0|Flasche|0|0|0"},
        {FileKind::BuschData,
         QString::fromUtf8("%1\tB-1\tModellbau Zubehör\t Lok \t1\tStück\t0012\tStück\t19,0\t4,99\t11,9"),
         "100||Modellbau Zubehör|Lok|||1.0|Stück|12.0|Stück||19.0|4.99|11.9|11.9|11.9||0.0|0.0||-1|-1|0",
         "200|P1|Alt|Lok|lang alt|z1|1.0|Stück|12.0|Stück|bild.png|19.0|4.99|11.9|11.9|11.9|4711|8.0|5.0|Flasche|0|0|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind == FileKind::BNN ? "BNN" : "Busch Data");
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        existing(QStringLiteral("200"));
        EXPECT_EQ(import(options(c.kind), {c.row.arg(QStringLiteral("100")), c.row.arg(QStringLiteral("200"))}), 0);
        EXPECT_EQ(one(QString::fromLatin1(ArticleColumns) + QStringLiteral("'100';")).toStdString(), c.created);
        EXPECT_EQ(one(QString::fromLatin1(ArticleColumns) + QStringLiteral("'200';")).toStdString(), c.updated);
    }
}

// A Busch Data record whose price field is "0000000" (and whose purchase price field is blank)
// gives no price: an existing article keeps its prices, a new one has its price asked at the
// register.
TEST_F(WriterTest, ABuschDataRecordWithoutPriceKeepsThePricesAndAsksANewArticlesPrice)
{
    existing(QStringLiteral("4006381333931"));
    const VyxBuschData::BuschDataRecord step(19, 7);
    const WriterOptions o = options(FileKind::BuschData);
    QStringList rows;
    for (const QByteArray &ean : {QByteArray("4006381333931"), QByteArray("4006381333948")})
        rows << step.Line(buschArticle(ean, "1", "       ", "0000000")).join(u'\t');
    EXPECT_EQ(import(o, rows), 0);
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, EKPreis, VKPreis1, VKPreis2, VKPreis3, IsPreisAngabe FROM tbArtikel "
                                   "ORDER BY EAN;")),
              (QStringList{"4006381333931|1.0|2.0|3.0|4.0|0", "4006381333948|0.0|0.0|0.0|0.0|-1"}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")), "0");
}

TEST_F(WriterTest, SalePricesNetOrAsTheyStand)
{
    struct Case
    {
        FileKind kind;
        bool brutto;
        const char *vk;
    };
    const Case cases[] = {{FileKind::BNN, false, "10.0|10.0|10.0"},
                          {FileKind::BuschData, true, "10.0|10.0|10.0"},
                          {FileKind::BuschData, false, "11.9|11.9|11.9"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vk);
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        WriterOptions o = options(c.kind);
        o.brutto = c.brutto;
        const QString row = c.kind == FileKind::BNN ? QStringLiteral("1\t\tG\tx\t\t1\tSt\t1\tSt\t19\t0\t11,90")
                                                     : QStringLiteral("1\t\tG\tx\t1\tSt\t1\tSt\t19\t0\t11,9");
        EXPECT_EQ(import(o, {row}), 0);
        EXPECT_EQ(one(QStringLiteral("SELECT VKPreis1, VKPreis2, VKPreis3 FROM tbArtikel;")), QString::fromLatin1(c.vk));
    }
}

TEST_F(WriterTest, SupplierRowsAndAveragePurchasePrice)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A'), (2, 'B');"));
    existing(QStringLiteral("300"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, "
                                        "LieferZeit) VALUES (2, '300', 'alt', 3, 5);"));
    const QString row = QStringLiteral("%1\tN-%1\tG\tx\t\t1\tSt\t1\tSt\t7,0\t%2\t2,14");
    // Without the supplier option: the existing article gets its suppliers' average, the new one
    // the file's price; no supplier row is written.
    EXPECT_EQ(import(options(FileKind::BNN), {row.arg("300", "9,00"), row.arg("301", "1,25")}), 0);
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, EKPreis FROM tbArtikel ORDER BY EAN;")), (QStringList{"300|3.0", "301|1.25"}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten;")), QStringLiteral("1"));

    // With it: supplier 2's row keeps its delivery time and gets the new order number and price;
    // supplier 1 gets a new row; the article's price is the average over both.
    WriterOptions o = options(FileKind::BNN);
    o.lieferantUpdate = true;
    o.lieferantNr = 2;
    EXPECT_EQ(import(o, {row.arg("300", "5,00")}), 0);
    o.lieferantNr = 1;
    EXPECT_EQ(import(o, {row.arg("300", "1,00")}), 0);
    EXPECT_EQ(shell(QStringLiteral("SELECT LieferantNr, BestellNr, EKPreis, LieferZeit FROM tbArtikelLieferanten "
                                   "WHERE EAN='300' ORDER BY LieferantNr;")),
              (QStringList{"1|N-300|1.0|2", "2|N-300|5.0|5"}));
    EXPECT_EQ(one(QStringLiteral("SELECT EKPreis FROM tbArtikel WHERE EAN='300';")), QStringLiteral("3.0"));

    // The BNN fallback for a purchase price that is no number reads as 0.
    EXPECT_EQ(import(o, {row.arg("303", "0.00")}), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT EKPreis FROM tbArtikelLieferanten WHERE EAN='303';")), QStringLiteral("0.0"));

    // Ticked without a supplier chosen, every row fails and leaves nothing.
    o.lieferantNr.reset();
    EXPECT_EQ(import(o, {row.arg("302", "1,00"), row.arg("300", "7,00")}), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN='302';")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT EKPreis FROM tbArtikel WHERE EAN='300';")), QStringLiteral("3.0"));
}

TEST_F(WriterTest, PriceProtocolOnlyForChangedPrices)
{
    const QStringList file{QStringLiteral("400\t\tG\tx\t\t1\tSt\t1\tSt\t19,0\t1,00\t11,90"),
                           QStringLiteral("401\t\tG\tnull\t\t1\tSt\t1\tSt\t19,0\t0,00\t0,00")};
    const char *protocol = "SELECT Maschine, Modul, PersonalNr, PersonalName, EAN, EKPreis_Old, EKPreis, VKPreis1_Old, "
                           "VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3, SteuerSatz "
                           "FROM tbArtikelPreisProtokoll ORDER BY ID;";
    const QStringList first{"KASSE1|Artikelimportassistent|7|kasse7|400|0.0|1.0|0.0|10.0|0.0|10.0|0.0|10.0|19.0"};
    // A new article with four zero prices gets no row; the same file again writes none.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(import(options(FileKind::BNN), file), 0);
        EXPECT_EQ(shell(QString::fromLatin1(protocol)), first) << "run " << run;
    }
}

TEST_F(WriterTest, FailedRowLeavesNothingWhileTheOthersLand)
{
    existing(QStringLiteral("500"));
    existing(QStringLiteral("501"));
    shell(QStringLiteral("CREATE TRIGGER refuse_price BEFORE INSERT ON tbArtikelPreisProtokoll WHEN NEW.EAN='501' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                         "CREATE TRIGGER refuse_link BEFORE INSERT ON tbArtikelLieferanten WHEN NEW.EAN='502' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A');"));
    existing(QStringLiteral("502"));
    WriterOptions o = options(FileKind::BNN);
    o.lieferantUpdate = true;
    o.lieferantNr = 1;
    const QString row = QStringLiteral("%1\tN\tNeu\tneu\t\t1\tSt\t1\tSt\t19,0\t6,00\t23,80");
    // 501 fails at its protocol row, 502 after its first save, at the supplier row.
    EXPECT_EQ(import(o, {row.arg("500"), row.arg("501"), row.arg("502")}), 2);
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung, EKPreis, VKPreis1 FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"500|neu|6.0|20.0", "501|alt|1.0|2.0", "502|alt|1.0|2.0"}));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikelLieferanten;")), QStringList{"500"});
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikelPreisProtokoll;")), QStringList{"500"});
    expectArtikelSucheAsItsTriggersKeepIt();

    // With ShowErrorDialog the protocol writer's box shows before its row fails.
    o.showErrorDialog = true;
    dialogs.expectMessage(QStringLiteral("Modul: AddProtokollPreisItem"));
    EXPECT_EQ(import(o, {row.arg("501")}), 1);
}

TEST_F(WriterTest, KeysAsStoredAndRefused)
{
    existing(QStringLiteral("600"));
    existing(QStringLiteral("601"), QStringLiteral("NULL"));
    const QString row = QStringLiteral("%1\t\tG\tneu\t\t1\tSt\t1\tSt\t19,0\t1,00\t11,90");
    const QString longEan(31, u'7');
    // A blank around the EAN finds the article; a third price without value counts as 0.
    EXPECT_EQ(import(options(FileKind::BNN), {row.arg(" 600 "), row.arg("601"), row.arg(longEan), row.arg("  ")}), 2);
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"600|neu", "601|neu"}));
    EXPECT_EQ(one(QStringLiteral("SELECT VKPreis3_Old FROM tbArtikelPreisProtokoll WHERE EAN='601';")),
              QStringLiteral("0.0"));
    // A number cell that is no number, or may be either, fails the row before anything is
    // written; a cell typed with a decimal point is read as the files' numbers are. An empty
    // purchase price is no value: the new article takes 0.
    EXPECT_EQ(import(options(FileKind::BuschData), {QStringLiteral("602\t\tG\tx\t1\tSt\t1\tSt\t19,0\t\t5"),
                                                    QStringLiteral("603\t\tG\tx\t1\tSt\t1\tSt\t19,0\t1.234\t5"),
                                                    QStringLiteral("604\t\tG\tx\t1.5\tSt\t1\tSt\t19.0\t1.25\t2.89")}),
              1);
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Menge, SteuerSatz, EKPreis, VKPreis1 FROM tbArtikel WHERE EAN LIKE '60_' "
                                   "ORDER BY EAN;")),
              (QStringList{"600|1.0|19.0|1.0|10.0", "601|1.0|19.0|1.0|10.0", "602|1.0|19.0|0.0|5.0",
                           "604|1.5|19.0|1.25|2.89"}));
}

} // namespace
} // namespace articlefilestest
