// The sale's lines: quantity changes, voids with their log, subtotals, the total, the profit,
// the line edit and discounts, the sale grid's events and the display lines.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "WholeWidgets.h"

#include "common/Globals.h"
#include "output/KassenAbschlussFigures.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Panel.h>
#include <Recordset.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;

class BestellungTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        ArtikelDaten brot;
        brot.ean = QStringLiteral("1000");
        brot.bezeichnung = QStringLiteral("Brot");
        brot.vk1 = 2.5 / 1.19;
        artikel(brot);
        ArtikelDaten wurst;
        wurst.ean = QStringLiteral("2000");
        wurst.bezeichnung = QStringLiteral("Wurst");
        wurst.vk1 = 8.4;
        wurst.ekPreis = 6;
        artikel(wurst);
    }

    platform::ui::DataGrid *grid() const
    {
        return vyxtest::control<platform::ui::DataGrid>(kasse, QStringLiteral("sevBestellung"));
    }
    void select(int row) const { grid()->setRow(row); }
    double value(int index, const char *column) { return line(index, column).toDouble(); }
    QString label(int which) const
    {
        return vyxtest::control<QLabel>(kasse, QStringLiteral("lblDisplayText%1").arg(which))->text();
    }
    // One column over all lines, joined with commas.
    static QString joined(const char *name)
    {
        QStringList liste;
        for (const ado::Variant &v : column(name))
            liste << v.toString();
        return liste.join(u',');
    }
    // "Mineralwasser" (EAN 3000) at this net price with a deposit of 0,25 net.
    static void mineralwasser(double vk)
    {
        ArtikelDaten wasser;
        wasser.ean = QStringLiteral("3000");
        wasser.bezeichnung = QStringLiteral("Mineralwasser");
        wasser.vk1 = vk;
        wasser.pfand = true;
        wasser.pfandVK = 0.25;
        artikel(wasser);
    }
    // A line as another part writes it (vouchers, serial numbers).
    static void addLine(const QString &ean, double menge, double brutto, bool sn = false)
    {
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, WarenGruppe, Bezeichnung, BasisMenge, "
                                                 "Menge, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                                                 "GesamtPreisBrutto, IsSNAngabe) VALUES (?, 'X', ?, 1, ?, 0, ?, ?, ?, ?, ?);"),
                                  {ean, ean, menge, brutto, brutto, brutto * menge, brutto * menge, sn ? -1 : 0});
    }
};

// ---- Quantity changes ----------------------------------------------------------------------------

TEST_F(BestellungTest, QuantityChangesOfTheSelectedLine)
{
    enter(QStringLiteral("1000"));
    kasse->cmdZwischenSumme_Click();
    select(1);
    enter(QStringLiteral("+2"));
    // 2,50 a piece, three pieces: 7,50 gross, 7,50 / 1,19 net stored as 6,30.
    EXPECT_DOUBLE_EQ(value(0, "Menge"), 3);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 7.5);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), 6.3);
    // The subtotal line after it includes the change.
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), 7.5);
    EXPECT_EQ(total(), QStringLiteral("7,50"));
    // The grid ends on its last line, which the displays show.
    EXPECT_EQ(label(1), QStringLiteral("Zwischensumme"));
    EXPECT_EQ(label(2), QStringLiteral("7,50 €"));
    EXPECT_EQ(label(3), QStringLiteral("Gesamt: 7,50 €"));
    select(1);
    enter(QStringLiteral("-2,5"));
    EXPECT_DOUBLE_EQ(value(0, "Menge"), 0.5);

    struct Case
    {
        const char *name;
        const char *ean; // a line added for the case; nullptr: the first line
        double menge;
        bool sn;
        const char *text;
        const char *message; // nullptr: accepted
        double after;
    };
    const Case cases[] = {
        {"lowering to 0", nullptr, 0, false, "-0,5", "Anzahl konnte nicht verringert werden.", 0.5},
        {"raising by 0", nullptr, 0, false, "+0", "Anzahl konnte nicht erhöht werden.", 0.5},
        {"a subtotal", "ZWS", 0, false, "+1", "Anzahl konnte nicht erhöht werden.", 0},
        {"a return raised through zero", "3000", -2, false, "+3", "Anzahl konnte nicht erhöht werden.", -2},
        {"a return raised to zero", "3000", -2, false, "+2", "Anzahl konnte nicht erhöht werden.", -2},
        {"a return raised by one", "3000", -2, false, "+1", nullptr, -1},
        {"a return lowered", "3000", -2, false, "-1", "Anzahl konnte nicht verringert werden.", -2},
        {"a redeemed voucher", "wgs17", -1, false, "+1", "Anzahl konnte nicht erhöht werden.", -1},
        {"a sold voucher", "WGS18", 1, false, "-1", "Anzahl konnte nicht verringert werden.", 1},
        {"a serial number", "4000", 1, true, "+1", "Anzahl konnte nicht erhöht werden.", 1},
        {"a serial number lowered", "4000", 1, true, "-0,5", "Anzahl konnte nicht verringert werden.", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE BestellID > 2;"));
        if (c.ean)
            addLine(QString::fromLatin1(c.ean), c.menge, 2, c.sn);
        kasse->LoadBestellungen();
        select(c.ean ? 3 : 1);
        kasse->messages.clear();
        enter(QString::fromLatin1(c.text));
        EXPECT_EQ(kasse->messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_DOUBLE_EQ(value(c.ean ? 2 : 0, "Menge"), c.after);
    }
}

TEST_F(BestellungTest, AQuantityChangeThatCannotBeComputedIsReported)
{
    addLine(QStringLiteral("5000"), 1, 2);
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET BasisMenge=0;"));
    kasse->LoadBestellungen();
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Modul:\t\tfrmKasse.AddMenge"));
    kasse->messages.clear();
    enter(QStringLiteral("+1"));
    EXPECT_EQ(kasse->messages, QStringList{"Anzahl konnte nicht erhöht werden."});
    EXPECT_DOUBLE_EQ(value(0, "Menge"), 1);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 2);
}

