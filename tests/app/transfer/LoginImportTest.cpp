/*
 * Runs the import of another company's data through the main window, from the toolbar click to the
 * changed user list at the sign-in screen. Modal dialogs block the click that opens them, so their
 * answers are registered beforehand and run as callbacks inside that click. The test goes through
 * three stages in order: a refused grant, a granted transfer, and an attempt after signing in. The
 * global switches are shared by the whole process and are therefore reset before and after the
 * test.
 */
#include "TransferFixture.h"

#include "common/Globals.h"
#include "shell/frmLogin.h"
#include "shell/frmMDIMain.h"
#include "transfer/frmImportFromFirma.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <Panel.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using vyxtest::control;

// The transfer as the user reaches it: the toolbar tool "HelpImport" of the main window, at the
// sign-in screen, after the grant of ProgrammSetup.
class LoginImportTest : public transfertest::TransferTest
{
protected:
    LoginImportTest() { resetSwitches(); }
    ~LoginImportTest() override
    {
        // Deletes the widgets queued with deleteLater now, before the switches change and the base
        // fixture is taken down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetSwitches();
    }

    static void resetSwitches()
    {
        gKasseActive = false;
        gRKSVActive = false;
        gTSEActive = true;
        gVMPInstalled = false;
        gLastPersonalNr = 0;
        gKasseLoaded = false;
        gShowBackupDialog = false;
        gInventurActive = false;
        gUseGutscheinServer = false;
    }

    // Searches the loaded forms by type and returns null if no sign-in form is among them. Callers
    // ask anew each time instead of keeping the pointer.
    static frmLogin *loginOf(const frmMDIMain &main)
    {
        for (QWidget *form : main.LoadedForms()) {
            if (auto *login = qobject_cast<frmLogin *>(form))
                return login;
        }
        return nullptr;
    }

    // Reports which of three known logins the grid holds, in the fixed order of this loop. The
    // order of the grid rows does not matter, and other logins would go unnoticed. Rows count from
    // 1, so a result above 0 means found.
    static QStringList users(const frmMDIMain &main)
    {
        QStringList names;
        auto *grid = control<platform::ui::DataGrid>(loginOf(main), QStringLiteral("sevUsers"));
        for (const char *login : {"alt", "jürgen", "grete"}) {
            if (grid->FindRow(QStringLiteral("LoginName"), QString::fromUtf8(login)) > 0)
                names << QString::fromUtf8(login);
        }
        return names;
    }

    // The grant dialog answered by the user of that login.
    static void grantBy(const QString &login, const QString &pin, std::function<void(QWidget *)> then)
    {
        // The callback runs after grantBy has returned, so it captures its arguments by value.
        vyxtest::whenModalOpens([login, pin, then](QWidget *dialog) {
            auto *grid = control<platform::ui::DataGrid>(dialog, QStringLiteral("sevUsers"));
            grid->setRow(grid->FindRow(QStringLiteral("LoginName"), login));
            control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPIN"))->setText(pin);
            // Registered before the OK click, because that click can lead straight to the next
            // dialog.
            if (then)
                vyxtest::whenModalOpens(then);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
};

TEST_F(LoginImportTest, FromTheSignInScreenWithTheGrantTheSourcesStaffArrive)
{
    makeSource();
    makeTarget();
    auto main = std::make_unique<frmMDIMain>();
    main->Form_Load();
    ASSERT_NE(loginOf(*main), nullptr);
    EXPECT_EQ(users(*main), QStringList{"alt"});

    // A refused grant opens nothing.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    main->mainToolBar()->ClickTool(QStringLiteral("HelpImport"));
    EXPECT_EQ(users(*main), QStringList{"alt"});

    bool opened = false;
    bool finished = false;
    // Capturing by reference works here because ClickTool returns only after both dialogs are
    // closed, while these locals still exist.
    grantBy(QStringLiteral("alt"), QStringLiteral("1"), [&](QWidget *dialog) {
        opened = dialog->objectName() == QLatin1String("frmImportFromFirma");
        auto *list = control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevFirma"));
        list->setListIndex(list->FindItem(QStringLiteral("QUELLE")));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        auto *close = control<platform::ui::Button>(dialog, QStringLiteral("cmdCancel"));
        // Read directly after the OK click, so the transfer must be complete when that click
        // returns. The finish panel is then shown, OK is hidden, and the remaining button closes
        // the form.
        finished = control<platform::ui::Panel>(dialog, QStringLiteral("sspFinish"))->isVisible()
                   && control<platform::ui::Button>(dialog, QStringLiteral("cmdOK"))->isHidden()
                   && close->text() == QStringLiteral("&Schließen") && close->isEnabled();
        // Ends the modal dialog; without it ClickTool below would not return.
        close->click();
    });
    main->mainToolBar()->ClickTool(QStringLiteral("HelpImport"));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(finished);
    // alt is gone: the source's staff replaces the target's, and the open sign-in screen shows it
    // without being reloaded by the test.
    EXPECT_EQ(users(*main), (QStringList{"jürgen", "grete"}));

    // Signed in, the tool only says where the transfer is.
    auto *grid = control<platform::ui::DataGrid>(loginOf(*main), QStringLiteral("sevUsers"));
    // The row is chosen first, since LoginUser is handed only 4711 and no login name.
    grid->setRow(grid->FindRow(QStringLiteral("LoginName"), QStringLiteral("jürgen")));
    loginOf(*main)->LoginUser(QStringLiteral("4711"));
    // Carries out deletions that signing in may have queued, before the tool is used again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Sie müssen die Kasse zuerst schließen, um Daten aus einer anderen Firma zu "
                                         "übernehmen."),
                          platform::ui::vbOK);
    main->mainToolBar()->ClickTool(QStringLiteral("HelpImport"));
    // Nothing pending means that the expected message was really shown.
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
