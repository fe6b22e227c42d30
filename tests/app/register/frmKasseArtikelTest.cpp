// New lines of the sale: the article lookup with its prompts and prices, press and in-store
// codes, miscellaneous articles, promotions, deposit lines and the line as it is written.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDateTime>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;

const QString NotFound = QStringLiteral("Artikel konnte nicht gefunden werden...");

// Builds an article with just an EAN and a net price, leaving the rest at the defaults of
// ArtikelDaten. The tests count on a default rate of 19: a net 10 sells for 11,90.
ArtikelDaten artikelMit(const char *ean, double vk1 = 10)
{
    ArtikelDaten a;
    a.ean = QString::fromLatin1(ean);
    a.vk1 = vk1;
    return a;
}

class ArtikelTest : public SaleTest
{
protected:
    // Line indexes count from 0 here, while the rows of the sale grid count from 1.
    double value(int index, const char *column) { return line(index, column).toDouble(); }
};

// ---- Lookup and prices --------------------------------------------------------------------------

TEST_F(ArtikelTest, SignsOfReturnsNegativeArticlesAndPromotions)
{
    ArtikelDaten normal = artikelMit("1000", 10);
    normal.ekPreis = 4;
    artikel(normal);
    ArtikelDaten negativ = artikelMit("2000", 0.25);
    negativ.negativBuchung = true;
    artikel(negativ);
    struct Case
    {
        const char *name;
        const char *ean;
        const char *mal;
        bool aktion;
        double einzel;
        double gesamt;
        double original;
        double ek;
    };
    // The sign of a line is the sign of the multiplier, turned round once more for a negatively
    // booked article. For the return of 2 the unit is -10 and the total -20; 2000 gives -0.25, and
    // with -1 it gives +0.25. A promotion puts 8 in place of the price, but OriginalPreis keeps
    // the article's own price with the same sign.
    const Case cases[] = {
        {"sale", "1000", "", false, 10, 10, 10, 4},
        {"return", "1000", "-2", false, -10, -20, -10, -4},
        {"negative article", "2000", "", false, -0.25, -0.25, -0.25, 0},
        // Taken back, an article booked negatively charges what its entry credited.
        {"negative article returned", "2000", "-1", false, 0.25, 0.25, 0.25, 0},
        // A promotion changes the amount only: its price takes the same signs.
        {"sale in a promotion", "1000", "", true, 8, 8, 10, 4},
        {"return in a promotion", "1000", "-2", true, -8, -16, -10, -4},
        {"negative article in a promotion", "2000", "", true, -8, -8, -0.25, 0},
        {"negative article returned in a promotion", "2000", "-1", true, 8, 8, 0.25, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktion;"));
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        // 0 is also what the written line must hold in AktionID when no promotion applied, so one
        // comparison serves both kinds of case.
        const qint32 aktion = c.aktion ? preisAktion(QString::fromLatin1(c.ean), 8) : 0;
        enter(QString::fromLatin1(c.ean), QString::fromLatin1(c.mal));
        ASSERT_EQ(lineCount(), 1);
        EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), c.einzel);
        EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), c.gesamt);
        // The gross total is rounded to the cent, halves away from zero: -0.25 * 1.19 = -0.2975
        // becomes -0.30.
        EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), qRound64(c.gesamt * 1.19 * 100) / 100.0);
        EXPECT_DOUBLE_EQ(value(0, "OriginalPreis"), c.original);
        EXPECT_DOUBLE_EQ(value(0, "EKPreis"), c.ek);
        EXPECT_EQ(line(0, "IsPreisAktion").toBool(), c.aktion);
        EXPECT_EQ(line(0, "AktionID").toInt(), aktion);
    }
    // Empties entered once and then with -1: the second line takes the first back.
    gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail;"));
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    enter(QStringLiteral("2000"));
    // The first entry credits 0,30 and the second charges the same, so the sum must come back to
    // exactly zero, with no cent left from rounding.
    EXPECT_EQ(total(), QStringLiteral("-0,30"));
    enter(QStringLiteral("2000"), QStringLiteral("-1"));
    EXPECT_EQ(total(), QStringLiteral("0,00"));
}

TEST_F(ArtikelTest, LineTotalsAreStoredToTheCentAlikeForSalesAndReturns)
{
    // 1,485 comes to 1,49 and its return to -1,49: the return refunds to the cent what the sale
    // charged. The unit prices stay as computed.
    ArtikelDaten a = artikelMit("1000", 1.485);
    // With a rate of 0 net and gross are equal, so both totals show the rounding itself and no tax
    // effect.
    a.steuerSatz = 0;
    artikel(a);
    enter(QStringLiteral("1000"));
    enter(QStringLiteral("1000"), QStringLiteral("-1"));
    enter(QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), 1.485);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), 1.49);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), -1.49);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreis"), -1.49);
    // The total is the sum of the stored line totals.
    EXPECT_EQ(total(), QStringLiteral("1,49"));
}