// ---- Voids and subtotals -------------------------------------------------------------------------

TEST_F(BestellungTest, VoidsLogArticleLinesUnderTheSignedInUser)
{
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung=? WHERE EAN='2000';"),
                         {QStringLiteral("Wurst ").repeated(12)});
    enter(QStringLiteral("1000"));
    enter(QStringLiteral("2000"), QStringLiteral("2"));
    kasse->cmdZwischenSumme_Click();
    addLine(QStringLiteral("WGS9"), -1, 5);
    kasse->LoadBestellungen();

    // Without the right and the grant refused, nothing happens.
    gRechte[Rechte::FehlBuchung] = false;
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung, FehlBuchung) VALUES ('Chef', -1);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName, UserGruppe, PIN, IsGesperrt) "
                                        "VALUES (8, 'Chef', 'chef', 'Chef', '2222', 0);"));
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    select(2);
    kasse->cmdStorno_Click();
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("FehlBuchung"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Fehlbuchung..."));
    EXPECT_EQ(lineCount(), 4);

    // Granted by another member, the void logs the signed-in user.
    vyxtest::whenModalOpens([](QWidget *grant) {
        auto *users = vyxtest::control<platform::ui::DataGrid>(grant, QStringLiteral("sevUsers"));
        users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("chef")));
        vyxtest::control<platform::ui::CaptionEdit>(grant, QStringLiteral("sevPIN"))->setText(QStringLiteral("2222"));
        vyxtest::click(grant, QStringLiteral("cmdOK"));
    });
    select(2);
    kasse->cmdStorno_Click();
    gRechte[Rechte::FehlBuchung] = true;
    // The subtotal and the voucher go without a log row.
    select(2);
    kasse->cmdStorno_Click();
    select(2);
    kasse->cmdStorno_Click();
    EXPECT_EQ(lineCount(), 1);
    const auto log = gConnection->Execute(QStringLiteral("SELECT * FROM tbStornos;"));
    ASSERT_FALSE(log->Eof());
    EXPECT_EQ(log->Fields(QStringLiteral("Maschine")).Value().toString(), gSystem->ComputerName());
    EXPECT_EQ(log->Fields(QStringLiteral("PersonalNr")).Value().toInt(), 7);
    EXPECT_EQ(log->Fields(QStringLiteral("PersonalName")).Value().toString(), QStringLiteral("kasse7"));
    EXPECT_EQ(log->Fields(QStringLiteral("EAN")).Value().toString(), QStringLiteral("2000"));
    EXPECT_EQ(log->Fields(QStringLiteral("ArtikelName")).Value().toString(), QStringLiteral("Wurst ").repeated(12).left(50));
    EXPECT_DOUBLE_EQ(log->Fields(QStringLiteral("Menge")).Value().toDouble(), 2);
    EXPECT_DOUBLE_EQ(log->Fields(QStringLiteral("GesamtPreisBrutto")).Value().toDouble(), 19.99);
    EXPECT_FALSE(log->Fields(QStringLiteral("Datum")).Value().isNull());
    log->MoveNext();
    EXPECT_TRUE(log->Eof());

    // Voiding the last line returns the register to its idle state.
    enter(QStringLiteral("KD0"));
    select(1);
    kasse->cmdStorno_Click();
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(total(), QStringLiteral("0,00"));
    EXPECT_EQ(vyxtest::control<QLabel>(kasse, QStringLiteral("lblLagerBestand"))->text(), QString());
    kasse->messages.clear();
    kasse->cmdStorno_Click();
    EXPECT_EQ(kasse->messages, QStringList{"Es sind keine Buchungen vorhanden."});
}

// The deposit line the register adds for a bottle goes with the bottle: voiding the bottle
// voids it (both logged), and it is not voided on its own. A deposit line that follows no
// bottle of its deposit (a bottle brought back alone) is a line of its own.
TEST_F(BestellungTest, ADepositLineGoesWithItsArticle)
{
    mineralwasser(0.5);
    const auto eans = [] { return joined("EAN"); };
    addLine(QStringLiteral("401-Pfand"), -1, 0.3);
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET Bezeichnung='Pfand Artikel';"));
    kasse->LoadBestellungen();
    enter(QStringLiteral("1000"));
    enter(QStringLiteral("3000"), QStringLiteral("2"));
    enter(QStringLiteral("2000"));
    ASSERT_EQ(eans(), QStringLiteral("401-Pfand,1000,3000,401-Pfand,2000"));

    // The water's deposit alone stays, with the reason on the message line.
    select(4);
    kasse->messages.clear();
    kasse->cmdStorno_Click();
    EXPECT_EQ(kasse->messages,
              QStringList{QStringLiteral("Das Pfand gehört zu „Mineralwasser“ und kann nur mit diesem Artikel entfernt werden.")});
    EXPECT_EQ(eans(), QStringLiteral("401-Pfand,1000,3000,401-Pfand,2000"));
    // The water takes its deposit with it, the bread after it stays.
    select(3);
    kasse->cmdStorno_Click();
    EXPECT_EQ(eans(), QStringLiteral("401-Pfand,1000,2000"));
    EXPECT_EQ(total(), QStringLiteral("12,20"));
    const auto log = gConnection->Execute(QStringLiteral("SELECT EAN, Menge, GesamtPreisBrutto FROM tbStornos ORDER BY ID;"));
    QStringList protokoll;
    for (; !log->Eof(); log->MoveNext())
        protokoll << QStringLiteral("%1 %2 %3").arg(log->Fields(0).Value().toString(), log->Fields(1).Value().toString(),
                                                    log->Fields(2).Value().toString());
    EXPECT_EQ(protokoll, (QStringList{QStringLiteral("3000 2 1,19"), QStringLiteral("401-Pfand 2 0,6")}));
    // The bottle brought back alone is voided on its own; a bread voided takes nothing along.
    select(1);
    kasse->cmdStorno_Click();
    EXPECT_EQ(eans(), QStringLiteral("1000,2000"));
    select(1);
    kasse->cmdStorno_Click();
    EXPECT_EQ(eans(), QStringLiteral("2000"));
}

