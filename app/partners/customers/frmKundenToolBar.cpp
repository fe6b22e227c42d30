// The main toolbar: its menus, bands and context menu, the one dispatcher of its tools, the
// record dialog, the picture tools, mail and web, the serial mail and the CSV import.
#include "frmKunden.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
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

struct ToolText
{
    const char *key;
    const char *caption;
};

void addTools(platform::ui::CommandBar *bar, const char *category, std::initializer_list<ToolText> tools)
{
    for (const ToolText &tool : tools)
        bar->AddTool(tool.key, QString::fromUtf8(tool.caption))->setCategory(QString::fromUtf8(category));
}

void addBand(platform::ui::CommandBar *bar, const char *key, const char *caption, int kind,
             std::initializer_list<const char *> tools)
{
    platform::ui::CommandBand *band = bar->AddBand(key, QString::fromUtf8(caption), kind);
    for (const char *tool : tools)
        band->AddTool(tool);
}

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
    addTools(bar, "Menüs", {{"mnuFile", "&Datei"}, {"mnuEdit", "&Bearbeiten"}, {"mnuView", "&Ansicht"}, {"mnuExtra", "&Extras"}});
    addTools(bar, "Datei",
             {{"FileNew", "Neuer Kunde"}, {"FileOpen", "Kunde öffnen"}, {"FileSaveAs", "Speichern unter"},
              {"FilePrintToContainer", "Drucken (in den Druckauftrag)"}, {"FileImportCSV", "Importieren (CSV Format)"},
              {"FileExit", "Kundenverwaltung schließen"}});
    addTools(bar, "Bearbeiten",
             {{"EditSelectAll", "Alles markieren"}, {"EditCopy", "Kunde kopieren"}, {"EditDeleteKunde", "Kunde löschen"},
              {"EditAddGrafik", "Kundenbild hinzufügen"}, {"EditDeleteGrafik", "Verweis auf Kundenbild löschen"},
              {"EditEditGrafik", "Kundenbild bearbeiten"}, {"EditSearch", "Suchen"}});
    addTools(bar, "Ansicht",
             {{"ViewPictureResize", "Kundenbildgröße anpassen"}, {"ViewPrintContainer", "Druckauftrag"},
              {"ViewNotiz", "Notizen"}, {"ViewAP", "Ansprechpartner"}, {"ViewLA", "Lieferadressen"},
              {"ViewOP", "Offene Rechnungen"}, {"ViewAuftrag", "Aufträge"}, {"ViewKassenBelege", "Kassenbelege"},
              {"ViewListe", "Listeneinstellung"}, {"ViewRefresh", "Aktualisieren"}});
    addTools(bar, "Datensatz",
             {{"DataFirst", "Erster Datensatz"}, {"DataPrevious", "Vorheriger Datensatz"}, {"DataNext", "Nächster Datensatz"},
              {"DataLast", "Letzter Datensatz"}});
    addTools(bar, "Extras",
             {{"ExtraEMail", "e-Mail an Kunde senden"}, {"ExtraInternet", "Internetseite des Kunden öffnen"},
              {"ExtraSerienMail", "Tool zur Erstellung von Serienmails"}});
    for (const char *view : {"ViewPictureResize", "ViewPrintContainer", "ViewNotiz", "ViewAP", "ViewLA", "ViewOP",
                             "ViewAuftrag", "ViewKassenBelege"})
        bar->Tools(view)->setCheckable(true);
    const struct
    {
        const char *key;
        const char *tip;
    } tips[] = {
        {"FileNew", "Neuer Kunde"}, {"FileOpen", "Kunde öffnen"}, {"FileSaveAs", "Auswahl speichern unter"},
        {"FilePrintToContainer", "In den Druckauftrag"}, {"FileImportCSV", "Importieren"},
        {"EditSelectAll", "Alles markieren"}, {"EditCopy", "Kunde kopieren"}, {"EditDeleteKunde", "Kunde löschen"},
        {"EditAddGrafik", "Kundenbild hinzufügen"}, {"EditDeleteGrafik", "Verweis auf Kundenbild löschen"},
        {"EditEditGrafik", "Kundenbild bearbeiten"}, {"EditSearch", "Kunde suchen"},
        {"ViewPictureResize", "Kundenbildgröße anpassen"}, {"ViewPrintContainer", "Druckauftrag"},
        {"ViewOP", "Offene Rechnungen"}, {"ViewListe", "Listeneinstellung"}, {"ViewRefresh", "Aktualisieren"},
        {"DataFirst", "Erster Datensatz"}, {"DataPrevious", "Vorheriger Datensatz"}, {"DataNext", "Nächster Datensatz"},
        {"DataLast", "Letzter Datensatz"}, {"ExtraEMail", "e-Mail an Kunde senden"},
        {"ExtraInternet", "Internetseite des Kunden öffnen"},
    };
    for (const auto &tip : tips)
        bar->Tools(tip.key)->setToolTip(QString::fromUtf8(tip.tip));
    bar->Tools(QStringLiteral("mnuFile"))->setSubBand(QStringLiteral("popFile"));
    bar->Tools(QStringLiteral("mnuEdit"))->setSubBand(QStringLiteral("popEdit"));
    bar->Tools(QStringLiteral("mnuView"))->setSubBand(QStringLiteral("popView"));
    bar->Tools(QStringLiteral("mnuExtra"))->setSubBand(QStringLiteral("popExtra"));

    using Band = platform::ui::CommandBand;
    addBand(bar, "mnuDefault", "Standard", Band::MenuBar, {"mnuFile", "mnuEdit", "mnuView", "mnuExtra"});
    platform::ui::CommandBand *standard = bar->AddBand(QStringLiteral("tbDefault"), QStringLiteral("Standard"), Band::Toolbar);
    const ToolText standardTools[] = {
        {"FileNew", "Neu"},
        {"FileOpen", "Öffnen"},
        {"EditDeleteKunde", "Löschen"},
        {"EditCopy", "Kopieren"},
        {"EditSearch", "Suchen"},
        {"FilePrintToContainer", "In den Druckauftrag"},
        {"ExtraEMail", "e-Mail"},
        {"ExtraInternet", "Internet"},
        {"EditAddGrafik", "Kundenbild"},
        {"DataFirst", "Erster Datensatz"},
        {"DataPrevious", "Vorheriger Datensatz"},
        {"DataNext", "Nächster Datensatz"},
        {"DataLast", "Letzter Datensatz"},
        {"ViewRefresh", "Aktualisieren"},
    };
    for (const ToolText &tool : standardTools)
        standard->AddTool(tool.key, false, QString::fromUtf8(tool.caption));
    addBand(bar, "popFile", "Datei", Band::Popup,
            {"FileNew", "FileOpen", "FileSaveAs", "FilePrintToContainer", "FileImportCSV", "FileExit"});
    addBand(bar, "popEdit", "Bearbeiten", Band::Popup,
            {"EditSelectAll", "EditCopy", "EditDeleteKunde", "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik",
             "EditSearch"});
    addBand(bar, "popView", "Ansicht", Band::Popup,
            {"ViewPictureResize", "ViewPrintContainer", "ViewNotiz", "ViewAP", "ViewLA", "ViewOP", "ViewAuftrag",
             "ViewKassenBelege", "ViewListe", "ViewRefresh"});
    addBand(bar, "popExtra", "Extras", Band::Popup, {"ExtraInternet", "ExtraEMail", "ExtraSerienMail"});
    addBand(bar, "popKunden", "Kunden", Band::Popup,
            {"FileNew", "FileOpen", "EditCopy", "EditDeleteKunde", "EditAddGrafik", "FilePrintToContainer", "ExtraEMail",
             "ExtraInternet", "EditSearch"});
    bar->Tools(QStringLiteral("FileNew"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    bar->Tools(QStringLiteral("FileOpen"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    bar->Tools(QStringLiteral("EditSearch"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    bar->Tools(QStringLiteral("ViewRefresh"))->setShortcut(QKeySequence(Qt::Key_F5));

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
            if (platform::ui::MsgBox(QStringLiteral("Möchten Sie den Verweis auf das Kundenbild wirklich löschen?"),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Löschen..."))
                != platform::ui::vbYes)
                return;
            RS_Kunden->Fields(QStringLiteral("FileName")).setValue(QString());
            RS_Kunden->Update();
            m_sevKunden->Refresh();
            sevKunden_RowChange(m_sevKunden->row());
        } else if (key == QLatin1String("EditEditGrafik")) {
            const QString name = currentKundenText(QStringLiteral("FileName"));
            if (name.trimmed().isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("Es ist kein Kundenbild hinterlegt."), platform::ui::vbInformation,
                                     Systemmeldung);
                return;
            }
            // Only an image inside the picture folder goes to the desktop's program.
            const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureKundenPath, name);
            if (!path) {
                platform::ui::MsgBox(QStringLiteral("Das Kundenbild kann nicht geöffnet werden."), platform::ui::vbInformation,
                                     Systemmeldung);
                return;
            }
            platform::ui::ShellOpen(*path);
        } else if (key == QLatin1String("ViewRefresh")) {
            LoadKundenDaten();
        } else if (key == QLatin1String("ViewListe")) {
            m_kundenListe->EditListe(&m_main);
            m_szSQLFieldList = m_kundenListe->fieldList();
        } else if (key == QLatin1String("ViewPictureResize")) {
            const bool fit = tool->checked();
            m_sspPicture->setPictureFit(fit ? 1 : 0);
            gSystem->WriteProfileString(QStringLiteral("KUNDEN"), QStringLiteral("AutosizePicture"),
                                        fit ? QStringLiteral("1") : QStringLiteral("0"), gFirmenPath + QStringLiteral("Config.ini"));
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
        } else if (key == QLatin1String("DataFirst")) {
            m_sevKunden->MoveFirst();
        } else if (key == QLatin1String("DataPrevious")) {
            m_sevKunden->MovePrevious();
        } else if (key == QLatin1String("DataNext")) {
            m_sevKunden->MoveNext();
        } else if (key == QLatin1String("DataLast")) {
            m_sevKunden->MoveLast();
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
        try {
            if (RS_Kunden && RS_Kunden->State() == ado::adStateOpen && RS_Kunden->EditMode() != ado::adEditNone)
                RS_Kunden->CancelUpdate();
        } catch (const platform::Error &) {
        }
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
        platform::ui::CommonDialog &dlg = m_main.mainDlg();
        dlg.setCancelError(false);
        dlg.setDialogTitle(QStringLiteral("Grafik auswählen..."));
        dlg.setFlags(3692548);
        dlg.setFilter(QStringLiteral("Alle Bilddateien (*.jpg, *.bmp, *.gif)|*.jpg;*.bmp;*.gif"));
        dlg.setFileName(currentKundenText(QStringLiteral("FileName")));
        if (!dlg.ShowOpen())
            return;
        // A file of that name already in the folder is used as it is, never replaced.
        const QString name = mdlDezuzorurodu50::TakePictureIntoFolder(gPictureKundenPath, dlg.fileName());
        RS_Kunden->Fields(QStringLiteral("FileName")).setValue(name);
        RS_Kunden->Update();
        m_sevKunden->Refresh();
        sevKunden_RowChange(m_sevKunden->row());
    } catch (const platform::Error &e) {
        try {
            if (RS_Kunden && RS_Kunden->State() == ado::adStateOpen && RS_Kunden->EditMode() != ado::adEditNone)
                RS_Kunden->CancelUpdate();
        } catch (const platform::Error &) {
        }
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
