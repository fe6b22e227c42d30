/*
 * Runs a five-page CSV import wizard whose pages pass their data on through three editable grids:
 * source rows, field mapping and preview. Next checks the page being left, does that page's work
 * and moves on if it succeeded; Finish turns the preview into rows for RunImport and shows the
 * outcome on page 4. Each stage reads its input back from the grid before it, so what the user
 * changed there counts. Derived forms supply the specific parts through hooks such as checkPage0,
 * mappingRequest, prepare and writer. buildForm must have created the widgets before
 * setImportObject starts InitDialog, which fills them.
 */
#include "frmImportCSV.h"

#include "CImport.h"
#include "ImportFile.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Twips.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace VyxDataConnector {

namespace ui = platform::ui;

namespace {

const QString Title = QStringLiteral("Systemmeldung...");
const QString CrLf = QStringLiteral("\r\n");

void message(const QString &text)
{
    ui::MsgBox(text, ui::vbInformation | ui::vbOKOnly, Title);
}

} // namespace

frmImportCSV::frmImportCSV(QWidget *parent) : ImportWizardDialog(parent) {}

frmImportCSV::~frmImportCSV() = default;

// Creates the pages, grids and signal connections that the other methods use without testing the
// pointers. The two descriptions are the texts that differ between import forms; the rest of the
// page text is shared.
void frmImportCSV::buildForm(const QString &caption, const QString &page0Description,
                             const QString &page2Description)
{
    setWindowTitle(caption);
    buildWizard(5, m_wizPane);

    // Page 0: file and separator.
    m_wizPane[0]->setShowHeader(false);
    m_wizPane[0]->setHeaderTitle(QStringLiteral("Willkommen beim Datenimport Assistent..."));
    m_wizPane[0]->setHeaderDescription(page0Description);
    m_page0Layout = new QVBoxLayout(m_wizPane[0]);
    m_page0Layout->setContentsMargins(ui::TwipsToPixelsX(2700), ui::TwipsToPixelsY(1710), ui::TwipsToPixelsX(300), 0);
    m_sevFileName = new ui::CaptionEdit(m_wizPane[0]);
    m_sevFileName->setObjectName(QStringLiteral("sevFileName"));
    m_sevFileName->setCaption(QStringLiteral("Dateiname"));
    m_sevFileName->setFormat(ui::CaptionEdit::FormatFile);
    m_sevFileName->setShowButton(true);
    m_page0Layout->addWidget(m_sevFileName);
    m_sevTrennZeichen = new ui::CaptionEdit(m_wizPane[0]);
    m_sevTrennZeichen->setObjectName(QStringLiteral("sevTrennZeichen"));
    m_sevTrennZeichen->setCaption(QStringLiteral("Felder sind getrennt durch"));
    // The separator is passed to the reader as a list index, so free text would have nothing to
    // stand for it.
    m_sevTrennZeichen->setListStyle(ui::CaptionEdit::ListPickOnly);
    m_sevTrennZeichen->setShowButton(true);
    m_sevTrennZeichen->setAlignment(2);
    m_page0Layout->addWidget(m_sevTrennZeichen);

    // Pages 1 to 3: the grids.
    const struct
    {
        // Index into m_wizPane; it also decides which member receives the grid.
        int page;
        // Title and caption are narrow literals with possible umlauts, hence fromUtf8 below; the
        // object name in grid is plain ASCII.
        const char *title;
        QString description;
        const char *grid;
        const char *caption;
    } grids[] = {
        {1, "Inhalt der Importdatei...",
         QStringLiteral("Überprüfen Sie, ob der Inhalt der Importdatei korrekt ist. Klicken Sie auf Weiter, um die "
                        "Feldzuweisung vorzunehmen."),
         "sevSource", "  Importdaten"},
        {2, "Zuweisen der Felder...", page2Description, "sevFields", "  Feldzuweisung"},
        {3, "Vorschau des Imports...",
         QStringLiteral("Überprüfen Sie die überarbeiteten Daten auf Richtigkeit und klicken Sie auf Weiter."),
         "sevResult", "  Vorschau"},
    };
    for (const auto &g : grids) {
        VyxWizardControls::WizardPane *pane = m_wizPane[g.page];
        pane->setShowHeader(true);
        pane->setHeaderTitle(QString::fromUtf8(g.title));
        pane->setHeaderDescription(g.description);
        auto *layout = new QVBoxLayout(pane);
        layout->setContentsMargins(ui::TwipsToPixelsX(150), ui::TwipsToPixelsY(1050), ui::TwipsToPixelsX(150), 0);
        auto *grid = new ui::DataGrid(pane);
        grid->setObjectName(QString::fromLatin1(g.grid));
        grid->setCaption(QString::fromUtf8(g.caption));
        grid->setShowCaption(true);
        // Because cells can be edited, sourceData(), currentMapping() and previewRows() read the
        // grids again instead of relying on what was loaded into them.
        grid->setAllowEdit(true);
        layout->addWidget(grid);
        if (g.page == 1) {
            m_sevSource = grid;
            // Names the lines left out while reading. It stays hidden until ReadImportFile finds
            // some, and is hidden again at the start of the next read.
            m_lblUebergangen = new QLabel(pane);
            m_lblUebergangen->setObjectName(QStringLiteral("lblUebergangen"));
            m_lblUebergangen->setWordWrap(true);
            m_lblUebergangen->setVisible(false);
            layout->addWidget(m_lblUebergangen);
        } else if (g.page == 2) {
            m_sevFields = grid;
        } else {
            m_sevResult = grid;
        }
    }

    // Page 4: the options, then the outcome.
    m_wizPane[4]->setShowHeader(false);
    m_wizPane[4]->setHeaderTitle(QStringLiteral("Fertigstellen..."));
    m_page4Layout = new QVBoxLayout(m_wizPane[4]);
    m_page4Layout->setContentsMargins(ui::TwipsToPixelsX(2700), ui::TwipsToPixelsY(2400), ui::TwipsToPixelsX(300), 0);
    // The failure list is created with the form but gets its text in mainWizard_FinishClick, when
    // there is something to report.
    m_txtFehler = addFailureList(m_wizPane[4], m_page4Layout);
    addEncodingLine(m_wizPane[4], m_page4Layout);

    connect(m_mainWizard, &VyxWizardControls::WizardCtl::NextClick, this, &frmImportCSV::mainWizard_NextClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::PreviousClick, this, &frmImportCSV::mainWizard_PreviousClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::CloseClick, this, &ImportWizardDialog::mainWizard_CloseClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::FinishClick, this, &frmImportCSV::mainWizard_FinishClick);
    connect(m_sevFileName, &ui::CaptionEdit::ButtonClick, this, &frmImportCSV::sevFileName_ButtonClick);
    connect(m_sevFields, &ui::DataGrid::RowChange, this, &frmImportCSV::sevFields_RowChange);
    connect(m_sevFields, &ui::DataGrid::ChoiceListRequested, this, &frmImportCSV::sevFields_DropDown);
    connect(m_sevFields, &ui::DataGrid::ListEntryPicked, this, &frmImportCSV::sevFields_ListClick);
}