TEST_F(ArtikelTest, PriceGroupsDiscountsAndQuantities)
{
    // This article has no second price and a third price of 0. Neither counts as a price: groups 2
    // and 3 both fall back to the first price, 10.
    ArtikelDaten a = artikelMit("1000", 10);
    a.vk3 = 0;
    artikel(a);
    ArtikelDaten b = artikelMit("2000", 10);
    b.vk2 = 12;
    b.vk3 = 13;
    artikel(b);
    // Its price of 2 is for 100 units, while it is purchased in packs of 1000 for 10. That
    // separates the base quantity of the price from the purchase unit.
    ArtikelDaten perHundred = artikelMit("3000", 2);
    perHundred.menge = 100;
    perHundred.veMenge = 1000;
    perHundred.ekPreis = 10;
    artikel(perHundred);
    struct Case
    {
        const char *name;
        int gruppe;
        double rabatt;
        const char *ean;
        const char *mal;
        double einzel;
        double gesamt;
    };
    // A quantity is divided by the base quantity before it is priced: 250 / 100 * 2 = 5. Without a
    // multiplier one base quantity is sold, which gives 2. Group 5 has no price of its own and
    // uses the first. The 10 percent discount turns 10 into 9 but leaves a return at -10.
    const Case cases[] = {
        {"group 2 with an empty second price", 2, 0, "1000", "", 10, 10},
        {"group 3 with a second price of 0", 3, 0, "1000", "", 10, 10},
        {"group 2", 2, 0, "2000", "", 12, 12},
        {"group 3", 3, 0, "2000", "", 13, 13},
        {"another group", 5, 0, "2000", "", 10, 10},
        {"customer discount", 1, 10, "1000", "", 9, 9},
        {"no discount on a return", 1, 10, "1000", "-1", -10, -10},
        {"per 100 g, 250 g sold", 1, 0, "3000", "250", 2, 5},
        {"per 100 g without a multiplier", 1, 0, "3000", "", 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
        // The customer is created anew with the group and discount of the case. The emptied sale
        // is then reloaded, so that no line of the case before is still held by the register.
        kunde(5, QStringLiteral("Gruppe"), c.gruppe, c.rabatt);
        kasse->LoadBestellungen();
        // Entering KD with a number picks the customer, so it must come before the article whose
        // price and discount depend on that customer.
        enter(QStringLiteral("KD5"));
        enter(QString::fromLatin1(c.ean), QString::fromLatin1(c.mal));
        ASSERT_EQ(lineCount(), 1);
        EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), c.einzel);
        EXPECT_DOUBLE_EQ(value(0, "GesamtPreis"), c.gesamt);
        EXPECT_DOUBLE_EQ(value(0, "Rabatt"), c.einzel < 0 ? 0 : c.rabatt);
        EXPECT_EQ(line(0, "KundenNr").toInt(), 5);
    }
    // The purchase price per base quantity: 10 for 1000 g is 1 per 100 g.
    EXPECT_DOUBLE_EQ(value(0, "EKPreis"), 1);
    // Both checks after the loop read the line left by its last case, so a case with article 3000
    // has to stay at the end of the table.
    EXPECT_DOUBLE_EQ(value(0, "BasisMenge"), 100);

    // A promotion line takes no customer discount.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    preisAktion(QStringLiteral("1000"), 7);
    kunde(6, QStringLiteral("Rabatt"), 1, 10);
    kasse->LoadBestellungen();
    enter(QStringLiteral("KD6"));
    enter(QStringLiteral("1000"));
    // The promotion price stays at 7; with the customer's 10 percent it would be 6.30.
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), 7);
    EXPECT_DOUBLE_EQ(value(0, "Rabatt"), 0);
}

