// The order list's commands against the order editor's double: kind numbers, refresh and
// positioning, the tool rules by row count and by the selected document, opening closed
// documents, payments booked and taken back, the rights gates and the Extras dialogs.
#include "AuftragListeFixture.h"

#include "articles/paymentterms/frmZahlArten.h"
#include "common/Globals.h"
#include "common/frmInputBox.h"
#include "orders/frmTextBaustein.h"
#include "orders/list/frmAuftragSammelRechnung.h"
#include "orders/list/frmMahnTexte.h"
#include "output/MainLabel.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include "ModalDriver.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

// Opens the order list window on documents written straight to the database, presses its tools and
// checks what follows in the database, the two lists and the recorded calls. The editor double
// notes each call it receives as a line of text and runs makeDocument, whose result tells the
// window which document was made, 0 for none. The window keeps a similar record of its print
// calls. Tools run synchronously, so a message answer or a driver for a modal dialog has to be
// registered before the click that brings the dialog up. Lists change on a refresh or a command,
// not when a row is inserted behind them.
class BefehleTest : public AuftragListeTest
{
protected:
    // GoogleTest builds a new fixture object for each test, so recorded calls and makeDocument do
    // not carry over from one test to the next.
    EditorDouble editor;
};

// The five new documents by kind number, each asking for its customer (0); the list follows
// the new document, also from an empty list; a refusal (0) positions nowhere.
TEST_F(BefehleTest, NewDocumentsGoByKindNumberAndTheListMovesOntoThem)
{
    // No document exists yet, so the first of the five tools has to position the list from an
    // empty state.
    openWindow();
    ASSERT_EQ(window->sevAuftrag()->rowCount(), 0);
    qint32 nr = 100;
    // Makes an invoice whichever tool was pressed, so all five end up among the open items too.
    // The number is raised before use: the first document is 101, the fifth 105. nr is captured by
    // reference, which lets the loop compare it with the row the list stands on.
    editor.makeDocument = [&] { return dokument(QStringLiteral("RG"), ++nr); };
    const std::pair<const char *, int> kinds[] = {
        {"AuftragNewAG", 2}, {"AuftragNewBS", 4}, {"AuftragNewLS", 3}, {"AuftragNewRG", 1}, {"AuftragNewGS", 5}};
    for (const auto &[tool, kind] : kinds) {
        // Emptied for each tool, so the comparison below also proves that exactly one call was
        // made.
        editor.calls.clear();
        click(tool);
        EXPECT_EQ(editor.calls, QStringList{QStringLiteral("AddNewAuftrag(%1,0)").arg(kind)});
        EXPECT_EQ(window->RS_Auftrag->Fields(QStringLiteral("BelegNr")).Value().toInt(), nr) << tool;
        // The newest BuchungID identifies the row itself; the number check before it would also
        // pass on another row with the same BelegNr.
        EXPECT_EQ(currentID(), value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt()) << tool;
    }
    EXPECT_EQ(column("BuchungID").size(), 5);
    // Invoices and credit notes reload the open items.
    EXPECT_EQ(columnOP("BuchungID").size(), 5);

    // Refused: the list keeps its row.
    gotoBeleg(value(QStringLiteral("SELECT MIN(BuchungID) FROM tbBuchung;")).toInt());
    // The list was moved to the oldest of the five rows first. Standing on the newest one, a jump
    // to the last document would look the same as staying put.
    const qint32 before = currentID();
    editor.makeDocument = [] { return 0; };
    click("AuftragNewAG");
    EXPECT_EQ(currentID(), before);
}