// The deposit line follows its article's quantity however it changes ("+n", "-n", the quantity
// dialog) and is changed on its own neither way; quantity 0 voids the article with it. A
// bottle returned alone stays a line of its own.
TEST_F(BestellungTest, ADepositLineFollowsItsArticlesQuantity)
{
    mineralwasser(0.99 / 1.19);
    const auto mengen = [] { return joined("Menge"); };
    const auto bearbeiten = [this](const char *menge) {
        vyxtest::whenModalOpens([menge](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QString::fromLatin1(menge));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->cmdBestellungEdit_Click();
    };
    enter(QStringLiteral("3000"));
    ASSERT_EQ(lineCount(), 2);
    select(1);
    enter(QStringLiteral("+2"));
    EXPECT_EQ(mengen(), QStringLiteral("3,3"));
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), 0.9);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreis"), 0.76);
    EXPECT_EQ(total(), QStringLiteral("3,87"));
    select(1);
    enter(QStringLiteral("-1"));
    EXPECT_EQ(mengen(), QStringLiteral("2,2"));
    EXPECT_EQ(total(), QStringLiteral("2,58"));
    select(1);
    bearbeiten("4");
    EXPECT_EQ(mengen(), QStringLiteral("4,4"));
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), 1.2);
    EXPECT_EQ(total(), QStringLiteral("5,16"));

    // The deposit line itself: neither "+n" nor the dialog (whose 0 would void it) change it.
    select(2);
    kasse->messages.clear();
    enter(QStringLiteral("+1"));
    select(2);
    kasse->cmdBestellungEdit_Click();
    EXPECT_EQ(kasse->messages,
              (QStringList{QStringLiteral("Das Pfand gehört zu „Mineralwasser“ und folgt dessen Menge."),
                           QStringLiteral("Das Pfand gehört zu „Mineralwasser“ und kann nur mit diesem Artikel geändert "
                                          "werden.")}));
    EXPECT_EQ(mengen(), QStringLiteral("4,4"));

    // Posted, the receipt charges four bottles' deposit.
    ASSERT_NE(kasse->bucheBar(), 0);
    EXPECT_EQ(SaleTest::value(QStringLiteral("SELECT Menge FROM tbBuchungDetail WHERE EAN='401-Pfand';")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(SaleTest::value(QStringLiteral("SELECT Brutto FROM tbBuchung ORDER BY BuchungID DESC;")).toDouble(), 5.16);

    // Quantity 0 voids the article and its deposit; a bottle brought back alone changes alone.
    enter(QStringLiteral("3000"));
    enter(QStringLiteral("1000"));
    select(1);
    bearbeiten("0");
    EXPECT_EQ(column("EAN").size(), 1u);
    EXPECT_EQ(SaleTest::value(QStringLiteral("SELECT COUNT(*) FROM tbStornos WHERE EAN='401-Pfand';")).toInt(), 1);
    addLine(QStringLiteral("401-Pfand"), -2, 0.3);
    kasse->LoadBestellungen();
    select(2);
    enter(QStringLiteral("+1"));
    EXPECT_EQ(mengen(), QStringLiteral("1,-1"));
}

TEST_F(BestellungTest, SubtotalsCarryTheRunningSumFromTheFirstLine)
{
    kasse->messages.clear();
    kasse->cmdZwischenSumme_Click();
    EXPECT_EQ(kasse->messages, QStringList{"Es sind keine Buchungen vorhanden."});
    for (int i = 0; i < 3; ++i)
        addLine(QStringLiteral("5000"), 1, 1);
    kasse->LoadBestellungen();
    kasse->cmdZwischenSumme_Click();
    kasse->messages.clear();
    kasse->cmdZwischenSumme_Click();
    EXPECT_EQ(kasse->messages, QStringList{"Zwischensumme bereits erstellt."});
    addLine(QStringLiteral("5000"), 1, 2);
    kasse->LoadBestellungen();
    kasse->cmdZwischenSumme_Click();
    const auto brutto = column("GesamtPreisBrutto");
    ASSERT_EQ(brutto.size(), 6u);
    EXPECT_DOUBLE_EQ(brutto[3].toDouble(), 3);
    EXPECT_DOUBLE_EQ(brutto[5].toDouble(), 5);
    EXPECT_EQ(line(5, "Bezeichnung").toString(), QStringLiteral("Zwischensumme"));
    EXPECT_EQ(total(), QStringLiteral("5,00"));
    // A subtotal line shows its text and amount only, both emphasised.
    EXPECT_EQ(grid()->CellText(4, QStringLiteral("Menge")), QString());
    EXPECT_EQ(grid()->CellText(4, QStringLiteral("GesamtPreisBrutto")), QStringLiteral("3,00 €"));
    // Voiding the articles leaves the subtotals, their sums brought up to date.
    for (int row : {1, 1, 1})
        select(row), kasse->cmdStorno_Click();
    EXPECT_DOUBLE_EQ(column("GesamtPreisBrutto")[0].toDouble(), 0);
}

// ---- Grid and displays ---------------------------------------------------------------------------

// After a scan the message line and the stock of the line stand side by side, each whole and
// neither under the line's buttons, at the main window's size and at its least: for an article
// kept in stock and for one without stock keeping ("Keine Lagerhaltung"). The sale's name,
// quantity, unit price and line total stand in the grid's view without scrolling.
TEST_F(BestellungTest, AfterAScanTheMessageLineAndTheStockStandWhole)
{
    ArtikelDaten lager;
    lager.ean = QStringLiteral("3000");
    lager.lager = true;
    lager.istBestand = 8;
    artikel(lager);
    ArtikelDaten ohne;
    ohne.ean = QStringLiteral("3001");
    ohne.bezeichnung = QStringLiteral("Siebträger-Espressomaschine");
    ohne.vk1 = 1234.5;
    artikel(ohne);
    main->resize(1024, 768);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // The register as the opener shows it in the main window.
    kasse->show();
    main->ShowModule(kasse);
    QCoreApplication::processEvents();
    ASSERT_TRUE(kasse->isVisible());
    for (const auto &[ean, stock] : {std::pair{"3000", "Lagerbestand: 8 Stück"}, {"3001", "Keine Lagerhaltung"}}) {
        SCOPED_TRACE(ean);
        main->resize(1024, 768);
        enter(QString::fromLatin1(ean));
        EXPECT_EQ(vyxtest::control<QLabel>(kasse, QStringLiteral("lblLagerBestand"))->text(), QString::fromUtf8(stock));
        EXPECT_EQ(vyxtest::control<platform::ui::Panel>(kasse, QStringLiteral("sspBuchungToolBar"))->caption(),
                  QStringLiteral(" Aktuelle Kassenmeldungen..."));
        vyxtest::ExpectTextsWholeAtSizeAndLeast(main.get(), kasse, QSize(1024, 768), "register");
    }
    main->resize(1024, 768);
    QCoreApplication::processEvents();
    const auto *view = qobject_cast<const QTableView *>(grid()->view());
    ASSERT_NE(view, nullptr);
    vyxtest::ExpectColumnsInView(view, {"Artikelname", "Anz", "E-Preis", "G-Preis"});
}

// A 58-character name at 1024 x 768 is cut, with its whole text as the cell's tool tip, while
// the unit, the prices and the discount stand whole beside it; at 1600 x 1000 it reads whole.
TEST_F(BestellungTest, ALongNameIsCutNotThePricesBesideIt)
{
    ArtikelDaten lang;
    lang.ean = QStringLiteral("4000");
    lang.bezeichnung = QStringLiteral("Bio-Vollkorn-Dinkel-Sauerteig-Krustenbrot-Roggen-Feinkost1");
    ASSERT_EQ(lang.bezeichnung.size(), 58);
    lang.vk1 = 1234.5;
    artikel(lang);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    kasse->show();
    main->ShowModule(kasse);
    enter(QStringLiteral("1000"));
    enter(QStringLiteral("4000"));
    const auto *view = qobject_cast<const QTableView *>(grid()->view());
    ASSERT_NE(view, nullptr);
    // The second line's cell of a column.
    const auto cell = [&](const char *key) {
        const int leading = view->model()->columnCount() - grid()->columnCount();
        return view->model()->index(1, leading + grid()->IndexOf(QString::fromLatin1(key)) - 1);
    };
    const QModelIndex name = cell("Bezeichnung");
    ASSERT_EQ(name.data().toString(), lang.bezeichnung);
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        main->resize(size);
        grid()->Refresh();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        vyxtest::ExpectColumnsInView(view, {"Artikelname", "Anz", "Einheit", "E-Preis", "G-Preis", "Rabatt"});
        vyxtest::ExpectTextsWhole(kasse, "register");
        for (const char *key : {"Menge", "Einheit", "EinzelPreisBrutto", "GesamtPreisBrutto", "Rabatt"}) {
            EXPECT_FALSE(cell(key).data().toString().isEmpty()) << key;
            EXPECT_FALSE(cell(key).data(Qt::ToolTipRole).isValid()) << key << " is cut";
        }
        const bool cut = name.data(Qt::ToolTipRole).isValid();
        EXPECT_EQ(cut, size.width() == 1024);
        if (cut) {
            EXPECT_EQ(name.data(Qt::ToolTipRole).toString(), lang.bezeichnung);
        }
    }
}

