// Cancelling and deleting documents from the order list: the refusals in their order, the
// right and the reason, stock and serial numbers given back (also for an invoice billed from
// delivery notes), and a failure at the last write leaving everything as it was.
#include "AuftragListeFixture.h"

#include "common/Globals.h"
#include "orders/list/AuftragStornoRoutinen.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include "ModalDriver.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

using auftragtest::Zeile;

// Fixture for the tests below. Its helpers drive the list window through cancel() or read the
// stored rows with SQL, so an expectation sees what was written and not what the window happens to
// show.
class StornoTest : public AuftragListeTest
{
protected:
    void SetUp() override
    {
        AuftragListeTest::SetUp();
        // Granted here so that a click reaches the document checks and the reason. A test about
        // the right itself has to take it away again, and before it issues the command.
        gRechte[Rechte::BelegStorno] = true;
        // With every article at 100, an expected stock reads as 100 plus or minus the quantity
        // moved: 105 means 5 pieces came back, 97 means 3 went out.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        // Leaves the rows a test adds with sold() as the only ones serie() can find.
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelSerienNummern;"));
    }

    // The command runs to its end inside click(), so messages and modal dialogs it will raise have
    // to be prepared with expectMessage or whenModalOpens before this call.
    void cancel(qint32 id)
    {
        gotoBeleg(id);
        click("EditStorno");
    }
    // Records a serial number as sold by document typ/nr. That pair is what serie() reads back and
    // what a release clears; the two dates are fixed and play no part in the expectations.
    void sold(const QString &ean, const QString &sn, const QString &typ, qint32 nr)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, "
                                            "BelegNr) VALUES (?, ?, ?, ?, ?, ?);"),
                             {ean, sn, ado::Variant(QDate(2026, 1, 1)), ado::Variant(QDate(2026, 11, 2)), typ, nr});
    }
    // Joins type and number into one text, so "RG:1" means sold by invoice 1 and ":0" means
    // released. Because || yields NULL when either side is NULL, ":0" also shows that a release
    // writes an empty type and a zero, not NULL.
    QString serie(const QString &sn)
    {
        return value(QStringLiteral("SELECT BelegTyp || ':' || BelegNr FROM tbArtikelSerienNummern WHERE ArtikelSN=?;"), {sn})
            .toString();
    }
    // The mark is type and number in one text, such as "RG7", and is empty while the document is
    // free. Comparing with QString() works for a stored empty text too, as Qt treats null and
    // empty strings as equal.
    QString inBeleg(qint32 id)
    {
        return value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {id}).toString();
    }
    // Counts the head only: 1 while the document exists, 0 once it is deleted. Lines live in
    // tbBuchungDetail and need a count of their own.
    qint64 rowCountOf(qint32 id) { return anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID=?;"), {id}); }
    bool storniert(qint32 id)
    {
        return value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool();
    }
};

TEST_F(StornoTest, RefusalsComeInTheirOrder)
{
    struct Case
    {
        const char *typ;
        bool verbucht, storniert;
        const char *inBeleg;
        const char *message;
    };
    // The rows overlap on purpose to fix the order. The first is cancelled, booked and carried
    // forward, and must report the cancellation; the second is booked and carried forward, and
    // must report the booking; only the last is stopped by its mark alone.
    const Case cases[] = {
        {"RG", true, true, "RG1", "Dieser Auftrag wurde bereits storniert."},
        {"RG", true, false, "GS4", "Stornierung nicht möglich - Auftrag bereits verbucht.\r\n\r\nKlicken Sie auf 'Auftrag "
                                   "weiterführen' und erstellen Sie eine Gutschrift."},
        {"LS", true, false, "", "Dieser Auftrag wurde bereits verbucht - Stornierung nicht möglich."},
        {"LS", false, false, "RG9", "Stornierung nicht möglich- Der Auftrag wurde bereits weitergeführt."},
    };
    // Parallel to cases: ids[i] belongs to cases[i]. All documents are stored before the window
    // opens, so one reading of the list holds them all.
    std::vector<qint32> ids;
    qint32 nr = 0;
    for (const Case &c : cases)
        ids.push_back(dokument(QString::fromLatin1(c.typ), ++nr, QDate::currentDate(), c.verbucht, c.storniert, false,
                               QString::fromLatin1(c.inBeleg), {Zeile{QStringLiteral("A1"), 5}}));
    openWindow();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(cases[i].message), platform::ui::vbOK);
        cancel(ids[i]);
        // A refusal must leave the flag as it was created, which is true for the first case and
        // false for the others.
        EXPECT_EQ(storniert(ids[i]), cases[i].storniert);
    }
    // The double notes a request for the reason as "ShowBelegStorno" in calls. An empty list shows
    // that each refusal came before the user was asked for a reason.
    EXPECT_TRUE(window->calls.isEmpty());
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
}

