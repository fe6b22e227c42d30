// The detail panel's views: the detail toolbar's bands, switching between the seven views,
// remembering the view and the picture size, and the tool rules of each view.
#include "frmKunden.h"

#include "common/AuftragEditor.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/ListenFenster.h"
#include "common/PrintContainer.h"
#include "shell/frmMDIMain.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"

#include <CSystem.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <Error.h>
#include <Panel.h>

#include <array>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

struct View
{
    const char *tag;
    const char *tool;
    const char *caption;
    const char *hint;
    const char *mainTool;
    const char *band;
    const char *gridCaption;
    bool needsAuftrag;
};

const std::array<View, 7> Views = {{
    {"DruckContainer", "FileDruckContainer", "Druckauftrag", "Ihre Druckaufträge", "ViewPrintContainer", "tbDruckContainer",
     "Ihr Druckauftrag", false},
    {"Notiz", "FileNotiz", "Notizen", "Blendet Notizen zum Kontakt ein", "ViewNotiz", "tbNotiz", "Notizen", false},
    {"AP", "FileAP", "Ansprechpartner", "Ansprechpartner zu diesem Kunden", "ViewAP", "tbAP", "Ansprechpartner", false},
    {"LA", "FileLA", "Lieferadressen", "Lieferadressen für diesen Kunden", "ViewLA", "tbLA", "Lieferadressen", false},
    {"OP", "FileOP", "Offene Rechnungen", "Blendet offene Rechnungen des Kontakts ein", "ViewOP", "tbOP", "Offene Rechnungen",
     true},
    {"Auftrag", "FileAuftrag", "Aufträge", "Aufträge des Kunden", "ViewAuftrag", "tbAuftrag", "Aufträge", true},
    {"KassenBelege", "FileKassenBelege", "Kassenbelege", "", "ViewKassenBelege", "tbKassenBelege", "Kassenbelege", false},
}};

const View *viewOfTool(const QString &tool)
{
    for (const View &view : Views) {
        if (tool == QLatin1String(view.tool))
            return &view;
    }
    return nullptr;
}

QString configIni()
{
    return gFirmenPath + QStringLiteral("Config.ini");
}

struct ToolText
{
    const char *key;
    const char *caption;
    const char *hint; // nullptr: the caption
};

void addTools(platform::ui::CommandBar *bar, std::initializer_list<ToolText> tools)
{
    for (const ToolText &tool : tools) {
        platform::ui::CommandTool *added = bar->AddTool(tool.key, QString::fromUtf8(tool.caption));
        added->setToolTip(QString::fromUtf8(tool.hint ? tool.hint : tool.caption));
    }
}

void addBand(platform::ui::CommandBar *bar, const char *key, const char *caption, int kind,
             std::initializer_list<const char *> tools)
{
    platform::ui::CommandBand *band = bar->AddBand(key, QString::fromUtf8(caption), kind);
    for (const char *tool : tools)
        band->AddTool(tool);
}

void enable(platform::ui::CommandBar *bar, std::initializer_list<const char *> tools, bool on)
{
    for (const char *tool : tools)
        bar->Tools(tool)->setEnabled(on);
}

} // namespace

