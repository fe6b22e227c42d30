/*
 * Offers the backup archives of a folder for restoring, either the central data or the settings
 * and configuration, and puts the chosen one back through CompanyArchives::RestoreCompany. The
 * constructor builds the controls, fills them and starts a timer whose one shot brings the first
 * listing; a change of folder or a click on an option lists again. The OK handler reads the
 * selected row, puts it through checks that differ between the two kinds, and only then calls the
 * shared restore step. Progress comes back as text in a hidden line edit, from which the bar is
 * set. The outcome is left in gRestoreOK and in the dialog's result code.
 */
#include "frmRestore.h"

#include "CompanyArchives.h"
#include "ProfileAccess.h"
#include "RestoreChecks.h"
#include "StartupDialogs_p.h"
#include "StartupSupport.h"
#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <DialogSeam.h>
#include <Error.h>
#include <ProgressBar.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

namespace ui = platform::ui;

using StartupDialogs::CrLf;

const QString Title = QStringLiteral("Sicherung...");

// Names one database in the first sentence only: arg() binds to the first literal before the rest
// is appended. The caller adds the HeldBy text behind it.
QString lockedMessage(const QString &database)
{
    return QStringLiteral("Ihre Systemeinstellungen können nicht wiederhergestellt werden, da die Datenbank '%1' noch "
                          "geöffnet ist.")
               .arg(database)
           + CrLf + CrLf
           + QStringLiteral("Stellen Sie sicher, dass kein Programm auf diese zugreift und wiederholen Sie den Vorgang.");
}

} // namespace

frmRestore::frmRestore(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("Sicherung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Daten wiederherstellen..."),
        QStringLiteral("Wählen Sie die gewünschte Sicherung aus und klicken Sie auf 'Wiederherstellen'. Falls Ihre "
                       "Sicherungen in einem anderen Verzeichnis liegen, wählen Sie dieses aus."));
    m_wizPane = frame.pane;

    // The Change signal of this field starts a listing, so code that sets its text during loading
    // has to keep m_isLoading true.
    m_sevBackupFolder = StartupDialogs::FolderField(m_wizPane, "sevBackupFolder", QStringLiteral("Backup Verzeichnis"), true);
    m_sevBackupFolder->setCaptionWidth(120);
    frame.fields->addWidget(m_sevBackupFolder);

    // The doubled ampersand shows as a single one; one alone would turn the next character into a
    // keyboard shortcut.
    const QString options[2] = {
        QStringLiteral("Zentralen Datenbestand wiederherstellen (incl. Formulare, Bilder, PDF Dokumente)"),
        QStringLiteral("Systemeinstellungen && Konfigurationen wiederherstellen")};
    for (int i = 0; i < 2; ++i) {
        // Both buttons carry the same object name; the control index, 0 for data and 1 for
        // settings, tells them apart.
        m_optBackup[i] = new QRadioButton(options[i], m_wizPane);
        m_optBackup[i]->setObjectName(QStringLiteral("optBackup"));
        ui::SetControlIndex(m_optBackup[i], i);
        frame.fields->addWidget(m_optBackup[i]);
        connect(m_optBackup[i], &QRadioButton::clicked, this, [this, i] { optBackup_Click(i); });
    }

    m_sevBackupFiles = new ui::DataGrid(m_wizPane);
    m_sevBackupFiles->setObjectName(QStringLiteral("sevBackupFiles"));
    m_sevBackupFiles->setMinimumHeight(ui::TwipsToPixelsY(2865));
    frame.fields->addWidget(m_sevBackupFiles, 1);

    // One bar serves two jobs with different ranges: archives examined while listing, and 0 to 100
    // while restoring. Each job therefore sets the range itself before showing the bar.
    m_mainProgressBar = new ui::ProgressBar(m_wizPane);
    m_mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
    frame.buttons->insertWidget(0, m_mainProgressBar, 2);

    // Never shown: it is only the channel through which a running restore reports. Each new text
    // fires textChanged, and txtStatus_Change moves the bar.
    m_txtStatus = new QLineEdit(m_wizPane);
    m_txtStatus->setObjectName(QStringLiteral("txtStatus"));
    m_txtStatus->hide();

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Wiederherstellen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;

    m_mainTimer.setObjectName(QStringLiteral("mainTimer"));
    // One shot of 800 ms for the first listing. It cannot fire before an event loop runs, so the
    // constructor returns without having read the folder.
    m_mainTimer.setSingleShot(true);
    m_mainTimer.setInterval(800);

    connect(&m_mainTimer, &QTimer::timeout, this, &frmRestore::mainTimer_Timer);
    connect(m_cmdOK, &ui::Button::clicked, this, &frmRestore::cmdOK_Click);
    connect(m_cmdCancel, &ui::Button::clicked, this, &frmRestore::cmdCancel_Click);
    connect(m_sevBackupFolder, &ui::CaptionEdit::Change, this, &frmRestore::sevBackupFolder_Change);
    connect(m_txtStatus, &QLineEdit::textChanged, this, &frmRestore::txtStatus_Change);

    DialogLook::FinishFrame(this, parent, QSize(7695, 5865), false);
    // Comes after the connections above, so setting the folder text in InitGUI already reaches
    // sevBackupFolder_Change; m_isLoading keeps that from starting a listing.
    Form_Load();
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmRestore::~frmRestore() = default;

