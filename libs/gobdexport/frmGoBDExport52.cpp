/*
 * Leads the user through the export in a wizard of two pages and writes the data set.
 * setExportObject() fills the input page from the Export object, Next checks the input and stores
 * it back there, and Finish starts run(). run() writes the tables, then index.xml and the DTD
 * through writeFile() into a PeriodFolder, and commits that folder only when every step succeeded.
 * Events are processed during the run, so m_running keeps the dialog from being closed meanwhile.
 * m_utf8 is handed to each table's writing and read again for index.xml, which is why the index
 * follows the tables.
 */
#include "frmGoBDExport52.h"

#include "Export.h"
#include "ExportFile.h"
#include "ExportTable.h"
#include "PeriodFolder.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <OleColor.h>
#include <ReadSnapshotGuard.h>
#include <SystemSeam.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace VyxGoBDExport {

namespace {

namespace ui = platform::ui;

const QString CrLf = QStringLiteral("\r\n");
const QString ClosingSentence = QStringLiteral("Der Vorgang für die Datenträgerüberlassung wurde abgebrochen.");
const QString FailedTitle = QStringLiteral("Export fehlgeschlagen...");
// System colour "button face".
constexpr ui::OleColor ButtonFace = 0x8000000F;
// Progress and events are brought up to date at most this often while rows are written.
constexpr int ProgressIntervalMs = 50;

// Each statement of the set-up stands on its own: one that fails is passed over.
template<typename Step>
void passOver(Step &&step)
{
    // Only exceptions derived from std::exception are swallowed. A setter that rejects its value
    // leaves that one property as it was, and the next passOver() call still runs.
    try {
        step();
    } catch (const std::exception &) {
    }
}

// Blanks trimmed off both ends (only blanks, as the old runtime's Trim).
QString trimBlanks(const QString &text)
{
    // For "  Ort " the loops stop at start 2 and end 5, and mid(2, 3) gives "Ort". A text of
    // blanks alone ends with start equal to end and gives an empty text, which the check of the
    // mandatory fields relies on.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

// A text of the data supplier as XML character data: "&" and "<" escaped, the characters
// XML 1.0 does not allow (control characters other than tab, CR and LF, unpaired surrogates,
// U+FFFE and U+FFFF) left out.
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid pair is copied whole and its second half skipped by the extra ++i. This has to
        // come before the next test, which drops every surrogate it meets and by then can only
        // meet unpaired ones.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            continue;
        // The ampersand is replaced while copying, character by character, so the ampersand of an
        // escape just written is not escaped again.
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else
            out += c;
    }
    return out;
}

QString germanDate(const QDateTime &value)
{
    return value.date().toString(QStringLiteral("dd.MM.yyyy"));
}

ui::CaptionEdit *field(QWidget *parent, const char *name, const QString &caption)
{
    auto *edit = new ui::CaptionEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    return edit;
}

ui::CaptionEdit *dateField(QWidget *parent, const char *name, const QString &caption)
{
    ui::CaptionEdit *edit = field(parent, name, caption);
    edit->setFormat(ui::CaptionEdit::FormatDate);
    // At 15 twips to the pixel (96 dpi) 1200 twips are 80 pixels; the conversion adapts the width
    // to the screen.
    edit->setCaptionWidth(ui::TwipsToPixelsX(80 * 15));
    edit->setAlignment(2);
    // A date in the form 31.12.2024 has ten characters.
    edit->setMaxLength(10);
    edit->setShowButton(true);
    return edit;
}

} // namespace

