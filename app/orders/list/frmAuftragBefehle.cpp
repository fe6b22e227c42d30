// The order list's two toolbars: their bands, the commands of every tool, the tool rules after
// each load and row change, and the context menus.
#include "frmAuftrag.h"

#include "articles/paymentterms/frmZahlArten.h"
#include "common/AuftragEditor.h"
#include "common/AuftragStatus.h"
#include "common/AuftragZahlung.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/ListenTools.h"
#include "common/PassOver_p.h"
#include "orders/frmTextBaustein.h"
#include "orders/list/AuftragStornoRoutinen.h"
#include "orders/list/frmAuftragSammelRechnung.h"
#include "orders/list/frmMahnTexte.h"
#include "output/AuftragPrint.h"
#include "output/MainLabel.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "reports/KassenListenLeiste.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <BuchungStand.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// Caption of the notices and of the delete question in this unit. The "Zahldatum zurücksetzen"
// question has a caption of its own.
const QString Systemmeldung = QStringLiteral("Systemmeldung...");

// The single way the tool rules below switch a tool. The state belongs to the bar passed in:
// "FileSaveAs" exists on both bars, so each list greys out its own.
void enable(platform::ui::CommandBar *bar, const char *tool, bool on)
{
    PassOver([&] { bar->Tools(tool)->setEnabled(on); });
}

// The kind numbers of the document routines by the two letters ending a tool's key.
qint32 belegArt(const QString &key)
{
    // The position in this array is the number: "RG" gives 1, "AG" 2, "LS" 3, "BS" 4, "GS" 5.
    // NewAuftrag and AddToAuftrag test for 1 and 5 as plain numbers, so reordering the codes would
    // break those tests as well as the number handed to the editor.
    static const char *const codes[] = {"RG", "AG", "LS", "BS", "GS"};
    for (qint32 i = 0; i < 5; ++i) {
        // Only the end of the key counts, so "AuftragNewLS" and "AddToLS" both yield 3 and the two
        // families of tools share one table.
        if (key.endsWith(QLatin1String(codes[i])))
            return i + 1;
    }
    // No code matched. Callers treat 0 as "no kind" and return before creating a document.
    return 0;
}

// Reads a column of rs's current row as text, so callers check hasCurrent first. Column names are
// taken as Latin-1.
QString textOf(const std::shared_ptr<ado::Recordset> &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(rs->Fields(QString::fromLatin1(column)).Value());
}

} // namespace

