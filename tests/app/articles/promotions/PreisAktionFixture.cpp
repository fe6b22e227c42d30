/*
 * Opens the promotion window on emptied article and promotion tables and drives it without real
 * dialogs. The window double notes each dialog call and lets a handler set by the test play the
 * user, with results travelling through the global records that the dialogs use. Tests add their
 * rows first, then open the window, and only then use the helpers that select, click or read,
 * since those work on the window opened last.
 */
#include "PreisAktionFixture.h"

#include "articles/promotions/frmPreisAktionAddWarengruppe.h"
#include "articles/promotions/frmPreisAktionArtikel.h"
#include "articles/promotions/frmPreisAktionDetail.h"
#include "articles/promotions/frmPreisAktionSelect.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace aktiontest {

PreisAktionDouble::PreisAktionDouble(frmMDIMain &main)
    : frmPreisAktion(main)
{
}

namespace {
// A test that sets no handler gets false, as if the user had cancelled the dialog.
bool answer(const std::function<bool()> &handler)
{
    return handler ? handler() : false;
}
} // namespace

// The call is noted before the handler runs, so the entry shows the record as the window filled
// it. The handler may then change the record like a user would, and its answer becomes bOK.
bool PreisAktionDouble::ShowPreisAktionDetail()
{
    calls << QStringLiteral("ShowPreisAktionDetail(%1,%2)").arg(int(gPreisAktionDetail.bNew)).arg(gPreisAktionDetail.AktionID);
    gPreisAktionDetail.bOK = answer(onDetail);
    return gPreisAktionDetail.bOK;
}

// Without a result the search counts as cancelled and gSuche is left untouched, which is why SetUp
// clears it. With one, the value is handed over in gSuche.szValue.
bool PreisAktionDouble::ShowArtikelSearch()
{
    calls << QStringLiteral("ShowArtikelSearch");
    if (!sucheResult)
        return false;
    gSuche.bOK = true;
    gSuche.szValue = *sucheResult;
    return true;
}

bool PreisAktionDouble::ShowPreisAktionArtikel()
{
    // The price goes into the entry so that a test can check which starting price the window
    // handed to the dialog.
    calls << QStringLiteral("ShowPreisAktionArtikel:%1").arg(gPreisAktionArtikel.Aktionspreis.toDouble());
    gPreisAktionArtikel.bOK = answer(onArtikel);
    return gPreisAktionArtikel.bOK;
}

bool PreisAktionDouble::ShowAddWarengruppe()
{
    calls << QStringLiteral("ShowAddWarengruppe");
    gPreisAktionWarenGruppe.bOK = answer(onGruppe);
    return gPreisAktionWarenGruppe.bOK;
}

bool PreisAktionDouble::ShowPreisAktionSelect()
{
    calls << QStringLiteral("ShowPreisAktionSelect(%1)").arg(gPreisAktionSelect.SourceAktionID);
    gPreisAktionSelect.bOK = answer(onSelect);
    return gPreisAktionSelect.bOK;
}

// The main window is created last, after rights, tables and company data have reached their
// starting state.
void PreisAktionTest::SetUp()
{
    FirmaTest::SetUp();
    gRechte.fill(false);
    gRechteTemp = RechteTempRecord{};
    gSuche = SucheRecord{};
    gStartLabelEdit = false;
    // Table names cannot be bound as parameters, so they are put into the text; they come from
    // this fixed list.
    for (const char *table : {"tbArtikel", "tbPreisAktion", "tbPreisAktionDetail"})
        gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
    // Prices count as net unless a test switches this. The requery brings the change into the open
    // recordset.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=0;"));
    gFirmenDaten->Requery();
    main = std::make_unique<frmMDIMain>();
}

// The opened window is a child of main and is destroyed with it. Objects marked with deleteLater
// are not removed by processEvents alone, so their delete events are sent explicitly, before the
// base class cleans up.
void PreisAktionTest::TearDown()
{
    main.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gRechte.fill(false);
    FirmaTest::TearDown();
}

