/*
 * Runs a three-page wizard that reads an article file into an editable grid and writes the grid's
 * rows to the database. One class serves both formats, and controls that only one of them has are
 * tested for null wherever they are used. Setting the import object fills in colours, rates,
 * suppliers and grid columns, so that must come before the first page is used. Next on page 0
 * checks the input and reads the file; Finish copies the grid, edits included, into rows and hands
 * them to the writer. Records refused while reading are kept aside until the closing page, where
 * they are counted and listed with those that failed in the run.
 */
#include "frmImport.h"

#include "ArticleFileImport.h"
#include "CBNNImport.h"
#include "ReadFile.h"

#include <AdoConstants.h>
#include <ArticleImport.h>
#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <GermanFormat.h>
#include <ImportRun.h>
#include <ImportValues.h>
#include <OleColor.h>
#include <SuchStrukturPflege.h>
#include <SupplierChoice.h>
#include <Twips.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace articlefiles {

namespace ui = platform::ui;
using VyxDataConnector::passOver;

namespace {

void message(const QString &text, const QString &title = QStringLiteral("Systemmeldung..."))
{
    ui::MsgBox(text, ui::vbInformation | ui::vbOKOnly, title);
}

} // namespace

// Builds the pages and connects the signals only. The grid has no columns and the rate box no
// entries until setImportObject runs InitWizard, since both the rates and the colours come from
// the host's object.
frmImport::frmImport(FileKind kind, StepMaker stepMaker, QWidget *parent)
    : ImportWizardDialog(parent), m_kind(kind), m_stepMaker(std::move(stepMaker))
{
    const bool bnn = kind == FileKind::BNN;
    const QString name = formatName();
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Vyx Group® %1 Schnittstelle").arg(name));
    buildWizard(3, m_wizPane);

    // Page 0: file, rate and supplier.
    m_wizPane[0]->setShowHeader(false);
    m_wizPane[0]->setHeaderTitle(bnn ? QStringLiteral("Willkommen beim BNN Datenimport Assistent...")
                                     : QStringLiteral("Willkommen beim Busch Data Import Assistent..."));
    m_wizPane[0]->setHeaderDescription(
        QStringLiteral("Dieser Assistent hilft Ihnen beim importieren vorhandener Artikeldaten im %1 Format. Bitte "
                       "wählen Sie die zu importierende Datei und ggf. den gewünschten Lieferanten aus.")
            .arg(name));
    auto *page0 = new QVBoxLayout(m_wizPane[0]);
    page0->setContentsMargins(ui::TwipsToPixelsX(2700), ui::TwipsToPixelsY(1710), ui::TwipsToPixelsX(300), 0);
    m_sevFileName = new ui::CaptionEdit(m_wizPane[0]);
    m_sevFileName->setObjectName(QStringLiteral("sevFileName"));
    m_sevFileName->setCaption(QStringLiteral("Dateiname"));
    m_sevFileName->setFormat(ui::CaptionEdit::FormatFile);
    m_sevFileName->setShowButton(true);
    page0->addWidget(m_sevFileName);
    // BNN alone has the rate box. For Busch Data the pointer stays null, and that null is what
    // InitWizard, steuerSatz, setPage0Enabled and the page check go by, not the file kind.
    if (bnn) {
        m_sevSteuerSatz = new ui::CaptionEdit(m_wizPane[0]);
        m_sevSteuerSatz->setObjectName(QStringLiteral("sevSteuerSatz"));
        m_sevSteuerSatz->setCaption(QStringLiteral("Landwirtschaftlicher Steuersatz"));
        m_sevSteuerSatz->setFormat(ui::CaptionEdit::FormatNumber);
        m_sevSteuerSatz->setDecimals(1);
        m_sevSteuerSatz->setMaxLength(5);
        m_sevSteuerSatz->setAlignment(1);
        // Only a rate of the company: the register charges no other.
        m_sevSteuerSatz->setListStyle(ui::CaptionEdit::ListPickOnly);
        page0->addWidget(m_sevSteuerSatz);
    }
    m_supplier = new VyxDataConnector::SupplierChoice(m_wizPane[0],
                                                      QStringLiteral("Nur von ausgewählten Lieferanten aktualisieren"));
    m_supplier->addTo(page0);
    page0->addStretch();

    // Page 1: the preview.
    m_wizPane[1]->setShowHeader(true);
    m_wizPane[1]->setHeaderTitle(QStringLiteral("Inhalt der %1 Datei...").arg(name));
    m_wizPane[1]->setHeaderDescription(
        QStringLiteral("Überprüfen Sie, ob der Inhalt der %1 Datei korrekt ist. Es werden keine fehlerhaften Daten "
                       "(z.B. fehlende EAN) angezeigt. Klicken Sie auf Weiter, um den Import fort zu setzen.")
            .arg(name));
    auto *page1 = new QVBoxLayout(m_wizPane[1]);
    page1->setContentsMargins(ui::TwipsToPixelsX(150), ui::TwipsToPixelsY(1050), ui::TwipsToPixelsX(150), 0);
    m_grid = new ui::DataGrid(m_wizPane[1]);
    m_grid->setObjectName(bnn ? QStringLiteral("sevBNNData") : QStringLiteral("sevBuschData"));
    m_grid->setCaption(bnn ? QStringLiteral("  BNN Daten") : QStringLiteral(" Inhalt der Busch Data Datei"));
    m_grid->setShowCaption(true);
    // With editing on, the import takes the cells as they stand in the grid, not as the file gave
    // them. Sorting stays off, which keeps the rows in file order for the user and for the run,
    // which walks the grid from top to bottom.
    m_grid->setAllowEdit(true);
    m_grid->setAllowColumnSort(false);
    m_grid->setAllowColumnResize(false);
    m_grid->setGridLines(true);
    page1->addWidget(m_grid);

    // Page 2: Finish.
    m_wizPane[2]->setShowHeader(false);
    m_wizPane[2]->setHeaderTitle(QStringLiteral("Import fertigstellen..."));
    m_wizPane[2]->setHeaderDescription(QStringLiteral("Der Assistent hat jetzt alle benötigten Daten. Klicken Sie auf "
                                                      "Fertigstellen, um den Import der %1 Daten zu starten.")
                                           .arg(name));
    auto *page2 = new QVBoxLayout(m_wizPane[2]);
    page2->setContentsMargins(ui::TwipsToPixelsX(2700), ui::TwipsToPixelsY(2400), ui::TwipsToPixelsX(300), 0);
    // Only Busch Data asks whether sale prices are gross. The writer divides BNN sale prices by
    // the VAT factor in any case, so a box there would change nothing.
    if (!bnn) {
        m_chkBrutto = new ui::CheckBox(QStringLiteral("VK Preise sind in dieser Datei als Brutto gespeichert."),
                                       m_wizPane[2]);
        m_chkBrutto->setObjectName(QStringLiteral("chkBrutto"));
        page2->addWidget(m_chkBrutto);
    }
    m_txtFehler = addFailureList(m_wizPane[2], page2);
    addEncodingLine(m_wizPane[2], page2);
    page2->addStretch();

    connect(m_mainWizard, &VyxWizardControls::WizardCtl::NextClick, this, &frmImport::mainWizard_NextClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::PreviousClick, this, &frmImport::mainWizard_PreviousClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::CloseClick, this, &ImportWizardDialog::mainWizard_CloseClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::FinishClick, this, &frmImport::mainWizard_FinishClick);
    connect(m_sevFileName, &ui::CaptionEdit::ButtonClick, this, &frmImport::sevFileName_ButtonClick);
}