// Copy and carry-forward act on the selected row: its BuchungID has to arrive at the editor, for
// the carry-forward together with the number of the target kind. The second AG is there so that a
// command taking the wrong row hands over another id and fails.
TEST_F(BefehleTest, CopyAndCarryForwardHandTheSelectedDocument)
{
    const qint32 ag = dokument(QStringLiteral("AG"), 1);
    dokument(QStringLiteral("AG"), 2);
    openWindow();
    gotoBeleg(ag);
    // The copy gets number 3, which neither existing document has, so the check after the click
    // shows that the list moved onto the copy.
    editor.makeDocument = [&] { return dokument(QStringLiteral("AG"), 3); };
    click("EditCopy");
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("CopyAuftrag:%1").arg(ag)});
    EXPECT_EQ(window->RS_Auftrag->Fields(QStringLiteral("BelegNr")).Value().toInt(), 3);

    const std::pair<const char *, int> targets[] = {{"AddToBS", 4}, {"AddToLS", 3}, {"AddToRG", 1}};
    for (const auto &[tool, kind] : targets) {
        // EditCopy left the list on document 3, so the source has to be selected again before its
        // id can be expected.
        gotoBeleg(ag);
        editor.calls.clear();
        // Answers 0, so no document is made and the three targets are tried on unchanged data.
        editor.makeDocument = [] { return 0; };
        click(tool);
        EXPECT_EQ(editor.calls, QStringList{QStringLiteral("AddToNewAuftrag(%1):%2").arg(kind).arg(ag)});
    }
}

// The carry-forward tools by the selected document's kind, with and without the simple mode,
// right after the load and after every move.
TEST_F(BefehleTest, CarryForwardToolsFollowTheSelectedKind)
{
    // One row per document kind: bs, ls, rg and gs are the expected states of the four AddTo tools
    // in normal mode. In simple mode simpleBs replaces bs and the other three are expected off.
    struct Case
    {
        const char *typ;
        bool bs, ls, rg, gs;
        bool simpleBs;
    };
    // Read the AG row as: normal mode offers BS, LS and RG but not GS; simple mode offers BS
    // alone. A BS row offers LS and RG in normal mode and nothing in simple mode.
    const Case cases[] = {
        {"AG", true, true, true, false, true},   {"BS", false, true, true, false, false},
        {"LS", false, false, true, false, false}, {"RG", false, false, false, true, false},
        {"GS", false, false, false, false, false},
    };
    for (const bool simple : {false, true}) {
        // Set before the window opens, because the states are checked straight after the load
        // without a refresh in between.
        gRechte[Rechte::AuftragSimply] = simple;
        for (const Case &c : cases) {
            // Leaves the table with the one document inserted next, so the window cannot select a
            // row of an earlier case.
            gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
            dokument(QString::fromLatin1(c.typ), 1);
            openWindow();
            // Of the five kinds, AG and BS are listed in simple mode. For LS, RG and GS the list
            // is empty, which has to switch the tool off as well.
            if (simple && QByteArray(c.typ) != "AG" && QByteArray(c.typ) != "BS") {
                // Not listed in the simple mode: nothing to carry.
                EXPECT_EQ(window->sevAuftrag()->rowCount(), 0);
                EXPECT_FALSE(enabled("AddToBS"));
            } else {
                EXPECT_EQ(enabled("AddToBS"), simple ? c.simpleBs : c.bs) << c.typ << simple;
                EXPECT_EQ(enabled("AddToLS"), !simple && c.ls) << c.typ << simple;
                EXPECT_EQ(enabled("AddToRG"), !simple && c.rg) << c.typ << simple;
                EXPECT_EQ(enabled("AddToGS"), !simple && c.gs) << c.typ << simple;
            }
            // Closes the window so that the next case loads a new one, with its own document and
            // mode.
            main->UnloadForm(window);
        }
    }
}

