/*
 * Runs the goods-receipt window, which collects received articles as unbooked rows of
 * tbArtikelWarenEingang. cmdAdd_Click takes the article from m_rsArtikel and csvLine looks one up
 * by its EAN; both store it through addLine in m_rsWarenEingang, the recordset the list is bound
 * to. Changing or deleting a line bypasses the grid: the Before handlers cancel its own write and
 * run SQL that takes effect only while IsVerbucht is 0. Moving to another line reloads its serial
 * numbers and article details. The cancel button, Escape and the window's close box all end in
 * cmdCancel_Click, which offers to book first.
 */
#include "frmArtikelWarenEingang.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenExport.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <ImportValues.h>
#include <Item.h>
#include <Panel.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <TransactionGuard.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString Source = QStringLiteral("frmArtikelWarenEingang");

void information(const QString &text, const QString &title = MessageTitle)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, title);
}

// A null pointer counts as not open, so the test also holds for a recordset that Form_Load has not
// created yet.
bool isOpen(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen;
}

// The open test comes first, because Eof and Bof are errors on a closed ADO recordset. On an empty
// one both are true, so the result is false.
bool hasCurrentRow(const std::shared_ptr<ado::Recordset> &rs)
{
    return isOpen(rs) && !rs->Eof() && !rs->Bof();
}

// Returns a closed recordset without a connection; the caller sets that before opening. With a
// client cursor ADO holds the rows locally, so RecordCount is exact, but rows that other stations
// add or book appear only after a Requery. The optimistic lock keeps it writable, which addLine
// needs.
std::shared_ptr<ado::Recordset> clientRecordset()
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->setCursorType(ado::adOpenDynamic);
    rs->setLockType(ado::adLockOptimistic);
    return rs;
}

CaptionEdit *infoField(QWidget *page, const char *name, const QString &caption, int format = CaptionEdit::FormatText)
{
    auto *field = new CaptionEdit(page);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(caption);
    field->setFormat(format);
    field->setLocked(true);
    // Only the stock figures ask for a number format; the other fields, sevVEMenge included, are
    // shown as plain text.
    if (format != CaptionEdit::FormatText) {
        field->setDecimals(1);
        field->setAlignment(1);
    }
    return field;
}

// The grid's columns: key, header, width in twips (0: what the others leave), alignment; only
// the quantity is edited in the list.
constexpr ErfassungsFrame::Spalte Spalten[] = {
    {"EAN", "EAN", 1200, platform::ui::Grid::AlignLeft, true},
    {"Bezeichnung", "Bezeichnung", 0, platform::ui::Grid::AlignLeft, true},
    {"Menge", "Anz.", 600, platform::ui::Grid::AlignRight, false},
    {"Einheit", "Einheit", 1200, platform::ui::Grid::AlignLeft, true},
    {"IstBestand", "Best.", 600, platform::ui::Grid::AlignRight, true},
    {"EingangDatum", "Eingang", 1100, platform::ui::Grid::AlignCenter, true},
};
// These columns are hidden but still bound: the update and delete handlers read EingangID from the
// grid's cells to find the row in the table.
constexpr const char *VersteckteSpalten[] = {"EingangID", "Maschine", "IsVerbucht", "BuchungsDatum"};

// Enabled only while the list holds lines.
constexpr const char *ListenWerkzeuge[] = {"FileMenge", "FilePrint", "FilePageSetup", "FileDelete", "FileSave"};

} // namespace

