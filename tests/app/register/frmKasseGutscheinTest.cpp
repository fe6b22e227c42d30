// Vouchers at the register: the new-voucher dialog, redeeming a voucher and issuing the four
// kinds, on a company made from the templates.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "articles/vouchers/frmGutscheinDetail.h"
#include "WholeWidgets.h"
#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QApplication>
#include <QDate>

#include <functional>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::SaleTest;

// Fixture for the voucher tests, on the register and sale that SaleTest sets up. The dialog and
// the register exchange values through the global gGutscheinDetail, and a loaded voucher lands in
// the global gKasseArtikel, so the tests fill or read those directly.
class GutscheinTest : public SaleTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, since the DELETE below already needs gConnection. Tests
        // compare row counts and voucher numbers counted from 1, so tbGutscheine must start empty.
        SaleTest::SetUp();
        gUseGutscheinServer = false;
        gConnection->Execute(QStringLiteral("DELETE FROM tbGutscheine;"));
    }

    // Inserts a voucher under a chosen number without dialog, print or sale line. True is stored
    // as -1 in IsGesperrt, not 1.
    static void gutschein(qint32 id, double betrag, double satz, bool gesperrt = false)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, PersonalNr, PersonalName, Bezeichnung, "
                                            "LangText, Datum, Betrag, SteuerSatz, IsGesperrt) "
                                            "VALUES (?, 7, 'kasse7', 'Gutschein', 'Danke', ?, ?, ?, ?);"),
                             {id, QDate::currentDate(), betrag, satz, gesperrt ? -1 : 0});
    }
    // Single-purpose vouchers at the rate, or multi-purpose ones (rate Null for "no value").
    static void gutscheinArt(std::optional<bool> mehrzweck, double satz)
    {
        // GS_MZ has three states here: -1 for multi-purpose, 0 for single-purpose and Null when
        // nothing was set. The rate is written in all three cases.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=?, GS_SteuerSatz=?;"),
                             {mehrzweck ? ado::Variant(*mehrzweck ? -1 : 0) : ado::Variant::null(), satz});
        // gFirmenDaten is an open recordset, so the UPDATE reaches code reading it only after this
        // requery.
        gFirmenDaten->Requery();
    }
    ado::Variant spalte(qint32 id, const char *column)
    {
        // The column name goes into the SQL text because a placeholder can stand only for a value;
        // the number is bound as usual.
        return value(QStringLiteral("SELECT %1 FROM tbGutscheine WHERE GutscheinID=?;").arg(QLatin1String(column)), {id});
    }
    int anzahl() { return value(QStringLiteral("SELECT COUNT(*) FROM tbGutscheine;")).toInt(); }

    // The voucher dialog when it opens: amount (when given), designation and text typed, saved.
    static void speichern(std::optional<QString> betrag, const QString &bezeichnung = QString(),
                          std::function<void(QWidget *)> check = {})
    {
        // Must be called before the action that opens the dialog, as a modal dialog blocks its
        // caller. The lambda captures by copy because speichern has returned, and its arguments
        // may be gone, by the time the dialog opens.
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmGutscheinDetail"));
            // The check runs before anything is typed, so it sees the values the dialog opened
            // with.
            if (check)
                check(dialog);
            // Without an amount the field is left alone, which the payout voucher needs because
            // its amount is locked.
            if (betrag)
                vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(*betrag);
            if (!bezeichnung.isEmpty())
                vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->setText(bezeichnung);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
};

// The voucher dialog shows its texts and fields whole at its size and at its least.
TEST_F(GutscheinTest, TheDialogShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    gGutscheinDetail = {false, 7, QStringLiteral("kasse7"), QStringLiteral("Gutschein"), QString(), 0,
                        Currency::fromWhole(0), 19, true, false};
    // The constructor takes its values from gGutscheinDetail, so the struct has to be filled
    // before this line.
    frmGutscheinDetail dialog;
    dialog.show();
    // show() leaves layout work in the event queue; it has to run before sizes are measured.
    QApplication::processEvents();
    // A four-digit amount with separators and a long single word stand in for wide input.
    vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevBetrag"))->setText(QStringLiteral("1.250,00"));
    vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevBezeichnung"))->setText(QStringLiteral("Geburtstagsgutschein"));
    vyxtest::ExpectTextsWholeAtSizeAndLeast(&dialog, dialog.size(), "voucher");
}

