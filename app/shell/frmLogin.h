#pragma once

#include <Windows.h>

#include <QWidget>

#include <array>

class QLabel;
class frmMDIMain;

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class ImageList;
class Splitter;
class TabStrip;
class TabStripTab;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The login window "Benutzeranmeldung": the list of unblocked users (gUser), the PIN with its
// number pad or a login barcode, and below it the support and backup tabs. A sign-in loads the
// rights of the user's group into gRechte and opens the register (or the register-disabled
// notice); the window then unloads. Lives inside the main window, maximised, without close
// box. Controls: wizPane, sevRegisterLogin, sevUsers, sevPIN, cmdNumber (control array 0..9),
// cmdClear, cmdLogin, lblLoginName, lblUserName, imgUserSymbol, mainSplitter,
// sevRegisterSupport, lblSupportInfo, lblSystemInfo, cmdSupport, lblLastBackup,
// sevBackupFolder, cmdBackup, lblBackupInfo.
class frmLogin : public QWidget, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmLogin(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmLogin() override;

    // Greets on the customer display, logs the card terminal off, colours and texts, the
    // support and backup tabs, then the user list.
    void Form_Load();
    void InitGUI() override;
    // (Re)opens gUser on the unblocked users by login name, binds the grid to it and selects
    // the user signed in last (gLastPersonalNr), else the first.
    void LoadPersonal();
    // Signs in with a PIN for the selected user or with a login barcode (see common/Anmeldung.h).
    void LoginUser(const QString &entry);
    // gRechte index 10 from the group row's column AuftragSimply; a group row without it (or
    // without a value) leaves the index as it was.
    static void LoadAuftragSimply(const ado::Recordset &gruppe, std::array<bool, 37> &rechte);
    void LoadSystemInfo();

    void cmdNumber_Click(int index);
    void cmdClear_Click();
    void cmdLogin_Click();
    void sevPIN_KeyPress(int &keyAscii);
    void sevPIN_KeyDown(int &keyCode, int &shift);
    void sevUsers_RowChange(int newRow);
    void sevUsers_GotFocus();

    void sevRegisterSupport_SelectChanged(platform::ui::TabStripTab *tab);
    void cmdSupport_Click();
    // Takes the folder box's text as the backup folder when it names an existing folder
    // (stored with a trailing "/" in gBackupPath and Config.ini [PATH] Backup), else puts
    // gBackupPath back. Runs when an entry is finished (Enter, leaving the box, the folder
    // chooser).
    void sevBackupFolder_Change();
    void cmdBackup_Click();

    // The focus to the PIN box, caret at the end.
    void FocusPin();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(const QString &text);
    // The support and backup pane as high as its wrapped texts need at their width.
    void fitSupportPane();
    void showTabControls(const QString &key);
    void updateLastBackup();

    frmMDIMain &m_main;
    platform::ui::Splitter *m_splitter = nullptr;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::TabStrip *m_loginTabs = nullptr;
    platform::ui::DataGrid *m_users = nullptr;
    platform::ui::CaptionEdit *m_pin = nullptr;
    platform::ui::Button *m_clear = nullptr;
    platform::ui::Button *m_login = nullptr;
    QLabel *m_loginName = nullptr;
    QLabel *m_userName = nullptr;
    QLabel *m_userSymbol = nullptr;
    platform::ui::ImageList *m_imgLarge = nullptr;
    platform::ui::TabStrip *m_supportTabs = nullptr;
    QLabel *m_supportInfo = nullptr;
    QLabel *m_systemInfo = nullptr;
    platform::ui::Button *m_support = nullptr;
    QLabel *m_lastBackup = nullptr;
    platform::ui::CaptionEdit *m_backupFolder = nullptr;
    platform::ui::Button *m_backup = nullptr;
    QLabel *m_backupInfo = nullptr;
    bool m_isLoading = false;
    bool m_settingFolder = false;
    bool m_fittingSupportPane = false;
};
