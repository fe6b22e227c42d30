// The detail toolbar under the article grid: the switch between the panes and the tools of
// the supplier, serial-number, print-queue and history panes.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PrintContainer.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>

namespace {

// Ties one detail pane to the names it goes by in the two toolbars, on the detail grid and in the
// configuration file. mainToolBarDetail_Click works from these rows alone, apart from its choice
// of the loader.
struct Pane
{
    // Key of the checkable tool in the detail toolbar; a click is matched to its pane by this
    // text.
    const char *tool;
    // Holds umlauts and is therefore read with fromUtf8. The other texts of the row are read as
    // Latin-1 and have to stay plain ASCII.
    const char *caption;
    // Key of the band in buildDetailToolBar that carries this pane's own tools.
    const char *band;
    // Mark on the detail grid that tells which pane is loaded. It has to match the view names
    // given to the list window in setUpListenFenster.
    const char *tag;
    // The tool of the main toolbar that mirrors this pane's checked state.
    const char *mainTool;
    // Value stored under AktDetailView. It is a name of its own and may differ from the tag: the
    // print queue has the tag DruckContainer but is stored as PrintContainer.
    const char *configValue;
};

// The click handler keeps a pointer into this table and compares addresses with it, so the rows
// have to stay in one fixed array.
const Pane Panes[] = {
    {"FileLieferanten", "Lieferanten für diesen Artikel", "tbLieferanten", "Lieferant", "ViewLieferant", "Lieferant"},
    {"FileSerienNummer", "Serien / Vertragsnummern für diesen Artikel", "tbSerienNummer", "SerienNummer",
     "ViewSerienNummer", "SerienNummer"},
    {"FileDruckContainer", "Ihr Druckauftrag", "tbDruckContainer", "DruckContainer", "ViewPrintContainer",
     "PrintContainer"},
    {"FileHistorie", "Verkaufshistorie für diesen Artikel", "tbHistorie", "Historie", "ViewHistorie", "Historie"},
};

} // namespace

// Declares each tool once under its key; the bands then refer to the keys. One tool can thus sit
// in a toolbar and in a popup, as SNNew does in tbSerienNummer and popSN, and
// mainToolBarDetail_Click handles both with the same branch.
void frmArtikel::buildDetailToolBar()
{
    using Band = platform::ui::CommandBand;
    // The keys are a contract with other code: the four File tools and the tb bands are looked up
    // through Panes, and the pop bands are named in setUpListenFenster. The print queue's tools
    // come from PrintContainer, which also handles their clicks. In popSN the tool SNInfo gets the
    // shorter caption Info, while its key and so its action stay the same.
    platform::ui::BuildCommandBar(
        m_mainToolBarDetail,
        {.tools = {{nullptr,
                    {{"FileDruckContainer", "Druckauftrag", "Druckauftrag"},
                     {"FileLieferanten", "Lieferanten", "Blendet LIeferanten zum Artikel ein"},
                     {"FileSerienNummer", "Seriennummern", "Liste der Serien / Vertragsnummern"},
                     {"FileHistorie", "Historie", "Artikelhistorie"}},
                    PrintContainer::Tools},
                   {nullptr,
                    {{"SNNew", "Neue Serien-Nr", "Neue Seriennummer erfassen"},
                     {"SNDelete", "Löschen", "Seriennummer löschen"},
                     {"SNInfo", "Verkaufsinfo's", "Informationen zum Verkauf"},
                     {"SNRefresh", "Aktualisieren", "Aktualisieren"},
                     {"LieferantNew", "Lieferant hinzufügen", "Lieferant für diesen Artikel hinzufügen"},
                     {"LieferantOpen", "Öffnen", "Bestelldaten bearbeiten"},
                     {"LieferantDelete", "Löschen", "Bestelldaten löschen"},
                     {"LieferantOrder", "Artikel bestellen", "Artikel bestellen"},
                     {"LieferantRefresh", "Aktualisieren", "Aktualisieren"},
                     {"HistorieRefresh", "Aktualisieren", "Ansicht aktualisieren"}}}},
         .checkable = {"FileLieferanten", "FileSerienNummer", "FileDruckContainer", "FileHistorie"},
         .bands = {{"tbDefault", "Standard", Band::Toolbar,
                    {"FileDruckContainer", "FileLieferanten", "FileSerienNummer", "FileHistorie"}},
                   {"tbDruckContainer", "Druckcontainer", Band::Toolbar, {}, PrintContainer::AllTools},
                   {"tbSerienNummer", "Seriennummern", Band::Toolbar, {"SNNew", "SNDelete", "SNInfo", "SNRefresh"}},
                   {"tbLieferanten", "Lieferanten", Band::Toolbar,
                    {"LieferantNew", "LieferantOpen", "LieferantDelete", "LieferantOrder", "LieferantRefresh"}},
                   {"tbHistorie", "Historie", Band::Toolbar, {"HistorieRefresh"}},
                   {"popPrint", "Drucken", Band::Popup, {}, PrintContainer::ItemTools},
                   {"popSN", "Seriennummern", Band::Popup, {"SNNew", {"SNInfo", "Info"}, "SNDelete", "SNRefresh"}},
                   {"popLieferant", "Lieferanten", Band::Popup,
                    {"LieferantNew", "LieferantOpen", "LieferantDelete", "LieferantRefresh"}}}});
    // Brings the bar to the same starting point a pane switch passes through before it checks its
    // tool and shows its band.
    ResetDetailViews();
}