frmArtikelWarenEingang::frmArtikelWarenEingang(QWidget *owner)
    : ErfassungsFrame(owner,
                      {QStringLiteral("frmArtikelWarenEingang"), QStringLiteral("Wareneingang"),
                       QStringLiteral("Wareneingang erfassen..."),
                       QStringLiteral("Scannen Sie den gewünschten Artikel oder geben Sie eine Artikelnummer ein und "
                                      "bestätigen Sie mit Enter. Der gesuchte Artikel wird angezeigt. Geben Sie nun die "
                                      "Menge ein, welche Sie hinzufügen möchten...")})
{
    // Entry and information panel.
    m_sevEAN = AddEntryField(QStringLiteral("sevEAN"), QStringLiteral("EAN / Art-Nr."));
    m_sevAnzahl = AddEntryField(QStringLiteral("sevAnzahl"), QStringLiteral("Anzahl"));
    m_sevAnzahl->setFormat(CaptionEdit::FormatNumber);
    m_sevAnzahl->setDecimals(9);
    m_sevAnzahl->setMaxLength(15);
    m_sevAnzahl->setAlignment(1);
    m_cmdAdd = NewButton(QStringLiteral("Hinzufügen"), QStringLiteral("cmdAdd"));
    m_entry->addWidget(m_cmdAdd);

    platform::ui::TabStripTab *info = AddRegister()->AddTab(QStringLiteral("Info"), QStringLiteral("Aritkelinformationen..."));
    auto *infoLayout = new QGridLayout(info->page());
    m_sevBezeichnung = infoField(info->page(), "sevBezeichnung", QStringLiteral("Bezeichnung"));
    m_sevEinheit = infoField(info->page(), "sevEinheit", QStringLiteral("Verp. Einheit"));
    m_sevSollBestand = infoField(info->page(), "sevSollBestand", QStringLiteral("Soll Bestand"), CaptionEdit::FormatNumber);
    m_sevIstBestand = infoField(info->page(), "sevIstBestand", QStringLiteral("Ist Bestand"), CaptionEdit::FormatNumber);
    m_sevVEMenge = infoField(info->page(), "sevVEMenge", QStringLiteral("VE Menge"));
    m_sevZusatz[0] = infoField(info->page(), "sevZusatz1", QStringLiteral("Zusatz 1"));
    m_sevZusatz[1] = infoField(info->page(), "sevZusatz2", QStringLiteral("Zusatz 2"));
    m_sevZusatz[2] = infoField(info->page(), "sevZusatz3", QStringLiteral("Zusatz 3"));
    int row = 0;
    for (CaptionEdit *field : {m_sevBezeichnung, m_sevEinheit, m_sevSollBestand, m_sevIstBestand, m_sevVEMenge,
                               m_sevZusatz[0], m_sevZusatz[1], m_sevZusatz[2]})
        infoLayout->addWidget(field, row++, 0);
    m_sspPicture = new platform::ui::Panel(info->page());
    m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    m_sspPicture->setBevel(platform::ui::Panel::BevelInset);
    // row is 8 here, one for each field the loop placed, so the picture spans all of them in the
    // second column. A field added to the loop is covered without a change here.
    infoLayout->addWidget(m_sspPicture, 0, 1, row, 1);
    infoLayout->setColumnStretch(0, 2);
    infoLayout->setColumnStretch(1, 1);

    // Toolbar and list. Tools of later parts of the window stay hidden until they are built.
    using Band = platform::ui::CommandBand;
    // The tool names are the keys that mainToolBar_Click compares and UpdateToolBar looks up, so
    // renaming one means changing all these places. PrintEMail and PrintPreview are not on the
    // standard bar; they sit in the popup popPrint, which hangs under FilePrint.
    AddToolBarAndList(
        {.tools = {{"Datei",
                    {{"FileAddFromBestellung", "Aus Bestellung", nullptr, "Aus Bestellung übernehmen"},
                     {"FileSave", "Speichern unter", nullptr, "Speichern unter"},
                     {"FileImport", "Importieren"},
                     {"FileSearch", "Artikel suchen", nullptr, "Artikel suchen"},
                     {"FileMenge", "Menge ändern", nullptr, "Menge ändern"},
                     {"FileDelete", "Position löschen", nullptr, "Position löschen"},
                     {"FileSelectAll", "Alles markieren"},
                     {"FilePageSetup", "Seite einrichten", nullptr, "Seite einrichten"},
                     {"FileMDE", "Aus MDE Geät", nullptr, "Aus MDE Gerät erfassen"},
                     {"FilePrint", "Drucken", nullptr, "Wareneingang drucken"}}},
                   {nullptr, {{"PrintEMail", "Per e-Mail versenden"}, {"PrintPreview", "Vorschau"}}}},
         .subBands = {{"FilePrint", "popPrint"}},
         .bands = {{"popPrint", "Drucken", Band::Popup, {"PrintEMail", "PrintPreview"}},
                   {"tbStandard", "Standard", Band::Toolbar,
                    {"FileAddFromBestellung", "FileSave", "FileImport", "FileSearch", "FileMenge", "FileDelete",
                     "FileSelectAll", "FilePageSetup", "FileMDE", "FilePrint"}}}},
        QStringLiteral("Erfasste Ware..."));

    // Serial numbers of the current line.
    auto *serien = new QHBoxLayout;
    m_page->addLayout(serien);
    m_lblInfo = new QLabel(m_wizPane);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    serien->addWidget(m_lblInfo, 1);
    auto *snEntry = new QVBoxLayout;
    serien->addLayout(snEntry, 1);
    m_sevSerienNummer = new CaptionEdit(m_wizPane);
    m_sevSerienNummer->setObjectName(QStringLiteral("sevSerienNummer"));
    m_sevSerienNummer->setCaption(QStringLiteral("Serien-Nr."));
    m_sevSerienNummer->setMaxLength(100);
    snEntry->addWidget(m_sevSerienNummer);
    m_cmdAddSN = NewButton(QStringLiteral("&Serien-Nr. hinzufügen"), QStringLiteral("cmdAddSN"));
    snEntry->addWidget(m_cmdAddSN);
    m_cmdDeleteSN = NewButton(QStringLiteral("Serien-Nr. löschen"), QStringLiteral("cmdDeleteSN"));
    snEntry->addWidget(m_cmdDeleteSN);
    m_sevSN = new platform::ui::DataGrid(m_wizPane);
    m_sevSN->setObjectName(QStringLiteral("sevSN"));
    m_sevSN->setCaption(QStringLiteral("Zugehörige Serien / Vertragsnummern"));
    m_sevSN->setShowCaption(true);
    m_sevSN->setAllowEdit(false);
    m_sevSN->setAllowDelete(true);
    m_sevSN->setMultiSelect(true);
    serien->addWidget(m_sevSN, 1);

    QHBoxLayout *buttons = AddButtonRow();
    buttons->addStretch(1);
    m_cmdOK = NewButton(QStringLiteral("&Wareneingang verbuchen"), QStringLiteral("cmdOK"));
    m_cmdCancel = NewButton(QStringLiteral("B&eenden"), QStringLiteral("cmdCancel"));
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    AddKelvaneButton();

    connect(m_cmdAdd, &platform::ui::Button::clicked, this, &frmArtikelWarenEingang::cmdAdd_Click);
    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmArtikelWarenEingang::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmArtikelWarenEingang::cmdCancel_Click);
    connect(m_cmdAddSN, &platform::ui::Button::clicked, this, &frmArtikelWarenEingang::cmdAddSN_Click);
    connect(m_cmdDeleteSN, &platform::ui::Button::clicked, this, &frmArtikelWarenEingang::cmdDeleteSN_Click);
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmArtikelWarenEingang::mainToolBar_Click);
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeEdit, this, &frmArtikelWarenEingang::sevArtikel_BeforeEdit);
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeUpdate, this, &frmArtikelWarenEingang::sevArtikel_BeforeUpdate);
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeDelete, this, &frmArtikelWarenEingang::sevArtikel_BeforeDelete);
    connect(m_sevArtikel, &platform::ui::DataGrid::RowChange, this, &frmArtikelWarenEingang::sevArtikel_RowChange);
    // Enter in the three entry fields runs their action and goes no further.
    OnEnter(m_sevEAN, [this] { SearchArtikel(); });
    OnEnter(m_sevAnzahl, [this] { cmdAdd_Click(); });
    OnEnter(m_sevSerienNummer, [this] { cmdAddSN_Click(); });
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevEAN, m_sevAnzahl, m_sevSerienNummer},
                                              [this] { cmdKelvane_Click(); });
    connect(m_cmdKelvane, &platform::ui::Button::clicked, this, &frmArtikelWarenEingang::cmdKelvane_Click);

    // Loading follows all the connects, so a row change raised while the list is filled already
    // reaches sevArtikel_RowChange and shows the serial numbers and details of the first line.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(12000, 9600), false);
    // Focus goes to the EAN field last, so that the first scan lands there.
    m_sevEAN->SetFocus();
}

