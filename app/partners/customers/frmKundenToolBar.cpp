// The main toolbar: its menus, bands and context menu, the one dispatcher of its tools, the
// record dialog, the picture tools, mail and web, the serial mail and the CSV import.
#include "frmKunden.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/ListenTools.h"
#include "common/PictureFile.h"
#include "common/WebAdressen.h"
#include "partners/ContactImport.h"
// The serial-mail add-in is reached through its interface; it registers itself.
#include "../libs/serialmail/ISerienMail.h"
#include "partners/customerdialogs/frmKundenDetail.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CImport.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <CommonDialog.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>
#include <SystemSeam.h>

#include <QFileInfo>

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

// The host's five colours and border style into an add-in's own colour object; the rates
// are the caller's.
void copyColours(VyxUtils::CColor &color, double full, double half)
{
    color.setBackColor(gColor->BackColor());
    color.setForeColor(gColor->ForeColor());
    color.setButtonForeColor(gColor->ButtonForeColor());
    color.setTitleBackColor(gColor->TitleBackColor());
    color.setPanelBackColor(gColor->PanelBackColor());
    color.setSevBorderStyle(3);
    color.setFullSteuerSatz(full);
    color.setHalfSteuerSatz(half);
}

} // namespace

void frmKunden::buildMainToolBar()
{
    platform::ui::CommandBar *bar = m_mainToolBar;
    using Band = platform::ui::CommandBand;
    platform::ui::BuildCommandBar(
        bar,
        {.tools = {{"Menüs", {}, ListenTools::MenuTitles},
                   {"Datei",
                    {{"FileNew", "Neuer Kunde", "Neuer Kunde"},
                     {"FileOpen", "Kunde öffnen", "Kunde öffnen"},
                     {"FileSaveAs", "Speichern unter", "Auswahl speichern unter"},
                     {"FilePrintToContainer", "Drucken (in den Druckauftrag)", "In den Druckauftrag"},
                     {"FileImportCSV", "Importieren (CSV Format)", "Importieren"},
                     {"FileExit", "Kundenverwaltung schließen"}}},
                   {"Bearbeiten",
                    {{"EditSelectAll", "Alles markieren", "Alles markieren"},
                     {"EditCopy", "Kunde kopieren", "Kunde kopieren"},
                     {"EditDeleteKunde", "Kunde löschen", "Kunde löschen"},
                     {"EditAddGrafik", "Kundenbild hinzufügen", "Kundenbild hinzufügen"},
                     {"EditDeleteGrafik", "Verweis auf Kundenbild löschen", "Verweis auf Kundenbild löschen"},
                     {"EditEditGrafik", "Kundenbild bearbeiten", "Kundenbild bearbeiten"},
                     {"EditSearch", "Suchen", "Kunde suchen"}}},
                   {"Ansicht",
                    {{"ViewPictureResize", "Kundenbildgröße anpassen", "Kundenbildgröße anpassen"},
                     {"ViewPrintContainer", "Druckauftrag", "Druckauftrag"},
                     {"ViewNotiz", "Notizen"},
                     {"ViewAP", "Ansprechpartner"},
                     {"ViewLA", "Lieferadressen"},
                     {"ViewOP", "Offene Rechnungen", "Offene Rechnungen"},
                     {"ViewAuftrag", "Aufträge"},
                     {"ViewKassenBelege", "Kassenbelege"},
                     {"ViewListe", "Listeneinstellung", "Listeneinstellung"},
                     {"ViewRefresh", "Aktualisieren", "Aktualisieren"}}},
                   {"Datensatz", {}, ListenTools::DataTools},
                   {"Extras",
                    {{"ExtraEMail", "e-Mail an Kunde senden", "e-Mail an Kunde senden"},
                     {"ExtraInternet", "Internetseite des Kunden öffnen", "Internetseite des Kunden öffnen"},
                     {"ExtraSerienMail", "Tool zur Erstellung von Serienmails"}}}},
         .checkable = {"ViewPictureResize", "ViewPrintContainer", "ViewNotiz", "ViewAP", "ViewLA", "ViewOP", "ViewAuftrag",
                       "ViewKassenBelege"},
         .subBands = {{"mnuFile", "popFile"}, {"mnuEdit", "popEdit"}, {"mnuView", "popView"}, {"mnuExtra", "popExtra"}},
         .shortcuts = {{"FileNew", "Ctrl+N"}, {"FileOpen", "Ctrl+O"}, {"EditSearch", "Ctrl+F"}, {"ViewRefresh", "F5"}},
         .bands = {{"mnuDefault", "Standard", Band::MenuBar, {"mnuFile", "mnuEdit", "mnuView", "mnuExtra"}},
                   {"tbDefault", "Standard", Band::Toolbar,
                    {{"FileNew", "Neu"}, {"FileOpen", "Öffnen"}, {"EditDeleteKunde", "Löschen"}, {"EditCopy", "Kopieren"},
                     {"EditSearch", "Suchen"}, {"FilePrintToContainer", "In den Druckauftrag"}, {"ExtraEMail", "e-Mail"},
                     {"ExtraInternet", "Internet"}, {"EditAddGrafik", "Kundenbild"}},
                    ListenTools::DataRowEnd},
                   {"popFile", "Datei", Band::Popup,
                    {"FileNew", "FileOpen", "FileSaveAs", "FilePrintToContainer", "FileImportCSV", "FileExit"}},
                   {"popEdit", "Bearbeiten", Band::Popup,
                    {"EditSelectAll", "EditCopy", "EditDeleteKunde", "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik",
                     "EditSearch"}},
                   {"popView", "Ansicht", Band::Popup,
                    {"ViewPictureResize", "ViewPrintContainer", "ViewNotiz", "ViewAP", "ViewLA", "ViewOP", "ViewAuftrag",
                     "ViewKassenBelege", "ViewListe", "ViewRefresh"}},
                   {"popExtra", "Extras", Band::Popup, {"ExtraInternet", "ExtraEMail", "ExtraSerienMail"}},
                   {"popKunden", "Kunden", Band::Popup,
                    {"FileNew", "FileOpen", "EditCopy", "EditDeleteKunde", "EditAddGrafik", "FilePrintToContainer",
                     "ExtraEMail", "ExtraInternet", "EditSearch"}}}});

    // The import and serial-mail libraries are offered while their factory is there.
    bar->Tools(QStringLiteral("FileImportCSV"))->setVisible(ContactImport::Available());
    bar->Tools(QStringLiteral("ExtraSerienMail"))
        ->setVisible(platform::com::IsRegistered(QString::fromLatin1(VyxSerienMail::ISerienMail::ProgId)));
}