// Tools that need a row have to be off on empty lists and on once there is one; tools that need
// none stay on in both rounds. The order list and the open items have separate bars, read by
// enabled() and enabledOP().
TEST_F(BefehleTest, RowToolsFollowTheRowsOfEachList)
{
    openWindow();
    const char *rowTools[] = {"FileOpen", "FileSaveAs", "FilePreview", "FilePrint", "FileEMail",
                              "EditAuftragTo", "EditDelete", "EditCopy", "EditStorno"};
    // FileSaveAs is in both arrays: the two bars each have a tool of that name, and each follows
    // its own list.
    const char *opTools[] = {"FilePrintOPListe", "FileVerbuchen", "FileSaveAs", "FilePrintMahnung",
                             "FilePrintMahnungCopie", "FileEMailMahnung", "FilePreviewMahnung"};
    for (const bool rows : {false, true}) {
        // The first round checks the empty lists. The second adds one unpaid invoice, which
        // belongs to both lists, and reads both again, since inserting a row does not update the
        // window.
        if (rows) {
            dokument(QStringLiteral("RG"), 1);
            click("ViewRefresh");
            clickOP("FileRefresh");
        }
        for (const char *tool : rowTools)
            EXPECT_EQ(enabled(tool), rows) << tool;
        for (const char *tool : opTools)
            EXPECT_EQ(enabledOP(tool), rows) << tool;
        for (const char *tool : {"FileListe", "FileRefresh"})
            EXPECT_TRUE(enabledOP(tool)) << tool;
        for (const char *tool : {"ViewZeitraum", "ViewRefresh", "FileExit", "AuftragNewRG", "FilePrintRGBuch"})
            EXPECT_TRUE(enabled(tool)) << tool;
    }
    // ViewRefresh reads only the order list, FileRefresh only the open items.
    dokument(QStringLiteral("RG"), 2);
    // After this click the order list shows two documents while the open items still show one; the
    // second click brings them level.
    click("ViewRefresh");
    EXPECT_EQ(column("BuchungID").size(), 2);
    EXPECT_EQ(columnOP("BuchungID").size(), 1);
    clickOP("FileRefresh");
    EXPECT_EQ(columnOP("BuchungID").size(), 2);
}

// A paid, cancelled or carried document opens only as a preview, on Yes; others go to the
// editor as already booked, and the lists are read again.
TEST_F(BefehleTest, ClosedDocumentsOpenOnlyAsPreview)
{
    // One document for each reason that closes it: paid, cancelled, and carried into LS9. The last
    // of the four is open and serves the second half of the test.
    const qint32 bezahlt = dokument(QStringLiteral("RG"), 1, QDate::currentDate(), true);
    const qint32 storniert = dokument(QStringLiteral("LS"), 2, QDate::currentDate(), false, true);
    const qint32 weiter = dokument(QStringLiteral("AG"), 3, QDate::currentDate(), false, false, false, QStringLiteral("LS9"));
    const qint32 offen = dokument(QStringLiteral("RG"), 4);
    openWindow();
    for (const qint32 id : {bezahlt, storniert, weiter}) {
        for (const int answer : {platform::ui::vbNo, platform::ui::vbYes}) {
            gotoBeleg(id);
            window->calls.clear();
            // Registered before the click, because the question appears while click() is still
            // running. No must leave the calls empty; Yes must give PrintAuftrag(1), the preview,
            // for the selected id.
            dialogs.expectMessage(QStringLiteral("Bearbeiten nicht möglich..."),
                                  QStringLiteral("Möchten Sie diesen Auftrag in der Druckvorschau anzeigen?"), answer);
            click("FileOpen");
            EXPECT_EQ(window->calls, answer == platform::ui::vbYes ? QStringList{QStringLiteral("PrintAuftrag(1):%1").arg(id)}
                                                                   : QStringList{});
        }
    }
    // The preview here runs without the engine switch.
    EXPECT_EQ(window->engineSwitchAtPrint, (QList<bool>{false, false, false}));
    // Six attempts on closed documents, two answers for each of three, and none of them may reach
    // the editor.
    EXPECT_TRUE(editor.calls.isEmpty());

    gotoBeleg(offen);
    // Changes the number behind the loaded list. The grid can show 44 at the end only if the list
    // was read again after the editor returned.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET BelegNr=44 WHERE BuchungID=?;"), {offen});
    window->sevAuftrag()->DblClick();
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("OpenAuftrag(0,0):%1").arg(offen)});
    // The new read must not lose the place: the list stands on the opened document again.
    EXPECT_EQ(currentID(), offen);
    EXPECT_EQ(window->RS_Auftrag->Fields(QStringLiteral("BelegNr")).Value().toInt(), 44);
}

// The three output tools differ in the mode they pass: 0 for print, 1 for preview, 2 for e-mail.
// The engine switch has to be on during each of these calls and off again afterwards.
TEST_F(BefehleTest, DocumentPrintsRunInsideTheEngineSwitch)
{
    const qint32 id = dokument(QStringLiteral("LS"), 1);
    openWindow();
    for (const char *tool : {"FilePrint", "FilePreview", "FileEMail"})
        click(tool);
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("PrintAuftrag(0):%1").arg(id), QStringLiteral("PrintAuftrag(1):%1").arg(id),
                                          QStringLiteral("PrintAuftrag(2):%1").arg(id)}));
    EXPECT_EQ(window->engineSwitchAtPrint, (QList<bool>{true, true, true}));
    EXPECT_FALSE(MainLabel().engineSwitch());
}

