// The DATEV export: the booking lines marked for DATEV of a period, read only, and the file
// written by the grid's export.
#include "frmDatevExport.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenExport.h"
#include "common/PassOver_p.h"
#include "reports/KassenListenLeiste.h"
#include "shell/ModuleWindow.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <GridHooks.h>
#include <Recordset.h>
#include <Splitter.h>

#include <QApplication>
#include <QDate>

#include <optional>

using mdlDezuzorurodu50::Internal::PassOver;
namespace ui = platform::ui;

namespace {

// The names in the first column are what mainToolbar_Click() compares, so a tool can be renamed
// only in both places.
const platform::ui::CommandToolRow Tools[] = {
    {"mnuFile", "&Datei", "", ""},
    {"FileSaveAs", "Speichern unter", "Speichern unter", ""},
    {"ViewZeitraum", "Zeitraum wählen", "Zeitraum wählen", ""},
    {"ViewRefresh", "Aktualisieren", "Aktualisieren", ""},
    {"FileExit", "Datev Export schließen", "", ""},
};

// The bands refer to tools by name. The four Database tools have no row in the table above; their
// clicks end in the last branch of mainToolbar_Click().
const platform::ui::CommandBandRow Bands[] = {
    {"mnuDefault", "", 0, {"mnuFile"}},
    {"tbDefault", "Standard", 1,
     {"FileSaveAs", "ViewZeitraum", "DatabaseFirst", "DatabasePrevious", "DatabaseNext", "DatabaseLast", "ViewRefresh"}},
    {"popFile", "Datei", 2, {"FileSaveAs", "ViewZeitraum", "FileExit"}},
};

// The thirteen columns: key (the result's alias), caption, width in twips, alignment.
const struct
{
    // The key both names the grid column and picks the field of the result, so it must match an
    // alias in the first SELECT of the statement. The order of the rows is also the order of the
    // exported columns. Umkehr and Zeile are not listed: the statement needs them only for
    // sorting.
    const char *key;
    const char *caption;
    int width;
    int alignment;
} Columns[] = {
    {"Datum", "Datum", 1200, ui::Grid::AlignCenter},
    {"Zeit", "Zeit", 900, ui::Grid::AlignCenter},
    {"Buchungstext", "Buchungstext", 1800, ui::Grid::AlignLeft},
    {"BelegNr", "Beleg-Nr", 900, ui::Grid::AlignRight},
    {"Belegart", "Belegart", 900, ui::Grid::AlignCenter},
    {"Umsatz", "Umsatz", 1200, ui::Grid::AlignRight},
    {"SH", "S/H", 500, ui::Grid::AlignCenter},
    {"KontoNr", "Konto-Nr", 990, ui::Grid::AlignRight},
    {"DebitorNr", "Debitor-Nr", 990, ui::Grid::AlignRight},
    {"Ertragkonto", "Ertrag Konto", 990, ui::Grid::AlignRight},
    {"Gegenkonto", "Gegenkonto", 990, ui::Grid::AlignRight},
    {"Sachkonto", "Sachkonto", 990, ui::Grid::AlignRight},
    {"Kostenstelle", "Kostenstelle", 990, ui::Grid::AlignRight},
};

// A line is booked in the period of its own day, and a cancelled document's lines are booked
// back (the same turnover, debit and credit swapped) in the period of the cancellation's day:
// what a period's export gave the tax adviser stays as it was after a later correction, and
// the correction reaches the export of the period in which it was made, once. A line changed
// or removed on a later day was kept as booked (tbBuchungDetailAlt): it stays in the period of
// its own day and is booked back in the period of the change, where the line as it stands now
// is booked. The booked lines come first by their line number, then the reversals by theirs.
const char *const Statement =
    "SELECT d.Datum AS Datum, d.Zeit AS Zeit, d.Bezeichnung AS Buchungstext, d.Datev_BelegNr AS BelegNr, "
    "d.Datev_BelegTyp as Belegart, d.Datev_Umsatz as Umsatz, d.Datev_SH AS SH, d.Datev_KontoNr AS KontoNr, "
    "d.Datev_DebitorNr as DebitorNr, d.Datev_ErloesKonto as Ertragkonto, d.Datev_GegenKonto as Gegenkonto, "
    "d.Datev_SachKonto as Sachkonto, d.Datev_KostenStelle as Kostenstelle, 0 AS Umkehr, d.ID AS Zeile "
    "FROM tbBuchungDetail d INNER JOIN tbBuchung b ON b.BuchungID = d.BuchungID "
    "WHERE (d.Datum >= ?) AND (d.Datum < ?) AND (d.Datev_IsActiv<>0) "
    "UNION ALL "
    "SELECT a.Datum, a.Zeit, a.Bezeichnung, a.Datev_BelegNr, a.Datev_BelegTyp, a.Datev_Umsatz, a.Datev_SH, "
    "a.Datev_KontoNr, a.Datev_DebitorNr, a.Datev_ErloesKonto, a.Datev_GegenKonto, a.Datev_SachKonto, "
    "a.Datev_KostenStelle, 0, a.DetailID FROM tbBuchungDetailAlt a INNER JOIN tbBuchung b ON b.BuchungID = a.BuchungID "
    "WHERE (a.Datum >= ?) AND (a.Datum < ?) AND (a.Datev_IsActiv<>0) "
    "UNION ALL "
    "SELECT b.StornoDatum, b.StornoZeit, d.Bezeichnung, d.Datev_BelegNr, d.Datev_BelegTyp, d.Datev_Umsatz, "
    "CASE d.Datev_SH WHEN 'S' THEN 'H' WHEN 'H' THEN 'S' ELSE d.Datev_SH END, d.Datev_KontoNr, d.Datev_DebitorNr, "
    "d.Datev_ErloesKonto, d.Datev_GegenKonto, d.Datev_SachKonto, d.Datev_KostenStelle, 1, d.ID "
    "FROM tbBuchungDetail d INNER JOIN tbBuchung b ON b.BuchungID = d.BuchungID "
    "WHERE (b.IsStorniert<>0) AND (b.StornoDatum >= ?) AND (b.StornoDatum < ?) AND (d.Datev_IsActiv<>0) "
    "UNION ALL "
    "SELECT a.ErsetztDatum, a.ErsetztZeit, a.Bezeichnung, a.Datev_BelegNr, a.Datev_BelegTyp, a.Datev_Umsatz, "
    "CASE a.Datev_SH WHEN 'S' THEN 'H' WHEN 'H' THEN 'S' ELSE a.Datev_SH END, a.Datev_KontoNr, a.Datev_DebitorNr, "
    "a.Datev_ErloesKonto, a.Datev_GegenKonto, a.Datev_SachKonto, a.Datev_KostenStelle, 1, a.DetailID "
    "FROM tbBuchungDetailAlt a INNER JOIN tbBuchung b ON b.BuchungID = a.BuchungID "
    "WHERE (a.ErsetztDatum >= ?) AND (a.ErsetztDatum < ?) AND (a.Datev_IsActiv<>0) "
    "ORDER BY Umkehr ASC, Zeile ASC, Datum ASC, Zeit ASC;";

} // namespace