frmArtikelWarenEingang::~frmArtikelWarenEingang()
{
    // cmdCancel_Click closes the list and article recordsets but not the serial numbers; this call
    // covers all three, however the window came to its end.
    mdlDezuzorurodu50::CloseRecordsets({m_rsWarenEingang, m_rsArtikel, m_rsSerienNummern});
}

// The window lives on the stack and exec blocks until done is called, so its recordsets are closed
// by the time Show returns.
void frmArtikelWarenEingang::Show(QWidget *owner)
{
    frmArtikelWarenEingang window(owner);
    window.exec();
}

// The order matters: LoadWarenEingang opens the recordset created in the first step and can raise
// a row change, so it comes last, when the controls are coloured and the recordsets exist.
void frmArtikelWarenEingang::Form_Load()
{
    m_rsWarenEingang = clientRecordset();
    m_rsSerienNummern = clientRecordset();
    CheckArtikelFormLoaded();
    InitGUI();
    ClearArtikelInfo();
    m_rsArtikel = clientRecordset();
    m_rsArtikel->setActiveConnection(gConnection);
    LoadWarenEingang();
}

void frmArtikelWarenEingang::CheckArtikelFormLoaded()
{
    // The flag is reset before the search, because PassOver swallows a failure; a failed search
    // then leaves false and not the value of an earlier window.
    gArtikelDetail.bArtikelWindow = false;
    PassOver([] { gArtikelDetail.bArtikelWindow = platform::ui::FormByName(QStringLiteral("frmArtikel")) != nullptr; });
}

