// The order view's commands: the document prints with the engine switch around them, and the
// order editor's entry points (through a double standing in for the editor) with their kind
// numbers, the reload and the repositioning.
#include "KundenWindowFixture.h"

#include "common/AuftragEditor.h"
#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "output/MainLabel.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <gtest/gtest.h>

#include <functional>

namespace kundentest {
namespace {

// Writes what it was asked; a new document is the row newDocument writes, with the id nextId
// (0: the editor refused); opening a document lets open change it.
class EditorDouble : public AuftragEditor
{
public:
    // The double registers itself for its whole lifetime, so what the window asks of the installed
    // order editor lands here. The destructor installs nullptr again, so no pointer to a destroyed
    // double stays behind for the next test.
    EditorDouble() { AuftragEditor::Install(this); }
    ~EditorDouble() override { AuftragEditor::Install(nullptr); }

    qint32 AddNewAuftrag(qint32 belegArt, qint32 kundenNr) override
    {
        // Logged before nextId is looked at, so a refused call shows up in calls just like an
        // accepted one.
        calls << QStringLiteral("AddNewAuftrag(%1,%2)").arg(belegArt).arg(kundenNr);
        // A nonzero nextId needs newDocument to be set, because calling an empty std::function
        // throws. AuftragTest::SetUp sets it for every test.
        if (nextId != 0)
            newDocument(nextId);
        return nextId;
    }
    bool AddToNewAuftrag(qint32 belegArt, const std::shared_ptr<ado::Recordset> &rsAuftrag) override
    {
        // The logged id is read from the recordset the window hands over, so the entry shows which
        // row was meant: "AddToNewAuftrag(4):1" is kind 4 made from document 1.
        calls << QStringLiteral("AddToNewAuftrag(%1):%2").arg(belegArt).arg(rsAuftrag->Fields(QStringLiteral("BuchungID")).Value().toInt());
        if (nextId != 0)
            newDocument(nextId);
        return nextId != 0;
    }
    qint32 CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag) override
    {
        calls << QStringLiteral("CopyAuftrag:%1").arg(rsAuftrag->Fields(QStringLiteral("BuchungID")).Value().toInt());
        return 0;
    }
    void OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool, bool) override
    {
        const qint32 id = rsAuftrag->Fields(QStringLiteral("BuchungID")).Value().toInt();
        calls << QStringLiteral("OpenAuftrag:%1").arg(id);
        // The change goes to the database only, so the grid can show 4711 only after the window
        // has read its rows again.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET BelegNr=4711 WHERE BuchungID=?;"), {id});
    }

    QStringList calls;
    qint32 nextId = 0;
    std::function<void(qint32 id)> newDocument;
};

class AuftragTest : public KundenWindowTest
{
protected:
    void SetUp() override
    {
        KundenWindowTest::SetUp();
        gRechte[Rechte::Auftrag] = true;
        kunde(1, QStringLiteral("Alpha"));
        kunde(2, QStringLiteral("Beta"));
        // The dates fall from 5 to 3 January while the ids rise, so a list with the newest
        // document first reads 1, 2, 3. Document 3 is also an RG but is created with a final true;
        // it is the one that AuftragOpen refuses to edit.
        beleg(1, 1, QStringLiteral("AG"), QStringLiteral("2026-01-05"));
        beleg(2, 1, QStringLiteral("RG"), QStringLiteral("2026-01-04"));
        beleg(3, 1, QStringLiteral("RG"), QStringLiteral("2026-01-03"), true);
        // The later date, 1 February, puts a new document above the three seeded ones whatever its
        // id is.
        editor.newDocument = [this](qint32 id) { beleg(id, 1, QStringLiteral("BS"), QStringLiteral("2026-02-01")); };
    }

    // Opens the window on customer 1's order view.
    void openOrders()
    {
        openWindow();
        gotoKunde(1);
        clickMain("ViewAuftrag");
        ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("Auftrag"));
    }
    qint32 currentBuchungID() const
    {
        // Reads the id from the grid's current row and not from the database, so it tells where
        // the view stands after a reload.
        return window->sevDetail()->CellText(window->sevDetail()->row(), QStringLiteral("BuchungID")).toInt();
    }
    void gotoBeleg(qint32 id)
    {
        // Rows are looked up by id because a new document at the top shifts the others down. The
        // failing ASSERT leaves only this helper, and the calling test runs on.
        const int row = window->sevDetail()->FindRow(QStringLiteral("BuchungID"), QString::number(id));
        ASSERT_GT(row, 0) << id;
        window->sevDetail()->setRow(row);
    }

    // As a member of the fixture the double is installed before SetUp runs and removed only after
    // TearDown, so it is there as long as the window can call it.
    EditorDouble editor;
};

