#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
namespace platform::ui {
class Button;
class CaptionEdit;
class ProgressBar;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Firmen verwalten": the company manager of the start-up. The user opens one of the
// complete companies of the data root, creates a company with an empty database, connects a
// company entry to an existing database folder, deletes a company with its data, or asks for
// a company to be restored from a backup. The choice goes back through gSelectFirma and
// gShowFirmenDlg. Shown modally by the company loader.
// Controls: wizPane, sevRegister (tabs ID_1 to ID_4), sevFirma, chkShowDlg, sevName,
// sevDBPath, cmdNew, cmdConnect, lblFirmaVerwalten, cmdDelete, cmdRestore, lblFirmaInfo,
// cmdDBPath, cmdConfigPath, cmdOK, cmdCancel, mainProgressBar, txtStatus (hidden).
class frmSelectFirma : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelectFirma(QWidget *parent = nullptr);
    ~frmSelectFirma() override;

    void Form_Load();
    void InitGUI();
    // Lists the complete companies and selects name (or the first).
    void LoadFirmen(const QString &name);
    void sevFirma_Click();
    void txtStatus_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNew_Click();
    void cmdConnect_Click();
    void cmdDelete_Click();
    void cmdRestore_Click();
    void cmdDBPath_Click();
    void cmdConfigPath_Click();

protected:
    void reject() override;

private:
    QString selectedFirma() const;
    // The checks of a new company's entries: each shows its message and focuses its field.
    bool nameGiven(const QString &name);
    bool companyIsNew(const QString &companyFolder);
    bool databaseFolderChosen();
    // A connection: the database opens as a test, then the company folder is set up on it.
    void connectTo(const QString &companyFolder, const QString &databaseFolder);
    // Hourglass, the new-company controls off and the progress bar shown, or all back.
    void setWorking(bool working);
    // The selected company's protection password; false when it was not given rightly.
    bool checkProtectionPassword();
    void openFolder(const QString &folder);
    // The selected company goes back to the start-up, opened or restored.
    void choose(bool restore);
    void close(bool ok);

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::TabStrip *m_sevRegister;
    platform::ui::CaptionEdit *m_sevFirma;
    QCheckBox *m_chkShowDlg;
    platform::ui::CaptionEdit *m_sevName;
    platform::ui::CaptionEdit *m_sevDBPath;
    platform::ui::Button *m_cmdNew;
    platform::ui::Button *m_cmdConnect;
    QLabel *m_lblFirmaVerwalten;
    platform::ui::Button *m_cmdDelete;
    platform::ui::Button *m_cmdRestore;
    QLabel *m_lblFirmaInfo;
    platform::ui::Button *m_cmdDBPath;
    platform::ui::Button *m_cmdConfigPath;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::ProgressBar *m_mainProgressBar;
    QLineEdit *m_txtStatus;
    bool m_isLoading = false;
    bool m_closing = false;
};