// Per kind: what goes back into stock (or out, for a credit note), which serial numbers are
// released; every line keeps its DATEV turnover and the head the cancellation's day.
TEST_F(StornoTest, EachKindGivesBackWhatItMoved)
{
    // a1 and a2 are the stock of A1 and A2 expected after the cancellation, starting from 100; sn
    // is the expected serie() text of S1.
    struct Case
    {
        const char *typ;
        std::vector<Zeile> zeilen;
        double a1, a2;
        const char *sn;
    };
    // The sign of a line counts: an invoice line of -1 for A2 had put a piece in, so cancelling
    // takes it out (99), and a credit note line of -3 gives 103. A line whose third value is false
    // leaves stock alone, hence 100 despite its 4 pieces. S1 is released for the delivery note,
    // but not for the quotation or the credit note that also name it.
    const Case cases[] = {
        {"AG", {{QStringLiteral("A1"), 5, true, QStringLiteral("S1")}}, 100, 100, "RG:1"},
        {"BS", {{QStringLiteral("A1"), 5}}, 100, 100, "RG:1"},
        {"LS", {{QStringLiteral("A1"), 5, true, QStringLiteral("S1")}}, 105, 100, ":0"},
        {"RG", {{QStringLiteral("A1"), 2}, {QStringLiteral("A2"), -1}, {QStringLiteral("A3"), 0}}, 102, 99, "RG:1"},
        {"RG", {{QStringLiteral("A1"), 4, false}, {QStringLiteral("KEIN"), 1}}, 100, 100, "RG:1"},
        {"GS", {{QStringLiteral("A1"), 3, true, QStringLiteral("S1")}, {QStringLiteral("A2"), -3}}, 97, 103, "RG:1"},
    };
    for (const Case &c : cases) {
        // Each round cancels a document and so moves stock and serial numbers; without this reset
        // the expected figures would depend on the rounds before.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelSerienNummern;"));
        // S1 is recorded under invoice 1 while the document tested has number 50. The LS case
        // still expects ":0", so the release follows the serial number on the line even though the
        // record names another document.
        sold(QStringLiteral("A1"), QStringLiteral("S1"), QStringLiteral("RG"), 1);
        const qint32 id = dokument(QString::fromLatin1(c.typ), 50, QDate::currentDate(), false, false, false, QString(), c.zeilen);
        // A marker value: a line whose turnover was changed to another number by the cancellation
        // would be counted below.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datev_Umsatz=9 WHERE BuchungID=?;"), {id});
        openWindow();
        // The double hands this text over as the answer of the reason dialog, so no dialog opens
        // here.
        window->grund = QStringLiteral("Kunde verzichtet");
        cancel(id);
        EXPECT_TRUE(storniert(id)) << c.typ;
        EXPECT_EQ(bestand(QStringLiteral("A1")), c.a1) << c.typ;
        EXPECT_EQ(bestand(QStringLiteral("A2")), c.a2) << c.typ;
        EXPECT_EQ(serie(QStringLiteral("S1")), QString::fromLatin1(c.sn)) << c.typ;
        // The lines keep their DATEV turnover; the cancellation's day books its reversal.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=? AND Datev_Umsatz<>9;"), {id}), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT StornoDatum FROM tbBuchung WHERE BuchungID=?;"), {id}).toDate(),
                  QDate::currentDate());
        EXPECT_EQ(value(QStringLiteral("SELECT StornoGrund FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(),
                  QStringLiteral("Kunde verzichtet"));
        // A cancelled document stays in the table with its flag, day and reason; only deleting
        // removes the row.
        EXPECT_EQ(rowCountOf(id), 1);
        main->UnloadForm(window);
    }
}

// An invoice billed from delivery notes moves only what it moved beyond them and frees its
// notes; the notes keep their serial numbers sold until they are cancelled themselves.
TEST_F(StornoTest, AnInvoiceFromDeliveryNotesLeavesTheNotesGoodsOut)
{
    // S1 belongs to delivery note 1 and S2 to invoice 7 itself. Cancelling the invoice may release
    // only S2, although its lines name both.
    sold(QStringLiteral("A1"), QStringLiteral("S1"), QStringLiteral("LS"), 1);
    sold(QStringLiteral("A1"), QStringLiteral("S2"), QStringLiteral("RG"), 7);
    // Starts from 90 here, so the invoice's difference gives 90 + (9 - 8) = 91 for A1 and 90 + (1
    // - 2) = 89 for A2.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=90;"));
    // The mark RG7 ties both notes to the invoice below. Together they delivered 8 of A1 (5 + 3)
    // and 2 of A2, the quantities the invoice is measured against.
    const qint32 ls1 = dokument(QStringLiteral("LS"), 1, QDate::currentDate(), false, false, false, QStringLiteral("RG7"),
                                {{QStringLiteral("A1"), 5, true, QStringLiteral("S1")}, {QStringLiteral("A2"), 2}});
    const qint32 ls2 = dokument(QStringLiteral("LS"), 2, QDate::currentDate(), false, false, false, QStringLiteral("RG7"),
                                {{QStringLiteral("A1"), 3}});
    // Billed with A1 raised to 9 plus a serial of its own, and A2 lowered to 1.
    const qint32 rg = dokument(QStringLiteral("RG"), 7, QDate::currentDate(), false, false, false, QString(),
                               {{QStringLiteral("A1"), 5, true, QStringLiteral("S1")}, {QStringLiteral("A1"), 4, true, QStringLiteral("S2")},
                                {QStringLiteral("A2"), 1}});
    openWindow();
    cancel(rg);
    EXPECT_TRUE(storniert(rg));
    EXPECT_EQ(bestand(QStringLiteral("A1")), 91);   // 9 billed, 8 delivered: 1 back
    EXPECT_EQ(bestand(QStringLiteral("A2")), 89);   // 1 billed, 2 delivered: 1 more out
    EXPECT_EQ(serie(QStringLiteral("S1")), QStringLiteral("LS:1"));
    EXPECT_EQ(serie(QStringLiteral("S2")), QStringLiteral(":0"));
    // The cleared mark is what lets the note be cancelled further down; with RG7 still in place it
    // would be refused as carried forward.
    EXPECT_EQ(inBeleg(ls1), QString());
    EXPECT_EQ(inBeleg(ls2), QString());

    // The notes can now be cancelled themselves: their goods come home.
    cancel(ls1);
    // 91 + 5 for A1 and, in the next line, 89 + 2 for A2. The 3 pieces of the second note stay
    // out, since that note is not cancelled.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 96);
    EXPECT_EQ(bestand(QStringLiteral("A2")), 91);
    EXPECT_EQ(serie(QStringLiteral("S1")), QStringLiteral(":0"));
}

// Without the right the grant is asked first (no reason dialog when refused); a grant by
// another member stores that member; a cancelled reason changes nothing.
TEST_F(StornoTest, TheRightAndTheReasonDecide)
{
    // The group and the member are linked by name: UserGruppe of the member equals Bezeichnung of
    // the group, and the group holds the cancellation right.
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung, BelegStorno) VALUES ('Chef', -1);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Anrede, Name, LoginName, UserGruppe, PIN, "
                                        "IsGesperrt) VALUES (3, 'Frau', 'Chris', 'chris', 'Chef', '3333', 0);"));
    gRechte[Rechte::BelegStorno] = false;
    const qint32 id = dokument(QStringLiteral("AG"), 1);
    openWindow();
    // Must be registered before cancel(), because the modal dialog holds the call until it is
    // answered. Cancelling the grant ends the command before a reason is asked, so calls stays
    // empty.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    cancel(id);
    EXPECT_FALSE(storniert(id));
    EXPECT_TRUE(window->calls.isEmpty());

    // No value at all stands for a reason dialog the user cancelled. The grant is given this time,
    // so the reason is asked once, yet nothing is stored.
    window->grund.reset();
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPIN"))->setText(QStringLiteral("USR3-3333"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    cancel(id);
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("ShowBelegStorno")});
    EXPECT_FALSE(storniert(id));

    // A value that is present but empty stands for a dialog confirmed without text, unlike the
    // reset() above. The cancellation goes through with an empty reason.
    window->grund = QString();
    // The driver is registered again because the right is still withheld from the current user, so
    // this attempt needs its own grant.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPIN"))->setText(QStringLiteral("USR3-3333"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    cancel(id);
    EXPECT_TRUE(storniert(id));
    // The granting member's number is stored on the document, and in the next check the login
    // name, not the display name.
    EXPECT_EQ(value(QStringLiteral("SELECT PersonalNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT PersonalName FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(),
              QStringLiteral("chris"));
    EXPECT_EQ(value(QStringLiteral("SELECT StornoGrund FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(), QString());
    // The window's own recordset has to show the cancellation as well, without the test refreshing
    // the list.
    EXPECT_EQ(window->RS_Auftrag->Fields(QStringLiteral("IsStorniert")).Value().toBool(), true);
}

// The program's reason dialog as the user answers it: an empty reason is taken only while the
// setting does not ask for one; the reason is stored trimmed; Cancel cancels nothing.
TEST_F(StornoTest, TheReasonDialogDecidesAsTheUserAnswersIt)
{
    struct Fall
    {
        bool askStornoGrund;
        const char *text;
        const char *button;
        bool storniert;
        const char *grund;
    };
    // The last row types a reason and has the setting off, so that nothing but the Cancel button
    // can be what stops it.
    const Fall faelle[] = {
        {false, "", "cmdOK", true, ""},
        {true, "  Ware defekt ", "cmdOK", true, "Ware defekt"},
        {true, "", "cmdOK", false, ""},
        {false, "Irrtum", "cmdCancel", false, ""},
    };
    qint32 nr = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        gAskStornoGrund = f.askStornoGrund;
        const qint32 id = dokument(QStringLiteral("AG"), ++nr);
        openWindow();
        // Set in each round, because the window is unloaded at the end of the round and the flag
        // belongs to the window. With it the program's own dialog opens instead of the prepared
        // answer.
        window->echterGrundDialog = true;
        // Mirrors the rule under test: the setting is on and nothing is left after trimming. "
        // Ware defekt " trims to "Ware defekt" and passes, "" is refused.
        const bool refused = f.askStornoGrund && QByteArray(f.text).trimmed().isEmpty();
        if (refused)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen ein Grund für die Stornierung eingeben."),
                                  platform::ui::vbOK);
        // f can be captured by reference because the driver runs inside cancel() below, within the
        // same loop round.
        vyxtest::whenModalOpens([&f, refused](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QString::fromUtf8(f.text));
            vyxtest::click(dialog, QString::fromLatin1(f.button));
            // A refused empty reason leaves the dialog open.
            EXPECT_EQ(dialog->isVisible(), refused);
            // After a refusal the dialog still waits for input; without this second click cancel()
            // would not return.
            if (refused)
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        cancel(id);
        EXPECT_EQ(storniert(id), f.storniert);
        // COALESCE turns the NULL of a document that was not cancelled into an empty text, so both
        // outcomes can be compared with f.grund.
        EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(StornoGrund, '') FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(),
                  QString::fromUtf8(f.grund));
        EXPECT_EQ(dialogs.pending(), 0u);
        main->UnloadForm(window);
    }
    // The setting is a global that outlives the test, so it is put back for the tests that follow.
    gAskStornoGrund = false;
}

// A failure at the last write leaves head, lines, stock, protocol and serial numbers as they
// were, is reported, and the list shows what is stored.
TEST_F(StornoTest, AFailedCancellationChangesNothing)
{
    sold(QStringLiteral("A1"), QStringLiteral("S1"), QStringLiteral("RG"), 3);
    const qint32 id = dokument(QStringLiteral("RG"), 3, QDate::currentDate(), false, false, false, QString(),
                               {{QStringLiteral("A1"), 5, true, QStringLiteral("S1")}});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datev_Umsatz=9;"));
    // In SQLite, RAISE(ABORT) undoes only the statement that failed. Stock, serial numbers and
    // lines written earlier come back only if the cancellation runs in a transaction and rolls it
    // back, which is what the checks below establish. Updates of tbBuchung that do not set
    // IsStorniert pass the trigger.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER stornoFehler BEFORE UPDATE OF IsStorniert ON tbBuchung "
                                        "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;"));
    // Counted after the document was stored, so entries already there do not matter; the count
    // must simply not grow.
    const qint64 protokoll = protokolle(QStringLiteral("A1"));
    openWindow();
    dialogs.expectMessage(QStringLiteral("frmAuftrag.AuftragStorno"));
    cancel(id);
    EXPECT_FALSE(storniert(id));
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
    EXPECT_EQ(protokolle(QStringLiteral("A1")), protokoll);
    EXPECT_EQ(serie(QStringLiteral("S1")), QStringLiteral("RG:3"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE Datev_Umsatz=9;")), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT StornoDatum FROM tbBuchung WHERE BuchungID=?;"), {id}).isNull());
    EXPECT_FALSE(window->RS_Auftrag->Fields(QStringLiteral("IsStorniert")).Value().toBool());
    // The invoice must still stand among the open items, as it was not cancelled.
    EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(id)});
}

