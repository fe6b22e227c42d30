/*
 * Test doubles write down, as strings, what the order list asks of printing, the cancellation
 * dialog and the order editor, while the fixture drives the window through its toolbars and grids.
 * SetUp brings the shared globals and the two document tables to a known state and builds the main
 * window. The click, column and goto helpers work through the window pointer, so openWindow has to
 * run before them. TearDown inspects the database and then dismantles the windows.
 */
#include "AuftragListeFixture.h"

#include "StartupFixture.h"

#include "common/Globals.h"
#include "output/MainLabel.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace auftraglistetest {

namespace {

// Gives the id of whichever row rs stands on at the moment of the call.
qint32 idOf(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs->Fields(QStringLiteral("BuchungID")).Value().toInt();
}

} // namespace

void AuftragDouble::PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs)
{
    // The hook comes before idOf, so if it moves rs, the id of the new row is recorded.
    if (beimDruck)
        beimDruck();
    calls << QStringLiteral("PrintAuftrag(%1):%2").arg(nPrintType).arg(idOf(rs));
    // Gains one entry per print, so its indexes match the PrintAuftrag entries in calls, not calls
    // as a whole, which also holds ShowBelegStorno.
    engineSwitchAtPrint << MainLabel().engineSwitch();
}

bool AuftragDouble::ShowBelegStorno()
{
    calls << QStringLiteral("ShowBelegStorno");
    if (echterGrundDialog)
        return frmAuftrag::ShowBelegStorno();
    // An empty reason still counts as confirmed; only a grund without a value yields bOK false,
    // and it also clears StornoGrund.
    gBelegStorno.bOK = grund.has_value();
    gBelegStorno.StornoGrund = grund.value_or(QString());
    return gBelegStorno.bOK;
}

qint32 EditorDouble::AddNewAuftrag(qint32 belegArt, qint32 kundenNr)
{
    calls << QStringLiteral("AddNewAuftrag(%1,%2)").arg(belegArt).arg(kundenNr);
    return makeDocument();
}

bool EditorDouble::AddToNewAuftrag(qint32 belegArt, const std::shared_ptr<ado::Recordset> &rsAuftrag)
{
    calls << QStringLiteral("AddToNewAuftrag(%1):%2").arg(belegArt).arg(idOf(rsAuftrag));
    // The id shrinks to success or failure here: 7 becomes true, 0 becomes false.
    return makeDocument() != 0;
}

qint32 EditorDouble::CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag)
{
    calls << QStringLiteral("CopyAuftrag:%1").arg(idOf(rsAuftrag));
    return makeDocument();
}

void EditorDouble::OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool bFlag1, bool bFlag2)
{
    // The flags are written as digits, so true and false for document 5 read OpenAuftrag(1,0):5.
    calls << QStringLiteral("OpenAuftrag(%1,%2):%3").arg(int(bFlag1)).arg(int(bFlag2)).arg(idOf(rsAuftrag));
}

void AuftragListeTest::SetUp()
{
    AuftragDokumentTest::SetUp();
    // Only the Auftrag right is left standing; a test has to grant any other right it relies on.
    gRechte.fill(false);
    gRechte[Rechte::Auftrag] = true;
    gRechteTemp = RechteTempRecord{};
    gBelegStorno = BelegStornoRecord{};
    gStartLabelEdit = false;
    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
    main = std::make_unique<frmMDIMain>();
}

void AuftragListeTest::TearDown()
{
    // Whatever a test wrote, the database stays sound and no line outlives its head.
    gConnection->checkpoint();
    // The first expected value answers the integrity check, the second counts detail lines without
    // a head. EXPECT rather than ASSERT lets the cleanup below run even when this fails.
    EXPECT_EQ(startuptest::sqliteShell(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"),
                                       QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) FROM tbBuchungDetail d WHERE "
                                                      "NOT EXISTS (SELECT 1 FROM tbBuchung b WHERE b.BuchungID=d.BuchungID);"),
                                       true),
              (QStringList{QStringLiteral("ok"), QStringLiteral("0")}));
    // The list window is a child of main, so it is destroyed here too and window must not be used
    // afterwards.
    main.reset();
    QApplication::processEvents();
    // processEvents alone does not deliver deferred deletes outside a running event loop, so
    // objects given to deleteLater are flushed explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gRechte.fill(false);
    AuftragDokumentTest::TearDown();
}

