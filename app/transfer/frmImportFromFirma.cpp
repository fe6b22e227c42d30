/*
 * Lets the user pick another company and copies its data into the current one. cmdOK_Click checks
 * the choice, opens the source read-only under one snapshot, checks its version and hands over to
 * runTransfer. That stages the folders, runs the table drivers in a single transaction on
 * gConnection, commits, and only then exchanges the folders. m_running is set for the whole run
 * and blocks a second start as well as closing the dialog. Ways out before the commit lead back to
 * the start page through showStart; after the commit the run ends in showFinish.
 */
#include "frmImportFromFirma.h"

#include "TransferFolders.h"

#include "common/BelegNummern.h"
#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/GutscheinServer.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "startup/CompanyDatabases.h"
#include "startup/CompanyFolders.h"
#include "startup/ProfileAccess.h"
#include "startup/StartupSupport.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Field.h>
#include <InstallationSecret.h>
#include <Panel.h>
#include <ProgressBar.h>
#include <ReadSnapshotGuard.h>
#include <Recordset.h>
#include <TemplateFiles.h>
#include <TransactionGuard.h>
#include <WizardPane.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <optional>

Q_LOGGING_CATEGORY(lcImport, "vyx.transfer.dialog")

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
namespace ui = platform::ui;

const QString &CRLF()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

const QString &Procedure()
{
    static const QString text = QStringLiteral("frmImportFromFirma.cmdOK_Click");
    return text;
}

// Fits only while nothing has been committed: it is used by the check before the run and by the
// two handlers around the transaction. The message after a failed folder exchange has its own
// wording, because the data is already in place then.
const QString &Unchanged()
{
    static const QString text = QStringLiteral("Die Daten der aktuellen Firma wurden nicht verändert.");
    return text;
}

// One seam for the whole process, empty unless setRowSeam fills it. It outlives the dialog, so a
// test has to reset it itself.
std::function<void(int, long)> &rowSeam()
{
    static std::function<void(int, long)> seam;
    return seam;
}

// The time between two paints of the progress panel while the run holds its transaction.
constexpr qint64 PaintIntervalMs = 250;

// The field's date; an invalid one when the field holds no date.
QDate dateOf(const ui::CaptionEdit *field)
{
    QDate day;
    // day starts as an invalid QDate and is assigned only from a value that is neither null nor
    // empty; checkBeforeRun relies on isValid() to spot a missing date.
    PassOver([&] {
        const ado::Variant value = field->value();
        if (!value.isNull() && !value.isEmpty())
            day = value.toDate();
    });
    return day;
}

ui::Panel *panel(const QString &name, QWidget *parent)
{
    auto *p = new ui::Panel(parent);
    p->setObjectName(name);
    p->setBevel(ui::Panel::BevelNone);
    return p;
}

// Trimmed, so that a flag written as "1 " still compares equal to "1" and a value of blanks counts
// as empty.
QString setting(const char *section, const char *key, const QString &ini)
{
    return mdlDezuzorurodu50::ReadProfile(QString::fromLatin1(section), QString::fromLatin1(key), ini).trimmed();
}

// Brings gFirmenDaten in line with the database, after a failed run as well as after a commit. An
// error is only logged, since the outcome of the run is already settled at this point.
void requeryCompany()
{
    if (!gFirmenDaten)
        return;
    try {
        gFirmenDaten->Requery();
    } catch (const platform::Error &e) {
        qCWarning(lcImport) << "company row not re-read:" << e.what();
    }
}

// The receipt circle of the company row: the highest receipt number now stored plus 1.
void setReceiptCircle()
{
    // Runs after the drivers, so receipts they have just written count too: with 4711 as the
    // highest number, NK_BN becomes 4712. A result of 0 means the number could not be read; the
    // exception then leaves runTransfer before the commit.
    const qint32 next = mdlDezuzorurodu50::GetNewBelegNr(mdlDezuzorurodu50::BelegTyp::BN, true);
    if (next == 0)
        throw platform::Error(ado::ErrorNumber::ProviderError, QStringLiteral("frmImportFromFirma"),
                              QStringLiteral("Die höchste Belegnummer der Kassenbons konnte nicht gelesen werden."));
    if (!gFirmenDaten)
        throw platform::Error(91, QStringLiteral("frmImportFromFirma"),
                              QStringLiteral("Die Firmendaten sind nicht geöffnet."));
    gFirmenDaten->Fields(QStringLiteral("NK_BN")) = qint64(next);
    gFirmenDaten->Update();
}

} // namespace