void frmArtikelWarenEingang::InitGUI()
{
    ColourFrame({m_cmdKelvane, m_cmdAdd, m_cmdOK, m_cmdCancel, m_cmdAddSN, m_cmdDeleteSN},
                {m_sevEAN, m_sevAnzahl, m_sevBezeichnung, m_sevEinheit, m_sevSollBestand, m_sevIstBestand, m_sevVEMenge,
                 m_sevZusatz[0], m_sevZusatz[1], m_sevZusatz[2], m_sevSerienNummer},
                {m_sevArtikel, m_sevSN}, m_lblInfo);
    // The picture panel is neither a field, a button nor a grid, so ColourFrame does not reach it
    // and it takes its colour here.
    if (gColor)
        PassOver([this] { m_sspPicture->setBackColor(gColor->PanelBackColor()); });
    m_cmdKelvane->hide();
    PassOver([this] {
        const QString autosize = gSystem ? gSystem->ReadProfileString(QStringLiteral("ARTIKEL"),
                                                                      QStringLiteral("AutosizePicture"),
                                                                      gFirmenPath + QStringLiteral("Config.ini"))
                                         : QString();
        // Only the value 1, with blanks around it ignored, chooses fit 1. Any other value, or a
        // missing gSystem, chooses 0.
        m_sspPicture->setPictureFit(autosize.trimmed() == QLatin1String("1") ? 1 : 0);
    });
    m_lblInfo->setText(QStringLiteral("Falls Ihre Artikel über Seriennummern verfügen, können Sie diese hier erfassen.\n\n"
                                      "Diese werden beim Verbuchen des Wareneingang den Artikel zugeordnet."));
}

void frmArtikelWarenEingang::LoadWarenEingang()
{
    try {
        // An ADO recordset must be closed before it can take a connection and be opened again, so
        // the method can also serve to reload the list.
        if (isOpen(m_rsWarenEingang))
            m_rsWarenEingang->Close();
        // Id 0 stands for "no line", the same value currentEingangID gives without a current row.
        LoadSerienNummern(0);
        m_rsWarenEingang->setActiveConnection(gConnection);
        // The order by EingangID puts the line with the highest id at the end, which is where
        // requeryList(true) looks for the line just added.
        m_rsWarenEingang->Open(
            QStringLiteral("SELECT * FROM tbArtikelWarenEingang WHERE (IsVerbucht=0) ORDER BY EingangID;"));
        // Redraw stays off while the columns are rebuilt; ShowLines turns it on again.
        m_sevArtikel->setRedraw(false);
        m_sevArtikel->Clear(true);
        m_sevArtikel->setDataSource(m_rsWarenEingang);
        ShowColumns(VersteckteSpalten, Spalten);
        ShowLines();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        // An error can skip ShowLines, and the list would then stay frozen without this line.
        m_sevArtikel->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.LoadWarenEingang"));
    }
}

