#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
namespace platform::ui {
class Button;
class CaptionEdit;
class ProgressBar;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// What became of a folder typed as the backup folder.
enum class BackupFolderChange
{
    Kept,    // empty, or the folder set: the setting stays
    Taken,   // gBackupPath and Config.ini name it now
    Refused, // it cannot be made; the user was told why and the setting stays
};

// Takes a typed folder as the backup folder gBackupPath and stores it in the company's
// Config.ini, making it when it is missing, as every field for the backup folder does. The
// caller shows the setting again where it was kept or refused.
BackupFolderChange TakeBackupFolder(const QString &folder);

// "Sicherung": the last window of a run. It writes the company's data archive (the whole
// database folder) and, on request, its system archive (the INI files and databases of the
// company folder) into the backup folder gBackupPath; after a backup, or when the user
// declines, the program ends. Opened not modally once the databases are closed.
// Controls: wizPane, lblLastBackup, sevBackupFolder, chkDataFiles, chkSystemFiles,
// mainProgressBar, cmdOK, cmdCancel, txtStatus (hidden: the archive's progress).
class frmBackup : public QDialog
{
    Q_OBJECT
public:
    explicit frmBackup(QWidget *parent = nullptr);
    ~frmBackup() override;

    void Form_Load();
    void InitGUI();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Takes the folder field's text as the backup folder (made when missing) and stores it;
    // called when the entry is finished and when a backup starts. False when the folder was
    // refused (the user was told why; the earlier folder stays) or could not be stored.
    bool sevBackupFolder_Change();
    void txtStatus_Change();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void setRunning(bool running);
    void refreshLastBackup();
    // Closes the dialog and ends the program.
    void finish();

    VyxWizardControls::WizardPane *m_wizPane;
    QLabel *m_lblLastBackup;
    platform::ui::CaptionEdit *m_sevBackupFolder;
    QCheckBox *m_chkDataFiles;
    QCheckBox *m_chkSystemFiles;
    platform::ui::ProgressBar *m_mainProgressBar;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    QLineEdit *m_txtStatus;
    bool m_isLoading = false;
    bool m_finished = false;
};
