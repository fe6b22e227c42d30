// Creating and opening order documents: the head a new document gets, the refusals, and what
// stays of a document the editor did not finish.
#include "AuftragFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/BelegNummern.h"
#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"

#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

namespace auftragtest {
namespace {

using vyxtest::whenModalOpens;

// Records a non-fatal failure and returns null when the dialog is something else. ASSERT_NE cannot
// be used here because it needs a function that returns void.
frmAuftragDetail *editorOf(QWidget *dialog)
{
    auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
    EXPECT_NE(editor, nullptr);
    return editor;
}

// Runs through five kinds for customer 17 and cancels each one, so that every pass starts with an
// empty tbBuchung and expects number 1 again.
TEST_F(AuftragDokumentTest, ANewDocumentCarriesTheCustomerAndTheDatesOfItsKind)
{
    const QDate heute = QDate::currentDate();
    struct Fall
    {
        int kind;
        const char *code;
        bool lieferDatum;
        bool zahlungBis;
    };
    // The delivery note (LS) is the odd one out: it gets a delivery date and no payment date,
    // while the other four get the reverse.
    const Fall faelle[] = {{1, "RG", false, true}, {2, "AG", false, true}, {3, "LS", true, false},
                           {4, "BS", false, true}, {5, "GS", false, true}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.code);
        qint32 id = 0;
        // The callback has to be registered before AddNewAuftrag, because that call does not
        // return until the editor is closed. All checks on the unfinished document therefore
        // happen in here, while its row still exists.
        whenModalOpens([&](QWidget *dialog) {
            frmAuftragDetail *editor = editorOf(dialog);
            id = editor->BuchungID();
            // Reads the row back from the database, which shows that the head is already stored
            // when the editor opens. Cancelling has to remove it again.
            const auto rs = kopf(id);
            ASSERT_FALSE(rs->Eof());
            EXPECT_EQ(rs->Fields(QStringLiteral("BelegTyp")).Value().toString(), QString::fromLatin1(f.code));
            EXPECT_EQ(rs->Fields(QStringLiteral("BelegNr")).Value().toInt(), 1);
            EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Value().toString(), QStringLiteral("Kern"));
            EXPECT_EQ(rs->Fields(QStringLiteral("IBAN")).Value().toString(), QStringLiteral("DE02250501800000004711"));
            EXPECT_EQ(rs->Fields(QStringLiteral("KundenRabatt")).Value().toDouble(), 5);
            EXPECT_EQ(rs->Fields(QStringLiteral("PersonalName")).Value().toString(),
                      QString::fromLatin1(firmatest::LoginName));
            EXPECT_EQ(rs->Fields(QStringLiteral("Datum")).Value().toDate(), heute);
            EXPECT_EQ(rs->Fields(QStringLiteral("LieferDatum")).Value().isNull(), !f.lieferDatum);
            // The 14 days are the ZahlZiel of customer 17 in the fixture, counted from today.
            if (f.zahlungBis)
                EXPECT_EQ(rs->Fields(QStringLiteral("ZahlungBis")).Value().toDate(), heute.addDays(14));
            else
                EXPECT_TRUE(rs->Fields(QStringLiteral("ZahlungBis")).Value().isNull());
            editor->mainWizard_CloseClick();
        });
        // A cancelled creation returns 0 instead of a BuchungID.
        EXPECT_EQ(mdlDezuzorurodu50::AddNewAuftrag(f.kind, 17), 0);
        // Cancelled: nothing of the document stays and its number is free again.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID=?;"), {id}), 0);
        EXPECT_FALSE(gAuftragDetail.bOK);
    }
}

// Customer 19 has NULL as payment target and discount. Both count as zero, so the payment date is
// today plus 0 days and the discount is 0. Kind 2 is used because it is one of those that carry a
// payment date.
TEST_F(AuftragDokumentTest, ACustomerWithoutPaymentTargetPaysToday)
{
    whenModalOpens([&](QWidget *dialog) {
        const auto rs = kopf(editorOf(dialog)->BuchungID());
        EXPECT_EQ(rs->Fields(QStringLiteral("ZahlungBis")).Value().toDate(), QDate::currentDate());
        EXPECT_EQ(rs->Fields(QStringLiteral("KundenRabatt")).Value().toDouble(), 0);
        editorOf(dialog)->mainWizard_CloseClick();
    });
    EXPECT_EQ(mdlDezuzorurodu50::AddNewAuftrag(2, 19), 0);
}