// The first name of each tool is its key, and runCommand and runOPCommand branch on exactly that
// text; the other two are wording for the user. Renaming a key means changing its branch, the
// enable lists and every band that names it. The endings RG, AG, LS, BS and GS carry meaning too,
// because belegArt reads them. "EditResetZahlDatum" is placed in popAuftragMenue alone, which is
// why its state is worked out on the mouse press and not in UpdateToolBar.
void frmAuftrag::buildToolBars()
{
    using Band = platform::ui::CommandBand;
    platform::ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{nullptr,
                    {{"mnuFile", "&Datei", "&Datei"},
                     {"mnuEdit", "&Bearbeiten", "&Bearbeiten"},
                     {"mnuView", "&Ansicht", "&Ansicht"},
                     {"mnuExtras", "&Extras", "&Extras"},
                     {"FileNew", "Neuer Auftrag", "Neuer Auftrag"},
                     {"FileOpen", "Auftrag bearbeiten", "Auftrag bearbeiten"},
                     {"FileSaveAs", "Speichern unter", "Speichern unter"},
                     {"FilePrintRGBuch", "Rechnungsausgangsbuch drucken", "Rechnungsausgangsbuch drucken"},
                     {"FilePreview", "Vorschau", "Druckvorschau"},
                     {"FilePrint", "Auftrag drucken", "Auftrag drucken"},
                     {"FileEMail", "Auftrag per eMail", "Auftrag per eMail versenden"},
                     {"FilePageSetup", "Seite einrichten", "Seite einrichten"},
                     {"FileExit", "Auftragsverwaltung schließen", "Auftragsverwaltung schließen"},
                     {"ViewZeitraum", "Buchungszeitraum wählen", "Buchungszeitraum wählen"},
                     {"ViewListe", "Listeneinstellungen", "Listeneinstellungen"},
                     {"ViewRefresh", "Aktualisieren", "Aktualisieren"},
                     {"ExtraSammelRechnung", "Sammelrechnung aus Lieferschein erstellen",
                      "Sammelrechnung aus Lieferschein erstellen"},
                     {"ExtraTextBaustein", "Textbausteine", "Textbausteine"},
                     {"ExtraZahlArt", "Zahlungsbedingungen", "Zahlungsbedingungen"},
                     {"ExtraMahnTexte", "Mahntexte verwalten", "Mahntexte verwalten"},
                     {"EditAuftragTo", "Auftrag weiterführen", "Auftrag weiterführen"},
                     {"EditCopy", "Duplizieren", "Auftrag duplizeieren"},
                     {"EditStorno", "Stornieren", "Auftrag stornieren"},
                     {"EditDelete", "Löschen", "Auftrag löschen"},
                     {"EditResetZahlDatum", "Zahldatum zurücksetzen", "Zahldatum zurücksetzen"},
                     {"AuftragNewAG", "Angebot", "Angebot"},
                     {"AuftragNewBS", "Kunden Bestellung", "Kunden Bestellung"},
                     {"AuftragNewLS", "Lieferschein", "Lieferschein"},
                     {"AuftragNewRG", "Rechnung", "Rechnung"},
                     {"AuftragNewGS", "Gutschrift", "Gutschrift"},
                     {"PageSetupRGBuch", "Rechnungsausgangsbuch", "Rechnungsausgangsbuch"},
                     {"PageSetupOPListe", "Offene Posten Liste", "Offene Posten Liste"},
                     {"PageSetupMahnung", "Mahnung", "Mahnung"},
                     {"AddToBS", "Kunden Bestellung", "Kunden Bestellung"},
                     {"AddToLS", "Lieferschein", "Lieferschein"},
                     {"AddToRG", "Rechnung", "Rechnung"},
                     {"AddToGS", "Gutschrift", "Gutschrift"}},
                    ListenTools::DatabaseTools}},
         .subBands = {{"mnuFile", "popFile"}, {"mnuEdit", "popEdit"}, {"mnuView", "popView"}, {"mnuExtras", "popExtras"},
                      {"FileNew", "popNewAuftrag"}, {"FilePageSetup", "popPageSetup"},
                      {"EditAuftragTo", "popAuftragWeiterführen"}},
         .bands = {{"mnuDefault", "Standard", Band::MenuBar, {"mnuFile", "mnuEdit", "mnuView", "mnuExtras"}},
                   {"tbDefault", "Standard", Band::Toolbar,
                    {{"FileNew", "Neuer Auftrag"}, {"FileOpen", "Öffnen"}, {"ExtraSammelRechnung", "Sammelrechnung"},
                     {"EditAuftragTo", "Weiterführen"}, {"EditCopy", "Duplizieren"}, {"EditStorno", "Stornieren"},
                     {"FilePrint", "Drucken"}, {"FileEMail", "Auftrag per eMail"}, {"FilePreview", "Vorschau"},
                     {"ViewZeitraum", "Buchungszeitraum"}, "DatabaseFirst", "DatabasePrevious", "DatabaseNext",
                     "DatabaseLast", "ViewRefresh"}},
                   {"popFile", "Datei", Band::Popup,
                    {"FileNew", "FileOpen", "FileSaveAs", "FilePrintRGBuch", "FilePreview", "FilePrint", "FileEMail",
                     "FilePageSetup", "FileExit"}},
                   {"popView", "Ansicht", Band::Popup, {"ViewZeitraum", "ViewListe", "ViewRefresh"}},
                   {"popExtras", "Extras", Band::Popup,
                    {"ExtraSammelRechnung", "ExtraTextBaustein", "ExtraZahlArt", "ExtraMahnTexte"}},
                   {"popEdit", "Bearbeiten", Band::Popup, {"EditAuftragTo", "EditCopy", "EditStorno", "EditDelete"}},
                   {"popNewAuftrag", "Neuer Auftrag", Band::Popup,
                    {"AuftragNewAG", "AuftragNewBS", "AuftragNewLS", "AuftragNewRG", "AuftragNewGS"}},
                   {"popPageSetup", "Seite einrichten", Band::Popup,
                    {"PageSetupRGBuch", "PageSetupOPListe", "PageSetupMahnung"}},
                   {"popAuftragWeiterführen", "Weiterführen", Band::Popup, {"AddToBS", "AddToLS", "AddToRG", "AddToGS"}},
                   {"popAuftragMenue", "Auftrag", Band::Popup,
                    {"FileNew", "FileOpen", "EditAuftragTo", "EditCopy", "EditStorno", "EditDelete", "EditResetZahlDatum",
                     "FilePrint", "FileEMail", "FilePreview", "ViewZeitraum", "ViewRefresh"}}}});

    // A separate set of keys with its own dispatcher: "FileSaveAs" here ends in SaveOPListe, on
    // the main bar in SaveAuftragListe. "FilePrintMahnungCopie" is offered in the popup but not on
    // the toolbar.
    platform::ui::BuildCommandBar(
        m_mainToolBarOPListe,
        {.tools = {{nullptr,
                    {{"FileSaveAs", "Speichern unter", "Speichern unter"},
                     {"FileVerbuchen", "Zahlung verbuchen", "Zahlungseingang erfassen / Verbuchen"},
                     {"FilePrintMahnung", "Mahnung drucken", "Mahnung drucken"},
                     {"FilePrintMahnungCopie", "Kopie der Mahnung drucken", "Kopie der Mahnung drucken"},
                     {"FileEMailMahnung", "Mahnung per e-Mail", "Mahnung per e-Mail"},
                     {"FilePreviewMahnung", "Vorschau", "Vorschau der Mahnung"},
                     {"FilePrintOPListe", "OP Liste Drucken", "Offene Posten Liste drucken"},
                     {"FileListe", "Listeneinstellung", "Listeneinstellung"},
                     {"FileRefresh", "Aktualisieren", "Ansicht aktualisieren"}}}},
         .bands = {{"tbDefault", "Standard", Band::Toolbar,
                    {"FileSaveAs", "FileVerbuchen", "FilePrintMahnung", "FileEMailMahnung", "FilePreviewMahnung",
                     "FilePrintOPListe", "FileListe", "FileRefresh"}},
                   {"popOPMenue", "Offene Posten Liste", Band::Popup,
                    {"FileVerbuchen", "FilePrintMahnung", "FilePrintMahnungCopie", "FileEMailMahnung", "FilePreviewMahnung",
                     "FileSaveAs", "FileRefresh"}}}});
}