// An invoice paid at the register is neither cancelled nor made open again by the order list:
// while its till period is open the register journal is named as the way back, once the period
// is closed a credit note. Paid in the order list, its payment date can be reset.
TEST_F(StornoTest, AnInvoicePaidAtTheRegisterNamesItsWayBack)
{
    // Period 41 is still open (IsAbschluss 0), period 42 is closed (-1). The invoices below point
    // to them through AbschlussID, and that alone decides which way back is named.
    gConnection->Execute(QStringLiteral("INSERT INTO tbKassenAbschluss (AbschlussID, Maschine, IsAbschluss) VALUES "
                                        "(41, 'KASSE1', 0), (42, 'KASSE1', -1);"));
    // The reset texts are only the beginnings of the messages. The first ends its sentence right
    // after "bezahlt", so it cannot match the message for a closed period, which goes on with "und
    // ist im Kassenabschluss".
    const struct
    {
        qint32 abschluss;
        const char *storno;
        const char *reset;
    } cases[] = {
        {41, "Stornierung nicht möglich - Die Rechnung wurde an der Kasse bezahlt.\r\n\r\nDie Zahlung kann nur an der "
             "Kasse im BON Journal storniert werden.",
         "Zahldatum zurücksetzen nicht möglich - Die Rechnung wurde an der Kasse bezahlt.\r\n\r\n"},
        {42, "Stornierung nicht möglich - Die Rechnung wurde an der Kasse bezahlt und ist im Kassenabschluss enthalten."
             "\r\n\r\nKlicken Sie auf 'Auftrag weiterführen' und erstellen Sie eine Gutschrift.",
         "Zahldatum zurücksetzen nicht möglich - Die Rechnung wurde an der Kasse bezahlt und ist im Kassenabschluss"},
    };
    std::vector<qint32> ids;
    for (const auto &c : cases) {
        ids.push_back(dokument(QStringLiteral("RG"), c.abschluss, QDate::currentDate(), true, false, true, QString(),
                               {Zeile{QStringLiteral("A1"), 5}}));
        // Turns a paid invoice into one paid at the register, with a till period, a cash payment
        // and a date.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET AbschlussID=?, ZahlArt='BAR', ZahlungEingang=? "
                                            "WHERE BuchungID=?;"),
                             {c.abschluss, ado::Variant(QDate::currentDate()), ids.back()});
    }
    // Paid as well, but given no till period here; this is the invoice whose date may be reset at
    // the end.
    const qint32 buero = dokument(QStringLiteral("RG"), 50, QDate::currentDate(), true, false, true);
    openWindow();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(cases[i].storno), platform::ui::vbOK);
        cancel(ids[i]);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(cases[i].reset), platform::ui::vbOK);
        // Needs no new gotoBeleg(): the refused cancellation leaves the list on the same invoice.
        click("EditResetZahlDatum");
        EXPECT_FALSE(storniert(ids[i]));
        EXPECT_TRUE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {ids[i]}).toBool());
    }
    EXPECT_TRUE(window->calls.isEmpty());
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);

    gotoBeleg(buero);
    dialogs.expectMessage(QStringLiteral("Datum zurücksetzen..."), QStringLiteral("wirklich zurücksetzen?"), platform::ui::vbYes);
    click("EditResetZahlDatum");
    EXPECT_FALSE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {buero}).toBool());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The cancellation reads the document again where it writes: one paid at the register while