// Each case meets a different obstacle: customer 99 does not exist, 18 is blocked, and kind 7 gets
// no number although customer 17 is fine. The count covers the whole table, so a head left behind
// by one case would also fail the next ones.
TEST_F(AuftragDokumentTest, RefusedCreationsWriteNothing)
{
    struct Fall
    {
        int kind;
        qint32 kunde;
        const char *meldung;
    };
    const Fall faelle[] = {
        {1, 99, "da die benötigten Kundeninformationen nicht gefunden wurden."},
        {1, 18, "Dieser Auftrag konnte nicht erstellt werden , da der Kunde im Moment als Gesperrt gekennzeichnet"},
        // A kind without numbering gets no number: nothing is made with 0.
        {7, 17, "da keine Beleg Nummer vergeben werden konnte."},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.meldung);
        // Lives for one pass only, so each case has its own expected message. The texts start in
        // mid-sentence because they are just a part of what is shown.
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(f.meldung), platform::ui::vbOK);
        EXPECT_EQ(mdlDezuzorurodu50::AddNewAuftrag(f.kind, f.kunde), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")), 0);
    }
}

// Goes through the whole path: the head is created, a line is entered on the second page, and
// finishing books it. Stock of A1 drops from 100 by 4 to 96.
TEST_F(AuftragDokumentTest, AFinishedNewInvoiceStaysWithItsLinesAndStock)
{
    qint32 id = 0;
    whenModalOpens([&](QWidget *dialog) {
        frmAuftragDetail *editor = editorOf(dialog);
        id = editor->BuchungID();
        editor->mainWizard_NextClick(0);
        // The line is added after the first page is left and before the second is, which is where
        // a user would enter positions.
        neueZeile(*editor, QStringLiteral("A1"), 4, 2.5);
        editor->mainWizard_NextClick(1);
        editor->mainWizard_FinishClick();
    });
    // EXPECT_EQ takes its arguments by reference, so id is compared with the value the callback
    // gave it during the call. Since 0 on both sides would also match, the next check rules that
    // out.
    EXPECT_EQ(mdlDezuzorurodu50::AddNewAuftrag(1, 17), id);
    ASSERT_NE(id, 0);
    EXPECT_TRUE(gAuftragDetail.bOK);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}), 1);
    EXPECT_EQ(bestand(QStringLiteral("A1")), 96);
    // The working lines live in the order database and must be gone after the save; the stored
    // line counted above is in the company database.
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 0);
}

TEST_F(AuftragDokumentTest, OpeningAPrintedDocumentAsksFirst)
{
    const qint32 id = beleg(QStringLiteral("RG"), 5, {{QStringLiteral("A1"), 2}});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsGedruckt=-1 WHERE BuchungID=?;"), {id});
    {
        // The inner block ends this script before the second one is set up. With the answer No no
        // editor may open, so no modal callback is registered.
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Auftrag bearbeiten..."), QStringLiteral("wurde bereits gedruckt"),
                              platform::ui::vbNo);
        mdlDezuzorurodu50::OpenAuftrag(kopf(id), false, false);
    }
    // Yes opens it with the number locked and the stored lines counted as booked.
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Auftrag bearbeiten..."), QStringLiteral("wurde bereits gedruckt"),
                          platform::ui::vbYes);
    // Set by the callback, so the test fails if the editor never opens; without it the checks
    // inside would be skipped unnoticed.
    bool geoeffnet = false;
    whenModalOpens([&](QWidget *dialog) {
        geoeffnet = true;
        EXPECT_FALSE(gAuftragDetail.bPositionenNeu);
        EXPECT_FALSE(gAuftragDetail.bBelegNrEdit);
        // The document has one stored line, and that line is what StornoBuchungen holds.
        EXPECT_EQ(editorOf(dialog)->StornoBuchungen().Count(), 1);
        editorOf(dialog)->mainWizard_CloseClick();
    });
    mdlDezuzorurodu50::OpenAuftrag(kopf(id), false, false);
    EXPECT_TRUE(geoeffnet);
    EXPECT_FALSE(gAuftragDetail.bOK);
    // The document stays as stored.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}), 1);
}