// Builds the three pages start, progress and finish in the same frame and shows one at a time.
// InitForm and LoadFirmen come after the buttons are made because they colour and enable them.
frmImportFromFirma::frmImportFromFirma(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImportFromFirma"));
    setWindowTitle(QStringLiteral("Datenimport"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Daten von Firma importieren..."),
        QStringLiteral("Wählen Sie die gewünschte Firma aus, von der Sie die Daten importieren möchten und klicken "
                       "Sie auf 'Fertigstellen'."));
    m_wizPane = frame.pane;

    m_sspStart = panel(QStringLiteral("sspStart"), m_wizPane);
    auto *start = new QVBoxLayout(m_sspStart);
    m_sevFirma = new ui::CaptionEdit(m_sspStart);
    m_sevFirma->setObjectName(QStringLiteral("sevFirma"));
    m_sevFirma->setCaption(QStringLiteral("Verfügbare Firmen"));
    m_sevFirma->setListStyle(ui::CaptionEdit::ListPickOnly);
    m_chkLagerBestand = new ui::CheckBox(QStringLiteral("Lagerbestände übernehmen"), m_sspStart);
    m_chkLagerBestand->setObjectName(QStringLiteral("chkLagerBestand"));
    m_chkImportAll = new ui::CheckBox(QStringLiteral("Kassenabschlüsse und Buchungsdaten übernehmen"), m_sspStart);
    m_chkImportAll->setObjectName(QStringLiteral("chkImportAll"));
    m_sevVon = DialogLook::DateField(QStringLiteral("sevVon"), QStringLiteral("Von"), m_sspStart);
    m_sevBis = DialogLook::DateField(QStringLiteral("sevBis"), QStringLiteral("Bis"), m_sspStart);
    // The element type is spelled out because the pointers have different classes and a bare list
    // could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{m_sevFirma, m_chkLagerBestand, m_chkImportAll, m_sevVon, m_sevBis})
        start->addWidget(w);
    DialogLook::AlignCaptions({m_sevFirma, m_sevVon, m_sevBis});

    m_sspProgress = panel(QStringLiteral("sspProgress"), m_wizPane);
    auto *progressLayout = new QVBoxLayout(m_sspProgress);
    m_lblStatus = new QLabel(m_sspProgress);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_mainProgressBar = new ui::ProgressBar(m_sspProgress);
    m_mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
    progressLayout->addWidget(m_lblStatus);
    progressLayout->addWidget(m_mainProgressBar);

    m_sspFinish = panel(QStringLiteral("sspFinish"), m_wizPane);
    auto *finishLayout = new QVBoxLayout(m_sspFinish);
    auto *finishText = new QLabel(QStringLiteral("Ihre Daten wurden erfolgreich übernommen. Wir empfehlen Ihnen "
                                                 "jetzt eine Datensicherung durchzuführen."),
                                  m_sspFinish);
    finishText->setObjectName(QStringLiteral("lblFinish"));
    finishText->setWordWrap(true);
    finishLayout->addWidget(finishText);

    for (QWidget *p : std::initializer_list<QWidget *>{m_sspStart, m_sspProgress, m_sspFinish}) {
        p->hide();
        frame.fields->addWidget(p);
    }

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Fertigstellen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    connect(m_cmdOK, &ui::Button::clicked, this, &frmImportFromFirma::cmdOK_Click);
    connect(m_cmdCancel, &ui::Button::clicked, this, &frmImportFromFirma::cmdCancel_Click);
    // clicked, unlike toggled, does not fire on setChecked(), so the reset in InitForm does not
    // call the slot; InitForm hides the date fields itself.
    connect(m_chkImportAll, &QCheckBox::clicked, this, &frmImportFromFirma::chkImportAll_Click);

    InitForm();
    LoadFirmen();
    DialogLook::FinishFrame(this, owner, QSize(7200, 4800), false);
}

// Covers a source that is still open when the dialog goes; closeSource() does nothing if none was
// ever opened.
frmImportFromFirma::~frmImportFromFirma()
{
    closeSource();
}

void frmImportFromFirma::setRowSeam(std::function<void(int, long)> seam)
{
    rowSeam() = std::move(seam);
}

void frmImportFromFirma::InitForm()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevFirma, m_sevVon, m_sevBis}, {m_cmdOK, m_cmdCancel},
                            {m_lblStatus, m_chkLagerBestand, m_chkImportAll, m_sspFinish});
    // gColor may be null; the panels and check boxes then keep their default background.
    if (gColor) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_chkLagerBestand, m_chkImportAll})
            PassOver([&] { ui::SetBackColor(w, gColor->PanelBackColor()); });
        for (ui::Panel *p : {m_sspStart, m_sspProgress, m_sspFinish})
            PassOver([&] { p->setBackColor(gColor->PanelBackColor()); });
    }
    m_chkImportAll->setChecked(false);
    // The period starts out as the current year up to today: on 15 March that is 1 January to 15
    // March.
    const QDate today = QDate::currentDate();
    PassOver([&] { m_sevVon->setValue(ado::Variant(QDate(today.year(), 1, 1))); });
    PassOver([&] { m_sevBis->setValue(ado::Variant(today)); });
    m_sevVon->hide();
    m_sevBis->hide();
    m_sspStart->show();
}