void frmAuftrag::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    // Errors are handled inside runCommand, so a caller that uses runCommand directly gets the
    // same reporting.
    if (tool)
        runCommand(tool->name());
}

// Unlike the main bar, the error handling and SetRechteTempUser sit here and not in runOPCommand.
// A new caller of runOPCommand has to bring both along.
void frmAuftrag::mainToolBarOPListe_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    // Copied before the command runs, so the error report below can name the command without
    // asking the tool again.
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        runOPCommand(key);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.mainToolBarOPListe - ") + key);
    }
}

// Dispatches a tool's key to its command. The families "AuftragNew" and "AddTo" are matched by
// their beginning and decoded later by belegArt; the rest are matched whole, apart from
// "PageSetup". A platform error from any branch ends in the one handler at the bottom.
void frmAuftrag::runCommand(const QString &key)
{
    try {
        // Runs before every command, and so ahead of each CheckRecht made in the branches below.
        SetRechteTempUser();
        if (key.startsWith(QLatin1String("AuftragNew"))) {
            NewAuftrag(key);
        } else if (key.startsWith(QLatin1String("AddTo"))) {
            AddToAuftrag(key);
        } else if (key == QLatin1String("FileOpen")) {
            FileOpen();
        } else if (key == QLatin1String("FileSaveAs")) {
            SaveAuftragListe();
        } else if (key == QLatin1String("FilePreview") || key == QLatin1String("FilePrint")
                   || key == QLatin1String("FileEMail")) {
            // GewaehlterBeleg reads fields of the current row, so an empty list has to be caught
            // first.
            if (!hasCurrent(RS_Auftrag))
                return;
            const auto beleg = GewaehlterBeleg();
            // GewaehlterBeleg has already told the user and re-read the list, so there is nothing
            // to add here.
            if (!beleg)
                return;
            {
                // Lives exactly as long as this block: it is in place for the output and gone
                // again before the list is re-read.
                MainLabelSwitch engineSwitch;
                PrintAuftrag(key == QLatin1String("FilePrint")     ? AuftragPrintType::Print
                             : key == QLatin1String("FilePreview") ? AuftragPrintType::Preview
                                                                   : AuftragPrintType::Mail,
                             beleg);
            }
            // Only a real print re-reads the list; preview and mail leave it as it stands.
            if (key == QLatin1String("FilePrint"))
                RequeryAuftraege();
        } else if (key == QLatin1String("FilePrintRGBuch")) {
            Print_RGBuch();
        } else if (key.startsWith(QLatin1String("PageSetup"))) {
            // One right covers all three templates, so a new "PageSetup" key is guarded without
            // further work.
            if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), &m_main))
                return;
            if (key == QLatin1String("PageSetupRGBuch"))
                PageSetup_RGBuch();
            else if (key == QLatin1String("PageSetupOPListe"))
                PageSetup_OPListe();
            else if (key == QLatin1String("PageSetupMahnung"))
                PageSetup_Mahnung();
        } else if (key == QLatin1String("FileExit")) {
            // Nothing of this object is used after this call on the way out of runCommand. Keep it
            // the last step of the branch, since the window is closing itself from its own
            // command.
            m_main.UnloadForm(this);
        } else if (key == QLatin1String("EditCopy")) {
            EditCopy();
        } else if (key == QLatin1String("EditStorno")) {
            AuftragStorno();
        } else if (key == QLatin1String("EditDelete")) {
            EditDelete();
        } else if (key == QLatin1String("EditResetZahlDatum")) {
            EditResetZahlDatum();
        } else if (key == QLatin1String("ViewZeitraum")) {
            // The order list is reloaded only when the choice was confirmed. The open items are
            // not tied to the period, so they are left alone.
            if (KassenListenLeiste::ChooseZeitraum(&m_main, m_szDatumVon, m_szDatumBis))
                LoadAuftraege();
        } else if (key == QLatin1String("ViewListe")) {
            m_liste->EditListe(&m_main);
        } else if (key == QLatin1String("ViewRefresh")) {
            // A full load, not RequeryAuftraege, which is the path that puts the list back on its
            // document.
            LoadAuftraege();
        } else if (key == QLatin1String("ExtraSammelRechnung")) {
            // Both lists are loaded whatever the dialog returned: a collective invoice is a new
            // document in the order list and can be a new open item below.
            frmAuftragSammelRechnung(&m_main).exec();
            LoadAuftraege();
            LoadOPListe();
        } else if (key == QLatin1String("ExtraTextBaustein")) {
            // Starts the dialog from an empty record, so nothing left in the global by an earlier
            // use carries over.
            gTextBaustein = TextBausteinRecord{};
            frmTextBaustein(&m_main).exec();
        } else if (key == QLatin1String("ExtraZahlArt")) {
            frmZahlArten(&m_main).exec();
        } else if (key == QLatin1String("ExtraMahnTexte")) {
            frmMahnTexte(&m_main).exec();
        } else {
            // What is left are the record tools, such as "DatabaseFirst" and "DatabaseNext". A
            // main bar key without a branch of its own lands here as well.
            ListenFenster::MoveRecord(m_sevAuftrag, key);
        }
    } catch (const platform::Error &e) {
        // No current record after a re-query emptied the list: nothing left to do.
        if (e.number() == 3021)
            return;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.mainToolBar_Click - ") + key);
    }
}

