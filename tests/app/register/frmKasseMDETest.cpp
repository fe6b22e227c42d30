// Register order from a mobile device: the add-in object receives the register's settings in
// order and its lines follow the sale's own; without the add-in the sale stays. The add-in's
// register task prices scanned lines by the sale's rules, and direct function 20 takes a
// simulated scanner's items into the sale, which is then paid.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScannerCapture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include <CKasseBestellung.h>
#include <KasseBestellungTask.h>

#include <CColor.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;

// The key under which the register's add-in class is looked up. The tests swap or remove the class
// registered under it, so the form runs its normal path and only the object behind the key
// changes.
const QString ProgId = QStringLiteral("VyxMDEDaten.CKasseBestellung");

// The add-in as a test stands it in: writes down what it receives and adds one line.
class MdeDouble final : public VyxMDEDaten::CKasseBestellung
{
public:
    // The double keeps a reference to the caller's list, not a copy, so the list has to outlive
    // every double that is still called.
    explicit MdeDouble(QStringList &log) : m_log(log) {}
    // The method is const but still writes to the log, because constness does not extend through
    // the reference member. It hands out the same colour object each time, so what the register
    // sets on it is visible later in ShowDialog.
    std::shared_ptr<VyxUtils::CColor> Color() const override
    {
        m_log << QStringLiteral("Color");
        return m_color;
    }
    // Compares the pointers themselves: "main" is logged only for the very object in gConnection,
    // so handing over the order connection would show up as "other".
    void setADOConnection(const std::shared_ptr<ado::Connection> &c) override
    {
        m_log << QStringLiteral("ADOConnection %1").arg(c == gConnection ? "main" : "other");
    }
    void setRS_KasseBestellung(const std::shared_ptr<ado::Recordset> &rs) override
    {
        m_sale = rs;
        m_log << QStringLiteral("RS_KasseBestellung");
    }
    void setConfigFileName(const QString &f) override { m_log << QStringLiteral("ConfigFileName ") + f; }
    void setKundenNr(qint32 n) override { m_log << QStringLiteral("KundenNr %1").arg(n); }
    void setRabatt(double r) override { m_log << QStringLiteral("Rabatt %1").arg(r); }
    void setPreisGruppe(qint16 p) override { m_log << QStringLiteral("PreisGruppe %1").arg(p); }
    // The border style is read at the moment of the call, so the log entry also proves that the
    // colour object was set up before the dialog opened. The scanned line goes straight into
    // tbBestellung with SQL and not through the recordset that was handed over.
    void ShowDialog() override
    {
        m_log << QStringLiteral("ShowDialog %1").arg(m_color->SevBorderStyle());
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, WarenGruppe, Bezeichnung, BasisMenge, Menge, "
                                                 "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto) "
                                                 "VALUES ('MDE1', 'X', 'Gescannt', 1, 1, 19, 1, 1, 1, 1);"));
    }

private:
    QStringList &m_log;
    std::shared_ptr<VyxUtils::CColor> m_color = std::make_shared<VyxUtils::CColor>();
    std::shared_ptr<ado::Recordset> m_sale;
};

class MdeTest : public SaleTest
{
protected:
    // Runs even when an assertion has ended the test early. It matters after both kinds of change
    // to the registration: one test leaves no class under ProgId, another leaves a factory that
    // refers to a local list which is gone once the test body returns.
    void TearDown() override
    {
        // The add-in's own class again, for the next test.
        platform::com::RegisterClass(ProgId, [] { return std::make_shared<VyxMDEDaten::KasseBestellungTask>(); });
        SaleTest::TearDown();
    }
};

TEST_F(MdeTest, WithoutTheAddInTheSaleStays)
{
    // Has to come before the direct function is called, so that the lookup of ProgId finds no
    // class and the register takes its error path.
    platform::com::UnregisterClass(ProgId);
    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4001");
        artikel(a);
    }
    // One line is entered first so that the count at the end can tell a sale that was kept from
    // one that was emptied.
    enter(QStringLiteral("4001"));
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\n\n"
                                         "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                          platform::ui::vbOK);
    kasse->DirectFunction(20);
    // Nothing pending means the scripted message was really shown. Without this check a silent
    // return from the direct function would look like a pass.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(lineCount(), 1);
}