void frmImportCSV::setImportObject(CImport *object)
{
    // Stored before InitDialog because applyCommonColors asks it for the palette. With a null
    // object the colours are left alone, the mapping is built with null connection settings, and
    // Finish ends as an aborted run.
    m_import = object;
    InitDialog();
}

void frmImportCSV::applyCommonColors()
{
    std::shared_ptr<VyxUtils::CColor> c = m_import ? m_import->Color() : nullptr;
    if (!c)
        return;
    passOver([&] {
        m_mainWizard->setBackColor(c->PanelBackColor());
        m_mainWizard->setForeColor(c->ButtonForeColor());
        m_mainWizard->setBorderColor(c->TitleBackColor());
    });
    for (int i = 0; i < 5; ++i) {
        passOver([&] {
            m_wizPane[i]->setBackColor(c->PanelBackColor());
            m_wizPane[i]->setHeaderBackColor(c->TitleBackColor());
            // Pages 0 and 4 are the ones built without a header, and take the button text colour;
            // the grid pages 1 to 3 take the normal one.
            m_wizPane[i]->setForeColor(i == 0 || i == 4 ? c->ButtonForeColor() : c->ForeColor());
        });
    }
    passOver([&] { c->SetSevEingabeColor(m_sevFileName, 3, false); });
    passOver([&] { c->SetSevEingabeColor(m_sevTrennZeichen, 3, false); });
    for (ui::DataGrid *grid : {m_sevSource, m_sevFields, m_sevResult})
        passOver([&] { c->SetSevDataGridColor(grid); });
}