// Booking a payment takes the item out; "Zahldatum zurücksetzen" is offered by the right click
// only for a paid invoice and makes it an open item again.
TEST_F(BefehleTest, PaymentsAreBookedAndTakenBack)
{
    // Without this right EditResetZahlDatum would ask for it in a dialog, and the question about
    // the date would not be reached.
    gRechte[Rechte::BelegStorno] = true;
    const qint32 rg = dokument(QStringLiteral("RG"), 1);
    const qint32 ls = dokument(QStringLiteral("LS"), 2, QDate::currentDate(), true);
    openWindow();
    // Accepts the input box with the value it was preset with. The driver is registered first
    // because the modal box holds clickOP() until it is closed.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *box = qobject_cast<frmInputBox *>(dialog);
        ASSERT_NE(box, nullptr);
        box->cmdOK_Click();
    });
    clickOP("FileVerbuchen");
    // The invoice was the one open item, so the list is empty after the booking and the booking
    // tool has to go off with it.
    EXPECT_TRUE(columnOP("BuchungID").isEmpty());
    EXPECT_FALSE(enabledOP("FileVerbuchen"));
    EXPECT_TRUE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {rg}).toBool());

    struct Case
    {
        qint32 id;
        bool offered;
    };
    // Both documents are paid by now, but the delivery note must not get the offer. The invoice
    // comes second on purpose: it stays selected for the two resets below.
    for (const Case c : {Case{ls, false}, Case{rg, true}}) {
        gotoBeleg(c.id);
        window->sevAuftrag_MouseDown(2, 0, 0, 0);
        EXPECT_EQ(enabled("EditResetZahlDatum"), c.offered) << c.id;
    }
    // No keeps the payment.
    dialogs.expectMessage(QStringLiteral("Datum zurücksetzen..."), QStringLiteral("wirklich zurücksetzen?"), platform::ui::vbNo);
    click("EditResetZahlDatum");
    EXPECT_TRUE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {rg}).toBool());
    dialogs.expectMessage(QStringLiteral("Datum zurücksetzen..."), QStringLiteral("wirklich zurücksetzen?"), platform::ui::vbYes);
    click("EditResetZahlDatum");
    EXPECT_FALSE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {rg}).toBool());
    // Taking the payment back has to clear the date as well as the flag; after that the invoice is
    // an open item again and still selected.
    EXPECT_TRUE(value(QStringLiteral("SELECT ZahlungEingang FROM tbBuchung WHERE BuchungID=?;"), {rg}).isNull());
    EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(rg)});
    EXPECT_EQ(currentID(), rg);
}

