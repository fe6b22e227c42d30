#pragma once

#include "DatabaseProbe.h"
#include "QtPrinting.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>


namespace ado { class Connection; class Recordset; }

namespace startuptest {

// A test of the start-up routines: the special folders lie in a temporary folder, the system
// and colour objects exist, pauses are off, every message box must be scripted, and the
// globals the routines set are fresh. The databases are closed afterwards.
class StartupTest : public vyxtest::TempFolderTest
{
protected:
    StartupTest();
    ~StartupTest() override;

    // The data root below the temporary folder, ending with "/".
    QString dataRoot() const;
    // SQL text of a fixture file of this test folder.
    static QString fixture(const QString &name);

    // A database file made from SQL text through the data layer.
    static void createDatabase(const QString &path, const QString &sql);
    // A company made from the shipped templates: DefConfig.zip into gBasePath/<name>/,
    // DefDB.zip (or DefDBDemoData.zip) into databaseFolder, Config.ini pointing to it. Sets
    // gBasePath, gFirmenPath, gFirmenName and gDatabasePath.
    void makeCompanyFromTemplates(const QString &name, bool demoData = false);
    // Opens gSettingsConnection, gOrderConnection and gConnection on the company's files.
    void openCompanyDatabases();
    // Opens gFirmenDaten as the start-up does; inserts the row the company data form writes
    // for a new company (SPVersion 8) when the table is empty.
    void openCompanyRow(bool createWhenEmpty = false);

    vyxtest::ScriptedDialogs dialogs;
};

using vyxtest::firstValue;

// What the sqlite3 shell prints for one statement on a database, each row a line, columns
// joined by "|"; with the program's extension loaded first when withExtension. Errors come
// after the rows, marked "error: ".
QStringList sqliteShell(const QString &database, const QString &sql, bool withExtension);

// A tmpfs mounted at a folder (made when missing), in a mount namespace of the calling thread
// alone, unmounted when the object goes. Needs the right to mount (root).
class Mount
{
public:
    explicit Mount(const QString &folder);
    ~Mount();
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Runs restore in a child process that stops itself when the restore reaches step, as a kill
// there would; true when it stopped so.
bool killedAt(const QString &step, const std::function<void()> &restore);

// The shop's accounts in a data root they share through their group: ids no account of the
// machine has.
namespace ShopAccounts {
constexpr unsigned Kasse1 = 64101;
constexpr unsigned Kasse2 = 64102;
constexpr unsigned Shop = 64100;
} // namespace ShopAccounts

// Runs work in a child process as the shop's account uid (real, effective and saved ids, the
// shop's group its only one, umask 022); how the child ended (waitpid's status). Needs root.
int asAccount(unsigned uid, const std::function<void()> &work);

} // namespace startuptest
