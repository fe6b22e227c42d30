// The collective invoice: which customers and notes are offered, the invoice made through the
// real order editor (cancelled: no trace; finished: the notes marked), the print choice, notes
// billed or cancelled meanwhile, a failure writing nothing, and "Stornieren" as a cancellation.
#include "AuftragListeFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "orders/editor/frmAuftragDetail.h"
#include "orders/list/AuftragStornoRoutinen.h"
#include "orders/list/frmAuftragSammelRechnung.h"
#include "partners/rights/Rechte.h"
#include "reports/frmPrint.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

using auftragtest::Zeile;

// Stands in for the two steps of the dialog that would open windows of their own, the print and
// the question for a cancellation reason. Both overrides append to calls, so a test can check what
// was reached, in which order and with which values, while the rest of the dialog runs as it is.
class SammelDouble : public frmAuftragSammelRechnung
{
public:
    using frmAuftragSammelRechnung::frmAuftragSammelRechnung;
    QStringList calls;
    // What the reason question answers. The default is an engaged optional holding an empty
    // string, so the question counts as confirmed without a reason; std::nullopt would stand for a
    // cancelled question.
    std::optional<QString> grund = QString();

protected:
    // Notes the print type together with the number read from the recordset handed over, so the
    // entry also proves that the right invoice was passed: type 0 for invoice 57 gives
    // "PrintAuftrag(0):57".
    void PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs) override
    {
        calls << QStringLiteral("PrintAuftrag(%1):%2").arg(nPrintType).arg(rs->Fields(QStringLiteral("BelegNr")).Value().toInt());
    }
    // The answer travels through the global gBelegStorno as well as through the return value, so
    // both are set to agree. A missing grund gives bOK false and an empty reason.
    bool ShowBelegStorno() override
    {
        calls << QStringLiteral("ShowBelegStorno");
        gBelegStorno.bOK = grund.has_value();
        gBelegStorno.StornoGrund = grund.value_or(QString());
        return gBelegStorno.bOK;
    }
};

class SammelTest : public AuftragListeTest
{
protected:
    void SetUp() override
    {
        AuftragListeTest::SetUp();
        // Runs after the base setup. Every article starts at 100 pieces, so the stock checks below
        // can name plain figures: 100 means nothing moved, any other number shows the difference.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100, VEMenge=1;"));
    }

    // A delivery note of customer 17 with its lines; net 10 unless given.
    qint32 lieferschein(qint32 nr, const std::vector<Zeile> &zeilen, double netto = 10)
    {
        const qint32 id = dokument(QStringLiteral("LS"), nr, QDate::currentDate(), false, false, false, QString(), zeilen);
        // The delivery date follows from the number: note 4 gets nr % 28 + 1 = 5, that is
        // 05.12.2026, and the remainder keeps the day between 1 and 28, so the date is valid for
        // any positive number. The invoice text is checked against these dates. With Firma empty,
        // the customer list is expected to show the person's name.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Netto=?, LieferDatum=?, Firma='', Vorname='Otto' "
                                            "WHERE BuchungID=?;"),
                             {netto, ado::Variant(QDate(2026, 12, nr % 28 + 1)), id});
        return id;
    }
    // The note's mark as text. An empty string compares equal to QString(), so the tests expect
    // QString() for a note that is not billed.
    QString mark(qint32 id)
    {
        return value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {id}).toString();
    }
    // Counts all invoices in the table, those a test inserted itself included. A test that starts
    // with an invoice therefore expects 1, not 0, after a cancelled attempt.
    qint64 rechnungen() { return anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")); }

    // The next editor: checked by look, then finished or closed; with finish the print choice
    // after it is answered by the button named print.
    static void editor(bool fertig, const QString &print, const std::function<void(frmAuftragDetail &)> &look = {})
    {
        // This merely registers the handler; it runs when the dialog under test opens the editor,
        // so editor() has to be called before cmdOK_Click. By then editor() has returned, which is
        // why its arguments are captured by value.
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            // Inside the lambda a failed ASSERT leaves the handler, not the test. It keeps the
            // lines below from using a null pointer when some other dialog has opened.
            ASSERT_NE(e, nullptr);
            if (look)
                look(*e);
            // The look has already run here, while the invoice is still open in the editor; what
            // it wants to see may be gone after the close.
            if (!fertig) {
                e->mainWizard_CloseClick();
                return;
            }
            // The print choice is the next modal dialog after the editor, so its answer has to be
            // registered before the finish click lets the flow go on.
            vyxtest::whenModalOpens([print](QWidget *choice) { vyxtest::click(choice, print); });
            zurLetztenSeite(*e);
            e->mainWizard_FinishClick();
        });
    }
};

