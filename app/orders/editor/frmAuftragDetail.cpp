// The order editor's window: set-up per document kind, the three pages and their fields,
// loading of head and lines, the page changes, and cancelling.
#include "frmAuftragDetail.h"

#include "common/BelegNummern.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/TouchInput.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Twips.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Drives a three-page wizard dialog on the one document that this global hands in and out. The
// constructor builds the widgets; Form_Load then fills them, the head fields from the caller's
// recordset and the grid from working lines kept on gOrderConnection. Paging forward validates,
// and leaving page 0 may already write number and discount to the stored head, so cancelling has
// to undo that. After such a write the stored document is read again, because changes made by
// other stations are recognised by comparing with that reading. bLoaded reports whether loading
// worked, and cancelling clears bOK for the caller.
AuftragDetailRecord gAuftragDetail;

namespace ui = platform::ui;

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

// What the window changes per document kind. The texts are UTF-8 and go through fromUtf8 in
// InitGUI; lieferDatum enables the delivery date field, while lieferAdresse shows or hides the
// address button altogether.
struct KindSetup
{
    const char *belegName;
    const char *belegNrCaption;
    const char *title;
    bool lieferDatum;
    bool lieferAdresse;
};

// Indexed directly by nBelegTyp, which counts from 1, so row 0 is an empty filler and the order of
// the rows must not change. Kind 3 picks the Lieferschein row, which has both the delivery date
// and the address button.
const KindSetup Kinds[] = {
    {"", "", "", false, false},
    {"Rechnung", "Rechnung Nr", "Rechnungs- und Kundendaten erfassen...", true, false},
    {"Angebot", "Angebot Nr", "Angebots- und Kundendaten erfassen...", false, false},
    {"Lieferschein", "Lieferschein Nr", "Lieferschein- und Kundendaten erfassen...", true, true},
    {"Bestellung", "Bestell Nr", "Bestell- und Kundendaten erfassen...", false, false},
    {"Gutschrift", "Gutschrift Nr", "Gutschrift- und Kundendaten erfassen...", true, false},
};

// Indexed by the pane number 0 to 2 and appended to szBelegName, hence the leading blank: an
// invoice on pane 1 reads "Rechnung - Seite 2 von 3...".
const char *const PageTexts[] = {" - Seite 1 von 3...", " - Seite 2 von 3...", " - Seite 3 von 3..."};

void info(const QString &text)
{
    ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, Systemmeldung);
}

// Creates one captioned field and appends it to the layout, so the order of the calls in
// BuildPages is the order on the screen. A maxLength of 0 leaves the control's own limit
// untouched. The object name repeats the member's name.
ui::CaptionEdit *field(QWidget *page, QLayout *layout, const char *name, const QString &caption, int maxLength = 0,
                       int format = ui::CaptionEdit::FormatText)
{
    auto *edit = new ui::CaptionEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    edit->setFormat(format);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    layout->addWidget(edit);
    return edit;
}

// Two columns of equal width appended to a page's layout, so that the design size shows every
// field whole.
std::pair<QVBoxLayout *, QVBoxLayout *> zweiSpalten(QVBoxLayout *page)
{
    auto *columns = new QHBoxLayout;
    page->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    return {left, right};
}

