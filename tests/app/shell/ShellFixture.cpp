/*
 * Starts main windows for the shell tests and undoes what a test changed in the program's global
 * state. Module lines replaced through setLine are remembered and registered again by the
 * destructor. signInAs works on the login window that startMain leaves loaded. ModalRefuser works
 * separately and rejects dialogs from a timer.
 */
#include "ShellFixture.h"

#include <ModalDriver.h>

#include "common/Globals.h"
#include "shell/frmLogin.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace shelltest {

namespace {

// Used before and after each test, so a test neither inherits switches nor passes them on.
// gTSEActive is the one switch that starts as true.
void resetSwitches()
{
    gKasseActive = false;
    gRKSVActive = false;
    gTSEActive = true;
    gVMPInstalled = false;
    gLastPersonalNr = 0;
    gKasseLoaded = false;
    gSettingsSaved = false;
    gShowBackupDialog = false;
    gSQLServerActive = false;
    gInventurActive = false;
    gUseGutscheinServer = false;
    gFirmenName.clear();
    gBackupPath.clear();
    gFirmenPath.clear();
}

} // namespace

ShellTest::ShellTest()
{
    resetSwitches();
    gRechte.fill(false);
}

// Pending window deletions run first, while the module lines, the company recordset and the
// switches are still as the test left them.
ShellTest::~ShellTest()
{
    flushDeletes();
    for (auto &[key, opener] : m_replaced)
        ModuleDispatch::Register(key, opener);
    if (gFirmenDaten) {
        gFirmenDaten->Close();
        gFirmenDaten.reset();
    }
    resetSwitches();
    // The main window's close releases the databases; the base fixture closes its own.
    if (!gConnection)
        gConnection = std::make_shared<ado::Connection>();
}

std::unique_ptr<frmMDIMain> ShellTest::startMain()
{
    auto main = std::make_unique<frmMDIMain>();
    main->Form_Load();
    return main;
}

// Compares object names and returns the first match.
QWidget *ShellTest::loaded(const frmMDIMain &main, const QString &name)
{
    for (QWidget *form : main.LoadedForms()) {
        if (form->objectName() == name)
            return form;
    }
    return nullptr;
}

frmLogin *ShellTest::loginOf(const frmMDIMain &main)
{
    return qobject_cast<frmLogin *>(loaded(main, QStringLiteral("frmLogin")));
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void ShellTest::signInAs(frmMDIMain &main, const QString &login, const QString &entry)
{
    frmLogin *window = loginOf(main);
    ASSERT_NE(window, nullptr);
    auto *users = vyxtest::control<platform::ui::DataGrid>(window, QStringLiteral("sevUsers"));
    const int row = users->FindRow(QStringLiteral("LoginName"), login);
    ASSERT_GT(row, 0) << login.toStdString();
    users->setRow(row);
    window->LoginUser(entry);
}

void ShellTest::setLine(const QString &key, ModuleDispatch::Opener opener)
{
    // Only the first replacement is remembered. After two calls for the same key, the destructor
    // still restores the original line.
    if (!m_replaced.count(key))
        m_replaced[key] = ModuleDispatch::Line(key);
    ModuleDispatch::Register(key, std::move(opener));
}

int &ShellTest::countingLine(const QString &key)
{
    // The counter lives on the heap, so its address stays valid when the map grows. A second call
    // for the same key starts a new counter and ends the earlier reference.
    auto &count = m_counts[key];
    count = std::make_unique<int>(0);
    int *runs = count.get();
    setLine(key, [runs](frmMDIMain &) { ++*runs; });
    return *runs;
}

void ShellTest::flushDeletes()
{
    QApplication::processEvents();
    // processEvents alone can leave deleteLater requests pending, so they are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ModalRefuser::ModalRefuser()
{
    auto *timer = new QTimer;
    m_timer.reset(timer);
    timer->setInterval(5);
    // The timer also fires inside a dialog's own event loop, which is how a blocking exec() gets
    // ended.
    QObject::connect(timer, &QTimer::timeout, timer, [this] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            m_seen << modal->objectName();
            modal->reject();
        }
    });
    timer->start();
}

ModalRefuser::~ModalRefuser() = default;

} // namespace shelltest