TEST_F(GutscheinTest, TheDialogStoresTheNextNumberInOneStep)
{
    // Number 4 is taken, so the next voucher has to become 5 although only one row exists.
    gutschein(4, 10, 0);
    gGutscheinDetail = {false, 7, QStringLiteral("kasse7"), QStringLiteral("Gutschein"), QString(), 0,
                        Currency::fromWhole(0), 19, true, false};
    frmGutscheinDetail dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Gutschein"));
    auto *betrag = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevBetrag"));
    auto *bezeichnung = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevBezeichnung"));
    auto *langText = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevLangText"));
    EXPECT_EQ(bezeichnung->text(), QStringLiteral("Gutschein"));
    EXPECT_FALSE(betrag->locked());
    {
        // The checks in order; nothing is drawn or written before they pass.
        vyxtest::ScriptedDialogs dialogs;
        // The amount is still the 0 from gGutscheinDetail, which does not count as valid. The
        // expected message is scripted before the click, because the click returns only after the
        // box is answered.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Bitte geben Sie ein gültigen Betrag ein."),
                              platform::ui::vbOK);
        vyxtest::click(&dialog, QStringLiteral("cmdOK"));
        betrag->setText(QStringLiteral("25"));
        // Blanks alone count as no designation, so a test for an empty string would not be enough.
        bezeichnung->setText(QStringLiteral("   "));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Bitte geben Sie eine Bezeichnung für Ihren Gutschein ein."), platform::ui::vbOK);
        vyxtest::click(&dialog, QStringLiteral("cmdOK"));
        EXPECT_EQ(anzahl(), 1);
        EXPECT_FALSE(gGutscheinDetail.bOK);

        // A row the database refuses: reported, the dialog stays, nothing of it stays.
        gConnection->Execute(QStringLiteral("CREATE TRIGGER vyx_nein BEFORE INSERT ON tbGutscheine "
                                            "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;"));
        // The blanks around both texts must be gone in the struct and in the row, as checked after
        // the successful save.
        bezeichnung->setText(QStringLiteral(" Geburtstag "));
        langText->setText(QStringLiteral(" Alles Gute "));
        // Here the error report is expected under the name of the handler that failed.
        dialogs.expectMessage(QStringLiteral("frmGutscheinDetail.cmdOK_Click"));
        vyxtest::click(&dialog, QStringLiteral("cmdOK"));
        EXPECT_FALSE(gGutscheinDetail.bOK);
        EXPECT_EQ(anzahl(), 1);
        // With the trigger gone, the same open dialog can save its unchanged input on the next
        // click.
        gConnection->Execute(QStringLiteral("DROP TRIGGER vyx_nein;"));
    }
    // Saved again: the number refused before is drawn again.
    vyxtest::click(&dialog, QStringLiteral("cmdOK"));
    EXPECT_TRUE(gGutscheinDetail.bOK);
    EXPECT_EQ(gGutscheinDetail.GutscheinID, 5);
    EXPECT_EQ(gGutscheinDetail.Bezeichnung, QStringLiteral("Geburtstag"));
    EXPECT_EQ(gGutscheinDetail.LangText, QStringLiteral("Alles Gute"));
    EXPECT_EQ(spalte(5, "Bezeichnung").toString(), QStringLiteral("Geburtstag"));
    EXPECT_EQ(spalte(5, "LangText").toString(), QStringLiteral("Alles Gute"));
    EXPECT_EQ(spalte(5, "PersonalName").toString(), QStringLiteral("kasse7"));
    EXPECT_EQ(spalte(5, "Datum").toDate(), QDate::currentDate());
    EXPECT_TRUE(spalte(5, "RetoureDatum").isNull());
    EXPECT_DOUBLE_EQ(spalte(5, "Betrag").toDouble(), 25);
    // Rate and block flag have no input in this test; they come from gGutscheinDetail as filled
    // above.
    EXPECT_DOUBLE_EQ(spalte(5, "SteuerSatz").toDouble(), 19);
    EXPECT_TRUE(spalte(5, "IsGesperrt").toBool());

    // Cancel writes nothing; the payout amount is fixed.
    gGutscheinDetail = {false, 7, QStringLiteral("kasse7"), QStringLiteral("Wertgutschein"), QString(), 0,
                        Currency::fromWhole(12), 0, false, true};
    frmGutscheinDetail fest;
    // The last flag in gGutscheinDetail decides this: true locks the amount, while false left it
    // editable in the first dialog.
    EXPECT_TRUE(vyxtest::control<CaptionEdit>(&fest, QStringLiteral("sevBetrag"))->locked());
    vyxtest::click(&fest, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gGutscheinDetail.bOK);
    // Vouchers 4 and 5; the cancelled one added no row.
    EXPECT_EQ(anzahl(), 2);
}