// A weighed article kept in stock by the kilogram: the register names the stock in kg, and the
// sale's stock protocol row counts the weight sold in kg.
TEST_F(BestellungTest, AWeighedArticlesStockReadsInKilograms)
{
    ArtikelDaten kaese;
    kaese.ean = QStringLiteral("3100");
    kaese.bezeichnung = QStringLiteral("Bergkäse");
    kaese.wiegeWare = true;
    kaese.einheit = QStringLiteral("kg");
    kaese.lager = true;
    kaese.istBestand = 5;
    artikel(kaese);
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VEEinheit='Stück' WHERE EAN='3100';"));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QStringLiteral("0,4"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("3100"));
    EXPECT_EQ(vyxtest::control<QLabel>(kasse, QStringLiteral("lblLagerBestand"))->text(), QStringLiteral("Lagerbestand: 5 kg"));
    ASSERT_NE(kasse->bucheBar(), 0);
    EXPECT_DOUBLE_EQ(firmatest::FirmaTest::value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='3100';")).toDouble(), 4.6);
    EXPECT_EQ(firmatest::FirmaTest::value(QStringLiteral("SELECT Einheit FROM tbArtikelLagerProtokoll WHERE EAN='3100';")).toString(),
              QStringLiteral("kg"));
}

TEST_F(BestellungTest, TheGridFormatsTheLinesAndTheRowChangeWritesTheDisplays)
{
    gRechte[Rechte::Artikel] = false;
    ArtikelDaten lager;
    lager.ean = QStringLiteral("3000");
    lager.lager = true;
    lager.istBestand = 12;
    lager.fileName = QStringLiteral("fehlt.jpg");
    artikel(lager);
    enter(QStringLiteral("2000"), QStringLiteral("-1"));
    enter(QStringLiteral("3000"));
    // The idle check and the stock of a managed article.
    EXPECT_EQ(vyxtest::control<QLabel>(kasse, QStringLiteral("lblLagerBestand"))->text(),
              QStringLiteral("Lagerbestand: 12 Stück"));
    EXPECT_EQ(vyxtest::control<platform::ui::Panel>(kasse, QStringLiteral("sspArtikelBild"))->caption(),
              QStringLiteral("Artikelbild kann nicht angezeigt werden."));
    EXPECT_EQ(label(1), QStringLiteral("Artikel"));
    EXPECT_EQ(label(3), QStringLiteral("Gesamt: 1,90 €"));
    EXPECT_EQ(kasse->customerDisplay.last(), QStringLiteral("Artikel|11,90 €"));

    select(1);
    EXPECT_EQ(vyxtest::control<QLabel>(kasse, QStringLiteral("lblLagerBestand"))->text(),
              QStringLiteral("Keine Lagerhaltung"));
    EXPECT_EQ(vyxtest::control<platform::ui::Panel>(kasse, QStringLiteral("sspArtikelBild"))->caption(),
              QStringLiteral("Kein Artikelbild vorhanden."));
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("SteuerSatz")), QStringLiteral("19,0 %"));
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("OriginalPreis")), QStringLiteral("-10,00 €"));
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("GesamtPreisBrutto")), QStringLiteral("-10,00 €"));
    // The purchase price stays blank without the right Artikel.
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("EKPreis")), QString());

    // Returning to the row shown last writes nothing; with the customer display left alone by
    // the setting, the row change writes the screen lines only.
    const int written = int(kasse->customerDisplay.size());
    select(1);
    EXPECT_EQ(int(kasse->customerDisplay.size()), written);
    gDisabledRefreshDisplay = true;
    select(2);
    EXPECT_EQ(int(kasse->customerDisplay.size()), written);
    EXPECT_EQ(label(2), QStringLiteral("11,90 €"));
    // With the setting, a new line writes the displays itself.
    enter(QStringLiteral("1000"));
    EXPECT_EQ(kasse->customerDisplay.last(), QStringLiteral("Brot|2,50 €"));
}

