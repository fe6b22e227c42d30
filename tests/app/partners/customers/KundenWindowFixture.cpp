/*
 * Runs the customer window against a test database while its dialogs are answered by the test.
 * KundenDouble overrides the calls that would open a dialog or print: each one notes itself in
 * calls, and those that return an answer also fill the global record they share with the window.
 * KundenWindowTest empties the customer tables and builds the main window; openWindow then creates
 * the double as its child. The grid, toolbar and column helpers work on window, so openWindow must
 * come before them.
 */
#include "KundenWindowFixture.h"

#include "common/Globals.h"
#include "output/MainLabel.h"
#include "partners/customerdialogs/frmKundenAnsprechPartner.h"
#include "partners/customerdialogs/frmKundenDetail.h"
#include "partners/customerdialogs/frmKundenLieferAdresse.h"
#include "partners/customerdialogs/frmKundenNotiz.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace kundentest {

KundenDouble::KundenDouble(frmMDIMain &main)
    : frmKunden(main)
{
}

bool KundenDouble::ShowKundenSearch()
{
    calls << QStringLiteral("ShowKundenSearch");
    if (!sucheResult)
        return false;
    gSuche.bOK = true;
    gSuche.szValue = *sucheResult;
    return true;
}

bool KundenDouble::ShowKundenDetail()
{
    calls << QStringLiteral("ShowKundenDetail(%1,%2)").arg(int(gKundenDetail.bNew)).arg(int(gKundenDetail.bCopy));
    gKundenDetail.bOK = detailResult;
    return detailResult;
}

bool KundenDouble::ShowAnsprechPartner()
{
    // Noted before the answer overwrites the field, so the entry ends in what the window handed
    // over: with AnsprechPartner Alt and recordText Neu it ends in :Alt, and the record goes back
    // with Neu.
    calls << QStringLiteral("ShowAnsprechPartner(%1):%2").arg(gKundenAnsprechPartner.Mode).arg(gKundenAnsprechPartner.AnsprechPartner);
    gKundenAnsprechPartner.bOK = recordText.has_value();
    if (recordText)
        gKundenAnsprechPartner.AnsprechPartner = *recordText;
    return gKundenAnsprechPartner.bOK;
}

bool KundenDouble::ShowLieferAdresse()
{
    calls << QStringLiteral("ShowLieferAdresse(%1):%2").arg(gLieferAdresse.Mode).arg(gLieferAdresse.Firma);
    // An empty string is still an answer and counts as saved; only an unset recordText cancels,
    // and Firma then keeps its value.
    gLieferAdresse.bOK = recordText.has_value();
    if (recordText)
        gLieferAdresse.Firma = *recordText;
    return gLieferAdresse.bOK;
}

bool KundenDouble::ShowNotiz()
{
    calls << QStringLiteral("ShowNotiz(%1):%2").arg(int(gKundenNotiz.bNew)).arg(gKundenNotiz.Notiz);
    gKundenNotiz.bOK = recordText.has_value();
    if (recordText)
        gKundenNotiz.Notiz = *recordText;
    return gKundenNotiz.bOK;
}

void KundenDouble::ShowKundenKassenBeleg()
{
    // Read from the recordset's current row, so the entry also shows which receipt the window had
    // chosen.
    calls << QStringLiteral("ShowKundenKassenBeleg:%1")
                 .arg(RS_KassenBelege->Fields(QStringLiteral("BuchungID")).Value().toInt());
}

void KundenDouble::PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs)
{
    calls << QStringLiteral("PrintAuftrag(%1):%2").arg(nPrintType).arg(rs->Fields(QStringLiteral("BuchungID")).Value().toInt());
    // Sampled during the call, since the switch may differ once the window has finished. Entries
    // line up with the PrintAuftrag entries of calls, not with calls as a whole.
    engineSwitchAtPrint << MainLabel().engineSwitch();
}

void KundenWindowTest::SetUp()
{
    FirmaTest::SetUp();
    gRechte.fill(false);
    gRechte[1] = true;
    gRechteTemp = RechteTempRecord{};
    gSuche = SucheRecord{};
    gStartLabelEdit = false;
    gPictureKundenPath = env.path(QStringLiteral("Bilder/Kunden/"));
    QDir().mkpath(gPictureKundenPath);
    // Emptied so that tests can use their own numbers from 1 and compare whole lists and counts
    // without rows from the templates.
    for (const char *table : {"tbKunden", "tbKundenAnsprechPartner", "tbKundenLieferAdressen", "tbKundenNotiz",
                              "tbKundenPrintContainer", "tbBuchung"})
        gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
    main = std::make_unique<frmMDIMain>();
}