TEST_F(ArtikelTest, ArticlesThatCannotBeSoldAreNotFound)
{
    // A pack quantity of 0 and a missing base quantity each make an existing article unsellable.
    // The cashier gets the same message as for 9999, which does not exist at all.
    ArtikelDaten ohneVE = artikelMit("1000");
    ohneVE.veMenge = 0;
    artikel(ohneVE);
    ArtikelDaten ohneMenge = artikelMit("2000");
    ohneMenge.menge.reset();
    artikel(ohneMenge);
    for (const char *ean : {"1000", "2000", "9999"}) {
        SCOPED_TRACE(ean);
        kasse->messages.clear();
        enter(QString::fromLatin1(ean));
        EXPECT_EQ(kasse->messages, QStringList{NotFound});
    }
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(ArtikelTest, ScanCodesFromEightCharactersAndTheChoiceAmongSeveral)
{
    ArtikelDaten scan = artikelMit("1000");
    scan.bezeichnung = QStringLiteral("Gescannt");
    scan.scanCodes = QStringLiteral("#5550123456789#7770000000001");
    artikel(scan);
    // "4711" is one article's EAN and another's PLU.
    ArtikelDaten ean = artikelMit("4711");
    ean.bezeichnung = QStringLiteral("Zahnpasta");
    artikel(ean);
    ArtikelDaten plu = artikelMit("8000");
    plu.plu = QStringLiteral("4711");
    plu.bezeichnung = QStringLiteral("Apfel");
    plu.zusatz1 = QStringLiteral("rot");
    artikel(plu);

    // These seven characters begin the first scan code and yet find nothing. With an eighth the
    // article is found, although the code is still incomplete, so eight is the shortest length
    // searched among the scan codes.
    enter(QStringLiteral("5550123"));
    EXPECT_EQ(lineCount(), 0);
    enter(QStringLiteral("55501234"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(0, "EAN").toString(), QStringLiteral("1000"));
    // A successful sale empties the input line, so the next scan does not get appended to this
    // code.
    EXPECT_EQ(kasse->input()->text(), QString());

    // The choice lists both by name; the one taken is sold.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Artikelauswahl"));
        auto *grid = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevResult"));
        ASSERT_EQ(grid->rowCount(), 2);
        // The additional text is joined to the name with a dash, and the rows are in order of
        // name: Apfel comes before Zahnpasta although it was inserted later.
        EXPECT_EQ(grid->CellText(1, QStringLiteral("Bezeichnung")), QStringLiteral("Apfel - rot"));
        EXPECT_EQ(grid->CellText(2, QStringLiteral("Bezeichnung")), QStringLiteral("Zahnpasta"));
        // Row 2 is taken because row 1 may be selected from the start: only a different row shows
        // that the choice decides what is sold.
        grid->setRow(2);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("4711"));
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(line(1, "EAN").toString(), QStringLiteral("4711"));

    // Cancelled, the code goes on through the other interpretations and is not found.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    kasse->messages.clear();
    enter(QStringLiteral("4711"));
    EXPECT_EQ(kasse->messages, QStringList{NotFound});
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(ArtikelTest, ReferencesAreFollowedOnSqlServerOnly)
{
    // ALT1 leads to 1000 although the stored target has blanks around it, so the target is
    // trimmed. KREIS1 and KREIS2 point at each other, the way back in lower case, so the circle
    // has to be recognised or end regardless of letter case.
    artikel(artikelMit("1000"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelReference (EAN, DestEAN) VALUES ('ALT1', ' 1000 '), "
                                        "('KREIS1', 'KREIS2'), ('KREIS2', 'kreis1');"));
    enter(QStringLiteral("ALT1"));
    EXPECT_EQ(lineCount(), 0);
    gSQLServerActive = true;
    enter(QStringLiteral("ALT1"));
    // The switch is a global and goes back before the ASSERT, since a failing ASSERT leaves the
    // test at once and would carry the setting into later tests.
    gSQLServerActive = false;
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(0, "EAN").toString(), QStringLiteral("1000"));
    // A chain back to a code already tried ends.
    gSQLServerActive = true;
    kasse->messages.clear();
    enter(QStringLiteral("KREIS1"));
    gSQLServerActive = false;
    EXPECT_EQ(kasse->messages, QStringList{NotFound});
}

// ---- Prompts ----------------------------------------------------------------------------------------

TEST_F(ArtikelTest, PriceWeightAndSerialNumberPrompts)
{
    ArtikelDaten preis = artikelMit("1000", 10);
    preis.preisAngabe = true;
    artikel(preis);
    ArtikelDaten kilo = artikelMit("2000", 8);
    kilo.wiegeWare = true;
    kilo.einheit = QStringLiteral("kg");
    kilo.steuerSatz = 7;
    artikel(kilo);
    ArtikelDaten geraet = artikelMit("3000", 100);
    geraet.snAngabe = true;
    artikel(geraet);

    // The gross price offered, 23,80 entered: net 20.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPreis"));
        EXPECT_EQ(field->text(), QStringLiteral("11,90"));
        field->setText(QStringLiteral("23,80"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("1000"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), 20);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 23.8);

    // The weight in the article's unit.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"));
        EXPECT_EQ(field->unitText(), QStringLiteral("kg"));
        // The weight field starts empty although a multiplier of 3 was typed: the multiplier is
        // not offered as the weight.
        EXPECT_EQ(field->text(), QString());
        field->setText(QStringLiteral("1,5"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("2000"), QStringLiteral("3"));
    ASSERT_EQ(lineCount(), 2);
    // The weight entered replaces the multiplier: 1.5 kg at 8 net is 12, and with 7 percent tax
    // 12.84.
    EXPECT_DOUBLE_EQ(value(1, "Menge"), 1.5);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), 12.84);

    // A serial number for one item, whatever the multiplier; -1 on a return.
    const auto serial = [](const char *number) {
        // Each call arms the reaction to one dialog, so it is repeated before every entry. The
        // pointer is captured by value because the reaction runs after serial() has returned.
        vyxtest::whenModalOpens([number](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevSerienNummer"))
                ->setText(QString::fromLatin1(number));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    };
    serial("SN-1");
    enter(QStringLiteral("3000"), QStringLiteral("3"));
    serial("SN-2");
    enter(QStringLiteral("3000"), QStringLiteral("-2"));
    ASSERT_EQ(lineCount(), 4);
    // A serial number identifies a single item, so the 3 typed becomes 1 and the -2 becomes -1.
    // Only the sign of the multiplier survives.
    EXPECT_DOUBLE_EQ(value(2, "Menge"), 1);
    EXPECT_EQ(line(2, "SerienNummer").toString(), QStringLiteral("SN-1"));
    EXPECT_DOUBLE_EQ(value(3, "Menge"), -1);
    EXPECT_DOUBLE_EQ(value(3, "GesamtPreis"), -100);

    // Cancelled prompts add nothing.
    const auto cancel = [] {
        vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    };
    kasse->messages.clear();
    // Three prompts are cancelled in turn. Without a price or a weight the article counts as not
    // found, while a missing serial number has a message of its own.
    cancel();
    enter(QStringLiteral("1000"));
    cancel();
    enter(QStringLiteral("2000"));
    cancel();
    enter(QStringLiteral("3000"));
    EXPECT_EQ(kasse->messages, (QStringList{NotFound, NotFound, "Keine Seriennummer angegeben."}));
    EXPECT_EQ(lineCount(), 4);
}

// A weighed line in the sale grid shows its quantity with its unit and its unit price as the
// price per unit; a counted line shows neither.
TEST_F(ArtikelTest, AWeighedLineShowsItsUnitAndThePricePerUnit)
{
    struct Case
    {
        const char *name;
        const char *einheit;
        double basis;      // the article's base quantity, the price is per it
        double brutto;     // gross price per base quantity
        bool wiegeWare;
        const char *gewicht; // typed into the weight dialog (or the quantity for a counted one)
        const char *menge;
        const char *einzelPreis;
        const char *gesamtPreis;
    };
    // Both weighed cases reach the same amount by different units: 24.90 * 0.35 and 2.49 * 350 /
    // 100 are both 8.715, shown as 8,72. Kilograms are shown with three decimals and grams with
    // none. The base quantity appears in the unit price only where it is not 1, as in "€/100 g".
    const Case cases[] = {
        {"cheese per kg", "kg", 1, 24.90, true, "0,35", "0,350 kg", "24,90 €/kg", "8,72 €"},
        {"ham per 100 g", "g", 100, 2.49, true, "350", "350 g", "2,49 €/100 g", "8,72 €"},
        {"a counted shirt", "Stück", 1, 11.90, false, "2", "2", "11,90 €", "23,80 €"},
    };
    auto *grid = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevBestellung"));
    ASSERT_NE(grid, nullptr);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString ean = QString::number(5000 + n);
        // Articles store net prices, so the gross price of the case is divided by 1.07. The
        // temporary Latin-1 bytes last until the end of this statement, and artikelMit copies them
        // into a QString.
        ArtikelDaten a = artikelMit(ean.toLatin1().constData(), c.brutto / 1.07);
        a.einheit = QString::fromLatin1(c.einheit);
        a.menge = c.basis;
        a.steuerSatz = 7;
        a.wiegeWare = c.wiegeWare;
        artikel(a);
        // A weighed article gets its quantity from the dialog and is entered without a multiplier.
        // For the counted one the same table column is typed as the multiplier.
        if (c.wiegeWare) {
            vyxtest::whenModalOpens([&c](QWidget *dialog) {
                vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevMenge"))
                    ->setText(QString::fromUtf8(c.gewicht));
                vyxtest::click(dialog, QStringLiteral("cmdOK"));
            });
            enter(ean);
        } else {
            enter(ean, QString::fromUtf8(c.gewicht));
        }
        // n is raised within the comparison, so afterwards it is both the number of lines and the
        // grid row, counted from 1, of the line just added.
        ASSERT_EQ(lineCount(), ++n);
        EXPECT_EQ(grid->CellText(n, QStringLiteral("Menge")), QString::fromUtf8(c.menge));
        EXPECT_EQ(grid->CellText(n, QStringLiteral("EinzelPreisBrutto")), QString::fromUtf8(c.einzelPreis));
        EXPECT_EQ(grid->CellText(n, QStringLiteral("GesamtPreisBrutto")), QString::fromUtf8(c.gesamtPreis));
    }
}

// ---- Codes that carry their price ---------------------------------------------------------------

TEST_F(ArtikelTest, PressCodes)
{
    // The press codes are recognised only with this option on. It is a global, which the end of
    // the test switches off again to check the opposite.
    gVMPInstalled = true;
    struct Case
    {
        const char *code;
        const char *mal;
        double satz; // 0: no press code
        double brutto;
    };
    // The first three digits decide the rate: 419 and 439 give 7, 414 and 434 give 19, and 420 is
    // no press code. The four digits before the last are the gross price in cents: in
    // 4191234501950 they are 0195, so 1.95, and three copies at that price cost 5.85. A price of 0
    // still makes a line. Codes of 12 or 14 digits are not accepted.
    const Case cases[] = {
        {"4191234501950", "", 7, 1.95},
        {"4141234501950", "", 19, 1.95},
        {"4391234500000", "", 7, 0},
        {"4341234501950", "3", 19, 5.85},
        {"4191234501950", "-1", 7, -1.95},
        {"4201234501950", "", 0, 0},
        {"419123450195", "", 0, 0},
        {"41912345019500", "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " * " + c.mal);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        enter(QString::fromLatin1(c.code), QString::fromLatin1(c.mal));
        // These codes must leave the sale empty, so there is no line whose fields could be read.
        if (c.satz == 0) {
            EXPECT_EQ(lineCount(), 0);
            continue;
        }
        ASSERT_EQ(lineCount(), 1);
        EXPECT_EQ(line(0, "Bezeichnung").toString(), QStringLiteral("Zeitung"));
        EXPECT_EQ(line(0, "Konto").toString(), QStringLiteral("401-Presse"));
        EXPECT_DOUBLE_EQ(value(0, "SteuerSatz"), c.satz);
        EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), c.brutto);
        EXPECT_FALSE(line(0, "IsSNAngabe").toBool());
    }
    // Without the press option the code is none.
    gVMPInstalled = false;
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    enter(QStringLiteral("4191234501950"));
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(ArtikelTest, InStorePriceCodes)
{
    // Articles whose EAN starts with "@@" are templates for codes that begin with the digits after
    // it. "@@21", "@@2" and "@@" overlap on purpose, to show which of several matching templates
    // wins.
    ArtikelDaten lang = artikelMit("@@21");
    lang.bezeichnung = QStringLiteral("Wurst");
    lang.steuerSatz = 7;
    lang.veMenge = 2;
    lang.ekPreis = 3;
    artikel(lang);
    ArtikelDaten kurz = artikelMit("@@2");
    kurz.bezeichnung = QStringLiteral("Käse");
    artikel(kurz);
    ArtikelDaten leer = artikelMit("@@");
    leer.bezeichnung = QStringLiteral("Hausware");
    artikel(leer);
    ArtikelDaten pfand = artikelMit("@@9");
    pfand.bezeichnung = QStringLiteral("Leergut");
    pfand.negativBuchung = true;
    artikel(pfand);
    // An article whose EAN holds "@@" elsewhere is none.
    artikel(artikelMit("A@@5"));
    struct Case
    {
        const char *code;
        const char *mal;
        const char *name;
        double einzel;
        double brutto;
    };
    // The longest matching template is taken: 21... finds Wurst, 22... only "@@2" and thus Käse,
    // and 5... only the bare "@@", Hausware. The four digits before the last are the gross price
    // in cents, 1234 for 12.34, and the net price follows from the template's rate. 9000000001005
    // carries 0100, so 1.00, booked negatively by its template and positive again when returned.
    // Codes must have 13 digits.
    const Case cases[] = {
        {"2100000012345", "", "Wurst", 12.34 / 1.07, 12.34},
        {"2200000012345", "2", "Käse", 12.34 / 1.19, 24.68},
        {"5000000012345", "", "Hausware", 12.34 / 1.19, 12.34},
        {"9000000001005", "", "Leergut", -1 / 1.19, -1},
        {"9000000001005", "-1", "Leergut", 1 / 1.19, 1},
        {"210000001234", "", nullptr, 0, 0},
        {"21000000123456", "", nullptr, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " * " + c.mal);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        enter(QString::fromLatin1(c.code), QString::fromLatin1(c.mal));
        if (!c.name) {
            EXPECT_EQ(lineCount(), 0);
            continue;
        }
        ASSERT_EQ(lineCount(), 1);
        EXPECT_EQ(line(0, "Bezeichnung").toString(), QString::fromUtf8(c.name));
        // The line keeps the code as scanned and not the template's EAN, so the price it carries
        // can still be read from it.
        EXPECT_EQ(line(0, "EAN").toString(), QString::fromLatin1(c.code));
        EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), c.einzel);
        EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), c.brutto);
    }
    // The purchase price per piece comes from the purchase unit.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    enter(QStringLiteral("2100000012345"));
    // The template costs 3 for a purchase unit of 2, so one piece costs 1.5.
    EXPECT_DOUBLE_EQ(value(0, "EKPreis"), 1.5);
}