// Scanned lines join the grid as they stand: every line, those another part wrote (no purchase
// price, a voucher, a weighed quantity) and a subtotal among them, shows what the sale read
// afresh shows, and the grid stands on the newest line.
TEST_F(BestellungTest, ScannedLinesShowAsTheSaleReadAfreshShowsThem)
{
    addLine(QStringLiteral("5000"), 1, 2);
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET Einheit='kg', Menge=0.35;"));
    addLine(QStringLiteral("WGS9"), -1, 5);
    kasse->LoadBestellungen();
    enter(QStringLiteral("2000"));
    enter(QStringLiteral("1000"), QStringLiteral("2"));
    kasse->cmdZwischenSumme_Click();
    enter(QStringLiteral("2000"), QStringLiteral("-1"));
    const auto shown = [this] {
        QStringList texts;
        for (int row = 1; row <= grid()->rowCount(); ++row)
            for (int c = 1; c <= grid()->columnCount(); ++c)
                texts << grid()->Column(c)->key() + u'=' + grid()->CellText(row, grid()->Column(c)->key());
        return texts;
    };
    const QStringList scanned = shown();
    ASSERT_EQ(grid()->rowCount(), 6);
    EXPECT_EQ(grid()->row(), 6);
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("Menge")), QStringLiteral("0,350 kg"));
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("EKPreis")), QString());
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("GesamtPreisBrutto")), QStringLiteral("2,00 €"));
    EXPECT_EQ(grid()->CellText(3, QStringLiteral("EKPreis")), QStringLiteral("6,00 €"));
    EXPECT_EQ(grid()->CellText(6, QStringLiteral("GesamtPreisBrutto")), QStringLiteral("-10,00 €"));
    const QString summe = total();

    kasse->LoadBestellungen();
    EXPECT_EQ(scanned, shown());
    EXPECT_EQ(total(), summe);
}

TEST_F(BestellungTest, DisplayTextOutWritesTheScreenAndOnRequestTheCustomerDisplay)
{
    kasse->customerDisplay.clear();
    kasse->DisplayTextOut(QStringLiteral("links"), 0, QStringLiteral("rechts"), 1, QStringLiteral("mitte"), 2, false);
    EXPECT_EQ(label(1), QStringLiteral("links"));
    EXPECT_EQ(vyxtest::control<QLabel>(kasse, QStringLiteral("lblDisplayText2"))->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(vyxtest::control<QLabel>(kasse, QStringLiteral("lblDisplayText3"))->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_TRUE(kasse->customerDisplay.isEmpty());
    kasse->DisplayTextOut(QStringLiteral("A"), 0, QStringLiteral("B"), 1, QStringLiteral("C"), 1, true);
    EXPECT_EQ(kasse->customerDisplay, QStringList{"A|B"});
}

// ---- Profit, line edit, discounts ----------------------------------------------------------------

TEST_F(BestellungTest, TheProfitOfTheSelectedLine)
{
    kasse->messages.clear();
    kasse->ShowGewinnDialog();
    EXPECT_EQ(kasse->messages, QStringList{"Keine aktuellen Bestelldaten vorhanden."});
    enter(QStringLiteral("2000"), QStringLiteral("2"));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Gewinnermittlung"),
                              QStringLiteral("Die Gewinnermittlung für den Artikel Wurst ergab folgende Daten:\r\n\r\n"
                                             "VK Preis Netto\t16,80 €\r\nEK Preis Netto\t12,00 €\r\n"
                                             "Roh Gewinn:\t4,80 €\r\nin Prozent:\t28,6 %"),
                              platform::ui::vbOK);
        kasse->ShowGewinnDialog();
    }
    kasse->cmdZwischenSumme_Click();
    select(2);
    kasse->messages.clear();
    kasse->ShowGewinnDialog();
    EXPECT_EQ(kasse->messages, QStringList{"Keine Gewinnanzeige möglich"});
    // Without the right Artikel and its grant refused, no figures.
    gRechte[Rechte::Artikel] = false;
    select(1);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    kasse->ShowGewinnDialog();
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Artikelverwaltung..."));
}