// the reason was typed (its money is in the drawer) is refused with the register journal as
// the way back, and one cancelled meanwhile is not cancelled a second time. Stock moves once.
TEST_F(StornoTest, ACancellationReadsTheDocumentAgainWhereItWrites)
{
    const qint32 id = dokument(QStringLiteral("RG"), 3, QDate::currentDate(), false, false, false, QString(),
                               {Zeile{QStringLiteral("A1"), 5}});
    openWindow();
    window->echterGrundDialog = true;
    // The payment is written while the dialog is open, after the first checks have passed and
    // before the cancellation writes. It has to come before the click on cmdOK, which lets the
    // command go on.
    vyxtest::whenModalOpens([id](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Irrtum"));
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1, ZahlArt='BAR', AbschlussID=7, "
                                            "ZahlungEingang=? WHERE BuchungID=?;"),
                             {ado::Variant(QDate::currentDate()), id});
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    // The sentence ends after "bezahlt", the wording for a till period that is not closed.
    dialogs.expectMessage(QStringLiteral("Stornierung nicht möglich - Die Rechnung wurde an der Kasse bezahlt."));
    cancel(id);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(storniert(id));
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);

    // Its payment cancelled at the register, it is cancelled once.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=0, ZahlArt='', AbschlussID=0, ZahlungEingang=NULL "
                                        "WHERE BuchungID=?;"),
                         {id});
    // Called directly, without the window and its checks, so only the routine's own reading of the
    // document can decide. The 5 pieces come back once: 100 + 5 = 105.
    AuftragStornoRoutinen::StorniereAuftrag(id, 7, QStringLiteral("kasse7"), QStringLiteral("Irrtum"));
    EXPECT_TRUE(storniert(id));
    EXPECT_EQ(bestand(QStringLiteral("A1")), 105);
    // The second call finds the document already cancelled and throws; stock must stay at 105 and
    // not reach 110.
    EXPECT_THROW(AuftragStornoRoutinen::StorniereAuftrag(id, 7, QStringLiteral("kasse7"), QStringLiteral("Irrtum")),
                 platform::Error);
    EXPECT_EQ(bestand(QStringLiteral("A1")), 105);
}

