// The promotion record dialog, the price dialog, the product group dialog and the choice of
// the copy's target.
#include "PreisAktionFixture.h"

#include "articles/promotions/frmPreisAktionAddWarengruppe.h"
#include "articles/promotions/frmPreisAktionArtikel.h"
#include "articles/promotions/frmPreisAktionDetail.h"
#include "articles/promotions/frmPreisAktionSelect.h"
#include "common/Globals.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <GermanFormat.h>
#include <ModalDriver.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace aktiontest {
namespace {

using platform::ui::CaptionEdit;
using PreisAktionDialogeTest = PreisAktionTest;

CaptionEdit *field(const QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

QString title(const QWidget *dialog)
{
    return vyxtest::control<VyxWizardControls::WizardPane>(dialog, QStringLiteral("wizPane"))->HeaderTitle();
}

// The caller must fill the dialog's global record before this call, because title and fields are
// checked as soon as it returns. A widget only has the focus inside the active window, so the
// dialog is activated and pending events are handled before a test looks at it.
template<class Dialog>
std::unique_ptr<Dialog> shown()
{
    auto dialog = std::make_unique<Dialog>();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    return dialog;
}

// Gives a day relative to today in the text form that the date fields take and show.
QString day(int offset)
{
    return GermanFormat::formatDate(QDate::currentDate().addDays(offset));
}

TEST_F(PreisAktionDialogeTest, TheRecordDialogChecksInOrderAndSavesANewPromotion)
{
    aktion(4, QStringLiteral("Alt"), today(), today().addDays(3));
    // The record is global and outlives a dialog, so each test starts it afresh to keep values
    // from an earlier one out.
    gPreisAktionDetail = PreisAktionDetailRecord{};
    gPreisAktionDetail.bNew = true;
    gPreisAktionDetail.Beginn = today();
    auto dialog = shown<frmPreisAktionDetail>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Neue Preisaktion erstellen..."));
    // The record carries today as the first day, but for a new promotion the field stays empty and
    // the user has to enter a date.
    EXPECT_TRUE(field(dialog.get(), "sevBeginn")->text().isEmpty());
    EXPECT_EQ(field(dialog.get(), "sevName")->maxLength(), 100);

    struct Case
    {
        const char *name;
        QString beginn;
        QString ende;
        const char *message;
        const char *focus;
    };
    // Each entry passes all checks before the one it is meant to fail, which pins their order. In
    // the fifth, the end at day -1 is both in the past and before the beginning at day 0, and the
    // message about the past comes first. The last two show that an end equal to the beginning is
    // refused like an earlier one.
    const Case cases[] = {
        {"   ", QString(), QString(), "Sie müssen eine Bezeichnung für Ihre Preisaktion eingeben.", "sevName"},
        {" Ostern ", QString(), QString(), "Sie müssen ein Anfangsdatum für Ihre Preisaktion eingeben.", "sevBeginn"},
        {" Ostern ", day(0), QStringLiteral("  "), "Sie müssen ein Enddatum für Ihre Preisaktion eingeben.", "sevEnde"},
        {" Ostern ", day(-1), day(3), "Das Anfangsdatum kann darf nicht vor dem heutigem Datum liegen.", "sevBeginn"},
        {" Ostern ", day(0), day(-1), "Das Enddatum kann darf nicht vor dem heutigem Datum liegen.", "sevEnde"},
        {" Ostern ", day(2), day(1), "Das Enddatum darf nicht vor, bzw. gleich dem Beginndatum liegen.", "sevEnde"},
        {" Ostern ", day(1), day(1), "Das Enddatum darf nicht vor, bzw. gleich dem Beginndatum liegen.", "sevEnde"},
    };
    // One dialog serves all cases, since a refused entry leaves it open. That is why every field
    // is set again in each round.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        field(dialog.get(), "sevName")->setText(QString::fromUtf8(c.name));
        field(dialog.get(), "sevBeginn")->setText(c.beginn);
        field(dialog.get(), "sevEnde")->setText(c.ende);
        // The expected message is announced before the click because the dialog shows it while the
        // click is being handled.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        dialog->cmdOK_Click();
        EXPECT_FALSE(gPreisAktionDetail.bOK);
        EXPECT_TRUE(dialog->isVisible());
        // The focus is held by the inner editor of the field, not by the CaptionEdit around it.
        EXPECT_TRUE(field(dialog.get(), c.focus)->editorWidget()->hasFocus());
    }
    // Only "Alt" is stored; none of the seven refused entries wrote a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion;")), 1);

    // Today to tomorrow is the shortest period.
    field(dialog.get(), "sevBeginn")->setText(day(0));
    // The name is still " Ostern " from the last case. It is saved without the blanks around it,
    // as the checks below expect.
    field(dialog.get(), "sevEnde")->setText(day(1));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPreisAktionDetail.bOK);
    // The highest number in use is 4, so the new promotion becomes 5, and the record hands that
    // number back to the caller.
    EXPECT_EQ(gPreisAktionDetail.AktionID, 5);
    EXPECT_EQ(gPreisAktionDetail.Name, QStringLiteral("Ostern"));
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM tbPreisAktion WHERE AktionID=5;")).toString(), QStringLiteral("Ostern"));
    EXPECT_EQ(value(QStringLiteral("SELECT Ende FROM tbPreisAktion WHERE AktionID=5;")).toDate(), today().addDays(1));
}