// Only the controls are built here; columns, period and data follow in Form_Load(), which has to
// run before the window is used.
frmDatevExport::frmDatevExport(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmDatevExport"), QStringLiteral("Datev Buchungen")}, parent)
{
    buildControls();
}

frmDatevExport::~frmDatevExport() = default;

frmDatevExport *frmDatevExport::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmDatevExport>(main);
}

void frmDatevExport::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmDatevExport>(main);
}

void frmDatevExport::buildControls()
{
    m_sevDatev = KassenListenLeiste::AddGrid(m_mainSplitter, "sevDatev", "Datev", QStringLiteral("Datev Buchungen"), false);
    // Widths are set by the code alone, after each load and on each resize of the splitter.
    m_sevDatev->setAllowColumnResize(false);
    // The file a tax adviser imports: one line per booking, amounts in cents.
    ui::GridHooks::SetExportCents(*m_sevDatev, QStringLiteral("Umsatz"));
    ui::GridHooks::SetExportOneLine(*m_sevDatev, true);
    KassenListenLeiste::BuildBands(m_mainToolBar, Tools, Bands);
    connect(m_mainToolBar, &ui::CommandBar::ToolClick, this, &frmDatevExport::mainToolbar_Click);
    connect(m_sevDatev, &ui::DataGrid::RowLoaded, this, &frmDatevExport::sevDatev_RowLoaded);
    connect(m_sevDatev, &ui::DataGrid::ExportRow, this, [](int row, int total, bool &) {
        ListenExport::ExportProgress(row, total);
    });
    connect(m_sevDatev, &ui::DataGrid::ExportError, this,
            [](int, int number, const QString &text) { ListenExport::ShowExportError(number, text); });
}

