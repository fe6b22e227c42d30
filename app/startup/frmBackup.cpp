/*
 * Offers a backup of the company's data and system settings and ends the program afterwards, with
 * or without one. Starting it takes the typed folder, checks that folder and the databases, writes
 * up to two archives, names them to the user and goes to finish(). Progress travels as text
 * through a hidden field whose change handler moves the bar. The target is the global gBackupPath,
 * which TakeBackupFolder sets with a closing slash, since file names are appended to it directly.
 * m_isLoading holds off folder changes, and m_finished lets the window close.
 */
#include "frmBackup.h"

#include "CompanyArchives.h"
#include "CompanyDatabases.h"
#include "CompanyFolders.h"
#include "ProfileAccess.h"
#include "ProgramEnd.h"
#include "RestoreChecks.h"
#include "StartupDialogs_p.h"
#include "StartupSupport.h"
#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <DatabaseFile.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Folders.h>
#include <KeyCodes.h>
#include <ProgressBar.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

namespace ui = platform::ui;

using StartupDialogs::CrLf;

const QString Title = QStringLiteral("Sicherung...");

// The message, and the archive's own reason after an empty line when it gave one.
QString withReason(const QString &text, const platform::zip::ZipStatus &status)
{
    return status.message.isEmpty() ? text : text + CrLf + CrLf + status.message;
}

QString lockedMessage(const QString &database)
{
    return QStringLiteral("Ihre Systemeinstellungen können nicht gesichert werden, da die Datenbank '%1' noch geöffnet "
                          "ist.")
               .arg(database)
           + CrLf + CrLf
           + QStringLiteral("Stellen Sie sicher, dass kein Programm auf diese zugreift und wiederholen Sie den Vorgang.");
}

} // namespace

// Builds the controls and connects them first, then loads their values through Form_Load and
// centres the finished window last.
frmBackup::frmBackup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Sicherung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Datensicherung..."),
        QStringLiteral("Klicken Sie auf 'Sicherung starten' um Ihren Datenbestand zu sichern. Falls Sie keine "
                       "Sicherung wünschen, klicken Sie auf 'Programm beenden'."));
    m_wizPane = frame.pane;

    m_lblLastBackup = new QLabel(m_wizPane);
    m_lblLastBackup->setObjectName(QStringLiteral("lblLastBackup"));
    // The font is changed in a copy and set back, as the label's own cannot be modified in place.
    QFont underlined = m_lblLastBackup->font();
    underlined.setUnderline(true);
    m_lblLastBackup->setFont(underlined);
    frame.fields->addWidget(m_lblLastBackup);

    m_sevBackupFolder = StartupDialogs::FolderField(m_wizPane, "sevBackupFolder", QStringLiteral("Backup Verzeichnis"), true);
    m_sevBackupFolder->setCaptionWidth(120);
    frame.fields->addWidget(m_sevBackupFolder);

    m_chkDataFiles = new QCheckBox(
        QStringLiteral("Zentralen Datenbestand sichern (incl. Formulare, Bilder, PDF Dokumente)"), m_wizPane);
    m_chkDataFiles->setObjectName(QStringLiteral("chkDataFiles"));
    frame.fields->addWidget(m_chkDataFiles);
    // The doubled ampersand shows as one; a single one would turn the next character into a
    // shortcut.
    m_chkSystemFiles = new QCheckBox(QStringLiteral("Systemeinstellungen && Konfigurationen sichern"), m_wizPane);
    m_chkSystemFiles->setObjectName(QStringLiteral("chkSystemFiles"));
    frame.fields->addWidget(m_chkSystemFiles);

    m_mainProgressBar = new ui::ProgressBar(m_wizPane);
    m_mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
    frame.fields->addWidget(m_mainProgressBar);

    // Carries the progress, not an input: ProgressInto writes the percentage here, and textChanged
    // passes it on to the bar.
    m_txtStatus = new QLineEdit(m_wizPane);
    m_txtStatus->setObjectName(QStringLiteral("txtStatus"));
    m_txtStatus->hide();

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Sicherung &starten"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setCaption(QStringLiteral("Programm &beenden"));

    connect(m_cmdOK, &ui::Button::clicked, this, &frmBackup::cmdOK_Click);
    connect(m_cmdCancel, &ui::Button::clicked, this, &frmBackup::cmdCancel_Click);
    // A typed folder is taken when its entry is finished (the field left, Return, the backup
    // started): on the way to "/srv/kasse/sicherung/" the text passes through names that are
    // no folder yet.
    connect(m_sevBackupFolder, &ui::CaptionEdit::LostFocus, this, [this] { sevBackupFolder_Change(); });
    connect(m_sevBackupFolder, &ui::CaptionEdit::KeyPress, this, [this](int &keyAscii) {
        // Other keys go on to the field unchanged.
        if (keyAscii != ui::Vk::Return)
            return;
        keyAscii = 0;
        sevBackupFolder_Change();
    });
    connect(m_sevBackupFolder, &ui::CaptionEdit::ButtonClick, this, [this](bool &handled) {
        handled = true;
        // Without a chosen folder both the field and the setting stay as they are.
        if (const auto folder = ui::BrowseForFolder(QStringLiteral("Backup Verzeichnis"), m_sevBackupFolder->text())) {
            m_sevBackupFolder->setText(*folder);
            // Called directly, because setting the text triggers none of the connections made
            // here.
            sevBackupFolder_Change();
        }
    });
    connect(m_txtStatus, &QLineEdit::textChanged, this, &frmBackup::txtStatus_Change);

    DialogLook::FinishFrame(this, nullptr, QSize(6675, 3705), false);
    setModal(false);
    setWindowModality(Qt::NonModal);
    Form_Load();
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmBackup::~frmBackup() = default;