ui::Button *button(QWidget *parent, QLayout *layout, const char *name, const QString &caption)
{
    auto *b = new ui::Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

// A null or empty database value gives a blank field instead of an invalid date. The format has
// ten characters, which is also the length limit of the three date fields it fills.
QString dateText(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? QString() : value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Only builds the widgets; no document is read here, that is left to Form_Load. 11400 by 9000
// twips come to 760 by 600 pixels at 96 dpi, where a pixel is 15 twips.
frmAuftragDetail::frmAuftragDetail(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAuftragDetail"));
    setModal(true);
    BuildPages();
    // The design size; an empty window would never reach the screen.
    setMinimumSize(platform::ui::TwipsToPixels(QSize(11400, 9000)));
}

frmAuftragDetail::~frmAuftragDetail() = default;

// Runs once, from the constructor, and must create every widget before the connections at its end
// and before Form_Load touches them. Whatever depends on the document, such as captions per kind,
// enabled fields and list entries, is set later in InitGUI and LoadAuftragDaten.
void frmAuftragDetail::BuildPages()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    mainWizard = new VyxWizardControls::WizardCtl(this);
    mainWizard->setObjectName(QStringLiteral("mainWizard"));
    outer->addWidget(mainWizard);
    QVBoxLayout *layouts[3];
    for (int i = 0; i < 3; ++i) {
        wizPane[i] = new VyxWizardControls::WizardPane;
        wizPane[i]->setShowHeader(true);
        mainWizard->addPane(wizPane[i], i);
        layouts[i] = new QVBoxLayout(wizPane[i]);
        layouts[i]->setContentsMargins(16, 10, 16, 10);
    }
    mainWizard->setPanes(3);
    wizPane[0]->setHeaderDescription(QStringLiteral(
        "Geben Sie die Daten für den Kunden ein. Diese können vom Kundenstamm abweichen und werden nur für den "
        "aktuellen Auftrag verwendet. Sie können die Auftragsnummer sowie alle anderen Auftragsdaten frei vergeben."));
    wizPane[1]->setHeaderTitle(QStringLiteral("Artikeldaten erfassen..."));
    wizPane[1]->setHeaderDescription(QStringLiteral(
        "Geben Sie die gewünschte EAN / Artikel-Nr ein und bestätigen Sie mit ENTER. Alternativ können Sie die "
        "Schaltfläche neben der Artikel-Nr verwenden um einen Artikel zu suchen. Geänderte oder erfasste Artikel "
        "buchen Sie mit der Bestätigungstaste."));
    wizPane[2]->setHeaderTitle(QStringLiteral("Fertigstellen..."));
    wizPane[2]->setHeaderDescription(QStringLiteral(
        "Geben Sie für Ihren Auftrag einen Schlusstext ein oder wählen Sie den entsprechnenden Textbaustein. Je nach "
        "Auftragstyp können Sie das Zahlungsziel und Ihre Zahlungsbedingungen hinterlegen."));

    // Page 0: customer and head data, the address on the left, the document's data on the right.
    QWidget *p0 = wizPane[0];
    const auto [l0, r0] = zweiSpalten(layouts[0]);
    sevKundenNr = field(p0, l0, "sevKundenNr", QStringLiteral("Kunden-Nr."), 30);
    // The customer number is shown but cannot be typed over; it is filled from the head in
    // LoadAuftragDaten.
    sevKundenNr->setLocked(true);
    sevKundenNr->setAllowedChars(QStringLiteral("0123456789"));
    sevAnrede = field(p0, l0, "sevAnrede", QStringLiteral("Anrede"), 30);
    sevName = field(p0, l0, "sevName", QStringLiteral("Name"), 50);
    sevVorname = field(p0, l0, "sevVorname", QStringLiteral("Vorname"), 50);
    sevFirma = field(p0, l0, "sevFirma", QStringLiteral("Firma"), 100);
    sevAnsprechPartner = field(p0, l0, "sevAnsprechPartner", QStringLiteral("Ansprech Partner"), 100);
    sevZusatz = field(p0, l0, "sevZusatz", QStringLiteral("Zusatz"), 100);
    sevStrasse = field(p0, l0, "sevStrasse", QStringLiteral("Strasse"), 100);
    sevPLZ = field(p0, l0, "sevPLZ", QStringLiteral("PLZ"), 10);
    sevOrt = field(p0, l0, "sevOrt", QStringLiteral("Ort"), 100);
    sevLand = field(p0, l0, "sevLand", QStringLiteral("Land"), 100);
    sevEMail = field(p0, l0, "sevEMail", QStringLiteral("E-Mail"), 255);
    l0->addStretch();
    sevAuftragBeschreibung = field(p0, r0, "sevAuftragBeschreibung", QStringLiteral("Auftragsbeschr."));
    sevAuftragBeschreibung->setMultiLine(true);
    sevAuftragBeschreibung->setShowButton(true);
    cmdLieferAdresse = button(p0, r0, "cmdLieferAdresse", QStringLiteral("Verfügbare Lieferadressen"));
    auto *register0 = new QTabWidget(p0);
    register0->setObjectName(QStringLiteral("sevRegisterAuftrag"));
    auto *auftragsDaten = new QWidget(register0);
    auto *la = new QVBoxLayout(auftragsDaten);
    register0->addTab(auftragsDaten, QStringLiteral("Auftragsdaten..."));
    r0->addWidget(register0);
    r0->addStretch();
    // The caption stays blank here because InitGUI sets it per document kind. Nine digits allow at
    // most 999999999, which still fits the qint32 that CheckPage0 converts the number to.
    sevBelegNr = field(auftragsDaten, la, "sevBelegNr", QString(), 9, ui::CaptionEdit::FormatInteger);
    sevDatum = field(auftragsDaten, la, "sevDatum", QStringLiteral("Datum"), 10, ui::CaptionEdit::FormatDate);
    sevLieferDatum = field(auftragsDaten, la, "sevLieferDatum", QStringLiteral("Lieferdatum"), 10,
                           ui::CaptionEdit::FormatDate);
    sevProjektNr = field(auftragsDaten, la, "sevProjektNr", QStringLiteral("Projekt Nr"), 30);
    // Two characters without decimals, so a typed discount ends at 99 percent.
    sevKundenRabatt = field(auftragsDaten, la, "sevKundenRabatt", QStringLiteral("Kundenrabatt"), 2,
                            ui::CaptionEdit::FormatNumber);
    sevKundenRabatt->setDecimals(0);
    sevKundenRabatt->setUnitText(QStringLiteral("%"));
    sevPreisGruppe = field(auftragsDaten, la, "sevPreisGruppe", QStringLiteral("Preisgruppe"));
    // Pick-only, because LoadAuftragDaten selects the price group by list index; the three entries
    // are added by InitGUI, which therefore has to run first.
    sevPreisGruppe->setListStyle(ui::CaptionEdit::ListPickOnly);

    // Page 1: positions.
    QWidget *p1 = wizPane[1];
    QLayout *l1 = layouts[1];
    auto *toolBar = new QWidget(p1);
    toolBar->setObjectName(QStringLiteral("sspToolBar"));
    auto *lt = new QHBoxLayout(toolBar);
    lt->setContentsMargins(0, 0, 0, 0);
    mainToolBar = new ui::CommandBar(toolBar);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    ui::BuildCommandBar(mainToolBar,
                        {.tools = {{"Datei",
                                    {{"FileDelete", "Löschen", "Position löschen"},
                                     {"FileEdit", "Bearbeiten", "Position bearbeiten"},
                                     {"FileDiverses", "Manueller Artikel", "Manueller Artikel"},
                                     {"FileUp", "Verschieben", "Position nach oben verschieben"},
                                     {"FileDown", "Verschieben", "Position nach unten verschieben"},
                                     {"FileStatikCaption", "Gesamtbetrag"},
                                     {"FileStatikGesamt", "0,00"}}}},
                         .bands = {{"tbDefault", "Standard", ui::CommandBand::Toolbar,
                                    {"FileDelete", "FileEdit", "FileDiverses", "FileUp", "FileDown",
                                     {"FileStatikCaption", nullptr, true}, "FileStatikGesamt"}}}});
    lt->addWidget(mainToolBar);
    l1->addWidget(toolBar);
    sevArtikel = new ui::DataGrid(p1);
    sevArtikel->setObjectName(QStringLiteral("sevArtikel"));
    sevArtikel->setShowCaption(true);
    l1->addWidget(sevArtikel);
    sevRegisterInfo = new QTabWidget(p1);
    sevRegisterInfo->setObjectName(QStringLiteral("sevRegisterInfo"));
    lblInfo = new QLabel(sevRegisterInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    sevRegisterInfo->addTab(lblInfo, QStringLiteral("Buchungshinweise..."));
    l1->addWidget(sevRegisterInfo);
    // The position entry: the article and its price on the left, its texts on the right.
    const auto [e1, t1] = zweiSpalten(layouts[1]);
    // The entry fields land below the tool bar, the grid and the hint tab, since their columns
    // were appended to the page's layout after those. ShowPositionEdit shows most of them just
    // while a position is being entered.
    sevEAN = field(p1, e1, "sevEAN", QStringLiteral("EAN / Artikel-Nr"), 30);
    sevEAN->setShowButton(true);
    sevBezeichnung = field(p1, e1, "sevBezeichnung", QStringLiteral("Bezeichnung"), 100);
    sevMenge = field(p1, e1, "sevMenge", QStringLiteral("Menge"), 0, ui::CaptionEdit::FormatNumber);
    sevMenge->setDecimals(3);
    sevEinheit = field(p1, e1, "sevEinheit", QStringLiteral("Einheit"), 20);
    sevEinheit->setListStyle(ui::CaptionEdit::ListEditable);
    sevSteuerSatz = field(p1, e1, "sevSteuerSatz", QStringLiteral("St-Satz"), 0, ui::CaptionEdit::FormatPercent);
    sevVKPreis = field(p1, e1, "sevVKPreis", QStringLiteral("Preis"), 0, ui::CaptionEdit::FormatNumber);
    sevVKPreis->setDecimals(3);
    sevVKPreis->setShowButton(true);
    sevRabatt = field(p1, e1, "sevRabatt", QStringLiteral("Rabatt"), 0, ui::CaptionEdit::FormatPercent);
    e1->addStretch();
    sevZusatz1 = field(p1, t1, "sevZusatz1", QStringLiteral("Zusatz 1"), 50);
    sevZusatz2 = field(p1, t1, "sevZusatz2", QStringLiteral("Zusatz 2"), 50);
    sevZusatz3 = field(p1, t1, "sevZusatz3", QStringLiteral("Zusatz 3"), 50);
    sevLangText = field(p1, t1, "sevLangText", QStringLiteral("Langtext"));
    sevLangText->setMultiLine(true);
    sevSerienNummer = field(p1, t1, "sevSerienNummer", QStringLiteral("Serien Nr"), 100);
    t1->addStretch();
    auto *entryButtons = new QHBoxLayout;
    l1->addItem(entryButtons);
    cmdAddArtikel = button(p1, entryButtons, "cmdAddArtikel", QStringLiteral("Übernehmen"));
    cmdCancelArtikel = button(p1, entryButtons, "cmdCancelArtikel", QStringLiteral("Verwerfen"));

    // Page 2: closing text, delivery, payment and totals.
    QWidget *p2 = wizPane[2];
    QLayout *l2 = layouts[2];
    sevSchlussText = field(p2, l2, "sevSchlussText", QStringLiteral("Schlusstext"));
    sevSchlussText->setMultiLine(true);
    sevSchlussText->setShowButton(true);
    sevLieferArt = field(p2, l2, "sevLieferArt", QStringLiteral("Lieferart"), 30);
    sevZahlungsBedingung = field(p2, l2, "sevZahlungsBedingung", QStringLiteral("Zahlungsbedingung"), 50);
    sevZahlungsBedingung->setListStyle(ui::CaptionEdit::ListPickOnly);
    sevZahlungBis = field(p2, l2, "sevZahlungBis", QStringLiteral("Zahlung bis"), 10, ui::CaptionEdit::FormatDate);
    lblZahlungsBedingung = new QLabel(p2);
    lblZahlungsBedingung->setObjectName(QStringLiteral("lblZahlungsBedingung"));
    lblZahlungsBedingung->setWordWrap(true);
    l2->addWidget(lblZahlungsBedingung);
    sevGesamtNetto = field(p2, l2, "sevGesamtNetto", QStringLiteral("Nettobetrag"), 0, ui::CaptionEdit::FormatCurrency);
    sevGesamtUst = field(p2, l2, "sevGesamtUst", QStringLiteral("enthaltene Umsatzsteuer"), 0,
                         ui::CaptionEdit::FormatCurrency);
    sevGesamtBrutto = field(p2, l2, "sevGesamtBrutto", QStringLiteral("Bruttobetrag"), 0,
                            ui::CaptionEdit::FormatCurrency);
    // The totals are results for display, so the user cannot change them.
    for (ui::CaptionEdit *summe : {sevGesamtNetto, sevGesamtUst, sevGesamtBrutto}) {
        summe->setEnabled(false);
        summe->setAlignment(1);
    }
    sevRegisterSteuerInfo = new QTabWidget(p2);
    sevRegisterSteuerInfo->setObjectName(QStringLiteral("sevRegisterSteuerInfo"));
    lblSteuerInfo = new QLabel(sevRegisterSteuerInfo);
    lblSteuerInfo->setObjectName(QStringLiteral("lblSteuerInfo"));
    lblSteuerInfo->setWordWrap(true);
    sevRegisterSteuerInfo->addTab(lblSteuerInfo, QStringLiteral("Umsatzsteuerinfo..."));
    l2->addWidget(sevRegisterSteuerInfo);

    // A child of the dialog itself and in no layout, so no page decides where it sits. The paging
    // and tool bar handlers hide it before they do anything else.
    cmdKelvane = new ui::Button(this);
    cmdKelvane->setObjectName(QStringLiteral("cmdKelvane"));
    cmdKelvane->hide();

    connect(mainWizard, &VyxWizardControls::WizardCtl::NextClick, this, &frmAuftragDetail::mainWizard_NextClick);
    connect(mainWizard, &VyxWizardControls::WizardCtl::PreviousClick, this,
            &frmAuftragDetail::mainWizard_PreviousClick);
    connect(mainWizard, &VyxWizardControls::WizardCtl::CloseClick, this, &frmAuftragDetail::mainWizard_CloseClick);
    connect(mainWizard, &VyxWizardControls::WizardCtl::FinishClick, this, &frmAuftragDetail::mainWizard_FinishClick);
    // The signal's first argument is dropped; the handler works on the loaded row alone.
    connect(sevArtikel, &ui::DataGrid::RowLoaded, this,
            [this](int, ui::LoadedRow &row) { sevArtikel_RowLoaded(row); });
    connect(cmdAddArtikel, &QPushButton::clicked, this, &frmAuftragDetail::cmdAddArtikel_Click);
    connect(cmdCancelArtikel, &QPushButton::clicked, this, &frmAuftragDetail::cmdCancelArtikel_Click);
    connect(mainToolBar, &ui::CommandBar::ToolClick, this,
            [this](ui::CommandTool *tool) { mainToolBar_Click(tool->name()); });
    SetupFelder();
    // 13 is the Enter key. The key arrives by reference, and setting it to 0 consumes it before
    // the article search starts, so that the field does not handle Enter as well.
    connect(sevEAN, &ui::CaptionEdit::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            FindArtikel(sevEAN->text());
        }
    });
    connect(sevZahlungsBedingung, &ui::CaptionEdit::Change, this, &frmAuftragDetail::UpdateZahlungsBedingung);
    // Without the pane check, filling the date in LoadAuftragDaten, while the first page is
    // showing, could already start the recalculation of the payment terms.
    connect(sevZahlungBis, &ui::CaptionEdit::Change, this, [this] {
        if (mainWizard->PaneNumber() == 2)
            UpdateZahlungsBedingung();
    });
}