TEST_F(MdeTest, TheAddInGetsTheSettingsAndItsLinesFollow)
{
    QStringList log;
    // The factory captures the local list by reference and passes it to each double it makes, so
    // the test can read the calls after the register has released the add-in.
    platform::com::RegisterClass(ProgId, [&log] { return std::make_shared<MdeDouble>(log); });
    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4001");
        artikel(a);
    }
    enter(QStringLiteral("4001"));
    // The customer is written directly into the global, so no row in tbKunden is needed. The three
    // values differ, so a number passed to the wrong setter would change the log.
    gKasseKunde.KundenNr = 12;
    gKasseKunde.PreisGruppe = 2;
    gKasseKunde.Rabatt = 5;
    // The qualified name calls frmKasse's own implementation, even if the form type used by the
    // fixture overrides it.
    kasse->frmKasse::LoadMDEBestellung();
    // Comparing whole lists checks order, values and count at once: a setting passed twice, left
    // out or passed after ShowDialog fails here.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Color"), QStringLiteral("ADOConnection main"),
                                QStringLiteral("RS_KasseBestellung"), QStringLiteral("ConfigFileName ") + gFirmenPath + "config.ini",
                                QStringLiteral("KundenNr 12"), QStringLiteral("Rabatt 5"), QStringLiteral("PreisGruppe 2"),
                                QStringLiteral("ShowDialog 3")}));
    const std::vector<ado::Variant> eans = column("EAN");
    // Stops the test if the size is wrong, since the next two lines index into the vector.
    ASSERT_EQ(eans.size(), 2u);
    EXPECT_EQ(eans[0].toString(), QStringLiteral("4001"));
    EXPECT_EQ(eans[1].toString(), QStringLiteral("MDE1"));
}

// The register task without windows: records "EAN;Anzahl" booked into the open sale.
class KasseTaskTest : public MdeTest
{
protected:
    // Plays the register's part for the task: connection, open sale and customer settings first,
    // then the items, then the booking. Each call uses a fresh task but the same sale recordset,
    // so lines of successive calls add up in one sale. The result is the number of records that
    // were not booked.
    qint32 buche(const QStringList &records, qint32 kundenNr = 0, qint16 preisGruppe = 1, double rabatt = 0)
    {
        VyxMDEDaten::KasseBestellungTask task;
        task.setADOConnection(gConnection);
        task.setRS_KasseBestellung(kasse->RS_Bestellung);
        task.setConfigFileName(gFirmenPath + QStringLiteral("config.ini"));
        task.setKundenNr(kundenNr);
        task.setPreisGruppe(preisGruppe);
        task.setRabatt(rabatt);
        for (const QString &record : records) {
            const QStringList fields = record.split(QLatin1Char(';'));
            VyxMDEDaten::Item &item = task.MDE().items().Add(fields.at(0));
            item.EAN = fields.at(0);
            // A quantity that cannot be read becomes 0, and a record with quantity 0 is counted as
            // not booked.
            item.Anzahl = VyxMDEDaten::Item::ReadAnzahl(fields.at(1)).value_or(0.0);
        }
        task.BookItems();
        return task.ErrorCount();
    }
    // A column of the sale's lines of one EAN, in booking order.
    static std::vector<ado::Variant> spalte(const QString &ean, const char *column)
    {
        // The column name is put into the SQL text because a name cannot be a bound parameter, so
        // callers pass fixed names. The EAN is bound as a value.
        std::vector<ado::Variant> values;
        const auto rows = gOrderConnection->Execute(
            QStringLiteral("SELECT %1 FROM tbBestellung WHERE EAN = ? ORDER BY BestellID;").arg(QString::fromLatin1(column)),
            {ean});
        // With no recordset the loop is skipped and the result is empty, which callers notice
        // through their size checks or through zahl.
        for (; rows && !rows->Eof(); rows->MoveNext())
            values.push_back(rows->Fields(0).Value());
        return values;
    }
    // Reports a missing line as a test failure and returns 0 instead of reading past the end.
    // ADD_FAILURE is used because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    static double zahl(const QString &ean, const char *column, int index = 0)
    {
        const std::vector<ado::Variant> values = spalte(ean, column);
        if (index >= int(values.size())) {
            ADD_FAILURE() << "no line " << index << " of " << ean.toStdString();
            return 0;
        }
        return values[std::size_t(index)].toDouble();
    }
};

