// Cash and card payment at the register: the refusals in their order, the postcode prompt, a
// cash payment through the wait form, and the tendered dialog's and the prompt's controls.
#include "SaleFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/customerdialogs/frmPLZDaten.h"
#include "register/frmKasseTotal.h"
#include "WholeWidgets.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CApplication.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QLineEdit>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

namespace {

using platform::ui::Button;
using platform::ui::CaptionEdit;
using registertest::ArtikelDaten;
using registertest::SaleTest;

class ZahlungTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gTSEActive = false;
        gAskPLZ = false;
        gShowTotalDialog = false;
        gAskForGutschein = true;
        gMaxBetragValue = 9999;
        // No devices: the receipt output reports the missing device object.
        savedOpos = gOpos;
        gOpos.reset();
        ArtikelDaten brot;
        brot.ean = QStringLiteral("4001");
        brot.vk1 = 12.5;
        artikel(brot);
    }
    // A return line of -5,00 as the goods return writes it.
    void rueckgabe()
    {
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, BasisMenge, Menge, SteuerSatz, "
                                                 "EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, KundenNr) "
                                                 "VALUES ('4002', 'Retoure', 1, -1, 19, 4.2, 5, -4.2, -5, 0);"));
        kasse->LoadBestellungen();
    }
    void TearDown() override
    {
        gTSEActive = false;
        gRKSVActive = false;
        gAskPLZ = false;
        gShowTotalDialog = false;
        gOpos = savedOpos;
        SaleTest::TearDown();
    }
    std::shared_ptr<VyxOposDllExt::CApplication> savedOpos;
    qint64 buchungen() { return value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toLongLong(); }
    QString letzteMeldung() const { return kasse->messages.value(kasse->messages.size() - 1); }
};

TEST_F(ZahlungTest, RefusalsComeInTheirOrder)
{
    // An empty sale is refused first, even in TSE mode without a receipt printer.
    gTSEActive = true;
    kasse->cmdBar_Click();
    EXPECT_EQ(letzteMeldung(), QStringLiteral("Keine Buchungen vorhanden."));
    kasse->cmdKarte_Click();
    EXPECT_EQ(letzteMeldung(), QStringLiteral("Keine Buchungen vorhanden."));

    // A payout cannot be paid by card; that comes before the printer test.
    rueckgabe();
    kasse->messages.clear();
    kasse->cmdKarte_Click();
    EXPECT_EQ(letzteMeldung(), QStringLiteral("Auszahlung - Kartenzahlung nicht möglich."));

    // Without a receipt printer under the TSE rules, before the postcode is asked.
    gAskPLZ = true;
    enter(QStringLiteral("4001"));
    for (const bool karte : {false, true}) {
        dialogs.expectMessage(QStringLiteral("KassenSichV - Belegausgabeplicht"),
                              QStringLiteral("da kein Bon Drucker vorhanden ist.\r\n\r\nSie können den Bon Drucker "
                                             "unter Einstellungen -> Gerätesteuerung einrichten."),
                              platform::ui::vbOK);
        karte ? kasse->cmdKarte_Click() : kasse->cmdBar_Click();
    }
    EXPECT_EQ(buchungen(), 0);
}

TEST_F(ZahlungTest, CancellingThePostcodeLeavesTheSaleOpen)
{
    gAskPLZ = true;
    enter(QStringLiteral("4001"));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmPLZDaten"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdBar_Click();
    EXPECT_FALSE(gPLZDaten.bOK);
    EXPECT_EQ(buchungen(), 0);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 1);
    EXPECT_FALSE(kasse->calls.contains(QStringLiteral("OpenKassenLade")));
}