void KundenWindowTest::TearDown()
{
    // Deletes the customer window too, as its child; window must not be used after this.
    main.reset();
    QApplication::processEvents();
    // processEvents does not carry out deleteLater outside an event loop, so those deletions are
    // forced here, before FirmaTest takes its part down.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gRechte.fill(false);
    FirmaTest::TearDown();
}

void KundenWindowTest::kunde(qint32 nr, const QString &name, const QString &email, const QString &internet,
                             const QString &fileName)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Vorname, Ort, EMail, Internet, FileName, "
                                        "ZahlZiel, Rabatt, PreisGruppe, IsGesperrt, IsSteuerBar) "
                                        "VALUES (?, ?, 'Vor', 'Ort', ?, ?, ?, 14, 2.5, 1, 0, -1);"),
                         {nr, name, email, internet, fileName});
}

void KundenWindowTest::beleg(qint32 id, qint32 kundenNr, const QString &typ, const QString &datum, bool verbucht,
                             bool storniert, bool gedruckt, const QString &inBeleg)
{
    // id serves as BelegNr too, and the amounts are fixed at 10 + 1.9 = 11.9. datum must be
    // yyyy-MM-dd, as other text gives an invalid date; the flags are stored as -1 or 0, Jet's True
    // and False.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, KundenNr, Datum, Netto, Ust, "
                                        "Brutto, IsVerbucht, IsStorniert, IsGedruckt, IsInBeleg) "
                                        "VALUES (?, ?, ?, ?, ?, 10, 1.9, 11.9, ?, ?, ?, ?);"),
                         {id, id, typ, kundenNr, ado::Variant(QDate::fromString(datum, QStringLiteral("yyyy-MM-dd"))),
                          verbucht ? -1 : 0, storniert ? -1 : 0, gedruckt ? -1 : 0, inBeleg});
}

KundenDouble *KundenWindowTest::openWindow()
{
    // Owned by main through setParent, so the test must not delete it.
    window = new KundenDouble(*main);
    window->setParent(main.get());
    window->hide();
    window->Form_Load();
    main->ShowModule(window);
    return window;
}

void KundenWindowTest::selectRows(const QList<qint32> &numbers)
{
    platform::ui::DataGrid *grid = window->sevKunden();
    for (int row = 1; row <= grid->rowCount(); ++row)
        grid->setRowSelected(row, false);
    for (qint32 nr : numbers) {
        const int row = grid->FindRow(QStringLiteral("KundenNr"), QString::number(nr));
        // A failed ASSERT leaves only this helper: the test goes on with the rows selected so far.
        ASSERT_GT(row, 0) << nr;
        grid->setRowSelected(row, true);
    }
}

void KundenWindowTest::gotoKunde(qint32 nr)
{
    const int row = window->sevKunden()->FindRow(QStringLiteral("KundenNr"), QString::number(nr));
    ASSERT_GT(row, 0) << nr;
    window->sevKunden()->setRow(row);
}

void KundenWindowTest::clickDetail(const char *tool)
{
    window->mainToolBarDetail()->ClickTool(QString::fromLatin1(tool));
}

void KundenWindowTest::clickMain(const char *tool)
{
    window->mainToolBar()->ClickTool(QString::fromLatin1(tool));
}

int KundenWindowTest::count(const QString &sql, const ado::ParameterList &params)
{
    // Text that is no number gives 0, so a 0 here does not by itself prove that a row was found.
    return value(sql, params).toInt();
}

QStringList KundenWindowTest::detailColumn(const QString &key) const
{
    QStringList texts;
    platform::ui::DataGrid *grid = window->sevDetail();
    for (int row = 1; row <= grid->rowCount(); ++row)
        texts << grid->CellText(row, key);
    return texts;
}

QString KundenWindowTest::config(const QString &section, const QString &key)
{
    return gSystem->ReadProfileString(section, key, gFirmenPath + QStringLiteral("Config.ini"));
}

void KundenWindowTest::setConfig(const QString &section, const QString &key, const std::optional<QString> &value)
{
    gSystem->WriteProfileString(section, key, value, gFirmenPath + QStringLiteral("Config.ini"));
}

} // namespace kundentest