// Fixes the order of the checks by giving some cases more than one reason to refuse. The first
// reason in the order decides the message.
TEST_F(AuftragDokumentTest, CarryingForwardRefusesInOrder)
{
    struct Fall
    {
        const char *name;
        const char *code;
        const char *isInBeleg;
        bool storniert;
        bool verbucht;
        qint32 kunde;
        const char *meldung;
    };
    // IsInBeleg joins the two-letter kind and the number, so "RG57" is reported as Rechnung Nr.
    // 57. The second case is both carried and cancelled and must name the carrying, so that check
    // comes first. The last case is marked as booked to get past the unpaid check and reach the
    // missing customer.
    const Fall faelle[] = {
        {"offer in an order", "AG", "BS12", false, false, 17,
         "Dieses Angebot wurde bereits in eine Kunden Bestellung umgewandelt.\r\n\r\nBestellung Nr. 12"},
        {"carried and cancelled", "LS", "RG57", true, false, 17,
         "Dieser Lieferschein wurde bereits in eine Rechnung weitergeführt.\r\n\r\nRechnung Nr. 57"},
        {"cancelled", "BS", "", true, false, 17,
         "Dieser Auftrag kann nicht weitergeführt werden, da er bereits storniert wurde."},
        {"unpaid invoice", "RG", "", false, false, 17,
         "Diese Rechnung wurde noch nicht verbucht.\r\n\r\nSie können diesen Auftrag erst weiterfürhen, wenn dieser "
         "verbucht wurde."},
        {"no customer", "RG", "", false, true, 99, "da die benötigten Kundendaten nicht verfügbar oder gelöscht sind."},
    };
    qint32 nr = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const qint32 id = beleg(QString::fromLatin1(f.code), ++nr, {{QStringLiteral("A1"), 1}});
        // beleg always writes an open document for customer 17; the state under test is put on top
        // afterwards.
        gConnection->Execute(
            QStringLiteral("UPDATE tbBuchung SET IsInBeleg=?, IsStorniert=?, IsVerbucht=?, KundenNr=? WHERE BuchungID=?;"),
            {QString::fromLatin1(f.isInBeleg), f.storniert, f.verbucht, f.kunde, id});
        // The sources of earlier cases stay in the table, so the count grows from 1 to 5 and is
        // compared with its value just before the call rather than with a constant.
        const qint64 vorher = anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;"));
        vyxtest::ScriptedDialogs dialogs;
        // The missing customer is the one refusal that is answered with Cancel; the others take
        // OK.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(f.meldung),
                              f.kunde == 99 ? platform::ui::vbCancel : platform::ui::vbOK);
        EXPECT_EQ(mdlDezuzorurodu50::AddToNewAuftrag(1, kopf(id)), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")), vorher);
    }
}

// Carries the same note forward twice, first cancelled and then finished, to show that only the
// finished invoice marks its source.
TEST_F(AuftragDokumentTest, ADeliveryNoteCarriedIntoAnInvoiceIsMarkedOnlyWhenFinished)
{
    const qint32 ls = beleg(QStringLiteral("LS"), 4, {{QStringLiteral("A1"), 2}, {QStringLiteral("A2"), 5}});
    // Changed after the note was stored, so the note keeps the old street. The invoice below must
    // show the new one, which means its address comes from the customer and not from the source.
    gConnection->Execute(QStringLiteral("UPDATE tbKunden SET Strasse='Neuer Weg 9' WHERE KundenNr=17;"));
    // One recordset serves both attempts. It is checked again at the end without being reopened,
    // so the mark must reach the caller's copy as well as the table.
    const auto quelle = kopf(ls);
    // Cancelled: nothing stays, the source is open.
    whenModalOpens([&](QWidget *dialog) { editorOf(dialog)->mainWizard_CloseClick(); });
    EXPECT_EQ(mdlDezuzorurodu50::AddToNewAuftrag(1, quelle), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {ls}).toString(), QString());

    qint32 neu = 0;
    whenModalOpens([&](QWidget *dialog) {
        frmAuftragDetail *editor = editorOf(dialog);
        neu = editor->BuchungID();
        // Not marked while the editor is open.
        EXPECT_EQ(value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {ls}).toString(), QString());
        // Both lines of the note count as already booked, which is why the save leaves stock at
        // 100 and 50. Booking them again would give 98 and 45.
        EXPECT_EQ(editor->StornoBuchungen().Count(), 2);
        editor->mainWizard_NextClick(0);
        editor->mainWizard_NextClick(1);
        editor->mainWizard_FinishClick();
    });
    EXPECT_EQ(mdlDezuzorurodu50::AddToNewAuftrag(1, quelle), neu);
    // The invoice gets number 1 although it is the second attempt, because the cancelled one gave
    // its number back.
    EXPECT_EQ(value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {ls}).toString(), QStringLiteral("RG1"));
    EXPECT_EQ(quelle->Fields(QStringLiteral("IsInBeleg")).Value().toString(), QStringLiteral("RG1"));
    const auto rechnung = kopf(neu);
    EXPECT_EQ(rechnung->Fields(QStringLiteral("Strasse")).Value().toString(), QStringLiteral("Neuer Weg 9"));
    EXPECT_EQ(rechnung->Fields(QStringLiteral("SourceBelegTyp")).Value().toString(), QStringLiteral("LS"));
    EXPECT_EQ(rechnung->Fields(QStringLiteral("SourceBelegNr")).Value().toInt(), 4);
    // Counted from today with the customer's 14 days, not copied from the note, whose date is
    // fixed at 16 November 2026.
    EXPECT_EQ(rechnung->Fields(QStringLiteral("ZahlungBis")).Value().toDate(), QDate::currentDate().addDays(14));
    // The delivery note's movement is not repeated.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
    EXPECT_EQ(bestand(QStringLiteral("A2")), 50);
}