// Carries out a command of the open-items bar. A key without a branch does nothing, and errors
// pass up to mainToolBarOPListe_Click.
void frmAuftrag::runOPCommand(const QString &key)
{
    if (key == QLatin1String("FileVerbuchen")) {
        FileVerbuchen();
    } else if (key == QLatin1String("FileSaveAs")) {
        SaveOPListe();
    } else if (key == QLatin1String("FileListe")) {
        m_opListe->EditListe(&m_main);
    } else if (key == QLatin1String("FileRefresh")) {
        LoadOPListe();
    } else if (key == QLatin1String("FilePrintOPListe")) {
        Print_OPListe();
    } else if (key == QLatin1String("FilePrintMahnung") || key == QLatin1String("FilePrintMahnungCopie")
               || key == QLatin1String("FilePreviewMahnung") || key == QLatin1String("FileEMailMahnung")) {
        if (!hasCurrent(RS_OP))
            return;
        {
            MainLabelSwitch engineSwitch;
            // The two arguments come from the key: "FilePreviewMahnung" gives 1 and false,
            // "FileEMailMahnung" 2 and false, "FilePrintMahnung" 0 and false,
            // "FilePrintMahnungCopie" 0 and true.
            SetMahnung(key == QLatin1String("FilePreviewMahnung") ? 1 : key == QLatin1String("FileEMailMahnung") ? 2 : 0,
                       key == QLatin1String("FilePrintMahnungCopie"));
        }
        // The list shows the level as stored, and an invoice paid or cancelled meanwhile goes.
        RequeryOPListe();
    }
}