void frmKunden::buildDetailToolBar()
{
    platform::ui::CommandBar *bar = m_mainToolBarDetail;
    for (const View &view : Views) {
        platform::ui::CommandTool *tool = bar->AddTool(view.tool, QString::fromUtf8(view.caption));
        tool->setToolTip(QString::fromUtf8(view.hint));
        tool->setCheckable(true);
    }
    addTools(bar, {{"PrintMenge", "Anzahl ändern", "Druckanzahl ändern"},
                   {"PrintPrint", "Drucken", nullptr},
                   {"PrintDeleteItem", "Position löschen", "Aktuelle Position löschen"},
                   {"PrintDelete", "Alle löschen", "Alle Einträge löschen"},
                   {"PrintRefresh", "Aktualisieren", "Ansicht aktualisieren"},
                   {"PrintListe", "Listeneinstellung", nullptr},
                   {"NotizNew", "Neue Notiz", "Neue Notiz erstellen"},
                   {"NotizOpen", "Notiz bearbeiten", nullptr},
                   {"NotizDelete", "Löschen", "Notiz löschen"},
                   {"NotizRefresh", "Aktualisieren", "Ansicht aktualisieren"},
                   {"OPPrint", "Drucken", nullptr},
                   {"OPView", "Anzeigen", nullptr},
                   {"OPMail", "Per e-Mail versenden", nullptr},
                   {"OPZahlungEingang", "Zahlungseingang erfassen", nullptr},
                   {"OPRefresh", "Aktualisieren", nullptr},
                   {"OPListe", "Listeneinstellung", nullptr},
                   {"AuftragNew", "Neuer Auftrag", nullptr},
                   {"AuftragOpen", "Bearbeiten", nullptr},
                   {"AuftragTo", "Weiterführen", "Auftrag weiterführen"},
                   {"AuftragPrint", "Drucken", "Auftrag drucken"},
                   {"AuftragEMail", "Auftrag per e-Mail", "Auftrag per e-Mail versenden"},
                   {"AuftragPreview", "Vorschau", nullptr},
                   {"AuftragRefresh", "Aktualisieren", nullptr},
                   {"AuftragListe", "Listeneinstellung", nullptr},
                   {"AuftragNewAG", "Angebot", "Neuer Auftrag"},
                   {"AuftragNewBS", "Kunden Bestellung", "Neuer Auftrag"},
                   {"AuftragNewLS", "Lieferschein", "Neuer Auftrag"},
                   {"AuftragNewRG", "Rechnung", "Neuer Auftrag"},
                   {"AuftragNewGS", "Gutschrift", "Neuer Auftrag"},
                   {"AuftragToBS", "Kunden Bestellung", "Auftrag weiterführen"},
                   {"AuftragToLS", "Lieferschein", "Auftrag weiterführen"},
                   {"AuftragToRG", "Rechnung", "Auftrag weiterführen"},
                   {"AuftragToGS", "Gutschrift", "Auftrag weiterführen"},
                   {"APNew", "Neu", "Neuer Ansprechpartner"},
                   {"APOpen", "Öffnen", "Ansprechpartner öffnen"},
                   {"APDelete", "Löschen", "Ansprechpartner löschen"},
                   {"APEMail", "e-Mail senden", nullptr},
                   {"APInternet", "Internet", "Internetseite öffnen"},
                   {"APRefresh", "Aktualisieren", nullptr},
                   {"LANew", "Neue Lieferadresse", nullptr},
                   {"LAOpen", "Öffnen", "Lieferadresse bearbeiten"},
                   {"LADelete", "Löschen", "Lieferadresse löschen"},
                   {"LARefresh", "Aktualisieren", nullptr},
                   {"KassenBelegOpen", "Kassenbeleg öffnen", ""},
                   {"KassenBelegRefresh", "Aktualisieren", "Ansicht aktualisieren"}});
    bar->Tools(QStringLiteral("AuftragNew"))->setSubBand(QStringLiteral("popAuftragNew"));
    bar->Tools(QStringLiteral("AuftragTo"))->setSubBand(QStringLiteral("popAuftragTo"));

    using Band = platform::ui::CommandBand;
    addBand(bar, "tbDefault", "Standard", Band::Toolbar,
            {"FileDruckContainer", "FileNotiz", "FileAP", "FileLA", "FileOP", "FileAuftrag", "FileKassenBelege"});
    addBand(bar, "tbDruckContainer", "Druckcontainer", Band::Toolbar,
            {"PrintMenge", "PrintPrint", "PrintDeleteItem", "PrintDelete", "PrintRefresh", "PrintListe"});
    addBand(bar, "tbNotiz", "Notizen", Band::Toolbar, {"NotizNew", "NotizOpen", "NotizDelete", "NotizRefresh"});
    addBand(bar, "tbOP", "Offene Posten", Band::Toolbar,
            {"OPPrint", "OPView", "OPMail", "OPZahlungEingang", "OPRefresh", "OPListe"});
    addBand(bar, "tbAuftrag", "Aufträge", Band::Toolbar,
            {"AuftragNew", "AuftragOpen", "AuftragTo", "AuftragPrint", "AuftragEMail", "AuftragPreview", "AuftragRefresh",
             "AuftragListe"});
    addBand(bar, "popAuftragNew", "Neuer Auftrag", Band::Popup,
            {"AuftragNewAG", "AuftragNewBS", "AuftragNewLS", "AuftragNewRG", "AuftragNewGS"});
    addBand(bar, "popAuftragTo", "Auftrag weiterführen", Band::Popup,
            {"AuftragToBS", "AuftragToLS", "AuftragToRG", "AuftragToGS"});
    addBand(bar, "popAuftragMenue", "Aufträge", Band::Popup,
            {"AuftragNew", "AuftragOpen", "AuftragTo", "AuftragPrint", "AuftragEMail", "AuftragPreview", "AuftragRefresh"});
    addBand(bar, "popOPMenue", "Offene Posten", Band::Popup, {"OPZahlungEingang", "OPPrint", "OPMail", "OPView", "OPRefresh"});
    addBand(bar, "popDruckMenue", "Druck Container", Band::Popup,
            {"PrintMenge", "PrintPrint", "PrintDeleteItem", "PrintDelete", "PrintRefresh"});
    platform::ui::CommandBand *notizMenue = bar->AddBand(QStringLiteral("popNotizMenue"), QStringLiteral("Notizen"), Band::Popup);
    notizMenue->AddTool(QStringLiteral("NotizNew"));
    notizMenue->AddTool(QStringLiteral("NotizOpen"), false, QStringLiteral("Notiz öffnen"));
    notizMenue->AddTool(QStringLiteral("NotizDelete"));
    notizMenue->AddTool(QStringLiteral("NotizRefresh"));
    addBand(bar, "tbAP", "Ansprechpartner", Band::Toolbar,
            {"APNew", "APOpen", "APDelete", "APEMail", "APInternet", "APRefresh"});
    addBand(bar, "tbLA", "Lieferadressen", Band::Toolbar, {"LANew", "LAOpen", "LADelete", "LARefresh"});
    addBand(bar, "tbKassenBelege", "Kassenbelege", Band::Toolbar, {"KassenBelegOpen", "KassenBelegRefresh"});

    // The order editor's tools wait for the order editor.
    if (!AuftragEditor::Current()) {
        for (const char *tool : {"AuftragNew", "AuftragTo", "AuftragOpen"})
            bar->Tools(tool)->setVisible(false);
    }
}