// An omitted sale price or tax rate is stored as NULL, not as 0, so tests can tell a missing value
// from a zero.
void PreisAktionTest::artikel(const QString &ean, const QString &gruppe, std::optional<double> vk1,
                              std::optional<double> satz, double ek)
{
    const auto orNull = [](std::optional<double> v) { return v ? ado::Variant(*v) : ado::Variant::null(); };
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, SteuerSatz, VKPreis1, "
                                        "EKPreis) VALUES (?, ?, ?, 'Stück', ?, ?, ?);"),
                         {ean, gruppe, QStringLiteral("Artikel ") + ean, orNull(satz), orNull(vk1), ek});
}

void PreisAktionTest::aktion(qint32 id, const QString &name, QDate beginn, QDate ende)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) VALUES (?, ?, ?, ?);"),
                         {id, name, beginn, ende});
}

qint32 PreisAktionTest::aktionsArtikel(qint32 aktionId, const QString &ean, double preis, double erloes, double menge)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis, Erloes, Menge) "
                                        "VALUES (?, ?, ?, ?, ?);"),
                         {aktionId, ean, preis, erloes, menge});
    // The new row is taken to be the one with the highest ID, so the query has to follow the
    // insert directly.
    return value(QStringLiteral("SELECT MAX(ID) FROM tbPreisAktionDetail;")).toInt();
}

int PreisAktionTest::count(const QString &sql, const ado::ParameterList &params)
{
    return value(sql, params).toInt();
}

// The window passes to main through setParent, so tests must not delete the returned pointer.
// Form_Load runs before the window is shown as a module.
PreisAktionDouble *PreisAktionTest::openWindow()
{
    window = new PreisAktionDouble(*main);
    window->setParent(main.get());
    window->hide();
    window->Form_Load();
    main->ShowModule(window);
    return window;
}

// The selection is set first and the click handler is then called with the same node. A failed
// ASSERT leaves only this helper, not the calling test.
void PreisAktionTest::selectNode(const QString &key)
{
    platform::ui::TreeNode *node = window->tvwGruppe()->Item(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    window->tvwGruppe()->setSelectedItem(node);
    window->tvwGruppe_NodeClick(node);
}

// Replaces the selection instead of adding to it; an empty list clears it. Grid rows count from 1,
// so a result of 0 or less means the article was not found.
void PreisAktionTest::selectRows(const QStringList &eans)
{
    platform::ui::DataGrid *grid = window->sevArtikel();
    for (int row = 1; row <= grid->rowCount(); ++row)
        grid->setRowSelected(row, false);
    for (const QString &ean : eans) {
        const int row = grid->FindRow(QStringLiteral("tbPreisAktionDetail.EAN"), ean);
        ASSERT_GT(row, 0) << ean.toStdString();
        grid->setRowSelected(row, true);
    }
}

// Calls the toolbar handler directly with the tool of that key, so no mouse event is needed.
void PreisAktionTest::click(const char *tool)
{
    window->mainToolBar_Click(window->mainToolBar()->Tools(QString::fromLatin1(tool)));
}

// An unknown key gives an empty list, just like a node without children.
QStringList PreisAktionTest::children(const QString &key) const
{
    QStringList texts;
    if (platform::ui::TreeNode *node = window->tvwGruppe()->Item(key)) {
        for (platform::ui::TreeNode *child : node->children())
            texts << child->text();
    }
    return texts;
}

// Returns the texts as the grid shows them, in row order, so tests can check formatting and
// sorting together.
QStringList PreisAktionTest::gridTexts(const QString &key) const
{
    QStringList texts;
    platform::ui::DataGrid *grid = window->sevArtikel();
    for (int row = 1; row <= grid->rowCount(); ++row)
        texts << grid->CellText(row, key);
    return texts;
}

} // namespace aktiontest
