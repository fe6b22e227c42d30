// The main toolbar: its menus, bands and context menu, the one dispatcher of its tools, the
// record dialog, the search, the picture commands, mail and the CSV import.
#include "frmPersonal.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenTools.h"
#include "common/PictureFile.h"
#include "partners/ContactImport.h"
#include "partners/rights/frmRechteTemp.h"
#include "partners/staff/frmPersonalDetail.h"
#include "partners/staff/frmPersonalSearch.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CImport.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <CommonDialog.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <SystemSeam.h>

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

} // namespace

void frmPersonal::buildMainToolBar()
{
    addCommonTools();
    using Band = platform::ui::CommandBand;
    platform::ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{"Datei",
                    {{"FileNew", "Neuer Mitarbeiter", "Neuer Mitarbeiter"},
                     {"FileOpen", "Mitarbeiter öffnen", "Mitarbeiter öffnen"},
                     {"FileExit", "Mitarbeiterverwaltung schließen"}}},
                   {"Bearbeiten",
                    {{"EditCopy", "Mitarbeiter kopieren", "Mitarbeiter kopieren"},
                     {"EditDeletePersonal", "Mitarbeiter löschen", "Mitarbeiter löschen"},
                     {"EditAddGrafik", "Mitarbeiterbild hinzufügen", "Mitarbeiterbild hinzufügen"},
                     {"EditDeleteGrafik", "Verweis auf Mitarbeiterbild löschen", "Verweis auf Mitarbeiterbild löschen"},
                     {"EditEditGrafik", "Mitarbeiterbild bearbeiten", "Mitarbeiterbild bearbeiten"},
                     {"EditSearch", "Suchen", "Mitarbeiter suchen"}}},
                   {"Ansicht", {{"ViewPictureResize", "Mitarbeiterbildgröße anpassen", "Mitarbeiterbildgröße anpassen"}}},
                   {"Extras", {{"ExtraEMail", "e-Mail an Mitarbeiter senden", "e-Mail an Mitarbeiter senden"}}}},
         .checkable = {"ViewPictureResize"},
         .subBands = {{"mnuFile", "popFile"}, {"mnuEdit", "popEdit"}, {"mnuView", "popView"}, {"mnuExtra", "popExtra"}},
         .bands = {{"mnuDefault", "Standard", Band::MenuBar, {"mnuFile", "mnuEdit", "mnuView", "mnuExtra"}},
                   {"tbDefault", "Standard", Band::Toolbar,
                    {{"FileNew", "Neu"}, {"FileOpen", "Öffnen"}, {"EditDeletePersonal", "Löschen"}, {"EditCopy", "Kopieren"},
                     {"EditSearch", "Suchen"}, {"FilePrintToContainer", "In den Druckauftrag"}, {"ExtraEMail", "e-Mail"},
                     {"EditAddGrafik", "Mitarbeiterbild"}},
                    ListenTools::DataRowEnd},
                   {"popFile", "Datei", Band::Popup,
                    {"FileNew", "FileOpen", "FileSaveAs", "FilePrintToContainer", "FileImportCSV", "FileExit"}},
                   {"popEdit", "Bearbeiten", Band::Popup,
                    {"EditSelectAll", "EditCopy", "EditDeletePersonal", "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik",
                     "EditSearch"}},
                   {"popView", "Ansicht", Band::Popup, {"ViewPictureResize", "ViewListe", "ViewRefresh"}},
                   {"popExtra", "Extras", Band::Popup, {"ExtraEMail"}},
                   {"popPersonal", "Mitarbeiter", Band::Popup,
                    {"FileNew", "FileOpen", "EditCopy", "EditDeletePersonal", "EditAddGrafik", "FilePrintToContainer",
                     "ExtraEMail", "EditSearch"}}}});

    // The import library is offered while its factory is there.
    m_mainToolBar->Tools(QStringLiteral("FileImportCSV"))->setVisible(ContactImport::Available());
}

void frmPersonal::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        if (HandleCommonTool(key, QStringLiteral("EditDeletePersonal"))) {
            return;
        } else if (key == QLatin1String("FileNew")) {
            OpenPersonal(true, false);
        } else if (key == QLatin1String("FileOpen")) {
            OpenPersonal(false, false);
        } else if (key == QLatin1String("EditCopy")) {
            OpenPersonal(true, true);
        } else if (key == QLatin1String("FileImportCSV")) {
            ContactImport::Run(QStringLiteral("frmPersonal"),
                               [](VyxDataConnector::CImport &import) { import.ImportPersonalCSV(); });
            LoadPersonalDaten();
        } else if (key == QLatin1String("EditSearch")) {
            FindPersonal();
        } else if (key == QLatin1String("EditAddGrafik")) {
            AddPersonalBild();
        } else if (key == QLatin1String("EditDeleteGrafik")) {
            m_fenster->DeletePictureLink();
        } else if (key == QLatin1String("EditEditGrafik")) {
            m_fenster->OpenPicture();
        } else if (key == QLatin1String("ViewPictureResize")) {
            m_fenster->TogglePictureFit(QStringLiteral("PERSONAL"), key);
        } else if (key == QLatin1String("ExtraEMail")) {
            MailTo(QStringLiteral("EMail"), QStringLiteral("Es ist keine e-Mail Adresse für diesen Mitarbeiter hinterlegt."));
        }
    } catch (const platform::Error &e) {
        if (m_fenster)
            m_fenster->CancelPendingEdit();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonal.mainToolBar_Click - ") + key);
    }
}

void frmPersonal::OpenPersonal(bool bNew, bool bCopy)
{
    try {
        gPersonalDetail = PersonalDetailRecord{};
        gPersonalDetail.bNew = bNew;
        gPersonalDetail.bOK = false;
        gPersonalDetail.bCopy = bCopy;
        gPersonalDetail.RS_Personal = RS_Personal;
        gPersonalDetail.bRequery = true;
        gPersonalDetail.bAdmin = !bNew && !bCopy
            && mdlDezuzorurodu50::GetFieldValue(RS_Personal->Fields(QStringLiteral("IsAdmin"))).toBool();
        const bool saved = ShowPersonalDetail(&m_main, [this] {
            m_grid->Refresh();
            if (m_grid->rowCount() == 1)
                m_grid->MoveFirst();
            UpdateToolBar();
        });
        gPersonalDetail.RS_Personal.reset();
        if (!saved)
            return;
        m_grid->Refresh();
        sevPersonal_RowChange(m_grid->row());
        UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonal.OpenPersonal"));
    }
}

bool frmPersonal::ShowPersonalSearch()
{
    frmPersonalSearch(&m_main).exec();
    return gSuche.bOK;
}

void frmPersonal::FindPersonal()
{
    FindInList([this] { return ShowPersonalSearch(); }, QStringLiteral("FindPersonal"));
}

void frmPersonal::AddPersonalBild()
{
    try {
        const std::optional<QString> chosen = mdlDezuzorurodu50::ChoosePictureFile(
            m_main.mainDlg(),
            mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(RS_Personal->Fields(QStringLiteral("FileName")))));
        if (!chosen)
            return;
        // A file of that name already in the folder is used as it is, never replaced.
        const QString name = mdlDezuzorurodu50::TakePictureIntoFolder(gPicturePersonalPath, *chosen);
        platform::ui::DoEvents();
        m_fenster->SetPictureName(name);
    } catch (const platform::Error &e) {
        m_fenster->CancelPendingEdit();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonal.AddPersonalBild"));
    }
}
