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
#include <CommandTable.h>
#include <DataGrid.h>
#include <Error.h>
#include <Panel.h>

#include <array>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// One row of the view table. The texts are the keys under which the same view is known to the
// grid's Tag, both toolbars and the Config.ini, so switchView can serve all seven views without a
// branch for each.
struct View
{
    // Compared with the Tag of sevDetail to see which view is showing, and written to the
    // Config.ini as the remembered view. It has to equal the tag that the view's loader uses and
    // the text LoadViewSettings looks for.
    const char *tag;
    // Name of the checkable tool in the band tbDefault; viewOfTool searches by it.
    const char *tool;
    // Name of the matching tool in the main toolbar, whose check mark switchView keeps in step
    // with the detail toolbar.
    const char *mainTool;
    // The band with the view's own commands, shown only while the view is showing.
    const char *band;
    // German text with umlauts, stored as UTF-8; it must be decoded as such and not as Latin-1
    // like the keys.
    const char *gridCaption;
    // True for views of order data, which switchView opens only after CheckRecht for
    // Rechte::Auftrag.
    bool needsAuftrag;
};

// A further view needs more than a row here: its tool and band also belong in the two lists of
// ResetDetailToolBar, its main tool in the list in switchView, and its tag in LoadViewSettings if
// it is to be restored at the next start.
const std::array<View, 7> Views = {{
    {"DruckContainer", "FileDruckContainer", "ViewPrintContainer", "tbDruckContainer", "Ihr Druckauftrag", false},
    {"Notiz", "FileNotiz", "ViewNotiz", "tbNotiz", "Notizen", false},
    {"AP", "FileAP", "ViewAP", "tbAP", "Ansprechpartner", false},
    {"LA", "FileLA", "ViewLA", "tbLA", "Lieferadressen", false},
    {"OP", "FileOP", "ViewOP", "tbOP", "Offene Rechnungen", true},
    {"Auftrag", "FileAuftrag", "ViewAuftrag", "tbAuftrag", "Aufträge", true},
    {"KassenBelege", "FileKassenBelege", "ViewKassenBelege", "tbKassenBelege", "Kassenbelege", false},
}};

// Linear search by the exact tool name. The result points into the constant table, so it stays
// valid and is not to be deleted.
const View *viewOfTool(const QString &tool)
{
    for (const View &view : Views) {
        if (tool == QLatin1String(view.tool))
            return &view;
    }
    // No view tool, for example NotizNew; switchView turns this into false and leaves the click to
    // its caller.
    return nullptr;
}

QString configIni()
{
    // The path is joined as it stands, without a separator, so gFirmenPath has to end with one.
    return gFirmenPath + QStringLiteral("Config.ini");
}

// Sets several tools to one state. Later calls win, and the update routines below rely on that:
// they first switch a tool on and then off again for a special case.
void enable(platform::ui::CommandBar *bar, std::initializer_list<const char *> tools, bool on)
{
    for (const char *tool : tools)
        bar->Tools(tool)->setEnabled(on);
}

} // namespace