// Resets what an earlier run may have left, then loads in a fixed order: InitGUI fills the lists
// before LoadAuftragDaten selects in them. bLoaded starts false and turns true only when
// LoadAuftragDaten returned true, so every failure on the way leaves the editor marked as not
// loaded.
void frmAuftragDetail::Form_Load()
{
    // The collection counts from 1, so removing item 1 until none is left empties it.
    while (colBuchung.Count() > 0)
        colBuchung.Remove(1);
    nBuchungID = 0;
    gAuftragDetail.bLoaded = false;
    // Drops the remembered content first, so that a load failing early cannot leave the reading of
    // a previous document behind.
    MerkeInhalt({});
    try {
        gFirmenDaten->Requery();
        InitGUI();
        LoadSQLAuftragDetailFieldList();
        if (LoadAuftragDaten())
            gAuftragDetail.bLoaded = true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.Load"));
    }
}

// Prepares everything that does not need the head row. Steps that read company data or lists are
// wrapped one by one, so a missing list file, for instance, costs that list and not the whole
// editor.
void frmAuftragDetail::InitGUI()
{
    // Each step on its own: a failing one is skipped.
    const auto step = [](const auto &work) {
        try {
            work();
        } catch (const platform::Error &) {
        }
    };
    cmdKelvane->hide();
    // Cleared before filling, because otherwise a second load of the same window would list the
    // three groups twice.
    sevPreisGruppe->ClearList();
    for (const char *entry : {"Preisgruppe 1", "Preisgruppe 2", "Preisgruppe 3"})
        sevPreisGruppe->AddItem(QString::fromLatin1(entry));
    lblInfo->setText(
        QStringLiteral("Geben Sie die gewünschte Artikel- oder EAN Nummer ein und klicken Sie auf ENTER. Alternativ "
                       "können Sie mit einem Klick auf die Suchen Schaltfläche den gewünschten Artikel auswählen.\n\n"
                       "Bereits gebuchte Positionen lassen sich mit einem Klick auf 'Position bearbeiten' ändern.\n\n"
                       "Falls Sie Artikel buchen möchten die nicht in Ihren Stammdaten eingepflegt sind, klicken Sie "
                       "einfach auf 'Manueller Artikel'."));
    step([this] {
        // VKBrutto equal to 0 means net; any other value shows the gross caption.
        const ado::Variant brutto = mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto")));
        sevArtikel->setCaption(brutto.toDouble() == 0 ? QStringLiteral("Auftragsbearbeitung erfolgt in Netto")
                                                      : QStringLiteral("Auftragsbearbeitung erfolgt in Brutto"));
    });
    lblSteuerInfo->setText(QStringLiteral(
        "Diesr Auftrag wurde steuerfrei erstellt. Bitte achten Sie darauf, dass im Schlusstext ein entsprechender "
        "Vermerk zur Steuerbefreiung einthalten ist.\n\nZ.B. Umsatzsteuerfrei nach §4 Nr. 1(a) UStG"));
    step([this] { LoadEinheiten(); });
    step([this] { sevLieferArt->SetValueList(gDatabasePath + QStringLiteral("Lieferarten.dat"), QStringLiteral("Lieferarten")); });
    step([this] { LoadZahlArten(); });

    const int kind = gAuftragDetail.nBelegTyp;
    // A kind outside 1 to 5 would index past the table or hit the filler row; it leaves name,
    // captions and field states as they were.
    if (kind >= 1 && kind <= 5) {
        const KindSetup &k = Kinds[kind];
        szBelegName = QString::fromUtf8(k.belegName);
        sevBelegNr->setCaption(QString::fromUtf8(k.belegNrCaption));
        wizPane[0]->setHeaderTitle(QString::fromUtf8(k.title));
        sevLieferDatum->setEnabled(k.lieferDatum);
        cmdLieferAdresse->setVisible(k.lieferAdresse);
    }
    sevZahlungBis->setVisible(true);
    sevZahlungsBedingung->setVisible(true);
    lblZahlungsBedingung->setVisible(true);
    // Back to the first page before the title is set, so that page and title agree. The title also
    // needs szBelegName, which was set just above.
    mainWizard->Reset();
    SetWindowTitleForPage(0);
}

