// A restore at the edges of what a shop's folders may be: the layouts the company selection and
// the wizard allow, a kill while the next start puts a restore right, folders that are network
// shares or hold one.
#include "StartupRun.h"

#include "common/Globals.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyFolders.h"
#include "startup/frmSelectFirma.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <FolderSwap.h>

#include "ModalDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace startuptest;
using platform::ui::vbOK;

namespace {

// Every staging folder, journal and mark a restore makes, below folder.
QStringList stagingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral(".entpacken-*"), QStringLiteral(".vorher-*"), QStringLiteral(".Wiederherstellung_*"),
                             QStringLiteral(".wiederhergestellt-*")},
                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Everything below folder, relative to it.
QStringList everythingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(folder.size());
    found.sort();
    return found;
}

// Runs restore in a child process that stops itself when the restore reaches step, as a kill
// there would; true when it stopped so.
bool killedAt(const QString &step, const std::function<void()> &restore)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        CompanyArchives::Internal::ReachStepForTesting([step](const QString &reached) {
            if (reached == step)
                ::raise(SIGKILL);
        });
        restore();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class RestoreEdgesTest : public StartupRun
{
protected:
    ~RestoreEdgesTest() override
    {
        CompanyArchives::Internal::ReachStepForTesting({});
        CompanyArchives::Internal::ExchangeFoldersForTesting(true);
    }

    void expectWhole(const QString &company, const QString &database) const
    {
        EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(company));
        EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", company + "Config.ini"), database);
        EXPECT_TRUE(QFileInfo(database + "dbVyxKasse50.mdb").isFile());
        EXPECT_FALSE(QFileInfo::exists(database + ".Firmenordner"));
        EXPECT_TRUE(stagingBelow(env.root()).isEmpty()) << stagingBelow(env.root()).join(' ').toStdString();
    }
};

} // namespace

// Each layout the company selection and the wizard allow, made new, killed before its last step,
// restored from its own backup and given its settings back: whole every time, and nothing waits
// on a lock of its own. A company folder inside its database folder is refused before anything
// is written.
TEST_F(RestoreEdgesTest, EveryLayoutOfTheSelectionIsMadeAndRestoredWhole)
{
    const QString stick = env.path("Stick/");
    QDir().mkpath(stick);
    QDir().mkpath(gBasePath + "Firmen");
    const struct
    {
        const char *name;
        const char *database; // below the data root
        bool companyFolderThere; // an empty company folder holding the database folder's parents
    } layouts[] = {
        {"BESIDE", "Firmen/BESIDE/", false},
        {"EINS", "EINS/", false},
        {"INNEN", "INNEN/Daten/INNEN/", false},
        {"DARIN", "DARIN/Daten/", true},
    };
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.name);
        const QString company = gBasePath + layout.name + "/";
        const QString database = gBasePath + layout.database;
        if (layout.companyFolderThere)
            QDir().mkpath(database);
        const QStringList before = everythingBelow(gBasePath);

        ASSERT_TRUE(killedAt(QStringLiteral("bereit"), [&] {
            CompanyArchives::RestoreCompany(gAppPath + "DefDB.zip", database, company, {});
        }));
        ASSERT_EQ(CompanyArchives::FinishInterruptedRestores(gBasePath).size(), 1);
        EXPECT_EQ(everythingBelow(gBasePath), before) << "killed before its last step: as it was";

        const platform::zip::ZipStatus made = CompanyArchives::RestoreCompany(gAppPath + "DefDB.zip", database, company, {});
        ASSERT_TRUE(made) << made.message.toStdString();
        expectWhole(company, database);

        // Its own backup over it, the data and the settings.
        gSystem->WriteProfileString("GLOBAL", "FarbSchema", "7", company + "Config.ini");
        const QString data = stick + "Backup_" + layout.name + ".zip";
        ASSERT_TRUE(CompanyArchives::WriteDataArchive(data, database, {}, company));
        const QString settings = stick + "Konfig_" + layout.name + ".zip";
        ASSERT_TRUE(CompanyArchives::AddSystemFiles(settings, company, "*.ini;*.mdb", {}));
        gSystem->WriteProfileString("GLOBAL", "FarbSchema", "3", company + "Config.ini");
        for (const auto &[archive, what] : {std::pair{data, CompanyArchives::Restore::Databases},
                                            std::pair{settings, CompanyArchives::Restore::Settings}}) {
            const platform::zip::ZipStatus restored = CompanyArchives::RestoreCompany(archive, database, company, {}, what);
            ASSERT_TRUE(restored) << restored.message.toStdString();
            expectWhole(company, database);
        }
        EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", company + "Config.ini"), "7");

        // Connected again to the databases it holds, its settings from the template.
        const platform::zip::ZipStatus connected =
            CompanyArchives::RestoreCompany(QString(), database, company, {}, CompanyArchives::Restore::Connection);
        ASSERT_TRUE(connected) << connected.message.toStdString();
        expectWhole(company, database);

        // The whole company from the backup, as a new one.
        QDir(company).removeRecursively();
        QDir(database).removeRecursively();
        const platform::zip::ZipStatus back = CompanyArchives::RestoreCompany(data, database, company, {});
        ASSERT_TRUE(back) << back.message.toStdString();
        expectWhole(company, database);
        EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", company + "Config.ini"), "7");
    }

    // The company folder inside the database folder.
    const QStringList before = everythingBelow(env.root());
    const platform::zip::ZipStatus refused =
        CompanyArchives::RestoreCompany(gAppPath + "DefDB.zip", gBasePath, gBasePath + "AUSSEN/", {});
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message.contains("liegt im Datenbankordner")) << refused.message.toStdString();
    EXPECT_EQ(everythingBelow(env.root()), before);
}

// The company selection with the data root as its database path: the company folder holds its
// databases, made whole, never waiting for itself.
TEST_F(RestoreEdgesTest, TheSelectionMakesACompanyWhoseFolderHoldsItsDatabases)
{
    QDir().mkpath(gBasePath);
    frmSelectFirma dialog;
    vyxtest::control<platform::ui::CaptionEdit>(&dialog, "sevName")->setText("EINS");
    auto *path = vyxtest::control<platform::ui::CaptionEdit>(&dialog, "sevDBPath");
    path->setLocked(false);
    path->setText(gBasePath);
    dialog.cmdNew_Click();
    EXPECT_EQ(dialogs.pending(), 0u);
    expectWhole(gBasePath + "EINS/", gBasePath + "EINS/");
}