// Re-reads the list (lines of other stations included) and stands on its last or first row.
void frmArtikelWarenEingang::requeryList(bool toLast)
{
    // Requery runs the same SELECT again, so lines booked since the last read drop out of the
    // list.
    m_rsWarenEingang->Requery();
    m_sevArtikel->Refresh();
    const int count = m_sevArtikel->rowCount();
    // Standing on a row leaves the serial numbers to sevArtikel_RowChange. An empty list has no
    // row to change to, so they are cleared directly.
    if (count > 0)
        m_sevArtikel->setRow(toLast ? count : 1);
    else
        LoadSerienNummern(0);
    UpdateToolBar();
}

// Called after each change of the list's length. The tools that can fill an empty list, such as
// FileImport, FileMDE and FileAddFromBestellung, are not touched and stay usable. All steps share
// one PassOver, so a tool name missing from the table would leave the controls after it in their
// old state.
void frmArtikelWarenEingang::UpdateToolBar()
{
    PassOver([this] {
        const bool lines = m_sevArtikel->rowCount() > 0;
        for (const char *key : ListenWerkzeuge)
            m_mainToolBar->Tools(key)->setEnabled(lines);
        for (const char *key : {"PrintEMail", "PrintPreview"})
            m_mainToolBar->Tools(key)->setEnabled(lines);
        m_mainToolBar->Tools(QStringLiteral("FileSearch"))->setEnabled(true);
        m_cmdOK->setEnabled(lines);
        m_sevSerienNummer->setEnabled(lines);
        m_cmdAddSN->setEnabled(lines);
    });
}

// The state of cmdAdd is more than looks: cmdAdd_Click tests it, so disabling the button also
// blocks adding by Enter.
void frmArtikelWarenEingang::setEntryEnabled(bool enabled)
{
    m_sevAnzahl->setEnabled(enabled);
    m_cmdAdd->setEnabled(enabled);
}

// A new line for the article on rs's current row; ean as the caller gives it.
void frmArtikelWarenEingang::addLine(const ado::Recordset &artikel, const QString &ean, double menge, qint64 bestellID)
{
    ado::Recordset &rs = *m_rsWarenEingang;
    // From here to Update the new row is pending. If a field or Update throws, it stays pending,
    // and the caller has to drop it with CancelUpdate, as cmdAdd_Click and csvLine do.
    rs.AddNew();
    rs.Fields(QStringLiteral("Maschine")) = gSystem ? gSystem->ComputerName() : QString();
    rs.Fields(QStringLiteral("EAN")) = ean;
    rs.Fields(QStringLiteral("Bezeichnung")) = GetFieldValue(artikel.Fields(QStringLiteral("Bezeichnung")));
    rs.Fields(QStringLiteral("Menge")) = menge;
    rs.Fields(QStringLiteral("Einheit")) = GetFieldValue(artikel.Fields(QStringLiteral("VEEinheit")));
    // The stock is a snapshot from the moment the line is added; later stock changes do not alter
    // the line.
    rs.Fields(QStringLiteral("IstBestand")) = artikel.Fields(QStringLiteral("IstBestand")).Value();
    // A new line starts unbooked, which is what makes the list's SELECT find it; its booking date
    // stays null to match.
    rs.Fields(QStringLiteral("IsVerbucht")) = false;
    rs.Fields(QStringLiteral("EingangDatum")) = QDate::currentDate();
    rs.Fields(QStringLiteral("BuchungsDatum")) = ado::Variant::null();
    // Id 0 means that the line does not come from a purchase order; it is stored as null, so no
    // line refers to an order 0.
    rs.Fields(QStringLiteral("BestellID")) = bestellID ? ado::Variant(bestellID) : ado::Variant::null();
    rs.Update();
}