TEST_F(GutscheinTest, RedemptionTakesOneCodeOncePerSale)
{
    gutschein(12, 50, 19);
    gutschein(13, 20, 19, true);
    gutschein(14, 10, 0);
    struct Case
    {
        const char *code;
        bool result;
        // nullptr means that no message at all may appear. That tells a code that is no voucher
        // code from a voucher that is refused.
        const char *message;
    };
    // The first four are not the prefix WGS followed by digits only, so they fail silently. 99 and
    // 13 are well formed and fail with a reason. Leading zeros are accepted: 00012 is voucher 12.
    const Case cases[] = {
        {"WGS", false, nullptr},
        {"WGS12A", false, nullptr},
        {"WGS1,5", false, nullptr},
        {"AB12", false, nullptr},
        {"WGS99", false, "Gutschein konnte nicht gefunden werden."},
        {"WGS13", false, "Dieser Gutschein ist gesperrt."},
        {"WGS00012", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Messages pile up in the list, and the whole list is compared below, so each case starts
        // with an empty one.
        kasse->messages.clear();
        EXPECT_EQ(kasse->LoadGutschein(QString::fromLatin1(c.code)), c.result);
        EXPECT_EQ(kasse->messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    // The line of voucher 12 (50,00 at 19 %) carries the number in decimal.
    EXPECT_EQ(gKasseArtikel.EAN, QStringLiteral("WGS12"));
    EXPECT_EQ(gKasseArtikel.SerienNummer, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(gKasseArtikel.GesamtPreisBrutto, -50);
    // 50 / 1.19 = 42.0168, rounded to 42.02; net and gross are both negative because a redemption
    // lowers the total.
    EXPECT_DOUBLE_EQ(gKasseArtikel.GesamtPreis, -42.02);
    EXPECT_TRUE(gKasseArtikel.IsNegativBuchung);

    // Typed in small letters it is redeemed; any spelling of it again is refused.
    enter(QStringLiteral("wgs12"));
    // One line, not two: the successful LoadGutschein above only filled gKasseArtikel, and it is
    // enter that adds to the sale.
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(0, "EAN").toString(), QStringLiteral("WGS12"));
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreisBrutto").toDouble(), -50);
    EXPECT_EQ(line(0, "Konto").toString(), gKontoGutschein);
    // Case and leading zeros make no difference, so both spellings mean number 12, which the sale
    // already holds.
    for (const char *again : {"WGS12", "wgs012"}) {
        kasse->messages.clear();
        EXPECT_FALSE(kasse->LoadGutschein(QString::fromLatin1(again)));
        EXPECT_EQ(kasse->messages, QStringList{"Dieser Gutschein ist bereits eingelöst."});
    }

    // The direct function asks the number; a 0 % voucher has equal net and gross.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmInputBox"));
        // Only the bare number is typed here, without the prefix that a code needs.
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevEingabe"))->setText(QStringLiteral("14"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->GutscheinRetour();
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(line(1, "EAN").toString(), QStringLiteral("WGS14"));
    EXPECT_DOUBLE_EQ(line(1, "GesamtPreis").toDouble(), -10);
    // -50 from voucher 12 and -10 from voucher 14.
    EXPECT_EQ(total(), QStringLiteral("-60,00"));
}

TEST_F(GutscheinTest, TheFourKindsOfVouchers)
{
    gutscheinArt(false, 19);
    gMehrzweckGutscheinHinweis = QStringLiteral("Einzweck Gutscheine aktiviert");

    // A sales voucher: blocked, on the sale at its net price.
    speichern(QStringLiteral("25"), QString(), [](QWidget *dialog) {
        EXPECT_EQ(vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->text(), QStringLiteral("Gutschein"));
    });
    // Returns the new voucher's number, or 0 when none was issued. The first flag is true for gift
    // and payout vouchers, which add no sale line; the third argument marks a down payment; the
    // last two flags swap for a payout.
    EXPECT_EQ(kasse->AddGutschein(false, Currency(), false, true, false), 1);
    EXPECT_TRUE(spalte(1, "IsGesperrt").toBool());
    EXPECT_DOUBLE_EQ(spalte(1, "SteuerSatz").toDouble(), 19);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(0, "EAN").toString(), QStringLiteral("WGS1"));
    // 25 / 1.19 = 21.0084, rounded to 21.01.
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreis").toDouble(), 21.01);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreisBrutto").toDouble(), 25);
    EXPECT_FALSE(line(0, "IsNegativBuchung").toBool());
    EXPECT_FALSE(line(0, "IsSNAngabe").toBool());
    kasse->messages.clear();
    // A voucher just sold is still blocked, so it cannot be redeemed right away.
    EXPECT_FALSE(kasse->LoadGutschein(QStringLiteral("WGS1")));
    EXPECT_EQ(kasse->messages, QStringList{"Dieser Gutschein ist gesperrt."});

    // A down payment: the same, named "Anzahlung".
    speichern(QStringLiteral("10"), QString(), [](QWidget *dialog) {
        EXPECT_EQ(vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->text(), QStringLiteral("Anzahlung"));
    });
    EXPECT_EQ(kasse->AddGutschein(false, Currency(), true, true, false), 2);
    EXPECT_EQ(lineCount(), 2);
    // 10 / 1.19 = 8.4034, rounded to 8.40.
    EXPECT_DOUBLE_EQ(line(1, "GesamtPreis").toDouble(), 8.40);

    // A gift voucher under single-purpose vouchers asks first: No makes none, Yes a tax-free one.
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Gutscheinerstellung"), QStringLiteral("Einzweck Gutscheine"), platform::ui::vbNo);
        // The declined voucher uses up no number: the accepted one below becomes 3.
        EXPECT_EQ(kasse->AddGutschein(true, Currency(), false, true, false), 0);
        dialogs.expectMessage(QStringLiteral("Gutscheinerstellung"), QStringLiteral("Einzweck Gutscheine"), platform::ui::vbYes);
        speichern(QStringLiteral("15"), QString(), [](QWidget *dialog) {
            EXPECT_EQ(vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->text(),
                      QStringLiteral("Geschenkgutschein"));
        });
        EXPECT_EQ(kasse->AddGutschein(true, Currency(), false, true, false), 3);
    }
    EXPECT_FALSE(spalte(3, "IsGesperrt").toBool());
    // The rate is 0 although the company's is 19, and unlike a sold voucher this one is open at
    // once, so it loads below.
    EXPECT_DOUBLE_EQ(spalte(3, "SteuerSatz").toDouble(), 0);
    EXPECT_EQ(lineCount(), 2);
    EXPECT_TRUE(kasse->LoadGutschein(QStringLiteral("WGS3")));

    // A payout voucher: no question, the company's rate, the amount as handed in, blocked.
    speichern(std::nullopt, QString(), [](QWidget *dialog) {
        auto *betrag = vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"));
        EXPECT_TRUE(betrag->locked());
        EXPECT_EQ(betrag->text(), QStringLiteral("20,00"));
        EXPECT_EQ(vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->text(),
                  QStringLiteral("Wertgutschein"));
    });
    // The amount handed in is what the locked field shows, and the first flag again keeps the
    // voucher off the sale.
    EXPECT_EQ(kasse->AddGutschein(true, Currency::fromWhole(20), false, false, true), 4);
    EXPECT_TRUE(spalte(4, "IsGesperrt").toBool());
    EXPECT_DOUBLE_EQ(spalte(4, "SteuerSatz").toDouble(), 19);
    EXPECT_DOUBLE_EQ(spalte(4, "Betrag").toDouble(), 20);
    EXPECT_EQ(lineCount(), 2);

    // Multi-purpose vouchers, or no setting: rate 0, net equal to gross.
    gutscheinArt(std::nullopt, 19);
    speichern(QStringLiteral("50"));
    EXPECT_EQ(kasse->AddGutschein(false, Currency(), false, true, false), 5);
    // GS_SteuerSatz is still 19, yet net equals gross: without a GS_MZ setting the company's rate
    // is not applied. This is the third sale line, as vouchers 3 and 4 added none.
    EXPECT_DOUBLE_EQ(line(2, "GesamtPreis").toDouble(), 50);
    // Each issued voucher is printed once, in order of issue; the declined gift voucher left no
    // call.
    EXPECT_EQ(kasse->calls.filter(QStringLiteral("PrintGutschein")),
              (QStringList{"PrintGutschein(1)", "PrintGutschein(2)", "PrintGutschein(3)", "PrintGutschein(4)",
                           "PrintGutschein(5)"}));
}