void frmRestore::Form_Load()
{
    // Held true over InitGUI and the setup of the grid. Without it the preset folder would be
    // searched from inside the constructor, before the grid is set up.
    m_isLoading = true;
    InitGUI();
    StartupDialogs::SetUpArchiveList(m_sevBackupFiles, false);
    m_isLoading = false;
    m_mainTimer.start();
}

void frmRestore::InitGUI()
{
    // Applies the colours, then the starting state: the folder from gBackupPath, the data option
    // selected and the bar empty and hidden. The colours that need gColor are skipped when it is
    // null.
    DialogLook::ApplyColors(m_wizPane, {m_sevBackupFolder}, {m_cmdOK, m_cmdCancel}, {m_optBackup[0], m_optBackup[1]});
    if (gColor) {
        for (QRadioButton *option : m_optBackup)
            ui::SetBackColor(option, gColor->PanelBackColor());
        gColor->SetSevDataGridColor(m_sevBackupFiles);
    }
    m_sevBackupFolder->setText(gBackupPath);
    // setChecked() does not emit clicked(), so preselecting the data option starts no listing; the
    // first one is left to the timer.
    m_optBackup[0]->setChecked(true);
    m_optBackup[0]->setEnabled(true);
    m_mainProgressBar->setMin(0);
    m_mainProgressBar->setMax(100);
    m_mainProgressBar->setValue(0);
    m_mainProgressBar->hide();
}

void frmRestore::mainTimer_Timer()
{
    m_mainTimer.stop();
    LoadBackupFiles();
}

// The single place that tells which kind is wanted: true for the central data, false for the
// settings. Listing and restoring both ask here, so the prefix searched for and the checks applied
// follow the same button.
bool frmRestore::dataChosen() const
{
    return m_optBackup[0]->isChecked();
}

// Read from the field on each call, not stored, so a typed folder counts at once. The closing
// slash lets a file name be appended directly, as cmdOK_Click does.
QString frmRestore::listFolder() const
{
    return mdlDezuzorurodu50::AppendSlash(m_sevBackupFolder->text());
}

// Tests with the same prefix and database entry that listBackupFiles uses for the data option; a
// change to one belongs in the other too, or the two would disagree about what a backup is.
bool frmRestore::IsBackupFile(const QString &fileName) const
{
    return CompanyArchives::IsCompanyArchive(listFolder(), fileName,
                                             QLatin1String(CompanyArchives::Constants::BackupPrefix),
                                             QLatin1String(CompanyArchives::Constants::MainDatabaseEntry));
}

// The settings counterpart of IsBackupFile, with the prefix and entry that listBackupFiles takes
// when the second option is selected.
bool frmRestore::IsKonfigFile(const QString &fileName) const
{
    return CompanyArchives::IsCompanyArchive(listFolder(), fileName,
                                             QLatin1String(CompanyArchives::Constants::KonfigPrefix),
                                             QLatin1String(CompanyArchives::Constants::SettingsEntry));
}

void frmRestore::LoadBackupFiles()
{
    // Asked for again while the list is filled (a folder typed): filled once more afterwards.
    StartupDialogs::ListWithoutOverlap(m_listing, m_listAgain, [this] { listBackupFiles(); });
}