TEST_F(SammelTest, WithoutOpenNotesOnlyTheInformationShows)
{
    lieferschein(1, {{QStringLiteral("A1"), 1}}, 0);
    // Together with the note of 0 above, these rows miss the offer for one reason apiece: note 2
    // already has a mark, note 3 is cancelled, and number 4 is an invoice and no delivery note.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, KundenNr, Netto, IsInBeleg, IsStorniert) "
                                        "VALUES (2, 'LS', 17, 5, 'RG1', 0), (3, 'LS', 17, 5, '', -1), (4, 'RG', 17, 5, '', 0);"));
    SammelDouble dialog;
    // The dialog is never shown in this test, so isVisible() would be false for all its controls.
    // isVisibleTo(&dialog) tells whether a control would appear once the dialog is shown.
    EXPECT_TRUE(dialog.lblInfo()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.sevKunde()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cmdOK()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.cmdDelete()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cmdDelete()->isEnabled());
}

// A customer is offered for a note with a net amount; then all his open notes are listed
// and marked, those of 0 and those whose mark is Null too.
TEST_F(SammelTest, ACustomerWithANetNoteIsListedWithAllHisOpenNotes)
{
    const qint32 null = lieferschein(1, {{QStringLiteral("A1"), 1}}, 0);
    const qint32 positiv = lieferschein(2, {{QStringLiteral("A1"), 1}});
    const qint32 ohneMarke = lieferschein(3, {{QStringLiteral("A1"), 1}}, 0);
    // In SQL a Null is neither equal nor unequal to '', so a plain comparison of IsInBeleg with
    // the empty string would drop this note. The expected list below contains it.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg=NULL WHERE BuchungID=?;"), {ohneMarke});
    // Customer 19 has only a note of 0.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, KundenNr, Firma, Netto, IsInBeleg, IsStorniert) "
                                        "VALUES (9, 'LS', 19, 'Frei GmbH', 0, '', 0);"));
    SammelDouble dialog;
    // One entry for three notes: the list holds customers, not notes. Customer 19 is missing
    // because his single note has no net amount.
    ASSERT_EQ(dialog.sevKunde()->ListCount(), 1);
    EXPECT_EQ(dialog.sevKunde()->List(0), QStringLiteral("17"));
    EXPECT_EQ(dialog.sevKunde()->List(0, 1), QStringLiteral("Otto Kern"));
    // Nothing was clicked up to here, so the constructor alone has chosen the customer and marked
    // his notes. The notes of 0 belong to the list because the net amount decides about the
    // customer, not about the single note.
    EXPECT_EQ(dialog.MarkierteLieferscheine(), (QList<qint32>{null, positiv, ohneMarke}));
    EXPECT_TRUE(dialog.cmdOK()->isEnabled());
    EXPECT_TRUE(dialog.cmdDelete()->isEnabled());

    // Nothing marked: refused, nothing made.
    for (int row = 1; row <= dialog.sevLieferscheine()->rowCount(); ++row)
        dialog.sevLieferscheine()->Row(row)->setChecked(false);
    // Messages are scripted before the click that raises them, since the click shows the message
    // and needs its answer before it can return.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen mindestens ein Lieferschein auswählen."),
                          platform::ui::vbOK);
    dialog.cmdOK_Click();
    EXPECT_EQ(rechnungen(), 0);
}