// A voucher is redeemed at the net and VAT it was sold at: 1,66 at 19 % is 1,39 net both ways
// (1,3950 once taken to four places rounded to 1,40).
TEST_F(GutscheinTest, SaleAndRedemptionCarryTheSameNet)
{
    gutscheinArt(false, 19);
    speichern(QStringLiteral("1,66"));
    const qint32 nummer = kasse->AddGutschein(false, Currency(), false, true, false);
    ASSERT_NE(nummer, 0);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreis").toDouble(), 1.39);
    // Posted elsewhere: unblocked, and redeemed in a new sale.
    gConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=0;"));
    // Sale lines are kept behind gOrderConnection, apart from the vouchers in gConnection.
    // Emptying them starts a new sale and leaves the voucher in place.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    ASSERT_TRUE(kasse->LoadGutschein(QStringLiteral("WGS%1").arg(nummer)));
    EXPECT_DOUBLE_EQ(gKasseArtikel.GesamtPreis, -1.39);
    EXPECT_DOUBLE_EQ(gKasseArtikel.GesamtPreisBrutto, -1.66);

    // Amounts whose net, once taken to four places, rounded up on redemption.
    const struct
    {
        double betrag;
        double satz;
        // For example 0.23 / 1.07 = 0.21495, which is 0.21. Taken to four places first it is
        // 0.2150, which would round up to 0.22.
        double netto;
    } faelle[] = {{0.23, 7, 0.21}, {0.47, 19, 0.39}, {2.37, 7, 2.21}, {4.04, 19, 3.39}};
    for (const auto &[betrag, satz, netto] : faelle) {
        // The same row is rewritten for each case. It can be loaded again and again because
        // LoadGutschein adds no line that would count as redeemed.
        gConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET Betrag=?, SteuerSatz=? WHERE GutscheinID=?;"),
                             {betrag, satz, nummer});
        ASSERT_TRUE(kasse->LoadGutschein(QStringLiteral("WGS%1").arg(nummer)));
        EXPECT_DOUBLE_EQ(gKasseArtikel.GesamtPreis, -netto) << betrag << " at " << satz;
    }
}

