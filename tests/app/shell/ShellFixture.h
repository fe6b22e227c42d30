#pragma once

#include "PartnersFixture.h"

#include "shell/ModuleDispatch.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QWidget;
class frmLogin;
class frmMDIMain;

namespace shelltest {

// The main database of PartnersTest with the main window's switches at their start values:
// a German company without register bookings, nobody signed in, no backup offer. Lines put
// into the module table are taken out again (the previous line restored) after each test.
class ShellTest : public partnerstest::PartnersTest
{
protected:
    ShellTest();
    ~ShellTest() override;

    // A main window after its start: the login window is loaded.
    std::unique_ptr<frmMDIMain> startMain();
    // The loaded window of that name, or nullptr.
    static QWidget *loaded(const frmMDIMain &main, const QString &name);
    static frmLogin *loginOf(const frmMDIMain &main);
    // Selects the user in the login's list and signs in with entry.
    static void signInAs(frmMDIMain &main, const QString &login, const QString &entry);

    // Puts a line into the module table for this test.
    void setLine(const QString &key, ModuleDispatch::Opener opener);
    // A line that only counts its runs.
    int &countingLine(const QString &key);

    // Deletes the windows unloaded meanwhile.
    static void flushDeletes();

private:
    std::map<QString, ModuleDispatch::Opener> m_replaced;
    std::map<QString, std::unique_ptr<int>> m_counts;
};

// Answers every modal window that opens while it lives by rejecting it, and counts them: for
// steps that must not ask anything (a dialog left open would block the test).
class ModalRefuser
{
public:
    ModalRefuser();
    ~ModalRefuser();
    ModalRefuser(const ModalRefuser &) = delete;
    ModalRefuser &operator=(const ModalRefuser &) = delete;
    QStringList seen() const { return m_seen; }

private:
    QStringList m_seen;
    std::unique_ptr<QObject> m_timer;
};

} // namespace shelltest