// Each gated command asks for its right with its caption and does nothing when refused.
TEST_F(BefehleTest, RightsGatesAskWithTheirCaptions)
{
    const qint32 ag = dokument(QStringLiteral("AG"), 1);
    openWindow();
    // op tells which bar holds the tool: true for the open items, false for the order list.
    struct Gate
    {
        const char *tool;
        bool op;
        const char *caption;
    };
    const Gate gates[] = {
        {"EditDelete", false, "Auftrag stornieren..."},       {"EditResetZahlDatum", false, "Auftrag stornieren..."},
        {"ViewListe", false, "Listeneinstellung bearbeiten..."}, {"FileListe", true, "Listeneinstellung bearbeiten..."},
        {"PageSetupRGBuch", false, "Vorlagen bearbeiten..."},  {"PageSetupOPListe", false, "Vorlagen bearbeiten..."},
        {"PageSetupMahnung", false, "Vorlagen bearbeiten..."},
    };
    for (const Gate &g : gates) {
        QString caption;
        // The caption is read while the rights dialog is open, then the dialog is cancelled, which
        // counts as a refusal.
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            caption = gRechteTemp.Caption;
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        g.op ? clickOP(g.tool) : click(g.tool);
        EXPECT_EQ(caption, QString::fromUtf8(g.caption)) << g.tool;
    }
    // EditDelete was among the refused commands, so the document has to be there still.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID=?;"), {ag}).toInt(), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A company without the dunning text of level 1 can neither print nor design a dunning letter;
// it is told which text is missing and where the texts are kept.
TEST_F(BefehleTest, TheDunningToolsNeedTheTextOfLevelOne)
{
    const qint32 rg = dokument(QStringLiteral("RG"), 1);
    // Levels 2 and 3 have their texts, so a refusal can come only from the missing text of level 1
    // and not from an empty table.
    gConnection->Execute(QStringLiteral("INSERT INTO tbMahnTexte (ID, Titel, MahnText, MahnSchlussText) VALUES "
                                        "(2, 'Zweite', 'Text', 'Schluss'), (3, 'Dritte', 'Text', 'Schluss');"));
    openWindow();
    const QString refused = QStringLiteral("Für die 1. Mahnstufe ist kein Mahntext hinterlegt.\r\n\r\nSie können die "
                                           "Mahntexte in der Auftragsverwaltung unter Extras -> \"Mahntexte verwalten\" "
                                           "anlegen.");
    // A null message stands for the refusal above. The copy tool has its own text: at level 0
    // there is no letter to copy, and it is told that instead of the missing text.
    const struct
    {
        const char *tool;
        const char *message;
    } cases[] = {
        {"FilePrintMahnung", nullptr},
        {"FilePrintMahnungCopie", "Sie können keine Kopie drucken, da noch keine Mahnung erstellt wurde."},
        {"FileEMailMahnung", nullptr},
        {"FilePreviewMahnung", nullptr},
    };
    for (const auto &c : cases) {
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), c.message ? QString::fromUtf8(c.message) : refused,
                              platform::ui::vbOK);
        clickOP(c.tool);
    }
    // With the right granted, the designer command passes its rights gate and comes to the check
    // of the text.
    gRechte[Rechte::VorlagenEdit] = true;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), refused, platform::ui::vbOK);
    click("PageSetupMahnung");
    EXPECT_EQ(value(QStringLiteral("SELECT MahnStufe FROM tbBuchung WHERE BuchungID=?;"), {rg}).toInt(), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Each driver notes whether the dialog that opened is of the expected class and rejects it, which
// lets click() return. A flag still false afterwards means that another dialog or none came up.
TEST_F(BefehleTest, TheExtrasOpenTheirDialogs)
{
    openWindow();
    // Set to true beforehand, so the check inside the driver proves that the command clears it
    // before the dialog shows.
    gTextBaustein.bAuswahl = true;
    bool textBausteine = false;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        textBausteine = qobject_cast<frmTextBaustein *>(dialog) != nullptr;
        EXPECT_FALSE(gTextBaustein.bAuswahl);
        static_cast<QDialog *>(dialog)->reject();
    });
    click("ExtraTextBaustein");
    EXPECT_TRUE(textBausteine);

    bool zahlArten = false;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        zahlArten = qobject_cast<frmZahlArten *>(dialog) != nullptr;
        static_cast<QDialog *>(dialog)->reject();
    });
    click("ExtraZahlArt");
    EXPECT_TRUE(zahlArten);

    bool mahnTexte = false;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        mahnTexte = qobject_cast<frmMahnTexte *>(dialog) != nullptr;
        static_cast<QDialog *>(dialog)->reject();
    });
    click("ExtraMahnTexte");
    EXPECT_TRUE(mahnTexte);

    // The collective invoice; both lists are read again after it.
    const qint32 rg = dokument(QStringLiteral("RG"), 9);
    // The invoice was inserted after both lists were read. It can appear in them below only
    // through the new read, which takes place although the dialog is rejected.
    bool sammel = false;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        sammel = qobject_cast<frmAuftragSammelRechnung *>(dialog) != nullptr;
        static_cast<QDialog *>(dialog)->reject();
    });
    click("ExtraSammelRechnung");
    EXPECT_TRUE(sammel);
    EXPECT_EQ(column("BuchungID"), QStringList{QString::number(rg)});
    EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(rg)});
}

} // namespace
} // namespace auftraglistetest