void frmKunden::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        if (ListenFenster::MoveRecord(m_sevKunden, key))
            return;
        if (key == QLatin1String("FileNew")) {
            OpenKunde(true, false);
        } else if (key == QLatin1String("FileOpen")) {
            OpenKunde(false, false);
        } else if (key == QLatin1String("EditCopy")) {
            OpenKunde(true, true);
        } else if (key == QLatin1String("FileSaveAs")) {
            SaveKunden();
        } else if (key == QLatin1String("FileImportCSV")) {
            ContactImport::Run(QStringLiteral("frmKunden"), [](VyxDataConnector::CImport &import) { import.ImportKundenCSV(); });
            LoadKundenDaten();
        } else if (key == QLatin1String("FilePrintToContainer")) {
            AddKundenToPrintContainer();
        } else if (key == QLatin1String("FileExit")) {
            frmMDIMain::UnloadForm(this);
        } else if (key == QLatin1String("EditSelectAll")) {
            m_sevKunden->SelectAll();
        } else if (key == QLatin1String("EditSearch")) {
            FindKunde();
        } else if (key == QLatin1String("EditDeleteKunde")) {
            m_fenster->DeleteSelected();
        } else if (key == QLatin1String("EditAddGrafik")) {
            AddKundenBild();
        } else if (key == QLatin1String("EditDeleteGrafik")) {
            m_fenster->DeletePictureLink();
        } else if (key == QLatin1String("EditEditGrafik")) {
            m_fenster->OpenPicture();
        } else if (key == QLatin1String("ViewRefresh")) {
            LoadKundenDaten();
        } else if (key == QLatin1String("ViewListe")) {
            m_liste->EditListe(&m_main);
            m_szSQLFieldList = m_liste->fieldList();
        } else if (key == QLatin1String("ViewPictureResize")) {
            m_fenster->TogglePictureFit(QStringLiteral("KUNDEN"), key);
        } else if (key == QLatin1String("ViewPrintContainer")) {
            setDetailView(QStringLiteral("FileDruckContainer"));
        } else if (key == QLatin1String("ViewNotiz")) {
            setDetailView(QStringLiteral("FileNotiz"));
        } else if (key == QLatin1String("ViewOP")) {
            setDetailView(QStringLiteral("FileOP"));
        } else if (key == QLatin1String("ViewAuftrag")) {
            setDetailView(QStringLiteral("FileAuftrag"));
        } else if (key == QLatin1String("ViewAP")) {
            setDetailView(QStringLiteral("FileAP"));
        } else if (key == QLatin1String("ViewLA")) {
            setDetailView(QStringLiteral("FileLA"));
        } else if (key == QLatin1String("ViewKassenBelege")) {
            setDetailView(QStringLiteral("FileKassenBelege"));
        } else if (key == QLatin1String("ExtraEMail")) {
            const QString address = m_sevKunden->CellText(m_sevKunden->row(), QStringLiteral("EMail")).trimmed();
            if (address.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("Es ist keine e-Mail Adresse für diesen Kunden hinterlegt."),
                                     platform::ui::vbInformation, QStringLiteral("Systemmedung..."));
                return;
            }
            mdlDezuzorurodu50::OpenEMailAdresse(address);
        } else if (key == QLatin1String("ExtraInternet")) {
            const QString address = m_sevKunden->CellText(m_sevKunden->row(), QStringLiteral("Internet")).trimmed();
            if (address.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("Es ist keine Internet Adresse für diesen Kunden hinterlegt."),
                                     platform::ui::vbInformation, Systemmeldung);
                return;
            }
            mdlDezuzorurodu50::OpenInternetAdresse(address);
        } else if (key == QLatin1String("ExtraSerienMail")) {
            Serienmail();
        }
    } catch (const platform::Error &e) {
        if (m_fenster)
            m_fenster->CancelPendingEdit();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.mainToolBar_Click"));
    }
}