// page must be 0 to 2, as it indexes PageTexts without a check; the callers pass the pane they
// have just moved to.
void frmAuftragDetail::SetWindowTitleForPage(int page)
{
    setWindowTitle(szBelegName + QString::fromLatin1(PageTexts[page]));
}

// Fills the pages from the row under the cursor of gAuftragDetail.rsAuftrag. False means that
// nothing usable was loaded: rsAuftragDetail is then released, and Form_Load leaves bLoaded unset.
bool frmAuftragDetail::LoadAuftragDaten()
{
    try {
        // This is the caller's own recordset, not a copy. CheckPage0 and RestoreHead later write
        // through the same cursor, so it must stay on this document for as long as the editor is
        // open.
        ado::Recordset &head = *gAuftragDetail.rsAuftrag;
        const auto wert = [&head](const char *column) {
            return mdlDezuzorurodu50::GetFieldValue(head.Fields(QString::fromLatin1(column)));
        };
        // Needed first: the state and the content of the stored document are read by this key, and
        // IsBelegNrFrei excludes the document by it.
        nBuchungID = wert("BuchungID").toInt();
        // State and content together are what RestoreHead later compares with the database to see
        // whether another station has touched the document.
        m_geladen = mdlDezuzorurodu50::LeseBelegStand(nBuchungID);
        // Read before the lines are copied: a save elsewhere in between makes the stored
        // document differ from this, and Finish is refused rather than overwriting it.
        MerkeInhalt(mdlDezuzorurodu50::LeseBelegInhalt(nBuchungID));
        // For a document carried forward, the two lists belong together by position: line set i is
        // what was copied from source i.
        m_quellen = mdlDezuzorurodu50::LeseQuellen(gAuftragDetail.SourceBuchungIDs, gAuftragDetail.SourceZeilen);
        const std::pair<ui::CaptionEdit *, const char *> texte[] = {
            {sevKundenNr, "KundenNr"}, {sevAnrede, "Anrede"}, {sevName, "Name"}, {sevVorname, "Vorname"},
            {sevFirma, "Firma"}, {sevAnsprechPartner, "AnsprechPartner"}, {sevZusatz, "Zusatz"},
            {sevStrasse, "Strasse"}, {sevPLZ, "PLZ"}, {sevOrt, "Ort"}, {sevLand, "Land"}, {sevEMail, "EMail"},
            {sevAuftragBeschreibung, "Beschreibung"}, {sevBelegNr, "BelegNr"}, {sevProjektNr, "ProjektNr"},
            {sevKundenRabatt, "KundenRabatt"}, {sevSchlussText, "SchlussText"}, {sevLieferArt, "LieferArt"}};
        for (const auto &[edit, column] : texte)
            edit->setText(mdlDezuzorurodu50::TextOf(wert(column)));
        sevDatum->setText(dateText(head.Fields(QStringLiteral("Datum")).Value()));
        sevLieferDatum->setText(dateText(head.Fields(QStringLiteral("LieferDatum")).Value()));
        sevZahlungBis->setText(dateText(head.Fields(QStringLiteral("ZahlungBis")).Value()));
        // A price group outside 1 to 3 shows the first.
        const qint32 preisGruppe = wert("PreisGruppe").toInt();
        // The stored group counts from 1 and the list from 0, so group 3 selects index 2, while 0
        // or 7 fall back to index 0.
        sevPreisGruppe->setListIndex(preisGruppe >= 1 && preisGruppe <= 3 ? preisGruppe - 1 : 0);
        // Number and discount are the two head values page 0 may write before Finish. They are
        // kept as the database delivered them, not as the fields show them, so that RestoreHead
        // can put back exactly these values.
        m_loadedBelegNr = head.Fields(QStringLiteral("BelegNr")).Value().toQVariant();
        m_loadedKundenRabatt = head.Fields(QStringLiteral("KundenRabatt")).Value().toQVariant();

        // On a tax-free document the rate cannot be edited, and the unit text beside the field
        // says why.
        const bool steuerBar = wert("IsSteuerBar").toBool();
        sevSteuerSatz->setEnabled(steuerBar);
        sevSteuerSatz->setUnitText(steuerBar ? QString() : QStringLiteral("Gesp. - Steuerfreie Umsätze"));

        // The lines must be copied before the grid is bound and the total is computed, since both
        // work on rsAuftragDetail. If copying fails, no half-filled recordset is kept.
        if (!CopyBuchungDetail()) {
            rsAuftragDetail.reset();
            return false;
        }
        sevArtikel->setDataSource(rsAuftragDetail);
        sevArtikel->Refresh();
        UpdateGesamtBetrag();
        // The caller decides whether the number may be changed; with the field disabled,
        // CheckPage0 finds the number unchanged.
        sevBelegNr->setEnabled(gAuftragDetail.bBelegNrEdit);
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.LoadAuftragDaten"));
        rsAuftragDetail.reset();
        return false;
    }
}