// Builds both pages and connects the signals, but fills in no data: texts, dates and colours
// follow in InitWizard(), once setExportObject() has handed over the Export object. The object
// names are set explicitly because widgets can be looked up by them, as reject() does with the
// wizard's Cancel button.
frmGoBDExport52::frmGoBDExport52(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoBDExport52"));
    setWindowTitle(QStringLiteral("GoBD Datenträgerüberlassung"));
    setFont(ui::FormFont());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainWizard = new VyxWizardControls::WizardCtl(this);
    m_mainWizard->setObjectName(QStringLiteral("mainWizard"));
    m_mainWizard->setAppearance(2);
    m_mainWizard->setOtherCaption(QStringLiteral("Other"));
    m_mainWizard->setOtherWidth(1185);
    m_mainWizard->setOtherVisible(false);
    outer->addWidget(m_mainWizard);
    for (int i = 0; i < 2; ++i) {
        m_wizPane[i] = new VyxWizardControls::WizardPane;
        m_mainWizard->addPane(m_wizPane[i], i);
    }
    m_mainWizard->setPanes(2);

    // The input page.
    VyxWizardControls::WizardPane *input = m_wizPane[0];
    input->setShowHeader(true);
    input->setHeaderTitle(QStringLiteral("Datenträgerüberlassung erstellen..."));
    input->setHeaderDescription(QStringLiteral(
        "Geben Sie die benötigen Informationen für den Datenexport ein. Legen Sie fest, ob Artikeldaten und "
        "Protokolle in den Export eingeschlossen werden müssen und klicken Sie auf Weiter."));
    input->setForeColor(0);
    auto *inputLayout = new QHBoxLayout(input);
    inputLayout->setContentsMargins(ui::TwipsToPixelsX(240), ui::TwipsToPixelsY(120), ui::TwipsToPixelsX(180),
                                    ui::TwipsToPixelsY(120));

    m_frmDataSupplier = new QGroupBox(QStringLiteral("Benötigte Informationen für den Export.."), input);
    m_frmDataSupplier->setObjectName(QStringLiteral("frmDataSupplier"));
    auto *supplier = new QVBoxLayout(m_frmDataSupplier);
    m_sevFirma = field(m_frmDataSupplier, "sevFirma", QStringLiteral("Firmenname"));
    m_sevFirma->setCaptionWidth(ui::TwipsToPixelsX(93 * 15));
    m_sevOrt = field(m_frmDataSupplier, "sevOrt", QStringLiteral("Ort"));
    m_sevLand = field(m_frmDataSupplier, "sevLand", QStringLiteral("Land"));
    m_lblInfoRueckfragen = new QLabel(
        QStringLiteral("Angaben für eventuelle Rückfragen des Finanzamtes bzw. Steuerprüfer."), m_frmDataSupplier);
    m_lblInfoRueckfragen->setObjectName(QStringLiteral("lblInfoRueckfragen"));
    m_lblInfoRueckfragen->setWordWrap(true);
    m_sevAnsprechPartner = field(m_frmDataSupplier, "sevAnsprechPartner", QStringLiteral("Ansprechpartner"));
    m_sevTelefon = field(m_frmDataSupplier, "sevTelefon", QStringLiteral("Telefon-Nr."));
    for (QWidget *w : std::initializer_list<QWidget *>{m_sevFirma, m_sevOrt, m_sevLand, m_lblInfoRueckfragen,
                                                       m_sevAnsprechPartner, m_sevTelefon})
        supplier->addWidget(w);
    supplier->addStretch(1);
    // The stretch factors share the width between the two columns in the ratio 5385 to 4215, about
    // 56 to 44 percent, whatever the size of the dialog.
    inputLayout->addWidget(m_frmDataSupplier, 5385);

    auto *right = new QVBoxLayout;
    m_fraDatum = new QGroupBox(QStringLiteral("Datumsbereich festlegen..."), input);
    m_fraDatum->setObjectName(QStringLiteral("fraDatum"));
    auto *dates = new QVBoxLayout(m_fraDatum);
    m_sevDateFrom = dateField(m_fraDatum, "sevDateFrom", QStringLiteral("Ausgabe von"));
    m_sevDateTo = dateField(m_fraDatum, "sevDateTo", QStringLiteral("Ausgabe bis"));
    dates->addWidget(m_sevDateFrom);
    dates->addWidget(m_sevDateTo);
    right->addWidget(m_fraDatum);

    m_fraOutputFolder = new QGroupBox(QStringLiteral("Ausgabeordner festlegen..."), input);
    m_fraOutputFolder->setObjectName(QStringLiteral("fraOutputFolder"));
    auto *folder = new QVBoxLayout(m_fraOutputFolder);
    m_sevOutputFolder = new ui::CaptionEdit(m_fraOutputFolder);
    m_sevOutputFolder->setObjectName(QStringLiteral("sevOutputFolder"));
    m_sevOutputFolder->setCaptionVisible(false);
    m_sevOutputFolder->setFormat(ui::CaptionEdit::FormatFolder);
    m_sevOutputFolder->setShowButton(true);
    m_sevOutputFolder->setLocked(true);
    // The field is locked against typing, so its button is the way to another folder. If the
    // folder dialog returns nothing, the text stays as it is; otherwise the lock is lifted just
    // for setting the new text.
    connect(m_sevOutputFolder, &ui::CaptionEdit::ButtonClick, this, [this](bool &handled) {
        handled = true;
        if (const auto chosen = ui::BrowseForFolder(m_fraOutputFolder->title(), m_sevOutputFolder->text())) {
            m_sevOutputFolder->setLocked(false);
            m_sevOutputFolder->setText(*chosen);
            m_sevOutputFolder->setLocked(true);
        }
    });
    folder->addWidget(m_sevOutputFolder);
    right->addWidget(m_fraOutputFolder);

    auto *articles = new QHBoxLayout;
    m_chkArtikelExport = new QCheckBox(input);
    m_chkArtikelExport->setObjectName(QStringLiteral("chkArtikelExport"));
    m_lblInfoArtikelDaten = new QLabel(
        QStringLiteral("Artikeldaten und zugehörige Preis- und Lagerprotkolle in den Export einschließen."), input);
    m_lblInfoArtikelDaten->setObjectName(QStringLiteral("lblInfoArtikelDaten"));
    m_lblInfoArtikelDaten->setWordWrap(true);
    m_lblInfoArtikelDaten->setBuddy(m_chkArtikelExport);
    articles->addWidget(m_chkArtikelExport, 0, Qt::AlignTop);
    articles->addWidget(m_lblInfoArtikelDaten, 1);
    right->addLayout(articles);
    right->addStretch(1);
    inputLayout->addLayout(right, 4215);

    // The run page.
    VyxWizardControls::WizardPane *runPage = m_wizPane[1];
    runPage->setShowHeader(false);
    runPage->setBackColor(0xFFFFFF);
    runPage->setForeColor(0);
    runPage->setHeaderBackColor(ButtonFace);
    auto *runLayout = new QGridLayout(runPage);
    runLayout->setContentsMargins(ui::TwipsToPixelsX(240), 0, ui::TwipsToPixelsX(240), ui::TwipsToPixelsY(240));
    runLayout->setRowStretch(0, 1);
    m_lblProgressTitle = new QLabel(runPage);
    m_lblProgressTitle->setObjectName(QStringLiteral("lblProgressTitle"));
    m_lblProgressTitle->setFont(ui::FormFont(9.75, true));
    m_lblProgressMessage = new QLabel(runPage);
    m_lblProgressMessage->setObjectName(QStringLiteral("lblProgressMessage"));
    m_lblProgressMessage->setWordWrap(true);
    m_lblProgressMessage->setMinimumHeight(ui::TwipsToPixelsY(1275));
    m_lblProgressMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_cmdOpenOutputFolder = new QPushButton(QStringLiteral("Ausgabeordner öffnen"), runPage);
    m_cmdOpenOutputFolder->setObjectName(QStringLiteral("cmdOpenOutputFolder"));
    m_cmdOpenOutputFolder->setMinimumSize(ui::TwipsToPixels(QSize(1845, 405)));
    runLayout->addWidget(m_lblProgressTitle, 1, 0);
    runLayout->addWidget(m_cmdOpenOutputFolder, 1, 1, Qt::AlignRight);
    runLayout->addWidget(m_lblProgressMessage, 2, 0, 1, 2);
    // These three belong to the run: run() shows the two labels, and the button appears only after
    // a successful export.
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_lblProgressTitle, m_lblProgressMessage,
                                                            m_cmdOpenOutputFolder})
        hidden->hide();

    connect(m_mainWizard, &VyxWizardControls::WizardCtl::NextClick, this, &frmGoBDExport52::mainWizard_NextClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::PreviousClick, this,
            &frmGoBDExport52::mainWizard_PreviousClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::CloseClick, this, &frmGoBDExport52::mainWizard_CloseClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::FinishClick, this, &frmGoBDExport52::mainWizard_FinishClick);
    connect(m_cmdOpenOutputFolder, &QPushButton::clicked, this, &frmGoBDExport52::cmdOpenOutputFolder_Click);

    setMinimumSize(ui::TwipsToPixels(QSize(10185, 5505)));
    ui::PrepareModalDialog(this);
    // The fixed dialog frame: no control box, so nothing closes the wizard while it runs.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
}

