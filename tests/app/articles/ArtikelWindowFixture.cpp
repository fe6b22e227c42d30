/*
 * Runs the article window on a test company while a test answers its dialogs in advance. SetUp
 * resets the shared globals and creates the main window, then openWindow loads an ArtikelDouble
 * into it. From there the window's own code runs, but its dialog calls land in overrides that log
 * themselves in calls and return the scripted answer. Settings that the window reads while loading
 * must be written before openWindow. TearDown goes backwards: the windows, then pending deletes,
 * then the company.
 */
#include "ArtikelWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QApplication>
#include <QDir>

namespace artikeltest {

ArtikelDouble::ArtikelDouble(frmMDIMain &main)
    : frmArtikel(main)
{
}

// With no scripted key this returns gSuche.bOK as it stands rather than forcing False, so the
// result then depends on what SetUp or an earlier search left there.
bool ArtikelDouble::ShowArtikelSearch()
{
    calls << QStringLiteral("ShowArtikelSearch");
    if (!sucheResult)
        return gSuche.bOK;
    gSuche.bOK = true;
    gSuche.szValue = *sucheResult;
    return true;
}

bool ArtikelDouble::ShowMoveToWarenGruppe(QString &szWarenGruppe)
{
    calls << QStringLiteral("ShowMoveToWarenGruppe");
    if (!moveResult)
        return false;
    szWarenGruppe = *moveResult;
    return true;
}

bool ArtikelDouble::ShowSteuerSaetze(double &SteuerSatz, double &SteuerSatzNeu, bool &ChangeVKPreis)
{
    calls << QStringLiteral("ShowSteuerSaetze");
    if (!steuerResult)
        return false;
    std::tie(SteuerSatz, SteuerSatzNeu, ChangeVKPreis) = *steuerResult;
    return true;
}

// A cancelled box changes only bOK; gInputBox.Value keeps its earlier content. The caption is
// logged so that a test can tell which prompt was opened.
bool ArtikelDouble::ShowInputBox()
{
    calls << QStringLiteral("ShowInputBox:") + gInputBox.Caption;
    gInputBox.bOK = inputResult.has_value();
    if (inputResult)
        gInputBox.Value = *inputResult;
    return gInputBox.bOK;
}

int ArtikelDouble::ShowArtikelDetail(bool bNew, bool bCopy)
{
    calls << QStringLiteral("ShowArtikelDetail(%1,%2)").arg(int(bNew)).arg(int(bCopy));
    return detailResult;
}

int ArtikelDouble::ShowArtikelLieferant(bool bNew, double EKPreis)
{
    calls << QStringLiteral("ShowArtikelLieferant(%1,%2)").arg(int(bNew)).arg(EKPreis);
    return lieferantResult;
}

bool ArtikelDouble::ShowArtikelSerienNummer()
{
    calls << QStringLiteral("ShowArtikelSerienNummer");
    return snResult;
}

void ArtikelWindowTest::SetUp()
{
    FirmaTest::SetUp();
    // These globals outlive a single test, so each test starts by putting them into a known state.
    gRechte.fill(false);
    gRechteTemp = RechteTempRecord{};
    gSuche = SucheRecord{};
    gStartLabelEdit = false;
    gPictureArtikelPath = env.path(QStringLiteral("Bilder/Artikel/"));
    QDir().mkpath(gPictureArtikelPath);
    main = std::make_unique<frmMDIMain>();
}

void ArtikelWindowTest::TearDown()
{
    EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 0) << "a scripted dialog never opened";
    main.reset();
    // Done before FirmaTest::TearDown, so that objects waiting for deletion go while the company
    // is still set up.
    flushDeletes();
    gRechte.fill(false);
    gStartLabelEdit = false;
    FirmaTest::TearDown();
}

// The other two prices are multiples of the first: vk1 10 gives VKPreis2 20 and VKPreis3 30. A
// gruppe of nullopt is stored as NULL, not as an empty text.
void ArtikelWindowTest::artikel(const QString &ean, const std::optional<QString> &gruppe, double vk1, double satz,
                                double ek, double bestand)
{
    gConnection->Execute(
        QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEEinheit, VEMenge, SteuerSatz, "
                       "VKPreis1, VKPreis2, VKPreis3, EKPreis, IstBestand, SollBestand, IsLager, IsRabatt) "
                       "VALUES (?, ?, ?, 'Stück', 'Karton', 6, ?, ?, ?, ?, ?, ?, 0, 0, 0);"),
        {ean, gruppe ? ado::Variant(*gruppe) : ado::Variant::null(), QStringLiteral("Artikel ") + ean, satz, vk1,
         vk1 * 2, vk1 * 3, ek, bestand});
}

ArtikelDouble *ArtikelWindowTest::openWindow()
{
    window = new ArtikelDouble(*main);
    // As parent, the main window deletes this one in main.reset(); the raw pointer must not be
    // used after that.
    window->setParent(main.get());
    window->hide();
    window->Form_Load();
    main->ShowModule(window);
    return window;
}

void ArtikelWindowTest::selectGroup(const QString &text)
{
    for (platform::ui::TreeNode *node : window->tvwGruppe()->nodes()) {
        if (node->text() == text) {
            window->tvwGruppe()->setSelectedItem(node);
            window->tvwGruppe_NodeClick(node);
            return;
        }
    }
    ADD_FAILURE() << "no node " << text.toStdString();
}

void ArtikelWindowTest::selectRows(const QStringList &eans)
{
    platform::ui::DataGrid *grid = window->sevArtikel();
    for (int row = 1; row <= grid->rowCount(); ++row)
        grid->setRowSelected(row, false);
    for (const QString &ean : eans) {
        const int row = grid->FindRow(QStringLiteral("EAN"), ean);
        // Grid rows count from 1, so 0 or less means not found. ASSERT leaves only this helper;
        // the calling test runs on.
        ASSERT_GT(row, 0) << ean.toStdString();
        grid->setRowSelected(row, true);
    }
}

int ArtikelWindowTest::count(const QString &sql, const ado::ParameterList &params)
{
    return value(sql, params).toInt();
}

QString ArtikelWindowTest::config(const QString &section, const QString &key)
{
    return gSystem->ReadProfileString(section, key, gFirmenPath + QStringLiteral("Config.ini"));
}

void ArtikelWindowTest::setConfig(const QString &section, const QString &key, const std::optional<QString> &value)
{
    gSystem->WriteProfileString(section, key, value, gFirmenPath + QStringLiteral("Config.ini"));
}

void ArtikelWindowTest::flushDeletes()
{
    QApplication::processEvents();
    // processEvents does not deliver deleteLater requests posted outside a running event loop, so
    // they are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList ArtikelWindowTest::nodes() const
{
    QStringList texts;
    for (platform::ui::TreeNode *node : window->tvwGruppe()->nodes())
        texts << node->text();
    return texts;
}

} // namespace artikeltest