void frmBackup::Form_Load()
{
    // While this is set sevBackupFolder_Change returns at once, so filling the field cannot create
    // a folder or write the setting.
    m_isLoading = true;
    InitGUI();
    m_isLoading = false;
}

void frmBackup::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBackupFolder}, {m_cmdOK, m_cmdCancel},
                            {m_chkDataFiles, m_chkSystemFiles, m_lblLastBackup});
    // Without a colour scheme the check boxes keep their background.
    if (gColor) {
        for (QWidget *box : {static_cast<QWidget *>(m_chkDataFiles), static_cast<QWidget *>(m_chkSystemFiles)})
            ui::SetBackColor(box, gColor->PanelBackColor());
    }
    m_sevBackupFolder->setText(gBackupPath);
    refreshLastBackup();
    m_chkDataFiles->setChecked(true);
    m_chkSystemFiles->setChecked(false);
    // The range matches the whole percentages that txtStatus_Change passes on.
    m_mainProgressBar->setMin(0);
    m_mainProgressBar->setMax(100);
    m_mainProgressBar->setValue(0);
    m_mainProgressBar->hide();
}

// Reads the folder in gBackupPath, not the text in the field, so it has to be called again after
// each change of that setting.
void frmBackup::refreshLastBackup()
{
    m_lblLastBackup->setText(QStringLiteral("Ihre letzte Datensicherung - ")
                             + mdlDezuzorurodu50::GetLastFileDate(gBackupPath, QStringLiteral("zip")));
}

// Archive progress lets window events run, so the controls are disabled meanwhile: a click could
// otherwise start a second run or end the program in the middle of one. Each way out after
// setRunning(true) has to call setRunning(false), or the window stays locked, since closeEvent and
// reject then refuse too.
void frmBackup::setRunning(bool running)
{
    m_mainProgressBar->setVisible(running);
    for (QWidget *control : std::initializer_list<QWidget *>{m_sevBackupFolder, m_chkDataFiles, m_chkSystemFiles,
                                                             m_cmdOK, m_cmdCancel})
        control->setEnabled(!running);
}