void frmKunden::LoadViewSettings()
{
    PassOver([this] {
        const QString autosize = gSystem->ReadProfileString(QStringLiteral("KUNDEN"), QStringLiteral("AutosizePicture"),
                                                            configIni());
        if (autosize.isEmpty())
            gSystem->WriteProfileString(QStringLiteral("KUNDEN"), QStringLiteral("AutosizePicture"), QStringLiteral("1"),
                                        configIni());
        const bool fit = autosize.isEmpty() || autosize == QLatin1String("1");
        m_mainToolBar->Tools(QStringLiteral("ViewPictureResize"))->setChecked(fit);
        m_sspPicture->setPictureFit(fit ? 1 : 0);
    });
    PassOver([this] {
        const QString view = gSystem->ReadProfileString(QStringLiteral("KUNDEN"), QStringLiteral("AktDetailView"), configIni());
        QString tool = QStringLiteral("FileDruckContainer");
        if (view == QLatin1String("Notiz"))
            tool = QStringLiteral("FileNotiz");
        else if (view == QLatin1String("AP"))
            tool = QStringLiteral("FileAP");
        else if (view == QLatin1String("LA"))
            tool = QStringLiteral("FileLA");
        else if (view == QLatin1String("OP") && gRechte[Rechte::Auftrag])
            tool = QStringLiteral("FileOP");
        else if (view == QLatin1String("Auftrag") && gRechte[Rechte::Auftrag])
            tool = QStringLiteral("FileAuftrag");
        setDetailView(tool);
    });
}

void frmKunden::setDetailView(const QString &viewTool)
{
    mainToolBarDetail_Click(m_mainToolBarDetail->Tools(viewTool));
}

void frmKunden::ResetDetailToolBar()
{
    for (const char *tool : {"FileNotiz", "FileDruckContainer", "FileOP", "FileAuftrag", "FileAP", "FileLA", "FileKassenBelege"})
        m_mainToolBarDetail->Tools(tool)->setChecked(false);
    for (const char *band : {"tbNotiz", "tbDruckContainer", "tbOP", "tbAuftrag", "tbAP", "tbLA", "tbKassenBelege"})
        m_mainToolBarDetail->Bands(band)->setVisible(false);
}

