#pragma once

#include <Windows.h>

#include <QList>
#include <QMainWindow>

#include <memory>

class QLabel;
class QMdiArea;

namespace print { class ReportEngine; }
namespace platform::ui {
class Button;
class CommandBar;
class CommandTool;
class CommonDialog;
class NavBar;
class Panel;
class ProgressBar;
} // namespace platform::ui

// The main window: the frame around every module window of the program. It carries the
// navigation bar on the left, the help menu, a top line with the company button, a bottom
// line with the shared progress bar and the signed-in user's name, and the services other
// windows use through it: the report engine mainLabel, the file dialog mainDlg and the
// progress bar mainProgressBar. Module windows open inside its MDI area; dialogs open modally
// with it as owner. Controls: mainToolBar, sspTopLine, sspTopCornerLeft, cmdDirektWahl,
// sspBG_NavBar, sspLeftCornerTop, mainNavBar, sspRightLine, sspBottomLine, lblUserName,
// mainProgressBar, mdiArea.
class frmMDIMain : public QMainWindow, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmMDIMain(QWidget *parent = nullptr);
    ~frmMDIMain() override;

    // The main window of the run; nullptr while there is none.
    static frmMDIMain *instance();

    QMdiArea *mdiArea() const { return m_mdiArea; }

    // The main program's report engine: every print, preview, export, mail and template
    // design of the program's windows declares and prints on it.
    print::ReportEngine &mainLabel() const;
    // Puts another engine in the main engine's place (tests of print routines).
    void replaceMainLabel(std::unique_ptr<print::ReportEngine> engine);
    // The shared file dialog of the list exports; its folder and filter stay between uses.
    platform::ui::CommonDialog &mainDlg() const;
    // The shared progress bar of the bottom line: long exports and loads set its range and
    // value, show it and hide it when done.
    platform::ui::ProgressBar *mainProgressBar() const { return m_progressBar; }
    platform::ui::NavBar *mainNavBar() const { return m_navBar; }
    platform::ui::CommandBar *mainToolBar() const { return m_toolBar; }

    // The window's start: colours, help menu, navigation hidden, caption with the schema
    // version, then the login window. Each step on its own; a failing step is passed over.
    // Runs once: when the window first shows, or earlier when called.
    void Form_Load();
    // Colours of gColor and the company name on the company button; callable at any time.
    void InitGUI() override;

    // Shows or hides the navigation bar; which groups and items show depends on the country
    // and installation switches and on which modules have a line in the module table, never
    // on the user's rights. With bShow the bottom line names the signed-in user.
    void ShowPanel(bool bShow);
    // A click on a navigation item: its checks, its rights gate (with the one-time grant of
    // frmRechteTemp) and its line of the module table.
    void mainNavBar_ItemClick(int groupIndex, int itemIndex, int unused);
    // Signs the user off: refused while the register holds sale lines; otherwise hides the
    // navigation, unloads every window but this one and shows the login window.
    void Logout_User();

    void mainToolBar_ToolClick(platform::ui::CommandTool *tool);
    // Drops the help menu below the company button.
    void cmdDirektWahl_Click();
    // The close sequence: with a user signed in (a window of his open or not) it signs off
    // instead of closing; from the login screen it closes the databases and, when set up so,
    // offers the backup.
    void Form_QueryUnload(bool &cancel);
    // Keeps the window's size, place and state (maximised or not) for the next start; the
    // window comes back so when it is made. Called whenever the window is closed.
    void SaveWindowPlacement() const;

    void sspBG_NavBar_Resize();
    void sspBottomLine_Resize();
    void sspTopLine_Resize();

    // Set by the login's backup button just before it closes this window: the close then
    // neither signs off nor offers the backup (the caller shows the backup itself).
    void setResetStart(bool on) { m_bResetStart = on; }
    bool resetStart() const { return m_bResetStart; }

    // The loaded windows in load order: this window first, then the forms that registered
    // (platform::ui::RegisterForm) and the windows of the MDI area.
    QList<QWidget *> LoadedForms() const;
    // Shows a module window inside this window, maximised and without close box, and
    // registers it as loaded; a window already shown comes to the front.
    void ShowModule(QWidget *form);
    // Unloads a window: it is hidden at once, no longer counts as loaded and is deleted once
    // control returns to the event loop (so a window may unload itself from its own handler).
    static void UnloadForm(QWidget *form);
    // Creates, loads and shows the login window.
    void ShowLogin();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A kept size larger than the screen: fitted to it, or maximised where even the least
    // size does not fit.
    void fitKeptPlacement();

private:
    void buildToolBar();
    void runItem(const QString &key);
    bool gate(int recht, const QString &caption);
    void afterSettings();

    QMdiArea *m_mdiArea = nullptr;
    platform::ui::CommandBar *m_toolBar = nullptr;
    platform::ui::Panel *m_topLine = nullptr;
    platform::ui::Panel *m_topCornerLeft = nullptr;
    platform::ui::Button *m_direktWahl = nullptr;
    platform::ui::Panel *m_navPanel = nullptr;
    platform::ui::Panel *m_leftCornerTop = nullptr;
    platform::ui::NavBar *m_navBar = nullptr;
    int m_navBarWidth = 0; // pixels
    platform::ui::Panel *m_rightLine = nullptr;
    platform::ui::Panel *m_bottomLine = nullptr;
    QLabel *m_userName = nullptr;
    platform::ui::ProgressBar *m_progressBar = nullptr;
    std::unique_ptr<print::ReportEngine> m_mainLabel;
    std::unique_ptr<platform::ui::CommonDialog> m_mainDlg;
    bool m_bResetStart = false;
    bool m_signedIn = false; // the panel shows a signed-in user
    bool m_loaded = false;
};