// Notes with 3 and 2 lines: positions 1 to 5 and the note text; cancelled, no trace; finished,
// each note marked with the invoice's number and no stock moved.
TEST_F(SammelTest, TheInvoiceTakesEveryLineAndMarksItsNotesOnlyWhenFinished)
{
    // Fixes the number the new invoice will get: 56 is the highest one, so the next is 57. It
    // belongs to customer 18, which shows that the numbers run across customers.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, KundenNr, Netto) VALUES (56, 'RG', 18, 0);"));
    const qint32 a = lieferschein(4, {{QStringLiteral("A1"), 1}, {QStringLiteral("A2"), 2}, {QStringLiteral("A3"), 3}});
    const qint32 b = lieferschein(5, {{QStringLiteral("A1"), 4}, {QStringLiteral("A2"), 5}});
    SammelDouble dialog;
    ASSERT_EQ(dialog.MarkierteLieferscheine(), (QList<qint32>{a, b}));

    QStringList positionen;
    QString beschreibung;
    // The look fills the two variables by reference while cmdOK_Click is running. It finds the
    // invoice's row in tbBuchung already, before the editor is finished; that is why closing the
    // editor has to remove rows again and the test searches for leftovers afterwards.
    editor(false, QString(), [&](frmAuftragDetail &e) {
        beschreibung = value(QStringLiteral("SELECT Beschreibung FROM tbBuchung WHERE BuchungID=?;"), {e.BuchungID()}).toString();
        for (e.WorkingLines()->MoveFirst(); !e.WorkingLines()->Eof(); e.WorkingLines()->MoveNext())
            positionen << e.WorkingLines()->Fields(QStringLiteral("Pos")).Value().toString() + u':'
                              + e.WorkingLines()->Fields(QStringLiteral("EAN")).Value().toString();
        // The notes are marked by the editor's save, which bills them as they were copied.
        EXPECT_EQ(mark(a), QString());
    });
    dialog.cmdOK_Click();
    // Positions are numbered through across the notes: the three lines of note 4 keep 1 to 3, and
    // the first line of note 5 becomes position 4.
    EXPECT_EQ(positionen, (QStringList{"1:A1", "2:A2", "3:A3", "4:A1", "5:A2"}));
    EXPECT_EQ(beschreibung, QStringLiteral("Diese Rechnung enthält folgende Lieferscheine:\r\nLieferschein Nr: 4 vom: 05.12.2026"
                                           "\r\nLieferschein Nr: 5 vom: 06.12.2026"));
    // The one invoice left is number 56 from the start of the test.
    EXPECT_EQ(rechnungen(), 1);
    // Looks for lines whose document is gone, which a removal of the invoice's head row alone
    // would leave behind.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d WHERE NOT EXISTS "
                                    "(SELECT 1 FROM tbBuchung b WHERE b.BuchungID=d.BuchungID);")),
              0);
    EXPECT_EQ(mark(a), QString());
    EXPECT_EQ(mark(b), QString());
    // After the closed editor the dialog is not accepted and both notes are still marked, so the
    // same dialog can be used for the second attempt below.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.MarkierteLieferscheine(), (QList<qint32>{a, b}));

    editor(true, QStringLiteral("cmdCancel"));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The mark joins kind and number. It is 57 and not 58, so the cancelled attempt has not used
    // up a number.
    EXPECT_EQ(mark(a), QStringLiteral("RG57"));
    EXPECT_EQ(mark(b), QStringLiteral("RG57"));
    // The invoice comes from two notes, so its source names no single one of them: the number is
    // 0.
    EXPECT_EQ(value(QStringLiteral("SELECT SourceBelegTyp || ':' || SourceBelegNr FROM tbBuchung WHERE BelegNr=57 AND "
                                   "BelegTyp='RG';"))
                  .toString(),
              QStringLiteral("SR:0"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d JOIN tbBuchung b ON b.BuchungID=d.BuchungID "
                                    "WHERE b.BelegNr=57 AND b.BelegTyp='RG';")),
              5);
    // The notes hold 1 + 4 pieces of A1 and 2 + 5 of A2, none of them taken from stock by the
    // invoice. The empty calls show that a cancelled print choice leaves the invoice made but
    // unprinted.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
    EXPECT_EQ(bestand(QStringLiteral("A2")), 100);
    EXPECT_TRUE(dialog.calls.isEmpty());

    // Its cancellation moves no stock and frees both notes.
    const qint32 rg = value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegNr=57 AND BelegTyp='RG';")).toInt();
    // An ordinary return of the lines would raise A1 to 105 and A2 to 107. Both must stay at 100,
    // because the invoice took nothing out, and the notes lose their marks so that they can be
    // billed again.
    AuftragStornoRoutinen::StorniereAuftrag(rg, 7, QStringLiteral("kasse7"), QString());
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
    EXPECT_EQ(bestand(QStringLiteral("A2")), 100);
    EXPECT_EQ(mark(a), QString());
    EXPECT_EQ(mark(b), QString());
}