frmImport::~frmImport() = default;

QString frmImport::formatName() const
{
    return m_kind == FileKind::BNN ? QStringLiteral("BNN") : QStringLiteral("Busch Data");
}

// The supplier control gets its host before InitWizard, which colours that control and may have it
// load the suppliers. The pointer is kept as given and not owned by any smart pointer here, so the
// object has to outlive its use by the form.
void frmImport::setImportObject(ArticleFileImport *object)
{
    m_import = object;
    m_supplier->setHost(object);
    InitWizard();
}

// Brings the wizard to its starting state from the host's object. Without an object or without its
// colour object the colours are left alone, but the rate box, supplier controls, grid columns and
// first page are still set up.
void frmImport::InitWizard()
{
    std::shared_ptr<VyxUtils::CColor> c = m_import ? m_import->Color() : nullptr;
    if (c) {
        passOver([&] {
            m_mainWizard->setBackColor(c->PanelBackColor());
            m_mainWizard->setForeColor(c->ButtonForeColor());
            m_mainWizard->setBorderColor(c->TitleBackColor());
        });
        for (int i = 0; i < 3; ++i) {
            passOver([&] {
                m_wizPane[i]->setBackColor(c->PanelBackColor());
                m_wizPane[i]->setHeaderBackColor(c->TitleBackColor());
                m_wizPane[i]->setForeColor(i == 1 ? c->ForeColor() : c->ButtonForeColor());
            });
        }
        passOver([&] { c->SetSevEingabeColor(m_sevFileName, 3, true); });
        if (m_sevSteuerSatz)
            passOver([&] { c->SetSevEingabeColor(m_sevSteuerSatz, 3, true); });
        m_supplier->applyColors();
        if (m_chkBrutto) {
            passOver([&] {
                QPalette palette = m_chkBrutto->palette();
                palette.setColor(QPalette::WindowText, ui::ColorFromOle(c->ButtonForeColor()));
                m_chkBrutto->setPalette(palette);
            });
        }
        passOver([&] { c->SetSevDataGridColor(m_grid); });
    }
    if (m_sevSteuerSatz) {
        // The box offers the company's rates; the host's preset stands when it is one of them,
        // else the box is empty until a rate is picked.
        const std::vector<double> rates = companyRates();
        passOver([&] {
            m_sevSteuerSatz->ClearList();
            for (const double rate : rates)
                m_sevSteuerSatz->AddItem(GermanFormat::Format(rate, u"0.0"));
            const auto *bnn = dynamic_cast<const VyxBNN::CBNNImport *>(m_import);
            // The preset is formatted with the same pattern as the list entries, so that an
            // accepted one reads exactly like the entry it stands for. A host that leaves the rate
            // at 0 gets an empty box, because companyRates drops rates that are not above 0.
            const QString preset = bnn ? GermanFormat::Format(bnn->SteuerSatz(), u"0.0") : QString();
            m_sevSteuerSatz->setText(bnn && VyxDataConnector::ImportValues::CompanyRate(preset, rates) ? preset
                                                                                                       : QString());
        });
    }
    // The tick, the supplier box and the button for a new supplier are reset first, whatever the
    // host allows. EnabledLieferant then decides whether suppliers are loaded and the check box is
    // offered at all.
    m_supplier->chkLieferantUpdate()->setChecked(false);
    m_supplier->sevLieferant()->setVisible(false);
    m_supplier->cmdNewLieferant()->setVisible(false);
    if (m_import && m_import->EnabledLieferant()) {
        m_supplier->LoadLieferanten();
        m_supplier->chkLieferantUpdate()->setVisible(true);
    } else {
        m_supplier->chkLieferantUpdate()->setVisible(false);
    }
    passOver([&] {
        // The columns are built here and nowhere else, in the order of ColumnKeys. That order is
        // also the order of the cells in each row, so a column put in or moved here alone would
        // shift values under the wrong heading.
        m_grid->Clear(true);
        const QStringList &keys = ColumnKeys(m_kind);
        const bool bnn = m_kind == FileKind::BNN;
        for (const QString &key : keys) {
            QString caption = key;
            if (key == u"BestellNr")
                caption = QStringLiteral("Bestell-Nr");
            else if (key == u"WarenGruppe")
                caption = QStringLiteral("Warengruppe");
            else if (key == u"LangText")
                caption = QStringLiteral("Langtext");
            else if (key == u"VEMenge")
                caption = QStringLiteral("VE Menge");
            else if (key == u"VEEinheit")
                caption = QStringLiteral("VE Einheit");
            else if (key == u"SteuerSatz")
                caption = QStringLiteral("Steuersatz");
            else if (key == u"EKPreis")
                caption = bnn ? QStringLiteral("EK Preis") : QStringLiteral("EK Preis Netto");
            else if (key == u"VKPreis")
                caption = bnn ? QStringLiteral("VK Preis") : QStringLiteral("VK Preis Netto");
            ui::GridColumn *column = m_grid->AddColumn(key, caption);
            // Numbers are set apart from texts by alignment. The order number counts as a number
            // for Busch Data only; in a BNN grid it is aligned as text.
            const bool right = key == u"Menge" || key == u"VEMenge" || key == u"SteuerSatz" || key == u"EKPreis" ||
                               key == u"VKPreis" || (!bnn && key == u"BestellNr");
            if (right)
                column->setAlignment(1);
        }
    });
    passOver([&] {
        m_mainWizard->Reset();
        m_mainWizard->setOtherVisible(false);
        m_mainWizard->setPaneNumber(0);
    });
}