frmGoBDExport52::~frmGoBDExport52() = default;

// The dialog works directly on this object: it reads the start values from it, writes the input
// back and takes the period and the connection from it during the run. The object therefore has to
// outlive that use. With a null pointer the pages stay unfilled, and Next and Finish do nothing.
void frmGoBDExport52::setExportObject(Export *object)
{
    m_export = object;
    InitWizard();
}

// The name is stored with a trailing slash, which periodFolder() takes off again.
void frmGoBDExport52::setExportFolder(const QString &name)
{
    m_exportFolder = name + u'/';
}

// The hook is called after each file written successfully, with the file's name. At that time the
// read snapshot is still held and the files are still in the temporary folder. An exception from
// the hook ends the run like any other error and leaves an existing period folder untouched.
void frmGoBDExport52::setRunStepHook(std::function<void(const QString &)> hook)
{
    m_runStepHook = std::move(hook);
}

void frmGoBDExport52::InitWizard()
{
    if (!m_export)
        return;
    const Export &object = *m_export;
    // Without a colour object the widgets keep the colours they have; the data below is filled in
    // either way.
    if (const std::shared_ptr<VyxUtils::CColor> &color = object.color()) {
        passOver([&] { m_mainWizard->setBackColor(color->PanelBackColor()); });
        passOver([&] { m_mainWizard->setForeColor(color->ButtonForeColor()); });
        passOver([&] { m_mainWizard->setBorderColor(color->TitleBackColor()); });
        passOver([&] { m_wizPane[0]->setBackColor(color->PanelBackColor()); });
        passOver([&] { m_wizPane[0]->setHeaderBackColor(color->TitleBackColor()); });
        passOver([&] { m_wizPane[0]->setForeColor(color->ForeColor()); });
        for (QWidget *w : std::initializer_list<QWidget *>{m_cmdOpenOutputFolder, m_frmDataSupplier, m_fraDatum,
                                                           m_fraOutputFolder})
            passOver([&] { ui::SetBackColor(w, color->PanelBackColor()); });
        for (ui::CaptionEdit *edit : {m_sevFirma, m_sevOrt, m_sevLand, m_sevAnsprechPartner, m_sevTelefon,
                                      m_sevOutputFolder, m_sevDateFrom, m_sevDateTo})
            passOver([&] { color->SetSevEingabeColor(edit, 1, false); });
        passOver([&] { ui::SetBackColor(m_chkArtikelExport, color->PanelBackColor()); });
        for (QLabel *label : {m_lblInfoRueckfragen, m_lblInfoArtikelDaten})
            passOver([&] { ui::SetForeColor(label, color->ButtonForeColor()); });
    }
    // Only the day is passed on; a time of day in the object does not reach the field.
    passOver([&] { m_sevDateFrom->setValue(ado::Variant(object.DateFrom().date())); });
    passOver([&] { m_sevDateTo->setValue(ado::Variant(object.DateTo().date())); });
    passOver([&] {
        m_sevOutputFolder->setLocked(false);
        m_sevOutputFolder->setText(object.OutputFolder());
        m_sevOutputFolder->setLocked(true);
    });
    passOver([&] { m_sevFirma->setText(object.Firma()); });
    passOver([&] { m_sevOrt->setText(object.Ort()); });
    passOver([&] { m_sevLand->setText(object.Land()); });
    passOver([&] { m_sevAnsprechPartner->setText(object.AnsprechPartner()); });
    passOver([&] { m_sevTelefon->setText(object.Telefon()); });
    m_chkArtikelExport->setChecked(object.ExportArtikelDaten());
    // Filling in a new object also brings the wizard back to the input page, whatever page it
    // showed before.
    passOver([&] { m_mainWizard->setPaneNumber(0); });
    passOver([&] { m_mainWizard->Reset(); });
}

