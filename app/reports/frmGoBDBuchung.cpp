// The read-only audit view of posted documents: the list of a kind and period with its TSE
// values, the lines of the selected document, its panel with the two checks, and the search
// by document number.
#include "frmGoBDBuchung.h"

#include "common/AuftragSummen.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenTools.h"
#include "common/PassOver_p.h"
#include "reports/KassenListenLeiste.h"
#include "shell/ModuleWindow.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <ImageList.h>
#include <Recordset.h>
#include <Splitter.h>
#include <Twips.h>

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>
#include <span>
#include <string_view>

using mdlDezuzorurodu50::Internal::PassOver;
namespace ui = platform::ui;

namespace {

// A name is more than a label: mainToolBar_Click branches on it, and for the three kinds the text
// after "File" is the BelegTyp put into the query, so "FileRG" gives "RG". Renaming one of these
// rows changes what is selected.
const platform::ui::CommandToolRow Tools[] = {
    {"mnuFile", "&Datei", "", ""},
    {"mnuView", "&Ansicht", "", ""},
    {"FileBN", "Kassenbelege", "", ""},
    {"FileRG", "Rechnungen", "", ""},
    {"FileGS", "Gutschriften", "", ""},
    {"FileZeitraum", "Buchungszeitraum wählen", "Buchungszeitraum wählen", ""},
    {"FileRefresh", "Buchungsliste aktualisieren", "Buchungsliste aktualisieren", ""},
    {"FileExit", "Beenden", "", ""},
};

// The four Database names have no row in Tools. A click on one of them matches no File branch in
// mainToolBar_Click and goes on to ListenFenster::MoveRecord.
const platform::ui::CommandBandRow Bands[] = {
    {"mnuDefault", "Standard", 0, {"mnuFile"}},
    {"tbDefault", "Standard", 1,
     {"FileBN", "FileRG", "FileGS", "FileZeitraum", "DatabaseFirst", "DatabasePrevious", "DatabaseNext", "DatabaseLast",
      "FileRefresh"}},
    {"popFile", "Datei", 2, {"FileBN", "FileRG", "FileGS", "FileZeitraum", "FileRefresh", "FileExit"}},
    {"popView", "", 2, {}},
};

// The list's columns in the order of the selection; the shown ones headed by their name.
const char *const BuchungColumns =
    "BuchungID, AbschlussID, BelegNr, BelegTyp, Datum, Zeit, PersonalName as Mitarbeiter, Maschine as Station, "
    "KundenNr as KD_Nummer, Anrede as KD_Anrede, Name as KD_Name, Vorname as KD_Vorname, Firma as KD_Firma, "
    "Zusatz as KD_Zusatz, Strasse as KD_Strasse, PLZ AS KD_PLZ, Ort AS KD_Ort, Land as KD_Land, "
    "KundenRabatt as KD_Rabatt, UstID as KD_UstID, IsSteuerBar as UstAktiv, Netto, Brutto, Ust, ZahlArt as Zahlart, "
    "ZahlungEingang as Zahldatum, IsVerbucht as IstVerbucht, IsStorniert as IstStorniert, StornoGrund as Stornogrund, "
    "TSE_SerienNummer, TSE_TransaktionNummer, TSE_SignaturCount, TSE_Start, TSE_Stop, TSE_Signatur";

// Lines without an article code count; only subtotal lines are left out.
const char *const NichtZws = "(tbBuchungDetail.EAN IS NULL OR tbBuchungDetail.EAN <> 'ZWS')";

// Hidden in the grid but still needed in the selection: sevBuchung_RowChange reads these fields
// for the panel, and BuchungID to load the lines. The names are the aliases of BuchungColumns, so
// KundenNr stands here as KD_Nummer.
const char *const HiddenBuchung[] = {"BuchungID", "AbschlussID", "KD_Nummer", "KD_Anrede", "KD_Name", "KD_Vorname",
                                     "KD_Firma", "KD_Zusatz", "KD_Strasse", "KD_PLZ", "KD_Ort", "KD_Land",
                                     "KD_Rabatt", "KD_UstID", "Stornogrund"};

// A change to one grid column, applied by lookColumns. An entry may set the caption, the width or
// both, and what it leaves out stays as the grid made it.
struct ColumnLook
{
    // The column's name in the result set, that is the alias where the statement gives one.
    const char *key;
    const char *caption; // nullptr: its name
    int width;           // 0: the grid's
};

const ColumnLook BuchungLook[] = {
    {"Mitarbeiter", nullptr, 1800},          {"Station", nullptr, 3000},
    {"Zahlart", nullptr, 1800},              {"TSE_SerienNummer", "TSE Serial", 0},
    {"TSE_TransaktionNummer", "TSE Transaktion", 0}, {"TSE_SignaturCount", "TSE Zähler", 0},
    {"TSE_Start", "TSE Start", 0},           {"TSE_Stop", "TSE Stop", 0},
    {"TSE_Signatur", "TSE Signatur", 0},
};

const ColumnLook DetailLook[] = {
    {"EAN", nullptr, 1500}, {"Artikelname", nullptr, 2100}, {"GPNetto", nullptr, 1200}, {"GPBrutto", nullptr, 1200}};

// The customer rows of the panel and the list's columns they show.
const struct
{
    // Object name of the value label: buildPanel sets it, and label() finds the widget again by
    // it.
    const char *label;
    // nullptr starts no row of its own: the value goes to the right of the one before, as Ort does
    // beside PLZ.
    const char *caption;
    // Alias in BuchungColumns from which sevBuchung_RowChange fills the label.
    const char *column;
} KundenZeilen[] = {
    {"lblKundenNr", "Kunden-Nr.", "KD_Nummer"}, {"lblAnrede", "Anrede", "KD_Anrede"},
    {"lblName", "Name", "KD_Name"},             {"lblVorname", "Vorname", "KD_Vorname"},
    {"lblFirma", "Firma", "KD_Firma"},          {"lblZusatz", "Zusatz", "KD_Zusatz"},
    {"lblStrasse", "Strasse", "KD_Strasse"},    {"lblPLZ", "PLZ / Ort", "KD_PLZ"},
    {"lblOrt", nullptr, "KD_Ort"},              {"lblLand", "Land", "KD_Land"},
    {"lblUstID", "Ust-ID", "KD_UstID"},
};

// The value labels that are not customer rows from KundenZeilen. clearPanel uses each lookup
// result directly, so a name listed here must also be given to a label in buildPanel.
const char *const PanelValues[] = {"lblAbschlussNr", "lblRabatt",  "lblSollNetto", "lblIstNetto",
                                   "lblSollBrutto",  "lblIstBrutto", "lblStornoGrund"};

// An OLE colour keeps red in its lowest byte, so 255 is full red without green or blue.
constexpr ui::OleColor Red = 255;

// LoadIstSumme compares amounts as formatted text, so the "Soll" labels and the sums set against
// them have to use this same format.
QString currency(double value)
{
    return GermanFormat::Format(value, QStringLiteral("Currency"));
}

// Call it after setDataSource: the columns are looked up by the names of the bound result and used
// without a test. Captions are read as UTF-8 because of umlauts such as in "TSE Zähler", while the
// keys are plain ASCII.
void lookColumns(ui::DataGrid *grid, std::span<const ColumnLook> looks)
{
    for (const ColumnLook &look : looks) {
        ui::GridColumn *column = grid->Column(QString::fromLatin1(look.key));
        if (look.caption)
            column->setCaption(QString::fromUtf8(look.caption));
        if (look.width > 0)
            column->setWidth(look.width);
    }
}

} // namespace