// Switches page 1 between entering a position (bShow) and browsing the lines. m_entryMode records
// the state, and the paging handlers refuse to leave the page while it is set. bNeu is kept in
// tPosition; for the article field it matters only when bShow is false, since an open entry
// disables that field anyway.
void frmAuftragDetail::ShowPositionEdit(bool bNeu, bool bShow)
{
    tPosition.bNeu = bNeu;
    m_entryMode = bShow;
    sevEAN->setEnabled(!bNeu);
    const QList<QWidget *> entry = {sevMenge,  sevEinheit, sevSteuerSatz, sevVKPreis, sevRabatt,  cmdAddArtikel,
                                    cmdCancelArtikel, sevBezeichnung, sevLangText, sevZusatz1, sevZusatz2, sevZusatz3};
    // Editing, deleting and moving need a line to work on, so with an empty order only the manual
    // article stays available.
    const bool rows = rsAuftragDetail && rsAuftragDetail->RecordCount() > 0;
    if (bShow) {
        sevRegisterInfo->hide();
        sevEAN->setEnabled(false);
        for (QWidget *w : entry)
            w->show();
        const int kind = gAuftragDetail.nBelegTyp;
        // The serial number is offered for invoice (1), delivery note (3) and credit note (5), not
        // for quotation (2) and purchase order (4).
        sevSerienNummer->setVisible(kind == 1 || kind == 3 || kind == 5);
        for (const char *tool : {"FileDiverses", "FileEdit", "FileDelete", "FileUp", "FileDown"})
            mainToolBar->Tools(tool)->setEnabled(false);
        // With grid and line tools disabled, the user cannot move to another line while one is
        // being entered.
        sevArtikel->setEnabled(false);
        // Only after the fields were shown, because a hidden widget cannot take the focus.
        sevMenge->SetFocus();
    } else {
        sevRegisterInfo->show();
        for (QWidget *w : entry)
            w->hide();
        sevSerienNummer->hide();
        mainToolBar->Tools(QStringLiteral("FileDiverses"))->setEnabled(true);
        for (const char *tool : {"FileEdit", "FileDelete", "FileUp", "FileDown"})
            mainToolBar->Tools(tool)->setEnabled(rows);
        sevArtikel->setEnabled(true);
        // Everything typed is dropped on closing the entry, so the next one does not start with
        // leftovers. The numeric fields below get "0" rather than a blank.
        for (ui::CaptionEdit *e : {sevEAN, sevMenge, sevEinheit, sevBezeichnung, sevLangText, sevSerienNummer,
                                   sevZusatz1, sevZusatz2, sevZusatz3})
            e->setText(QString());
        for (ui::CaptionEdit *e : {sevSteuerSatz, sevVKPreis, sevRabatt})
            e->setText(QStringLiteral("0"));
        sevVKPreis->setUnitText(QString());
        sevRabatt->setUnitText(QString());
        sevEAN->SetFocus();
    }
}

