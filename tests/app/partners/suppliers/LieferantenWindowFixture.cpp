/*
 * Seeds supplier rows straight into the company database and drives a supplier window through its
 * grids and command bars, so a test acts as a user would. SetUp empties the supplier tables and
 * creates the main window, which the window opened by openWindow belongs to. A test normally
 * inserts suppliers first, opens the window, picks rows by supplier number and then clicks a tool.
 * The search is replaced by a preset answer handed over in gSuche, and rights and other globals
 * are reset around each test.
 */
#include "LieferantenWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace lieferantentest {

bool LieferantenDouble::ShowLieferantenSearch()
{
    // Without a preset answer the search counts as closed, and gSuche keeps what it held.
    if (!sucheResult)
        return false;
    gSuche.bOK = true;
    gSuche.szValue = *sucheResult;
    return true;
}

void LieferantenWindowTest::SetUp()
{
    FirmaTest::SetUp();
    gRechte.fill(false);
    // Only entry 1 is granted; every other right stays off unless a test sets it.
    gRechte[1] = true;
    gRechteTemp = RechteTempRecord{};
    gSuche = SucheRecord{};
    gStartLabelEdit = false;
    for (const char *table : {"tbLieferanten", "tbLieferantenPrintContainer", "tbArtikelLieferanten", "tbArtikelBestellung"})
        gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
    main = std::make_unique<frmMDIMain>();
}

void LieferantenWindowTest::TearDown()
{
    main.reset();
    // The main window takes its child windows with it. Objects given to deleteLater need the
    // explicit DeferredDelete pass, since processEvents alone does not deliver those events here,
    // and they must go before the base class tears down.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gRechte.fill(false);
    FirmaTest::TearDown();
}

// Values derive from nr so that tests can predict them: 7 gives KundenNr K7, PLZ 34117 and IBAN
// DE00127. PLZ and BLZ take only the last digit to keep their length, so 41 also ends up with PLZ
// 34111.
void LieferantenWindowTest::lieferant(qint32 nr, const QString &firma, const QString &email, const QString &internet)
{
    const QString n = QString::number(nr);
    gConnection->Execute(
        QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, KundenNr, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, "
                       "Ort, Land, FreiFeld1, FreiFeld2, FreiFeld3, Telefon1, Telefon2, Telefon3, Telefax, EMail, "
                       "Internet, BankName, BLZ, KontoNr, IBAN, BIC, UstID) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
        {nr, QStringLiteral("K") + n, firma, QStringLiteral("Zusatz ") + n, QStringLiteral("Partner ") + n,
         QStringLiteral("Weg ") + n, QStringLiteral("3411") + n.right(1), QStringLiteral("Kassel"),
         QStringLiteral("Deutschland"), QStringLiteral("F1-") + n, QStringLiteral("F2-") + n, QStringLiteral("F3-") + n,
         QStringLiteral("0561-1") + n, QStringLiteral("0561-2") + n, QStringLiteral("0561-3") + n,
         QStringLiteral("0561-9") + n, email, internet, QStringLiteral("Bank ") + n, QStringLiteral("5205000") + n.right(1),
         QStringLiteral("12345678901234567890"), QStringLiteral("DE0012") + n, QStringLiteral("BIC") + n,
         QStringLiteral("DE1") + n});
}

LieferantenDouble *LieferantenWindowTest::openWindow()
{
    window = new LieferantenDouble(*main);
    // The parent owns the window, so the raw pointer must not be deleted by a test.
    window->setParent(main.get());
    window->hide();
    window->Form_Load();
    main->ShowModule(window);
    return window;
}

void LieferantenWindowTest::selectRows(const QList<qint32> &numbers)
{
    platform::ui::DataGrid *grid = window->sevLieferanten();
    // Grid rows count from 1. Old selections are cleared first, so exactly the given numbers end
    // up selected.
    for (int row = 1; row <= grid->rowCount(); ++row)
        grid->setRowSelected(row, false);
    for (qint32 nr : numbers) {
        const int row = grid->FindRow(QStringLiteral("LieferantNr"), QString::number(nr));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_GT(row, 0) << nr;
        grid->setRowSelected(row, true);
    }
}

void LieferantenWindowTest::gotoLieferant(qint32 nr)
{
    const int row = window->sevLieferanten()->FindRow(QStringLiteral("LieferantNr"), QString::number(nr));
    ASSERT_GT(row, 0) << nr;
    window->sevLieferanten()->setRow(row);
}

void LieferantenWindowTest::clickMain(const char *tool)
{
    window->mainToolBar()->ClickTool(QString::fromLatin1(tool));
}

void LieferantenWindowTest::clickDetail(const char *tool)
{
    window->mainToolBarDetail()->ClickTool(QString::fromLatin1(tool));
}

int LieferantenWindowTest::count(const QString &sql, const ado::ParameterList &params)
{
    return value(sql, params).toInt();
}

QStringList LieferantenWindowTest::column(platform::ui::DataGrid *grid, const QString &key) const
{
    QStringList texts;
    for (int row = 1; row <= grid->rowCount(); ++row)
        texts << grid->CellText(row, key);
    return texts;
}

} // namespace lieferantentest