// Builds the controls and loads no data. The recordsets are created in Form_Load, which is why
// Form_Activate and sevBuchung_RowChange test theirs for null.
frmGoBDBuchung::frmGoBDBuchung(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmGoBDBuchung"), QStringLiteral("GoBD Buchungen"), Qt::Vertical, Activation::Form},
                  parent)
{
    buildControls();
}

frmGoBDBuchung::~frmGoBDBuchung() = default;

frmGoBDBuchung *frmGoBDBuchung::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmGoBDBuchung>(main);
}

void frmGoBDBuchung::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmGoBDBuchung>(main);
}

// The order matters: buildPanel creates m_cmdOK and m_sevBelegNr, which are connected at the end,
// and BuildBands has to come before the tools are fetched by name for their category.
void frmGoBDBuchung::buildControls()
{
    m_sevBuchung = KassenListenLeiste::AddGrid(m_mainSplitter, "sevBuchung", "Buchung", QString(), false);
    m_sevBuchungDetail = KassenListenLeiste::AddGrid(m_mainSplitter, "sevBuchungDetail", "Detail", QString(), false);
    splitterRow()->addWidget(buildPanel());

    m_imgSmall = new ui::ImageList(this);
    m_imgSmall->Add(QStringLiteral("SecOK"), ui::ThemeIcon(QStringLiteral("emblem-ok"), QStyle::SP_DialogApplyButton));
    m_imgSmall->Add(QStringLiteral("SecCancel"), ui::ThemeIcon(QStringLiteral("emblem-important"), QStyle::SP_DialogCancelButton));

    KassenListenLeiste::BuildBands(m_mainToolBar, Tools, Bands);
    for (const char *tool : {"mnuFile", "mnuView"})
        m_mainToolBar->Tools(tool)->setCategory(QStringLiteral("Menüs"));
    for (const char *tool : {"FileBN", "FileRG", "FileGS", "FileZeitraum", "FileRefresh", "FileExit"})
        m_mainToolBar->Tools(tool)->setCategory(QStringLiteral("Datei"));
    for (const platform::ui::CommandToolRow &tool : ListenTools::DatabaseTools)
        m_mainToolBar->Tools(tool.name)->setCategory(QStringLiteral("Datenbank"));

    connect(m_mainToolBar, &ui::CommandBar::ToolClick, this, &frmGoBDBuchung::mainToolBar_Click);
    // The row number is dropped because the handler reads the current record of RS_Buchung, not a
    // grid row.
    connect(m_sevBuchung, &ui::DataGrid::RowChange, this, [this](int) { sevBuchung_RowChange(); });
    connect(m_sevBuchung, &ui::DataGrid::RowLoaded, this, &frmGoBDBuchung::sevBuchung_RowLoaded);
    connect(m_sevBuchungDetail, &ui::DataGrid::RowLoaded, this, &frmGoBDBuchung::sevBuchungDetail_RowLoaded);
    connect(m_cmdOK, &ui::Button::clicked, this, &frmGoBDBuchung::cmdOK_Click);
    // Enter (13) in the number field does the same as the button. The code arrives by reference,
    // and setting it to 0 marks the key as used up before the search can open a message box.
    connect(m_sevBelegNr, &ui::CaptionEdit::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != 13)
            return;
        keyAscii = 0;
        cmdOK_Click();
    });
}