TEST_F(ZahlungTest, ACashPaymentIsPostedWithThePostcodeAndTheSaleEmptied)
{
    gAskPLZ = true;
    enter(QStringLiteral("4001"));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *prompt = static_cast<frmPLZDaten *>(dialog);
        for (const int digit : {0, 1, 0, 6, 7})
            prompt->cmdNumber_Click(digit);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    // The test company has no device object: the receipt output reports that, the sale is
    // posted and leaves the register all the same.
    dialogs.expectMessage(QStringLiteral("gOpos"));
    kasse->cmdBar_Click();

    ASSERT_EQ(buchungen(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT PLZ FROM tbBuchung;")).toString(), QStringLiteral("01067"));
    // 12,50 net at 19 %.
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toDouble(), 14.88);
    EXPECT_EQ(value(QStringLiteral("SELECT Gegeben FROM tbBuchung;")).toDouble(), 14.88);
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchung;")).toString(), QStringLiteral("BAR"));
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbKassiervorgang;")).toInt(), 0);
    EXPECT_EQ(kasse->calls.count(QStringLiteral("OpenKassenLade")), 1);
    EXPECT_TRUE(kasse->customerDisplay.contains(QStringLiteral("BAR Zahlung|14,88")));
}

// A payout is change handed out: stored as a positive change whether or not the tendered
// dialog is shown, as the receipt's "Rückgeld" line and the withdrawals have it.
TEST_F(ZahlungTest, APayoutAnsweredNoIsPostedWithTheSameChangeWithOrWithoutTheTenderedDialog)
{
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gShowTotalDialog = dialog;
        rueckgabe();
        if (dialog) {
            vyxtest::whenModalOpens([](QWidget *total) {
                ASSERT_EQ(total->objectName(), QStringLiteral("frmKasseTotal"));
                vyxtest::click(total, QStringLiteral("cmdFinish"));
            });
        }
        dialogs.expectMessage(QStringLiteral("Differenzbetrag"), QStringLiteral("einen Gutschein erstellen?"),
                              platform::ui::vbNo);
        dialogs.expectMessage(QStringLiteral("gOpos"));
        kasse->cmdBar_Click();
        ASSERT_EQ(buchungen(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toDouble(), -5);
        EXPECT_EQ(value(QStringLiteral("SELECT Gegeben FROM tbBuchung;")).toDouble(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT RueckGeld FROM tbBuchung;")).toDouble(), 5);
    }
}

// A cash payment that cannot post stops with its message: a total that cannot be read (a line
// beyond any sum, left from before the limits of the input line) opens no drawer and reaches
// no posting; a posting that wrote nothing ends the payment there, the sale stays and no
// sign-off follows.
TEST_F(ZahlungTest, ACashPaymentStopsWhereNothingCanBePosted)
{
    gLogoutAfterBuchung = true;
    gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, BasisMenge, Menge, SteuerSatz, "
                                             "EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, KundenNr) "
                                             "VALUES ('4001', 'Brot', 1, 1e15, 0, 10, 10, 1e16, 1e16, 0);"));
    kasse->LoadBestellungen();
    dialogs.expectMessage(QStringLiteral("frmKasse_GetGesamtSumme"));
    kasse->cmdBar_Click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(kasse->calls.contains(QStringLiteral("OpenKassenLade")));
    EXPECT_EQ(buchungen(), 0);

    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    kasse->LoadBestellungen();
    enter(QStringLiteral("4001"));
    kasse->messages.clear();
    // The Austrian mode without its signature unit: the posting writes nothing.
    gRKSVActive = true;
    dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("steht im Moment nicht zur Verfügung"),
                          platform::ui::vbOK);
    kasse->cmdBar_Click();
    gRKSVActive = false;
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(buchungen(), 0);
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Buchung konnte nicht erstellt werden.")});
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 1);
    bool signedOff = false;
    for (QWidget *form : main->LoadedForms())
        signedOff = signedOff || form->objectName() == QLatin1String("frmLogin");
    EXPECT_FALSE(signedOff);
    EXPECT_EQ(kasse->focusWidget(), kasse->input());
}

class KasseTotalTest : public ZahlungTest
{
protected:
    void SetUp() override
    {
        ZahlungTest::SetUp();
        gRechte.fill(true);
    }
    void oeffnen(double brutto)
    {
        gKasseZahlung = {false, Currency::fromDouble(brutto, RoundingMode::Exact), Currency(), Currency()};
        kasse->customerDisplay.clear();
        kasse->calls.clear();
        dialog = std::make_unique<frmKasseTotal>(*kasse);
    }
    QString feld(const char *name) const { return vyxtest::control<CaptionEdit>(dialog.get(), QString::fromLatin1(name))->text(); }
    void gegeben(const QString &text) { vyxtest::control<CaptionEdit>(dialog.get(), QStringLiteral("sevGegeben"))->setText(text); }
    std::unique_ptr<frmKasseTotal> dialog;
};