void frmImportCSV::InitDialog()
{
    applyCommonColors();
    passOver([&] {
        // Emptied first so that a second InitDialog does not list the separators twice.
        m_sevTrennZeichen->ClearList();
        // The order of these entries matters: ReadImportFile passes on the index of the chosen
        // one, not its text.
        m_sevTrennZeichen->AddItem(QStringLiteral("TAB"));
        m_sevTrennZeichen->AddItem(QStringLiteral(";"));
        m_sevTrennZeichen->setListIndex(1);
    });
    passOver([&] { m_mainWizard->Reset(); });
}

void frmImportCSV::mainWizard_PreviousClick(qint16)
{
    passOver([&] { m_mainWizard->PreviousPane(); });
}

void frmImportCSV::sevFileName_ButtonClick(bool &handled)
{
    // Only the dialog's settings are prepared here; the click is reported as not handled, which
    // leaves the rest to the control.
    handled = false;
    m_sevFileName->setDefaultExt(QStringLiteral("csv"));
    m_sevFileName->setFilter(QStringLiteral("CSV (Trennzeichen getrennt) (*.csv)|*.csv"));
    m_sevFileName->setFlags(1);
    m_sevFileName->setDialogTitle(QStringLiteral("Datei öffnen"));
}

// Handles Next for the page being left. A return without NextPane keeps the user on that page,
// which is how a refused check or failed step is expressed. Page 4 falls to the default, since it
// is left through Finish.
void frmImportCSV::mainWizard_NextClick(qint16 nAktPane)
{
    switch (nAktPane) {
    case 0: {
        const QString fileName = m_sevFileName->text();
        // Trimming serves this test alone; the name is used below exactly as entered, so leading
        // or trailing blanks are part of the path looked up.
        if (fileName.trimmed().isEmpty()) {
            message(QStringLiteral("Sie müssen eine gültige CSV Datei auswählen."));
            return;
        }
        const QFileInfo info(fileName);
        // A folder, a missing path and a hidden file are all refused with the same message.
        if (!info.isFile() || info.isHidden()) {
            message(QStringLiteral("Das System konnte die angegebene Datei nicht finden. Stellen Sie sicher, dass "
                                   "diese existiert und wiederholen Sie den Vorgang."));
            return;
        }
        // The derived form's own check: an empty text means accepted, anything else is shown as
        // the reason. It comes before the read, so a refusal costs no parsing.
        const QString refusal = checkPage0();
        if (!refusal.isEmpty()) {
            message(refusal);
            return;
        }
        m_mainWizard->InProgress(true);
        m_busy = true;
        // The inputs are locked for the duration of the read and released below on success and
        // failure alike, as are m_busy and the progress state.
        m_sevFileName->setEnabled(false);
        m_sevTrennZeichen->setEnabled(false);
        bool read = false;
        {
            WaitCursor wait;
            read = ReadImportFile(fileName);
        }
        if (read)
            m_mainWizard->NextPane();
        m_sevFileName->setEnabled(true);
        m_sevTrennZeichen->setEnabled(true);
        m_busy = false;
        m_mainWizard->InProgress(false);
        return;
    }
    case 1:
        // A read that succeeds without yielding a row still gets to page 1, and is stopped here
        // before a mapping is built.
        if (m_sevSource->rowCount() == 0) {
            message(QStringLiteral("Es konnten keine gültigen Daten in dieser Datei gefunden werden."));
            return;
        }
        // Builds the mapping afresh on each pass, so going back to page 1 and forward again
        // replaces earlier field picks and empties the preview.
        if (LoadFieldAssignment())
            m_mainWizard->NextPane();
        return;
    case 2: {
        const QString missing = checkMapping();
        if (!missing.isEmpty()) {
            message(missing);
            return;
        }
        m_mainWizard->InProgress(true);
        m_busy = true;
        bool prepared = false;
        {
            WaitCursor wait;
            prepared = PrepareImportData();
        }
        if (prepared)
            m_mainWizard->NextPane();
        m_busy = false;
        m_mainWizard->InProgress(false);
        return;
    }
    case 3:
        // This text announces the run; mainWizard_FinishClick later replaces it with the summary
        // or the reason for an abort.
        m_wizPane[4]->setHeaderDescription(
            QStringLiteral("Der Assistent hat jetzt alle benötigten Informationen um Ihre Daten zu Importieren.") + CrLf +
            CrLf +
            QStringLiteral("Klicken Sie auf Fertigstellen, um den Vorgang jetzt zu starten. Je nach Menge der Daten kann "
                           "dies einige Zeit in Anspruch nehmen."));
        m_mainWizard->NextPane();
        return;
    default:
        return;
    }
}

