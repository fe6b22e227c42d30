// The order list and the open items act on the document the user chose, as it is stored when
// the command writes: another station (a second connection) pays, cancels, carries forward or
// deletes it while a dialog is open, and the list is read again meanwhile. Judged by the open
// items, the stock and what each document holds.
#include "AuftragListeFixture.h"

#include "common/AuftragStatus.h"
#include "common/Globals.h"
#include "common/frmInputBox.h"
#include "orders/list/AuftragStornoRoutinen.h"
#include "partners/rights/Rechte.h"

#include "ModalDriver.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

using auftragtest::Zeile;

class BelegWahlTest : public AuftragListeTest
{
protected:
    void SetUp() override
    {
        AuftragListeTest::SetUp();
        gRechte[Rechte::BelegStorno] = true;
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        other = andereStation();
    }
    void TearDown() override
    {
        other->Close();
        other.reset();
        AuftragListeTest::TearDown();
    }

    bool flag(qint32 id, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QLatin1String(column)), {id}).toBool();
    }
    QString inBeleg(qint32 id)
    {
        return value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {id}).toString();
    }
    // The other station pays the invoice at its register.
    void anDerKasseBezahlt(qint32 id)
    {
        other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1, ZahlArt='BAR', AbschlussID=7, ZahlungEingang=? "
                                      "WHERE BuchungID=?;"),
                       {ado::Variant(QDate::currentDate()), id});
    }
    // The other station carries the document forward into the one named by mark.
    void weitergefuehrt(qint32 id, const QString &mark)
    {
        other->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg=? WHERE BuchungID=?;"), {mark, id});
    }
    // The date dialog answered OK after step ran; what it described lands in beschreibung.
    void datumDialog(std::function<void()> step)
    {
        vyxtest::whenModalOpens([this, step = std::move(step)](QWidget *dialog) {
            auto *box = qobject_cast<frmInputBox *>(dialog);
            ASSERT_NE(box, nullptr);
            beschreibung = gInputBox.Description;
            step();
            box->cmdOK_Click();
        });
    }
    // The reason dialog filled in and confirmed after step ran.
    void grundDialog(std::function<void()> step)
    {
        window->echterGrundDialog = true;
        vyxtest::whenModalOpens([this, step = std::move(step)](QWidget *dialog) {
            ueberschrift = gBelegStorno.Beleg;
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Irrtum"));
            step();
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }

    std::shared_ptr<ado::Connection> other;
    QString beschreibung;
    QString ueberschrift;
};

// RG13 chosen; the other station pays it at its register while the date is asked, and the
// list read again puts the cursor on RG10: nothing is booked, RG10 stays open. Refused before
// the dialog when the list is older than the payment; a payment goes to the invoice chosen even
// when the list moved meanwhile.
TEST_F(BelegWahlTest, APaymentIsBookedOnTheInvoiceChosenOrNowhere)
{
    const qint32 rg10 = dokument(QStringLiteral("RG"), 10);
    const qint32 rg13 = dokument(QStringLiteral("RG"), 13);
    const qint32 rg14 = dokument(QStringLiteral("RG"), 14);
    openWindow();
    gotoOP(rg13);
    datumDialog([&] {
        anDerKasseBezahlt(rg13);
        window->Form_Activate();
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 13 wurde inzwischen bezahlt."),
                          platform::ui::vbOK);
    clickOP("FileVerbuchen");
    EXPECT_EQ(beschreibung, QStringLiteral("Geben Sie das Datum ein, an dem die Zahlung für Rechnung Nr. 13 erfasst wurde."));
    EXPECT_FALSE(flag(rg10, "IsVerbucht"));
    EXPECT_EQ(columnOP("BuchungID"), (QStringList{QString::number(rg10), QString::number(rg14)}));

    // Cancelled by the other station after the list was read: refused before the date is asked.
    gotoOP(rg14);
    other->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {rg14});
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 14 wurde inzwischen storniert."),
                          platform::ui::vbOK);
    clickOP("FileVerbuchen");
    EXPECT_FALSE(flag(rg14, "IsVerbucht"));
    EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(rg10)});

    // RG10 chosen; the list read again meanwhile shows a new invoice RG9 and stands on it: RG10
    // is the one paid.
    gotoOP(rg10);
    qint32 rg9 = 0;
    datumDialog([&] {
        rg9 = dokument(QStringLiteral("RG"), 9);
        window->Form_Activate();
        gotoOP(rg9);
    });
    clickOP("FileVerbuchen");
    EXPECT_TRUE(flag(rg10, "IsVerbucht"));
    EXPECT_FALSE(flag(rg9, "IsVerbucht"));
    EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(rg9)});
    EXPECT_EQ(dialogs.pending(), 0u);
}

