// The main toolbar: its menus, bands and context menu, the one dispatcher of its tools, and
// the hand-overs to the article record dialog and to the supplier order-data dialog.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/ListenTools.h"
#include "common/PictureFile.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>
#include <SystemSeam.h>
#include <TreeView.h>
#include <Windows.h>

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

} // namespace

// Declares each tool once under a key and lets menus, popups and toolbar refer to it by that key.
// The same key arrives as tool->name() in mainToolBar_Click and is looked up in showWaitingTools,
// so a rename here has to be made there too. A key that no branch there knows runs through the
// chain without effect and without a message.
void frmArtikel::buildMainToolBar()
{
    using Band = platform::ui::CommandBand;
    // A tool can sit in several bands: FileNew is in popFile, in popArtikel and, with the shorter
    // caption "Neu", in tbDefault. subBands ties an opening tool to its popup, also one level
    // down: mnuExtra opens popExtra, whose ExtraArtikelAktion opens popArtikelExtra. popArtikel
    // has no entry in subBands, so no menu title leads to it. The initializers are designated ones
    // and have to keep the order in which the fields are declared.
    platform::ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{"Menüs", {}, ListenTools::MenuTitles},
                   {"Datei",
                    {{"FileNew", "Neuer Artikel", "Neuer Artikel"},
                     {"FileOpen", "Artikel öffnen", "Artikel öffnen"},
                     {"FileSaveAs", "Speichern unter"},
                     {"FilePrintToContainer", "Drucken (in den Druckauftrag)", "In den Druckauftrag"},
                     {"FileImportCSV", "Importieren (CSV Format)"},
                     {"FileBestellVorschlag", "Bestellung für Lieferanten erstellen", "Bestellung für Lieferanten erstellen"},
                     {"FileWarenEingang", "Wareneingang erfassen", "Wareneingang erfassen"},
                     {"FileExit", "Artikelverwaltung schließen"}}},
                   {"Bearbeiten",
                    {{"EditSelectAll", "Alles markieren"},
                     {"EditRenameWarenGruppe", "Warengruppe umbenennen"},
                     {"EditDeleteWarenGruppe", "Warengruppe löschen"},
                     {"EditMoveToWarenGruppe", "In Warengruppe verschieben"},
                     {"EditCopy", "Artikel kopieren", "Artikel kopieren"},
                     {"EditDeleteArtikel", "Artikel löschen", "Artikel löschen"},
                     {"EditAddGrafik", "Artikelbild hinzufügen", "Artikelbild hinzufügen"},
                     {"EditDeleteGrafik", "Verweis auf Artikelbild löschen"},
                     {"EditEditGrafik", "Artikelbild bearbeiten"},
                     {"EditSearch", "Suchen", "Artikel suchen"}}},
                   {"Ansicht",
                    {{"ViewPictureResize", "Artikelbildgröße anpassen"},
                     {"ViewPrintContainer", "Druckauftrag"},
                     {"ViewLieferant", "Lieferanten des Artikels"},
                     {"ViewSerienNummer", "Serien / Vertragsnummern"},
                     {"ViewHistorie", "Historie der Verkäufe"},
                     {"ViewListe", "Listeneinstellung"},
                     {"ViewRefresh", "Aktualisieren", "Aktualisieren"}}},
                   {"Extras",
                    {{"ExtraArtikelAktion", "Aktionen für selektierte Artikel"},
                     {"ExtrasSteuerSatz", "Steuersätze ändern / verwalten"},
                     {"ExtraBNN", "BNN Datenimport"},
                     {"ExtraBuschData", "Busch-Data Datenimport"},
                     {"ExtraPrintEtikettFromMDE", "Etikett aus MDE drucken"}}},
                   {"Artikelextras",
                    {{"AE_IstBestand", "Ist Bestand auf Null setzen"},
                     {"AE_LagerAktiv", "Lagerhaltung aktivieren"},
                     {"AE_LagerInaktiv", "Lagerhaltung deaktivieren"},
                     {"AE_RabattAktiv", "Artikel als Rabattierbar kennzeichnen"},
                     {"AE_RabattInaktiv", "Artikel als nicht Rabattierbar kennzeichnen"}}},
                   {"Datensatz", {}, ListenTools::DataTools}},
         .checkable = {"ViewPictureResize", "ViewPrintContainer", "ViewLieferant", "ViewSerienNummer", "ViewHistorie"},
         .subBands = {{"mnuFile", "popFile"}, {"mnuEdit", "popEdit"}, {"mnuView", "popView"}, {"mnuExtra", "popExtra"},
                      {"ExtraArtikelAktion", "popArtikelExtra"}},
         .shortcuts = {{"FileNew", "Ctrl+N"}, {"FileOpen", "Ctrl+O"}, {"EditSearch", "Ctrl+F"}, {"ViewRefresh", "F5"}},
         .bands = {{"mnuDefault", "Menü", Band::MenuBar, {"mnuFile", "mnuEdit", "mnuView", "mnuExtra"}},
                   {"popFile", "Datei", Band::Popup,
                    {"FileNew", "FileOpen", "FileSaveAs", "FilePrintToContainer", "FileImportCSV", "FileBestellVorschlag",
                     "FileWarenEingang", "FileExit"}},
                   {"popEdit", "Bearbeiten", Band::Popup,
                    {"EditSelectAll", "EditRenameWarenGruppe", "EditDeleteWarenGruppe", "EditMoveToWarenGruppe", "EditCopy",
                     "EditDeleteArtikel", "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik", "EditSearch"}},
                   {"popView", "Ansicht", Band::Popup,
                    {"ViewPictureResize", "ViewPrintContainer", "ViewLieferant", "ViewSerienNummer", "ViewHistorie",
                     "ViewListe", "ViewRefresh"}},
                   {"popExtra", "Extras", Band::Popup,
                    {"ExtraArtikelAktion", "ExtrasSteuerSatz", "ExtraBNN", "ExtraBuschData", "ExtraPrintEtikettFromMDE"}},
                   {"popArtikelExtra", "Artikelaktionen", Band::Popup,
                    {"AE_IstBestand", "AE_LagerAktiv", "AE_LagerInaktiv", "AE_RabattAktiv", "AE_RabattInaktiv"}},
                   {"popArtikel", "Artikel", Band::Popup,
                    {"FileNew", "FileOpen", "EditCopy", "EditDeleteArtikel", "EditMoveToWarenGruppe", "FilePrintToContainer",
                     "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik", "EditSelectAll", "EditSearch"}},
                   {"tbDefault", "Standard", Band::Toolbar,
                    {{"FileNew", "Neu"}, {"FileOpen", "Öffnen"}, {"EditDeleteArtikel", "Löschen"}, {"EditCopy", "Kopieren"},
                     {"EditSearch", "Suchen"}, {"FilePrintToContainer", "In den Druckauftrag"},
                     {"FileBestellVorschlag", "Bestellungen"}, {"FileWarenEingang", "Wareneingang erfassen"},
                     {"EditAddGrafik", "Artikelbild"}},
                    ListenTools::DataRowEnd}}});
}