void frmKunden::UpdateToolBar()
{
    try {
        if (m_fenster)
            m_fenster->UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateToolBar"));
    }
}

void frmKunden::OpenKunde(bool bMode, bool bCopy)
{
    try {
        gKundenDetail = KundenDetailRecord{};
        gKundenDetail.bNew = bMode;
        gKundenDetail.bOK = false;
        gKundenDetail.bCopy = bCopy;
        gKundenDetail.RS_Kunde = RS_Kunden;
        gKundenDetail.bFromList = true;
        if (!ShowKundenDetail())
            return;
        if (m_sevKunden->rowCount() > 0) {
            m_sevKunden->Refresh();
            sevKunden_RowChange(m_sevKunden->row());
            UpdateToolBar();
        } else {
            LoadKundenDaten();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.OpenKunde"));
    }
}

void frmKunden::AddKundenBild()
{
    try {
        const std::optional<QString> chosen =
            mdlDezuzorurodu50::ChoosePictureFile(m_main.mainDlg(), currentKundenText(QStringLiteral("FileName")));
        if (!chosen)
            return;
        // A file of that name already in the folder is used as it is, never replaced.
        m_fenster->SetPictureName(mdlDezuzorurodu50::TakePictureIntoFolder(gPictureKundenPath, *chosen));
    } catch (const platform::Error &e) {
        m_fenster->CancelPendingEdit();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.AddKundenBild"));
    }
}

void frmKunden::Serienmail()
{
    try {
        const auto mail = platform::com::CreateObject<VyxSerienMail::ISerienMail>(
            QString::fromLatin1(VyxSerienMail::ISerienMail::ProgId));
        if (!mail)
            throw platform::Error(429, QStringLiteral("frmKunden"),
                                  QStringLiteral("Die Komponente %1 konnte nicht erstellt werden.")
                                      .arg(QString::fromLatin1(VyxSerienMail::ISerienMail::ProgId)));
        copyColours(*mail->Color(), gColor->FullSteuerSatz(), gColor->HalfSteuerSatz());
        mail->setADOConnection(gConnection);
        mail->setADOConnectionSettings(gSettingsConnection);
        mail->setConfigFileName(gFirmenPath + QStringLiteral("config.ini"));
        mail->ShowDialog();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.Serienmail"));
    }
}