TEST_F(KasseTaskTest, ScannedLinesArePricedByTheSaleRules)
{
    // Articles start out not discountable, and each case then changes just the fields it is about.
    // A discount in the results therefore comes from an article that asked for it.
    const auto add = [this](const char *ean, auto adjust) {
        ArtikelDaten a;
        a.ean = QString::fromLatin1(ean);
        a.rabatt = false;
        adjust(a);
        artikel(a);
    };
    add("W1", [](ArtikelDaten &a) { a.rabatt = true; });
    add("W2", [](ArtikelDaten &a) { a.menge = 1000; a.vk1 = 12; });
    add("CENT", [](ArtikelDaten &a) { a.menge = 1000; a.vk1 = 12; });
    add("SIX", [](ArtikelDaten &a) { a.veMenge = 6; a.ekPreis = 6; });
    add("VE0", [](ArtikelDaten &a) { a.veMenge.reset(); a.ekPreis = 2.5; });
    add("AKT", [](ArtikelDaten &a) { a.rabatt = true; });
    add("ALT", [](ArtikelDaten &a) { a.rabatt = true; });
    add("NEG", [](ArtikelDaten &a) { a.rabatt = true; a.negativBuchung = true; a.vk1 = 5; a.ekPreis = 2; });
    add("PF", [](ArtikelDaten &a) { a.vk1 = 1; a.pfand = true; a.pfandVK = 0.25; });
    add("M0", [](ArtikelDaten &a) { a.menge = 0; });
    add("MN", [](ArtikelDaten &a) { a.menge.reset(); });
    // Starts and ends today, so both end dates have to count as part of the promotion.
    const qint32 aktionID = preisAktion(QStringLiteral("AKT"), 4, QDate::currentDate(), QDate::currentDate());
    preisAktion(QStringLiteral("ALT"), 4, QDate::currentDate().addDays(-5), QDate::currentDate().addDays(-1));
    kunde(7, QStringLiteral("Rabatt"), 1, 10);

    // Thirteen records, four of them refused, leave nine article lines. W1 appears twice on
    // purpose: the second record has quantity 0 and must not disturb the line booked by the first.
    const qint32 nichtGebucht = buche({"W1;3", "W2;250", "CENT;333", "SIX;1", "VE0;1", "AKT;1", "ALT;1", "NEG;1", "PF;6",
                                       "W1;0", "M0;1", "MN;1", "NIX;1"},
                                      7, 1, 10);
    EXPECT_EQ(nichtGebucht, 4) << "quantity 0, Menge 0 and Null, and the unknown code";

    struct Fall
    {
        const char *ean;
        double einzelBrutto, gesamtBrutto, gesamt, einzel, original, rabatt, ekPreis;
        bool aktion;
    };
    // W1: 10 less 10 % is 9,00 net, 10,71 gross, and three make 32,13. W2: 250 of 1000 at 14,28 is
    // 3,57. The discount column holds the customer's 10 even where the price was not reduced, as
    // for W2 or NEG; just the running promotion sets it to 0. The net unit price of CENT follows
    // from the rounded total: 4,00 / 0,333, about 12,012 and not 12.
    const Fall faelle[] = {
        // The two worked examples: discount 10 % on a discountable article; priced per 1000.
        {"W1", 10.71, 32.13, 27.00, 9.00, 10, 10, 0, false},
        {"W2", 14.28, 3.57, 3.00, 12.00, 12, 10, 0, false},
        // 333 of 1000 at 14,28 gross is 4,75524: stored to the cent.
        {"CENT", 14.28, 4.76, 4.00, 4.00 / 0.333, 12, 10, 0, false},
        // The purchase price per base quantity, and as stored without a packing quantity.
        {"SIX", 11.90, 11.90, 10.00, 10.00, 10, 10, 1, false},
        {"VE0", 11.90, 11.90, 10.00, 10.00, 10, 10, 2.5, false},
        // A promotion running today replaces the price and cancels the discount; one that
        // ended yesterday does not.
        {"AKT", 4.76, 4.76, 4.00, 4.00, 10, 0, 0, true},
        {"ALT", 10.71, 10.71, 9.00, 9.00, 10, 10, 0, false},
        // Booked negatively: no discount on the negative price, the purchase price negated.
        {"NEG", -5.95, -5.95, -5.00, -5.00, -5, 10, -2, false},
        {"PF", 1.19, 7.14, 6.00, 1.00, 1, 10, 0, false},
    };
    for (const Fall &f : faelle) {
        const QString ean = QString::fromLatin1(f.ean);
        SCOPED_TRACE(f.ean);
        // Exactly one line per code, which for W1 also shows that the record with quantity 0 left
        // nothing behind.
        ASSERT_EQ(spalte(ean, "EAN").size(), 1u);
        EXPECT_DOUBLE_EQ(zahl(ean, "EinzelPreisBrutto"), f.einzelBrutto);
        EXPECT_DOUBLE_EQ(zahl(ean, "GesamtPreisBrutto"), f.gesamtBrutto);
        EXPECT_DOUBLE_EQ(zahl(ean, "GesamtPreis"), f.gesamt);
        EXPECT_DOUBLE_EQ(zahl(ean, "EinzelPreis"), f.einzel);
        EXPECT_DOUBLE_EQ(zahl(ean, "OriginalPreis"), f.original);
        EXPECT_DOUBLE_EQ(zahl(ean, "Rabatt"), f.rabatt);
        EXPECT_DOUBLE_EQ(zahl(ean, "EKPreis"), f.ekPreis);
        EXPECT_EQ(spalte(ean, "IsPreisAktion").front().toBool(), f.aktion);
        EXPECT_EQ(spalte(ean, "KundenNr").front().toInt(), 7);
        EXPECT_EQ(spalte(ean, "Datum").front().toDate(), QDate::currentDate());
        EXPECT_EQ(spalte(ean, "SteuerSatz").front().toDouble(), 19);
    }
    EXPECT_EQ(spalte(QStringLiteral("AKT"), "AktionID").front().toInt(), aktionID);
    EXPECT_EQ(spalte(QStringLiteral("W1"), "Menge").front().toDouble(), 3);

    // The deposit article's line is followed by its deposit line, for the same customer.
    const std::vector<ado::Variant> eans = column("EAN");
    const auto pf = std::find_if(eans.begin(), eans.end(), [](const ado::Variant &v) { return v.toString() == "PF"; });
    ASSERT_NE(pf, eans.end());
    // The next line dereferences the element after PF, so it must exist.
    ASSERT_NE(pf + 1, eans.end());
    EXPECT_EQ((pf + 1)->toString(), QStringLiteral("401-Pfand"));
    const QString pfand = QStringLiteral("401-Pfand");
    // The figures fit rounding the gross unit price first: 0,25 net is 0,2975 gross, stored as
    // 0,30, and six make 1,80. The net total is taken back from that, 1,80 / 1,19 = 1,51, and so
    // is not 6 x 0,25 = 1,50.
    EXPECT_DOUBLE_EQ(zahl(pfand, "Menge"), 6);
    EXPECT_DOUBLE_EQ(zahl(pfand, "GesamtPreisBrutto"), 1.80);
    EXPECT_DOUBLE_EQ(zahl(pfand, "GesamtPreis"), 1.51);
    EXPECT_EQ(spalte(pfand, "KundenNr").front().toInt(), 7);
    // Nine article lines and the one deposit line.
    EXPECT_EQ(lineCount(), 10);

    const std::vector<QStringList> filed =
        mdetest::readErrorFile(env.documents() + QStringLiteral("/Error_KasseBestellung.csv"));
    // One leading row and one for each of the four refused records, in the order they were
    // scanned: W1 with quantity 0 comes first, the unknown code last.
    ASSERT_EQ(filed.size(), 5u);
    EXPECT_EQ(filed[1].mid(0, 2), QStringList({"W1", "0"}));
    EXPECT_EQ(filed[4].first(), QStringLiteral("NIX"));
}

