// Sales at the register with the whole output behind them: the receipt printer an installed
// printer of a file sink (PDFs read back with pdftotext), the cash drawer on COM5 and the
// customer display on COM4, pseudo-terminals with simulated devices at their far ends.
// - one sale end to end: scanned, paid in cash through the tendered dialog, the receipt read
//   back, drawer pulse and display texts seen by the simulators, copied and cancelled from the
//   journal, stock back;
// - awkward amounts entered through the register: receipt heads, receipt content, printed
//   receipt, closing figures and VAT groups, and DATEV columns agree to the cent;
// - the journal's two template designers.
#include "ModalAnswers.h"
#include "SaleFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "output/KassenAbschlussContent.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenBelegContent.h"
#include "register/frmKasseTotal.h"
#include "shell/frmMDIMain.h"
#include "startup/FiscalSetup.h"
#include "startup/ListCatalogues.h"
#include "startup/TableRepairs.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DrawerSimulator.h>
#include <EngineDialogs.h>
#include <LineDisplaySimulator.h>
#include <PrintTestSupport.h>
#include <PseudoTerminal.h>
#include <Recordset.h>
#include <ScriptedEngineDialogs.h>
#include <content/CArtikel.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;

Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

class BelegAusgabeTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // The journal's TSE columns, as every start adds them to the catalogue: the receipt
        // output reads them from the journal's row.
        mdlDezuzorurodu50::AddTSEListFields();
        kasse->LoadSQLFieldListKasseBuchung();
        kasse->LoadKasseBuchungen();
        sink = std::make_unique<vyxtest::PrinterSink>(env.path(QStringLiteral("Drucker")));
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        QDir().mkpath(gFormularPath);
        gAppName = QStringLiteral("Vyx Group Tessaro");
        displayLine.registerAs(4);
        drawerLine.registerAs(5);
        const QString config = gFirmenPath + QStringLiteral("OposConfig.ini");
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[BonDrucker]\r\nType=Installierter Windows Drucker\r\nWinPrinter=B\xc3\xbcro\r\n"
                   "[CashDrawer]\r\nType=Kassenlade (Pin 5)\r\nPort=Com5:\r\n"
                   "[CostumerDisplay]\r\nType=Kundendisplay (2 x 20 Zeichen)\r\nPort=Com4:\r\n");
        file.close();
        savedOpos = gOpos;
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        gOpos->setColor(gColor);
        gOpos->setConfigFileName(config);
        gOpos->Printer()->setTemplateFilename_KassenAbschluss(gFormularPath + QStringLiteral("KassenAbschluss_WinPrinter.lst"));
        gOpos->LoadConfig();
        gRKSVActive = false;
        mdlDezuzorurodu50::SetupReceiptOutput();
        gAskPLZ = false;
        gShowTotalDialog = false;
        gAskForGutschein = true;
        gMaxBetragValue = 9999;
        gAskStornoGrund = false;
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1, DatevKonto='1000';"));
        gFirmenDaten->Requery();
        firma = value(QStringLiteral("SELECT Firma1 FROM tbFirmenDaten;")).toString();

        // Both print choices print on the receipt printer.
        for (const char *name : {"frmPrintDialog", "frmPrintDialogTSE"})
            modals.set(QString::fromLatin1(name), [](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdBON")); });
    }
    void TearDown() override
    {
        gOpos = savedOpos;
        gTSEActive = false;
        gShowTotalDialog = false;
        gAskStornoGrund = false;
        sink.reset();
        SaleTest::TearDown();
    }

    // The text of the last job the sink received.
    QString lastPrint()
    {
        if (sink->jobs().isEmpty()) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        return vyxtest::PdfPages(sink->jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    }
    QStringList display()
    {
        screen.feed(displayLine.readAvailable());
        QStringList lines;
        for (const QString &line : screen.shown())
            lines << line.trimmed();
        return lines;
    }
    std::shared_ptr<ado::Recordset> buchung(qint64 id)
    {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                 ado::adLockOptimistic, {id});
        return rs;
    }
    qint64 letzteBuchung() { return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toLongLong(); }
    Currency kopf(qint64 id, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QLatin1String(column)), {id})
            .toCurrency();
    }
    static ArtikelDaten artikelMit(const char *ean, const char *name, double vk, double satz)
    {
        ArtikelDaten a;
        a.ean = QString::fromLatin1(ean);
        a.bezeichnung = QString::fromUtf8(name);
        a.vk1 = vk;
        a.steuerSatz = satz;
        return a;
    }

    std::unique_ptr<vyxtest::PrinterSink> sink;
    vyxtest::PseudoTerminal displayLine;
    vyxtest::PseudoTerminal drawerLine;
    vyxtest::LineDisplaySimulator screen;
    std::shared_ptr<VyxOposDllExt::CApplication> savedOpos;
    registertest::ModalAnswers modals;
    QString firma;
};

} // namespace

