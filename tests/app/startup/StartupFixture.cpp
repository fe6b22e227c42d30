#include "StartupFixture.h"

#include "common/Globals.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyDatabases.h"
#include <InstallationSettings.h>
#include "startup/StartupSupport.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Recordset.h>
#include <SpecialFolders.h>
#include <ZipArchive.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

#include <grp.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace startuptest {

StartupTest::StartupTest()
{
    gSystem = std::make_shared<VyxUtils::CSystem>();
    gColor = std::make_shared<VyxUtils::CColor>();
    mdlDezuzorurodu50::SetPausesEnabled(false);
    gSQLServerActive = false;
    gInventurActive = false;
    gDatumFormat.clear();
    gDatumTrennZeichen.clear();
    gDatumWildCard.clear();
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7;
    gAppPath = mdlDezuzorurodu50::AppendSlash(platform::win::ProgramFolder());
    gBasePath = dataRoot();
    QDir().mkpath(gBasePath);
}

StartupTest::~StartupTest()
{
    if (gFirmenDaten) {
        try {
            gFirmenDaten->Close();
        } catch (...) {
        }
        gFirmenDaten.reset();
    }
    mdlDezuzorurodu50::CloseDatabases();
    mdlDezuzorurodu50::CloseGutscheinServer();
    gSystem.reset();
    gColor.reset();
}

QString StartupTest::dataRoot() const
{
    return InstallationSettings::DataRoot();
}

QString StartupTest::fixture(const QString &name)
{
    QFile file(QStringLiteral(VYX_STARTUP_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

void StartupTest::createDatabase(const QString &path, const QString &sql)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ado::createDatabase(path, sql);
}

void StartupTest::makeCompanyFromTemplates(const QString &name, bool demoData)
{
    platform::zip::ZipOptions options;
    options.password = InstallationSettings::ArchivePassword();
    gFirmenPath = gBasePath + name + QLatin1Char('/');
    gFirmenName = name;
    gDatabasePath = gBasePath + QStringLiteral("Firmen/") + name + QLatin1Char('/');
    const auto unpacked = platform::zip::Extract(gAppPath + (demoData ? "DefDBDemoData.zip" : "DefDB.zip"),
                                                 gDatabasePath, QStringLiteral("*"), options);
    if (!unpacked)
        throw std::runtime_error(unpacked.message.toStdString());
    const auto config = platform::zip::Extract(gAppPath + "DefConfig.zip", gFirmenPath, QStringLiteral("*"), options);
    if (!config)
        throw std::runtime_error(config.message.toStdString());
    gSystem->WriteProfileString(QStringLiteral("PATH"), QStringLiteral("Database"), gDatabasePath,
                                gFirmenPath + QStringLiteral("Config.ini"));
}

void StartupTest::openCompanyDatabases()
{
    using namespace mdlDezuzorurodu50;
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Settings));
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Order));
    if (!OpenMainDatabase())
        throw std::runtime_error("main database did not open");
}

void StartupTest::openCompanyRow(bool createWhenEmpty)
{
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->setCursorLocation(ado::adUseClient);
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                       ado::adLockOptimistic);
    if (createWhenEmpty && gFirmenDaten->RecordCount() == 0) {
        gFirmenDaten->AddNew();
        gFirmenDaten->Fields("Firma1") = QStringLiteral("Feinkost Sonnenschein");
        gFirmenDaten->Fields("Strasse") = QStringLiteral("Marktplatz 3");
        gFirmenDaten->Fields("PLZ") = QStringLiteral("34117");
        gFirmenDaten->Fields("Ort") = QStringLiteral("Kassel");
        gFirmenDaten->Fields("UstID") = QStringLiteral("DE123456789");
        gFirmenDaten->Fields("VKBrutto") = 1;
        gFirmenDaten->Fields("EnabledBestand") = 1;
        gFirmenDaten->Fields("RSVKActive") = -1;
        gFirmenDaten->Fields("SPVersion") = 8;
        gFirmenDaten->Update();
        gFirmenDaten->Requery();
    }
}

QStringList sqliteShell(const QString &database, const QString &sql, bool withExtension)
{
    QProcess shell;
    shell.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
    shell.setArguments({"-batch", "-list", "-noheader", database});
    shell.start();
    if (!shell.waitForStarted())
        return {"error: the sqlite3 shell does not start"};
    if (withExtension)
        shell.write(".load '" + QFile::encodeName(gAppPath + "VyxJetSqlite") + "'\n");
    shell.write(sql.toUtf8() + "\n");
    shell.closeWriteChannel();
    if (!shell.waitForFinished(60000))
        return {"error: the sqlite3 shell did not finish"};
    QStringList lines = QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString errors = QString::fromUtf8(shell.readAllStandardError()).trimmed();
    if (!errors.isEmpty())
        lines << "error: " + errors;
    return lines;
}

Mount::Mount(const QString &folder) : m_folder(QFile::encodeName(folder))
{
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    m_mounted = ownNamespace && QDir().mkpath(folder)
                && ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64m") == 0;
}

Mount::~Mount()
{
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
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

int asAccount(unsigned uid, const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const gid_t shop = ShopAccounts::Shop;
        if (::setgroups(1, &shop) != 0 || ::setresgid(shop, shop, shop) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(90);
        ::umask(022);
        work();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

} // namespace startuptest