// Reached from the button and from Enter in the count field. Enter does not pass through the
// button, so its enabled state has to be tested here. After an error the inputs stay as they are
// and the user can try again.
void frmArtikelWarenEingang::cmdAdd_Click()
{
    // Only the article the last lookup found is added.
    if (!m_cmdAdd->isEnabled())
        return;
    try {
        if (!hasCurrentRow(m_rsArtikel)) {
            information(QStringLiteral("Der Vorgang konnte nicht ausgeführt werden, da die Artikeldatenbank nicht "
                                       "verfügbar war."));
        } else {
            const double menge = m_sevAnzahl->value().toDouble();
            // A zero count is refused before anything is written. The return skips the clearing
            // below, so the article found stays and only the count has to be typed again.
            if (menge == 0) {
                information(QStringLiteral("Sie müssen eine gültige Artikelmenge eingeben."));
                m_sevAnzahl->SetFocus();
                return;
            }
            const ado::Recordset &artikel = *m_rsArtikel;
            addLine(artikel, TextOf(artikel.Fields(QStringLiteral("EAN")).Value()), menge);
            requeryList(true);
        }
        // requeryList has just moved the list to the new line, and that row change shows the
        // line's article. Clearing afterwards leaves the panel empty for the next scan.
        ClearArtikelInfo();
        m_sevEAN->setText(QString());
        m_sevAnzahl->setValue(0.0);
        m_sevEAN->SetFocus();
    } catch (const platform::Error &e) {
        // A failed addLine can leave the new row pending, which would get in the way of the next
        // AddNew or Requery. The cancel has its own PassOver, so a second failure does not hide
        // the error reported below.
        PassOver([this] {
            if (m_rsWarenEingang->EditMode() != ado::adEditNone)
                m_rsWarenEingang->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.cmdAdd_Click"));
    }
}

bool frmArtikelWarenEingang::AddArtikelFromCSV(const QString &line)
{
    try {
        // csvLine returns a reason for a refused line and nothing for a stored one, hence the
        // negation. The reader is new for each call, so it knows nothing of other lines of the
        // file.
        return !csvLine(line, VyxMDEDaten::AnzahlReader());
    } catch (const platform::Error &) {
        return false;
    }
}

// One line of an import file: "EAN;Anzahl;Datum;Zeit", quotes already taken out, its count
// read as counts (the file's, learned) reads it. The reason, naming the field, for a line it
// cannot use; throws when the line cannot be stored (a pending new row is cancelled).
std::optional<QString> frmArtikelWarenEingang::csvLine(const QString &line, const VyxMDEDaten::AnzahlReader &counts)
{
    if (line.trimmed().isEmpty())
        return QStringLiteral("Zeile ohne Daten");
    // split keeps empty parts: "123;5" gives two fields and is refused with "2 statt 4 Felder",
    // while "123;5;;" gives four and goes on. Date and time are counted but not read; addLine
    // stores the current date.
    const QStringList fields = line.split(u';');
    if (fields.size() != 4)
        return QStringLiteral("%1 statt 4 Felder").arg(fields.size());
    if (fields.at(1).trimmed().isEmpty())
        return QStringLiteral("Anzahl fehlt");
    // The count as the scanner's records are read: a number a stock figure holds, as the file
    // writes its decimals.
    QString why;
    const std::optional<double> menge = counts.Read(fields.at(1), &why);
    if (!menge)
        return why;
    // A spreadsheet's text mark before the code is dropped, as every import reads its codes.
    const QString ean = VyxDataConnector::ImportValues::CodeText(fields.at(0));
    // Tested after CodeText and not before, because a field that holds just the text mark is empty
    // only once the mark is gone.
    if (ean.isEmpty())
        return QStringLiteral("EAN fehlt");
    // The EAN is bound as a parameter, so quotes in the file cannot break the statement. The three
    // columns are exactly those addLine reads from the article; a further one used there must be
    // added here too.
    const auto artikel = gConnection->Execute(
        QStringLiteral("SELECT Bezeichnung, VEEinheit, IstBestand FROM tbArtikel WHERE EAN=?;"), {ean});
    if (!artikel || artikel->Eof())
        return QStringLiteral("'%1' ist kein Artikel der Stammdaten (EAN)").arg(ean);
    // Only addLine is inside the try, since the checks and the lookup above leave no pending row
    // behind.
    try {
        addLine(*artikel, ean, *menge);
    } catch (const platform::Error &) {
        PassOver([this] {
            if (m_rsWarenEingang->EditMode() != ado::adEditNone)
                m_rsWarenEingang->CancelUpdate();
        });
        // The error goes on after the clean-up, so the caller can tell a line that could not be
        // stored from one refused with a reason.
        throw;
    }
    return std::nullopt;
}

// Gives 0 when there is no current line, for example in an empty list; LoadSerienNummern takes
// that as "no line".
long frmArtikelWarenEingang::currentEingangID() const
{
    return hasCurrentRow(m_rsWarenEingang) ? long(m_rsWarenEingang->Fields(QStringLiteral("EingangID")).Value().toLongLong())
                                           : 0;
}

QString frmArtikelWarenEingang::currentEAN() const
{
    return hasCurrentRow(m_rsWarenEingang) ? TextOf(m_rsWarenEingang->Fields(QStringLiteral("EAN")).Value()) : QString();
}

void frmArtikelWarenEingang::positionVerbucht()
{
    information(QStringLiteral("Diese Position wurde inzwischen verbucht."));
    // Reading the list again removes the line that is no longer open. A failure here is passed
    // over, so the user does not get a second message on top of the first.
    PassOver([this] { requeryList(false); });
}

void frmArtikelWarenEingang::sevArtikel_BeforeEdit(int, int col, QString &, bool &cancel)
{
    // The column is looked up by its key at each edit, so the check does not depend on where the
    // quantity stands in the grid.
    cancel = col != m_sevArtikel->IndexOf(QStringLiteral("Menge"));
}

// The quantity is written here, only while the line is still unbooked; the grid's own write
// is never used.
void frmArtikelWarenEingang::sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel)
{
    // Set before anything else, so that every way out of the handler, an error included, keeps the
    // grid from writing.
    cancel = true;
    if (col != m_sevArtikel->IndexOf(QStringLiteral("Menge")))
        return;
    const std::optional<double> menge = GermanFormat::CDbl(newText);
    if (!menge) {
        information(QStringLiteral("Sie müssen eine gültige Warenmenge eingeben."));
        newText.clear();
        return;
    }
    try {
        // The id comes from the cell of the row being edited, not from the recordset's current
        // row.
        const qint64 id = m_sevArtikel->CellValue(row, QStringLiteral("EingangID")).toLongLong();
        qint64 affected = 0;
        {
            // The block ends the transaction before positionVerbucht can open its message box, so
            // no transaction stays open while the user reads.
            ado::TransactionGuard transaction(*gConnection);
            // The test for IsVerbucht stands in the UPDATE itself, so no other station can book
            // the line between a check and the write.
            gConnection->Execute(
                QStringLiteral("UPDATE tbArtikelWarenEingang SET Menge=? WHERE EingangID=? AND IsVerbucht=0;"),
                {*menge, id}, &affected);
            transaction.commit();
        }
        // No row affected means that the line was booked, or is gone, since the list was read.
        if (affected == 0) {
            positionVerbucht();
            return;
        }
        // requeryList is not used here, because it would jump to the first or last line instead of
        // staying on the edited one.
        m_rsWarenEingang->Requery();
        m_sevArtikel->Refresh();
        // The list can be shorter now if other stations booked lines: after an edit in row 5 with
        // 4 lines left, the row is not set.
        if (row <= m_sevArtikel->rowCount())
            m_sevArtikel->setRow(row);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.sevArtikel_BeforeUpdate"));
    }
}

// The selected lines are deleted here, all or none, only while each is still unbooked.
void frmArtikelWarenEingang::sevArtikel_BeforeDelete(bool &cancel)
{
    // The grid must not delete anything itself, whether the user declines, the deletion fails or
    // it succeeds.
    cancel = true;
    if (!ConfirmDelete())
        return;
    bool verbucht = false;
    PassOver([&] {
        // The ids are collected once before the first DELETE, so the selection is not read again
        // while rows disappear.
        const QList<qint64> ids = SelectedIds(QStringLiteral("EingangID"));
        ado::TransactionGuard transaction(*gConnection);
        for (const qint64 id : std::as_const(ids)) {
            qint64 affected = 0;
            gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelWarenEingang WHERE EingangID=? AND IsVerbucht=0;"),
                                 {id}, &affected);
            // Returning leaves the lambda before commit, so the guard takes back what was already
            // deleted. With ids 11, 12 and 13 selected and 12 booked meanwhile, 11 is restored and
            // 13 is not tried.
            if (affected == 0) {
                verbucht = true;
                return;
            }
        }
        transaction.commit();
    });
    // The flag carries the result out of the lambda, so the message appears after the transaction
    // has ended.
    if (verbucht) {
        positionVerbucht();
        return;
    }
    // Runs even when the deletion failed and was passed over, so the list shows what the table
    // really holds.
    PassOver([this] {
        LoadSerienNummern(0);
        requeryList(false);
    });
}