// Hands over to the free function of the same name; the leading :: is needed because the member
// would hide it. rs is dereferenced, so it must not be null. Being virtual, this is the one point
// through which the window's document output passes.
void frmAuftrag::PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs)
{
    ::PrintAuftrag(nPrintType, *rs);
}

// Opens the current document in the editor, or shows a preview when it may not be edited but may
// be looked at. Afterwards the lists are re-read so they show what was saved.
void frmAuftrag::FileOpen()
{
    if (!hasCurrent(RS_Auftrag))
        return;
    // Set by AuftragZumBearbeiten: on a refusal it decides between showing the preview and simply
    // stopping.
    bool vorschau = false;
    if (!mdlDezuzorurodu50::AuftragZumBearbeiten([this](const QString &column) { return RS_Auftrag->Fields(column).Value(); },
                                                 vorschau)) {
        if (vorschau)
            PrintAuftrag(AuftragPrintType::Preview, RS_Auftrag);
        return;
    }
    AuftragEditor *editor = AuftragEditor::Current();
    if (!editor)
        return;
    editor->OpenAuftrag(RS_Auftrag, false, false);
    // Taken before RequeryAuftraege, while the cursor is still where the editor left it. With no
    // current row the type stays empty and the open items are not re-read; they hold invoices and
    // credit notes only, so other types cannot change them.
    const QString typ = hasCurrent(RS_Auftrag) ? textOf(RS_Auftrag, "BelegTyp") : QString();
    if (typ == QLatin1String("RG") || typ == QLatin1String("GS"))
        RequeryOPListe();
    RequeryAuftraege();
}

void frmAuftrag::RefreshAfterCreate(qint32 buchungID)
{
    if (m_sevAuftrag->rowCount() == 0)
        LoadAuftraege();
    else
        RequeryAuftraege();
    // Find moves the grid to the new document; the row rules are then run explicitly so the
    // "AddTo" tools fit its type. For id 42 the condition reads "BuchungID=42". If the document is
    // not in the list, the list stays where the reload left it.
    if (buchungID != 0 && m_sevAuftrag->Find(QStringLiteral("BuchungID=%1").arg(buchungID)))
        sevAuftrag_RowChange(m_sevAuftrag->row());
}

// Makes an empty document of the kind in the key: "AuftragNewRG" asks the editor for kind 1, then
// both lists are refreshed. No row is needed, so this works on an empty list.
void frmAuftrag::NewAuftrag(const QString &key)
{
    AuftragEditor *editor = AuftragEditor::Current();
    const qint32 art = belegArt(key);
    if (!editor || art == 0)
        return;
    const qint32 id = editor->AddNewAuftrag(art, 0);
    RefreshAfterCreate(id);
    // Kinds 1 (RG) and 5 (GS) are the ones that appear among the open items; an offer, order or
    // delivery note leaves that list unchanged.
    if (art == 1 || art == 5)
        LoadOPListe();
}