TEST_F(KasseTotalTest, TenderedAmountsAndTheirRefusals)
{
    struct Fall
    {
        const char *gegeben;
        const char *meldung; // nullptr: accepted
        const char *rueckgeld;
    };
    const Fall faelle[] = {
        {"20", nullptr, "7,50"},
        {"12,5", nullptr, "0,00"},
        {"12,499", nullptr, "0,00"}, // rounded to two decimals before the comparison
        {"12,49", "Gegebener Betrag ist zu gering.", nullptr},
        {"", "Ungültige Betragseingabe.", nullptr},
        {"9999", nullptr, "9.986,50"},
        {"9999,01", "Beträge über 9.999,00 € können nicht BAR gebucht werden.", nullptr},
    };
    for (const Fall &f : faelle) {
        oeffnen(12.5);
        gegeben(QString::fromUtf8(f.gegeben));
        kasse->messages.clear();
        dialog->cmdOK_Click();
        if (f.meldung) {
            EXPECT_EQ(letzteMeldung(), QString::fromUtf8(f.meldung)) << f.gegeben;
            EXPECT_FALSE(dialog->rueckGeldPane()) << f.gegeben;
            EXPECT_FALSE(kasse->calls.contains(QStringLiteral("OpenKassenLade")));
        } else {
            EXPECT_TRUE(dialog->rueckGeldPane()) << f.gegeben;
            EXPECT_EQ(feld("sevFinishRueckGeld"), QString::fromUtf8(f.rueckgeld).remove(QLatin1Char('.'))) << f.gegeben;
            // The drawer opens once the payment is posted, not for the change shown here.
            EXPECT_FALSE(kasse->calls.contains(QStringLiteral("OpenKassenLade")));
            dialog->cmdFinish_Click();
            EXPECT_TRUE(gKasseZahlung.bOK);
            EXPECT_EQ(gKasseZahlung.curGegeben - gKasseZahlung.curZurueck, Currency::fromRaw(125000));
        }
    }
}

TEST_F(KasseTotalTest, DisplayLinesKeysAndPanes)
{
    oeffnen(12.5);
    EXPECT_EQ(kasse->customerDisplay.value(0), QStringLiteral("Gesamtbetrag|12,50"));
    // Typing 1 , 2 , 3 leaves 1,23: the second comma goes at once, also from the keyboard.
    dialog->cmdNumber_Click(1);
    dialog->cmdDecimal_Click();
    dialog->cmdNumber_Click(2);
    dialog->cmdDecimal_Click();
    gegeben(feld("sevGegeben") + QStringLiteral(","));
    EXPECT_EQ(feld("sevGegeben"), QStringLiteral("1,2"));
    dialog->cmdNumber_Click(3);
    EXPECT_EQ(feld("sevGegeben"), QStringLiteral("1,23"));
    dialog->cmdValue_Click(2);
    EXPECT_EQ(feld("sevGegeben"), QStringLiteral("20"));
    dialog->cmdNumber_Click(5);
    EXPECT_EQ(feld("sevGegeben"), QStringLiteral("5"));
    dialog->cmdValue_Click(6);
    EXPECT_EQ(feld("sevGegeben"), QStringLiteral("12,50"));
    dialog->cmdValue_Click(2);
    dialog->cmdOK_Click();
    // The change reaches the customer display once the payment is posted, in these lines.
    for (const QString &zeile : std::as_const(kasse->customerDisplay))
        EXPECT_FALSE(zeile.contains(QStringLiteral("Rueckgeld"))) << zeile.toStdString();
    EXPECT_EQ(frmKasseTotal::AnzeigeZeilen(gKasseZahlung.curBrutto, Currency::fromWhole(20), Currency::fromRaw(75000)),
              std::make_pair(QStringLiteral("Gegeben   20,00"), QStringLiteral("Rueckgeld    7,50")));
    EXPECT_EQ(frmKasseTotal::AnzeigeZeilen(Currency::fromWhole(-5), Currency(), Currency::fromWhole(5)),
              std::make_pair(QStringLiteral("Gegeben 0,00"), QStringLiteral("Rückgeld 5,00")));
    dialog->cmdBack_Click();
    EXPECT_FALSE(dialog->rueckGeldPane());

    // A payout opens on the change pane; its "Abbruch" cancels.
    oeffnen(-5);
    EXPECT_TRUE(dialog->rueckGeldPane());
    EXPECT_EQ(feld("sevFinishRueckGeld"), QStringLiteral("5,00"));
    dialog->cmdBack_Click();
    EXPECT_FALSE(gKasseZahlung.bOK);
    oeffnen(-5);
    dialog->cmdFinish_Click();
    EXPECT_TRUE(gKasseZahlung.bOK);
    EXPECT_EQ(gKasseZahlung.curZurueck, Currency::fromRaw(50000));
    EXPECT_EQ(gKasseZahlung.curGegeben, Currency());

    // Without the drawer right the change pane cannot go back to open the drawer again.
    gRechte.fill(false);
    oeffnen(12.5);
    EXPECT_FALSE(vyxtest::control<Button>(dialog.get(), QStringLiteral("cmdBack"))->isEnabled());
}