TEST_F(KasseTaskTest, PriceGroupsFallBackToTheFirstPrice)
{
    ArtikelDaten leer;
    leer.ean = QStringLiteral("G");
    // A price of 0 counts as no price for the group, so group 3 has to get the first price, 10,
    // and not sell for nothing.
    leer.vk3 = 0;
    artikel(leer);
    ArtikelDaten voll;
    voll.ean = QStringLiteral("H");
    voll.vk2 = 8;
    voll.vk3 = 7;
    artikel(voll);
    struct Fall
    {
        qint16 gruppe;
        const char *ean;
        double preis;
    };
    const Fall faelle[] = {{2, "G", 10}, {3, "G", 10}, {1, "H", 10}, {2, "H", 8}, {3, "H", 7}};
    // Every booking adds one line to the same sale, and neither article has a deposit, so line i
    // belongs to case i in the comparison below.
    for (const Fall &f : faelle)
        EXPECT_EQ(buche({QString::fromLatin1(f.ean) + QStringLiteral(";1")}, 0, f.gruppe), 0);
    const std::vector<ado::Variant> preise = column("OriginalPreis");
    ASSERT_EQ(preise.size(), std::size(faelle));
    for (std::size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_DOUBLE_EQ(preise[i].toDouble(), faelle[i].preis) << faelle[i].ean << " group " << faelle[i].gruppe;
}

TEST_F(KasseTaskTest, ACustomerExemptFromVatGetsNetLinesWhereTheCompanyAllowsIt)
{
    ArtikelDaten a;
    a.ean = QStringLiteral("T");
    a.pfand = true;
    a.pfandVK = 0.25;
    artikel(a);
    kunde(8, QStringLiteral("Export"), 1, 0, false);
    kunde(9, QStringLiteral("Inland"));
    struct Fall
    {
        std::optional<QString> option;
        qint32 kundenNr;
        bool netto;
    };
    // Net lines need both conditions: the option set to 1 and a customer marked as exempt. The
    // cases take away one at a time: no option, a taxable customer, and a number without a
    // customer record, which is treated as taxable.
    const Fall faelle[] = {{std::nullopt, 8, false}, {QStringLiteral("1"), 8, true}, {QStringLiteral("1"), 9, false},
                           {QStringLiteral("1"), 4711, false}};
    for (const Fall &f : faelle) {
        // Set before each booking, because buche creates a new task that has to work with this
        // case's option.
        setConfig(QStringLiteral("GLOBAL"), QStringLiteral("EnabledTaxFreeAtKasse"), f.option);
        EXPECT_EQ(buche({QStringLiteral("T;2")}, f.kundenNr), 0);
    }
    // Each article line is followed by its deposit line, which goes net with it.
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        SCOPED_TRACE(i);
        const int artikelZeile = int(2 * i);
        const int pfandZeile = artikelZeile + 1;
        EXPECT_DOUBLE_EQ(line(artikelZeile, "SteuerSatz").toDouble(), faelle[i].netto ? 0 : 19);
        // The net total is 2 x 10 in every case. An exemption lowers the gross amount to the net
        // one, from 23,80 to 20, and leaves the net price alone.
        EXPECT_DOUBLE_EQ(line(artikelZeile, "GesamtPreis").toDouble(), 20);
        EXPECT_DOUBLE_EQ(line(artikelZeile, "GesamtPreisBrutto").toDouble(), faelle[i].netto ? 20 : 23.8);
        EXPECT_DOUBLE_EQ(line(artikelZeile, "EinzelPreisBrutto").toDouble(), faelle[i].netto ? 10 : 11.9);
        EXPECT_EQ(line(pfandZeile, "EAN").toString(), QStringLiteral("401-Pfand"));
        EXPECT_DOUBLE_EQ(line(pfandZeile, "SteuerSatz").toDouble(), faelle[i].netto ? 0 : 19);
        EXPECT_DOUBLE_EQ(line(pfandZeile, "GesamtPreis").toDouble(), 0.5);
        // Taxed, the deposit is 2 x 0,30, with the unit price already rounded up from 0,2975;
        // exempt, it is 2 x 0,25.
        EXPECT_DOUBLE_EQ(line(pfandZeile, "GesamtPreisBrutto").toDouble(), faelle[i].netto ? 0.5 : 0.6);
    }
}