// Checks the input in three stages (mandatory texts, date values, order of the dates) and moves on
// only when all of them pass. The texts are stored in the Export object before the dates are
// looked at, so a rejected period leaves the new texts but the old dates, folder and article
// setting there.
void frmGoBDExport52::mainWizard_NextClick(qint16 /*nAktPane*/)
{
    if (!m_export)
        return;
    Export &object = *m_export;
    try {
        const QString sameMessage = QStringLiteral("Sie müssen für Rückfragen durch den Steuerprüfer einen "
                                                   "Ansprechpartner und eine Telefonnummer angeben.");
        const struct
        {
            ui::CaptionEdit *field;
            QString message;
        } checks[] = {
            {m_sevFirma, QStringLiteral("Sie müssen einen gültigen Firmenname angeben.")},
            {m_sevOrt, QStringLiteral("Sie müssen ein gültigen Ort angeben.")},
            {m_sevLand, QStringLiteral("Sie müssen ein gültiges Land eingeben.")},
            {m_sevAnsprechPartner, sameMessage},
            {m_sevTelefon, sameMessage},
        };
        // Only the first empty field is reported, and it gets the focus. With a company name
        // present and a place of blanks alone, the second message appears and the fields after it
        // are not looked at until the next click.
        for (const auto &check : checks) {
            if (trimBlanks(check.field->text()).isEmpty()) {
                ui::MsgBox(check.message, ui::vbInformation | ui::vbOKOnly, object.ProduktName());
                check.field->SetFocus();
                return;
            }
        }
        object.setFirma(trimBlanks(m_sevFirma->text()));
        object.setOrt(trimBlanks(m_sevOrt->text()));
        object.setLand(trimBlanks(m_sevLand->text()));
        object.setAnsprechPartner(trimBlanks(m_sevAnsprechPartner->text()));
        object.setTelefon(trimBlanks(m_sevTelefon->text()));
        QDate days[2];
        for (int i = 0; i < 2; ++i) {
            const ado::Variant day = (i == 0 ? m_sevDateFrom : m_sevDateTo)->value();
            // An empty date field or one with other content does not yield a Date. The exception
            // is caught at the end of this method, so its text is not shown; the wizard goes into
            // its error state instead.
            if (day.type() != ado::VarType::Date)
                throw platform::Error(13, QStringLiteral("frmGoBDExport52"), QStringLiteral("Typen unverträglich"));
            days[i] = day.toLocalDateTime().date;
        }
        // A period that ends before it begins holds no document: exporting it would report an
        // empty data set as a success.
        if (days[1] < days[0]) {
            ui::MsgBox(QStringLiteral("Das Ende des Zeitraums (Ausgabe bis %1) liegt vor seinem Beginn (Ausgabe von "
                                      "%2). Bitte geben Sie einen gültigen Datumsbereich an.")
                           .arg(days[1].toString(QStringLiteral("dd.MM.yyyy")),
                                days[0].toString(QStringLiteral("dd.MM.yyyy"))),
                       ui::vbInformation | ui::vbOKOnly, object.ProduktName());
            m_sevDateTo->SetFocus();
            return;
        }
        // Both ends are stored as midnight; the writing later uses only the date part, so the time
        // does not shorten the last day.
        object.setDateFrom(QDateTime(days[0], QTime(0, 0)));
        object.setDateTo(QDateTime(days[1], QTime(0, 0)));
        object.setOutputFolder(m_sevOutputFolder->text());
        object.setExportArtikelDaten(m_chkArtikelExport->isChecked());

        // Put together from the object and not from the fields, so the user confirms the very
        // values the export will use.
        const QString summary =
            QStringLiteral("Der Assistent hat jetzt alle benötigten Informationen für die Datenträgerüberlassung.")
            + CrLf + CrLf + QStringLiteral("Zeitraum von: ") + germanDate(object.DateFrom()) + QStringLiteral(" bis ")
            + germanDate(object.DateTo()) + CrLf + QStringLiteral("Ausgabeverzeichnis: ")
            + object.OutputFolder() + CrLf + CrLf
            + QStringLiteral("Informationen zur Prüfung und Rückfragen durch den Steuerprüfer:") + CrLf + CrLf
            + object.Firma() + CrLf + object.Ort() + u'/' + object.Land() + CrLf
            + object.AnsprechPartner() + QStringLiteral(", Tel: ") + object.Telefon() + CrLf
            + CrLf + QStringLiteral("Klicken Sie auf Fertigstellen um die Datenträgerüberlassung jetzt zu erstellen.");
        // The texts are set before the page is turned, so the second page appears with its summary
        // complete.
        m_wizPane[1]->setHeaderTitle(QStringLiteral("Datenträgerüberlassung erstellen..."));
        m_wizPane[1]->setHeaderDescription(summary);
        m_mainWizard->NextPane();
    } catch (const std::exception &) {
        // A date field whose content is no date: only Cancel is left.
        m_mainWizard->Error();
    }
}