// Offers the subfolders of gBasePath that pass IsCompleteCompany. The folder name doubles as the
// company name, and cmdOK_Click builds the path to Config.ini from it again, so the list entries
// must stay unchanged folder names.
void frmImportFromFirma::LoadFirmen()
{
    try {
        m_sevFirma->ClearList();
        if (mdlDezuzorurodu50::DirExists(gBasePath)) {
            const QStringList names =
                QDir(gBasePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
            for (const QString &name : names) {
                // The current company is left out; case is ignored, so "Laden" and "LADEN" count
                // as the same folder.
                if (name.compare(gFirmenName, Qt::CaseInsensitive) == 0)
                    continue;
                if (mdlDezuzorurodu50::IsCompleteCompany(gBasePath + name))
                    m_sevFirma->AddItem(name);
            }
        }
        // With no company to choose from, the OK button stays disabled; showStart applies the same
        // condition after a failed run.
        const bool any = m_sevFirma->ListCount() > 0;
        if (any)
            m_sevFirma->setListIndex(0);
        m_cmdOK->setEnabled(any);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmImportFromFirma.LoadFirmen"));
    }
}

void frmImportFromFirma::chkImportAll_Click()
{
    const bool shown = m_chkImportAll->isChecked();
    m_sevVon->setVisible(shown);
    m_sevBis->setVisible(shown);
}

void frmImportFromFirma::cmdCancel_Click()
{
    if (m_running)
        return;
    // done() rather than reject(), because reject() is overridden to call this slot and would
    // recurse endlessly. The close button of the finish page ends here too, so the dialog's result
    // is Rejected after a completed transfer as well.
    done(QDialog::Rejected);
}

// Escape and the window's close button arrive here in a QDialog, so they obey the same m_running
// check as the cancel button.
void frmImportFromFirma::reject()
{
    cmdCancel_Click();
}

// Builds the connection from the other company's Config.ini and returns false for missing
// settings, a missing file or a failed open. On success SourceConnection is open and
// SourceDatabasePath is set.
bool frmImportFromFirma::OpenSourceDatabase(const QString &ini)
{
    closeSource();
    // Set for SQL Server sources too, since runTransfer looks for the templates and pictures below
    // this path whatever the database kind.
    SourceDatabasePath = mdlDezuzorurodu50::AppendSlash(setting("PATH", "Database", ini));
    const bool sqlServer = setting("DATABASE", "SQLServerActive", ini) == QLatin1String("1");
    QString connectionString;
    if (sqlServer) {
        const QString server = setting("DATABASE", "SQLServer", ini);
        const QString database = setting("DATABASE", "SQLDatabaseName", ini);
        if (server.isEmpty() || database.isEmpty())
            return false;
        connectionString = mdlDezuzorurodu50::SqlServerConnectionString(
            server, database, setting("DATABASE", "SQLUser", ini),
            InstallationSecret::Reveal(setting("DATABASE", "SQLPWD", ini)),
            setting("DATABASE", "SQLTrustedConnection", ini) == QLatin1String("1"));
    } else {
        const QString file = SourceDatabasePath + QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main);
        // Checks folder and file up front, so a missing database ends here and no connection is
        // attempted.
        if (SourceDatabasePath.isEmpty() || !QFileInfo(SourceDatabasePath).isDir() || !QFileInfo(file).isFile())
            return false;
        connectionString = mdlDezuzorurodu50::JetConnectionString(
            SourceDatabasePath, QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main));
    }
    // The source is only read: the data layer opens it read-only.
    connectionString += QStringLiteral(";Mode=Read;");
    // The source may write dates differently from the current company, so its own settings are
    // applied before Open. An empty setting leaves the default of DateSettings in place.
    ado::DateSettings dates;
    if (const QString f = setting("DATABASE", "DatumFormat", ini); !f.isEmpty())
        dates.datumFormat = f;
    if (const QString s = setting("DATABASE", "DatumTrennZeichen", ini); !s.isEmpty())
        dates.trennZeichen = s;
    if (const QString w = setting("DATABASE", "DatumWildCard", ini); !w.isEmpty())
        dates.wildCard = w;
    // Kept in a local variable until Open succeeds, so SourceConnection never holds a connection
    // that failed to open.
    auto connection = std::make_shared<ado::Connection>(connectionString);
    connection->setDateSettings(dates);
    try {
        connection->Open();
    } catch (const platform::Error &e) {
        // The description never repeats the connection string.
        qCWarning(lcImport) << "source database not opened:" << e.number() << e.description();
        connection->Errors().Clear();
        return false;
    }
    SourceConnection = std::move(connection);
    return true;
}