TEST_F(AuftragTest, TheDocumentToolsPrintWithTheEngineSwitchAndOnlyThey)
{
    openOrders();
    gotoBeleg(2);
    for (const char *tool : {"AuftragPrint", "AuftragPreview", "AuftragEMail"})
        clickDetail(tool);
    EXPECT_EQ(window->calls, (QStringList{"PrintAuftrag(0):2", "PrintAuftrag(1):2", "PrintAuftrag(2):2"}));
    // One entry per print, taken while the print runs. Together with the next check it shows that
    // the switch is on during each print and off again afterwards.
    EXPECT_EQ(window->engineSwitchAtPrint, (QList<bool>{true, true, true}));
    EXPECT_FALSE(MainLabel().engineSwitch());

    // The open invoices' tools print without it.
    window->calls.clear();
    // Both lists keep growing over the test, so they are emptied before the second view's prints
    // are compared.
    window->engineSwitchAtPrint.clear();
    clickMain("ViewOP");
    for (const char *tool : {"OPPrint", "OPView", "OPMail"})
        clickDetail(tool);
    EXPECT_EQ(window->calls, (QStringList{"PrintAuftrag(0):2", "PrintAuftrag(1):2", "PrintAuftrag(2):2"}));
    EXPECT_EQ(window->engineSwitchAtPrint, (QList<bool>{false, false, false}));
}

TEST_F(AuftragTest, NewDocumentsGoByKindNumberAndTheViewMovesToTheNewOne)
{
    openOrders();
    for (const char *tool : {"AuftragNew", "AuftragTo", "AuftragOpen"})
        EXPECT_TRUE(window->mainToolBarDetail()->Tools(QString::fromLatin1(tool))->visible()) << tool;
    // Refused by the editor: nothing moves.
    gotoBeleg(2);
    // nextId is still 0, so each of the five calls is refused. The order of the tools matches the
    // kind numbers: RG 1, AG 2, LS 3, BS 4, GS 5; the second argument is customer 1.
    for (const char *tool : {"AuftragNewRG", "AuftragNewAG", "AuftragNewLS", "AuftragNewBS", "AuftragNewGS"})
        clickDetail(tool);
    EXPECT_EQ(editor.calls, (QStringList{"AddNewAuftrag(1,1)", "AddNewAuftrag(2,1)", "AddNewAuftrag(3,1)",
                                         "AddNewAuftrag(4,1)", "AddNewAuftrag(5,1)"}));
    EXPECT_EQ(currentBuchungID(), 2);

    editor.calls.clear();
    editor.nextId = 10;
    clickDetail("AuftragNewBS");
    EXPECT_EQ(editor.calls, QStringList{"AddNewAuftrag(4,1)"});
    // Document 10 comes first because of its date, and the current row has moved from 2 to it.
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"10", "1", "2", "3"}));
    EXPECT_EQ(currentBuchungID(), 10);
}

TEST_F(AuftragTest, CarryingForwardReloadsAndStaysOnTheSource)
{
    openOrders();
    gotoBeleg(1);
    editor.nextId = 11;
    clickDetail("AuftragToBS");
    EXPECT_EQ(editor.calls, QStringList{"AddToNewAuftrag(4):1"});
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"11", "1", "2", "3"}));
    // Document 11 now sits in the first row and pushes the source to the second. Staying on the
    // same row number would give 11 here, so the window has to find document 1 again by its id.
    EXPECT_EQ(currentBuchungID(), 1);
}

TEST_F(AuftragTest, OpeningReloadsAnOpenDocumentAndOffersAClosedOneAsPreview)
{
    openOrders();
    gotoBeleg(2);
    clickDetail("AuftragOpen");
    EXPECT_EQ(editor.calls, QStringList{"OpenAuftrag:2"});
    // The row is set again so that the check of BelegNr doesn't depend on where the reload left
    // the view.
    gotoBeleg(2);
    EXPECT_EQ(window->sevDetail()->CellText(window->sevDetail()->row(), QStringLiteral("BelegNr")), QStringLiteral("4711"));

    editor.calls.clear();
    gotoBeleg(3);
    // Two answers are queued for the two clicks below, No for the first and Yes for the second.
    // The single PrintAuftrag(1):3 at the end shows that No prints nothing and Yes gives the
    // preview.
    for (const int answer : {platform::ui::vbNo, platform::ui::vbYes})
        dialogs.expectMessage(QStringLiteral("Bearbeiten nicht möglich..."), QStringLiteral("bereits Fakturiert"), answer);
    clickDetail("AuftragOpen");
    clickDetail("AuftragOpen");
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_EQ(window->calls, QStringList{"PrintAuftrag(1):3"});
}

} // namespace
} // namespace kundentest