// Describes the whole bar in one call: the tools, which of them carry a check mark, which open a
// popup, and the bands that show them. Tools are referred to by name, so a name in a band, in
// subBands or in checkable has to match one in the tool lists. The control itself must exist
// before this runs.
void frmKunden::buildDetailToolBar()
{
    platform::ui::CommandBar *bar = m_mainToolBarDetail;
    using Band = platform::ui::CommandBand;
    // Many tools stand in two bands, a toolbar and a popup menu; NotizNew, for instance, is in
    // tbNotiz and popNotizMenue. A band entry may bring its own caption, as NotizOpen does in
    // popNotizMenue, where it reads "Notiz öffnen". The print queue's tools come from the lists of
    // PrintContainer, so they are not repeated here.
    platform::ui::BuildCommandBar(
        bar,
        {.tools = {{nullptr,
                    {{"FileDruckContainer", "Druckauftrag", "Ihre Druckaufträge"},
                     {"FileNotiz", "Notizen", "Blendet Notizen zum Kontakt ein"},
                     {"FileAP", "Ansprechpartner", "Ansprechpartner zu diesem Kunden"},
                     {"FileLA", "Lieferadressen", "Lieferadressen für diesen Kunden"},
                     {"FileOP", "Offene Rechnungen", "Blendet offene Rechnungen des Kontakts ein"},
                     {"FileAuftrag", "Aufträge", "Aufträge des Kunden"},
                     {"FileKassenBelege", "Kassenbelege"}},
                    PrintContainer::Tools},
                   {nullptr,
                    {{"NotizNew", "Neue Notiz", "Neue Notiz erstellen"},
                     {"NotizOpen", "Notiz bearbeiten", "Notiz bearbeiten"},
                     {"NotizDelete", "Löschen", "Notiz löschen"},
                     {"NotizRefresh", "Aktualisieren", "Ansicht aktualisieren"},
                     {"OPPrint", "Drucken", "Drucken"},
                     {"OPView", "Anzeigen", "Anzeigen"},
                     {"OPMail", "Per e-Mail versenden", "Per e-Mail versenden"},
                     {"OPZahlungEingang", "Zahlungseingang erfassen", "Zahlungseingang erfassen"},
                     {"OPRefresh", "Aktualisieren", "Aktualisieren"},
                     {"OPListe", "Listeneinstellung", "Listeneinstellung"},
                     {"AuftragNew", "Neuer Auftrag", "Neuer Auftrag"},
                     {"AuftragOpen", "Bearbeiten", "Bearbeiten"},
                     {"AuftragTo", "Weiterführen", "Auftrag weiterführen"},
                     {"AuftragPrint", "Drucken", "Auftrag drucken"},
                     {"AuftragEMail", "Auftrag per e-Mail", "Auftrag per e-Mail versenden"},
                     {"AuftragPreview", "Vorschau", "Vorschau"},
                     {"AuftragRefresh", "Aktualisieren", "Aktualisieren"},
                     {"AuftragListe", "Listeneinstellung", "Listeneinstellung"},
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
                     {"APEMail", "e-Mail senden", "e-Mail senden"},
                     {"APInternet", "Internet", "Internetseite öffnen"},
                     {"APRefresh", "Aktualisieren", "Aktualisieren"},
                     {"LANew", "Neue Lieferadresse", "Neue Lieferadresse"},
                     {"LAOpen", "Öffnen", "Lieferadresse bearbeiten"},
                     {"LADelete", "Löschen", "Lieferadresse löschen"},
                     {"LARefresh", "Aktualisieren", "Aktualisieren"},
                     {"KassenBelegOpen", "Kassenbeleg öffnen"},
                     {"KassenBelegRefresh", "Aktualisieren", "Ansicht aktualisieren"}}}},
         .checkable = {"FileDruckContainer", "FileNotiz", "FileAP", "FileLA", "FileOP", "FileAuftrag", "FileKassenBelege"},
         .subBands = {{"AuftragNew", "popAuftragNew"}, {"AuftragTo", "popAuftragTo"}},
         .bands = {{"tbDefault", "Standard", Band::Toolbar,
                    {"FileDruckContainer", "FileNotiz", "FileAP", "FileLA", "FileOP", "FileAuftrag", "FileKassenBelege"}},
                   {"tbDruckContainer", "Druckcontainer", Band::Toolbar, {}, PrintContainer::AllTools},
                   {"tbNotiz", "Notizen", Band::Toolbar, {"NotizNew", "NotizOpen", "NotizDelete", "NotizRefresh"}},
                   {"tbOP", "Offene Posten", Band::Toolbar,
                    {"OPPrint", "OPView", "OPMail", "OPZahlungEingang", "OPRefresh", "OPListe"}},
                   {"tbAuftrag", "Aufträge", Band::Toolbar,
                    {"AuftragNew", "AuftragOpen", "AuftragTo", "AuftragPrint", "AuftragEMail", "AuftragPreview",
                     "AuftragRefresh", "AuftragListe"}},
                   {"popAuftragNew", "Neuer Auftrag", Band::Popup,
                    {"AuftragNewAG", "AuftragNewBS", "AuftragNewLS", "AuftragNewRG", "AuftragNewGS"}},
                   {"popAuftragTo", "Auftrag weiterführen", Band::Popup,
                    {"AuftragToBS", "AuftragToLS", "AuftragToRG", "AuftragToGS"}},
                   {"popAuftragMenue", "Aufträge", Band::Popup,
                    {"AuftragNew", "AuftragOpen", "AuftragTo", "AuftragPrint", "AuftragEMail", "AuftragPreview",
                     "AuftragRefresh"}},
                   {"popOPMenue", "Offene Posten", Band::Popup,
                    {"OPZahlungEingang", "OPPrint", "OPMail", "OPView", "OPRefresh"}},
                   {"popDruckMenue", "Druck Container", Band::Popup, {}, PrintContainer::ItemTools},
                   {"popNotizMenue", "Notizen", Band::Popup,
                    {"NotizNew", {"NotizOpen", "Notiz öffnen"}, "NotizDelete", "NotizRefresh"}},
                   {"tbAP", "Ansprechpartner", Band::Toolbar,
                    {"APNew", "APOpen", "APDelete", "APEMail", "APInternet", "APRefresh"}},
                   {"tbLA", "Lieferadressen", Band::Toolbar, {"LANew", "LAOpen", "LADelete", "LARefresh"}},
                   {"tbKassenBelege", "Kassenbelege", Band::Toolbar, {"KassenBelegOpen", "KassenBelegRefresh"}}}});

    // The order editor's tools wait for the order editor.
    if (!AuftragEditor::Current()) {
        // Visibility is decided here, while the bar is built. UpdateAuftragToolBar changes only
        // the enabled state, so enabling AuftragNew there does not bring the hidden tool back.
        for (const char *tool : {"AuftragNew", "AuftragTo", "AuftragOpen"})
            bar->Tools(tool)->setVisible(false);
    }
}

