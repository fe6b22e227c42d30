// The main toolbar: its menus, bands and context menu, the one dispatcher of its tools, the
// record dialog, the search, mail and web site, the purchase order and the CSV import.
#include "frmLieferanten.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenTools.h"
#include "common/WebAdressen.h"
#include "partners/ContactImport.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "partners/rights/frmRechteTemp.h"
#include "partners/suppliers/frmLieferantenDetail.h"
#include "partners/suppliers/frmLieferantenSearch.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <CImport.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

namespace {

// The purchase-order window's line, present once the purchasing tools exist.
const QString BestellungLine = QStringLiteral("frmArtikelBestellung");

} // namespace

// Builds the toolbar from one table in which tools, sub-bands and bands refer to each other by
// name. A tool's name is also the key that mainToolBar_Click compares, so renaming one means
// changing the table and the dispatcher together.
void frmLieferanten::buildMainToolBar()
{
    // Has to come first: the bands below also list names that this table does not declare, such as
    // FileSaveAs, ViewRefresh and EditSelectAll.
    addCommonTools();
    using Band = platform::ui::CommandBand;
    // subBands ties each menu-bar entry to the popup it opens, for example mnuFile to popFile.
    // popLieferant hangs on no menu entry and repeats the record commands in a popup of its own.
    platform::ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{"Datei",
                    {{"FileNew", "Neuer Lieferant", "Neuer Lieferant"},
                     {"FileOpen", "Lieferant öffnen", "Lieferant öffnen"},
                     {"FileBestellung", "Bestelllungen", "Bestellungen für diesen Lieferanten"},
                     {"FileExit", "Lieferantenverwaltung schließen"}}},
                   {"Bearbeiten",
                    {{"EditCopy", "Lieferant kopieren", "Lieferant kopieren"},
                     {"EditDeleteLieferant", "Lieferant löschen", "Lieferant löschen"},
                     {"EditSearch", "Suchen", "Lieferant suchen"}}},
                   {"Extras",
                    {{"ExtraEMail", "e-Mail an Lieferant senden", "e-Mail an Lieferant senden"},
                     {"ExtraInternet", "Internetseite des Lieferanten öffnen", "Internetseite des Lieferanten öffnen"}}}},
         .subBands = {{"mnuFile", "popFile"}, {"mnuEdit", "popEdit"}, {"mnuView", "popView"}, {"mnuExtra", "popExtra"}},
         .bands = {{"mnuDefault", "Standard", Band::MenuBar, {"mnuFile", "mnuEdit", "mnuView", "mnuExtra"}},
                   {"tbDefault", "Standard", Band::Toolbar,
                    {{"FileNew", "Neu"}, {"FileOpen", "Öffnen"}, {"EditDeleteLieferant", "Löschen"}, {"EditCopy", "Kopieren"},
                     {"EditSearch", "Suchen"}, {"FilePrintToContainer", "In den Druckauftrag"},
                     {"FileBestellung", "Bestelllungen"}, {"ExtraEMail", "e-Mail"}, {"ExtraInternet", "Internet"}},
                    ListenTools::DataRowEnd},
                   {"popFile", "Datei", Band::Popup,
                    {"FileNew", "FileOpen", "FileSaveAs", "FilePrintToContainer", "FileBestellung", "FileImportCSV",
                     "FileExit"}},
                   {"popEdit", "Bearbeiten", Band::Popup, {"EditSelectAll", "EditCopy", "EditDeleteLieferant", "EditSearch"}},
                   {"popView", "Ansicht", Band::Popup, {"ViewListe", "ViewRefresh"}},
                   {"popExtra", "Extras", Band::Popup, {"ExtraEMail", "ExtraInternet"}},
                   {"popLieferant", "Lieferanten", Band::Popup,
                    {"FileNew", "FileOpen", "EditCopy", "EditDeleteLieferant", "FilePrintToContainer", "FileBestellung",
                     "ExtraEMail", "ExtraInternet", "EditSearch"}}}});

    // The import and purchase-order tools are offered while their library and window are there.
    m_mainToolBar->Tools(QStringLiteral("FileImportCSV"))->setVisible(ContactImport::Available());
    // Visibility is decided here, when the bar is built; a window registered later does not bring
    // the tool back by itself.
    m_mainToolBar->Tools(QStringLiteral("FileBestellung"))->setVisible(ModuleDispatch::IsRegistered(BestellungLine));
}