// Fills the grid for the selected option. Runs through LoadBackupFiles, not directly: events are
// processed in here, so a further request can arrive before the list is complete.
void frmRestore::listBackupFiles()
{
    try {
        ui::SetMousePointer(ui::Pointer::Hourglass);
        m_sevBackupFiles->Clear(false);
        // Both buttons are off while the list is incomplete, so neither a half-filled list can be
        // restored from nor the dialog cancelled in the middle of the search.
        m_cmdOK->setEnabled(false);
        m_cmdCancel->setEnabled(false);
        // Lets the emptied grid, the disabled buttons and the pointer be painted before the
        // search. Clicks and typing are delivered here as well.
        QCoreApplication::processEvents();

        // Taken once, after the events were processed, so that the prefix and the entry passed
        // below belong to the same option.
        const bool data = dataChosen();
        // Archives that were turned down, each with a text. They are handed to the grid along with
        // the usable ones, and cmdOK_Click asks ArchiveRowFault before it accepts a row.
        QList<std::pair<QFileInfo, QString>> refused;
        const QList<QFileInfo> found = CompanyArchives::FindArchives(
            listFolder(),
            QLatin1String(data ? CompanyArchives::Constants::BackupPrefix : CompanyArchives::Constants::KonfigPrefix),
            QLatin1String(data ? CompanyArchives::Constants::MainDatabaseEntry : CompanyArchives::Constants::SettingsEntry),
            [this](int done, int total) {
                // The total is known only from the first report, so the range is set there: with a
                // total of 5 the bar runs from 0 to 5. When nothing is reported, it stays hidden.
                if (done == 1) {
                    m_mainProgressBar->setMin(0);
                    m_mainProgressBar->setMax(total);
                    m_mainProgressBar->show();
                }
                m_mainProgressBar->setValue(done);
            },
            &refused);
        m_mainProgressBar->hide();
        StartupDialogs::FillArchiveList(m_sevBackupFiles, found, listFolder(), refused);
        ui::SetMousePointer(ui::Pointer::Default);
        // Only usable archives count: with none found and two refused, the button stays disabled.
        m_cmdOK->setEnabled(!found.isEmpty());
        m_cmdCancel->setEnabled(true);
    } catch (const platform::Error &e) {
        // Undoes what the search left behind: bar, Cancel button and pointer. The OK button is not
        // enabled again, since the list may be incomplete.
        m_mainProgressBar->hide();
        m_cmdCancel->setEnabled(true);
        ui::SetMousePointer(ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRestore.LoadBackupFiles"));
    }
}

// The index is not needed, because the button's state is already changed when clicked() arrives
// and dataChosen() reads it. A click on the option already selected lists the folder afresh.
void frmRestore::optBackup_Click(int)
{
    LoadBackupFiles();
}

void frmRestore::sevBackupFolder_Change()
{
    if (!m_isLoading)
        LoadBackupFiles();
}

void frmRestore::txtStatus_Change()
{
    // A text that yields no percentage leaves the bar where it is.
    if (const auto percent = StartupDialogs::StatusPercent(m_txtStatus->text()))
        m_mainProgressBar->setValue(*percent);
}

// The step shared by both kinds: it locks the buttons, runs the restore, and reports success or
// failure itself, so the caller shows no message of its own. Returns true only after a complete
// restore. The beforeSeal function is passed on to RestoreCompany; the settings path gives none.
bool frmRestore::restoreInto(const QString &archive, CompanyArchives::Restore what, const QString &failure,
                             const QString &success, const std::function<QString(const QString &)> &beforeSeal)
{
    // The listing may have left another range, such as 0 to 3 after three archives, in which a
    // percentage like 50 would not fit.
    m_mainProgressBar->setMin(0);
    m_mainProgressBar->setMax(100);
    m_mainProgressBar->setValue(0);
    m_mainProgressBar->show();
    m_cmdOK->setEnabled(false);
    m_cmdCancel->setEnabled(false);
    // Whole or not at all: the folder as it was, or with every file of the archive in it.
    const platform::zip::ZipStatus status = CompanyArchives::RestoreCompany(
        archive, gDatabasePath, gFirmenPath, StartupDialogs::ProgressInto(m_txtStatus), what, beforeSeal);
    m_mainProgressBar->hide();
    m_cmdOK->setEnabled(true);
    m_cmdCancel->setEnabled(true);
    // The reason is appended only if the status carries one. The dialog stays open after a
    // failure, so another archive can be tried.
    if (!status) {
        ui::MsgBox(status.message.isEmpty() ? failure : failure + CrLf + CrLf + status.message, ui::vbCritical, Title);
        return false;
    }
    // Set only once the restore has succeeded. The flag is global and outlives the dialog;
    // cmdCancel_Click sets it to false.
    gRestoreOK = true;
    ui::MsgBox(success, ui::vbInformation, Title);
    return true;
}

// Restores the selected archive. All checks and questions come before restoreInto, so a refusal or
// a "No" returns with nothing restored and the dialog still open. The data path ends with its own
// return; what follows it is for settings only.
void frmRestore::cmdOK_Click()
{
    // One restore at a time: a press while one runs (its progress lets events through) is not another.
    if (m_restoring)
        return;
    m_restoring = true;
    // Clears the flag on every way out, including the many early returns and an exception; left
    // set, it would make every later press do nothing.
    const auto restored = qScopeGuard([this] { m_restoring = false; });
    try {
        const int row = m_sevBackupFiles->row();
        // A row below 1 means that no archive is selected, for example when the button is pressed
        // before the timer has brought the first listing.
        if (!m_cmdOK->isEnabled() || row < 1)
            return;
        const QString fileName = m_sevBackupFiles->CellText(row, QStringLiteral("FileName"));
        const QString archive = listFolder() + fileName;
        // A row may stand for a refused archive. Its fault is shown instead of a restore; an empty
        // text lets the row through.
        if (const QString fault = StartupDialogs::ArchiveRowFault(m_sevBackupFiles, row); !fault.isEmpty()) {
            ui::MsgBox(QStringLiteral("Diese Sicherung kann nicht wiederhergestellt werden.") + CrLf + CrLf + fault,
                       ui::vbExclamation, Title);
            return;
        }
        if (dataChosen()) {
            // Tested first, ahead of the review that is given this same database path, and long
            // before anything is replaced. HeldBy adds its text to the message.
            if (ado::isInUse(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"))) {
                ui::MsgBox(QStringLiteral("Ihre Daten können nicht wiederhergestellt werden, da die Datenbank noch "
                                          "geöffnet ist.")
                               + StartupDialogs::HeldBy(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")) + CrLf + CrLf
                               + QStringLiteral("Stellen Sie sicher, dass alle Kassenprogramme geschlossen sind und "
                                                "wiederholen Sie den Vorgang."),
                           ui::vbInformation, Title);
                return;
            }
            // An empty text means no objection. The settings path asks the same with the same
            // arguments, but words its message differently.
            if (const QString other = RestoreChecks::OtherCompanyRefusal(archive, gFirmenName); !other.isEmpty()) {
                ui::MsgBox(QStringLiteral("Ihre Daten können nicht wiederhergestellt werden.") + CrLf + CrLf + other,
                           ui::vbExclamation, Title);
                return;
            }
            // The archive against the company it replaces, by what it holds: signed receipts booked
            // otherwise are another shop's or register's books; other company data are asked about.
            const RestoreChecks::ArchiveReview review =
                RestoreChecks::ReviewDataArchive(archive, gFirmenPath, gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"));
            // For display only: whether the companies differ is decided by review.otherCompany,
            // not by comparing this text.
            const QString archiveCompany = review.archiveCompany.isEmpty() ? QStringLiteral("(ohne Firmendaten)")
                                                                           : review.archiveCompany;
            // The message lists at most ten receipts: with twelve, the first ten appear, followed
            // by an ellipsis. This is a refusal without a choice, and so comes before the
            // questions that can be answered with "Yes".
            if (!review.otherReceipts.isEmpty()) {
                ui::MsgBox(QStringLiteral("Ihre Daten können nicht wiederhergestellt werden.") + CrLf + CrLf
                               + QStringLiteral("Diese Sicherung enthält die Firma '%1' und bucht die signierten Belege ")
                                     .arg(archiveCompany)
                               + review.otherReceipts.mid(0, 10).join(QStringLiteral(", "))
                               + (review.otherReceipts.size() > 10 ? QStringLiteral(", …") : QString())
                               + QStringLiteral(" des Datenerfassungsprotokolls der Firma '%1' anders. Ein signierter "
                                                "Beleg darf weder entfernt noch ersetzt werden.")
                                     .arg(review.company.isEmpty() ? gFirmenName : review.company),
                           ui::vbExclamation, Title);
                return;
            }
            // A register that has signed keeps its RKSV: books that switch it off are refused.
            if (!review.rksvOff.isEmpty()) {
                ui::MsgBox(QStringLiteral("Ihre Daten können nicht wiederhergestellt werden.") + CrLf + CrLf + review.rksvOff,
                           ui::vbExclamation, Title);
                return;
            }
            // "No" is the default button, and any answer but "Yes" ends the attempt, so a hasty
            // Enter replaces nothing.
            if (review.otherCompany
                && ui::MsgBox(QStringLiteral("Diese Sicherung enthält die Firma '%1', nicht die Firma '%2'.")
                                      .arg(archiveCompany, review.company)
                                  + CrLf + CrLf
                                  + QStringLiteral("Möchten Sie die Daten der Firma '%1' dennoch durch diese Sicherung "
                                                   "ersetzen?")
                                        .arg(review.company),
                              ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation, Title)
                       != ui::vbYes)
                return;
            // Books behind the DEP of the register would sign numbers a second time: only a
            // shop whose books are lost otherwise goes on, numbering after the DEP.
            const RestoreChecks::MissingReceipts &missing = review.missing;
            // Asked only when receipts are missing. The same record is used again below: its
            // cancelledBelegNr adds a note to the success message, and NumberAfterDep receives it
            // whatever the count is.
            if (missing.count > 0
                && ui::MsgBox(QStringLiteral("Ihre Daten können nicht wiederhergestellt werden: Der Sicherung fehlen ")
                                  + RestoreChecks::Describe(missing)
                                  + QStringLiteral(" des Datenerfassungsprotokolls.") + CrLf + CrLf
                                  + QStringLiteral("Möchten Sie die Daten dennoch wiederherstellen (nur wenn Ihre Daten "
                                                   "sonst verloren sind)? Die Buchungs- und Belegnummern gehen dann "
                                                   "nach dem letzten signierten Beleg weiter, die Lücke wird im "
                                                   "Systemprotokoll vermerkt."),
                              ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation, Title)
                       != ui::vbYes)
                return;
            // The numbering after the DEP goes into the staged books, so that they move in with it.
            if (restoreInto(archive, CompanyArchives::Restore::Databases,
                            QStringLiteral("Beim Wiederherstellen Ihrer Daten ist ein Fehler aufgetreten!"),
                            QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt.")
                                + (missing.cancelledBelegNr.isEmpty()
                                       ? QString()
                                       : CrLf + CrLf + RestoreChecks::DescribeCancellationsToBook(missing)),
                            RestoreChecks::NumberAfterDep(gFirmenPath, missing,
                                                          gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")))) {
                // Set before done(), because closeEvent ignores a close event as long as the flag
                // is false.
                m_closing = true;
                done(QDialog::Accepted);
            }
            return;
        }

        if (const QString other = RestoreChecks::OtherCompanyRefusal(archive, gFirmenName); !other.isEmpty()) {
            ui::MsgBox(QStringLiteral("Ihre Systemeinstellungen können nicht wiederhergestellt werden.") + CrLf + CrLf
                           + other,
                       ui::vbExclamation, Title);
            return;
        }
        // The computer the archive names; an older archive's name tells it.
        const std::optional<RestoreChecks::Owner> owner = RestoreChecks::OwnerOf(archive);
        // Compared by what it holds: another register's RKSV settings, and settings without the
        // register's of an archive that names no company, are restored only when asked. The
        // register's keys, unit and signed receipts stay whatever the archive holds.
        const RestoreChecks::RegisterSettings registerSettings = RestoreChecks::RegisterSettingsOf(archive, gFirmenPath);
        // Empty means that there is nothing to ask. Settings without keys lead to a question only
        // if the archive names no owner; with a known owner they go on to the computer check
        // without one.
        QString asked;
        if (registerSettings == RestoreChecks::RegisterSettings::Other)
            asked = QStringLiteral("Diese Sicherung enthält die Systemeinstellungen der Firma '%1' mit einer anderen RKSV "
                                   "Kasse als die Firma '%2'.")
                        .arg(owner && !owner->company.isEmpty() ? owner->company : QStringLiteral("(ohne Firmenangabe)"),
                             gFirmenName);
        else if (registerSettings == RestoreChecks::RegisterSettings::WithoutKeys && !owner)
            asked = QStringLiteral("Diese Sicherung nennt keine Firma und enthält keine RKSV Einstellungen der Kasse der "
                                   "Firma '%1'.")
                        .arg(gFirmenName);
        if (!asked.isEmpty()
            && ui::MsgBox(asked + CrLf + CrLf
                              + QStringLiteral("Die RKSV Schlüssel und die Signatureinheit der Kasse bleiben erhalten, "
                                               "ebenso jeder signierte Beleg ihres Datenerfassungsprotokolls.")
                              + CrLf + CrLf
                              + QStringLiteral("Möchten Sie die Systemeinstellungen der Firma '%1' dennoch durch diese "
                                               "Sicherung ersetzen?")
                                    .arg(gFirmenName),
                          ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation, Title)
                   != ui::vbYes)
            return;
        // Without an owner or a computer name in it, the name comes from the file name: the first
        // seven and the last four characters are dropped. From a name of 18 characters, mid(7, 7)
        // keeps the 8th to the 14th.
        const QString computer =
            (owner && !owner->computer.isEmpty() ? owner->computer : fileName.mid(7, fileName.size() - 11)).toUpper();
        // Both sides are in upper case, so "Kasse1" and "KASSE1" count as the same computer. A
        // different one is no refusal; the user may still take its settings over.
        if (computer != mdlDezuzorurodu50::ComputerName().toUpper()) {
            const int answer = ui::MsgBox(QStringLiteral("Diese Systemeinstellungen wurden von dem Computer '") + computer
                                              + QStringLiteral("' gesichert.") + CrLf + CrLf
                                              + QStringLiteral("Möchten Sie diese dennoch auf diesen Computer "
                                                               "verwenden?"),
                                          ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, Title);
            if (answer != ui::vbYes)
                return;
        }
        // The settings path needs both of these files closed. The first one found in use is named
        // in the message and ends the attempt, so the second may be reported only on the next try.
        for (const char *database : {"Order.mdb", "Settings.mdb"}) {
            if (ado::isInUse(gFirmenPath + QLatin1String(database))) {
                ui::MsgBox(lockedMessage(QLatin1String(database)) + StartupDialogs::HeldBy(gFirmenPath + QLatin1String(database)),
                           ui::vbInformation, Title);
                return;
            }
        }
        // A signed DEP record is never removed or replaced by an older one: the register's DEP
        // stays where it holds all the archive's records and more.
        const RestoreChecks::SettingsPlan plan = RestoreChecks::PlanSettingsRestore(archive, gFirmenPath);
        // The plan is made after the questions and the test for open databases, and can still
        // refuse; nothing has been restored up to here.
        if (!plan.refusal.isEmpty()) {
            ui::MsgBox(QStringLiteral("Ihre Systemeinstellungen können nicht wiederhergestellt werden.") + CrLf + CrLf
                           + plan.refusal,
                       ui::vbExclamation, Title);
            return;
        }
        // Restores from the path the plan gives, not from the selected row's; using the latter
        // would bypass what the plan decided. A non-empty plan.kept only adds the sentence about
        // the retained records to the success message.
        if (restoreInto(plan.archivePath, CompanyArchives::Restore::Settings,
                        QStringLiteral("Beim Wiederherstellen Ihrer Systemeinstellung ist ein Fehler aufgetreten!"),
                        QStringLiteral("Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt.")
                            + (plan.kept.isEmpty()
                                   ? QString()
                                   : CrLf + CrLf
                                         + QStringLiteral("Das Datenerfassungsprotokoll der Kasse enthält neuere "
                                                          "signierte Belege als die Sicherung und wurde beibehalten.")))) {
            m_closing = true;
            done(QDialog::Accepted);
        }
    } catch (const platform::Error &e) {
        m_mainProgressBar->hide();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRestore.cmdOK_Click"));
    }
}

// Calls done() directly, because reject() is overridden to do nothing. Clearing gRestoreOK keeps
// an earlier success from being taken for this dialog's result.
void frmRestore::cmdCancel_Click()
{
    gRestoreOK = false;
    m_closing = true;
    done(QDialog::Rejected);
}

// Refuses to close until a handler has set m_closing, so the window cannot vanish during a
// restore. The base class is not called; an event that is not ignored stays accepted.
void frmRestore::closeEvent(QCloseEvent *event)
{
    if (!m_closing)
        event->ignore();
}

// Qt calls this for the Escape key, and the base version would close the dialog with Rejected.
// Left empty, it keeps Escape from ending the dialog past cmdCancel_Click, which also resets
// gRestoreOK.
void frmRestore::reject()
{
    // No window menu and no cancel key: "A&bbrechen" is the way out.
}