// Gives 0 both when the format has no rate box and when the text is not one of the company's
// rates. The check on page 0 relies on this: anything not above 0 keeps the user there.
double frmImport::steuerSatz() const
{
    if (!m_sevSteuerSatz)
        return 0;
    return VyxDataConnector::ImportValues::CompanyRate(m_sevSteuerSatz->text(), companyRates()).value_or(0.0);
}

// Collects the reduced rate, the full rate and then, for BNN, the host's further rates, keeping
// the first of equal ones and dropping those not above 0. With 7 and 19 from the colour object and
// 19, 10.7 and 0 as further rates, the result is 7, 19, 10.7. The list is gathered anew on each
// call, so the host's current values count.
std::vector<double> frmImport::companyRates() const
{
    std::vector<double> candidates;
    if (const std::shared_ptr<VyxUtils::CColor> c = m_import ? m_import->Color() : nullptr)
        candidates = {c->HalfSteuerSatz(), c->FullSteuerSatz()};
    if (const auto *bnn = dynamic_cast<const VyxBNN::CBNNImport *>(m_import)) {
        const std::vector<double> further = bnn->SteuerSaetze();
        candidates.insert(candidates.end(), further.begin(), further.end());
    }
    std::vector<double> rates;
    for (const double rate : candidates) {
        if (rate > 0 && std::find(rates.begin(), rates.end(), rate) == rates.end())
            rates.push_back(rate);
    }
    return rates;
}