// Runs the command whose key matches the clicked tool. platform::Error from any branch ends in the
// one handler below, which adds the key to the location it reports, so a message shows which tool
// failed.
void frmLieferanten::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        // The shared handler gets the first look at the key and is told this window's name for the
        // delete tool. When it returns true the click is done; otherwise the supplier's own keys
        // are tried.
        if (HandleCommonTool(key, QStringLiteral("EditDeleteLieferant"))) {
            return;
        } else if (key == QLatin1String("FileNew")) {
            OpenLieferant(true, false);
        } else if (key == QLatin1String("FileOpen")) {
            OpenLieferant(false, false);
        } else if (key == QLatin1String("EditCopy")) {
            // A copy is a new record as well, hence both flags are true; FileNew sets just the
            // first and FileOpen neither.
            OpenLieferant(true, true);
        } else if (key == QLatin1String("FileImportCSV")) {
            ContactImport::Run(QStringLiteral("frmLieferanten"),
                               [](VyxDataConnector::CImport &import) { import.ImportLieferantenCSV(); });
            // The import writes past the list's recordset, so the list is loaded again to show the
            // imported suppliers.
            LoadList();
        } else if (key == QLatin1String("FileBestellung")) {
            // The order window gets its supplier through the global gKontaktAuswahl, not through
            // arguments, so the fields must be filled before ModuleDispatch::Open.
            gKontaktAuswahl.Nr = RS_Lieferant->Fields(QStringLiteral("LieferantNr")).Value().toInt();
            gKontaktAuswahl.bOK = true;
            gKontaktAuswahl.Typ = 2;
            ModuleDispatch::Open(BestellungLine, m_main);
        } else if (key == QLatin1String("EditSearch")) {
            Findlieferant();
        } else if (key == QLatin1String("ExtraEMail")) {
            MailTo(QStringLiteral("EMail"), QStringLiteral("Es ist keine e-Mail Adresse für diesen Lieferanten hinterlegt."));
        } else if (key == QLatin1String("ExtraInternet")) {
            // Trimmed first, so an address made of blanks counts as none and gives the message
            // instead of an attempt to open it.
            const QString address = currentText(QStringLiteral("Internet")).trimmed();
            if (address.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("Es ist keine Internet Adresse für diesen Lieferanten hinterlegt."),
                                     platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
                return;
            }
            mdlDezuzorurodu50::OpenInternetAdresse(address);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLieferanten.mainToolBar_Click - ") + key);
    }
}

// Opens the record dialog on the list's current recordset. Input and result travel through the
// global gLieferantDetail, while the return value of ShowLieferantDetail tells whether anything
// was saved.
void frmLieferanten::OpenLieferant(bool bNew, bool bCopy)
{
    try {
        // Starts from a default record so that nothing from an earlier opening of the dialog
        // carries over; the fields set next are the ones this caller decides.
        gLieferantDetail = LieferantDetailRecord{};
        gLieferantDetail.bNew = bNew;
        gLieferantDetail.bOK = false;
        gLieferantDetail.bCopy = bCopy;
        // The dialog shares the list's recordset instead of opening its own, which is why a save
        // there can show in the grid without LoadList.
        gLieferantDetail.RS_Lieferant = RS_Lieferant;
        gLieferantDetail.bFromList = true;
        // After each save the dialog has requeried RS_Lieferant: the grid shows it and, after
        // "Speichern && Neu", stands on the first row when that is the only one.
        const bool saved = ShowLieferantDetail(&m_main, [this](bool afterNew) {
            m_grid->Refresh();
            if (!afterNew)
                return;
            if (m_grid->rowCount() == 1)
                m_grid->MoveFirst();
            // Moving the row by code changes what the tools apply to, so their state is brought up
            // to date here.
            UpdateToolBar();
        });
        // Drops only the global's reference; the list keeps its own RS_Lieferant.
        gLieferantDetail.RS_Lieferant.reset();
        if (!saved)
            return;
        // With rows on show a repaint of the shared recordset is enough. An empty grid, as before
        // the first supplier is entered, is loaded anew instead.
        if (m_grid->rowCount() != 0) {
            m_grid->Refresh();
            UpdateToolBar();
        } else {
            LoadList();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLieferanten.OpenLieferant"));
    }
}

bool frmLieferanten::ShowLieferantenSearch()
{
    // The dialog is a temporary that is gone after this statement, so the outcome is read from the
    // global gSuche and not from the dialog or from exec().
    frmLieferantenSearch(&m_main).exec();
    return gSuche.bOK;
}

void frmLieferanten::Findlieferant()
{
    // The dialog is handed over as a callback, so FindInList decides when it is shown and goes by
    // the bool it returns.
    FindInList([this] { return ShowLieferantenSearch(); }, QStringLiteral("Findlieferant"));
}