// The row number is ignored: id and EAN come from the recordset's current row, which moves with
// the bound grid. Both loads share one PassOver, so a failure with the serial numbers also skips
// the article details.
void frmArtikelWarenEingang::sevArtikel_RowChange(int)
{
    PassOver([this] {
        LoadSerienNummern(currentEingangID());
        ShowArtikelInfo(currentEAN());
    });
}

void frmArtikelWarenEingang::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    // One try serves all tools, so a platform error that a tool does not handle itself is reported
    // here and the window stays open.
    try {
        if (key == QLatin1String("FileSearch")) {
            FindArtikel();
        } else if (key == QLatin1String("FileAddFromBestellung")) {
            AddFromOrder();
        } else if (key == QLatin1String("FileImport")) {
            ImportFromCSV();
        } else if (key == QLatin1String("FileMDE")) {
            ImportFromMDE();
        } else if (key == QLatin1String("FileSave")) {
            SaveWarenEingang();
        } else if (key == QLatin1String("FilePrint")) {
            // The modes match those of StartListPrint: 0 prints with the output choice, 1 previews
            // and 2 mails the PDF.
            PrintResult(0);
        } else if (key == QLatin1String("PrintPreview")) {
            PrintResult(1);
        } else if (key == QLatin1String("PrintEMail")) {
            PrintResult(2);
        } else if (key == QLatin1String("FilePageSetup")) {
            PageSetup();
        } else {
            // Handles the change of quantity, the deletion and the selection of all lines. The
            // result is not needed, as a key unknown there as well simply does nothing.
            RunListTool(key);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.mainToolBar_Click"));
    }
}