// Numbers are unique per document kind: an invoice 1001 does not block a quotation 1001. The
// document itself is left out of the count, so its own number is not reported as taken. A failing
// query answers false, so a number that could not be checked is not given out.
bool frmAuftragDetail::IsBelegNrFrei(qint32 belegNr) const
{
    try {
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp=? AND BelegNr=? AND BuchungID<>?;"),
            {ado::Variant(mdlDezuzorurodu50::GetBelegTypCode(gAuftragDetail.nBelegTyp)), ado::Variant(belegNr),
             ado::Variant(nBuchungID)});
        return !rs->Eof() && rs->Fields(0).Value().toLongLong() == 0;
    } catch (const platform::Error &) {
        return false;
    }
}

// Validates page 0 and stores a changed number or discount at once, in the caller's head
// recordset; the other fields are only checked here. False keeps the user on the page, with a
// message shown and, for a refused input, the focus on the field concerned.
bool frmAuftragDetail::CheckPage0()
{
    const auto leer = [](ui::CaptionEdit *e) { return e->text().trimmed().isEmpty(); };
    const auto refuse = [](const QString &text, ui::CaptionEdit *focus) {
        info(text);
        focus->SetFocus();
        return false;
    };
    if (leer(sevName) && leer(sevFirma))
        return refuse(QStringLiteral("Sie müssen einen Namen oder Firma eingeben."), sevName);
    if (leer(sevStrasse))
        return refuse(QStringLiteral("Sie müssen eine Strasse eingeben."), sevStrasse);
    if (leer(sevPLZ))
        return refuse(QStringLiteral("Sie müssen eine Postleitzahl eingeben."), sevPLZ);
    if (leer(sevOrt))
        return refuse(QStringLiteral("Sie müssen einen Ort eingeben."), sevOrt);
    const QString gueltigesDatum = QStringLiteral("Sie müssen ein gültiges Datum eingeben.");
    if (sevDatum->value().isNull())
        return refuse(gueltigesDatum, sevDatum);
    // The delivery date may stay blank, but text that does not form a date is refused.
    if (!leer(sevLieferDatum) && sevLieferDatum->value().isNull())
        return refuse(gueltigesDatum, sevLieferDatum);

    ado::Recordset &head = *gAuftragDetail.rsAuftrag;
    const qint32 gespeichert = mdlDezuzorurodu50::GetFieldValue(head.Fields(QStringLiteral("BelegNr"))).toInt();
    // A blank number counts as 0. With 1001 stored, clearing the field gives 0, which differs from
    // 1001 and is below 1, so it is refused with the request for a number.
    const std::optional<qint32> nummer = sevBelegNr->text().trimmed().isEmpty()
                                             ? std::optional<qint32>(0)
                                             : std::optional<qint32>(sevBelegNr->value().toInt());
    const double rabatt = sevKundenRabatt->value().isNull() ? 0.0 : sevKundenRabatt->value().toDouble();
    const double rabattGespeichert =
        mdlDezuzorurodu50::GetFieldValue(head.Fields(QStringLiteral("KundenRabatt"))).toDouble();
    const bool nummerNeu = *nummer != gespeichert;
    if (nummerNeu && *nummer < 1)
        return refuse(QStringLiteral("Sie müssen eine Beleg Nummer eingeben."), sevBelegNr);
    // Nothing to write, so no transaction is opened and the lock that other stations wait for is
    // not taken.
    if (!nummerNeu && rabatt == rabattGespeichert)
        return true;
    try {
        // The check and the write under the numbering lock, so another station cannot take the
        // number between them.
        ado::TransactionGuard transaction(*gConnection);
        // A text from Verweigerung is a reason not to write. Here and below, the transaction is
        // ended before the message appears; otherwise the lock would be held until the user closes
        // the box.
        if (const QString text = Verweigerung(); !text.isEmpty()) {
            transaction.commit();
            return refuse(text, sevBelegNr);
        }
        if (nummerNeu && !IsBelegNrFrei(*nummer)) {
            transaction.commit();
            return refuse(QStringLiteral("Diese Beleg Nummer ist bereits vergeben."), sevBelegNr);
        }
        if (nummerNeu)
            head.Fields(QStringLiteral("BelegNr")).setValue(ado::Variant(*nummer));
        head.Fields(QStringLiteral("KundenRabatt")).setValue(ado::Variant(rabatt));
        head.Update();
        // Read inside the transaction, so the result is the document with just this write and
        // nothing another station adds after the commit.
        const mdlDezuzorurodu50::BelegInhalt geschrieben = mdlDezuzorurodu50::LeseBelegInhalt(nBuchungID);
        transaction.commit();
        // Set only after the commit succeeded. From here on RestoreHead has something to undo, and
        // the content just remembered keeps it from mistaking this write for that of another
        // station.
        m_headChanged = true;
        MerkeInhalt(geschrieben);
    } catch (const platform::Error &e) {
        // Drops the values that were set but not stored; otherwise they would stay pending in the
        // caller's recordset and could go out with its next update.
        if (head.EditMode() != ado::adEditNone)
            head.CancelUpdate();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.mainWizard_NextClick"));
        return false;
    }
    return true;
}