// Continues the chosen document as another kind, for example an offer through "AddToRG" into an
// invoice. Which targets suit the source type is settled by sevAuftrag_RowChange through the
// enabled tools; it is not tested again here.
void frmAuftrag::AddToAuftrag(const QString &key)
{
    AuftragEditor *editor = AuftragEditor::Current();
    const qint32 art = belegArt(key);
    if (!editor || art == 0 || !hasCurrent(RS_Auftrag))
        return;
    const auto quelle = GewaehlterBeleg();
    if (!quelle)
        return;
    editor->AddToNewAuftrag(art, quelle);
    // No id is at hand for the new document, so 0 is passed and the list is not moved onto it.
    RefreshAfterCreate(0);
    if (art == 1 || art == 5)
        LoadOPListe();
}

void frmAuftrag::EditCopy()
{
    AuftragEditor *editor = AuftragEditor::Current();
    if (!editor || !hasCurrent(RS_Auftrag))
        return;
    const auto quelle = GewaehlterBeleg();
    if (!quelle)
        return;
    RefreshAfterCreate(editor->CopyAuftrag(quelle));
    // The copy's kind is not looked at here, so the open items are reloaded every time and not
    // just for kinds 1 and 5.
    LoadOPListe();
}

mdlDezuzorurodu50::BelegStand frmAuftrag::Gewaehlt(const std::shared_ptr<ado::Recordset> &rs) const
{
    // Copies the values out of the row. The result no longer depends on the cursor, so it still
    // names the same document after a question, a message or a re-query has moved the list.
    mdlDezuzorurodu50::BelegStand stand = mdlDezuzorurodu50::BelegStandAus(
        [&rs](const QString &column) { return mdlDezuzorurodu50::GetFieldValue(rs->Fields(column)); });
    // A mark of a document cancelled since binds nothing, whether or not the list shows it.
    stand.inBeleg = mdlDezuzorurodu50::BindendesZiel(stand.inBeleg);
    return stand;
}

// Needs a current row in RS_Auftrag. Returns null after telling the user and re-reading the list,
// so callers just test for null and leave.
std::shared_ptr<ado::Recordset> frmAuftrag::GewaehlterBeleg()
{
    const mdlDezuzorurodu50::BelegStand gewaehlt = Gewaehlt(RS_Auftrag);
    auto rs = std::make_shared<ado::Recordset>();
    // Has to be set before Open, which creates the cursor. The recordset is separate from
    // RS_Auftrag, so moving or re-reading the list does not shift the row being printed or copied.
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
             ado::adLockOptimistic, {ado::Variant(gewaehlt.buchungID)});
    if (!rs->Eof())
        return rs;
    // The text is built from two states: the one the list showed and the one stored now, which no
    // longer exists here.
    platform::ui::MsgBox(mdlDezuzorurodu50::BelegGeaendert(gewaehlt, mdlDezuzorurodu50::LeseBelegStand(gewaehlt.buchungID)),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
    RequeryAuftraege();
    return nullptr;
}