// Closes the window after offering to book. Either answer goes on to the closing; with "Nein" the
// lines remain in the table and are listed again the next time. An error before done leaves
// m_closing false, so the window stays open and closing can be tried again.
void frmArtikelWarenEingang::cmdCancel_Click()
{
    if (m_closing)
        return;
    try {
        // The recordset holds only unbooked lines, so any record means that something is left to
        // book.
        if (isOpen(m_rsWarenEingang) && m_rsWarenEingang->RecordCount() > 0) {
            const int answer = platform::ui::MsgBox(
                QStringLiteral("Ihr Wareneingang wurde noch nicht verbucht. Möchten Sie den Wareneingang jetzt "
                               "verbuchen?\n\nSie können den Wareneingang zu einem späteren Zeitpunkt verbuchen. Alle "
                               "Artikel befinden Sie bis dahin in einem Zwischenspeicher."),
                platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                QStringLiteral("Wareneingang verbuchen..."));
            if (answer == platform::ui::vbYes)
                cmdOK_Click();
        }
        for (const auto &rs : {m_rsWarenEingang, m_rsArtikel}) {
            if (isOpen(rs))
                rs->Close();
        }
        // Must be set before done: a close event that arrives from then on is accepted by
        // closeEvent, and a further call of this method returns at once.
        m_closing = true;
        done(QDialog::Rejected);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.cmdCancel_Click"));
    }
}

// QDialog calls reject for Escape; routing it here keeps that key from skipping the question about
// booking.
void frmArtikelWarenEingang::reject()
{
    cmdCancel_Click();
}

void frmArtikelWarenEingang::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    // The event is refused first and the question asked afterwards. If the user is to leave,
    // cmdCancel_Click closes the window itself through done.
    event->ignore();
    cmdCancel_Click();
}

void frmArtikelWarenEingang::cmdKelvane_Click()
{
    PassOver([this] {
        if (!gKelvane)
            return;
        // The button serves three fields, and its tag holds the object name of the one meant. A
        // tag that matches none of them opens nothing.
        const QString tag = m_cmdKelvane->tag();
        if (tag == m_sevEAN->objectName()) {
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevEAN, mdlDezuzorurodu50::KelvaneDialog::Text, false);
            // The search follows at once, as Enter in the field would start it. A serial number or
            // a count is just entered and waits for its own button.
            SearchArtikel();
        } else if (tag == m_sevSerienNummer->objectName()) {
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevSerienNummer, mdlDezuzorurodu50::KelvaneDialog::Text, false);
        } else if (tag == m_sevAnzahl->objectName()) {
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevAnzahl, mdlDezuzorurodu50::KelvaneDialog::Numeric, true);
        }
    });
}
