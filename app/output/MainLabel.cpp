/*
 * Gives the print routines the main window and its report engine, looked up anew at each call, and
 * a scope guard that turns the engine switch on and off.
 */
#include "MainLabel.h"

#include "shell/frmMDIMain.h"

#include <Error.h>
#include <ReportEngine.h>

namespace {

frmMDIMain &mainWindow()
{
    frmMDIMain *main = frmMDIMain::instance();
    if (!main)
        throw platform::Error(91, QStringLiteral("frmMDIMain"),
                              QStringLiteral("Objektvariable nicht festgelegt (frmMDIMain)."));
    return *main;
}

} // namespace

print::ReportEngine &MainLabel()
{
    return mainWindow().mainLabel();
}

QWidget *MainWindow()
{
    return &mainWindow();
}

MainLabelSwitch::MainLabelSwitch()
{
    MainLabel().setEngineSwitch(true);
}

MainLabelSwitch::~MainLabelSwitch()
{
    // The lookup can throw, and an exception must not leave a destructor.
    try {
        MainLabel().setEngineSwitch(false);
    } catch (...) {
        // The main window went away meanwhile: nothing left to reset.
    }
}