// Shares its name with the free function that does the parsing, hence the qualified call below.
// Fills the source grid and m_source; the latter is replaced only after a successful read.
bool frmImportCSV::ReadImportFile(const QString &fileName)
{
    // True removes the columns as well, since the next file may have different ones.
    m_sevSource->Clear(true);
    m_lblUebergangen->setVisible(false);
    m_mainWizard->setProgressInfo(QStringLiteral("Inhalt wird gelesen und analysiert."));
    m_mainWizard->setProgressMin(0);
    // Progress is counted in thousandths because the byte counts are 64-bit and the bar takes an
    // int.
    m_mainWizard->setProgressMax(1000);
    m_mainWizard->setProgressValue(0);
    m_mainWizard->setProgressVisible(true);
    // An invalid timer marks the first progress step as due at once, whatever an earlier run left
    // in it.
    m_repaint.invalidate();
    ImportFileOutcome outcome =
        VyxDataConnector::ReadImportFile(fileName, m_sevTrennZeichen->listIndex(), [this](qint64 done, qint64 total) {
            // With 300 of 1200 bytes done this gives 300 * 1000 / 1200 = 250. A total of 0 counts
            // as complete, which also avoids dividing by zero.
            showProgress(total > 0 ? int(done * 1000 / total) : 1000);
        });
    m_mainWizard->setProgressVisible(false);
    if (!outcome.ok) {
        // A failure without text ends silently, with the wizard staying on page 0.
        if (!outcome.message.isEmpty())
            message(outcome.message);
        return false;
    }
    // Kept beyond the grid because the final summary needs the number of rows read and the lines
    // skipped.
    m_source = std::move(outcome.data);
    m_sevSource->setRedraw(false);
    for (const QString &column : m_source.columns)
        m_sevSource->AddColumn(column, column);
    // The line number in the file becomes the row key. sourceData() takes it back from there, so
    // messages can still name the line after editing.
    std::vector<ui::GridRowData> rows;
    rows.reserve(m_source.rows.size());
    for (const SourceData::Row &row : m_source.rows)
        rows.push_back({QString::number(row.line), row.cells});
    m_sevSource->AddRows(std::move(rows));
    m_sevSource->setRedraw(true);
    if (!m_source.skipped.empty()) {
        m_lblUebergangen->setText(SkippedText(m_source));
        m_lblUebergangen->setVisible(true);
    }
    return true;
}

// Rebuilds the source from the grid, including the user's edits. Grid rows and columns count from
// 1.
SourceData frmImportCSV::sourceData() const
{
    SourceData data;
    for (int c = 1; c <= m_sevSource->columnCount(); ++c)
        data.columns << m_sevSource->Column(c)->key();
    const qsizetype columns = data.columns.size();
    const int count = m_sevSource->rowCount();
    data.rows.reserve(std::size_t(count));
    for (int r = 1; r <= count; ++r) {
        const ui::GridRow *gridRow = m_sevSource->Row(r);
        SourceData::Row row;
        row.line = gridRow->key().toInt();
        row.cells = gridRow->cells();
        // Brings each row to the column count: with 5 columns, a row of 3 cells gets two empty
        // ones, and surplus cells are cut. Later stages can then index cells by column.
        if (row.cells.size() != columns)
            row.cells.resize(columns);
        data.rows.push_back(std::move(row));
    }
    // Skipped lines have no row in the grid, so they come from the read itself.
    data.skipped = m_source.skipped;
    return data;
}

// Offers the grid's column names to BuildMapping together with the fields the derived form asks
// for. An exception becomes a message and false, so the wizard stays on page 1.
bool frmImportCSV::LoadFieldAssignment()
{
    QStringList columns;
    for (int c = 1; c <= m_sevSource->columnCount(); ++c)
        columns << m_sevSource->Column(c)->key();
    try {
        const Mapping mapping =
            BuildMapping(m_import ? m_import->ADOConnectionSettings() : nullptr, mappingRequest(), columns);
        fillMapping(mapping);
        return true;
    } catch (const std::exception &e) {
        message(QStringLiteral("Die Feldzuweisung konnte nicht erstellt werden.") + CrLf + CrLf +
                QString::fromUtf8(e.what()));
        return false;
    }
}

