// The main toolbar: its menus, bands and context menu, the one dispatcher of its tools, and
// the hand-overs to the article record dialog and to the supplier order-data dialog.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PictureFile.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <CommandBar.h>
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

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

} // namespace

void frmArtikel::buildMainToolBar()
{
    platform::ui::CommandBar *bar = m_mainToolBar;
    addTools(bar, "Menüs", {{"mnuFile", "&Datei"}, {"mnuEdit", "&Bearbeiten"}, {"mnuView", "&Ansicht"}, {"mnuExtra", "&Extras"}});
    addTools(bar, "Datei",
             {{"FileNew", "Neuer Artikel"}, {"FileOpen", "Artikel öffnen"}, {"FileSaveAs", "Speichern unter"},
              {"FilePrintToContainer", "Drucken (in den Druckauftrag)"}, {"FileImportCSV", "Importieren (CSV Format)"},
              {"FileBestellVorschlag", "Bestellung für Lieferanten erstellen"}, {"FileWarenEingang", "Wareneingang erfassen"},
              {"FileExit", "Artikelverwaltung schließen"}});
    addTools(bar, "Bearbeiten",
             {{"EditSelectAll", "Alles markieren"}, {"EditRenameWarenGruppe", "Warengruppe umbenennen"},
              {"EditDeleteWarenGruppe", "Warengruppe löschen"}, {"EditMoveToWarenGruppe", "In Warengruppe verschieben"},
              {"EditCopy", "Artikel kopieren"}, {"EditDeleteArtikel", "Artikel löschen"},
              {"EditAddGrafik", "Artikelbild hinzufügen"}, {"EditDeleteGrafik", "Verweis auf Artikelbild löschen"},
              {"EditEditGrafik", "Artikelbild bearbeiten"}, {"EditSearch", "Suchen"}});
    addTools(bar, "Ansicht",
             {{"ViewPictureResize", "Artikelbildgröße anpassen"}, {"ViewPrintContainer", "Druckauftrag"},
              {"ViewLieferant", "Lieferanten des Artikels"}, {"ViewSerienNummer", "Serien / Vertragsnummern"},
              {"ViewHistorie", "Historie der Verkäufe"}, {"ViewListe", "Listeneinstellung"}, {"ViewRefresh", "Aktualisieren"}});
    addTools(bar, "Extras",
             {{"ExtraArtikelAktion", "Aktionen für selektierte Artikel"}, {"ExtrasSteuerSatz", "Steuersätze ändern / verwalten"},
              {"ExtraBNN", "BNN Datenimport"}, {"ExtraBuschData", "Busch-Data Datenimport"},
              {"ExtraPrintEtikettFromMDE", "Etikett aus MDE drucken"}});
    addTools(bar, "Artikelextras",
             {{"AE_IstBestand", "Ist Bestand auf Null setzen"}, {"AE_LagerAktiv", "Lagerhaltung aktivieren"},
              {"AE_LagerInaktiv", "Lagerhaltung deaktivieren"}, {"AE_RabattAktiv", "Artikel als Rabattierbar kennzeichnen"},
              {"AE_RabattInaktiv", "Artikel als nicht Rabattierbar kennzeichnen"}});
    addTools(bar, "Datensatz",
             {{"DataFirst", "Erster Datensatz"}, {"DataPrevious", "Vorheriger Datensatz"}, {"DataNext", "Nächster Datensatz"},
              {"DataLast", "Letzter Datensatz"}});
    for (const char *view : {"ViewPictureResize", "ViewPrintContainer", "ViewLieferant", "ViewSerienNummer", "ViewHistorie"})
        bar->Tools(view)->setCheckable(true);
    bar->Tools(QStringLiteral("mnuFile"))->setSubBand(QStringLiteral("popFile"));
    bar->Tools(QStringLiteral("mnuEdit"))->setSubBand(QStringLiteral("popEdit"));
    bar->Tools(QStringLiteral("mnuView"))->setSubBand(QStringLiteral("popView"));
    bar->Tools(QStringLiteral("mnuExtra"))->setSubBand(QStringLiteral("popExtra"));
    bar->Tools(QStringLiteral("ExtraArtikelAktion"))->setSubBand(QStringLiteral("popArtikelExtra"));

    using Band = platform::ui::CommandBand;
    addBand(bar, "mnuDefault", "Menü", Band::MenuBar, {"mnuFile", "mnuEdit", "mnuView", "mnuExtra"});
    addBand(bar, "popFile", "Datei", Band::Popup,
            {"FileNew", "FileOpen", "FileSaveAs", "FilePrintToContainer", "FileImportCSV", "FileBestellVorschlag",
             "FileWarenEingang", "FileExit"});
    addBand(bar, "popEdit", "Bearbeiten", Band::Popup,
            {"EditSelectAll", "EditRenameWarenGruppe", "EditDeleteWarenGruppe", "EditMoveToWarenGruppe", "EditCopy",
             "EditDeleteArtikel", "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik", "EditSearch"});
    addBand(bar, "popView", "Ansicht", Band::Popup,
            {"ViewPictureResize", "ViewPrintContainer", "ViewLieferant", "ViewSerienNummer", "ViewHistorie", "ViewListe",
             "ViewRefresh"});
    addBand(bar, "popExtra", "Extras", Band::Popup,
            {"ExtraArtikelAktion", "ExtrasSteuerSatz", "ExtraBNN", "ExtraBuschData", "ExtraPrintEtikettFromMDE"});
    addBand(bar, "popArtikelExtra", "Artikelaktionen", Band::Popup,
            {"AE_IstBestand", "AE_LagerAktiv", "AE_LagerInaktiv", "AE_RabattAktiv", "AE_RabattInaktiv"});
    addBand(bar, "popArtikel", "Artikel", Band::Popup,
            {"FileNew", "FileOpen", "EditCopy", "EditDeleteArtikel", "EditMoveToWarenGruppe", "FilePrintToContainer",
             "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik", "EditSelectAll", "EditSearch"});
    platform::ui::CommandBand *standard = bar->AddBand(QStringLiteral("tbDefault"), QStringLiteral("Standard"), Band::Toolbar);
    const struct
    {
        const char *key;
        const char *caption;
        const char *tip;
    } standardTools[] = {
        {"FileNew", "Neu", "Neuer Artikel"},
        {"FileOpen", "Öffnen", "Artikel öffnen"},
        {"EditDeleteArtikel", "Löschen", "Artikel löschen"},
        {"EditCopy", "Kopieren", "Artikel kopieren"},
        {"EditSearch", "Suchen", "Artikel suchen"},
        {"FilePrintToContainer", "In den Druckauftrag", "In den Druckauftrag"},
        {"FileBestellVorschlag", "Bestellungen", "Bestellung für Lieferanten erstellen"},
        {"FileWarenEingang", "Wareneingang erfassen", "Wareneingang erfassen"},
        {"EditAddGrafik", "Artikelbild", "Artikelbild hinzufügen"},
        {"DataFirst", "Erster Datensatz", "Erster Datensatz"},
        {"DataPrevious", "Vorheriger Datensatz", "Vorheriger Datensatz"},
        {"DataNext", "Nächster Datensatz", "Nächster Datensatz"},
        {"DataLast", "Letzter Datensatz", "Letzter Datensatz"},
        {"ViewRefresh", "Aktualisieren", "Aktualisieren"},
    };
    for (const auto &tool : standardTools) {
        standard->AddTool(tool.key, false, QString::fromUtf8(tool.caption));
        bar->Tools(tool.key)->setToolTip(QString::fromUtf8(tool.tip));
    }
    bar->Tools(QStringLiteral("FileNew"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    bar->Tools(QStringLiteral("FileOpen"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    bar->Tools(QStringLiteral("EditSearch"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    bar->Tools(QStringLiteral("ViewRefresh"))->setShortcut(QKeySequence(Qt::Key_F5));
}

// Tools whose window or library comes with a later part stay hidden until it is there.
void frmArtikel::showWaitingTools()
{
    auto show = [this](platform::ui::CommandBar *bar, const char *tool, bool visible) {
        bar->Tools(tool)->setVisible(visible);
    };
    // Windows of purchasing and goods receipt.
    show(m_mainToolBar, "FileWarenEingang", ModuleDispatch::IsRegistered(QStringLiteral("frmArtikelWarenEingang")));
    show(m_mainToolBar, "FileBestellVorschlag", ModuleDispatch::IsRegistered(QStringLiteral("frmArtikelBestellung")));
    show(m_mainToolBarDetail, "LieferantOrder", ModuleDispatch::IsRegistered(QStringLiteral("frmArtikelBestellung")));
    // The import libraries, while a factory for their ProgID is there.
    show(m_mainToolBar, "FileImportCSV", platform::com::IsRegistered(QStringLiteral("VyxDataConnector.CImport")));
    show(m_mainToolBar, "ExtraBNN", platform::com::IsRegistered(QStringLiteral("VyxBNN.CBNNImport")));
    show(m_mainToolBar, "ExtraBuschData", platform::com::IsRegistered(QStringLiteral("VyxBuschData.CBuschDataImport")));
}

void frmArtikel::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        if (key == QLatin1String("FileNew")) {
            OpenArtikel(true, false);
        } else if (key == QLatin1String("FileOpen")) {
            OpenArtikel(false, false);
        } else if (key == QLatin1String("EditCopy")) {
            OpenArtikel(true, true);
        } else if (key == QLatin1String("FileImportCSV")) {
            ImportCSV();
        } else if (key == QLatin1String("FileWarenEingang")) {
            if (!CheckRecht(Rechte::WarenEingang, QStringLiteral("Wareneingang erfassen..."), &m_main))
                return;
            if (!ModuleDispatch::Open(QStringLiteral("frmArtikelWarenEingang"), m_main))
                return;
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
        } else if (key == QLatin1String("FileBestellVorschlag")) {
            gKontaktAuswahl.bOK = false;
            gKontaktAuswahl.Nr = 0;
            gKontaktAuswahl.Typ = 2;
            frmKontaktAuswahl(&m_main).exec();
            if (!gKontaktAuswahl.bOK)
                return;
            platform::ui::DoEvents();
            if (!ModuleDispatch::Open(QStringLiteral("frmArtikelBestellung"), m_main))
                return;
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
            if (m_rsArtikelLieferant && m_rsArtikelLieferant->State() == ado::adStateOpen)
                m_rsArtikelLieferant->Requery();
            m_sevDetail->Refresh();
        } else if (key == QLatin1String("FileExit")) {
            frmMDIMain::UnloadForm(this);
        } else if (key == QLatin1String("ViewRefresh")) {
            LoadWarenGruppen(true, QString());
        } else if (key == QLatin1String("ViewListe")) {
            // The right, the list-column dialog and the rebuild with the reload.
            m_artikelListe->EditListe(&m_main);
        } else if (key == QLatin1String("ViewPictureResize")) {
            const bool fit = tool->checked();
            m_sspPicture->setPictureFit(fit ? 1 : 0);
            gSystem->WriteProfileString(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture"),
                                        fit ? QStringLiteral("1") : QStringLiteral("0"), gFirmenPath + QStringLiteral("Config.ini"));
        } else if (key == QLatin1String("FilePrintToContainer")) {
            AddArtikelToPrintContainer();
        } else if (key == QLatin1String("ViewPrintContainer")) {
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
            if (!node || node->key() == QLatin1String("ROOT")) {
                platform::ui::MsgBox(QStringLiteral("Wählen Sie eine Warengruppe aus."), platform::ui::vbInformation,
                                     Systemmeldung);
                return;
            }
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
            if (platform::ui::MsgBox(QStringLiteral("Möchten Sie den Verweis auf das Artikelbild wirklich löschen?"),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Löschen..."))
                != platform::ui::vbYes)
                return;
            m_rsArtikel->Fields(QStringLiteral("FileName")).setValue(QString());
            m_rsArtikel->Update();
            m_sevArtikel->Refresh();
            sevArtikel_RowChange(m_sevArtikel->row());
        } else if (key == QLatin1String("EditEditGrafik")) {
            const QString name = currentArtikelText(QStringLiteral("FileName"));
            if (name.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("Es ist kein Artikelbild hinterlegt."), platform::ui::vbInformation,
                                     Systemmeldung);
                return;
            }
            // Only an image inside the picture folder goes to the desktop's program.
            const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureArtikelPath, name);
            if (!path) {
                platform::ui::MsgBox(QStringLiteral("Artikelbild kann nicht angezeigt werden."), platform::ui::vbInformation,
                                     Systemmeldung);
                return;
            }
            platform::ui::ShellOpen(*path);
        } else if (key == QLatin1String("DataFirst")) {
            m_sevArtikel->MoveFirst();
        } else if (key == QLatin1String("DataPrevious")) {
            m_sevArtikel->MovePrevious();
        } else if (key == QLatin1String("DataNext")) {
            m_sevArtikel->MoveNext();
        } else if (key == QLatin1String("DataLast")) {
            m_sevArtikel->MoveLast();
        } else if (key == QLatin1String("ExtrasSteuerSatz")) {
            ChangeSteuerSatz();
        } else if (key == QLatin1String("ExtraBNN")) {
            if (BNNImport())
                LoadWarenGruppen(true, QString());
        } else if (key == QLatin1String("ExtraPrintEtikettFromMDE")) {
            if (PrintEtikettFromMDE()) {
                if (m_sevDetail->tag() != QLatin1String("DruckContainer"))
                    setDetailView(QStringLiteral("FileDruckContainer"));
                else
                    LoadPrintContainer();
            }
        } else if (key == QLatin1String("ExtraBuschData")) {
            if (BuschDataImport())
                LoadWarenGruppen(true, QString());
        } else if (key == QLatin1String("AE_IstBestand")) {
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
            SetArtikelLagerStatus(-1);
        } else if (key == QLatin1String("AE_LagerInaktiv")) {
            SetArtikelLagerStatus(0);
        } else if (key == QLatin1String("AE_RabattAktiv")) {
            SetArtikelRabattStatus(-1);
        } else if (key == QLatin1String("AE_RabattInaktiv")) {
            SetArtikelRabattStatus(0);
        }
    } catch (const platform::Error &e) {
        try {
            if (m_rsArtikel && m_rsArtikel->State() == ado::adStateOpen && m_rsArtikel->EditMode() != ado::adEditNone)
                m_rsArtikel->CancelUpdate();
        } catch (const platform::Error &) {
        }
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.mainToolBar_Click - ") + key);
    }
}

void frmArtikel::OpenArtikel(bool bNew, bool bCopy)
{
    try {
        if (ShowArtikelDetail(bNew, bCopy) != 2)
            return;
        platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
        if (node && node->text() == currentArtikelText(QStringLiteral("WarenGruppe")))
            m_sevArtikel->Refresh();
        else
            LoadWarenGruppen(false, QString());
        sevArtikel_RowChange(m_sevArtikel->row());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.OpenArtikel"));
    }
}

void frmArtikel::OpenLieferant(bool bNew)
{
    try {
        const ado::Variant ek = m_rsArtikel->Fields(QStringLiteral("EKPreis")).Value();
        const int result = ShowArtikelLieferant(bNew, ek.isNull() || ek.isEmpty() ? 0.0 : ek.toDouble());
        if (result == 0)
            return;
        if (result == 2) {
            m_sevDetail->Refresh();
            UpdateArtikel_AVG_EKPreis();
        }
        UpdateLieferantToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.OpenLieferant - ") + (bNew ? QStringLiteral("Wahr")
                                                                                             : QStringLiteral("Falsch")));
    }
}