// The order matters: InitGUI() adds the columns that loading fills and sizes, the period has to be
// set before the query uses it, and the recordset must exist because LoadDatevBuchungen() asks for
// its state at once.
void frmDatevExport::Form_Load()
{
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    InitGUI();
    KassenListenLeiste::MonatBisHeute(szDatumVon, szDatumBis);
    RS_DatevBuchungen = std::make_shared<ado::Recordset>();
    LoadDatevBuchungen();
}

// The grid is cleared before the columns are added, so running this again does not add them twice.
// Loading uses Clear(false) instead and still finds its columns afterwards.
void frmDatevExport::InitGUI()
{
    PassOver([this] { setWindowTitle(QStringLiteral("Datev Buchungen")); });
    Colour({.bars = {m_mainToolBar}, .grids = {m_sevDatev}});
    PassOver([this] {
        m_sevDatev->Clear(true);
        for (const auto &c : Columns)
            m_sevDatev->AddColumn(QString::fromLatin1(c.key), QString::fromLatin1(c.caption), c.width)
                ->setAlignment(c.alignment);
    });
}

// The recordset is closed before the window lets go of it. Afterwards the pointer is null, so no
// load may follow.
void frmDatevExport::Form_QueryUnload()
{
    PassOver([this] {
        if (RS_DatevBuchungen && RS_DatevBuchungen->State() != ado::adStateClosed)
            RS_DatevBuchungen->Close();
    });
    RS_DatevBuchungen.reset();
}

// Keys typed in the grid stay the grid's; others go to the toolbar's shortcuts.
void frmDatevExport::Form_KeyDown(int &keyCode, int &shift)
{
    if (m_sevDatev->isAncestorOf(QApplication::focusWidget()))
        return;
    if (m_mainToolBar->OnKeyDown(keyCode, shift)) {
        // Both values are references: setting them to zero tells the caller that the key has been
        // used up.
        keyCode = 0;
        shift = 0;
    }
}

