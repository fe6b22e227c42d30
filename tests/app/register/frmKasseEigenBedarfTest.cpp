// Own consumption: the sale's stock-kept lines move the stock with the typed booking text, all
// or nothing, and the sale is emptied; nothing is posted.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <Error.h>

#include <gtest/gtest.h>

namespace {

using registertest::SaleTest;

// Three articles cover the cases: 4001 and 4002 are stock-kept with 10 and 5 in stock, 4003 is not
// stock-kept but still has 7 on record. Sale lines go straight into the order database, and stock
// is read back from the article table.
class EigenBedarfTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        {
            registertest::ArtikelDaten a;
            a.ean = QStringLiteral("4001");
            a.lager = true;
            a.istBestand = 10;
            artikel(a);
        }
        {
            registertest::ArtikelDaten a;
            a.ean = QStringLiteral("4002");
            a.lager = true;
            a.istBestand = 5;
            artikel(a);
        }
        {
            registertest::ArtikelDaten a;
            a.ean = QStringLiteral("4003");
            a.lager = false;
            a.istBestand = 7;
            artikel(a);
        }
    }
    void TearDown() override
    {
        // The probe is global and may hold a reference to a local variable of the finished test,
        // so it must be gone before another test books stock.
        mdlDezuzorurodu50::Internal::SetLagerBewegungProbe({});
        SaleTest::TearDown();
    }

    // The unit price is 1, so the quantity also serves as both totals. The line carries its own
    // stock flag, stored as -1 or 0, which the tests keep in step with the article's.
    static void addLine(const QString &ean, double menge, bool lager)
    {
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, WarenGruppe, Bezeichnung, BasisMenge, Menge, "
                                                 "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, "
                                                 "IsLager) VALUES (?, 'X', ?, 1, ?, 19, 1, 1, ?, ?, ?);"),
                                  {ean, ean, menge, menge, menge, lager ? -1 : 0});
    }
    // The rows must be in the table before the register loads them. The double's line count is
    // then set once by hand and does not follow later changes, even when the sale is emptied.
    void sale(std::initializer_list<std::tuple<const char *, double, bool>> lines)
    {
        for (const auto &[ean, menge, lager] : lines)
            addLine(QString::fromLatin1(ean), menge, lager);
        kasse->LoadBestellungen();
        kasse->lines = lineCount();
    }
    // Answers the booking text prompt with text, or cancels it.
    static void buchungsText(std::optional<QString> text)
    {
        // Must be called before the booking, because the prompt blocks inside it. The text is
        // captured by value, since the handler runs after this function has returned.
        vyxtest::whenModalOpens([text](QWidget *dialog) {
            if (!text) {
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
                return;
            }
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEingabe"))->setText(*text);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
    double bestand(const char *ean)
    {
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {QString::fromLatin1(ean)}).toDouble();
    }
    int protokolle() { return value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll;")).toInt(); }
};

TEST_F(EigenBedarfTest, StockMovesWithTheBookingTextAndTheSaleIsEmptied)
{
    // Leaves only this booking's entries in the protocol, so that they can be counted.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelLagerProtokoll;"));
    sale({{"4001", 3, true}, {"4002", -2, true}, {"4003", 4, false}});
    // Taken before the booking, so that the last check compares against the count at that moment
    // and not a fixed number.
    const int belege = value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt();
    buchungsText(QStringLiteral("Kaffeeküche"));
    kasse->GetEigenBedarf();

    // Stock falls by the line's quantity: 10 - 3 = 7 for 4001, and 5 - (-2) = 7 for the negative
    // line of 4002. 4003 keeps its 7 although four were in the sale.
    EXPECT_DOUBLE_EQ(bestand("4001"), 7);
    EXPECT_DOUBLE_EQ(bestand("4002"), 7);
    EXPECT_DOUBLE_EQ(bestand("4003"), 7);
    EXPECT_EQ(protokolle(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE Modul='Kasse' AND Aktion=?;"),
                    {QStringLiteral("Kaffeeküche")})
                  .toInt(),
              2);
    // The protocol records the change in stock, not the quantity sold, so the line of -2 appears
    // as +2.
    EXPECT_EQ(value(QStringLiteral("SELECT Menge FROM tbArtikelLagerProtokoll WHERE EAN='4002';")).toDouble(), 2);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(), belege);
}

TEST_F(EigenBedarfTest, EmptySaleCancelledTextAndMissingRightChangeNothing)
{
    kasse->GetEigenBedarf();
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Keine Buchungen vorhanden.")});

    sale({{"4001", 3, true}});
    buchungsText(std::nullopt);
    kasse->GetEigenBedarf();
    EXPECT_DOUBLE_EQ(bestand("4001"), 10);
    EXPECT_EQ(lineCount(), 1);

    // The sale from the cancelled attempt is still there, so this time the missing right is what
    // stops the booking.
    gRechte[Rechte::EigenBedarf] = false;
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    kasse->GetEigenBedarf();
    EXPECT_DOUBLE_EQ(bestand("4001"), 10);
    EXPECT_EQ(lineCount(), 1);
}

// A failure at the second line takes the first line's movement back: a second attempt books
// nothing twice.
TEST_F(EigenBedarfTest, AFailureAtTheSecondLineLeavesStockProtocolAndSale)
{
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelLagerProtokoll;"));
    sale({{"4001", 3, true}, {"4002", 1, true}});
    int calls = 0;
    // The probe runs once for each stock movement. Throwing on the second call means that the
    // movement of 4001 is already under way and has to be undone.
    mdlDezuzorurodu50::Internal::SetLagerBewegungProbe([&calls] {
        if (++calls == 2)
            throw platform::Error(3021, QStringLiteral("Test"), QStringLiteral("Störung"));
    });
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Störung"));
    buchungsText(QStringLiteral("Büro"));
    kasse->GetEigenBedarf();
    // Nothing left pending means that the error message did appear; without this check a failure
    // that was swallowed would go unnoticed.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_DOUBLE_EQ(bestand("4001"), 10);
    EXPECT_DOUBLE_EQ(bestand("4002"), 5);
    EXPECT_EQ(protokolle(), 0);
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(EigenBedarfTest, SignsOffAfterTheBookingWhenSoSet)
{
    gLogoutAfterBuchung = true;
    // The only line is not stock-kept: the sale is emptied and the sign-off tried even when no
    // stock moves.
    sale({{"4003", 1, false}});
    buchungsText(QStringLiteral("Deko"));
    kasse->GetEigenBedarf();
    EXPECT_EQ(lineCount(), 0);
    // The double still counts its line, so the sign-off answers on the message line.
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Bitte zuerst Buchungen abrechnen.")});
}

} // namespace