// Tools whose window or library comes with a later part stay hidden until it is there.
void frmArtikel::showWaitingTools()
{
    // Sets the visibility in both directions, so a repeated call also brings back a tool whose
    // window has registered since. The result of Tools() is used at once, so the key has to be one
    // that was declared for that bar.
    auto show = [this](platform::ui::CommandBar *bar, const char *tool, bool visible) {
        bar->Tools(tool)->setVisible(visible);
    };
    // Windows of purchasing and goods receipt.
    show(m_mainToolBar, "FileWarenEingang", ModuleDispatch::IsRegistered(QStringLiteral("frmArtikelWarenEingang")));
    // This tool and LieferantOrder on the detail toolbar ask for the same window name, so the two
    // appear and vanish together.
    show(m_mainToolBar, "FileBestellVorschlag", ModuleDispatch::IsRegistered(QStringLiteral("frmArtikelBestellung")));
    show(m_mainToolBarDetail, "LieferantOrder", ModuleDispatch::IsRegistered(QStringLiteral("frmArtikelBestellung")));
    // The import libraries, while a factory for their ProgID is there.
    show(m_mainToolBar, "FileImportCSV", platform::com::IsRegistered(QStringLiteral("VyxDataConnector.CImport")));
    show(m_mainToolBar, "ExtraBNN", platform::com::IsRegistered(QStringLiteral("VyxBNN.CBNNImport")));
    show(m_mainToolBar, "ExtraBuschData", platform::com::IsRegistered(QStringLiteral("VyxBuschData.CBuschDataImport")));
}