void frmImport::mainWizard_PreviousClick(qint16)
{
    passOver([&] { m_mainWizard->PreviousPane(); });
}

// Only prepares the file dialog with its title and filter. It leaves handled at false, as the
// handler opens no dialog and sets no file name itself.
void frmImport::sevFileName_ButtonClick(bool &handled)
{
    handled = false;
    m_sevFileName->setDialogTitle(QStringLiteral("Datei öffnen"));
    if (m_kind == FileKind::BNN) {
        m_sevFileName->setFilter(QStringLiteral("BNN Herstellerdaten (*.bnn)|*.bnn"));
        m_sevFileName->setDefaultExt(QStringLiteral("bnn"));
    } else {
        m_sevFileName->setFilter(QStringLiteral("Busch Data Herstellerdaten (*.*)|*.*"));
    }
}

void frmImport::setPage0Enabled(bool enabled)
{
    m_sevFileName->setEnabled(enabled);
    if (m_sevSteuerSatz)
        m_sevSteuerSatz->setEnabled(enabled);
    m_supplier->sevLieferant()->setEnabled(enabled);
    m_supplier->chkLieferantUpdate()->setEnabled(enabled);
}

// Page 0 goes on only after all checks and a successful reading, page 1 only with rows in the
// grid. Each check returns before the wizard is marked busy, so a refused click leaves no state to
// undo.
void frmImport::mainWizard_NextClick(qint16 nAktPane)
{
    if (nAktPane == 0) {
        const QString fileName = m_sevFileName->text();
        if (fileName.trimmed().isEmpty()) {
            message(QStringLiteral("Sie müssen eine gültige %1 Datei auswählen.").arg(formatName()));
            return;
        }
        if (!QFileInfo(fileName).isFile()) {
            message(QStringLiteral("Das System konnte die angegebene Datei nicht finden. Stellen Sie sicher, dass "
                                   "diese existiert und wiederholen Sie den Vorgang."));
            return;
        }
        if (m_sevSteuerSatz && !(steuerSatz() > 0)) {
            message(QStringLiteral("Sie müssen einen gültigen Landwirtschaftlichen Steuersatz eingeben."),
                    QStringLiteral("Systemmeldung"));
            m_sevSteuerSatz->SetFocus();
            return;
        }
        // Uses the same conditions as writerOptions does for lieferantUpdate. A run limited to one
        // supplier therefore starts with a supplier chosen; without one, importRow would refuse
        // every row.
        if (m_import && m_import->EnabledLieferant() && m_supplier->ticked() && !m_supplier->chosen()) {
            message(QStringLiteral("Sie müssen einen Lieferanten auswählen."));
            return;
        }
        m_mainWizard->InProgress(true);
        m_busy = true;
        // The inputs are locked while the file is read and unlocked afterwards whatever the
        // result. A failed reading thus leaves the user on page 0 with the file name still there
        // to be changed.
        setPage0Enabled(false);
        bool read = false;
        {
            WaitCursor wait;
            read = ReadFile(fileName);
        }
        if (read)
            m_mainWizard->NextPane();
        setPage0Enabled(true);
        m_busy = false;
        m_mainWizard->InProgress(false);
    } else if (nAktPane == 1) {
        // A file can be read without giving a single row, when each of its lines was refused or
        // was no record. The preview then opens empty, and the import ends here.
        if (m_grid->rowCount() == 0) {
            ui::MsgBox(QStringLiteral("Es stehen keine Daten für den Import zur Verfügung."),
                       ui::vbInformation | ui::vbOKCancel, QStringLiteral("Systemmeldung"));
            return;
        }
        m_mainWizard->NextPane();
    }
}