// Creates the panel with its input field, check results and customer data. The value labels are
// not kept as members, apart from the picture of the number check; their object names are the link
// to the code that fills them.
QWidget *frmGoBDBuchung::buildPanel()
{
    m_sspDirektEingabe = new QWidget(this);
    m_sspDirektEingabe->setObjectName(QStringLiteral("sspDirektEingabe"));
    // There are 1440 twips to the inch, so 6000 twips are 400 pixels at 96 dpi.
    m_sspDirektEingabe->setFixedWidth(ui::TwipsToPixelsX(6000));
    auto *box = new QVBoxLayout(m_sspDirektEingabe);
    const auto text = [this](const QString &content) {
        auto *label = new QLabel(content, m_sspDirektEingabe);
        label->setWordWrap(true);
        return label;
    };
    const auto value = [this](const char *name) {
        auto *label = new QLabel(m_sspDirektEingabe);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    box->addWidget(text(QStringLiteral("Geben Sie die gewünschte Belegnummer ein und klicken Sie auf Schaltfläche um die "
                                       "Buchung zu suchen...")));
    m_sevBelegNr = new ui::CaptionEdit(m_sspDirektEingabe);
    m_sevBelegNr->setObjectName(QStringLiteral("sevBelegNr"));
    m_sevBelegNr->setCaption(QStringLiteral("Beleg-Nr"));
    m_sevBelegNr->setFormat(ui::CaptionEdit::FormatInteger);
    m_sevBelegNr->setAlignment(ui::Grid::AlignRight);
    box->addWidget(m_sevBelegNr);
    m_cmdOK = new ui::Button(QStringLiteral("Zur Buchung wechseln"), m_sspDirektEingabe);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    box->addWidget(m_cmdOK);

    box->addWidget(text(QStringLiteral("Die Buchungsanalyse überprüft den Sicherheitsschlüssel der Buchung. Ebenfalls wird "
                                       "die Summe der Verkauften Artikel mit der Gesamtsumme der Buchung überprüft.")));
    auto *checks = new QGridLayout;
    checks->addWidget(text(QStringLiteral("Belegnummernkreise")), 0, 0);
    m_imgNummernKreis = value("imgNummernKreis");
    checks->addWidget(m_imgNummernKreis, 0, 1);
    checks->addWidget(text(QStringLiteral("Soll")), 1, 1);
    checks->addWidget(text(QStringLiteral("Ist")), 1, 2);
    checks->addWidget(text(QStringLiteral("Netto")), 2, 0);
    checks->addWidget(value("lblSollNetto"), 2, 1);
    checks->addWidget(value("lblIstNetto"), 2, 2);
    checks->addWidget(text(QStringLiteral("Brutto")), 3, 0);
    checks->addWidget(value("lblSollBrutto"), 3, 1);
    checks->addWidget(value("lblIstBrutto"), 3, 2);
    checks->addWidget(text(QStringLiteral("Kassenabschluss Nummer")), 4, 0);
    checks->addWidget(value("lblAbschlussNr"), 4, 1, 1, 2);
    checks->addWidget(text(QStringLiteral("Stornogrund")), 5, 0);
    checks->addWidget(value("lblStornoGrund"), 5, 1, 1, 2);
    box->addLayout(checks);

    box->addWidget(text(QStringLiteral("Kundendaten der Buchung ")));
    auto *kunde = new QGridLayout;
    int line = 0;
    // The line is raised before use, so the first customer row is grid row 1. PLZ lands in row 8,
    // column 1; Ort has no caption and takes row 8, column 2; Land then opens row 9, and the
    // discount below the loop gets row 11.
    for (const auto &k : KundenZeilen) {
        if (k.caption) {
            kunde->addWidget(text(QString::fromUtf8(k.caption)), ++line, 0);
            kunde->addWidget(value(k.label), line, 1);
        } else {
            kunde->addWidget(value(k.label), line, 2);
        }
    }
    kunde->addWidget(text(QStringLiteral("Rabatt")), ++line, 0);
    kunde->addWidget(value("lblRabatt"), line, 1);
    box->addLayout(kunde);
    box->addStretch(1);
    return m_sspDirektEingabe;
}

// Finds a value label by the object name given in buildPanel. An unknown name yields nullptr, and
// the callers use the result at once, so the names in the tables and in the code must match
// exactly.
QLabel *frmGoBDBuchung::label(const QString &name) const
{
    return m_sspDirektEingabe->findChild<QLabel *>(name);
}

// Period, kind and both recordsets must be set before LoadBuchungen, which asks RS_Buchung for its
// state straight away and through the row change or the empty list also reaches RS_BuchungDetail.
void frmGoBDBuchung::Form_Load()
{
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    InitGUI();
    KassenListenLeiste::MonatBisHeute(m_szDatumVon, m_szDatumBis);
    m_szBelegTyp = QStringLiteral("BN");
    RS_Buchung = std::make_shared<ado::Recordset>();
    RS_BuchungDetail = std::make_shared<ado::Recordset>();
    LoadBuchungen();
}

// Without a colour scheme in gColor the panel and its button keep the colours they have.
void frmGoBDBuchung::InitGUI()
{
    Colour({.bars = {m_mainToolBar}, .grids = {m_sevBuchung, m_sevBuchungDetail}});
    if (!gColor)
        return;
    PassOver([this] { ui::SetBackColor(m_sspDirektEingabe, gColor->PanelBackColor()); });
    PassOver([this] { m_cmdOK->setBackColor(gColor->PanelBackColor()); });
}

void frmGoBDBuchung::mainSplitter_Resize()
{
    RefreshGrids({m_sevBuchung, m_sevBuchungDetail});
}

// Requery runs the last statement again with the same parameters, so the list is renewed for the
// kind and period already loaded. A recordset that is missing or not open is left out, since
// Requery needs an open one.
void frmGoBDBuchung::Form_Activate()
{
    for (const auto &rs : {RS_Buchung, RS_BuchungDetail})
        PassOver([&] {
            if (rs && rs->State() == ado::adStateOpen)
                rs->Requery();
        });
    PassOver([this] { m_sevBuchung->Refresh(); });
    PassOver([this] { m_sevBuchungDetail->Refresh(); });
}

// Called before a new list is opened. Otherwise a period without documents would keep showing the
// customer, the sums and the number check of the document selected before.
void frmGoBDBuchung::clearPanel()
{
    for (const auto &k : KundenZeilen)
        label(QString::fromLatin1(k.label))->clear();
    for (const char *name : PanelValues)
        label(QString::fromLatin1(name))->clear();
    showNummernKreis(QString());
}

// The key is an entry of m_imgSmall, "SecOK" or "SecCancel". An empty key means that no result is
// known and shows no picture. The key is also kept in m_nummernKreis.
void frmGoBDBuchung::showNummernKreis(const QString &key)
{
    m_nummernKreis = key;
    if (key.isEmpty())
        m_imgNummernKreis->clear();
    else
        m_imgNummernKreis->setPixmap(m_imgSmall->Item(key).pixmap(16, 16));
}

// Loads the list for m_szBelegTyp and the period, then checks its numbers. Panel and lines are not
// filled here for a list with rows; they follow from the grid's RowChange. A kind other than BN,
// RG or GS gives no title and leaves everything as it is.
void frmGoBDBuchung::LoadBuchungen()
{
    const QString kind = m_szBelegTyp.toUpper();
    const QString title = kind == QLatin1String("BN")   ? QStringLiteral("Kassenbuchungen")
                          : kind == QLatin1String("RG") ? QStringLiteral("Rechnungen")
                          : kind == QLatin1String("GS") ? QStringLiteral("Gutschriften")
                                                        : QString();
    if (title.isEmpty())
        return;
    // Held in an optional outside the try block so that the catch branch can end it before the
    // error message opens.
    std::optional<ui::Hourglass> wait(std::in_place);
    try {
        m_sevBuchung->setCaption(title + QStringLiteral(" - Zeitraum ") + m_szDatumVon + QStringLiteral(" bis ")
                                 + m_szDatumBis);
        // Cutting off "File" leaves the kind, so with "GS" loaded FileGS is checked and the other
        // two are unchecked.
        for (const char *tool : {"FileBN", "FileRG", "FileGS"})
            m_mainToolBar->Tools(tool)->setChecked(QString::fromLatin1(tool).mid(4) == kind);
        // The same object serves for each load, and ADO refuses to open a recordset that is
        // already open.
        if (RS_Buchung->State() != ado::adStateClosed)
            RS_Buchung->Close();
        clearPanel();
        const QString form = QStringLiteral("dd.MM.yyyy");
        // Has to be set while the recordset is closed, because the cursor location takes effect
        // with the next Open.
        RS_Buchung->setCursorLocation(ado::adUseClient);
        // The end is the day after m_szDatumBis and is itself excluded. With 01.03.2024 to
        // 31.03.2024 the bound is 01.04.2024, so a document of 31.03. still counts if Datum
        // carries a time of day. CheckNummernKreis depends on the order by BelegNr, as it takes
        // the first and last row for the ends of the range.
        RS_Buchung->Open(QStringLiteral("SELECT %1 FROM tbBuchung WHERE ((BelegTyp=?) AND (Datum >= ?) AND (Datum < ?)) "
                                        "ORDER BY BelegNr ASC;")
                             .arg(QString::fromLatin1(BuchungColumns)),
                         gConnection, ado::adOpenStatic, ado::adLockReadOnly,
                         {m_szBelegTyp, ado::Variant(QDate::fromString(m_szDatumVon, form)),
                          ado::Variant(QDate::fromString(m_szDatumBis, form).addDays(1))});
        // No drawing while the source and the columns change. The catch branch switches it on
        // again, or the grid would stay frozen after an error.
        m_sevBuchung->setRedraw(false);
        m_sevBuchung->setDataSource(RS_Buchung);
        for (const char *hidden : HiddenBuchung)
            m_sevBuchung->Column(QString::fromLatin1(hidden))->setVisible(false);
        m_sevBuchung->Column(QStringLiteral("BelegTyp"))->setAlignment(ui::Grid::AlignCenter);
        lookColumns(m_sevBuchung, BuchungLook);
        m_sevBuchung->setRedraw(true);
        m_sevBuchung->MoveFirst();
        // An empty list has no current record, so sevBuchung_RowChange returns early and would
        // leave the lines of the former document standing. Loading with the number 0 replaces
        // them.
        if (m_sevBuchung->rowCount() == 0)
            LoadBuchungDetail(0);
        m_sevBuchung->MoveFirst();
        // Lets waiting events run before the check walks through all rows. A handler may start
        // another load meanwhile, so the row count is asked for again afterwards.
        ui::DoEvents();
        if (m_sevBuchung->rowCount() > 0)
            CheckNummernKreis();
    } catch (const platform::Error &e) {
        m_sevBuchung->setRedraw(true);
        wait.reset();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDBuchung.LoadBuchungen"));
    }
}

// Fills the panel from the current record, then works out the sums, then loads the lines. Without
// a current record, as in an empty list, it does nothing.
void frmGoBDBuchung::sevBuchung_RowChange()
{
    if (!RS_Buchung || RS_Buchung->State() != ado::adStateOpen || RS_Buchung->Eof() || RS_Buchung->Bof())
        return;
    const auto field = [this](const char *column) {
        return mdlDezuzorurodu50::GetFieldValue(RS_Buchung->Fields(QString::fromLatin1(column)));
    };
    // A cash sale carries the customer number 0: no customer.
    for (const auto &k : KundenZeilen)
        PassOver([&] {
            const ado::Variant value = field(k.column);
            // The string_view makes this a comparison of the text; two plain char pointers would
            // be compared by address.
            const bool keinKunde = std::string_view(k.column) == "KD_Nummer" && value.toLongLong() == 0;
            label(QString::fromLatin1(k.label))->setText(keinKunde ? QString() : value.toString());
        });
    PassOver([&] {
        // The percent sign is added outside the pattern, since within a Format pattern it would
        // multiply by 100. A stored 5 thus reads 5,0%.
        label(QStringLiteral("lblRabatt"))
            ->setText(GermanFormat::Format(field("KD_Rabatt").toDouble(), u"0.0") + QLatin1Char('%'));
    });
    PassOver([&] {
        // The closing number 0 is shown as an empty label.
        const qint64 abschluss = field("AbschlussID").toLongLong();
        label(QStringLiteral("lblAbschlussNr"))->setText(abschluss == 0 ? QString() : QString::number(abschluss));
    });
    PassOver([&] { label(QStringLiteral("lblStornoGrund"))->setText(field("Stornogrund").toString()); });
    PassOver([&] { label(QStringLiteral("lblSollNetto"))->setText(currency(field("Netto").toDouble())); });
    PassOver([&] { label(QStringLiteral("lblSollBrutto"))->setText(currency(field("Brutto").toDouble())); });
    // Must come after the two "Soll" labels are set, because it reads their text to compare with.
    LoadIstSumme();
    PassOver([&] { LoadBuchungDetail(field("BuchungID").toInt()); });
}

// "Ist" is the plain sum of the lines. A figure that differs from its "Soll" is worked out
// again as documents are stored, per VAT rate (for invoices and credit notes also from the
// net amounts, for register receipts as their posting split them, with the nets of returns of
// sold lines as their own); a rule that gives the stored figure shows it uncoloured. Only a
// figure no rule explains is drawn red.
void frmGoBDBuchung::LoadIstSumme()
{
    QLabel *istNetto = label(QStringLiteral("lblIstNetto"));
    QLabel *istBrutto = label(QStringLiteral("lblIstBrutto"));
    try {
        // Taken from the current record of RS_Buchung without a test of its own; the caller has
        // already made sure that there is one.
        const qint32 id = RS_Buchung->Fields(QStringLiteral("BuchungID")).Value().toInt();
        const QString kind = RS_Buchung->Fields(QStringLiteral("BelegTyp")).Value().toString().toUpper();
        ado::Recordset lines;
        lines.setCursorLocation(ado::adUseClient);
        // Uses a recordset of its own, as RS_BuchungDetail still holds the document selected
        // before. The condition is the one of the line list, so the sums cover the lines shown
        // there. It names NULL expressly because in SQL a comparison of NULL with 'ZWS' is not
        // true and would drop lines without an article code.
        lines.Open(QStringLiteral("SELECT SteuerSatz, GesamtPreis, GesamtPreisBrutto, Menge, RetourDetailID FROM "
                                  "tbBuchungDetail WHERE (BuchungID=?) AND %1;")
                       .arg(QString::fromLatin1(NichtZws)),
                   gConnection, ado::adOpenStatic, ado::adLockReadOnly, {id});
        double netto = 0;
        double brutto = 0;
        // All rules are fed in the same pass over the lines, and only afterwards is it decided
        // which of them are consulted.
        mdlDezuzorurodu50::AuftragSummen ausBrutto(true);
        mdlDezuzorurodu50::AuftragSummen ausNetto(false);
        mdlDezuzorurodu50::UstAufteilung kasse;
        for (; !lines.Eof(); lines.MoveNext()) {
            const auto field = [&lines](const char *column) {
                return mdlDezuzorurodu50::GetFieldValue(lines.Fields(QString::fromLatin1(column)));
            };
            const double satz = field("SteuerSatz").toDouble();
            const double n = field("GesamtPreis").toDouble();
            const double b = field("GesamtPreisBrutto").toDouble();
            netto += n;
            brutto += b;
            ausBrutto.Add(satz, n, b);
            ausNetto.Add(satz, n, b);
            // Read again as Currency, which holds four decimals exactly, instead of converting the
            // double taken above.
            const Currency zeile = field("GesamtPreisBrutto").toCurrency();
            kasse.Add(satz, zeile);
            // Comes in addition to Add and after it, with the same rate and gross amount, so that
            // the stored net can be used for this line.
            if (mdlDezuzorurodu50::UstAufteilung::HatEigenesNetto(field("RetourDetailID").toLongLong(),
                                                                  field("Menge").toDouble()))
                kasse.EigenesNetto(satz, zeile, field("GesamtPreis").toCurrency());
        }
        lines.Close();
        const bool netMode = kind == QLatin1String("RG") || kind == QLatin1String("GS");
        // Compares what would be displayed, not the raw numbers: a sum of 19.9999999 and a stored
        // 20 both read as 20,00 and count as equal. The figure is picked by a generic lambda
        // because AuftragSummen and UstAufteilung are separate types that share the method names.
        const auto show = [&](QLabel *ist, const QString &soll, double plain, auto figure) {
            QString text = currency(plain);
            bool explained = text == soll;
            // For register receipts the second entry is nullptr and is skipped. Once one rule
            // matches, the later ones are no longer asked.
            for (const mdlDezuzorurodu50::AuftragSummen *rule : {&ausBrutto, netMode ? &ausNetto : nullptr}) {
                if (!explained && rule && GermanFormat::Format(figure(*rule), u"Currency") == soll) {
                    text = soll;
                    explained = true;
                }
            }
            if (!explained && !netMode && GermanFormat::Format(figure(kasse), u"Currency") == soll) {
                text = soll;
                explained = true;
            }
            ist->setText(text);
            // The colour is set for each document, also when nothing is wrong, because the label
            // may still be red from the one before. Without a colour scheme it is 0, black.
            ui::SetForeColor(ist, explained ? (gColor ? gColor->ButtonForeColor() : ui::OleColor(0)) : Red);
        };
        show(istNetto, label(QStringLiteral("lblSollNetto"))->text(), netto, [](const auto &s) { return s.Netto(); });
        show(istBrutto, label(QStringLiteral("lblSollBrutto"))->text(), brutto, [](const auto &s) { return s.Brutto(); });
    } catch (const platform::Error &) {
        // No message is opened here, as this runs with each change of the row. The labels are
        // emptied instead, so that no sum of another document stays beside the new "Soll" values.
        for (QLabel *ist : {istNetto, istBrutto}) {
            ist->clear();
            ui::SetForeColor(ist, Red);
        }
    }
}

// Shows the lines of one document. LoadBuchungen passes 0 when the list is empty, to get a line
// grid without the old content. The recordset is reused, so it has to be closed before the next
// Open.
void frmGoBDBuchung::LoadBuchungDetail(qint32 nBuchungID)
{
    try {
        if (RS_BuchungDetail->State() != ado::adStateClosed)
            RS_BuchungDetail->Close();
        RS_BuchungDetail->setCursorLocation(ado::adUseClient);
        RS_BuchungDetail->Open(
            QStringLiteral("SELECT tbBuchung.BelegNr, tbBuchung.BelegTyp, tbBuchungDetail.Datum, tbBuchungDetail.Zeit, "
                           "tbBuchungDetail.EAN, tbBuchungDetail.Bezeichnung AS Artikelname, tbBuchungDetail.Menge, "
                           "tbBuchungDetail.Einheit, tbBuchungDetail.SteuerSatz AS Steuersatz, tbBuchungDetail.EinzelPreis "
                           "AS EPNetto, tbBuchungDetail.EinzelPreisBrutto AS EPBrutto, tbBuchungDetail.GesamtPreis AS "
                           "GPNetto, tbBuchungDetail.GesamtPreisBrutto AS GPBrutto, tbBuchungDetail.Rabatt, "
                           "tbBuchungDetail.OriginalPreis AS Originalpreis FROM tbBuchung INNER JOIN tbBuchungDetail ON "
                           "tbBuchung.BuchungID = tbBuchungDetail.BuchungID WHERE ((tbBuchung.BuchungID=?) AND %1);")
                .arg(QString::fromLatin1(NichtZws)),
            gConnection, ado::adOpenStatic, ado::adLockReadOnly, {nBuchungID});
        m_sevBuchungDetail->setRedraw(false);
        m_sevBuchungDetail->setDataSource(RS_BuchungDetail);
        for (const char *hidden : {"BelegNr", "BelegTyp", "Datum", "Zeit"})
            m_sevBuchungDetail->Column(QString::fromLatin1(hidden))->setVisible(false);
        lookColumns(m_sevBuchungDetail, DetailLook);
        m_sevBuchungDetail->setRedraw(true);
        m_sevBuchungDetail->MoveFirst();
    } catch (const platform::Error &e) {
        m_sevBuchungDetail->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDBuchung.LoadBuchungDetail"));
    }
}

// The listed numbers run from the first to the last, each exactly once.
void frmGoBDBuchung::CheckNummernKreis()
{
    // Two tests are needed. 101, 102, 104 has three different numbers but spans four, so the span
    // fails. 101, 101, 103 spans three with three rows, but the set holds two numbers, so the
    // count fails. 101, 102, 103 passes both. It judges the loaded kind and period, and an empty
    // list gets no result.
    PassOver([this] {
        const int count = m_sevBuchung->rowCount();
        if (count == 0)
            return;
        QSet<qint64> seen;
        seen.reserve(count);
        // Grid rows count from 1, so the last row is count itself.
        for (int row = 1; row <= count; ++row)
            seen.insert(m_sevBuchung->CellValue(row, QStringLiteral("BelegNr")).toLongLong());
        const qint64 first = m_sevBuchung->CellValue(1, QStringLiteral("BelegNr")).toLongLong();
        const qint64 last = m_sevBuchung->CellValue(count, QStringLiteral("BelegNr")).toLongLong();
        const bool complete = seen.size() == count && last - first + 1 == count;
        showNummernKreis(complete ? QStringLiteral("SecOK") : QStringLiteral("SecCancel"));
    });
}

// Replaces the text of the three amounts with their currency form as a row is loaded. Null and
// empty values are left alone, so a missing amount is not formatted as a number.
void frmGoBDBuchung::sevBuchung_RowLoaded(int, ui::LoadedRow &rowObject)
{
    for (const char *column : {"Brutto", "Ust", "Netto"})
        PassOver([&] {
            const QString key = QString::fromLatin1(column);
            const ado::Variant value = rowObject.Value(key);
            if (!value.isNull() && !value.isEmpty())
                rowObject.SetText(key, currency(value.toDouble()));
        });
}

void frmGoBDBuchung::sevBuchungDetail_RowLoaded(int, ui::LoadedRow &rowObject)
{
    // Takes a std::function so that both the currency function and the percent lambda below fit.
    // It refers to rowObject and is used within this call alone.
    const auto format = [&rowObject](const char *column, const std::function<QString(double)> &text) {
        PassOver([&] {
            const QString key = QString::fromLatin1(column);
            const ado::Variant value = rowObject.Value(key);
            if (!value.isNull() && !value.isEmpty())
                rowObject.SetText(key, text(value.toDouble()));
        });
    };
    for (const char *column : {"EPNetto", "EPBrutto", "GPNetto", "GPBrutto", "Originalpreis"})
        format(column, currency);
    // Both columns hold whole percent figures: 19 becomes 19,0%.
    for (const char *column : {"Steuersatz", "Rabatt"})
        format(column, [](double v) { return GermanFormat::Format(v, u"0.0") + QLatin1Char('%'); });
}

// Searches the loaded list, not the database. A number of another kind or outside the period
// therefore ends in the last message, even if such a document exists.
void frmGoBDBuchung::cmdOK_Click()
{
    // With clear the input is emptied; without it the text stays for correction. Either way the
    // focus returns to the number field.
    const auto refuse = [this](const QString &text, bool clear) {
        ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Systemmeldung..."));
        if (clear)
            m_sevBelegNr->setText(QString());
        m_sevBelegNr->SetFocus();
    };
    try {
        if (m_sevBuchung->rowCount() == 0) {
            refuse(QStringLiteral("Es sind keine Buchungen vorhanden. Bitte wählen Sie ein anderen Buchungszeitraum und "
                                  "wiederholen Sie den Vorgang."),
                   true);
            return;
        }
        // toLongLong yields 0 for empty text, for text that is no number and for one too large, so
        // this one test covers them together with a typed 0.
        const qint64 nummer = m_sevBelegNr->text().trimmed().toLongLong();
        if (nummer == 0) {
            refuse(QStringLiteral("Bitte geben Sie eine gültige Beleg Nummer ein und wiederholen Sie den Vorgang."), false);
            return;
        }
        // The criterion is built from the parsed number, not from the typed text, so it needs no
        // quoting. The start at row 1 keeps the search independent of the selected row.
        if (m_sevBuchung->Find(QStringLiteral("BelegNr=") + QString::number(nummer), 1)) {
            m_sevBelegNr->setText(QString());
            m_sevBuchung->setFocus();
            return;
        }
        refuse(QStringLiteral("Es konnte keine Buchung mit dieser Belegnummer gefunden werden."), true);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDBuchung.cmdOK_Click"));
    }
}

// Each branch that changes kind or period ends in LoadBuchungen, which reads both from the
// members. Names without a branch are handed on as record moves of the list.
void frmGoBDBuchung::mainToolBar_Click(ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString name = tool->name();
    try {
        if (name == QLatin1String("FileBN") || name == QLatin1String("FileRG") || name == QLatin1String("FileGS")) {
            m_szBelegTyp = name.mid(4);
            LoadBuchungen();
        } else if (name == QLatin1String("FileZeitraum")) {
            // The list is loaded again when the choice returns true; otherwise it stays as it is.
            if (KassenListenLeiste::ChooseZeitraum(&m_main, m_szDatumVon, m_szDatumBis))
                LoadBuchungen();
        } else if (name == QLatin1String("FileRefresh")) {
            LoadBuchungen();
        } else if (name == QLatin1String("FileExit")) {
            // Nothing after this may touch a member, as the window may be gone once it is
            // unloaded.
            m_main.UnloadForm(this);
        } else {
            ListenFenster::MoveRecord(m_sevBuchung, name);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDBuchung.mainToolBar_Click"));
    }
}