void frmBackup::cmdOK_Click()
{
    using namespace mdlDezuzorurodu50;
    try {
        // Both choices are read once, and the whole run keeps to them.
        const bool data = m_chkDataFiles->isChecked();
        const bool system = m_chkSystemFiles->isChecked();
        if (!data && !system) {
            ui::MsgBox(QStringLiteral("Sie müssen mindestens eine Sicherungsoption auswählen."), ui::vbInformation, Title);
            return;
        }
        // A folder typed and not yet taken is taken now; one refused stops the run.
        if (!sevBackupFolder_Change())
            return;
        // The folder set that is not there (a stick not plugged in) is named: no backup goes
        // anywhere else unseen.
        if (!QFileInfo::exists(QDir::cleanPath(gBackupPath))) {
            ui::MsgBox(QStringLiteral("Das Backup Verzeichnis '%1' ist nicht vorhanden.").arg(QDir::toNativeSeparators(gBackupPath))
                           + CrLf + CrLf
                           + QStringLiteral("Bitte schließen Sie den Datenträger an, auf dem es liegt (etwa den USB-Stick), "
                                            "oder wählen Sie ein anderes Verzeichnis."),
                       ui::vbExclamation, Title);
            return;
        }
        // What this program still holds of the company is no other program's use.
        ReleaseCompanyConnections();
        // The main database goes only into the data archive, so a backup of the system settings
        // alone is not stopped when it is open. Order.mdb and Settings.mdb are checked for either
        // choice.
        if (data && ado::isInUse(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"))) {
            ui::MsgBox(QStringLiteral("Ihre Daten können nicht gesichert werden, da die Datenbank noch geöffnet ist.")
                           + StartupDialogs::HeldBy(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")) + CrLf + CrLf
                           + QStringLiteral("Stellen Sie sicher, dass alle Kassenprogramme geschlossen sind und "
                                            "wiederholen Sie den Vorgang."),
                       ui::vbInformation, Title);
            return;
        }
        // The data archive carries the company folder's files too.
        if (data || system) {
            if (ado::isInUse(gFirmenPath + QStringLiteral("Order.mdb"))) {
                ui::MsgBox(lockedMessage(QStringLiteral("Order.mdb")) + StartupDialogs::HeldBy(gFirmenPath + QStringLiteral("Order.mdb")),
                           ui::vbInformation, Title);
                return;
            }
            if (ado::isInUse(gFirmenPath + QStringLiteral("Settings.mdb"))) {
                ui::MsgBox(lockedMessage(QStringLiteral("Settings.mdb")) + StartupDialogs::HeldBy(gFirmenPath + QStringLiteral("Settings.mdb")),
                           ui::vbInformation, Title);
                return;
            }
        }

        // The checks are done. The returns above left the controls untouched; those below have to
        // release them again.
        setRunning(true);
        const CompanyArchives::Progress progress = StartupDialogs::ProgressInto(m_txtStatus);
        // A backup killed before must not fill the folder with its half-written archive.
        CompanyArchives::RemoveBackupLeftovers(gBackupPath);

        // Paths of the finished archives for the closing message. A failed archive does not get
        // in, because its branch returns first.
        QStringList written;
        // Each archive names its company and computer: a restore over another company is refused.
        const QString owner = RestoreChecks::OwnerComment(gFirmenName, ComputerName());
        if (data) {
            QString archive;
            // The path of the new archive comes back through the last argument and is used only
            // after the status was tested.
            const platform::zip::ZipStatus status = CompanyArchives::WriteNewDataArchive(
                gBackupPath, gFirmenName, QDateTime::currentDateTime(), gDatabasePath, progress, gFirmenPath, owner, &archive);
            if (!status) {
                ui::MsgBox(withReason(QStringLiteral("Beim Sichern Ihrer Daten ist ein Fehler aufgetreten!"), status),
                           ui::vbCritical, Title);
                // After a failure the program stays open, so the user can pick another folder and
                // start again.
                setRunning(false);
                return;
            }
            written << archive;
        }
        // Runs after the data archive. If this part fails, a data archive already written stays in
        // the folder, but the success message is not shown and the program does not end.
        if (system) {
            // The name is built from company and computer without passing a time, unlike the data
            // archive, which is given the current one.
            const QString archive = gBackupPath + CompanyArchives::SystemArchiveName(gFirmenName, ComputerName());
            // One write of the archive with every file: a failure leaves the earlier archive.
            const platform::zip::ZipStatus status = CompanyArchives::AddSystemFiles(
                archive, gFirmenPath, QLatin1String(CompanyArchives::Constants::CompanyFolderMasks), progress, owner);
            if (!status) {
                ui::MsgBox(withReason(QStringLiteral("Beim Erstellen des Systemsicherungsarchiv ist ein Fehler "
                                                     "aufgetreten!"),
                                      status),
                           ui::vbCritical, Title);
                setRunning(false);
                return;
            }
            written << archive;
        }
        setRunning(false);
        // The program ends with the backup: the user learns before that it was written, and where.
        if (!written.isEmpty()) {
            QStringList files;
            // Shown the way the platform writes paths, with backslashes on Windows.
            for (const QString &archive : std::as_const(written))
                files << QDir::toNativeSeparators(archive);
            ui::MsgBox(QStringLiteral("Die Datensicherung wurde erfolgreich erstellt.") + CrLf + CrLf
                           + (files.size() == 1 ? QStringLiteral("Datei: ") : QStringLiteral("Dateien: ")) + CrLf
                           + files.join(CrLf),
                       ui::vbInformation, Title);
        }
        // Comes after the message, as nothing can be shown once the program ends.
        finish();
    } catch (const platform::Error &e) {
        // An error from the checks before the run lands here too; releasing controls that were
        // never locked changes nothing.
        setRunning(false);
        ShowError(e, QStringLiteral("frmBackup.cmdOK_Click"));
    }
}

void frmBackup::cmdCancel_Click()
{
    finish();
}

void frmBackup::finish()
{
    // Set first, so that a close event arriving from here on is accepted by closeEvent.
    m_finished = true;
    // Both buttons end with Accepted, so the result does not tell whether a backup was written.
    done(QDialog::Accepted);
    mdlDezuzorurodu50::EndProgram();
}

// Works on the global setting and not on the window. With gBackupPath at "/srv/kasse/", an entry
// of "/srv/kasse" gets its slash, equals the setting and is Kept; so is a blank entry. A folder
// that cannot be made is Refused, and any other one becomes the setting and is Taken.
BackupFolderChange TakeBackupFolder(const QString &folder)
{
    using namespace mdlDezuzorurodu50;
    if (folder.trimmed().isEmpty())
        return BackupFolderChange::Kept;
    // The folder set before is used as it is: one on a stick that is not plugged in is not
    // made on the local disk.
    if (AppendSlash(folder) == gBackupPath)
        return BackupFolderChange::Kept;
    // A typed folder that is missing is made; one that cannot be is refused with the reason,
    // and the earlier setting stays.
    QString reason;
    if (!platform::file::MakeFolder(folder, &reason)) {
        ui::MsgBox(QStringLiteral("Das Backup Verzeichnis '%1' kann nicht verwendet werden.").arg(folder) + CrLf + CrLf
                       + reason,
                   ui::vbExclamation, Title);
        return BackupFolderChange::Refused;
    }
    // The running program uses the new folder from here on; the entry in the company's Config.ini
    // keeps it beyond this run.
    gBackupPath = AppendSlash(folder);
    WriteProfile(QStringLiteral("PATH"), QStringLiteral("Backup"), gBackupPath, gFirmenPath + QStringLiteral("Config.ini"));
    return BackupFolderChange::Taken;
}

// Tells cmdOK_Click whether the run may go on with gBackupPath: true for a folder taken or kept,
// false for one refused or after an error. A call that arrives while another is under way returns
// true without doing anything.
bool frmBackup::sevBackupFolder_Change()
{
    // Once at a time: the message of a refused folder takes the focus from the field, whose
    // leaving would ask again.
    if (m_isLoading)
        return true;
    // The flag of Form_Load serves as the lock here as well.
    m_isLoading = true;
    // Clears the flag on every way out, also for an exception the handler below does not catch;
    // left set, it would make all later folder entries go unnoticed.
    const auto done = qScopeGuard([this] { m_isLoading = false; });
    using namespace mdlDezuzorurodu50;
    try {
        const BackupFolderChange change = TakeBackupFolder(m_sevBackupFolder->text());
        // A new folder brings its own last backup date. A refused or emptied entry is replaced by
        // the valid setting, so the field does not show a folder that is not used. An unchanged
        // folder leaves the text as typed.
        if (change == BackupFolderChange::Taken)
            refreshLastBackup();
        else if (change == BackupFolderChange::Refused || m_sevBackupFolder->text().trimmed().isEmpty())
            m_sevBackupFolder->setText(gBackupPath);
        return change != BackupFolderChange::Refused;
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("frmBackup.sevBackupFolder_Change"));
        return false;
    }
}

// A text of "40" moves the bar to 40; one that is no number leaves it where it is.
void frmBackup::txtStatus_Change()
{
    if (const auto percent = StartupDialogs::StatusPercent(m_txtStatus->text()))
        m_mainProgressBar->setValue(*percent);
}

void frmBackup::closeEvent(QCloseEvent *event)
{
    // The two buttons are the only ways out.
    if (!m_finished)
        event->ignore();
}

// QDialog calls this for the Escape key, which here acts like 'Programm beenden'. The base version
// is not called, as it would close the dialog without ending the program. During a backup the
// button is disabled, and Escape does nothing.
void frmBackup::reject()
{
    if (m_cmdCancel->isEnabled())
        cmdCancel_Click();
}