TEST_F(ArtikelTest, MiscellaneousArticles)
{
    struct Case
    {
        const char *text;
        const char *mal;
        const char *satz; // the rate typed in the dialog; nullptr: cancelled
        double vk;
        double brutto;
    };
    // A typed amount with a comma is the gross price of one piece. The net price comes from the
    // rate chosen in the dialog: 12.50 / 1.19, or the full 5 at a rate of 0. A negative multiplier
    // turns the sign: -5 / 1.07 per piece and -10 gross for two.
    const Case cases[] = {
        {"12,50", "", "19,0", 12.5 / 1.19, 12.5},
        {"2,50", "3", "19,0", 2.5 / 1.19, 7.5},
        {"5,00", "", "0,0", 5, 5},
        {"5,00", "-2", "7,0", -5 / 1.07, -10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " * " + c.mal);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        // Converted before the dialog opens and captured by value, so the reaction holds its own
        // copy of the rate.
        const QString satz = QString::fromLatin1(c.satz);
        vyxtest::whenModalOpens([satz](QWidget *dialog) {
            auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"));
            EXPECT_EQ(field->text(), QStringLiteral("Diverser Artikel"));
            EXPECT_EQ(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevSteuerSatz"))->text(),
                      QStringLiteral("19,0"));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevSteuerSatz"))->setText(satz);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        enter(QString::fromLatin1(c.text), QString::fromLatin1(c.mal));
        ASSERT_EQ(lineCount(), 1);
        EXPECT_EQ(line(0, "EAN").toString(), QStringLiteral("401-Diverses"));
        EXPECT_EQ(line(0, "Konto").toString(), QStringLiteral("401-Diverses"));
        EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), c.vk);
        EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), c.brutto);
    }
    // 0,00 is no amount: the text goes on as a code.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    kasse->messages.clear();
    // An amount of zero must not open the dialog. No reaction is armed for this entry, and the
    // text ends in the message for unknown codes.
    enter(QStringLiteral("0,00"));
    EXPECT_EQ(kasse->messages, QStringList{NotFound});
    // A cancelled dialog: the text is tried as a code and not found.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    kasse->messages.clear();
    enter(QStringLiteral("3,00"));
    EXPECT_EQ(kasse->messages, QStringList{NotFound});
    EXPECT_EQ(lineCount(), 0);
}