TEST_F(SammelTest, ThePrintChoiceDecidesTheOutput)
{
    const std::pair<const char *, const char *> choices[] = {
        {"cmdPrint", "PrintAuftrag(0):"}, {"cmdEMail", "PrintAuftrag(2):"}, {"cmdCancel", ""}};
    qint32 nr = 0;
    for (const auto &[button, call] : choices) {
        // A new note for each round, since the note of the round before is already billed and
        // would no longer be offered.
        lieferschein(++nr, {{QStringLiteral("A1"), 1}});
        SammelDouble dialog;
        editor(true, QString::fromLatin1(button));
        dialog.cmdOK_Click();
        const QString belegNr = value(QStringLiteral("SELECT MAX(BelegNr) FROM tbBuchung WHERE BelegTyp='RG';")).toString();
        // An empty call text, recognised by its first character being the terminating zero, stands
        // for no print at all. Otherwise the entry ends in the number of the newest invoice, the
        // highest in the table.
        EXPECT_EQ(dialog.calls, *call ? QStringList{QString::fromLatin1(call) + belegNr} : QStringList{}) << button;
    }
    // All three invoices exist: the print choice comes after the save, and cancelling it does not
    // take the invoice back.
    EXPECT_EQ(rechnungen(), 3);
}

// A note billed, cancelled or deleted by another station after the list was loaded: nothing
// is written, the message names the note and what became of it, and the open dialog comes back
// listing what is still open.
TEST_F(SammelTest, NotesBilledMeanwhileAreNotBilledAgain)
{
    const auto other = andereStation();
    const struct
    {
        const char *name;
        const char *sql;
        const char *meldung;
    } faelle[] = {
        {"billed", "UPDATE tbBuchung SET IsInBeleg='RG77' WHERE BuchungID=?;", " wurde inzwischen in Rechnung Nr. 77 weitergeführt."},
        {"cancelled", "UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;", " wurde inzwischen storniert."},
        {"deleted", "DELETE FROM tbBuchung WHERE BuchungID=?;", " ist nicht mehr vorhanden."},
    };
    qint32 nr = 0;
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const qint32 a = lieferschein(++nr, {{QStringLiteral("A1"), 1}});
        // Note b is the one the other station changes. Its number is the last one counted, so nr
        // still names it in the expected message below: in the first round the notes are 1 and 2,
        // and the message speaks of note 2.
        const qint32 b = lieferschein(++nr, {{QStringLiteral("A1"), 1}});
        SammelDouble dialog;
        bool offen = false;
        bool laeuft = true;
        const int result = vyxtest::execDriven(dialog, [&](QDialog &) {
            // The change comes through a second connection after the dialog has loaded its list,
            // so the dialog still shows note b as open when OK is clicked.
            other->Execute(QString::fromLatin1(f.sql), {b});
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Lieferschein Nr. %1").arg(nr) + QString::fromUtf8(f.meldung)
                                      + QStringLiteral("\r\n\r\nDie Sammelrechnung wird nicht erstellt."),
                                  platform::ui::vbOK);
            dialog.cmdOK_Click();
            // Still in its own event loop once the refusal was read.
            QTimer::singleShot(0, &dialog, [&] {
                // laeuft becomes false right after execDriven returns, so offen turns true only if
                // the dialog is visible and its own loop is still running after the refusal. The
                // reject then ends that loop, without which the test would wait on.
                offen = laeuft && dialog.isVisible();
                dialog.reject();
            });
        });
        laeuft = false;
        EXPECT_TRUE(offen);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(rechnungen(), 0);
        // Note a was still billable, yet it stays unmarked: one note that has dropped out stops
        // the whole invoice.
        EXPECT_EQ(mark(a), QString());
        EXPECT_EQ(dialog.MarkierteLieferscheine(), QList<qint32>{a});
        EXPECT_EQ(dialogs.pending(), 0u);
        // Clears the round so that the next dialog lists nothing but its own two notes. The lines
        // are deleted by the two IDs, because in the last case the head row of b is gone while its
        // lines are still there.
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung WHERE BelegTyp='LS';"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail WHERE BuchungID IN (?, ?);"), {a, b});
    }
    other->Close();
}