// The source is still open when the editor starts, so the check at the start passes. Only a second
// look at IsInBeleg during the save can notice the change.
TEST_F(AuftragDokumentTest, ASourceCarriedMeanwhileFailsTheSave)
{
    const qint32 ag = beleg(QStringLiteral("AG"), 4, {{QStringLiteral("A1"), 2}});
    whenModalOpens([&](QWidget *dialog) {
        frmAuftragDetail *editor = editorOf(dialog);
        editor->mainWizard_NextClick(0);
        editor->mainWizard_NextClick(1);
        // Another station carried the offer into an order meanwhile.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg='BS8' WHERE BuchungID=?;"), {ag});
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Angebot Nr. 4 wurde inzwischen in Kunden Bestellung Nr. 8 weitergeführt.\r\n\r\n"
                                                 "Ihre Änderungen wurden nicht übernommen."),
                                  platform::ui::vbOK);
            // The refused save leaves the editor open, so it has to be closed explicitly below.
            // That close then counts as a cancel: the call returns 0 and the new invoice is
            // removed.
            editor->mainWizard_FinishClick();
        }
        EXPECT_FALSE(gAuftragDetail.bOK);
        editor->mainWizard_CloseClick();
    });
    EXPECT_EQ(mdlDezuzorurodu50::AddToNewAuftrag(1, kopf(ag)), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")), 0);
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
}

TEST_F(AuftragDokumentTest, APaidInvoiceBecomesACreditNoteWithNegatedPricesBookedIn)
{
    const qint32 rg = beleg(QStringLiteral("RG"), 9, {{QStringLiteral("A1"), 2}});
    // IsVerbucht is needed because an invoice not yet booked is refused. The delivery date is set
    // so that its transfer to the credit note can be checked.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1, LieferDatum=? WHERE BuchungID=?;"),
                         {QDate(2026, 10, 30), rg});
    qint32 neu = 0;
    whenModalOpens([&](QWidget *dialog) {
        frmAuftragDetail *editor = editorOf(dialog);
        neu = editor->BuchungID();
        // Unlike a delivery note carried into an invoice, nothing counts as booked here, so the
        // save moves stock for the full quantity.
        EXPECT_EQ(editor->StornoBuchungen().Count(), 0);
        editor->mainWizard_NextClick(0);
        editor->mainWizard_NextClick(1);
        editor->mainWizard_FinishClick();
    });
    EXPECT_EQ(mdlDezuzorurodu50::AddToNewAuftrag(5, kopf(rg)), neu);
    EXPECT_EQ(value(QStringLiteral("SELECT LieferDatum FROM tbBuchung WHERE BuchungID=?;"), {neu}).toDate(), QDate(2026, 10, 30));
    // The sign sits on the price and not on the quantity: 2 at -10 gives -20, and with 19 percent
    // tax -23.80. The customer discount of 5 percent in the head does not lower this sum.
    EXPECT_EQ(value(QStringLiteral("SELECT GesamtPreis FROM tbBuchungDetail WHERE BuchungID=?;"), {neu}).toDouble(), -20);
    EXPECT_EQ(value(QStringLiteral("SELECT Menge FROM tbBuchungDetail WHERE BuchungID=?;"), {neu}).toDouble(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {neu}).toDouble(), -23.8);
    // The goods come back, so 100 becomes 102 even though Menge is positive.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 102);
}