// ---- Promotions and deposit lines ---------------------------------------------------------------

TEST_F(ArtikelTest, APromotionRunsFromItsFirstToTheEndOfItsLastDay)
{
    artikel(artikelMit("1000", 10));
    // All dates are reckoned from the current day, so the table stays valid whenever the test
    // runs.
    const QDate today = QDate::currentDate();
    struct Case
    {
        const char *name;
        QDateTime beginn;
        QDateTime ende;
        bool running;
    };
    // Only the days count, not the times. An end at 00:00 or 00:00:01 today still covers the whole
    // of today, and a beginning at 23:00 today already applies in the morning. Yesterday 23:59 is
    // over and tomorrow 00:00 has not begun, so both sell at the normal 10.
    const Case cases[] = {
        {"ends today in the morning", QDateTime(today.addDays(-3), QTime(0, 0)), QDateTime(today, QTime(0, 0, 1)), true},
        {"ends today at midnight", QDateTime(today.addDays(-3), QTime(0, 0)), QDateTime(today, QTime(0, 0)), true},
        {"begins today in the evening", QDateTime(today, QTime(23, 0)), QDateTime(today.addDays(2), QTime(0, 0)), true},
        {"ended yesterday", QDateTime(today.addDays(-3), QTime(0, 0)), QDateTime(today.addDays(-1), QTime(23, 59)), false},
        {"begins tomorrow", QDateTime(today.addDays(1), QTime(0, 0)), QDateTime(today.addDays(3), QTime(0, 0)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktion;"));
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        // Written directly instead of through preisAktion(), because each case needs its own
        // beginning and end.
        gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) VALUES (1, 'A', ?, ?);"),
                             {c.beginn, c.ende});
        gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) VALUES (1, '1000', 5);"));
        enter(QStringLiteral("1000"));
        EXPECT_DOUBLE_EQ(value(0, "EinzelPreis"), c.running ? 5 : 10);
    }
    // Two running promotions of one EAN: the lowest row.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    // The promotion left over from the last case begins tomorrow and takes no part. Of the two new
    // ones the first wins with its price of 6, although the second is cheaper at 4.
    const qint32 first = preisAktion(QStringLiteral("1000"), 6);
    preisAktion(QStringLiteral("1000"), 4);
    enter(QStringLiteral("1000"));
    EXPECT_EQ(line(0, "AktionID").toInt(), first);
}