TEST_F(BelegAusgabeTest, OneSaleEndToEnd)
{
    ArtikelDaten wein = artikelMit("4000000000017", "Rotwein", 10, 19); // 11,90
    wein.lager = true;
    wein.istBestand = 5;
    artikel(wein);
    artikel(artikelMit("4000000000024", "Brot", 2, 7)); // 2,14

    // Scanned: two bottles by the multiplier, one bread.
    enter(QStringLiteral("4000000000017"), QStringLiteral("2"));
    enter(QStringLiteral("4000000000024"));
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(total(), QStringLiteral("25,94"));

    // Cash through the tendered dialog: 50,00 given, the display shows the total, also at the
    // change pane; what was given and the change go to it, and the drawer opens, once the sale
    // is posted.
    gShowTotalDialog = true;
    QStringList angezeigt;
    modals.set(QStringLiteral("frmKasseTotal"), [&](QWidget *dialog) {
        auto *total = static_cast<frmKasseTotal *>(dialog);
        angezeigt << display();
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevGegeben"))->setText(QStringLiteral("50"));
        total->cmdOK_Click();
        angezeigt << display();
        total->cmdFinish_Click();
    });
    kasse->cmdBar_Click();
    EXPECT_EQ(angezeigt, (QStringList{QStringLiteral("Gesamtbetrag"), QStringLiteral("25,94"), QStringLiteral("Gesamtbetrag"),
                                      QStringLiteral("25,94")}));
    vyxtest::DrawerSimulator drawer;
    drawer.feed(drawerLine.read(7, 5000));
    EXPECT_EQ(drawer.pulses().size(), 1) << "one drawer pulse";

    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(), 1);
    const qint64 id = letzteBuchung();
    EXPECT_EQ(kopf(id, "Brutto"), cents(2594));
    EXPECT_EQ(kopf(id, "Gegeben"), cents(5000));
    EXPECT_EQ(kopf(id, "RueckGeld"), cents(2406));
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4000000000017';")).toDouble(), 3);

    // The printed receipt: company, lines, VAT per rate, total and change.
    ASSERT_EQ(sink->jobs().size(), 1);
    const QString bon = lastPrint();
    for (const QString &part : {firma, QStringLiteral("Kassenbeleg"), QStringLiteral("Rotwein"), QStringLiteral("23,80"),
                                QStringLiteral("Brot"), QStringLiteral("2,14"), QStringLiteral("25,94"),
                                QStringLiteral("50,00"), QStringLiteral("24,06")})
        EXPECT_TRUE(bon.contains(part)) << part.toStdString() << " in\n" << bon.toStdString();
    // 19 %: 23,80 gross, 20,00 net, 3,80 VAT; 7 %: 2,14, 2,00, 0,14.
    EXPECT_TRUE(bon.contains(QRegularExpression(QStringLiteral("19,0% auf.*20,00.*3,80")))) << bon.toStdString();
    EXPECT_TRUE(bon.contains(QRegularExpression(QStringLiteral("7,0% auf.*2,00.*0,14")))) << bon.toStdString();
    EXPECT_FALSE(bon.contains(QStringLiteral("Kopie")));

    // A copy from the journal says so.
    kasse->cmdJornalPrint_Click();
    ASSERT_EQ(sink->jobs().size(), 2);
    EXPECT_TRUE(lastPrint().contains(QStringLiteral("Kassenbeleg - Kopie")));

    // Cancelled from the journal: the cancellation receipt is printed, stock comes back.
    modals.set(QStringLiteral("frmSetBelegStorno"), [](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Falsch"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->cmdJornalStorno_Click();
    EXPECT_TRUE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4000000000017';")).toDouble(), 5);
    ASSERT_EQ(sink->jobs().size(), 3);
    EXPECT_TRUE(lastPrint().contains(QStringLiteral("Stornobeleg")));
    kasse->cmdJornalPrint_Click();
    ASSERT_EQ(sink->jobs().size(), 4);
    EXPECT_TRUE(lastPrint().contains(QStringLiteral("Stornobeleg - Kopie")));
    EXPECT_TRUE(modals.shown.contains(QStringLiteral("frmSetBelegStorno")));
}

// Awkward amounts entered through the register. Per rate the gross sum is split once, the net
// to the cent with halves away from zero: the receipt head, the receipt content, the printed
// receipt, the closing and its VAT groups and the DATEV columns show the same cents.
TEST_F(BelegAusgabeTest, AwkwardAmountsAgreeToTheCentEverywhere)
{
    // Net prices giving the gross unit prices of the table.
    artikel(artikelMit("1001", "Drittel", 0.335 / 1.19, 19));   // 3 x 0,335 = 1,005 -> 1,01
    ArtikelDaten kaese = artikelMit("1002", "Kaese", 2.99 / 1.07, 7); // 0,333 kg x 2,99 -> 1,00
    kaese.wiegeWare = true;
    kaese.einheit = QStringLiteral("kg");
    artikel(kaese);
    artikel(artikelMit("1003", "Voll", 1, 19));                  // 7 x 1,19 = 8,33
    artikel(artikelMit("1004", "Halb", 1, 7));                   // 7 x 1,07 = 7,49
    artikel(artikelMit("1005", "Rueckgabe", 9.99 / 1.19, 19));   // -1 x 9,99
    artikel(artikelMit("1006", "Porto", 2.5, 0));                // 0 %
    artikel(artikelMit("1007", "Cent", 0.025, 20));              // 0,03 at 20 %
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=0, GS_SteuerSatz=19;"));
    gFirmenDaten->Requery();
    gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, PersonalNr, PersonalName, Bezeichnung, "
                                        "Datum, Betrag, SteuerSatz, IsGesperrt) VALUES (12, 7, 'kasse7', 'Gutschein', ?, "
                                        "50, 19, 0);"),
                         {QDate::currentDate()});

    enter(QStringLiteral("1001"), QStringLiteral("3"));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QStringLiteral("0,333"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("1002"));
    enter(QStringLiteral("1003"), QStringLiteral("7"));
    enter(QStringLiteral("1004"), QStringLiteral("7"));
    enter(QStringLiteral("1005"), QStringLiteral("-1"));
    enter(QStringLiteral("WGS12"));
    enter(QStringLiteral("1006"));
    kasse->cmdZwischenSumme_Click();
    ASSERT_EQ(lineCount(), 8);
    std::vector<qint64> linien;
    for (const ado::Variant &v : column("GesamtPreisBrutto"))
        linien.push_back(v.toCurrency().raw() / 100);
    EXPECT_EQ(linien, (std::vector<qint64>{101, 100, 833, 749, -999, -5000, 250, -3966}));

    // The sale comes to -39,66: paid out in cash, no payout voucher.
    dialogs.expectMessage(QStringLiteral("Differenzbetrag"), QStringLiteral("einen Gutschein erstellen?"), platform::ui::vbNo);
    kasse->cmdBar_Click();
    const qint64 gemischt = letzteBuchung();
    // Two more receipts: one cent at 20 % each way, the net on a half cent (2,5 cents).
    enter(QStringLiteral("1007"));
    kasse->cmdBar_Click();
    const qint64 plus = letzteBuchung();
    enter(QStringLiteral("1007"), QStringLiteral("-1"));
    dialogs.expectMessage(QStringLiteral("Differenzbetrag"), QStringLiteral("einen Gutschein erstellen?"), platform::ui::vbNo);
    kasse->cmdBar_Click();
    const qint64 minus = letzteBuchung();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(), 3);

    // Per rate (gross, net, VAT in cents).
    struct Satz
    {
        double satz;
        qint64 brutto, netto, ust;
    };
    // 19 %: 1,01 + 8,33 - 9,99 - 50,00 = -50,65, net -42,56; 7 %: 1,00 + 7,49 = 8,49, net 7,93.
    const std::vector<Satz> gemischtSaetze = {{19, -5065, -4256, -809}, {7, 849, 793, 56}, {0, 250, 250, 0}};
    const struct
    {
        qint64 id;
        std::vector<Satz> saetze;
    } belege[] = {{gemischt, gemischtSaetze}, {plus, {{20, 3, 3, 0}}}, {minus, {{20, -3, -3, 0}}}};

    qint64 sumBrutto = 0, sumNetto = 0;
    std::map<double, Satz> proSatz;
    for (const auto &b : belege) {
        SCOPED_TRACE(b.id);
        qint64 brutto = 0, netto = 0;
        for (const Satz &s : b.saetze) {
            brutto += s.brutto;
            netto += s.netto;
            Satz &summe = proSatz[s.satz];
            summe.satz = s.satz;
            summe.brutto += s.brutto;
            summe.netto += s.netto;
            summe.ust += s.ust;
        }
        sumBrutto += brutto;
        sumNetto += netto;
        // The head.
        EXPECT_EQ(kopf(b.id, "Brutto"), cents(brutto));
        EXPECT_EQ(kopf(b.id, "Netto"), cents(netto));
        EXPECT_EQ(kopf(b.id, "Ust"), cents(brutto - netto));

        // The receipt content: rates above 0 in ascending order.
        const auto rs = buchung(b.id);
        ASSERT_TRUE(FillOposObject_KassenBeleg(*rs));
        const auto bon = gOpos->Printer()->Kassenbon();
        std::vector<Satz> erwartet;
        for (const Satz &s : b.saetze)
            if (s.satz > 0)
                erwartet.push_back(s);
        std::sort(erwartet.begin(), erwartet.end(), [](const Satz &l, const Satz &r) { return l.satz < r.satz; });
        ASSERT_EQ(bon->SteuerSatzCount(), qint32(erwartet.size()));
        for (std::size_t i = 0; i < erwartet.size(); ++i) {
            const auto item = bon->SteuerSatzItem(qint32(i + 1));
            EXPECT_EQ(item->GesamtBrutto(), cents(erwartet[i].brutto)) << erwartet[i].satz;
            EXPECT_EQ(item->GesamtNetto(), cents(erwartet[i].netto)) << erwartet[i].satz;
            EXPECT_EQ(item->GesamtSteuer(), cents(erwartet[i].ust)) << erwartet[i].satz;
        }

        // DATEV: per rate the signed amounts of the lines give the rate's gross.
        for (const Satz &s : b.saetze) {
            const ado::Variant datev = value(
                QStringLiteral("SELECT SUM(CASE WHEN Datev_SH='S' THEN -Datev_Umsatz ELSE Datev_Umsatz END) FROM "
                               "tbBuchungDetail WHERE BuchungID=? AND SteuerSatz=? AND EAN<>'ZWS';"),
                {b.id, s.satz});
            EXPECT_EQ(Currency::fromDouble(datev.toDouble(), RoundingMode::HalfAwayFromZero), cents(s.brutto)) << s.satz;
        }
    }
    // The printed receipt of the mixed sale.
    const QString text = vyxtest::PdfPages(sink->jobs().first().file).join(QString());
    for (const char *part : {"-39,66", "19,0% auf -42,56", "-8,09", "7,0% auf 7,93", "0,56", "-32,13", "-7,53"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << " in\n" << text.toStdString();

    // The closing of the till period holding the three receipts: cash figures and VAT groups.
    const qint32 period = kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value().toInt();
    ASSERT_TRUE(FillStruktur_KassenAbschluss(period, false));
    EXPECT_EQ(gKassenAbschluss.BARBrutto, cents(sumBrutto));
    EXPECT_EQ(gKassenAbschluss.BARNetto, cents(sumNetto));
    ASSERT_TRUE(FillOposObject_KassenAbschluss(false, false));
    const auto abschluss = gOpos->Printer()->KassenAbschluss();
    std::map<QString, Satz> gruppen;
    for (qint32 i = 1; i <= abschluss->SteuerSatzCount(); ++i) {
        const auto g = abschluss->SteuerSatzItem(i);
        gruppen[g->Key()] = {0, g->GesamtBrutto().raw() / 100, g->GesamtNetto().raw() / 100, g->GesamtSteuer().raw() / 100};
    }
    for (const auto &[satz, s] : proSatz) {
        const QString key = QStringLiteral("BAR %1%").arg(satz);
        ASSERT_TRUE(gruppen.count(key)) << key.toStdString();
        EXPECT_EQ(gruppen[key].brutto, s.brutto) << key.toStdString();
        EXPECT_EQ(gruppen[key].netto, s.netto) << key.toStdString();
        EXPECT_EQ(gruppen[key].ust, s.ust) << key.toStdString();
    }
}

// A 10 % customer of price group 3 buys and returns articles that allow a discount or not,
// with and without a running promotion: only a sold line that allows it and runs no promotion
// gets the discount; every other line stores Rabatt 0 with its price, and the receipt shows
// "Rabatt" under that one line only.
TEST_F(BelegAusgabeTest, TheDiscountIsRecordedAndPrintedOnlyWhereItWasGiven)
{
    struct Case
    {
        const char *ean;
        const char *name;
        bool erlaubt;
        bool rueckgabe;
        bool aktion;
        double rabatt;       // stored
        double einzelPreis;  // stored, net
        double originalPreis;
    };
    const Case cases[] = {
        {"8001", "Apfel", true, false, false, 10, 9, 10},
        {"8002", "Birne", false, false, false, 0, 10, 10},
        {"8003", "Kirsche", true, false, true, 0, 7, 10},
        {"8004", "Dattel", false, false, true, 0, 7, 10},
        {"8005", "Feige", true, true, false, 0, -10, -10},
        {"8006", "Mango", false, true, false, 0, -10, -10},
        {"8007", "Quitte", true, true, true, 0, -7, -10},
        {"8008", "Traube", false, true, true, 0, -7, -10},
    };
    for (const Case &c : cases) {
        ArtikelDaten a = artikelMit(c.ean, c.name, 5, 19);
        a.vk3 = 10;
        a.rabatt = c.erlaubt;
        artikel(a);
        if (c.aktion)
            preisAktion(QString::fromLatin1(c.ean), 7);
    }
    kunde(3, QStringLiteral("Hotel Seeblick"), 3, 10);
    kasse->LoadBestellungen();
    enter(QStringLiteral("KD3"));
    for (const Case &c : cases)
        enter(QString::fromLatin1(c.ean), QString::fromLatin1(c.rueckgabe ? "-1" : "2"));
    ASSERT_EQ(lineCount(), 8);
    kasse->cmdBar_Click();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(), 1);

    const QString bon = lastPrint();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const auto gespeichert = [this, &c](const char *column) {
            return value(QStringLiteral("SELECT %1 FROM tbBuchungDetail WHERE EAN=?;").arg(QLatin1String(column)),
                         {QString::fromLatin1(c.ean)})
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(gespeichert("Rabatt"), c.rabatt);
        EXPECT_NEAR(gespeichert("EinzelPreis"), c.einzelPreis, 1e-9);
        EXPECT_NEAR(gespeichert("OriginalPreis"), c.originalPreis, 1e-9);
        // The receipt text from this line's name to the next line's.
        const qsizetype from = bon.indexOf(QString::fromUtf8(c.name));
        ASSERT_GE(from, 0) << bon.toStdString();
        const qsizetype to = i + 1 < std::size(cases) ? bon.indexOf(QString::fromUtf8(cases[i + 1].name), from) : bon.size();
        ASSERT_GT(to, from) << bon.toStdString();
        EXPECT_EQ(bon.mid(from, to - from).contains(QStringLiteral("Rabatt")), c.rabatt > 0) << bon.toStdString();
    }
    EXPECT_EQ(bon.count(QStringLiteral("Rabatt")), 1) << bon.toStdString();
}