TEST_F(PreisAktionDialogeTest, EditingNeedsAFirstDayFromTodayAndFindsADeletedPromotionGone)
{
    // The promotion began two days ago, so its own stored first day no longer passes the check for
    // dates in the past.
    aktion(3, QStringLiteral("Läuft"), today().addDays(-2), today().addDays(3));
    gPreisAktionDetail = PreisAktionDetailRecord{};
    gPreisAktionDetail.AktionID = 3;
    gPreisAktionDetail.Name = QStringLiteral("Läuft");
    gPreisAktionDetail.Beginn = today().addDays(-2);
    gPreisAktionDetail.Ende = today().addDays(3);
    auto dialog = shown<frmPreisAktionDetail>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Preisaktion bearbeiten..."));
    EXPECT_EQ(field(dialog.get(), "sevBeginn")->text(), day(-2));
    // Nothing was changed in the dialog, yet OK is refused: a promotion already under way can only
    // be saved with a first day moved to today or later.
    dialogs.expectMessage(QStringLiteral("Das Anfangsdatum kann darf nicht vor dem heutigem Datum liegen."));
    dialog->cmdOK_Click();
    EXPECT_FALSE(gPreisAktionDetail.bOK);

    field(dialog.get(), "sevBeginn")->setText(day(0));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPreisAktionDetail.bOK);
    // Editing keeps the number; only a new promotion is given one.
    EXPECT_EQ(gPreisAktionDetail.AktionID, 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Beginn FROM tbPreisAktion WHERE AktionID=3;")).toDate(), today());

    // Deleted meanwhile by another station: the message, bOK False, nothing written.
    gPreisAktionDetail.bOK = false;
    dialog = shown<frmPreisAktionDetail>();
    // The row vanishes after the dialog has opened, so the dialog can only notice it when OK tries
    // to save.
    gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktion;"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Die gesuchte Preisaktion konnte nicht gefunden werden."),
                          platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_FALSE(gPreisAktionDetail.bOK);
    // A wrong entry leaves the dialog open for correction. Here there is nothing left to correct,
    // so it closes.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion;")), 0);

    // Cancel writes nothing.
    gPreisAktionDetail = PreisAktionDetailRecord{};
    gPreisAktionDetail.bNew = true;
    dialog = shown<frmPreisAktionDetail>();
    field(dialog.get(), "sevName")->setText(QStringLiteral("Nie"));
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gPreisAktionDetail.bOK);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion;")), 0);
}