// Nothing is reset: the fields keep their content, and the next click on Next checks and stores it
// anew.
void frmGoBDExport52::mainWizard_PreviousClick(qint16 /*nAktPane*/)
{
    passOver([&] { m_mainWizard->PreviousPane(); });
    passOver([&] { m_sevFirma->SetFocus(); });
}

void frmGoBDExport52::mainWizard_CloseClick()
{
    done(QDialog::Rejected);
}

// QDialog calls this for Esc, and also for closing a visible dialog.
void frmGoBDExport52::reject()
{
    // Esc closes only while Cancel could.
    const QWidget *cancel = m_mainWizard->findChild<QWidget *>(QStringLiteral("cmdCancel"));
    // If the wizard has no child of this name, the pointer is null and only m_running can hold the
    // dialog open.
    if (m_running || (cancel && !cancel->isEnabled()))
        return;
    mainWizard_CloseClick();
}

// A close request can arrive in the middle of the export, because ui::DoEvents() is called while
// rows are written. Closing then would take the widgets and the folder away from the running code.
// Outside a run the base class goes on to reject(), so the test of the Cancel button applies here
// as well.
void frmGoBDExport52::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Runs the export and turns its three kinds of end into a text on the page: success, a failure
// described by run(), or an exception. All of them reach the common clean-up at the end, so
// pointer, progress display and m_running are reset in each case.
void frmGoBDExport52::mainWizard_FinishClick()
{
    if (!m_export)
        return;
    Export &object = *m_export;
    // Must be set before the first DoEvents(), which may already deliver an Esc or a close
    // request.
    m_running = true;
    m_mainWizard->FinishClickOK();
    m_mainWizard->InProgress(true);
    ui::SetMousePointer(ui::Pointer::Hourglass);
    ui::DoEvents();
    try {
        QString failure;
        if (run(failure)) {
            m_mainWizard->setProgressVisible(false);
            m_lblProgressTitle->hide();
            m_lblProgressMessage->hide();
            ui::DoEvents();
            showOutcome(QStringLiteral("Vorgang abgeschlossen..."),
                        QStringLiteral("Die Datenträgerüberlassung für den Zeitraum vom ") + germanDate(object.DateFrom())
                            + QStringLiteral(" bis ") + germanDate(object.DateTo())
                            + QStringLiteral(" wurde erfolgreich fertiggestellt.") + CrLf + CrLf
                            + QStringLiteral("Wir empfehlen Ihnen diese Daten auf eine CD-ROM zu brennen. Sie sind "
                                             "nach GoBD verpflichtet, diese Daten 10 Jahre auzubewahren."));
            m_cmdOpenOutputFolder->show();
            ui::DoEvents();
        } else {
            // The text from run() already ends with a blank line, so the closing sentence is
            // appended directly. The descriptions of exceptions below do not, and get theirs
            // added.
            showOutcome(FailedTitle, failure + ClosingSentence);
            m_mainWizard->setProgressVisible(false);
        }
    } catch (const platform::Error &e) {
        // Destroying the folder object removes the temporary folder that was not committed.
        m_folder.reset();
        showOutcome(FailedTitle, e.description() + CrLf + CrLf + ClosingSentence);
        showErrorBox(e.number(), e.description());
    } catch (const std::exception &e) {
        m_folder.reset();
        const QString description = QString::fromLocal8Bit(e.what());
        showOutcome(FailedTitle, description + CrLf + CrLf + ClosingSentence);
        // A standard exception has no error number, so 0 is shown.
        showErrorBox(0, description);
    }
    ui::SetMousePointer(ui::Pointer::Default);
    m_lblProgressTitle->hide();
    m_lblProgressMessage->hide();
    m_mainWizard->InProgress(false);
    m_mainWizard->Finished();
    // Cleared last, so the dialog cannot be closed before the wizard has reached its final state.
    m_running = false;
}