TEST_F(BestellungTest, EditingALineRecomputesItsPricesFromTheGrossPrice)
{
    const auto edit = [this](const char *menge, const char *preis, const char *satz, bool priceLocked = false) {
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            auto *vk = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVKPreis"));
            EXPECT_EQ(vk->locked(), priceLocked);
            if (menge)
                vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QString::fromLatin1(menge));
            if (preis)
                vk->setText(QString::fromLatin1(preis));
            if (satz)
                vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevSteuerSatz"))->setText(QString::fromLatin1(satz));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->setText(QStringLiteral("  Neu  "));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->cmdBestellungEdit_Click();
    };
    enter(QStringLiteral("2000"));
    select(1);
    edit("3", "11,90", nullptr);
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), 10);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), 30);
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreisBrutto"), 11.9);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 35.7);
    EXPECT_EQ(line(0, "Bezeichnung").toString(), QStringLiteral("Neu"));
    select(1);
    edit("1", "10,00", nullptr);
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), 10 / 1.19);
    select(1);
    edit(nullptr, "11,90", "7,0");
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), 11.9 / 1.07);
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreisBrutto"), 11.9);
    // A return shows its price as an amount and keeps its negative prices.
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET Menge=-2, EinzelPreis=-5/1.19, EinzelPreisBrutto=-5, "
                                             "GesamtPreis=-10/1.19, GesamtPreisBrutto=-10, SteuerSatz=19;"));
    kasse->LoadBestellungen();
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVKPreis"))->text(),
                  QStringLiteral("5,000"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->cmdBestellungEdit_Click();
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreisBrutto"), -5);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), -10);
    EXPECT_EQ(total(), QStringLiteral("-10,00"));

    // Promotion lines keep their price locked; a serial number its quantity.
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET IsPreisAktion=-1, IsSNAngabe=-1;"));
    kasse->LoadBestellungen();
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_TRUE(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVKPreis"))->locked());
        EXPECT_TRUE(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->locked());
        EXPECT_EQ(vyxtest::control<QLabel>(dialog, QStringLiteral("lblInfo"))->text(),
                  QStringLiteral("Der VK Preis kann nicht verändert werden, da dieser Artikel in einer Preisaktion ist."));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdBestellungEdit_Click();

    // A price that is no number is reported and the line stays.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QStringLiteral("x"));
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Modul:\t\tfrmKasseBuchungEdit.cmdOK_Click"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        }
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdBestellungEdit_Click();
    EXPECT_DOUBLE_EQ(value(0, "Menge"), -2);

    // A quantity or price the sale cannot hold is refused with its reason; the dialog stays to
    // be put right, and the line keeps what it had.
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET IsPreisAktion=0, IsSNAngabe=0;"));
    kasse->LoadBestellungen();
    vyxtest::whenModalOpens([](QWidget *dialog) {
        const struct
        {
            const char *menge;
            const char *preis;
            const char *meldung;
        } entries[] = {
            {"10000000", "5", "Menge zu groß: höchstens 9.999.999,99 je Zeile."},
            {"-2000", "99999,99", "Betrag zu groß: höchstens 99.999.999,99 € je Zeile."},
        };
        for (const auto &[menge, preis, meldung] : entries) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QString::fromLatin1(menge));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVKPreis"))->setText(QString::fromLatin1(preis));
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(meldung), platform::ui::vbOK);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
            EXPECT_TRUE(dialog->isVisible()) << menge;
        }
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdBestellungEdit_Click();
    EXPECT_DOUBLE_EQ(value(0, "Menge"), -2);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), -10);

    // Subtotal and voucher lines are refused before the right is asked.
    struct Refusal
    {
        const char *ean;
        const char *message;
    };
    for (const Refusal &r : {Refusal{"ZWS", "Zwischensumme kann nicht bearbeitet werden."},
                             Refusal{"wgs5", "Gutschein kann nicht bearbeitet werden."}}) {
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        addLine(QString::fromLatin1(r.ean), 1, 1);
        kasse->LoadBestellungen();
        kasse->messages.clear();
        kasse->cmdBestellungEdit_Click();
        EXPECT_EQ(kasse->messages, QStringList{QString::fromUtf8(r.message)});
    }
}