// A discounted line taken back through "Warenrückgabe": the return receipt prints the original
// price as the positive unit price it is, as the sale's receipt did.
TEST_F(BelegAusgabeTest, AReturnReceiptPrintsTheOriginalPriceAsAnAmount)
{
    artikel(artikelMit("8101", "Olivenöl", 7.98 / 1.19, 19));
    kunde(4, QStringLiteral("Feinkost Rehm"), 1, 15);
    enter(QStringLiteral("KD4"));
    enter(QStringLiteral("8101"), QStringLiteral("2"));
    const auto originalPreis = [] {
        const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = gOpos->Printer()->Kassenbon();
        return bon && bon->ArtikelCount() == 1 ? bon->ArtikelItem(1)->OriginalPreis() : Currency::fromWhole(-1);
    };
    kasse->cmdBar_Click();
    ASSERT_EQ(sink->jobs().size(), 1);
    const Currency verkauft = originalPreis();
    EXPECT_EQ(verkauft, cents(798));
    gAskForGutschein = false;
    modals.set(QStringLiteral("frmWarenRueckgabe"), [nr = value(QStringLiteral("SELECT BelegNr FROM tbBuchung;")).toString()](
                                                        QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBelegNr"))->setText(nr);
        vyxtest::click(dialog, QStringLiteral("cmdSearch"));
        vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevArtikel"))->setRow(1);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->DirectFunction(18);
    ASSERT_EQ(lineCount(), 1);
    kasse->cmdBar_Click();
    ASSERT_EQ(sink->jobs().size(), 2);
    EXPECT_TRUE(lastPrint().contains(QStringLiteral("-13,57"))) << "the return receipt refunds";
    EXPECT_EQ(originalPreis(), verkauft);
}

// The journal's two template buttons open the designer on the receipt and on the closing
// template; without the right the rights dialog comes first, and with the signing unit off
// in Austria only the closing template opens.
TEST_F(BelegAusgabeTest, TheJournalsTemplateDesigners)
{
    vyxtest::ScriptedEngineDialogs windows;
    QStringList designed;
    windows.designer = [&](print::DesignerRequest &request) { designed << QFileInfo(request.path).fileName(); };

    kasse->cmdJornalPageSetupQuittung_Click();
    kasse->cmdJornalPageSetupAbschluss_Click();
    ASSERT_EQ(designed.size(), 2);
    // The receipt template of the German TSE mode and the closing template.
    EXPECT_EQ(designed, (QStringList{QStringLiteral("QuittungTSE.lst"), QStringLiteral("Kassenabschluss.lst")}));

    // Without the right: the rights dialog, cancelled; nothing opens.
    gRechte.fill(false);
    int asked = 0;
    const auto cancelRights = [&asked] {
        vyxtest::whenModalOpens([&asked](QWidget *dialog) {
            ++asked;
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
    };
    cancelRights();
    kasse->cmdJornalPageSetupQuittung_Click();
    cancelRights();
    kasse->cmdJornalPageSetupAbschluss_Click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(designed.size(), 2);

    // RKSV on and the signing unit missing: the receipt template stays closed.
    gRechte.fill(true);
    gRKSVActive = true;
    dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("steht im Moment nicht zur Verfügung"),
                          platform::ui::vbOK);
    kasse->cmdJornalPageSetupQuittung_Click();
    kasse->cmdJornalPageSetupAbschluss_Click();
    gRKSVActive = false;
    ASSERT_EQ(designed.size(), 3);
    EXPECT_EQ(designed[2], QStringLiteral("Kassenabschluss.lst"));
}