// RG 2 listed at 11,90; the other station saves it with three pieces (35,70) while the date is
// asked, or only retitles a line: nothing is booked, RG 2 stays an open item and the clerk is
// told the amount it stands at. Saved elsewhere before the command, the list's amount is older
// than the invoice: refused before the date is asked. Read again, it is paid as it stands.
TEST_F(BelegWahlTest, AnInvoiceSavedElsewhereIsPaidOnlyAsItStands)
{
    const qint32 rg2 = dokument(QStringLiteral("RG"), 2, QDate::currentDate(), false, false, true, QString(),
                                {Zeile{QStringLiteral("A1"), 1}});
    openWindow();
    const QString geaendert = QStringLiteral("Rechnung Nr. 2 wurde inzwischen an einem anderen Arbeitsplatz geändert.");
    const QString nichtGebucht = QStringLiteral(" Die Zahlung wurde nicht gebucht.");
    const struct
    {
        const char *name;
        const char *kopf;
        const char *zeile;
        QString text;
    } faelle[] = {
        {"amount and lines", "Brutto=35.7", "Menge=3",
         geaendert + QStringLiteral(" Der Betrag beträgt jetzt 35,70 \u20AC.") + nichtGebucht},
        {"a line's text", nullptr, "Bezeichnung='Olivenöl extra'", geaendert + nichtGebucht},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        window->LoadOPListe();
        gotoOP(rg2);
        datumDialog([&] {
            if (f.kopf)
                other->Execute(QStringLiteral("UPDATE tbBuchung SET %1 WHERE BuchungID=?;").arg(QLatin1String(f.kopf)), {rg2});
            other->Execute(QStringLiteral("UPDATE tbBuchungDetail SET %1 WHERE BuchungID=?;").arg(QString::fromUtf8(f.zeile)),
                           {rg2});
        });
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), f.text, platform::ui::vbOK);
        clickOP("FileVerbuchen");
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(flag(rg2, "IsVerbucht"));
        EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(rg2)});
    }

    // The list read before the other station's save: the date is not asked.
    window->LoadOPListe();
    gotoOP(rg2);
    other->Execute(QStringLiteral("UPDATE tbBuchung SET Brutto=47.6 WHERE BuchungID=?;"), {rg2});
    vyxtest::whenModalOpens([](QWidget *dialog) {
        ADD_FAILURE() << "the date was asked";
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          geaendert + QStringLiteral(" Der Betrag beträgt jetzt 47,60 \u20AC.") + nichtGebucht, platform::ui::vbOK);
    clickOP("FileVerbuchen");
    EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 1);
    EXPECT_FALSE(flag(rg2, "IsVerbucht"));

    // Read again, the payment is booked and RG 2 leaves the open items.
    window->LoadOPListe();
    gotoOP(rg2);
    datumDialog([] {});
    clickOP("FileVerbuchen");
    EXPECT_TRUE(flag(rg2, "IsVerbucht"));
    EXPECT_TRUE(columnOP("BuchungID").isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A print, and a document made from another, read the document chosen as stored, wherever the
// list stands after it was read again meanwhile; one deleted meanwhile is named and not printed.
TEST_F(BelegWahlTest, APrintAndACarryingForwardReadTheDocumentChosen)
{
    const qint32 ag1 = dokument(QStringLiteral("AG"), 1);
    const qint32 ag2 = dokument(QStringLiteral("AG"), 2);
    openWindow();
    EditorDouble editor;
    gotoBeleg(ag2);
    window->beimDruck = [&] {
        window->Form_Activate();
        gotoBeleg(ag1);
    };
    click("FilePrint");
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("PrintAuftrag(0):%1").arg(ag2)});
    window->beimDruck = nullptr;

    gotoBeleg(ag2);
    click("AddToBS");
    gotoBeleg(ag2);
    click("EditCopy");
    EXPECT_EQ(editor.calls, (QStringList{QStringLiteral("AddToNewAuftrag(4):%1").arg(ag2), QStringLiteral("CopyAuftrag:%1").arg(ag2)}));

    gotoBeleg(ag1);
    other->Execute(QStringLiteral("DELETE FROM tbBuchung WHERE BuchungID=?;"), {ag1});
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Angebot Nr. 1 ist nicht mehr vorhanden."),
                          platform::ui::vbOK);
    click("FilePreview");
    EXPECT_EQ(window->calls.size(), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// "Zahldatum zurücksetzen" names the invoice it resets and resets that one, by its key; reset
// by another station meanwhile it is refused, naming the invoice.
TEST_F(BelegWahlTest, AResetOfThePaymentDateActsOnTheInvoiceChosen)
{
    const qint32 rg2 = dokument(QStringLiteral("RG"), 2, QDate::currentDate(), true);
    const qint32 rg3 = dokument(QStringLiteral("RG"), 3, QDate::currentDate(), true);
    openWindow();
    gotoBeleg(rg3);
    other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=0 WHERE BuchungID=?;"), {rg3});
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Das Zahldatum von Rechnung Nr. 3 wurde inzwischen zurückgesetzt."), platform::ui::vbOK);
    click("EditResetZahlDatum");
    EXPECT_TRUE(flag(rg2, "IsVerbucht"));

    gotoBeleg(rg2);
    dialogs.expectMessage(QStringLiteral("Datum zurücksetzen..."),
                          QStringLiteral("Möchten Sie das Zahldatum für Rechnung Nr. 2 wirklich zurücksetzen?"), platform::ui::vbYes);
    click("EditResetZahlDatum");
    EXPECT_FALSE(flag(rg2, "IsVerbucht"));
    EXPECT_TRUE(value(QStringLiteral("SELECT ZahlungEingang FROM tbBuchung WHERE BuchungID=?;"), {rg2}).isNull());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The cancellation checks inside its write what the dialog checked before: LS3 invoiced into
// RG6 by the other station while the reason is typed keeps its goods out; RG6 paid meanwhile is
// not cancelled (no money on a cancelled invoice). The reason dialog names the document.
TEST_F(BelegWahlTest, ACancellationRefusesWhatChangedWhileItsDialogWasOpen)
{
    const qint32 ls3 = dokument(QStringLiteral("LS"), 3, QDate::currentDate(), false, false, false, QString(),
                                {Zeile{QStringLiteral("A1"), 10}});
    const qint32 rg6 = dokument(QStringLiteral("RG"), 6);
    openWindow();
    gotoBeleg(ls3);
    grundDialog([&] { weitergefuehrt(ls3, QStringLiteral("RG6")); });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Lieferschein Nr. 3 wurde inzwischen in Rechnung Nr. 6 weitergeführt."), platform::ui::vbOK);
    click("EditStorno");
    EXPECT_EQ(ueberschrift, QStringLiteral("Lieferschein Nr. 3"));
    EXPECT_FALSE(flag(ls3, "IsStorniert"));
    EXPECT_EQ(inBeleg(ls3), QStringLiteral("RG6"));
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);

    gotoBeleg(rg6);
    grundDialog([&] {
        other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1, ZahlungEingang=? WHERE BuchungID=?;"),
                       {ado::Variant(QDate::currentDate()), rg6});
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 6 wurde inzwischen bezahlt."),
                          platform::ui::vbOK);
    click("EditStorno");
    EXPECT_FALSE(flag(rg6, "IsStorniert"));
    EXPECT_TRUE(flag(rg6, "IsVerbucht"));
    EXPECT_EQ(dialogs.pending(), 0u);

    // From the collective invoice's path as well: a note invoiced meanwhile is refused with
    // its number, and none of the notes is cancelled.
    const qint32 ls4 = dokument(QStringLiteral("LS"), 4, QDate::currentDate(), false, false, false, QString(),
                                {Zeile{QStringLiteral("A1"), 5}});
    const qint32 ls5 = dokument(QStringLiteral("LS"), 5, QDate::currentDate(), false, false, false, QString(),
                                {Zeile{QStringLiteral("A1"), 5}});
    weitergefuehrt(ls5, QStringLiteral("RG6"));
    try {
        AuftragStornoRoutinen::StorniereAuftraege({ls4, ls5}, 7, QStringLiteral("kasse7"), QStringLiteral("Irrtum"));
        ADD_FAILURE() << "cancelled";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), mdlDezuzorurodu50::BelegVerweigertFehler);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Lieferschein Nr. 5: Stornierung nicht möglich"))) << e.what();
    }
    EXPECT_FALSE(flag(ls4, "IsStorniert"));
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
}