// Empties booked negatively and taken back with "-1*" charge their deposit; "Position bearb."
// keeps the charge whatever quantity or price is typed, and a line sold and then edited to a
// return charges through every further edit, so the receipt and the X take what is due.
TEST_F(BestellungTest, EditedEmptiesKeepTheSignOfTheirLine)
{
    ArtikelDaten leergut;
    leergut.ean = QStringLiteral("5000");
    leergut.bezeichnung = QStringLiteral("Leergut");
    leergut.vk1 = 0.25 / 1.19;
    leergut.negativBuchung = true;
    artikel(leergut);
    ArtikelDaten wein;
    wein.ean = QStringLiteral("6000");
    wein.bezeichnung = QStringLiteral("Weißwein");
    wein.vk1 = 7.48 / 1.19;
    artikel(wein);
    const auto bearbeiten = [this](int row, const char *menge, const char *preis) {
        select(row);
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            auto *vk = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVKPreis"));
            EXPECT_EQ(vk->text(), QStringLiteral("0,250")) << "the price shows as the amount it is";
            if (menge)
                vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QString::fromLatin1(menge));
            if (preis)
                vk->setText(QString::fromLatin1(preis));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->cmdBestellungEdit_Click();
    };
    const auto zeile = [this](int index) {
        return GermanFormat::Format(value(index, "Menge"), u"0") + QStringLiteral(" / ")
               + GermanFormat::Format(value(index, "GesamtPreisBrutto"), u"0.00");
    };
    enter(wein.ean);
    enter(leergut.ean, QStringLiteral("-1"));
    EXPECT_EQ(zeile(1), QStringLiteral("-1 / 0,25"));
    EXPECT_EQ(total(), QStringLiteral("7,73"));
    bearbeiten(2, "-2", nullptr);
    EXPECT_EQ(zeile(1), QStringLiteral("-2 / 0,50"));
    EXPECT_DOUBLE_EQ(value(1, "EinzelPreisBrutto"), 0.25);
    EXPECT_EQ(total(), QStringLiteral("7,98"));

    // The price alone, and the line sold once and taken back by two edits.
    struct Fall
    {
        const char *name;
        const char *mal;
        std::vector<std::pair<const char *, const char *>> edits; // quantity, price typed
        const char *danach;
    };
    const Fall faelle[] = {
        {"price alone", "-2", {{nullptr, "0,30"}}, "-2 / 0,60"},
        {"sold, then taken back", "", {{"-1", nullptr}, {"-2", nullptr}}, "-2 / 0,50"},
        {"sold, edited as sold", "", {{"3", nullptr}}, "3 / -0,75"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE EAN=?;"), {leergut.ean});
        kasse->LoadBestellungen();
        enter(leergut.ean, QString::fromLatin1(f.mal));
        for (const auto &[menge, preis] : f.edits)
            bearbeiten(2, menge, preis);
        EXPECT_EQ(zeile(1), QString::fromLatin1(f.danach));
    }

    // Paid in cash: the receipt, its VAT and the drawer take the charge.
    bearbeiten(2, "-2", nullptr);
    ASSERT_TRUE(FillStruktur_KassenAbschluss(
        SaleTest::value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss WHERE IsAbschluss=0;")).toInt(), false));
    const Currency vorher = gKassenAbschluss.SollBestand;
    const qint32 beleg = kasse->bucheBar();
    ASSERT_NE(beleg, 0);
    const auto kopf =
        gConnection->Execute(QStringLiteral("SELECT Brutto, Netto, Ust FROM tbBuchung WHERE BuchungID=?;"), {beleg});
    EXPECT_EQ(GermanFormat::Format(kopf->Fields(0).Value().toDouble(), u"0.00"), QStringLiteral("7,98"));
    EXPECT_EQ(GermanFormat::Format(kopf->Fields(1).Value().toDouble(), u"0.00"), QStringLiteral("6,71"));
    EXPECT_EQ(GermanFormat::Format(kopf->Fields(2).Value().toDouble(), u"0.00"), QStringLiteral("1,27"));
    ASSERT_TRUE(FillStruktur_KassenAbschluss(
        SaleTest::value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss WHERE IsAbschluss=0;")).toInt(), false));
    EXPECT_EQ(gKassenAbschluss.SollBestand - vorher, Currency::fromDouble(7.98, RoundingMode::HalfAwayFromZero));
}

// A customer's discount meets a total discount: each line keeps the larger, a promotion price
// stays, so the total never rises, and the receipt and the X take what the sale showed.
TEST_F(BestellungTest, ATotalDiscountNeverRaisesTheTotal)
{
    kunde(6, QStringLiteral("Stammkunde"), 1, 10);
    ArtikelDaten weisswein;
    weisswein.ean = QStringLiteral("7001");
    weisswein.bezeichnung = QStringLiteral("Weißwein");
    weisswein.vk1 = 8.99 / 1.19;
    artikel(weisswein);
    ArtikelDaten rotwein = weisswein;
    rotwein.ean = QStringLiteral("7002");
    rotwein.bezeichnung = QStringLiteral("Rotwein");
    artikel(rotwein);
    preisAktion(rotwein.ean, 6.5);
    ArtikelDaten kaffee = weisswein;
    kaffee.ean = QStringLiteral("7003");
    kaffee.bezeichnung = QStringLiteral("Kaffee");
    kaffee.vk1 = 6.99 / 1.19;
    artikel(kaffee);
    enter(QStringLiteral("KD6"));
    enter(weisswein.ean, QStringLiteral("5"));
    enter(rotwein.ean, QStringLiteral("2"));
    enter(kaffee.ean, QStringLiteral("3"));
    // 40,46 + 15,47 + 18,87, the wines and the coffee at 10 % off.
    EXPECT_EQ(total(), QStringLiteral("74,80"));
    const auto gesamtRabatt = [this](const char *percent) {
        vyxtest::whenModalOpens([percent](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevRabatt"))->setText(QString::fromLatin1(percent));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->DirectFunction(6);
    };
    gesamtRabatt("5");
    EXPECT_EQ(joined("Rabatt"), QStringLiteral("10,0,10"));
    EXPECT_EQ(total(), QStringLiteral("74,80"));
    gesamtRabatt("15");
    EXPECT_EQ(joined("Rabatt"), QStringLiteral("15,0,15"));
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 38.21);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), 15.47);
    EXPECT_DOUBLE_EQ(value(2, "GesamtPreisBrutto"), 17.82);
    EXPECT_EQ(total(), QStringLiteral("71,50"));

    ASSERT_TRUE(FillStruktur_KassenAbschluss(
        SaleTest::value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss WHERE IsAbschluss=0;")).toInt(), false));
    const Currency vorher = gKassenAbschluss.SollBestand;
    const qint32 beleg = kasse->bucheBar();
    ASSERT_NE(beleg, 0);
    EXPECT_DOUBLE_EQ(SaleTest::value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {beleg}).toDouble(),
                     71.5);
    ASSERT_TRUE(FillStruktur_KassenAbschluss(
        SaleTest::value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss WHERE IsAbschluss=0;")).toInt(), false));
    EXPECT_EQ(gKassenAbschluss.SollBestand - vorher, Currency::fromDouble(71.5, RoundingMode::HalfAwayFromZero));
}

TEST_F(BestellungTest, DiscountsStartFromTheOriginalPrice)
{
    const auto rabatt = [](const char *percent) {
        vyxtest::whenModalOpens([percent](QWidget *dialog) {
            auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevRabatt"));
            EXPECT_EQ(field->text(), QString());
            field->setText(QString::fromLatin1(percent));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    };
    // 2 pieces at 8,40 net, 19 %, 10 % off: 7,56 net a piece, 15,12 net, 17,9928 -> 17,99 gross,
    // rounded once as the invoice does; the gross unit price is not rounded on the way.
    enter(QStringLiteral("2000"), QStringLiteral("2"));
    select(1);
    rabatt("10");
    kasse->SetEinzelRabatt();
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreisBrutto"), 7.56 * 1.19);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 17.99);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), 15.12);
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), 7.56);
    EXPECT_DOUBLE_EQ(value(0, "Rabatt"), 10);

    // A weighed line: 250 of 1000 at 12,00 net, 7 %, 5 % off.
    ArtikelDaten kaese;
    kaese.ean = QStringLiteral("3000");
    kaese.vk1 = 12;
    kaese.steuerSatz = 7;
    kaese.menge = 1000;
    artikel(kaese);
    enter(QStringLiteral("3000"), QStringLiteral("250"));
    // A promotion line, a return and a deposit-like line without discount stay as they are.
    preisAktion(QStringLiteral("1000"), 1);
    enter(QStringLiteral("1000"));
    enter(QStringLiteral("2000"), QStringLiteral("-1"));
    addLine(QStringLiteral("401-Pfand"), 1, 0.3);
    kasse->LoadBestellungen();
    const std::vector<ado::Variant> before = column("GesamtPreisBrutto");
    rabatt("5");
    kasse->SetGesamtRabatt();
    const std::vector<ado::Variant> after = column("GesamtPreisBrutto");
    // The line's own 10 % is larger than the 5 % for all: it stays.
    EXPECT_DOUBLE_EQ(after[0].toDouble(), 17.99);
    EXPECT_DOUBLE_EQ(value(0, "Rabatt"), 10);
    EXPECT_DOUBLE_EQ(value(1, "EinzelPreisBrutto"), 11.4 * 1.07);
    EXPECT_DOUBLE_EQ(after[1].toDouble(), 3.05);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreis"), 2.85);
    EXPECT_DOUBLE_EQ(value(1, "EinzelPreis"), 11.4);
    for (std::size_t i = 2; i < before.size(); ++i)
        EXPECT_DOUBLE_EQ(after[i].toDouble(), before[i].toDouble());
    // A larger one: 20 % below the original price, not 28 %; 100 % zeroes it; 0 % for all
    // leaves it, the line discount 0 % restores it.
    rabatt("20");
    kasse->SetGesamtRabatt();
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreisBrutto"), 6.72 * 1.19);
    rabatt("100");
    kasse->SetGesamtRabatt();
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 0);
    rabatt("");
    kasse->SetGesamtRabatt();
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 0);
    select(1);
    rabatt("");
    kasse->SetEinzelRabatt();
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreisBrutto"), 8.4 * 1.19);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 19.99);
    EXPECT_DOUBLE_EQ(value(0, "Rabatt"), 0);

    // The line discount's refusals, in order.
    struct Refusal
    {
        int row;
        const char *message;
    };
    for (const Refusal &r : {Refusal{3, "Rabatt nicht möglich - Aktionspreis."},
                             Refusal{5, "Artikel kann nicht rabattiert werden."},
                             Refusal{4, "Negative Mengen können nicht rabattiert werden."}}) {
        select(r.row);
        kasse->messages.clear();
        kasse->SetEinzelRabatt();
        EXPECT_EQ(kasse->messages, QStringList{QString::fromUtf8(r.message)});
    }
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    kasse->LoadBestellungen();
    for (auto routine : {&frmKasse::SetEinzelRabatt, &frmKasse::SetGesamtRabatt}) {
        kasse->messages.clear();
        (kasse->*routine)();
        EXPECT_EQ(kasse->messages, QStringList{"Keine Buchungen vorhanden."});
    }
}

// Every discount at the register rounds once, on the line's decimal value, as an invoice of
// the same goods does: 5 x 8,99 gross less 10 % is 40,46 by the line discount, the total
// discount and the customer's discount alike.
TEST_F(BestellungTest, EveryDiscountRoundsOnceAsTheInvoiceDoes)
{
    ArtikelDaten kaffee;
    kaffee.ean = QStringLiteral("4000");
    kaffee.bezeichnung = QStringLiteral("Kaffee");
    kaffee.vk1 = 8.99 / 1.19;
    artikel(kaffee);
    const auto rabatt = [this](void (frmKasse::*routine)()) {
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevRabatt"))->setText(QStringLiteral("10"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        (kasse->*routine)();
    };
    enter(QStringLiteral("4000"), QStringLiteral("5"));
    select(1);
    rabatt(&frmKasse::SetEinzelRabatt);
    EXPECT_EQ(total(), QStringLiteral("40,46"));
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), 34);
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    kasse->LoadBestellungen();
    enter(QStringLiteral("4000"), QStringLiteral("5"));
    rabatt(&frmKasse::SetGesamtRabatt);
    EXPECT_EQ(total(), QStringLiteral("40,46"));
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    kasse->LoadBestellungen();
    kunde(1001, QStringLiteral("Meier"), 1, 10);
    kasse->FindKunde(1001);
    enter(QStringLiteral("4000"), QStringLiteral("5"));
    EXPECT_EQ(total(), QStringLiteral("40,46"));
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), 34);
}

} // namespace