TEST_F(PreisAktionDialogeTest, ThePriceDialogReducesAndHandsBackNetPrices)
{
    // The prices in the record are net, whatever the setting. vkBrutto decides only what the
    // fields show and how typed text is read, so handedBack is net in every case.
    struct Case
    {
        const char *what;
        int vkBrutto;
        double vk1;
        double start;
        std::optional<double> prozent;   // "&Reduzieren" with this
        std::optional<QString> typed;    // or this typed into "Aktionspreis"
        QString vkShown;
        QString aktionShown;             // after the reduction or the typing
        double handedBack;
    };
    // At 19 % tax, net 10,00 is shown as 11,90; less 10 % that is 10,71, which is net 9,00 again.
    // The typed 9,99 gives 9,99 / 1,19 = 8,39496, or 8,395 to four decimals. The unchanged 1,99 is
    // shown as 2,37, and calculating back from that would give 1,9916, so an untouched price must
    // return as it came in.
    const Case cases[] = {
        {"net 10 - 10 %", 0, 10.0, 10.0, 10.0, std::nullopt, QStringLiteral("10,00"), QStringLiteral("9,00"), 9.0},
        {"gross 10 - 10 %", 1, 10.0, 10.0, 10.0, std::nullopt, QStringLiteral("11,90"), QStringLiteral("10,71"), 9.0},
        {"gross 9,99 typed", 1, 10.0, 10.0, std::nullopt, QStringLiteral("9,99"), QStringLiteral("11,90"),
         QStringLiteral("9,99"), 8.395},
        {"net unchanged start", 0, 1.99, 1.99, std::nullopt, std::nullopt, QStringLiteral("1,99"), QStringLiteral("1,99"), 1.99},
        {"gross unchanged start keeps its net", 1, 1.99, 1.99, std::nullopt, std::nullopt, QStringLiteral("2,37"),
         QStringLiteral("2,37"), 1.99},
        {"100 % gives 0", 0, 4.0, 4.0, 100.0, std::nullopt, QStringLiteral("4,00"), QStringLiteral("0,00"), 0.0},
        {"above the sale price", 0, 4.0, 4.0, std::nullopt, QStringLiteral("5"), QStringLiteral("4,00"), QStringLiteral("5"), 5.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?;"), {c.vkBrutto});
        // The setting was changed in the table behind the open recordset; without the requery
        // gFirmenDaten would still hold the value of the previous case.
        gFirmenDaten->Requery();
        gPreisAktionArtikel = PreisAktionArtikelRecord{};
        gPreisAktionArtikel.Bezeichnung = QStringLiteral("Apfel");
        gPreisAktionArtikel.SteuerSatz = 19;
        gPreisAktionArtikel.EKPreis = Currency::fromDouble(0.5, RoundingMode::HalfEven);
        gPreisAktionArtikel.VKPreis1 = Currency::fromDouble(c.vk1, RoundingMode::HalfEven);
        gPreisAktionArtikel.Aktionspreis = Currency::fromDouble(c.start, RoundingMode::HalfEven);
        auto dialog = shown<frmPreisAktionArtikel>();
        EXPECT_EQ(field(dialog.get(), "sevVKPreis")->text(), c.vkShown);
        EXPECT_EQ(field(dialog.get(), "sevEKPreis")->text(), QStringLiteral("0,50"));
        if (c.prozent) {
            field(dialog.get(), "sevProzent")->setValue(*c.prozent);
            dialog->cmdCalc_Click();
        }
        // Typing skips the calculation, and the text stays as entered: "5" does not turn into
        // "5,00".
        if (c.typed)
            field(dialog.get(), "sevAktionspreis")->setText(*c.typed);
        EXPECT_EQ(field(dialog.get(), "sevAktionspreis")->text(), c.aktionShown);
        dialog->cmdOK_Click();
        EXPECT_TRUE(gPreisAktionArtikel.bOK);
        // Both sides are Currency values, so this compares exact amounts and needs no tolerance.
        EXPECT_EQ(gPreisAktionArtikel.Aktionspreis, Currency::fromDouble(c.handedBack, RoundingMode::HalfEven));
    }
}

TEST_F(PreisAktionDialogeTest, ThePriceDialogRefusesANonPositivePercentageAndANegativePrice)
{
    gPreisAktionArtikel = PreisAktionArtikelRecord{};
    gPreisAktionArtikel.SteuerSatz = 7;
    gPreisAktionArtikel.VKPreis1 = Currency::fromWhole(4);
    gPreisAktionArtikel.Aktionspreis = Currency::fromWhole(4);
    auto dialog = shown<frmPreisAktionArtikel>();
    // The percentage starts at zero, so "&Reduzieren" without an entry runs into the refusal.
    EXPECT_EQ(field(dialog.get(), "sevProzent")->text(), QStringLiteral("0,0"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Bitte geben Sie ein positiven Prozentsatz ein."),
                          platform::ui::vbOK);
    dialog->cmdCalc_Click();
    EXPECT_EQ(field(dialog.get(), "sevAktionspreis")->text(), QStringLiteral("4,00"));

    // 150 % off 4,00 gives -2,00. The calculation accepts that without a message; only OK turns
    // the negative price down. A price of exactly 0 passes, as the 100 % case above shows.
    field(dialog.get(), "sevProzent")->setValue(150.0);
    dialog->cmdCalc_Click();
    dialogs.expectMessage(QStringLiteral("Sie müssen für den Aktionspreis ein positiven Wert eingeben."));
    dialog->cmdOK_Click();
    EXPECT_FALSE(gPreisAktionArtikel.bOK);
    EXPECT_TRUE(dialog->isVisible());

    dialog->cmdCancel_Click();
    EXPECT_FALSE(gPreisAktionArtikel.bOK);
    // The reduced price stood only in the field. After the cancel the record still holds the 4 it
    // was opened with.
    EXPECT_EQ(gPreisAktionArtikel.Aktionspreis, Currency::fromWhole(4));
}

TEST_F(PreisAktionDialogeTest, TheGroupDialogListsTheGroupsAndWantsAPercentage)
{
    gPreisAktionWarenGruppe = PreisAktionWarenGruppeRecord{};
    auto dialog = shown<frmPreisAktionAddWarengruppe>();
    // With no articles there are no groups either, and the entry for all groups is the only one.
    EXPECT_EQ(field(dialog.get(), "sevWarenGruppe")->ListCount(), 1);
    EXPECT_EQ(field(dialog.get(), "sevWarenGruppe")->text(), QStringLiteral("Alle Warengruppen"));
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gPreisAktionWarenGruppe.bOK);

    artikel(QStringLiteral("1"), QStringLiteral("Wurst"));
    artikel(QStringLiteral("2"), QStringLiteral("Bäcker's"));
    dialog = shown<frmPreisAktionAddWarengruppe>();
    CaptionEdit *gruppe = field(dialog.get(), "sevWarenGruppe");
    // The list must have its three entries before List(1) and List(2) are read, so a wrong count
    // ends the test here.
    ASSERT_EQ(gruppe->ListCount(), 3);
    EXPECT_EQ(gruppe->List(1), QStringLiteral("Bäcker's"));
    EXPECT_EQ(gruppe->List(2), QStringLiteral("Wurst"));
    // Entry 0 stands for all groups. As soon as a real group exists, the first of them is
    // preselected instead, so that all groups have to be chosen on purpose.
    EXPECT_EQ(gruppe->text(), QStringLiteral("Bäcker's"));
    // An empty field, a zero and text that is no number are all answered with the same message.
    for (const char *entry : {"", "0", "abc"}) {
        SCOPED_TRACE(entry);
        field(dialog.get(), "sevProzent")->setText(QString::fromLatin1(entry));
        dialogs.expectMessage(QStringLiteral("Sie müssen ein gültigen Prozentsatz angeben."));
        dialog->cmdOK_Click();
        EXPECT_FALSE(gPreisAktionWarenGruppe.bOK);
    }
    // 100 is accepted, although it brings the prices down to 0.
    field(dialog.get(), "sevProzent")->setText(QStringLiteral("100"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPreisAktionWarenGruppe.bOK);
    EXPECT_FALSE(gPreisAktionWarenGruppe.bAlleWarenGruppen);
    EXPECT_EQ(gPreisAktionWarenGruppe.WarenGruppe, QStringLiteral("Bäckers"));
    EXPECT_DOUBLE_EQ(gPreisAktionWarenGruppe.Prozent, 100.0);

    gPreisAktionWarenGruppe = PreisAktionWarenGruppeRecord{};
    dialog = shown<frmPreisAktionAddWarengruppe>();
    // Choosing entry 0 is handed back through the flag bAlleWarenGruppen, so the caller need not
    // compare the entry's text.
    field(dialog.get(), "sevWarenGruppe")->setListIndex(0);
    // The percentage is read with a decimal comma: "12,5" becomes 12.5.
    field(dialog.get(), "sevProzent")->setText(QStringLiteral("12,5"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPreisAktionWarenGruppe.bAlleWarenGruppen);
    EXPECT_DOUBLE_EQ(gPreisAktionWarenGruppe.Prozent, 12.5);
}

TEST_F(PreisAktionDialogeTest, TheTargetChoiceOffersRunningPromotionsButTheSourceAndNeedsAChoice)
{
    // Promotion 1 runs but is the source, and 2 ended yesterday; neither may be offered. Promotion
    // 3 has not begun and 4 ends today, and both count as running.
    aktion(1, QStringLiteral("Quelle"), today(), today().addDays(3));
    aktion(2, QStringLiteral("Vorbei"), today().addDays(-5), today().addDays(-1));
    aktion(3, QStringLiteral("Bald"), today().addDays(2), today().addDays(9));
    aktion(4, QStringLiteral("Heute zu Ende"), today().addDays(-5), today());
    gPreisAktionSelect = PreisAktionSelectRecord{};
    gPreisAktionSelect.SourceAktionID = 1;
    auto dialog = shown<frmPreisAktionSelect>();
    CaptionEdit *liste = field(dialog.get(), "sevPreisAktion");
    QStringList names;
    for (int i = 0; i < liste->ListCount(); ++i)
        names << liste->List(i);
    // Only the choice of entries matters here, so the names are sorted and the list's own order
    // plays no part.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bald"), QStringLiteral("Heute zu Ende")}));
    EXPECT_TRUE(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdOK"))->isEnabled());
    // The entry is looked up by its text, as its position in the list is not fixed by this test.
    liste->setListIndex(liste->FindItem(QStringLiteral("Bald")));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPreisAktionSelect.bOK);
    EXPECT_EQ(gPreisAktionSelect.AktionID, 3);

    // Nothing to choose: OK stays off and hands nothing back.
    gPreisAktionSelect = PreisAktionSelectRecord{};
    gPreisAktionSelect.SourceAktionID = 1;
    // What remains is the source itself and the expired promotion, so the list has nothing to
    // offer.
    gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktion WHERE AktionID IN (3, 4);"));
    dialog = shown<frmPreisAktionSelect>();
    EXPECT_FALSE(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdOK"))->isEnabled());
    // The handler is called directly, which a disabled button would not allow. It therefore has to
    // refuse by itself when nothing is chosen.
    dialog->cmdOK_Click();
    EXPECT_FALSE(gPreisAktionSelect.bOK);
    EXPECT_EQ(gPreisAktionSelect.AktionID, 0);
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gPreisAktionSelect.bOK);
}

} // namespace
} // namespace aktiontest