TEST_F(MdeTest, DirectFunctionTwentyTakesTheScannersItemsIntoTheSaleThatIsThenPaid)
{
    gTSEActive = false;
    gAskPLZ = false;
    gShowTotalDialog = false;
    gMaxBetragValue = 9999;
    // Kept aside because the test clears this global for the payment and puts it back at the end,
    // so that later tests find it as before.
    const auto savedOpos = gOpos;
    gOpos.reset();
    ArtikelDaten w1;
    w1.ean = QStringLiteral("4001");
    artikel(w1);
    ArtikelDaten w2;
    w2.ean = QStringLiteral("4002");
    w2.menge = 1000;
    w2.vk1 = 12;
    w2.rabatt = false;
    artikel(w2);
    ArtikelDaten pf;
    pf.ean = QStringLiteral("4003");
    pf.vk1 = 1;
    pf.pfand = true;
    pf.pfandVK = 0.25;
    pf.rabatt = false;
    artikel(pf);
    kunde(7, QStringLiteral("Rabatt"), 1, 10);
    // The open sale's customer is set to match the record of customer 7, so the 10 % reaches the
    // task through the register's own settings.
    gKasseKunde.KundenNr = 7;
    gKasseKunde.Rabatt = 10;
    mdetest::ScannerCapture::configure(gFirmenPath + QStringLiteral("Config.ini"));
    mdetest::ScannerCapture capture({"4001;3;24.12.2008;14:05:30", "4002;250;24.12.2008;14:05:31",
                                     "4003;6;24.12.2008;14:05:32", "999;2.5;24.12.2008;14:05:33"});
    // Both dialogs are announced before the direct function runs, since it does not return until
    // they have been answered.
    capture.expectReadingDialog();
    const QString file = env.documents() + QStringLiteral("/Error_KasseBestellung.csv");
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n"
                                         "Diese wurden in die Datei '%1' geschrieben.\r\n\r\n"
                                         "Erfassen Sie diese Daten manuell in der Artikelverwaltung.")
                              .arg(file),
                          platform::ui::vbOK);
    kasse->DirectFunction(20);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(capture.scanner().acks(), 5);

    std::vector<QString> eans;
    for (const ado::Variant &v : column("EAN"))
        eans.push_back(v.toString());
    // The unknown code 999 leaves no line, and the deposit line directly follows its article.
    EXPECT_EQ(eans, (std::vector<QString>{"4001", "4002", "4003", "401-Pfand"}));
    // 32,13 + 3,57 + 7,14 + 1,80.
    EXPECT_EQ(total(), QStringLiteral("44,64"));
    const std::vector<QStringList> filed = mdetest::readErrorFile(file);
    ASSERT_EQ(filed.size(), 2u);
    // The quantity arrives with a decimal point and is filed with a comma; date and time are filed
    // as they were scanned.
    EXPECT_EQ(filed[1], QStringList({"999", "2,5", "24.12.2008", "14:05:33"}));

    // With gOpos cleared, paying brings up a message that names it. The sale is booked all the
    // same, as the stored gross amount shows.
    dialogs.expectMessage(QStringLiteral("gOpos"));
    kasse->cmdBar_Click();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toDouble(), 44.64);
    gOpos = savedOpos;
}

} // namespace