void frmImportFromFirma::closeSource()
{
    if (SourceConnection)
        mdlDezuzorurodu50::CloseConnection(SourceConnection);
}

// Concerns only the booking data; a transfer of master data alone passes straight through. It also
// fills DatumBetween, which runTransfer hands to the drivers, so it has to run first.
bool frmImportFromFirma::checkBeforeRun()
{
    if (m_chkImportAll->isChecked()) {
        DatumBetween = {dateOf(m_sevVon), dateOf(m_sevBis)};
        if (!DatumBetween.von.isValid() || !DatumBetween.bis.isValid()) {
            ui::MsgBox(QStringLiteral("Bitte geben Sie für 'Von' und 'Bis' ein gültiges Datum ein."),
                       ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Systemmeldung..."));
            return false;
        }
        // Bookings and completed closings are added up, and any sum above 0 refuses the run: 0
        // bookings and 1 closing with IsAbschluss set are enough. Closings with IsAbschluss = 0 do
        // not count.
        qint64 documents = 0;
        try {
            documents = gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;"))->Fields(0).Value().toLongLong()
                        + gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbKassenAbschluss WHERE IsAbschluss<>0;"))
                              ->Fields(0)
                              .Value()
                              .toLongLong();
        } catch (const platform::Error &e) {
            mdlDezuzorurodu50::ShowError(e, Procedure(), Unchanged());
            return false;
        }
        if (documents > 0) {
            ui::MsgBox(QStringLiteral("Die aktuelle Firma enthält bereits Kassenabschlüsse oder Belege. "
                                      "Kassenabschlüsse und Buchungsdaten können nur in eine Firma ohne "
                                      "Buchungsdaten übernommen werden.")
                           + CRLF() + CRLF()
                           + QStringLiteral("Entfernen Sie das Häkchen bei 'Kassenabschlüsse und Buchungsdaten "
                                            "übernehmen', um nur die Stammdaten zu übernehmen."),
                       ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Systemmeldung..."));
            return false;
        }
    }
    return true;
}

// Guards against copying a database onto itself: the drivers empty their tables in the current
// database, which would then be the source's tables as well.
bool frmImportFromFirma::sharesCurrentDatabase(const QString &ini) const
{
    const bool sqlServer = setting("DATABASE", "SQLServerActive", ini) == QLatin1String("1");
    // A SQL Server database and a database file can never be the same one, so different kinds need
    // no further comparison.
    if (sqlServer != gSQLServerActive)
        return false;
    if (sqlServer)
        return setting("DATABASE", "SQLServer", ini).compare(gSQLServer.trimmed(), Qt::CaseInsensitive) == 0
               && setting("DATABASE", "SQLDatabaseName", ini).compare(gSQLDatabaseName.trimmed(), Qt::CaseInsensitive)
                      == 0;
    const QString main = QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main);
    // canonicalFilePath() resolves links and ".." parts, so two spellings of one file compare
    // equal. It is empty for a file that does not exist; such a source counts as different here
    // and is turned down later by OpenSourceDatabase.
    const QString source =
        QFileInfo(mdlDezuzorurodu50::AppendSlash(setting("PATH", "Database", ini)) + main).canonicalFilePath();
    const QString current = QFileInfo(gDatabasePath + main).canonicalFilePath();
    return !source.isEmpty() && source == current;
}

void frmImportFromFirma::progress(const QString &text, long position, long count)
{
    // No window events run while the transaction is open: only the progress panel paints, a
    // few times a second at most.
    if (m_lastPaint.isValid() && m_lastPaint.elapsed() < PaintIntervalMs)
        return;
    m_lblStatus->setText(text);
    // A count of 0 comes from outside the row loop; the bar then keeps its last state and only the
    // text changes.
    if (count > 0) {
        m_mainProgressBar->setMin(0);
        m_mainProgressBar->setMax(int(count));
        m_mainProgressBar->setValue(int(position));
    }
    // repaint() draws at once without going through the event loop, which update() would need.
    // After calls at 0, 100 and 260 ms the panel is painted at 0 and 260.
    m_sspProgress->repaint();
    m_lastPaint.restart();
}

// The checks up to the shared database leave the page untouched and simply return. From m_running
// = true on, each early exit has to go through showStart(), or the dialog would stay locked.
void frmImportFromFirma::cmdOK_Click()
{
    if (m_running || m_sevFirma->listIndex() < 0)
        return;
    const QString firma = m_sevFirma->List(m_sevFirma->listIndex());
    const QString ini = gBasePath + firma + QStringLiteral("/Config.ini");
    if (!checkBeforeRun())
        return;
    if (sharesCurrentDatabase(ini)) {
        ui::MsgBox(QStringLiteral("Die ausgewählte Firma verwendet dieselbe Datenbank wie die aktuelle Firma. Daten "
                                  "können nur aus einer anderen Datenbank übernommen werden."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Systemmeldung..."));
        return;
    }

    m_running = true;
    m_sspStart->hide();
    m_cmdOK->setEnabled(false);
    m_cmdCancel->setEnabled(false);
    m_sspProgress->show();
    m_lblStatus->setText(QStringLiteral("Öffne Firmendatenbank..."));
    // Painted right away, because opening the database blocks this thread and no paint event would
    // be handled before it is done.
    m_sspProgress->repaint();

    if (!OpenSourceDatabase(ini)) {
        ui::MsgBox(QStringLiteral("Das System konnte die Datenbank der ausgewählten Firma nicht öffnen."),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("Systemmeldung"));
        showStart();
        return;
    }
    // Optional, so that it can be created inside the try block and ended by hand. It works on
    // SourceConnection and therefore has to be reset before closeSource() on both ways out.
    std::optional<ado::ReadSnapshotGuard> snapshot;
    int version = 0;
    try {
        // Every read of the run sees one state of the source.
        snapshot.emplace(*SourceConnection);
        version = Transfer::CheckSourceVersion(*SourceConnection);
    } catch (const platform::Error &e) {
        qCWarning(lcImport) << "source not readable:" << e.what();
    }
    // version is still 0 if the snapshot or the check threw, so an unreadable source is refused
    // here together with old ones: 7 is turned away, 8 goes on.
    if (version < 8) {
        snapshot.reset();
        closeSource();
        ui::MsgBox(QStringLiteral("Der Datenimport kann nicht von der ausgewählte Firma ausgeführt werden, da diese "
                                  "in einen älteren Format gespeichert ist.")
                       + CRLF() + CRLF()
                       + QStringLiteral("Starten Sie die ausgewählte Firma, damit die Struktur der Daten auf das "
                                        "aktuelle Format angepasst werden kann und wiederholen Sie den Vorgang."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Systemmeldung..."));
        showStart();
        return;
    }
    runTransfer(version);
    snapshot.reset();
    closeSource();
}

// Expects SourceConnection open, SourceDatabasePath set and, with booking data, DatumBetween
// filled. It reports its own errors and leaves the dialog on the start or the finish page; the
// caller only closes the source.
void frmImportFromFirma::runTransfer(int sourceVersion)
{
    // Declared outside the try block, because the handlers discard it and the exchange after the
    // commit still needs it. Templates are copied with their subfolders, pictures only as files
    // directly in the folder.
    TransferFolders folders({{SourceDatabasePath + QStringLiteral("Formulare"), gFormularPath, false},
                             {SourceDatabasePath + QStringLiteral("PictureArtikel"), gPictureArtikelPath, true},
                             {SourceDatabasePath + QStringLiteral("PictureKunden"), gPictureKundenPath, true},
                             {SourceDatabasePath + QStringLiteral("PicturePersonal"), gPicturePersonalPath, true}});
    const bool templatesCome = QFileInfo(SourceDatabasePath + QStringLiteral("Formulare")).isDir();
    try {
        m_lblStatus->setText(QStringLiteral("Kopiere Druckvorlagen und Bilder..."));
        m_sspProgress->repaint();
        // Copying the files comes before the transaction, so it does not lengthen the time the
        // transaction is open, and a full disk shows up before any table is emptied.
        folders.stage();

        Transfer::ConnectionTarget target(*gConnection);
        Transfer::DriverContext context;
        context.source = SourceConnection;
        context.target = &target;
        // The version decides whether the TSE data comes along: 12 leaves it out, 13 includes it.
        context.options.withTse = sourceVersion >= 13;
        context.options.withStock = m_chkLagerBestand->isChecked();
        context.options.panelColor = gColor ? qint64(gColor->PanelBackColor()) : 0;
        context.von = DatumBetween.von;
        context.bis = DatumBetween.bis;
        context.progress = [this](const QString &text, long position, long count) { progress(text, position, count); };
        context.progressIntervalMs = PaintIntervalMs;
        context.beforeRow = rowSeam();
        // Without booking data the loop stops after index 17, the last master data line, so the
        // period in context is not used; with it, indexes 18 to 20 follow.
        const int steps = m_chkImportAll->isChecked() ? int(Transfer::DriverTable().size()) : Transfer::MasterDataSteps;

        ado::TransactionGuard transaction(*gConnection);
        m_lblStatus->clear();
        // An invalid timer lets the next progress() call paint at once instead of waiting for 250
        // ms since an earlier run.
        m_lastPaint.invalidate();
        for (int step = 0; step < steps; ++step)
            Transfer::RunDriver(step, context);
        setReceiptCircle();
        transaction.commit();
    } catch (const Transfer::TransferFailure &failure) {
        // The transaction guard belongs to the try block and is already destroyed here, so the
        // company row is read after the transaction has ended. This handler must stay ahead of the
        // one for platform::Error, its base class, or the row's text and key would be lost from
        // the message.
        requeryCompany();
        folders.discard();
        showStart();
        mdlDezuzorurodu50::ShowError(failure, Procedure(),
                                     failure.progressText() + CRLF() + failure.rowKey() + CRLF() + Unchanged());
        return;
    } catch (const platform::Error &e) {
        requeryCompany();
        folders.discard();
        showStart();
        mdlDezuzorurodu50::ShowError(e, Procedure(), Unchanged());
        return;
    }
    requeryCompany();

    QString why;
    // Only reached after the commit. A failure from here on no longer undoes the database part, so
    // it is reported with a message of its own and the finish page still follows.
    if (folders.exchange(&why)) {
        // Every shipped template the source did not bring is there before the next start.
        if (templatesCome) {
            // Needed only when the source's template folder has replaced the current one;
            // otherwise the existing templates were not touched.
            mdlDezuzorurodu50::MakeFormularFolders(gFormularPath);
            print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
        }
    } else {
        // Removes the copies that were not exchanged; folders already exchanged are no longer
        // marked and stay as they are.
        folders.discard();
        mdlDezuzorurodu50::ShowError(75, QStringLiteral("frmImportFromFirma"), Procedure(), why,
                                     QStringLiteral("Die Daten wurden übernommen. Die Druckvorlagen und Bilder der "
                                                    "aktuellen Firma blieben unverändert."));
    }
    showFinish();
}

// Clears m_running and brings back the start page with the user's choices intact, so the run can
// be repeated at once.
void frmImportFromFirma::showStart()
{
    m_running = false;
    m_sspProgress->hide();
    m_sspStart->show();
    m_cmdOK->setEnabled(m_sevFirma->ListCount() > 0);
    m_cmdCancel->setEnabled(true);
}

// There is no way back to the start page from here: OK disappears and the cancel button becomes
// the close button. m_running has to be false, or cmdCancel_Click would ignore it.
void frmImportFromFirma::showFinish()
{
    m_running = false;
    m_sspProgress->hide();
    m_sspFinish->show();
    m_cmdOK->hide();
    m_cmdCancel->setText(QStringLiteral("&Schließen"));
    m_cmdCancel->setEnabled(true);
}