TEST_F(GutscheinTest, AVoucherNotIssuedLeavesNothing)
{
    gutscheinArt(true, 0);
    // Not printed: the row goes again, its number is free, no line.
    kasse->gutscheinGedruckt = false;
    speichern(QStringLiteral("25"));
    // The dialog has already stored the row when printing reports failure, so AddGutschein has to
    // delete it again before it returns 0.
    EXPECT_EQ(kasse->AddGutschein(false, Currency(), false, true, false), 0);
    EXPECT_EQ(anzahl(), 0);
    EXPECT_EQ(lineCount(), 0);

    // Dialog cancelled.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    EXPECT_EQ(kasse->AddGutschein(false, Currency(), false, true, false), 0);

    // Right missing and not granted: no dialog.
    gRechte[Rechte::VerkaufsGutschein] = false;
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // The name shows that the request for the right opens in place of the voucher dialog;
        // cancelling it ends the attempt.
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    EXPECT_EQ(kasse->AddGutschein(false, Currency(), false, true, false), 0);
    // gRechteTemp tells that dialog which right is asked for and what it is needed for.
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("VerkaufsGutschein"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Verkaufsgutschein erstellen..."));
    EXPECT_EQ(anzahl(), 0);
    // Printing still reports failure here, so a result of 0 alone would not show where the last
    // two attempts ended. The single call belongs to the first attempt; the others stopped before
    // printing.
    EXPECT_EQ(kasse->calls.filter(QStringLiteral("PrintGutschein")).size(), 1);
}

} // namespace