bool frmKunden::switchView(platform::ui::CommandTool *tool)
{
    const View *view = viewOfTool(tool->name());
    if (!view)
        return false;
    // The view shown already is not loaded again.
    if (m_sevDetail->tag() == QLatin1String(view->tag)) {
        tool->setChecked(true);
    } else {
        if (view->needsAuftrag
            && !CheckRecht(Rechte::Auftrag, QStringLiteral("Aufträge bearbeiten..."), &m_main)) {
            // The toolbar marked the tool on the click; the view stays as it was.
            tool->setChecked(m_sevDetail->tag() == QLatin1String(view->tag));
            return true;
        }
        m_sevDetail->setCaption(QString::fromUtf8(view->gridCaption));
        ResetDetailToolBar();
        tool->setChecked(true);
        m_mainToolBarDetail->Bands(view->band)->setVisible(true);
        // No view's row texts while the next view's rows load; each loader sets its Tag.
        m_sevDetail->setTag(QString());
        m_fenster->LoadDetailView(QString::fromLatin1(view->tag));
        for (const char *mainTool : {"ViewNotiz", "ViewPrintContainer", "ViewOP", "ViewAuftrag", "ViewAP", "ViewLA",
                                     "ViewKassenBelege"})
            m_mainToolBar->Tools(mainTool)
                ->setChecked(QLatin1String(mainTool) == QLatin1String(view->mainTool));
        m_sevDetail->setTag(QString::fromLatin1(view->tag));
        gSystem->WriteProfileString(QStringLiteral("KUNDEN"), QStringLiteral("AktDetailView"), QString::fromLatin1(view->tag),
                                    configIni());
    }
    m_mainToolBarDetail->RecalcLayout();
    return true;
}

// ---- Tool rules of the views ------------------------------------------------------------------

void frmKunden::UpdateNotizToolBar()
{
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        enable(m_mainToolBarDetail, {"NotizNew", "NotizRefresh"}, true);
        enable(m_mainToolBarDetail, {"NotizOpen", "NotizDelete"}, rows);
        if (m_sevKunden->rowCount() == 0)
            enable(m_mainToolBarDetail, {"NotizNew"}, false);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateNotizToolBar"));
    }
}

void frmKunden::UpdateAPToolBar()
{
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        enable(m_mainToolBarDetail, {"APNew"}, true);
        enable(m_mainToolBarDetail, {"APOpen", "APDelete", "APEMail", "APInternet"}, rows);
        if (m_sevKunden->rowCount() == 0)
            enable(m_mainToolBarDetail, {"APNew"}, false);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateAPToolBar"));
    }
}

void frmKunden::UpdateLAToolBar()
{
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        enable(m_mainToolBarDetail, {"LANew"}, true);
        enable(m_mainToolBarDetail, {"LAOpen", "LADelete"}, rows);
        if (m_sevKunden->rowCount() == 0)
            enable(m_mainToolBarDetail, {"LANew"}, false);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateLAToolBar"));
    }
}

void frmKunden::UpdateOPToolBar()
{
    try {
        enable(m_mainToolBarDetail, {"OPPrint", "OPView", "OPMail", "OPZahlungEingang"}, m_sevDetail->rowCount() > 0);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateOPToolBar"));
    }
}

void frmKunden::UpdateAuftragToolBar()
{
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        enable(m_mainToolBarDetail, {"AuftragNew"}, true);
        enable(m_mainToolBarDetail, {"AuftragOpen", "AuftragTo", "AuftragPreview", "AuftragPrint", "AuftragEMail"}, rows);
        if (gRechte[Rechte::AuftragSimply])
            enable(m_mainToolBarDetail, {"AuftragNewLS", "AuftragNewRG", "AuftragNewGS"}, false);
        if (m_sevKunden->rowCount() == 0)
            enable(m_mainToolBarDetail, {"AuftragNew"}, false);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateAuftragToolBar"));
    }
}

void frmKunden::UpdateKassenBelegeToolbar()
{
    try {
        enable(m_mainToolBarDetail, {"KassenBelegOpen"}, m_sevDetail->rowCount() > 0 && m_sevKunden->rowCount() > 0);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateKassenBelegeToolbar"));
    }
}

void frmKunden::UpdatePrintContainerToolBar()
{
    m_printContainer->UpdateToolBar();
}