// Restores the picture size setting and then the last view. The view is opened as if its tool had
// been clicked, so the toolbars and the grid have to be built before this is called.
void frmKunden::LoadViewSettings()
{
    PassOver([this] {
        if (m_fenster)
            m_fenster->LoadPictureFit(QStringLiteral("KUNDEN"), QStringLiteral("ViewPictureResize"));
    });
    PassOver([this] {
        // The stored text is a tag of the view table, written by switchView.
        const QString view = gSystem->ReadProfileString(QStringLiteral("KUNDEN"), QStringLiteral("AktDetailView"), configIni());
        // The print queue is the fallback for a text that none of the branches below accepts. It
        // also stands in for "OP" and "Auftrag" when the user has no right to orders: the right is
        // looked up directly here, so the start does not run into the rights check in switchView.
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
        // Runs inside the PassOver call too, so the loading of the view is covered by it and not
        // just the reading of the setting.
        setDetailView(tool);
    });
}

// Takes the name of a tool, such as "FileNotiz", and not the tag "Notiz".
void frmKunden::setDetailView(const QString &viewTool)
{
    // Uses the click handler rather than a loader, so a view opened by the program takes the same
    // way as one opened by the user.
    mainToolBarDetail_Click(m_mainToolBarDetail->Tools(viewTool));
}

// Puts the bar into a state with no view marked and no view band visible. switchView calls it
// before it marks the new view, which saves it from knowing which view was there before.
void frmKunden::ResetDetailToolBar()
{
    for (const char *tool : {"FileNotiz", "FileDruckContainer", "FileOP", "FileAuftrag", "FileAP", "FileLA", "FileKassenBelege"})
        m_mainToolBarDetail->Tools(tool)->setChecked(false);
    // The band tbDefault is left out on purpose of this list's use: it carries the view tools
    // themselves and has to stay visible.
    for (const char *band : {"tbNotiz", "tbDruckContainer", "tbOP", "tbAuftrag", "tbAP", "tbLA", "tbKassenBelege"})
        m_mainToolBarDetail->Bands(band)->setVisible(false);
}

