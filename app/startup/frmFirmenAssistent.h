#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace platform::ui {
class CaptionEdit;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls

// "Konfiguration": the first dialog of a fresh installation, shown when the data root holds
// no complete company. It makes the first company in one of three ways: a new database
// (empty, or with demo data) and company folder from the program's templates, a company
// folder connected to an existing database folder, or a new database folder filled from a
// backup archive. Its result is gFirmenDatenDlg.bOK.
// Controls: mainWizard with the pages wizPane(0..2); optAuswahl (0 new, 1 connect,
// 2 restore), chkAddDemoDaten, lblAuswahl (0..2); sevBackupFolder, sevBackupFiles;
// sevFirmenName, sevDBFolder, lblDBFolderInfo; txtStatus (hidden).
class frmFirmenAssistent : public QDialog
{
    Q_OBJECT
public:
    // The outcomes of the three working routines.
    enum Result : int {
        ResultError = 0,        // an unexpected run-time error
        ResultUnpackFailed = 1, // an archive could not be unpacked
        ResultNoDatabase = 2,   // no main database in the database folder
        ResultDone = 3,
        ResultDeclined = 4,     // the user declined the offered alternative
    };

    explicit frmFirmenAssistent(QWidget *parent = nullptr);
    ~frmFirmenAssistent() override;

    void Form_Load();
    void InitGUI();
    int ConnectFirma(const QString &databaseFolder, const QString &companyFolder);
    int CreateFirma(const QString &databaseFolder, const QString &companyFolder);
    int RestoreFirma(const QString &backupPath, const QString &databaseFolder, const QString &companyFolder);
    void LoadBackupFiles();
    bool IsBackupFile(const QString &folder, const QString &fileName) const;
    void mainWizard_NextClick(qint16 page);
    void mainWizard_PreviousClick(qint16 page);
    void mainWizard_FinishClick();
    void mainWizard_CloseClick();
    void sevDBFolder_Change();
    void sevBackupFolder_Change();
    void txtStatus_Change();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    int option() const;
    // Offers the database found in the database folder instead of a new one; Yes connects
    // to it, No gives ResultDeclined.
    int offerConnection(const QString &question, const QString &databaseFolder, const QString &companyFolder);
    // The wizard's bar at 0 of 100, shown.
    void showProgress();
    // A company made from archive (a backup or a template database) through
    // CompanyArchives::RestoreCompany.
    int unpackThenConnect(const QString &archive, const QString &databaseFolder, const QString &companyFolder);
    void reportConnection(int result);
    void close(bool ok);

    VyxWizardControls::WizardCtl *m_mainWizard;
    VyxWizardControls::WizardPane *m_pages[3];
    QRadioButton *m_optAuswahl[3];
    QCheckBox *m_chkAddDemoDaten;
    QLabel *m_lblAuswahl[3];
    platform::ui::CaptionEdit *m_sevBackupFolder;
    platform::ui::DataGrid *m_sevBackupFiles;
    platform::ui::CaptionEdit *m_sevFirmenName;
    platform::ui::CaptionEdit *m_sevDBFolder;
    QLabel *m_lblDBFolderInfo;
    QLineEdit *m_txtStatus;
    void listBackupFiles();
    bool m_isLoading = false;
    // The archive list is being filled, and was asked for again meanwhile.
    bool m_listing = false;
    bool m_listAgain = false;
    bool m_closing = false;
    // The last working routine connected to a database it found instead of making one.
    bool m_connectedInstead = false;
    // Why the last unpacking failed, for the failure message.
    QString m_unpackMessage;
    // The key file a restored company needs back, named after the restore; empty when none.
    QString m_missingKey;
};
