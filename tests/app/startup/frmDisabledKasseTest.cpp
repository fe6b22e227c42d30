#include "StartupRun.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"
#include "startup/frmDisabledKasse.h"

#include <CSystem.h>
#include <WizardPane.h>

#include "ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QCoreApplication>

using namespace startuptest;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

namespace {

class DisabledKasseTest : public StartupRun
{
protected:
    DisabledKasseTest()
    {
        makeStartedCompany(QStringLiteral("LADEN"));
        openCompanyDatabases();
        gAppName = QStringLiteral("Vyx Group Tessaro");
    }
};

} // namespace

TEST_F(DisabledKasseTest, TheDeclarationSwitchesTheRegisterOnForTheNextStart)
{
    frmDisabledKasse notice;
    notice.resize(1200, 900);
    notice.show();
    auto *box = vyxtest::control<QCheckBox>(&notice, "chkAccept");
    QWidget *accept = vyxtest::control<QWidget>(&notice, "CmdAccept");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(accept->isEnabled());
    for (const bool ticked : {true, false, true}) {
        box->click();
        EXPECT_EQ(accept->isEnabled(), ticked);
    }

    // The panel stays in the middle when the window changes size.
    auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(&notice, "wizPane");
    notice.resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->geometry().center().x(), notice.rect().center().x());

    dialogs.expectMessage(gAppName, "Sind Sie sicher, dass Sie mit einer nicht TSE Konformen Kassenlösung arbeiten möchten?", vbNo);
    notice.CmdAccept_Click();
    EXPECT_TRUE(config("GLOBAL", "EnabledNonTSEKasse").isEmpty());
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(gConnection);

    dialogs.expectMessage(gAppName, "Sind Sie sicher", vbYes)
        .expectMessage(gAppName, "Die Anwendung muss jetzt neu gestartet werden.", vbOK);
    notice.CmdAccept_Click();
    EXPECT_EQ(config("GLOBAL", "EnabledNonTSEKasse"), "1");
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(gConnection) << "the databases are closed before the end";
}

TEST_F(DisabledKasseTest, TheMainWindowOpensTheNoticeAndTheBackupThroughItsModuleTable)
{
    frmMDIMain main;
    ASSERT_TRUE(ModuleDispatch::Open(QString::fromLatin1(ModuleDispatch::Keys::DisabledKasse), main));
    ASSERT_TRUE(ModuleDispatch::Open(QString::fromLatin1(ModuleDispatch::Keys::DisabledKasse), main));
    const QList<QMdiSubWindow *> children = main.mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1) << "a notice already open comes to the front";
    EXPECT_EQ(children[0]->widget()->objectName(), "frmDisabledKasse");
    EXPECT_TRUE(children[0]->isMaximized());

    ASSERT_TRUE(ModuleDispatch::Open(QString::fromLatin1(ModuleDispatch::Keys::Backup), main));
    QPointer<QWidget> backup;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "frmBackup" && window->isVisible())
            backup = window;
    }
    ASSERT_TRUE(backup);
    EXPECT_TRUE(backup->isVisible());
    EXPECT_FALSE(static_cast<QDialog *>(backup.data())->isModal());
    vyxtest::click(backup, "cmdCancel");
    EXPECT_EQ(programEnds, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(backup.isNull()) << "the window goes when it closes";
}