TEST_F(ArtikelTest, DepositLinesFollowTheirArticleWithTheSalesCustomer)
{
    ArtikelDaten flasche = artikelMit("1000", 1);
    flasche.pfand = true;
    flasche.pfandVK = 0.25;
    artikel(flasche);
    // Marked as a deposit article but without a deposit price, so it must not bring a deposit line
    // with it.
    ArtikelDaten ohne = artikelMit("2000", 1);
    ohne.pfand = true;
    artikel(ohne);
    kunde(1002, QStringLiteral("Kiosk"));
    enter(QStringLiteral("KD1002"));

    enter(QStringLiteral("1000"), QStringLiteral("6"));
    enter(QStringLiteral("2000"));
    enter(QStringLiteral("1000"), QStringLiteral("-6"));
    // The five lines are article, deposit, article 2000 on its own, returned article and returned
    // deposit. Each deposit line directly follows the article it belongs to.
    ASSERT_EQ(lineCount(), 5);
    const auto eans = column("EAN");
    EXPECT_EQ(eans[1].toString(), QStringLiteral("401-Pfand"));
    EXPECT_EQ(eans[2].toString(), QStringLiteral("2000"));
    EXPECT_EQ(eans[4].toString(), QStringLiteral("401-Pfand"));
    EXPECT_EQ(line(1, "Bezeichnung").toString(), QStringLiteral("Pfand Artikel"));
    EXPECT_DOUBLE_EQ(value(1, "Menge"), 6);
    // The deposit is rounded per piece first: 0.25 * 1.19 = 0.2975 becomes 0.30 gross, and six
    // make 1.80. The net total is worked back from that, 1.80 / 1.19 = 1.51, and the net unit
    // price is 1.51 / 6, not 0.25. The return mirrors the same amounts.
    EXPECT_DOUBLE_EQ(value(1, "EinzelPreisBrutto"), 0.3);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), 1.8);
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreis"), 1.51);
    EXPECT_DOUBLE_EQ(value(1, "EinzelPreis"), 1.51 / 6);
    EXPECT_DOUBLE_EQ(value(4, "GesamtPreisBrutto"), -1.8);
    EXPECT_DOUBLE_EQ(value(4, "GesamtPreis"), -1.51);
    // Every line carries the sale's customer, the deposit lines too.
    for (const ado::Variant &nr : column("KundenNr"))
        EXPECT_EQ(nr.toInt(), 1002);
}