// Lays out two grids from one mapping: each entry becomes a row in the field grid and a column in
// the preview, in the same order. currentMapping() is the reverse.
void frmImportCSV::fillMapping(const Mapping &mapping)
{
    m_sevFields->Clear(true);
    m_sevFields->AddColumn(QStringLiteral("Dest"), QStringLiteral("Zielfeld"), 1800);
    m_sevFields->AddColumn(QStringLiteral("Source"), QStringLiteral("Importfeld"), 1860)->setType(ui::Grid::TypeChoiceList);
    m_sevFields->AddColumn(QStringLiteral("Description"), QStringLiteral("Beschreibung"));
    // Old preview columns must go too, otherwise a second pass would add the fields again beside
    // them.
    m_sevResult->Clear(true);
    m_align.clear();
    for (const MappingRow &row : mapping) {
        // The field name is the row key and the alias the visible first cell; currentMapping()
        // depends on this split.
        ui::GridRow *gridRow = m_sevFields->AddRow(row.alias, 0, QString(), row.fieldName);
        gridRow->setCell(QStringLiteral("Source"), row.source);
        gridRow->setCell(QStringLiteral("Description"), row.description);
        // Keyed by field name, which is how fillPreview matches prepared cells to columns.
        m_sevResult->AddColumn(row.fieldName, row.alias)->setAlignment(row.align);
        // The field grid has no column for the alignment, so it is remembered here by field name.
        m_align.insert(row.fieldName, row.align);
    }
    m_sevFields->Column(QStringLiteral("Description"))->FillWidth();
    // Rows count from 1, so an empty mapping has no row to select.
    if (m_sevFields->rowCount() > 0)
        m_sevFields->setRow(1);
}

// Reads the mapping as the user left it. An entry whose blank choice was picked comes back with an
// empty source.
Mapping frmImportCSV::currentMapping() const
{
    Mapping mapping;
    for (int r = 1; r <= m_sevFields->rowCount(); ++r) {
        const ui::GridRow *gridRow = m_sevFields->Row(r);
        MappingRow row;
        row.fieldName = gridRow->key();
        row.alias = gridRow->cell(QStringLiteral("Dest"));
        row.description = gridRow->cell(QStringLiteral("Description"));
        row.align = m_align.value(row.fieldName);
        row.source = gridRow->cell(QStringLiteral("Source"));
        mapping.push_back(std::move(row));
    }
    return mapping;
}

void frmImportCSV::sevFields_RowChange(int newRow)
{
    passOver([&] {
        // Opens the import field for editing as soon as a row is entered; values below 1 name no
        // row.
        if (newRow > 0)
            m_sevFields->EditCell(newRow, QStringLiteral("Source"));
    });
}

void frmImportCSV::sevFields_DropDown(int, int col, int)
{
    const ui::GridColumn *column = m_sevFields->Column(col);
    // Other columns get no list; an unknown column index is ignored as well.
    if (!column || column->key() != u"Source")
        return;
    // The blank entry comes first so that an assignment can be removed again.
    m_sevFields->AddListEntry(QString(), QString());
    // Captions can serve as source names because ReadImportFile creates each column with the same
    // text as key and caption.
    for (int c = 1; c <= m_sevSource->columnCount(); ++c)
        m_sevFields->AddListEntry(m_sevSource->Column(c)->caption());
}

void frmImportCSV::sevFields_ListClick(int, const QString &text)
{
    passOver([&] {
        const int row = m_sevFields->row();
        if (row > 0)
            m_sevFields->Row(row)->setCell(QStringLiteral("Source"), text);
    });
}

