#pragma once

#include <QDialog>

#include <functional>
#include <QTimer>

class QLineEdit;
class QRadioButton;
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class ProgressBar;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }
namespace CompanyArchives { enum class Restore; }

// "Sicherung": puts the chosen company back from an archive of its backup folder, before any
// of its databases is open: a data archive ("Backup_...", holding dbVyxKasse50.mdb) into the
// database folder, or a system archive ("Konfig_<computer>", holding Settings.mdb) into the
// company folder. The result is gRestoreOK: true after a restore that went through, false
// after "A&bbrechen". Shown modally by the start-up.
// Controls: wizPane, sevBackupFolder, optBackup (0 data, 1 system), sevBackupFiles,
// mainProgressBar, cmdOK, cmdCancel, txtStatus (hidden), mainTimer.
class frmRestore : public QDialog
{
    Q_OBJECT
public:
    explicit frmRestore(QWidget *parent = nullptr);
    ~frmRestore() override;

    void Form_Load();
    void InitGUI();
    void mainTimer_Timer();
    void LoadBackupFiles();
    bool IsBackupFile(const QString &fileName) const;
    bool IsKonfigFile(const QString &fileName) const;
    void optBackup_Click(int index);
    void sevBackupFolder_Change();
    void txtStatus_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool dataChosen() const;
    void listBackupFiles();
    QString listFolder() const;
    // Restores the archive into the company's database folder or company folder, with the
    // progress bar shown; the outcome's messages. beforeSeal (CompanyArchives::StagedWork) runs on
    // the staged main database of a data restore, so that it moves into place with it.
    bool restoreInto(const QString &archive, CompanyArchives::Restore what, const QString &failure, const QString &success,
                     const std::function<QString(const QString &)> &beforeSeal = {});

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBackupFolder;
    QRadioButton *m_optBackup[2];
    platform::ui::DataGrid *m_sevBackupFiles;
    platform::ui::ProgressBar *m_mainProgressBar;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    QLineEdit *m_txtStatus;
    QTimer m_mainTimer;
    bool m_isLoading = false;
    // While the list is filled (events run meanwhile): a change that asks for it again fills it once more afterwards.
    bool m_listing = false;
    bool m_listAgain = false;
    bool m_closing = false;
    // A restore runs: its progress lets events through, and a second press must not start another.
    bool m_restoring = false;
};