// Returns true when the tool was a view tool, even if the view was already showing or the right
// was refused, because the click is then dealt with. A switch runs in a fixed order: rights,
// toolbar, loading, main toolbar, and last the remembered setting.
bool frmKunden::switchView(platform::ui::CommandTool *tool)
{
    // The tool's name alone decides, so commands such as OPPrint leave here without any change to
    // the panel.
    const View *view = viewOfTool(tool->name());
    if (!view)
        return false;
    // The view shown already is not loaded again.
    if (m_sevDetail->tag() == QLatin1String(view->tag)) {
        // The click may have taken the check mark off the tool; the view is still showing, so the
        // mark is set again.
        tool->setChecked(true);
    } else {
        // Checked before anything is changed. With the notes showing and a click on FileOP without
        // the right, the Tag is still "Notiz", so FileOP loses its mark and the notes, their band
        // and the stored setting remain.
        if (view->needsAuftrag
            && !CheckRecht(Rechte::Auftrag, QStringLiteral("Aufträge bearbeiten..."), &m_main)) {
            // The toolbar marked the tool on the click; the view stays as it was.
            tool->setChecked(m_sevDetail->tag() == QLatin1String(view->tag));
            return true;
        }
        // The captions hold umlauts, as in "Aufträge", hence fromUtf8 where the plain ASCII keys
        // use fromLatin1.
        m_sevDetail->setCaption(QString::fromUtf8(view->gridCaption));
        // Has to come before the two lines below, since it would otherwise undo the new mark and
        // hide the new band.
        ResetDetailToolBar();
        tool->setChecked(true);
        m_mainToolBarDetail->Bands(view->band)->setVisible(true);
        // No view's row texts while the next view's rows load; each loader sets its Tag.
        m_sevDetail->setTag(QString());
        // The empty Tag set just before also makes bindFixedView see a change of view, so it
        // builds the columns anew instead of keeping those of the previous view.
        m_fenster->LoadDetailView(QString::fromLatin1(view->tag));
        // Marks exactly one main tool by comparing names: for the notes ViewNotiz becomes checked
        // and the other six become unchecked.
        for (const char *mainTool : {"ViewNotiz", "ViewPrintContainer", "ViewOP", "ViewAuftrag", "ViewAP", "ViewLA",
                                     "ViewKassenBelege"})
            m_mainToolBar->Tools(mainTool)
                ->setChecked(QLatin1String(mainTool) == QLatin1String(view->mainTool));
        // Set once more after the loading, so that the next click on the same tool finds the view
        // as showing whatever its loader did with the Tag.
        m_sevDetail->setTag(QString::fromLatin1(view->tag));
        // Not reached when the right is refused, so a refused view is not remembered.
        gSystem->WriteProfileString(QStringLiteral("KUNDEN"), QStringLiteral("AktDetailView"), QString::fromLatin1(view->tag),
                                    configIni());
    }
    // Bands were hidden and shown above, so the bar has to be laid out again.
    m_mainToolBarDetail->RecalcLayout();
    return true;
}

// ---- Tool rules of the views ------------------------------------------------------------------

void frmKunden::UpdateNotizToolBar()
{
    // A customer without notes leaves NotizNew and NotizRefresh on and the other two off.
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        enable(m_mainToolBarDetail, {"NotizNew", "NotizRefresh"}, true);
        enable(m_mainToolBarDetail, {"NotizOpen", "NotizDelete"}, rows);
        // Comes after the general rule and overrides it: without a customer in the grid there is
        // nobody a new note could belong to.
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
        // Contact persons follow the same two steps as the notes: on by default, then off again
        // below when the customer grid is empty.
        enable(m_mainToolBarDetail, {"APNew"}, true);
        // These act on the current contact person and need a row.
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
        // Editing and deleting need a delivery address in the list; LANew needs only a customer.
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
        // Every command here works on an existing invoice, so the row count alone decides.
        // OPRefresh and OPListe are left as they are, which keeps them usable on an empty list.
        enable(m_mainToolBarDetail, {"OPPrint", "OPView", "OPMail", "OPZahlungEingang"}, m_sevDetail->rowCount() > 0);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateOPToolBar"));
    }
}

// Sets the tools that depend on there being any order at all. Which document the current one can
// be carried into is decided per row in sevDetail_RowChange.
void frmKunden::UpdateAuftragToolBar()
{
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        enable(m_mainToolBarDetail, {"AuftragNew"}, true);
        enable(m_mainToolBarDetail, {"AuftragOpen", "AuftragTo", "AuftragPreview", "AuftragPrint", "AuftragEMail"}, rows);
        // This right narrows instead of widening: with it set, only AuftragNewAG and AuftragNewBS
        // remain in the popup for new orders, the same two types that LoadKundenAuftraege then
        // lists.
        if (gRechte[Rechte::AuftragSimply])
            enable(m_mainToolBarDetail, {"AuftragNewLS", "AuftragNewRG", "AuftragNewGS"}, false);
        // Must follow the line that enables AuftragNew, or an empty customer grid would still
        // offer a new order.
        if (m_sevKunden->rowCount() == 0)
            enable(m_mainToolBarDetail, {"AuftragNew"}, false);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateAuftragToolBar"));
    }
}

void frmKunden::UpdateKassenBelegeToolbar()
{
    try {
        // Asks for a row in both grids, since a receipt is opened for the current customer.
        enable(m_mainToolBarDetail, {"KassenBelegOpen"}, m_sevDetail->rowCount() > 0 && m_sevKunden->rowCount() > 0);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.UpdateKassenBelegeToolbar"));
    }
}

void frmKunden::UpdatePrintContainerToolBar()
{
    // The print queue's tools are defined by PrintContainer, which therefore also holds their
    // rules; m_printContainer has to be created before this is called.
    m_printContainer->UpdateToolBar();
}