// Turns source rows into preview rows through the derived form's prepare(). Rows it leaves out do
// not stop the wizard: they are kept for the final report, and the result is true.
bool frmImportCSV::PrepareImportData()
{
    const SourceData source = sourceData();
    const Mapping mapping = currentMapping();
    // False keeps the columns that fillMapping created; previewKeys() needs them right after this.
    m_sevResult->Clear(false);
    m_mainWizard->setProgressMin(0);
    m_mainWizard->setProgressMax(int(source.rows.size()));
    m_mainWizard->setProgressValue(0);
    m_mainWizard->setProgressInfo(QStringLiteral("Daten werden überarbeitet..."));
    m_mainWizard->setProgressVisible(true);
    m_repaint.invalidate();
    const PrepareOutcome outcome = prepare(source, mapping, [this](int done) { showProgress(done); });
    fillPreview(outcome);
    m_mainWizard->setProgressInfo(QString());
    m_mainWizard->setProgressVisible(false);
    return true;
}

QStringList frmImportCSV::previewKeys() const
{
    QStringList keys;
    for (int c = 1; c <= m_sevResult->columnCount(); ++c)
        keys << m_sevResult->Column(c)->key();
    return keys;
}

void frmImportCSV::fillPreview(const PrepareOutcome &outcome)
{
    // Overwritten on each pass, so going back and preparing again does not report the same row
    // twice.
    m_prepareSkipped = outcome.skipped;
    // Defaults from an earlier pass would otherwise attach to rows with the same line number.
    m_defaults.clear();
    const QStringList keys = previewKeys();
    std::vector<ui::GridRowData> rows;
    rows.reserve(outcome.rows.size());
    // The rows' cells go to the grid as they are when their fields are the grid's columns
    // (compared once per field table the rows share).
    const PreviewFields *matching = nullptr;
    for (const PreviewRow &row : outcome.rows) {
        QStringList cells;
        // Rows usually share one field table, so a pointer comparison replaces comparing the
        // names: 5000 rows with one matching table need a single list comparison. A row with a
        // different table of equal names is compared once and becomes the new match.
        if (row.fields && row.fields.get() != matching && row.fields->names == keys)
            matching = row.fields.get();
        if (row.fields && row.fields.get() == matching) {
            cells = row.cells;
        } else {
            // Fields in another order, or a row without a field table, are looked up by name to
            // give cells in column order.
            cells.reserve(keys.size());
            for (const QString &key : keys)
                cells << row.cell(key);
        }
        rows.push_back({QString::number(row.line), std::move(cells)});
        // The grid carries cells only, so a row's defaults wait here under its line number until
        // previewRows() joins them again.
        if (!row.defaults.isEmpty())
            m_defaults.insert(row.line, row.defaults);
    }
    m_sevResult->setRedraw(false);
    m_sevResult->AddRows(std::move(rows));
    m_sevResult->setRedraw(true);
}