// Returns true only when the complete set is in place. On false, failure holds the text for the
// user, ending with a blank line. Exceptions outside the file writing, for example from taking the
// snapshot, pass through to mainWizard_FinishClick().
bool frmGoBDExport52::run(QString &failure)
{
    Export &object = *m_export;
    // The period 01.01.2024 to 31.12.2024 gives "GDPdU_20240101_20241231". The same period
    // therefore leads to the same folder again, and a repeated export replaces the earlier files.
    const QString name = QStringLiteral("GDPdU_") + object.DateFrom().date().toString(QStringLiteral("yyyyMMdd"))
                         + u'_' + object.DateTo().date().toString(QStringLiteral("yyyyMMdd"));
    setExportFolder(name);
    m_folder = std::make_unique<PeriodFolder>(object.OutputFolder(), name);
    // Both are results of single steps and would otherwise survive from an earlier run: an old
    // flag would reach the index, an old file error would appear as the reason for a new failure.
    m_utf8.fill(false);
    m_fileFailure.clear();

    m_wizPane[1]->setHeaderTitle(QStringLiteral("Daten werden geschrieben..."));
    m_wizPane[1]->setHeaderDescription(
        QStringLiteral("Ihre Daten werden jetzt in das Ausgabeverzeichnis geschrieben. Dieser Vorgang kann je nach "
                       "Menge Ihrer Daten einige Zeit in Anspruch nehmen.")
        + CrLf + CrLf + QStringLiteral("Bitte haben Sie einen Moment Geduld..."));
    m_lblProgressTitle->setText(QStringLiteral("Aktueller Vorgang..."));
    m_lblProgressTitle->show();
    m_lblProgressMessage->clear();
    m_lblProgressMessage->show();
    ui::DoEvents();
    m_mainWizard->setProgressVisible(true);

    // Every file of the set is read from one state of the database.
    std::optional<ado::ReadSnapshotGuard> snapshot;
    const std::shared_ptr<ado::Connection> connection = object.DBConn();
    if (connection && connection->State() == ado::adStateOpen)
        snapshot.emplace(*connection);

    // One file of the set: how it is written, and the two paragraphs shown when that fails. The
    // second may be empty.
    struct Step
    {
        QString file;
        std::function<bool()> write;
        QString first;
        QString second;
    };
    std::vector<Step> steps;
    for (const TableId id : WritingOrder(object.ExportArtikelDaten())) {
        const TableDefinition &table = Definition(id);
        // id is captured by value, because the call takes place after this loop has ended.
        steps.push_back({ExportTable(id).fileName(), [this, id] { return writeTable(id); },
                         QString::fromUtf8(table.failureFirst), QString::fromUtf8(table.failureSecond)});
    }
    // The index is added behind the tables, since indexTable() needs the flags that writing them
    // may have set in m_utf8.
    steps.push_back({QStringLiteral("index.xml"), [this] { return WriteIndexXml(); },
                     QStringLiteral("Die Datei index.xml konnte nicht erzeugt werden."),
                     QStringLiteral("Es ist ein Fehler beim erzeugen der Datei index.xml aufgetreten. Diese wird "
                                    "für den Importvorgang bei der Finanzbehörde benötigt.")});
    steps.push_back({QStringLiteral("gdpdu-01-09-2004.dtd"), [this] { return WriteDTD(); },
                     QStringLiteral("Die Datei gdpdu-01-09-2004.dtd konnte nicht erzeugt werden."), QString()});
    // The first failing step ends the run; the later files are not attempted, as an incomplete set
    // is not put into place.
    for (const Step &step : steps) {
        if (!step.write()) {
            // A file that could not be written says why (a folder, a full disk), not the table.
            const QString second = m_fileFailure.isEmpty() ? step.second : m_fileFailure;
            // Each paragraph is followed by a blank line. If the second one is empty, as for the
            // DTD without a file error, its blank line is left out too.
            failure = step.first + CrLf + CrLf + (second.isEmpty() ? QString() : second + CrLf + CrLf);
            m_folder.reset();
            return false;
        }
        if (m_runStepHook)
            m_runStepHook(step.file);
    }
    // The files are complete, so the database state is released before the folders are exchanged.
    // Should this throw, commit() is not reached and the old period folder remains.
    if (snapshot)
        snapshot->end();
    QString reason;
    const bool placed = m_folder->commit(&reason);
    // After a successful commit the destructor has nothing to remove, and after a failed one
    // commit() has already cleaned up. Resetting makes periodFolder() start with a fresh object if
    // a file is written outside run().
    m_folder.reset();
    if (!placed) {
        failure = QStringLiteral("Die Datenträgerüberlassung konnte nicht in den Ausgabeordner übernommen werden.")
                  + CrLf + CrLf + QStringLiteral("Der Ordner ") + name
                  + QStringLiteral(" konnte nicht angelegt oder ersetzt werden.") + CrLf + CrLf;
        return false;
    }
    return true;
}