// Handles a click in three stages: a pane tool switches the detail grid, then the print queue is
// offered the key, then the supplier, serial-number and history tools follow by name. Errors of
// all stages end in the one catch below.
void frmArtikel::mainToolBarDetail_Click(platform::ui::CommandTool *tool)
{
    // A click without a tool has no key to act on.
    if (!tool)
        return;
    // Taken before the try block because the error report in the catch names the tool.
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        // Stays null for tools that are no pane switch, which sends the click on to the branches
        // below.
        const Pane *pane = nullptr;
        // The candidate has to be a reference: its address is kept after the loop, and a copy
        // would be gone by then.
        for (const Pane &candidate : Panes)
            if (key == QLatin1String(candidate.tool))
                pane = &candidate;
        // Order matters in this branch: the reset comes first, then the chosen tool is checked and
        // its band shown, then the rows load, and last the tag, the main toolbar and the
        // configuration follow.
        if (pane) {
            // A click on the tool that is checked already changes nothing (a click through
            // the bar has toggled it off: it is checked again).
            if (m_sevDetail->tag() == QLatin1String(pane->tag)) {
                tool->setChecked(true);
                return;
            }
            m_sevDetail->setCaption(QString::fromUtf8(pane->caption));
            // Clears the former pane's state before the new one is set; called after the next two
            // lines it would work on the state they have just made.
            ResetDetailViews();
            tool->setChecked(true);
            m_mainToolBarDetail->Bands(pane->band)->setVisible(true);
            // No pane's row texts while the next pane's rows load; each loader sets its Tag.
            m_sevDetail->setTag(QString());
            // The last else stands for FileHistorie. A further row in Panes needs a branch of its
            // own here, or its click would load the history.
            if (key == QLatin1String("FileLieferanten"))
                LoadLieferanten();
            else if (key == QLatin1String("FileSerienNummer"))
                LoadArtikelSN();
            else if (key == QLatin1String("FileDruckContainer"))
                LoadPrintContainer();
            else
                LoadArtikelHistorie();
            // Reached only when the loader did not throw, as are the main toolbar and the
            // configuration below.
            m_sevDetail->setTag(QString::fromLatin1(pane->tag));
            // Compares addresses, so exactly one main tool ends up checked. For FileHistorie that
            // is ViewHistorie, and the other three are unchecked.
            for (const Pane &other : Panes)
                m_mainToolBar->Tools(other.mainTool)->setChecked(&other == pane);
            gSystem->WriteProfileString(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"),
                                        QString::fromLatin1(pane->configValue), gFirmenPath + QStringLiteral("Config.ini"));
        } else if (key == QLatin1String("PrintPrint")) {
            // Tested before the queue's own ToolClick, so the window itself takes the print
            // command.
            PrintResult();
        } else if (m_printContainer->ToolClick(key, &m_main)) {
            // Copies, removal, emptying, refresh and the list settings of the queue.
        } else if (key == QLatin1String("HistorieRefresh")) {
            // Reloads the rows only; tag, caption and stored pane stay as the pane switch left
            // them.
            LoadArtikelHistorie();
        } else if (key == QLatin1String("LieferantNew")) {
            OpenLieferant(true);
        } else if (key == QLatin1String("LieferantOpen")) {
            OpenLieferant(false);
        } else if (key == QLatin1String("LieferantDelete")) {
            // Whatever is not a clear Yes leaves without a change, a closed box included.
            if (platform::ui::MsgBox(QStringLiteral("Möchten Sie die Bestelldaten für diesen Lieferanten wirklich löschen?"),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Systemmeldung..."))
                != platform::ui::vbYes)
                return;
            // Removes the current record of the supplier recordset, then redraws the grid. The
            // price and toolbar updates come last so that they meet the list without this
            // supplier.
            m_rsArtikelLieferant->Delete();
            m_sevDetail->Refresh();
            UpdateArtikel_AVG_EKPreis();
            UpdateLieferantToolBar();
        } else if (key == QLatin1String("LieferantRefresh")) {
            LoadLieferanten();
        } else if (key == QLatin1String("LieferantOrder")) {
            OrderArtikel();
        } else if (key == QLatin1String("SNNew")) {
            // The rows are read again only after a confirmed dialog; the grid then goes to its
            // last row. The toolbar state is updated in either case.
            if (ShowArtikelSerienNummer()) {
                m_rsArtikelSN->Requery();
                m_sevDetail->Refresh();
                m_sevDetail->MoveLast();
            }
            UpdateSerienNummerToolBar();
        } else if (key == QLatin1String("SNDelete")) {
            // The second button is the default here, so pressing Enter by habit answers No.
            if (platform::ui::MsgBox(QStringLiteral("Möchten Sie diese Seriennummer wirklich löschen?\r\n\r\n"
                                                    "ACHTUNG: Diese Daten gehen unwiederbringlich verloren!"),
                                     platform::ui::vbYesNo | platform::ui::vbExclamation | platform::ui::vbDefaultButton2,
                                     QStringLiteral("Systemmeldung..."))
                != platform::ui::vbYes)
                return;
            // The pane is loaded anew after the delete instead of only being redrawn.
            m_rsArtikelSN->Delete();
            LoadArtikelSN();
        } else if (key == QLatin1String("SNRefresh")) {
            LoadArtikelSN();
        } else if (key == QLatin1String("SNInfo")) {
            GetSNInfo();
        }
    } catch (const platform::Error &e) {
        // The tool's key is part of the reported place, since one handler serves many tools.
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.mainToolBarDetail - ") + key);
    }
    // Also reached after a reported error, so the bar is laid out again even if a switch stopped
    // halfway. The early returns above skip it.
    m_mainToolBarDetail->RecalcLayout();
    m_mainToolBarDetail->Refresh();
}