TEST_F(AuftragDokumentTest, ACopyIsAFreshDocumentAndACancelledCopyLeavesNothing)
{
    // One line has a serial number and one is no stock article, so the copy can be checked for
    // what it keeps and what it drops.
    const qint32 rg = beleg(QStringLiteral("RG"), 9,
                            {{QStringLiteral("A1"), 2, true, QStringLiteral("SN-9"), 1}, {QStringLiteral("A2"), 1, false, {}, 2}});
    // Fills the fields that belong to the life of the original: printed, booked, paid, reminded
    // and carried forward. The copy must start without them. The payment target of 30 differs from
    // the customer's 14 to tell the two apart.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsGedruckt=-1, IsVerbucht=-1, ZahlungEingang=?, MahnStufe=2, "
                                        "MahnDatum=?, IsInBeleg='GS3', ZahlungsZiel=30 WHERE BuchungID=?;"),
                         {QDate(2026, 11, 20), QDate(2026, 11, 10), rg});
    whenModalOpens([&](QWidget *dialog) { editorOf(dialog)->mainWizard_CloseClick(); });
    EXPECT_EQ(mdlDezuzorurodu50::CopyAuftrag(kopf(rg)), 0);
    // What remains is the original with its two lines.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")), 2);

    qint32 neu = 0;
    whenModalOpens([&](QWidget *dialog) {
        frmAuftragDetail *editor = editorOf(dialog);
        neu = editor->BuchungID();
        const auto rs = kopf(neu);
        // One above the original's 9; the copy cancelled before did not use up 10.
        EXPECT_EQ(rs->Fields(QStringLiteral("BelegNr")).Value().toInt(), 10);
        for (const char *column : {"IsGedruckt", "IsVerbucht", "IsStorniert"})
            EXPECT_FALSE(rs->Fields(QString::fromLatin1(column)).Value().toBool()) << column;
        EXPECT_TRUE(rs->Fields(QStringLiteral("ZahlungEingang")).Value().isNull());
        EXPECT_TRUE(rs->Fields(QStringLiteral("MahnDatum")).Value().isNull());
        EXPECT_EQ(rs->Fields(QStringLiteral("MahnStufe")).Value().toInt(), 0);
        EXPECT_EQ(rs->Fields(QStringLiteral("IsInBeleg")).Value().toString(), QString());
        // The 30 days come from the copied head, not from the customer.
        EXPECT_EQ(rs->Fields(QStringLiteral("ZahlungBis")).Value().toDate(), QDate::currentDate().addDays(30));
        // Puts all lines into one string of position, article and serial number, so order and
        // content are compared at once. SN-9 would appear after the first slash if it had been
        // copied.
        EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(Pos || EAN || '/' || COALESCE(SerienNummer, ''), ' ') FROM "
                                       "(SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos);"),
                        {neu})
                      .toString(),
                  QStringLiteral("1A1/ 2A2/"));
        editor->mainWizard_NextClick(0);
        editor->mainWizard_NextClick(1);
        editor->mainWizard_FinishClick();
    });
    EXPECT_EQ(mdlDezuzorurodu50::CopyAuftrag(kopf(rg)), neu);
    // A copy's lines have moved no stock: its save books them out.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 98);
}

TEST_F(AuftragDokumentTest, AFailedEditorLoadLeavesNothingAndTheNumberFree)
{
    // Without its working table the editor cannot load; it says nothing and never shows.
    gOrderConnection->Execute(QStringLiteral("DROP TABLE tbBuchungDetail;"));
    EXPECT_EQ(mdlDezuzorurodu50::AddNewAuftrag(1, 17), 0);
    // Stored only now, so the counts below expect exactly this document and its line. Anything
    // left by the failed creation or the failed copy would raise them.
    const qint32 quelle = beleg(QStringLiteral("RG"), 5, {{QStringLiteral("A1"), 1}});
    EXPECT_EQ(mdlDezuzorurodu50::CopyAuftrag(kopf(quelle)), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")), 1);
    // The highest stored invoice is 5, so 6 shows that the failed copy did not keep its number.
    EXPECT_EQ(mdlDezuzorurodu50::GetNewBelegNr(1, false), 6);
}

} // namespace
} // namespace auftragtest