TEST_F(SammelTest, AMissingCustomerRowMakesNothing)
{
    const qint32 a = lieferschein(1, {{QStringLiteral("A1"), 1}});
    SammelDouble dialog;
    // The customer disappears after the dialog has loaded, so the dialog can still be confirmed
    // and the missing row is met only while the invoice is being made.
    gConnection->Execute(QStringLiteral("DELETE FROM tbKunden WHERE KundenNr=17;"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Kundendaten für diesen Auftrag konnten nicht gefunden werden."), platform::ui::vbOK);
    dialog.cmdOK_Click();
    EXPECT_EQ(rechnungen(), 0);
    EXPECT_EQ(mark(a), QString());
}

TEST_F(SammelTest, AFailureWritingTheLinesWritesNothing)
{
    const qint32 a = lieferschein(1, {{QStringLiteral("A1"), 1}, {QStringLiteral("A2"), 1}});
    gConnection->Execute(QStringLiteral("CREATE TRIGGER zeilenFehler BEFORE INSERT ON tbBuchungDetail WHEN NEW.Pos=2 "
                                        "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;"));
    SammelDouble dialog;
    dialogs.expectMessage(QStringLiteral("frmAuftragSammelRechnung.AddAuftrag"));
    dialog.cmdOK_Click();
    EXPECT_EQ(rechnungen(), 0);
    // The two lines left are those of the note itself. A third would be the invoice's first line,
    // written before the failure.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")), 2);
    EXPECT_EQ(mark(a), QString());
}

// "Stornieren" cancels as a single cancellation does: the right, the reason, stock back.
TEST_F(SammelTest, StornierenCancelsTheMarkedNotesWithRightAndReason)
{
    const qint32 a = lieferschein(1, {{QStringLiteral("A1"), 5}});
    const qint32 b = lieferschein(2, {{QStringLiteral("A1"), 3}});
    // Sets the stock as if both notes had been delivered: 100 - 5 - 3 = 92.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=92;"));
    SammelDouble dialog;
    // Rows count from 1, so this takes the mark from note b.
    dialog.sevLieferscheine()->Row(2)->setChecked(false);

    gRechte[Rechte::BelegStorno] = false;
    dialogs.expectMessage(QStringLiteral("Lieferscheine stornieren..."), QStringLiteral("wirklich stornieren?"), platform::ui::vbYes);
    // Without the right, the confirmation is followed by a dialog asking for a grant. Cancelled
    // there, the flow ends before the reason is asked, which is why calls stays empty.
    vyxtest::whenModalOpens([](QWidget *grant) { vyxtest::click(grant, QStringLiteral("cmdCancel")); });
    dialog.cmdDelete_Click();
    EXPECT_TRUE(dialog.calls.isEmpty());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE IsStorniert<>0;")), 0);

    gRechte[Rechte::BelegStorno] = true;
    dialog.grund = QStringLiteral("Ware zurück");
    dialogs.expectMessage(QStringLiteral("Lieferscheine stornieren..."), QStringLiteral("wirklich stornieren?"), platform::ui::vbYes);
    dialog.cmdDelete_Click();
    EXPECT_EQ(dialog.calls, QStringList{QStringLiteral("ShowBelegStorno")});
    EXPECT_EQ(value(QStringLiteral("SELECT StornoGrund FROM tbBuchung WHERE BuchungID=?;"), {a}).toString(),
              QStringLiteral("Ware zurück"));
    EXPECT_FALSE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {b}).toBool());
    // Note a gives its 5 pieces back, 92 + 5 = 97; the 3 pieces of b stay out.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 97);
    // The list was loaded again after the cancellation: a is gone, and b is marked once more
    // although its mark had been removed above.
    EXPECT_EQ(dialog.MarkierteLieferscheine(), QList<qint32>{b});
}

} // namespace
} // namespace auftraglistetest