TEST_F(StornoTest, DeletingTakesTheWholeDocumentAndLeavesStockRight)
{
    const qint32 rg = dokument(QStringLiteral("RG"), 1, QDate::currentDate(), false, false, false, QString(), {{QStringLiteral("A1"), 1}});
    const qint32 gs = dokument(QStringLiteral("GS"), 2);
    // Carried forward into invoice 1, which exists and is not cancelled, so the mark still binds
    // the note.
    const qint32 weiter = dokument(QStringLiteral("LS"), 3, QDate::currentDate(), false, false, false, QStringLiteral("RG1"));
    const qint32 ag = dokument(QStringLiteral("AG"), 4, QDate::currentDate(), false, false, false, QString(), {{QStringLiteral("A1"), 2}});
    sold(QStringLiteral("A1"), QStringLiteral("S1"), QStringLiteral("LS"), 5);
    const qint32 ls = dokument(QStringLiteral("LS"), 5, QDate::currentDate(), false, false, false, QString(),
                               {{QStringLiteral("A1"), 5, true, QStringLiteral("S1")}});
    // Already cancelled, so its 7 pieces count as returned; deleting it must not add them again,
    // which would give 112 instead of 105.
    const qint32 lsStorniert = dokument(QStringLiteral("LS"), 6, QDate::currentDate(), false, true, false, QString(),
                                        {{QStringLiteral("A1"), 7}});
    openWindow();
    // Invoices and credit notes are refused for their kind alone: both are unpaid, not cancelled
    // and not carried forward.
    for (const qint32 id : {rg, gs}) {
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("können nicht gelöscht werden"), platform::ui::vbOK);
        gotoBeleg(id);
        click("EditDelete");
    }
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("bereits weitergeführt und kann daher nicht gelöscht"),
                          platform::ui::vbOK);
    gotoBeleg(weiter);
    click("EditDelete");
    // Answering No must leave the document in place; the same quotation is deleted in the loop
    // below.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("wirklich löschen?"), platform::ui::vbNo);
    gotoBeleg(ag);
    click("EditDelete");
    EXPECT_EQ(rowCountOf(ag), 1);

    for (const qint32 id : {ag, ls, lsStorniert}) {
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
        gotoBeleg(id);
        click("EditDelete");
        EXPECT_EQ(rowCountOf(id), 0) << id;
        // Checked apart from the head, because lines left behind would not show in rowCountOf().
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}), 0) << id;
    }
    // Only the uncancelled delivery note gave its goods and serial number back.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 105);
    EXPECT_EQ(serie(QStringLiteral("S1")), QStringLiteral(":0"));
    // Six documents were stored and three deleted; the invoice, the credit note and the note
    // carried forward remain in the list.
    EXPECT_EQ(column("BuchungID").size(), 3);
    EXPECT_EQ(dialogs.pending(), 0u);

    // A failure changes nothing.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER loeschFehler BEFORE DELETE ON tbBuchung "
                                        "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;"));
    const qint32 ls2 = dokument(QStringLiteral("LS"), 7, QDate::currentDate(), false, false, false, QString(), {{QStringLiteral("A1"), 5}});
    // The note was stored after the window had read its list, so gotoBeleg() needs a fresh reading
    // to find it.
    click("ViewRefresh");
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
    // Two messages belong to this one click: the question answered with Yes, then the report of
    // the failed write.
    dialogs.expectMessage(QStringLiteral("frmAuftrag.mainToolBar_Click - EditDelete"));
    gotoBeleg(ls2);
    click("EditDelete");
    EXPECT_EQ(rowCountOf(ls2), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {ls2}), 1);
    // Had the return of the goods survived the failed deletion, stock would stand at 110.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 105);
}

} // namespace
} // namespace auftraglistetest