// "wirklich löschen?" names the document; LS4 invoiced into RG9 by the other station after the
// list was read is not deleted and keeps its goods out.
TEST_F(BelegWahlTest, ADeletionRefusesADocumentCarriedForwardMeanwhile)
{
    const qint32 ls4 = dokument(QStringLiteral("LS"), 4, QDate::currentDate(), false, false, false, QString(),
                                {Zeile{QStringLiteral("A1"), 5}});
    dokument(QStringLiteral("RG"), 9);
    openWindow();
    gotoBeleg(ls4);
    weitergefuehrt(ls4, QStringLiteral("RG9"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Möchten Sie Lieferschein Nr. 4 wirklich löschen?"),
                          platform::ui::vbYes);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Lieferschein Nr. 4 wurde inzwischen in Rechnung Nr. 9 weitergeführt."), platform::ui::vbOK);
    click("EditDelete");
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID=?;"), {ls4}), 1);
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);

    // Deleted by the other station: refused with its number.
    const qint32 ls7 = dokument(QStringLiteral("LS"), 7);
    click("ViewRefresh");
    gotoBeleg(ls7);
    other->Execute(QStringLiteral("DELETE FROM tbBuchung WHERE BuchungID=?;"), {ls7});
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Lieferschein Nr. 7 ist nicht mehr vorhanden."),
                          platform::ui::vbOK);
    click("EditDelete");
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A cancelled credit note or delivery note binds its source no more: RG4 can get a new credit
// note, BS1 can be cancelled again once its LS1 is cancelled; marks stored before this (a
// source still naming a cancelled document) read free as well.
TEST_F(BelegWahlTest, ACancelledTargetFreesItsSource)
{
    const qint32 rg4 = dokument(QStringLiteral("RG"), 4, QDate::currentDate(), true, false, false, QStringLiteral("GS1"));
    const qint32 gs1 = dokument(QStringLiteral("GS"), 1, QDate::currentDate(), false, false, false, QString(),
                                {Zeile{QStringLiteral("A1"), 2}});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET SourceBelegTyp='RG', SourceBelegNr=4 WHERE BuchungID=?;"), {gs1});
    const qint32 bs1 = dokument(QStringLiteral("BS"), 1, QDate::currentDate(), false, false, false, QStringLiteral("LS1"));
    const qint32 ls1 = dokument(QStringLiteral("LS"), 1, QDate::currentDate(), false, false, false, QString(),
                                {Zeile{QStringLiteral("A1"), 3}});
    openWindow();
    window->grund = QStringLiteral("Irrtum");
    for (const qint32 id : {gs1, ls1}) {
        gotoBeleg(id);
        click("EditStorno");
        EXPECT_TRUE(flag(id, "IsStorniert")) << id;
    }
    // The credit note's goods out again, the delivery note's in.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 101);
    EXPECT_EQ(inBeleg(rg4), QString());
    EXPECT_EQ(inBeleg(bs1), QString());
    // The cancelled credit note still names where it came from.
    EXPECT_EQ(value(QStringLiteral("SELECT SourceBelegTyp || SourceBelegNr FROM tbBuchung WHERE BuchungID=?;"), {gs1}).toString(),
              QStringLiteral("RG4"));
    EXPECT_EQ(columnOP("BuchungID"), QStringList{});
    gotoBeleg(bs1);
    click("EditStorno");
    EXPECT_TRUE(flag(bs1, "IsStorniert"));

    // Stored before: the source still names its cancelled target.
    const qint32 bs2 = dokument(QStringLiteral("BS"), 2, QDate::currentDate(), false, false, false, QStringLiteral("LS8"));
    dokument(QStringLiteral("LS"), 8, QDate::currentDate(), false, true);
    EXPECT_EQ(mdlDezuzorurodu50::LeseBelegStand(bs2).inBeleg, QString());
    click("ViewRefresh");
    gotoBeleg(bs2);
    click("EditStorno");
    EXPECT_TRUE(flag(bs2, "IsStorniert"));
    // A target that stands binds.
    EXPECT_EQ(mdlDezuzorurodu50::LeseBelegStand(rg4).inBeleg, QString());
    weitergefuehrt(rg4, QStringLiteral("GS2"));
    EXPECT_EQ(mdlDezuzorurodu50::LeseBelegStand(rg4).inBeleg, QStringLiteral("GS2"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
} // namespace auftraglistetest