// The outcome goes into the page header because the progress labels are hidden at the end of a
// run.
void frmGoBDExport52::showOutcome(const QString &title, const QString &description)
{
    m_wizPane[1]->setHeaderTitle(title);
    m_wizPane[1]->setHeaderDescription(description);
}

void frmGoBDExport52::cmdOpenOutputFolder_Click()
{
    if (!m_export)
        return;
    // This is the chosen output folder, the parent of the period folder.
    const QString folder = m_export->OutputFolder();
    if (ui::ShellOpen(folder))
        return;
    // Without a program of the desktop for folders the user still learns where the export is.
    ui::MsgBox(QStringLiteral("Der Ausgabeordner konnte nicht geöffnet werden.") + CrLf + CrLf
                   + QStringLiteral("Die Dateien der Datenträgerüberlassung liegen im Ordner:") + CrLf
                   + QDir::toNativeSeparators(folder),
               ui::vbInformation | ui::vbOKOnly, m_export->ProduktName());
}

// During run() the folder object already exists and is returned as it is. A writing method called
// on its own gets one made from the name given to setExportFolder(); nobody commits it here, so
// its files stay in the temporary folder until the object is committed or destroyed.
PeriodFolder &frmGoBDExport52::periodFolder()
{
    if (!m_folder) {
        QString name = m_exportFolder;
        // PeriodFolder expects the name without a slash: "A/" becomes "A".
        if (name.endsWith(u'/'))
            name.chop(1);
        // Without an Export object the output folder is empty, and create() then throws error 76
        // instead of writing anywhere.
        m_folder = std::make_unique<PeriodFolder>(m_export ? m_export->OutputFolder() : QString(), name);
    }
    return *m_folder;
}

// Events are processed at once so that the new text is painted before the work that follows blocks
// the window.
void frmGoBDExport52::setStatus(const QString &text)
{
    m_lblProgressMessage->setText(text);
    ui::DoEvents();
}

void frmGoBDExport52::setProgressValue(long value)
{
    m_mainWizard->setProgressValue(int(value));
    // Value and maximum are read back from the wizard, so the text names the numbers the bar
    // itself holds, such as "Schreibe Datensatz 250 von 1000".
    m_mainWizard->setProgressInfo(QStringLiteral("Schreibe Datensatz ") + QString::number(m_mainWizard->ProgressValue())
                                  + QStringLiteral(" von ") + QString::number(m_mainWizard->ProgressMax()));
}