qint32 AuftragListeTest::dokument(const QString &typ, qint32 nr, const QDate &day, bool verbucht, bool storniert,
                                  bool gedruckt, const QString &inBeleg, const std::vector<auftragtest::Zeile> &zeilen)
{
    const qint32 id = beleg(typ, nr, zeilen);
    // True is stored as -1, the Access convention. The amounts are fixed at 10 + 1.9 = 11.9
    // whatever zeilen contains, and the values must keep the order of the question marks.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=?, IsVerbucht=?, IsStorniert=?, IsGedruckt=?, "
                                        "IsInBeleg=?, Netto=10, Ust=1.9, Brutto=11.9 WHERE BuchungID=?;"),
                         {ado::Variant(day), verbucht ? -1 : 0, storniert ? -1 : 0, gedruckt ? -1 : 0, inBeleg, id});
    return id;
}

AuftragDouble *AuftragListeTest::openWindow()
{
    window = new AuftragDouble(*main);
    // The parent takes ownership, which is why the plain new has no matching delete.
    window->setParent(main.get());
    window->hide();
    window->Form_Load();
    main->ShowModule(window);
    return window;
}

void AuftragListeTest::click(const char *tool)
{
    window->mainToolBar()->ClickTool(tool);
}

void AuftragListeTest::clickOP(const char *tool)
{
    window->mainToolBarOPListe()->ClickTool(tool);
}

bool AuftragListeTest::enabled(const char *tool) const
{
    return window->mainToolBar()->Tools(tool)->enabled();
}

bool AuftragListeTest::enabledOP(const char *tool) const
{
    return window->mainToolBarOPListe()->Tools(tool)->enabled();
}

namespace {

QStringList cells(platform::ui::DataGrid *grid, const char *key)
{
    QStringList texts;
    // Grid rows count from 1, so three rows are read as 1, 2, 3; an empty grid gives an empty
    // list.
    for (int row = 1; row <= grid->rowCount(); ++row)
        texts << grid->CellText(row, QString::fromLatin1(key));
    return texts;
}

} // namespace

QStringList AuftragListeTest::column(const char *key) const
{
    return cells(window->sevAuftrag(), key);
}

QStringList AuftragListeTest::columnOP(const char *key) const
{
    return cells(window->sevOPListe(), key);
}

std::vector<AuftragListeTest::Formatiert> AuftragListeTest::formatiert() const
{
    // Plays the grid's row for the format handler: values come from the recordset's current row,
    // texts are kept, colours and bold are dropped.
    struct Row : platform::ui::LoadedRow
    {
        ado::Recordset *rs = nullptr;
        Formatiert result;
        ado::Variant Value(const QString &key) const override { return rs->Fields(key).Value(); }
        void SetText(const QString &key, const QString &text) override { result.texte[key] = text; }
        void SetForeColor(const QString &, platform::ui::OleColor) override {}
        void SetForeColor(int, platform::ui::OleColor) override {}
        void SetBold(const QString &, bool) override {}
        // Header 1 lands in pos, any other number in status.
        void SetRowHeaderText(int which, const QString &text) override
        {
            (which == 1 ? result.pos : result.status) = text;
        }
    };
    std::vector<Formatiert> rows;
    ado::Recordset &rs = *window->RS_Auftrag;
    // This walks the window's own recordset and leaves it at Eof, despite the const method;
    // whatever needs its current row afterwards must reposition it.
    rs.MoveFirst();
    for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
        // A fresh Row per record keeps texts from carrying over to the next one.
        Row loaded;
        loaded.rs = &rs;
        window->sevAuftrag_RowLoaded(row, loaded);
        rows.push_back(loaded.result);
    }
    return rows;
}

void AuftragListeTest::gotoBeleg(qint32 id)
{
    const int row = window->sevAuftrag()->FindRow(QStringLiteral("BuchungID"), QString::number(id));
    // A failed ASSERT leaves only this helper: the grid keeps its row and the calling test goes
    // on.
    ASSERT_GT(row, 0) << id;
    window->sevAuftrag()->setRow(row);
}

qint32 AuftragListeTest::currentID() const
{
    // toInt yields 0 when the cell holds no number.
    return window->sevAuftrag()->CellText(window->sevAuftrag()->row(), QStringLiteral("BuchungID")).toInt();
}

void AuftragListeTest::gotoOP(qint32 id)
{
    const int row = window->sevOPListe()->FindRow(QStringLiteral("BuchungID"), QString::number(id));
    ASSERT_GT(row, 0) << id;
    window->sevOPListe()->setRow(row);
}

std::shared_ptr<ado::Connection> AuftragListeTest::andereStation()
{
    // Opens the same database file separately from gConnection; the connection lives as long as
    // the caller holds the pointer.
    auto other = std::make_shared<ado::Connection>();
    other->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    return other;
}

} // namespace auftraglistetest
