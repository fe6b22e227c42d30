#pragma once

#include "StartupFixture.h"

class frmMDIMain;

namespace startuptest {

// A whole start of the program in this process: the data root starts empty, the end of the
// program is counted, and afterwards every window, object and lock of the run is gone.
class StartupRun : public StartupTest
{
protected:
    StartupRun();
    ~StartupRun() override;

    // A company as a first start leaves it: its database holds the company row (with that
    // RSVKActive) and an administrator; no database stays open.
    void makeStartedCompany(const QString &name, int rsvkActive = 0);
    // The start-up; true when it opened the main window.
    bool runMain();
    frmMDIMain *mainWindow() const;
    // What the end of a run leaves: no main window, no open database, no instance lock.
    void endRun();
    QString config(const QString &section, const QString &key) const;
    // The company data form in new-row mode, filled with what it requires and saved.
    static void driveCompanyData(QWidget *form);

    int programEnds = 0;
};

} // namespace startuptest