// Rebuilds the rows from the preview with the user's edits; it is the counterpart of fillPreview.
// The rows share one field table instead of each holding its own list of names.
std::vector<PreviewRow> frmImportCSV::previewRows() const
{
    const auto fields = std::make_shared<const PreviewFields>(previewKeys());
    const qsizetype columns = fields->names.size();
    const int count = m_sevResult->rowCount();
    std::vector<PreviewRow> rows;
    rows.reserve(std::size_t(count));
    for (int r = 1; r <= count; ++r) {
        const ui::GridRow *gridRow = m_sevResult->Row(r);
        PreviewRow row;
        row.line = gridRow->key().toInt();
        row.fields = fields;
        row.cells = gridRow->cells();
        if (row.cells.size() != columns)
            row.cells.resize(columns);
        // A line without stored defaults yields an empty value.
        row.defaults = m_defaults.value(row.line);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs the import and reports it on page 4. A closed connection, an exception and a normal end all
// pass through the same closing steps, so the wizard leaves its busy state in each case.
void frmImportCSV::mainWizard_FinishClick()
{
    m_mainWizard->FinishClickOK();
    m_mainWizard->InProgress(true);
    m_busy = true;
    RunOutcome outcome;
    std::vector<RowFailure> repeated;
    {
        WaitCursor wait;
        const Mapping mapping = currentMapping();
        std::vector<PreviewRow> rows = previewRows();
        // May shorten rows, so the progress maximum is taken afterwards; what it returns is
        // reported as not imported.
        repeated = leaveOutRepeats(mapping, rows);
        m_mainWizard->setProgressMin(0);
        m_mainWizard->setProgressMax(int(rows.size()));
        m_mainWizard->setProgressValue(0);
        m_mainWizard->setProgressInfo(QStringLiteral("Daten werden importiert..."));
        m_mainWizard->setProgressVisible(true);
        setOptionsEnabled(false);
        m_repaint.invalidate();
        // The local shared pointer keeps the connection alive until the run is over.
        std::shared_ptr<ado::Connection> connection = m_import ? m_import->ADOConnection() : nullptr;
        if (!connection || connection->State() != ado::adStateOpen) {
            outcome.aborted = true;
            outcome.abortReason = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet.");
        } else {
            try {
                // The four lists describe a single run and are emptied before writer() is called,
                // so notes from an earlier run cannot appear in this report.
                m_shortened.clear();
                m_unpriced.clear();
                m_kept.clear();
                m_priced.clear();
                // Obtained inside the try, so an exception while the writer is being set up also
                // ends as an aborted run with its reason.
                const std::function<void(const PreviewRow &)> importRow = writer(mapping);
                outcome = RunImport(
                    *connection, rows, importRow,
                    [this](int done, int total) {
                        // The text is renewed at most about every 50 ms, as formatting it for each
                        // record would slow a fast run. The last step is let through regardless,
                        // so the display ends on the full count.
                        const bool last = done == total;
                        if (last || !m_repaint.isValid() || m_repaint.elapsed() >= 50)
                            m_mainWizard->setProgressInfo(
                                QStringLiteral("Importiere Datensatz %1 von %2").arg(done).arg(total));
                        showProgress(done, last);
                    },
                    m_runHook, bulkStructure());
            } catch (const std::exception &e) {
                outcome.aborted = true;
                outcome.abortReason = QString::fromUtf8(e.what());
            }
        }
        // The options share page 4 with the outcome and make room for it.
        hideOptions();
        m_mainWizard->setProgressInfo(QString());
        m_mainWizard->setProgressVisible(false);
        // An abort shows its reason alone; no counts or failure list are put together for it.
        if (outcome.aborted) {
            m_wizPane[4]->setHeaderTitle(QStringLiteral("Vorgang abgebrochen..."));
            m_wizPane[4]->setHeaderDescription(AbortText(outcome.abortReason));
        } else {
            // Collected in the order the stages ran: reading, preparing, repeats, then the import
            // itself.
            std::vector<RowFailure> all = m_source.skipped;
            all.insert(all.end(), m_prepareSkipped.begin(), m_prepareSkipped.end());
            all.insert(all.end(), repeated.begin(), repeated.end());
            all.insert(all.end(), outcome.failures.begin(), outcome.failures.end());
            // Must be counted before the lists below are added, since those records were imported.
            // With 2 skipped lines, 1 failure and 3 shortened records, 3 count as not imported
            // while the list shows 6 entries.
            const int notImported = int(all.size());
            // The records that landed with a shortened text are listed too, with the field.
            const std::vector<RowFailure> cut = m_shortened.landed(outcome);
            all.insert(all.end(), cut.begin(), cut.end());
            // And those a price is asked for at the register, and those whose empty cells kept
            // the stored values.
            const std::vector<RowFailure> unpriced = m_unpriced.landed(outcome);
            all.insert(all.end(), unpriced.begin(), unpriced.end());
            const std::vector<RowFailure> kept = m_kept.landed(outcome);
            all.insert(all.end(), kept.begin(), kept.end());
            // And those whose price the register no longer asks, since the file gives it.
            const std::vector<RowFailure> priced = m_priced.landed(outcome);
            all.insert(all.end(), priced.begin(), priced.end());
            // Taken from the file as read, not from the preview: 98 rows and 2 skipped lines give
            // 100, even if preparing or the repeat check dropped some.
            const int n = int(m_source.rows.size() + m_source.skipped.size());
            m_wizPane[4]->setHeaderTitle(QStringLiteral("Vorgang abgeschlossen..."));
            m_wizPane[4]->setHeaderDescription(
                SummaryText(n, notImported, QStringLiteral("Import Assistent"), ShortenedRows(cut),
                            ShortenedRows(unpriced), ShortenedRows(kept), ShortenedRows(priced)));
            if (!all.empty()) {
                m_txtFehler->setPlainText(FailureList(all));
                m_txtFehler->setVisible(true);
            }
            // A file that could be read another way says how it was read.
            if (m_source.encodingJudged)
                showEncoding(m_source.encoding);
        }
    }
    // Cleared before Finished(), for aborted runs too.
    m_busy = false;
    m_mainWizard->InProgress(false);
    m_mainWizard->Finished();
}

} // namespace VyxDataConnector