// Compares the tool's key with one branch after the other; at most one of them runs. Platform
// errors that a branch does not handle itself end in the catch below, which adds the key to the
// reported place so that the failing command can be told from the message.
void frmArtikel::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        // Runs for each click ahead of the branches, and so before the CheckRecht call of the
        // goods receipt.
        SetRechteTempUser();
        // A true result means the key was a record move and is dealt with; the comparisons below
        // are then skipped.
        if (ListenFenster::MoveRecord(m_sevArtikel, key))
            return;
        if (key == QLatin1String("FileNew")) {
            OpenArtikel(true, false);
        } else if (key == QLatin1String("FileOpen")) {
            OpenArtikel(false, false);
        } else if (key == QLatin1String("EditCopy")) {
            // Both flags are set because a copy is a new article as well; FileNew passes only the
            // first, FileOpen neither.
            OpenArtikel(true, true);
        } else if (key == QLatin1String("FileImportCSV")) {
            ImportCSV();
        } else if (key == QLatin1String("FileWarenEingang")) {
            // The right is asked for before the window opens. A refusal, like a false return from
            // Open, leaves recordset and grid as they are.
            if (!CheckRecht(Rechte::WarenEingang, QStringLiteral("Wareneingang erfassen..."), &m_main))
                return;
            if (!ModuleDispatch::Open(QStringLiteral("frmArtikelWarenEingang"), m_main))
                return;
            // The recordset reads its rows again first, so that the grid is refreshed from current
            // data.
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
        } else if (key == QLatin1String("FileBestellVorschlag")) {
            // The selection dialog answers through the global gKontaktAuswahl, not through a
            // return value. bOK is cleared beforehand, otherwise a dialog closed without a choice
            // could pass for the confirmed one before it.
            gKontaktAuswahl.bOK = false;
            gKontaktAuswahl.Nr = 0;
            gKontaktAuswahl.Typ = 2;
            frmKontaktAuswahl(&m_main).exec();
            if (!gKontaktAuswahl.bOK)
                return;
            // Lets events still waiting after the dialog, such as repaints of the area it covered,
            // run before the next window opens.
            platform::ui::DoEvents();
            if (!ModuleDispatch::Open(QStringLiteral("frmArtikelBestellung"), m_main))
                return;
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
            // The supplier recordset may not exist yet or may be closed, and ADO raises an error
            // when a closed recordset is requeried. The detail grid is refreshed in either case.
            if (m_rsArtikelLieferant && m_rsArtikelLieferant->State() == ado::adStateOpen)
                m_rsArtikelLieferant->Requery();
            m_sevDetail->Refresh();
        } else if (key == QLatin1String("FileExit")) {
            // On the normal path no member is touched after this call, which matters should
            // unloading destroy the window. Code added behind the chain would have to respect
            // that.
            frmMDIMain::UnloadForm(this);
        } else if (key == QLatin1String("ViewRefresh")) {
            // The true makes LoadWarenGruppen fill the tree again; it then loads the articles too,
            // so F5 renews both sides of the window.
            LoadWarenGruppen(true, QString());
        } else if (key == QLatin1String("ViewListe")) {
            // The right, the list-column dialog and the rebuild with the reload.
            m_liste->EditListe(&m_main);
        } else if (key == QLatin1String("ViewPictureResize")) {
            m_fenster->TogglePictureFit(QStringLiteral("ARTIKEL"), key);
        } else if (key == QLatin1String("FilePrintToContainer")) {
            AddArtikelToPrintContainer();
        } else if (key == QLatin1String("ViewPrintContainer")) {
            // The detail views go by names of their own, which differ from the tool keys:
            // ViewPrintContainer asks for FileDruckContainer. The four view branches differ only
            // in that name.
            setDetailView(QStringLiteral("FileDruckContainer"));
        } else if (key == QLatin1String("ViewLieferant")) {
            setDetailView(QStringLiteral("FileLieferanten"));
        } else if (key == QLatin1String("ViewSerienNummer")) {
            setDetailView(QStringLiteral("FileSerienNummer"));
        } else if (key == QLatin1String("ViewHistorie")) {
            setDetailView(QStringLiteral("FileHistorie"));
        } else if (key == QLatin1String("EditSelectAll")) {
            m_sevArtikel->SelectAll();
        } else if (key == QLatin1String("EditDeleteWarenGruppe")) {
            DeleteWarenGruppe();
        } else if (key == QLatin1String("EditRenameWarenGruppe")) {
            platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
            // The root node is no product group, so there is nothing to rename on it; the same
            // message covers a tree without a selection.
            if (!node || node->key() == QLatin1String("ROOT")) {
                platform::ui::MsgBox(QStringLiteral("Wählen Sie eine Warengruppe aus."), platform::ui::vbInformation,
                                     Systemmeldung);
                return;
            }
            // Editing is switched on and the tree focused before the edit starts. Nothing is saved
            // here: the database is updated in tvwGruppe_AfterLabelEdit, once the user has
            // finished typing.
            m_tvwGruppe->setLabelEdit(true);
            m_tvwGruppe->setFocus();
            m_tvwGruppe->StartLabelEdit();
        } else if (key == QLatin1String("EditMoveToWarenGruppe")) {
            MoveToWarenGruppe();
        } else if (key == QLatin1String("EditDeleteArtikel")) {
            m_fenster->DeleteSelected();
        } else if (key == QLatin1String("EditSearch")) {
            FindArtikel();
        } else if (key == QLatin1String("FileSaveAs")) {
            SaveArtikel();
        } else if (key == QLatin1String("EditAddGrafik")) {
            AddArtikelBild();
        } else if (key == QLatin1String("EditDeleteGrafik")) {
            m_fenster->DeletePictureLink();
        } else if (key == QLatin1String("EditEditGrafik")) {
            m_fenster->OpenPicture();
        } else if (key == QLatin1String("ExtrasSteuerSatz")) {
            ChangeSteuerSatz();
        } else if (key == QLatin1String("ExtraBNN")) {
            // An import can bring in groups the tree does not have yet, so a reported success
            // fills the tree again instead of just refreshing the grid.
            if (BNNImport())
                LoadWarenGruppen(true, QString());
        } else if (key == QLatin1String("ExtraPrintEtikettFromMDE")) {
            if (PrintEtikettFromMDE()) {
                // If the detail area shows another view, it is switched to the print container; if
                // the container is already there, only its content is loaded again. The tag
                // carries the name without the "File" that setDetailView is given.
                if (m_sevDetail->tag() != QLatin1String("DruckContainer"))
                    setDetailView(QStringLiteral("FileDruckContainer"));
                else
                    LoadPrintContainer();
            }
        } else if (key == QLatin1String("ExtraBuschData")) {
            if (BuschDataImport())
                LoadWarenGruppen(true, QString());
        } else if (key == QLatin1String("AE_IstBestand")) {
            // If no company data is loaded, gFirmenDaten is null and the function counts as not
            // allowed. The check comes before SetArtikelIstBestandNull, so a refusal changes no
            // stock.
            const bool enabled = gFirmenDaten
                                 && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("EnabledBestand"))).toBool();
            if (!enabled) {
                platform::ui::MsgBox(QStringLiteral("Diese Funktion kann nicht ausgeführt werden, da in den Firmendaten die "
                                                    "Berechtigung verwehrt wurde.\r\n\r\nWenden Sie sich an die Firmenleitung "
                                                    "und wiederholen Sie den Vorgang."),
                                     platform::ui::vbCritical, Systemmeldung);
                return;
            }
            SetArtikelIstBestandNull();
        } else if (key == QLatin1String("AE_LagerAktiv")) {
            // -1 switches the state on and 0 switches it off, here for stock keeping and below for
            // the discount flag.
            SetArtikelLagerStatus(-1);
        } else if (key == QLatin1String("AE_LagerInaktiv")) {
            SetArtikelLagerStatus(0);
        } else if (key == QLatin1String("AE_RabattAktiv")) {
            SetArtikelRabattStatus(-1);
        } else if (key == QLatin1String("AE_RabattInaktiv")) {
            SetArtikelRabattStatus(0);
        }
    } catch (const platform::Error &e) {
        // The pending edit is given up before the message appears, so the grid is not left in a
        // half-made change while the user reads. The pointer is tested because an error has to be
        // reported even without m_fenster.
        if (m_fenster)
            m_fenster->CancelPendingEdit();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.mainToolBar_Click - ") + key);
    }
}