// The tendered dialog shows its texts and amounts whole at its size and at its least: a total
// in the thousands, what is tendered and the change.
TEST_F(KasseTotalTest, ItsTextsAndAmountsStandWholeAtItsSizeAndAtItsLeast)
{
    oeffnen(1234.56);
    dialog->show();
    QApplication::processEvents();
    gegeben(QStringLiteral("2000"));
    vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog.get(), dialog->size(), "tendered");
}

// The tendered dialog opens with the focus in "Gegeben", not on the read-only total: "50"
// typed as the keypad types it lands there, and Enter twice pays it.
TEST_F(KasseTotalTest, TheAmountTypedGoesIntoGegeben)
{
    gKasseZahlung = {false, Currency::fromRaw(125000), Currency(), Currency()};
    frmKasseTotal total(*kasse);
    const int result = vyxtest::execDriven(total, [](QDialog &dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.isActiveWindow(); }));
        auto *gegeben = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevGegeben"));
        EXPECT_EQ(QApplication::focusWidget(), gegeben->editorWidget());
        EXPECT_EQ(gegeben->selLength(), gegeben->text().size());
        for (const char key : {'5', '0'})
            QTest::keyClick(dialog.windowHandle(), key);
        EXPECT_EQ(gegeben->text(), QStringLiteral("50"));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevFinishRueckGeld"))->text(),
                  QStringLiteral("37,50"));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(gKasseZahlung.bOK);
    EXPECT_EQ(gKasseZahlung.curGegeben, Currency::fromRaw(500000));
}

TEST(frmPLZDaten, KeypadOkAndCancel)
{
    gPLZDaten = {false, QString()};
    frmPLZDaten dialog;
    auto *ok = vyxtest::control<Button>(&dialog, QStringLiteral("cmdOK"));
    EXPECT_FALSE(ok->isEnabled());
    dialog.cmdNumber_Click(0);
    EXPECT_TRUE(ok->isEnabled());
    dialog.cmdClear_Click();
    EXPECT_FALSE(ok->isEnabled());
    for (int i = 0; i < 12; ++i)
        dialog.cmdNumber_Click(i % 10);
    EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevPLZ"))->text(), QStringLiteral("0123456789"));
    dialog.cmdOK_Click();
    EXPECT_TRUE(gPLZDaten.bOK);
    EXPECT_EQ(gPLZDaten.PLZ, QStringLiteral("0123456789"));

    gPLZDaten = {false, QString()};
    frmPLZDaten second;
    second.cmdNumber_Click(4);
    second.cmdCancel_Click();
    EXPECT_FALSE(gPLZDaten.bOK);
    EXPECT_EQ(gPLZDaten.PLZ, QString());
}

} // namespace