void frmAuftrag::EditDelete()
{
    // Deleting asks for the same right as cancelling. The right is tested first, so a user without
    // it gets that answer even on an empty list.
    if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Auftrag stornieren..."), &m_main) || !hasCurrent(RS_Auftrag))
        return;
    // The document chosen; whatever the list shows after the question, this one is deleted.
    const mdlDezuzorurodu50::BelegStand gewaehlt = Gewaehlt(RS_Auftrag);
    // Refusals by type or by a binding follow-up document come before the question, so nobody
    // confirms something that is then turned down. Gewaehlt has already cleared marks of cancelled
    // targets.
    if (const QString text = AuftragStornoRoutinen::LoeschVerweigerung(gewaehlt.typ, gewaehlt.inBeleg); !text.isEmpty()) {
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
        return;
    }
    // The second button, No, is the default, so pressing Enter by reflex deletes nothing.
    if (platform::ui::MsgBox(QStringLiteral("Möchten Sie %1 wirklich löschen?\r\n\r\n"
                                            "ACHTUNG: Dieser Auftrag wird in keinen Buchungen berücksichtigt!")
                                 .arg(mdlDezuzorurodu50::BelegName(gewaehlt)),
                             platform::ui::vbYesNo | platform::ui::vbExclamation | platform::ui::vbDefaultButton2, Systemmeldung)
        != platform::ui::vbYes)
        return;
    try {
        AuftragStornoRoutinen::LoescheAuftrag(gewaehlt);
    } catch (const platform::Error &e) {
        // A refusal raised during the deletion is shown as such; any other error goes to the
        // general report. Neither is rethrown, so the reloads below still run.
        if (!mdlDezuzorurodu50::ZeigeBelegVerweigerung(e))
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.mainToolBar_Click - EditDelete"));
    }
    // Runs after success, refusal and error alike, so that the lists show what is stored. The tool
    // rules follow the re-read because they depend on the row count.
    RequeryAuftraege();
    UpdateToolBar();
    LoadOPListe();
}

void frmAuftrag::EditResetZahlDatum()
{
    if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Auftrag stornieren..."), &m_main) || !hasCurrent(RS_Auftrag))
        return;
    const mdlDezuzorurodu50::BelegStand gewaehlt = Gewaehlt(RS_Auftrag);
    // An invoice paid at the register keeps its payment: the money is in the drawer, and the
    // register journal's cancellation is its way back.
    const auto verweigerung = [&gewaehlt] {
        // Two reasons in order: the document no longer matches what the list showed, then a
        // payment made at the register. An empty text means the reset may go ahead. Each call
        // reads the stored state anew, which is why it is asked twice, before the question and
        // inside the transaction.
        QString text = mdlDezuzorurodu50::BelegGeaendert(gewaehlt, mdlDezuzorurodu50::LeseBelegStand(gewaehlt.buchungID));
        if (text.isEmpty())
            text = AuftragStornoRoutinen::KassenZahlungVerweigerung(gewaehlt.buchungID, QStringLiteral("Zahldatum zurücksetzen"));
        return text;
    };
    const auto verweigert = [](const QString &text) {
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    };
    if (const QString text = verweigerung(); !text.isEmpty()) {
        verweigert(text);
        // The refusal may stem from a change made elsewhere, so the list is brought up to date
        // before leaving.
        RequeryAuftraege();
        return;
    }
    if (platform::ui::MsgBox(QStringLiteral("Möchten Sie das Zahldatum für %1 wirklich zurücksetzen?")
                                 .arg(mdlDezuzorurodu50::BelegName(gewaehlt)),
                             platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Datum zurücksetzen..."))
        != platform::ui::vbYes)
        return;
    // Declared outside the block so that the message appears after the guard is gone. No
    // transaction is held open while the user reads it.
    QString abgelehnt;
    {
        // Read again where the reset is written: the register may have taken the payment since,
        // another station cancelled or reset it.
        ado::TransactionGuard reset(*gConnection);
        abgelehnt = verweigerung();
        if (abgelehnt.isEmpty()) {
            // Stands in the same transaction as the UPDATE below, so both are committed together
            // or not at all.
            VyxRegeln::BuchungStand::KopfErsetzen(*gConnection, gewaehlt.buchungID, QDateTime::currentDateTime());
            // Payment date and booked flag are cleared in one statement and so cannot drift apart.
            // IsVerbucht is also what sevAuftrag_MouseDown looks at, so the reset tool is greyed
            // out for this invoice afterwards.
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlungEingang=NULL, IsVerbucht=? WHERE BuchungID=?;"),
                                 {ado::Variant(false), ado::Variant(gewaehlt.buchungID)});
            // Reached only without a refusal; otherwise the guard leaves its scope with nothing
            // written.
            reset.commit();
        }
    }
    if (!abgelehnt.isEmpty())
        verweigert(abgelehnt);
    RequeryAuftraege();
    LoadOPListe();
}