bool frmImport::ReadFile(const QString &path)
{
    // Unlike InitWizard this passes false, since the columns have to stay: only rows are added
    // below. Clearing m_skipped as well keeps the refused records of an earlier file out of the
    // closing count when the user goes back and picks another.
    m_grid->Clear(false);
    m_skipped.clear();
    // The step is made for each reading and is handed the form, so that it can follow a rate
    // changed since the last one. Without a parse function there is nothing to read with, and the
    // wizard stays on page 0.
    const RecordStep step = m_stepMaker ? m_stepMaker(*this) : RecordStep();
    if (!step.parse)
        return false;
    m_repaint.invalidate();
    // The qualified name is needed, because inside the class a plain ReadFile finds this member
    // and not the reading function. The first callback runs once the lines are counted and sets
    // the range of the bar, from 1 to that count; the second moves it after each line.
    ReadFileOutcome outcome = articlefiles::ReadFile(
        path, step.parse,
        [this](int lines) {
            m_mainWizard->setProgressInfo(QStringLiteral("Inhalt wird gelesen und analysiert."));
            m_mainWizard->setProgressMin(1);
            m_mainWizard->setProgressMax(lines);
            m_mainWizard->setProgressValue(1);
            m_mainWizard->setProgressVisible(true);
            m_mainWizard->repaint();
        },
        [this](int line) { showProgress(line); }, step.learn);
    switch (outcome.result) {
    // An empty file never reaches the start callback, so this reading has not shown the progress
    // bar and there is none to hide.
    case ReadFileOutcome::Result::NoLines:
        message(QStringLiteral("In dieser Datei sind keine Daten zum Importieren vorhanden."));
        return false;
    case ReadFileOutcome::Result::Failed:
        // The text is shown as the reader put it together: the error number, a TAB and the
        // message.
        ui::MsgBox(outcome.error, ui::vbOKOnly,
                   m_kind == FileKind::BNN ? QStringLiteral("VyxBNN") : QStringLiteral("VyxBuschData"));
        m_mainWizard->setProgressVisible(false);
        return false;
    case ReadFileOutcome::Result::Read:
        break;
    }
    // Reports the last line once more, marked as the final one, so that the bar ends at the full
    // count.
    showProgress(outcome.lines, true);
    std::vector<ui::GridRowData> rows;
    rows.reserve(std::size_t(outcome.rows.size()));
    for (qsizetype i = 0; i < outcome.rows.size(); ++i)
        rows.push_back({QString::number(outcome.rowLines.value(i)), std::move(outcome.rows[i])});
    m_skipped = std::move(outcome.skipped);
    // Asked only after the reading, since the step judges the encoding from the text it has seen.
    m_judgedEncoding = step.judgedEncoding ? step.judgedEncoding() : QString();
    m_grid->setRedraw(false);
    m_grid->AddRows(std::move(rows));
    m_grid->setRedraw(true);
    m_mainWizard->setProgressVisible(false);
    return true;
}