// Serves new, open and copy alike. Only the result 2 from the dialog leads to a refresh; with any
// other the tree, the grid and the current row stay untouched.
void frmArtikel::OpenArtikel(bool bNew, bool bCopy)
{
    try {
        if (ShowArtikelDetail(bNew, bCopy) != 2)
            return;
        platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
        // If the article still belongs to the selected group, its row is in the loaded list and a
        // refresh is enough. If it was, say, moved from "Obst" to "Gemüse" while "Obst" is
        // selected, the list itself is out of date and the articles are loaded again; the false
        // spares filling the tree.
        if (node && node->text() == currentArtikelText(QStringLiteral("WarenGruppe")))
            m_sevArtikel->Refresh();
        else
            LoadWarenGruppen(false, QString());
        // Called by hand so that whatever depends on the current row is renewed even if the row
        // number is the same as before.
        sevArtikel_RowChange(m_sevArtikel->row());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.OpenArtikel"));
    }
}

// Hands the supplier dialog the current article's purchase price and acts on its result in three
// steps: 0 ends the method, 2 renews the grid and the average purchase price, and any result but 0
// updates the supplier toolbar.
void frmArtikel::OpenLieferant(bool bNew)
{
    try {
        // A purchase price that is Null or empty goes to the dialog as 0.0. The value is read from
        // the current row, so the recordset has to stand on the article in question.
        const ado::Variant ek = m_rsArtikel->Fields(QStringLiteral("EKPreis")).Value();
        const int result = ShowArtikelLieferant(bNew, ek.isNull() || ek.isEmpty() ? 0.0 : ek.toDouble());
        if (result == 0)
            return;
        // The average depends on the supplier rows, so it is worked out again only when the dialog
        // reports 2.
        if (result == 2) {
            m_sevDetail->Refresh();
            UpdateArtikel_AVG_EKPreis();
        }
        UpdateLieferantToolBar();
    } catch (const platform::Error &e) {
        // Adds bNew as a German truth value to the reported place, so that a failed creation can
        // be told from a failed edit.
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.OpenLieferant - ") + (bNew ? QStringLiteral("Wahr")
                                                                                             : QStringLiteral("Falsch")));
    }
}