// The wizard only reports the click; the page turns when NextPane is called here, so every early
// return keeps the user where he is. The last pane has no branch, as it ends through FinishClick.
void frmAuftragDetail::mainWizard_NextClick(qint16 nAktPane)
{
    mdlDezuzorurodu50::HideKelvaneButton(cmdKelvane, this);
    if (nAktPane == 0) {
        if (!CheckPage0())
            return;
        // The entry is closed before the page appears. The focus is set once more after NextPane,
        // because the article field was still on a hidden page when ShowPositionEdit tried.
        ShowPositionEdit(false, false);
        mainWizard->NextPane();
        sevEAN->SetFocus();
        SetWindowTitleForPage(1);
    } else if (nAktPane == 1) {
        if (m_entryMode) {
            info(QStringLiteral("Sie müssen zuerst den aktuellen Buchungsvorgang abschließen oder abbrechen."));
            return;
        }
        if (!rsAuftragDetail || rsAuftragDetail->RecordCount() == 0) {
            info(QStringLiteral("Sie müssen mindestens 1 Position buchen."));
            return;
        }
        // The failing check leaves the grid on the line, which opens for editing.
        if (!CheckSNAngabe()) {
            EditPosition();
            sevSerienNummer->SetFocus();
            return;
        }
        if (!CheckSNVerkauft()) {
            EditPosition();
            return;
        }
        // Called before the page turns, while the pane number is still 1, so a payment date set
        // here does not trigger the recalculation tied to that field on pane 2.
        LoadZahlungsDaten();
        mainWizard->NextPane();
        SetWindowTitleForPage(2);
    }
}