// The box is optional and depends on the Export object. The callers also report the failure by
// other means, through the page text or a return value of false, so nothing is lost when it stays
// closed.
void frmGoBDExport52::showErrorBox(long number, const QString &description) const
{
    if (m_export && m_export->ShowErrorDialog())
        ui::MsgBox(QStringLiteral("Fehler-Nr.: ") + QString::number(number) + CrLf + CrLf + description,
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Fehlermeldung..."));
}

// The common frame for every file of the set: it prepares the folder, lets body write the content
// and turns exceptions into false. Nothing derived from std::exception leaves it, so run() can
// compose its message from the return value and m_fileFailure.
bool frmGoBDExport52::writeFile(const QString &fileName, const std::function<void(ExportFile &)> &body)
{
    try {
        // Inside the try block, because finding or making the folder can fail just like the
        // writing.
        PeriodFolder &folder = periodFolder();
        folder.create();
        ExportFile file(folder.filePath(fileName));
        body(file);
        // Called before success is reported, so an error while completing the file still counts as
        // a failed step. If body throws, it is skipped.
        file.finish();
        return true;
    } catch (const platform::Error &e) {
        // Only errors of the file system are kept for run(), which shows them in place of the
        // table's own second paragraph. An error of the database leaves m_fileFailure empty, and
        // the table's text is used.
        if (e.source() == QLatin1String(FileErrorSource))
            m_fileFailure = e.description();
        showErrorBox(e.number(), e.description());
        return false;
    } catch (const std::exception &e) {
        showErrorBox(0, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// Writes one table and shows its progress through a callback that Write() calls with the position
// and the row count. The numeric value of id also selects the table's place in m_utf8, so each
// TableId has to lie within that array.
bool frmGoBDExport52::writeTable(TableId id)
{
    if (!m_export)
        return false;
    const ExportTable table(id);
    setStatus(QString::fromUtf8(table.definition().statusText));
    QElapsedTimer shown;
    return writeFile(table.fileName(), [&](ExportFile &file) {
        const long rows = table.Write(m_export->DBConn(), m_export->DateFrom().date(), m_export->DateTo().date(), file,
                                      [&](long position, long count) {
                                          // Position 0 sets up the bar and starts the timer. The
                                          // other branch reads that timer, so the call with 0 has
                                          // to come before those with higher positions.
                                          if (position == 0) {
                                              if (count > 0) {
                                                  m_mainWizard->setProgressMax(int(count));
                                                  m_mainWizard->setProgressMin(0);
                                              } else {
                                                  // A table without rows gets the range 0 to 1 with
                                                  // value 0, so the bar stays empty and its range is
                                                  // not zero wide.
                                                  m_mainWizard->setProgressMin(0);
                                                  m_mainWizard->setProgressMax(1);
                                                  m_mainWizard->setProgressValue(0);
                                              }
                                              shown.start();
                                          } else if (shown.elapsed() >= ProgressIntervalMs) {
                                              // At 1 ms a row, 10000 rows lead to about 200
                                              // updates instead of 10000. Processing events here
                                              // also keeps the window responsive during a long
                                              // table.
                                              setProgressValue(position);
                                              ui::DoEvents();
                                              shown.start();
                                          }
                                      },
                                      &m_utf8[size_t(id)]);
        // The last rows usually fall within the interval and were not shown, so the final count is
        // set explicitly. With no rows the call is left out, and the bar stays at 0.
        if (rows > 0)
            setProgressValue(rows);
        ui::DoEvents();
    });
}

QString frmGoBDExport52::fieldList(TableId id, bool header) const
{
    return ExportTable(id).FieldList(header);
}

QString frmGoBDExport52::indexTable(TableId id) const
{
    // Without an Export object there is no period; null dates are passed, and the flag is left to
    // the default of IndexTable().
    if (!m_export)
        return ExportTable(id).IndexTable(QDate(), QDate());
    return ExportTable(id).IndexTable(m_export->DateFrom().date(), m_export->DateTo().date(), m_utf8[size_t(id)]);
}

// Needs an Export object, which it uses unchecked; WriteIndexXml() tests for it first. The
// elements DataSet and Media are left open here and closed by WriteIndexXml() after the tables.
// Texts entered by the user go through xmlText(), since an ampersand in a company name would
// otherwise make the file invalid XML.
QString frmGoBDExport52::indexHead() const
{
    const Export &object = *m_export;
    // join() puts line ends only between the lines; the caller adds the one after the last.
    return QStringList{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
        QStringLiteral("<!DOCTYPE DataSet SYSTEM \"gdpdu-01-09-2004.dtd\">"),
        QStringLiteral("<DataSet>"),
        QStringLiteral("  <Version>") + xmlText(object.Version()) + QStringLiteral("</Version>"),
        QStringLiteral("  <DataSupplier>"),
        QStringLiteral("    <Name>") + xmlText(object.Firma()) + QStringLiteral("</Name>"),
        QStringLiteral("    <Location>") + xmlText(object.Ort()) + u'/' + xmlText(object.Land())
            + QStringLiteral("</Location>"),
        QStringLiteral("    <Comment>Datenträgerüberlassung nach GDPdU, Ansprechpartner ")
            + xmlText(object.AnsprechPartner()) + QStringLiteral(", Tel. ") + xmlText(object.Telefon())
            + QStringLiteral("</Comment>"),
        QStringLiteral("  </DataSupplier>"),
        QStringLiteral("  <Media>"),
        QStringLiteral("    <Name>CD Nummer 1</Name>"),
    }
        .join(CrLf);
}

// Writes the description of the data set: the head, one section for each table and the closing
// tags. It belongs after the tables of the same run, whose flags in m_utf8 it passes on.
bool frmGoBDExport52::WriteIndexXml()
{
    if (!m_export)
        return false;
    setStatus(QStringLiteral("index.xml Datei wird erzeugt und geschrieben..."));
    return writeFile(QStringLiteral("index.xml"), [&](ExportFile &file) {
        const QByteArray lineEnd("\r\n");
        // Everything is converted with toUtf8(), in line with the encoding named in the XML
        // declaration.
        file.write(indexHead().toUtf8() + lineEnd);
        // The index has an order of its own, but receives the same article setting as the writing
        // order in run().
        for (const TableId id : IndexOrder(m_export->ExportArtikelDaten()))
            file.write(indexTable(id).toUtf8() + lineEnd);
        file.write(QByteArray("  </Media>\r\n</DataSet>") + lineEnd);
    });
}

bool frmGoBDExport52::WriteDTD()
{
    return writeFile(QStringLiteral("gdpdu-01-09-2004.dtd"), [](ExportFile &file) {
        // The DTD is read from the Qt resources built into the program, so no separate file has to
        // be installed beside it.
        QFile dtd(QStringLiteral(":/gobdexport/gdpdu-01-09-2004.dtd"));
        if (!dtd.open(QIODevice::ReadOnly))
            throw platform::Error(53, QStringLiteral("VyxGoBDExport"),
                                  QStringLiteral("Datei nicht gefunden: gdpdu-01-09-2004.dtd"));
        QByteArray text = dtd.readAll();
        // Line ends are first reduced to LF and then all set to CRLF. Without the first step an
        // existing CRLF would turn into CR CR LF.
        text.replace("\r\n", "\n");
        text.replace('\n', "\r\n");
        file.write(text + "\r\n");
    });
}

} // namespace VyxGoBDExport