// A customer not liable to VAT buys the deposit as he buys the article: net, rate 0.
TEST_F(ArtikelTest, ATaxFreeCustomersDepositLineCarriesNoVat)
{
    ArtikelDaten flasche = artikelMit("1000", 1);
    flasche.pfand = true;
    flasche.pfandVK = 0.25;
    artikel(flasche);
    // The last argument makes this customer not liable to VAT. That has an effect only together
    // with gEnabledTaxFreeAtKasse, set on the next line.
    kunde(7, QStringLiteral("Botschaft"), 1, 0, false);
    gEnabledTaxFreeAtKasse = true;
    enter(QStringLiteral("KD7"));
    enter(QStringLiteral("1000"), QStringLiteral("6"));
    ASSERT_EQ(lineCount(), 2);
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        EXPECT_DOUBLE_EQ(value(index, "SteuerSatz"), 0);
        EXPECT_DOUBLE_EQ(value(index, "GesamtPreisBrutto"), value(index, "GesamtPreis"));
        EXPECT_DOUBLE_EQ(value(index, "EinzelPreisBrutto"), value(index, "EinzelPreis"));
    }
    // The same net amount as a customer liable to VAT pays, 1.51 and not 6 * 0.25 = 1.50. Together
    // with 6 for the bottles the sale comes to 7,51.
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreis"), 1.51);
    EXPECT_EQ(total(), QStringLiteral("7,51"));
    // With the option off the same customer pays VAT on both.
    gEnabledTaxFreeAtKasse = false;
    enter(QStringLiteral("1000"), QStringLiteral("6"));
    ASSERT_EQ(lineCount(), 4);
    EXPECT_DOUBLE_EQ(value(3, "SteuerSatz"), 19);
    EXPECT_DOUBLE_EQ(value(3, "GesamtPreisBrutto"), 1.8);
}

TEST_F(ArtikelTest, ALineThatIsNotSavedGetsNoDepositLine)
{
    ArtikelDaten flasche = artikelMit("1000", 1);
    flasche.pfand = true;
    flasche.pfandVK = 0.25;
    artikel(flasche);
    // A column the sale's recordset lacks makes the line's save fail.
    gSettingsConnection->Execute(QStringLiteral("DELETE FROM tbFieldsBestellung WHERE FieldName='FileName';"));
    // The field list is built again before the lines are loaded, so the recordset opened by the
    // second call is the one without the FileName column.
    kasse->LoadSQLFieldListBestellung();
    kasse->LoadBestellungen();
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Modul:\t\tfrmKasse.AddBestellung"));
    enter(QStringLiteral("1000"));
    // Neither line may remain: a deposit without its article would charge the customer for
    // nothing.
    EXPECT_EQ(lineCount(), 0);
}

// ---- The line as written ---------------------------------------------------------------------------