// Gathers what the controls and the host say. The station name and the pointers to the note lists
// are not set here; the Finish step adds them. The supplier number is passed on even without the
// tick, as the writer looks at it only when lieferantUpdate is set.
WriterOptions frmImport::writerOptions() const
{
    WriterOptions o;
    o.kind = m_kind;
    o.lieferantUpdate = m_import && m_import->EnabledLieferant() && m_supplier->ticked();
    o.lieferantNr = m_supplier->chosen();
    o.brutto = m_chkBrutto && m_chkBrutto->isChecked();
    if (m_import) {
        o.user.personalNr = m_import->PersonalNr();
        o.user.personalName = m_import->PersonalName();
        o.showErrorDialog = m_import->ShowErrorDialog();
    }
    return o;
}

// Copies the grid into rows, sets repeated articles apart, runs the import and turns the closing
// page into a report. A run that cannot start, for want of an open connection, takes the same path
// as an aborted one, so the wizard is always told that it has finished.
void frmImport::mainWizard_FinishClick()
{
    m_mainWizard->FinishClickOK();
    m_mainWizard->InProgress(true);
    m_busy = true;
    VyxDataConnector::RunOutcome outcome;
    // These lists are declared outside the block below because they are needed twice: the writer
    // fills them through plain pointers during the run, and the report reads them after it.
    std::vector<VyxDataConnector::RowFailure> repeated;
    VyxDataConnector::ShortenedTexts shortened;
    VyxDataConnector::LandedNotes notes;
    VyxDataConnector::LandedNotes kept;
    VyxDataConnector::LandedNotes priced;
    const int total = m_grid->rowCount();
    {
        WaitCursor wait;
        m_mainWizard->repaint();
        if (m_chkBrutto)
            m_chkBrutto->setEnabled(false);
        m_mainWizard->setProgressMin(0);
        m_mainWizard->setProgressMax(total);
        m_mainWizard->setProgressValue(0);
        m_mainWizard->setProgressInfo(QStringLiteral("Daten werden importiert..."));
        m_mainWizard->setProgressVisible(true);
        m_repaint.invalidate();

        WriterOptions options = writerOptions();
        // The pointers have to be set before the writer is made, as it keeps its own copy of the
        // options. A list attached later would stay empty.
        options.shortened = &shortened;
        options.notes = &notes;
        options.kept = &kept;
        options.priced = &priced;
        // One system object per run names the station.
        std::shared_ptr<VyxUtils::CSystem> system =
            platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
        options.user.maschine = system ? system->ComputerName() : QString();
        std::vector<VyxDataConnector::PreviewRow> rows;
        rows.reserve(std::size_t(total));
        const auto fields = std::make_shared<const VyxDataConnector::PreviewFields>(ColumnKeys(m_kind));
        for (int r = 1; r <= total; ++r) {
            VyxDataConnector::PreviewRow row;
            // A key that is no number reads as 0, and the row's position in the grid, counted from
            // 1, then stands in for the file line, so that each message still names a row.
            row.line = m_grid->Row(r)->key().toInt();
            if (row.line <= 0)
                row.line = r;
            row.fields = fields;
            row.cells = m_grid->Row(r)->cells();
            // Brings the row to the full number of columns, so that missing cells at the end read
            // as empty.
            row.cells.resize(fields->names.size());
            rows.push_back(std::move(row));
        }
        repeated = VyxDataConnector::ArticleRepeats(rows);
        // The bar follows the list as ArticleRepeats leaves it, while total keeps the number of
        // grid rows for the summary.
        m_mainWizard->setProgressMax(int(rows.size()));
        std::shared_ptr<ado::Connection> connection = m_import ? m_import->ADOConnection() : nullptr;
        if (!connection || connection->State() != ado::adStateOpen) {
            outcome.aborted = true;
            outcome.abortReason = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet.");
        } else {
            ImportArtikel writer(*connection, options);
            // importRow reports a refused or failed row by throwing, and the lambda lets that
            // through to RunImport. Catching it here would make the row look imported.
            outcome = VyxDataConnector::RunImport(
                *connection, rows, [&](const VyxDataConnector::PreviewRow &row) { writer.importRow(row); },
                [this](int done, int all) {
                    const bool last = done == all;
                    // The text is renewed for the first record, because the timer was invalidated
                    // above, for the last one, and in between only when at least 50 ms have passed
                    // on the timer. This keeps painting from slowing down a long run.
                    if (last || !m_repaint.isValid() || m_repaint.elapsed() >= 50)
                        m_mainWizard->setProgressInfo(
                            QStringLiteral("Importiere Datensatz %1 von %2").arg(done).arg(all));
                    showProgress(done, last);
                },
                m_runHook, &VyxRegeln::SuchStruktur::ArtikelSuche());
        }
        if (m_chkBrutto)
            m_chkBrutto->setVisible(false);
        m_mainWizard->setProgressInfo(QString());
        m_mainWizard->setProgressVisible(false);
        m_mainWizard->repaint();
    }
    if (outcome.aborted) {
        m_wizPane[2]->setHeaderTitle(QStringLiteral("Vorgang abgebrochen..."));
        m_wizPane[2]->setHeaderDescription(VyxDataConnector::AbortText(outcome.abortReason));
    } else {
        // Every record of the file counts: the rows of the grid and the records the reading did
        // not take; each one not imported is listed with its line.
        std::vector<VyxDataConnector::RowFailure> all = m_skipped;
        all.insert(all.end(), repeated.begin(), repeated.end());
        all.insert(all.end(), outcome.failures.begin(), outcome.failures.end());
        // Counted before the notes are added, as the records behind those were imported. With 5
        // records refused in reading, 2 repeated and 3 failed, this is 10, however many shortened
        // texts or kept values are listed after them.
        const int notImported = int(all.size());
        // The records that landed with a shortened text are listed too, with the field, and the
        // new articles whose price the register asks, since the file gave none, and the articles whose
        // values stayed for the cells the file left empty.
        const std::vector<VyxDataConnector::RowFailure> cut = shortened.landed(outcome);
        all.insert(all.end(), cut.begin(), cut.end());
        const std::vector<VyxDataConnector::RowFailure> unpriced = notes.landed(outcome);
        all.insert(all.end(), unpriced.begin(), unpriced.end());
        const std::vector<VyxDataConnector::RowFailure> left = kept.landed(outcome);
        all.insert(all.end(), left.begin(), left.end());
        const std::vector<VyxDataConnector::RowFailure> pricedNow = priced.landed(outcome);
        all.insert(all.end(), pricedNow.begin(), pricedNow.end());
        m_wizPane[2]->setHeaderTitle(QStringLiteral("Vorgang abgeschlossen..."));
        // The total is made of the grid rows and the records refused in reading: 100 rows and 5
        // refused give 105. The four kinds of notes are passed separately, so they do not add to
        // the number not imported.
        m_wizPane[2]->setHeaderDescription(VyxDataConnector::SummaryText(
            total + int(m_skipped.size()), notImported, formatName() + QStringLiteral(" Import Assistent"),
            VyxDataConnector::ShortenedRows(cut), VyxDataConnector::ShortenedRows(unpriced),
            VyxDataConnector::ShortenedRows(left), VyxDataConnector::ShortenedRows(pricedNow)));
        // The list holds notes too, so it can appear after a run in which every record was
        // imported.
        if (!all.empty()) {
            m_txtFehler->setPlainText(VyxDataConnector::FailureList(all));
            m_txtFehler->setVisible(true);
        }
        // A file that could be read another way says how it was read.
        showEncoding(m_judgedEncoding);
    }
    // Reached after an aborted run as well, so the busy state is lifted in both cases before the
    // wizard is told that it is finished.
    m_busy = false;
    m_mainWizard->InProgress(false);
    m_mainWizard->Finished();
}

} // namespace articlefiles