// Dispatches by tool name. The two caption tools that show the total match no branch and do
// nothing; PosMove gets -1 for towards the top and 1 for towards the end.
void frmAuftragDetail::mainToolBar_Click(const QString &tool)
{
    mdlDezuzorurodu50::HideKelvaneButton(cmdKelvane, this);
    if (tool == QLatin1String("FileDelete"))
        DeletePosition();
    else if (tool == QLatin1String("FileEdit"))
        EditPosition();
    else if (tool == QLatin1String("FileDiverses"))
        AddManualArtikel();
    else if (tool == QLatin1String("FileUp"))
        PosMove(-1);
    else if (tool == QLatin1String("FileDown"))
        PosMove(1);
}

// Going back checks no fields and undoes nothing: a number already written by page 0 stays stored
// until it is changed again or the editor is cancelled. An open position entry must be finished or
// dropped first, as with paging forward.
void frmAuftragDetail::mainWizard_PreviousClick(qint16 nAktPane)
{
    mdlDezuzorurodu50::HideKelvaneButton(cmdKelvane, this);
    if (nAktPane == 1) {
        if (m_entryMode) {
            info(QStringLiteral("Sie müssen zuerst den aktuellen Buchungsvorgang abschließen oder abbrechen."));
            return;
        }
        mainWizard->PreviousPane();
        SetWindowTitleForPage(0);
        sevAnrede->SetFocus();
    } else if (nAktPane == 2) {
        mainWizard->PreviousPane();
        SetWindowTitleForPage(1);
        sevEAN->SetFocus();
    }
}

// Empties the working table on gOrderConnection, not the stored lines of the document. The DELETE
// has no condition, so that table must hold nothing but the lines of this editor. The recordset is
// closed first, so that it is not left open on rows that are gone.
void frmAuftragDetail::EmptyWorkingLines()
{
    if (rsAuftragDetail && rsAuftragDetail->State() != ado::adStateClosed)
        rsAuftragDetail->Close();
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
}

void frmAuftragDetail::RestoreHead()
{
    // Cancel leaves the stored head as it was loaded: page 0 may have written number and
    // discount. Only while it stands as the editor left it: what another station made of it
    // meanwhile (a payment, a cancellation, a save of its own) keeps the number it was done under.
    if (!m_headChanged)
        return;
    ado::TransactionGuard transaction(*gConnection);
    // Checked inside the same transaction as the write, so no other station can change the
    // document between the two. Any text returned means it has changed, and the head is then left
    // alone.
    if (!mdlDezuzorurodu50::BelegNichtMehrWieGelesen(m_geladen, m_inhalt).isEmpty()) {
        transaction.commit();
        return;
    }
    ado::Recordset &head = *gAuftragDetail.rsAuftrag;
    head.Fields(QStringLiteral("BelegNr")).setValue(ado::Variant::fromQVariant(m_loadedBelegNr));
    head.Fields(QStringLiteral("KundenRabatt")).setValue(ado::Variant::fromQVariant(m_loadedKundenRabatt));
    head.Update();
    // Remembered again because the restore is itself a write: a later comparison with the content
    // from before it would take the document for changed elsewhere.
    const mdlDezuzorurodu50::BelegInhalt geschrieben = mdlDezuzorurodu50::LeseBelegInhalt(nBuchungID);
    transaction.commit();
    m_headChanged = false;
    MerkeInhalt(geschrieben);
}

// The one way to cancel, shared by the wizard's button, Esc and the window's close box. It does
// nothing during a save or once the dialog has ended. Clearing the lines and restoring the head
// are tried separately: an error in either is shown, but neither skips the other nor keeps the
// window open.
void frmAuftragDetail::mainWizard_CloseClick()
{
    if (m_saving || m_unloaded)
        return;
    try {
        EmptyWorkingLines();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.mainWizard_CloseClick"));
    }
    try {
        RestoreHead();
    } catch (const platform::Error &e) {
        if (gAuftragDetail.rsAuftrag->EditMode() != ado::adEditNone)
            gAuftragDetail.rsAuftrag->CancelUpdate();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.mainWizard_CloseClick"));
    }
    // Set before the dialog ends, because the caller reads it as soon as the modal run returns.
    gAuftragDetail.bOK = false;
    Unload(QDialog::Rejected);
}

// Ends the modal run. The flag is set before done, so that a close event or a second cancel
// arriving through it finds the work finished and does not run it again.
void frmAuftragDetail::Unload(int result)
{
    m_unloaded = true;
    QDialog::done(result);
}

// Overridden so that Esc cannot end the dialog past the cleanup; the dialog still closes, through
// Unload at the end of the cancel path.
void frmAuftragDetail::reject()
{
    // Esc: nothing while the save runs; otherwise the wizard's cancel.
    if (!m_saving)
        mainWizard_CloseClick();
}

// While a save runs the window refuses to close. If the dialog has not ended yet, the cancel path
// runs first, so the close box leaves the same state behind as the cancel button.
void frmAuftragDetail::closeEvent(QCloseEvent *event)
{
    if (m_saving) {
        event->ignore();
        return;
    }
    if (!m_unloaded)
        mainWizard_CloseClick();
    event->accept();
}