TEST_F(ArtikelTest, TaxFreeCustomersAndTickets)
{
    artikel(artikelMit("1000", 10));
    ArtikelDaten ticket = artikelMit("2000", 5);
    ticket.gruppe = QStringLiteral("Tickets");
    artikel(ticket);
    kunde(7, QStringLiteral("Botschaft"), 1, 0, false);

    gEnabledTaxFreeAtKasse = true;
    enter(QStringLiteral("KD7"));
    enter(QStringLiteral("1000"));
    kasse->cmdZwischenSumme_Click();
    ASSERT_EQ(lineCount(), 2);
    EXPECT_DOUBLE_EQ(value(0, "SteuerSatz"), 0);
    EXPECT_DOUBLE_EQ(value(0, "EinzelPreisBrutto"), 10);
    EXPECT_DOUBLE_EQ(value(0, "GesamtPreisBrutto"), 10);
    // The subtotal line keeps its amount.
    EXPECT_DOUBLE_EQ(value(1, "GesamtPreisBrutto"), 10);
    // With the option off the same customer pays VAT.
    gEnabledTaxFreeAtKasse = false;
    enter(QStringLiteral("1000"));
    // The rate is decided when a line is added: the third line has 19 percent, 11.90, although the
    // same customer's first line was written without tax.
    EXPECT_DOUBLE_EQ(value(2, "GesamtPreisBrutto"), 11.9);

    // Tickets are offered for the ticket group in any letter case, once they can be printed.
    gAutoDruckWarenGruppe = QStringLiteral("TICKETS");
    kasse->ticketsPossible = true;
    {
        // The script lives only in this block and holds exactly two answers, one for each of the
        // tickets entered inside it.
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Ticketdruck"), QStringLiteral("die Tickets drucken"), platform::ui::vbNo);
        dialogs.expectMessage(QStringLiteral("Ticketdruck"), QStringLiteral("die Tickets drucken"), platform::ui::vbYes);
        enter(QStringLiteral("2000"));
        enter(QStringLiteral("2000"));
    }
    // The question came twice and was answered once with No and once with Yes, so one print call
    // is expected.
    EXPECT_EQ(kasse->calls.count(QStringLiteral("PrintTicket")), 1);
    // Until then the question is not asked.
    kasse->ticketsPossible = false;
    enter(QStringLiteral("2000"));
    // Three lines from before and three tickets: the ticket is sold whether it is printed,
    // declined or not offered at all.
    EXPECT_EQ(lineCount(), 6);
    // The group name is a global and would otherwise make later tests ask about tickets.
    gAutoDruckWarenGruppe.clear();
}

// The demo shop of the shipped template, sold at the register: every article's gross price is
// a whole cent, and one, two and three of it cost exactly one, two and three times that price.
class DemoPreiseTest : public SaleTest
{
protected:
    void SetUp() override
    {
        // The flag is set before the base set-up runs, because that is where the demo data is to
        // be loaded.
        m_demoData = true;
        SaleTest::SetUp();
    }
};

TEST_F(DemoPreiseTest, EveryDemoArticleCostsNTimesItsShelfPrice)
{
    QStringList eans;
    for (const auto rows = gConnection->Execute(QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN;")); !rows->Eof();
         rows->MoveNext())
        eans << rows->Fields(0).Value().toString();
    ASSERT_EQ(eans.size(), 50);
    // All articles go into one sale, each with the multipliers 1, 2 and 3, so 50 articles make the
    // 150 lines checked below. The sale is never emptied in between.
    for (const QString &ean : std::as_const(eans)) {
        for (int n = 1; n <= 3; ++n)
            enter(ean, QString::number(n));
    }
    ASSERT_EQ(lineCount(), 150);
    const std::vector<ado::Variant> codes = column("EAN");
    const std::vector<ado::Variant> mengen = column("Menge");
    const std::vector<ado::Variant> preise = column("EinzelPreisBrutto");
    const std::vector<ado::Variant> zeilen = column("GesamtPreisBrutto");
    // The four vectors come from the same sale in the same line order, so one index addresses the
    // same line in all of them.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const double preis = preise[i].toDouble();
        const double cents = preis * 100;
        // The price passed through a double, so a small tolerance separates binary noise from a
        // real fraction of a cent.
        const bool ganzerCent = std::fabs(cents - std::round(cents)) < 1e-6;
        // A raw Currency value counts ten-thousandths, hence the factor 100 on cents: a price of
        // 1.99 is 199 cents and 19900 raw.
        const Currency regal = Currency::fromRaw(qint64(std::llround(cents)) * 100);
        const Currency zeile = Currency::fromDouble(zeilen[i].toDouble(), RoundingMode::HalfEven);
        const qint64 n = mengen[i].toLongLong();
        // The comparison runs on whole raw units, so it tolerates no deviation: three pieces at
        // 19900 must be exactly 59700, that is 5.97.
        EXPECT_TRUE(ganzerCent && zeile == Currency::fromRaw(regal.raw() * n)) << codes[i].toString().toStdString() << " x" << n << ": price " << preis << ", line "
                           << zeilen[i].toDouble();
    }
}

} // namespace