void frmDatevExport::Form_KeyUp(int &keyCode, int &shift)
{
    if (m_sevDatev->isAncestorOf(QApplication::focusWidget()))
        return;
    if (m_mainToolBar->OnKeyUp(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
    }
}

// Reads the period again from the start; called on opening, on refresh and after another period
// was chosen. The one recordset is reused, so it is closed first: an open one cannot be opened
// again.
void frmDatevExport::LoadDatevBuchungen()
{
    // Held in an optional so that the handler can end the wait cursor before the error box
    // appears; otherwise it ends with the method.
    std::optional<ui::Hourglass> wait(std::in_place);
    try {
        if (RS_DatevBuchungen->State() != ado::adStateClosed)
            RS_DatevBuchungen->Close();
        m_sevDatev->setCaption(QStringLiteral("Datev-Buchungen - Zeitraum ") + szDatumVon + QStringLiteral(" bis ")
                               + szDatumBis);
        const QString form = QStringLiteral("dd.MM.yyyy");
        // The period is kept as text in the form dd.MM.yyyy, which the caption shows unchanged;
        // for the query it has to become real dates, independent of the system's language.
        const QDate ersterTag = QDate::fromString(szDatumVon, form);
        // The end is the day after the last one and is compared with "<": up to 31.03. becomes
        // before 01.04., so an entry of 31.03. counts even if its value carries a time of day.
        const QDate nachLetztemTag = QDate::fromString(szDatumBis, form).addDays(1);
        m_sevDatev->Clear(false);
        // The cursor location has to be set while the recordset is closed, since it takes effect
        // on opening.
        RS_DatevBuchungen->setCursorLocation(ado::adUseClient);
        // The statement joins four SELECTs, each with a start and an end, so the same pair is
        // passed four times, in the order of the question marks. For March the values are 01.03.
        // and 01.04. A line of 5 March with S, cancelled on 10 April, appears in March's list with
        // S through the first part and in April's with H and the same turnover through the third.
        RS_DatevBuchungen->Open(QString::fromLatin1(Statement), gConnection, ado::adOpenStatic, ado::adLockReadOnly,
                                {ado::Variant(ersterTag), ado::Variant(nachLetztemTag), ado::Variant(ersterTag),
                                 ado::Variant(nachLetztemTag), ado::Variant(ersterTag), ado::Variant(nachLetztemTag),
                                 ado::Variant(ersterTag), ado::Variant(nachLetztemTag)});
        m_sevDatev->setDataSource(RS_DatevBuchungen);
        m_sevDatev->Refresh();
        // The columns cannot be resized here: each shows its whole caption and figures.
        m_sevDatev->SizeColumnsToContent();
        // Comes after the sizing, which would otherwise undo it: the booking text takes up the
        // width that the other columns leave.
        m_sevDatev->Column(QStringLiteral("Buchungstext"))->FillWidth();
        m_sevDatev->MoveFirst();
    } catch (const platform::Error &e) {
        wait.reset();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmDatevExport.LoadDatevBuchungen"));
    }
}

// Shows the turnover as a currency amount, row by row as the grid loads it. A null or empty value
// is left alone, so a missing amount does not appear as a figure.
void frmDatevExport::sevDatev_RowLoaded(int, ui::LoadedRow &rowObject)
{
    PassOver([&] {
        const ado::Variant value = rowObject.Value(QStringLiteral("Umsatz"));
        if (!value.isNull() && !value.isEmpty())
            rowObject.SetText(QStringLiteral("Umsatz"), GermanFormat::Format(value.toDouble(), QStringLiteral("Currency")));
    });
}

// Writes what the grid holds, that is the period loaded last. An empty grid ends with a message,
// so no file without bookings is made.
void frmDatevExport::SaveDatevFile()
{
    if (m_sevDatev->rowCount() == 0) {
        ui::MsgBox(QStringLiteral("Es sind keine Buchungen für den Export vorhanden."), ui::vbOKOnly | ui::vbInformation,
                   QStringLiteral("Systemmeldung..."));
        return;
    }
    // The columns are named explicitly, in the table's order, so the file's layout does not depend
    // on the state of the grid. The lambda below refers to this local list and is good only during
    // the call.
    QStringList keys;
    for (const auto &c : Columns)
        keys << QString::fromLatin1(c.key);
    ListenExport::ExportGrid(
        m_sevDatev, QStringLiteral("Speichern"), 4, [&keys] { return keys.join(QLatin1Char(',')); }, 1,
        QStringLiteral("frmDatevExport.SaveDatevFile"));
}

void frmDatevExport::mainSplitter_Resize()
{
    // The splitter reports its pane while the grid is being built.
    if (!m_sevDatev)
        return;
    // A new size changes the room left over, so the booking text is fitted again; the other
    // columns keep their widths.
    PassOver([this] {
        m_sevDatev->Refresh();
        m_sevDatev->Column(QStringLiteral("Buchungstext"))->FillWidth();
    });
}

// Sends each tool to its method by name. Errors that reach this point are reported together with
// the tool's name, which shows which command failed.
void frmDatevExport::mainToolbar_Click(ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString name = tool->name();
    try {
        if (name == QLatin1String("FileSaveAs")) {
            SaveDatevFile();
        } else if (name == QLatin1String("FileExit")) {
            // The window is being unloaded here, so nothing after this call in the handler touches
            // a member.
            m_main.UnloadForm(this);
        } else if (name == QLatin1String("ViewRefresh")) {
            LoadDatevBuchungen();
        } else if (name == QLatin1String("ViewZeitraum")) {
            // The dialog gets both dates by reference; the data is read again only if it returns
            // true.
            if (KassenListenLeiste::ChooseZeitraum(&m_main, szDatumVon, szDatumBis))
                LoadDatevBuchungen();
        } else {
            // Takes the names not handled above, among them DatabaseFirst to DatabaseLast, which
            // move the grid's current row.
            ListenFenster::MoveRecord(m_sevDatev, name);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmDatevExport.mainToolbar_Click - ") + name);
    }
}