// Books a payment for the current open item. The lists are re-read only when SetAuftragInBuchung
// reports success, the order list because it shows the same invoice.
void frmAuftrag::FileVerbuchen()
{
    if (hasCurrent(RS_OP) && mdlDezuzorurodu50::SetAuftragInBuchung(RS_OP, &m_main)) {
        RequeryAuftraege();
        RequeryOPListe();
    }
    // Runs in every case: a booked payment can take the last item off the list, and the tools must
    // then be greyed out.
    UpdateOPToolBar();
}

// Depends on the row count and the simple mode, not on the type of the current row; that part
// belongs to sevAuftrag_RowChange.
void frmAuftrag::UpdateToolBar()
{
    const bool rows = m_sevAuftrag->rowCount() > 0;
    for (const char *tool : {"FileOpen", "FileSaveAs", "FilePreview", "FilePrint", "FileEMail", "EditAuftragTo", "EditDelete",
                             "EditCopy", "EditStorno"})
        enable(m_mainToolBar, tool, rows);
    // Must follow the loop above, since the later call wins: with rows present "FileSaveAs" was
    // just enabled and is switched off again here. "EditDelete" goes the other way and stays on
    // even for an empty list, where EditDelete itself stops at hasCurrent.
    if (gRechte[Rechte::AuftragSimply]) {
        for (const char *tool : {"AuftragNewLS", "AuftragNewRG", "AuftragNewGS", "FileSaveAs", "FilePrintRGBuch"})
            enable(m_mainToolBar, tool, false);
        enable(m_mainToolBar, "EditDelete", true);
    }
}

// Refresh and list settings are left out on purpose of the rule: they must work on an empty list,
// or it could not be filled again from this bar.
void frmAuftrag::UpdateOPToolBar()
{
    const bool rows = m_sevOPListe->rowCount() > 0;
    for (const char *tool : {"FilePrintOPListe", "FileVerbuchen", "FileSaveAs", "FilePrintMahnung", "FilePrintMahnungCopie",
                             "FileEMailMahnung", "FilePreviewMahnung"})
        enable(m_mainToolBarOPListe, tool, rows);
}

// The row number is not used; the type comes from the recordset's current row, so the cursor must
// already be on the new row. An offer can become BS, LS or RG, an order LS or RG, a delivery note
// RG, an invoice GS, a credit note nothing. In the simple mode only the step from offer to order
// remains.
void frmAuftrag::sevAuftrag_RowChange(int)
{
    // Stays empty without a current row, and an empty type disables all four tools.
    QString typ;
    PassOver([&] {
        if (hasCurrent(RS_Auftrag))
            typ = textOf(RS_Auftrag, "BelegTyp");
    });
    const bool simple = gRechte[Rechte::AuftragSimply];
    const bool ag = typ == QLatin1String("AG");
    const bool bs = typ == QLatin1String("BS");
    enable(m_mainToolBar, "AddToBS", ag);
    enable(m_mainToolBar, "AddToLS", (ag || bs) && !simple);
    enable(m_mainToolBar, "AddToRG", (ag || bs || typ == QLatin1String("LS")) && !simple);
    enable(m_mainToolBar, "AddToGS", typ == QLatin1String("RG") && !simple);
}

void frmAuftrag::sevAuftrag_MouseDown(int button, int, int, int)
{
    // 2 is the right button, the one that brings up the context menu; other presses leave the tool
    // as it is.
    if (button != 2)
        return;
    bool bezahlt = false;
    PassOver([&] {
        // Only an invoice marked as booked qualifies. Order matters: without a current row the
        // fields are not read, and bezahlt stays false.
        bezahlt = hasCurrent(RS_Auftrag) && textOf(RS_Auftrag, "BelegTyp") == QLatin1String("RG")
                  && mdlDezuzorurodu50::GetFieldValue(RS_Auftrag->Fields(QStringLiteral("IsVerbucht"))).toBool();
    });
    enable(m_mainToolBar, "EditResetZahlDatum", bezahlt);
}
