#include "startup/ProgramMain.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTimer>

TEST(ProgramMain, ShowsTheMainWindowAndEndsWhenItCloses)
{
    QPointer<QWidget> seen;
    QString caption;
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmMDIMain *>(w) && w->isVisible()) {
                seen = w;
                caption = w->windowTitle();
                w->close();
            }
        }
    });
    // A guard so a window that does not close cannot hang the test run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QApplication::exit(99); });
    guard.start(10000);

    const int rc = RunProgram(*qApp);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(caption, QStringLiteral("Vyx Group Tessaro"));
    EXPECT_EQ(gAppName, caption);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull()) << "the main window was not destroyed";
}

TEST(ProgramMain, TheProgramStartsOffscreenAndKeepsRunning)
{
    const QString program = QCoreApplication::applicationDirPath() + "/VyxGroupTessaro";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000)) << program.toStdString();
    // Still running after a moment: it reached its event loop instead of failing on start.
    EXPECT_FALSE(process.waitForFinished(1500));
    process.kill();
    process.waitForFinished(10000);
}
