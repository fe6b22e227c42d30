// Numbered sales posted one after another in a second station that is killed and started again
// a hundred times (two tests of 50; VYX_KILL_RESTARTS sets the count of one test, see
// scripts/kill-register-loop.sh), once without vouchers and once redeeming vouchers of a voucher
// database on the ODBC path; and two stations, each with its own company folder on one database
// folder, posting at once.
#include "KillFixture.h"

#include "StationProcess.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "common/GutscheinServer.h"
#include "output/Kassiervorgang.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace {

using registertest::KasseDouble;

const QString Artikel = QStringLiteral("4001");
constexpr double StartBestand = 100000;
// The voucher database the station reaches as the voucher server, when set.
constexpr char GutscheinDbVariable[] = "VYX_KILL_GUTSCHEIN_DB";

void numbered(int killAfter, int sales)
{
    registertest::RunKilledCommand(killAfter, [sales](KasseDouble &kasse) {
        if (qEnvironmentVariableIsSet(GutscheinDbVariable))
            registertest::SaleTest::useGutscheinServer(qEnvironmentVariable(GutscheinDbVariable));
        registertest::VerkaufenNummeriert(kasse, Artikel, sales);
    });
}

// "numbered" posts the given number of sales; "numbered-kill" posts without end and kills
// itself right after the given statement.
const bool modesAdded = firmatest::AddStationMode(QStringLiteral("numbered"), [](int sales) { numbered(0, sales); })
    && firmatest::AddStationMode(QStringLiteral("numbered-kill"), [](int killAfter) { numbered(killAfter, 0); });

class BuchungDauerTest : public registertest::KillTest
{
protected:
    void SetUp() override
    {
        KillTest::SetUp();
        ASSERT_TRUE(modesAdded);
        registertest::ArtikelDaten a;
        a.ean = Artikel;
        a.lager = true;
        a.istBestand = StartBestand;
        artikel(a);
    }

    // Receipts 1…N without gap or repeat and the counter at N + 1; sale n on receipt line n
    // alone, for n = 1…N; the open sale, if any, the next one; stock the start minus N.
    // Returns N.
    int expectNumberedSalesWhole()
    {
        std::vector<int> belege;
        const auto heads = gConnection->Execute(QStringLiteral("SELECT BelegNr FROM tbBuchung ORDER BY BelegNr;"));
        for (; !heads->Eof(); heads->MoveNext())
            belege.push_back(heads->Fields(0).Value().toInt());
        const int n = int(belege.size());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(belege[size_t(i)], i + 1) << "receipt numbers with a gap or a repeat";
        EXPECT_EQ(value(QStringLiteral("SELECT NK_BN FROM tbFirmenDaten;")).toInt(), n + 1);

        std::multiset<int> verkauft;
        const auto lines =
            gConnection->Execute(QStringLiteral("SELECT Bezeichnung FROM tbBuchungDetail WHERE EAN=?;"), {Artikel});
        for (; !lines->Eof(); lines->MoveNext())
            verkauft.insert(registertest::VerkaufNr(lines->Fields(0).Value().toString()));
        EXPECT_EQ(int(verkauft.size()), n);
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(verkauft.count(i), 1u) << "sale " << i;
        const int offen = registertest::HighestVerkauf(*gOrderConnection, QStringLiteral("tbBestellung"));
        EXPECT_TRUE(offen == 0 || offen == n + 1) << "open sale " << offen << " after " << n << " receipts";
        EXPECT_LE(registertest::OffeneZeilen(), gUseGutscheinServer ? 2 : 1);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {Artikel}).toDouble(),
                         StartBestand - n);
        EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbKassiervorgang;")).toInt(), 0);
        if (gUseGutscheinServer) {
            // No voucher redeemed on a posted receipt is redeemable.
            ado::Connection server;
            server.Open(mdlDezuzorurodu50::GutscheinServerConnectionString());
            const auto redeemed =
                gConnection->Execute(QStringLiteral("SELECT EAN FROM tbBuchungDetail WHERE EAN LIKE 'WGS%';"));
            for (; !redeemed->Eof(); redeemed->MoveNext()) {
                const qint32 id = redeemed->Fields(0).Value().toString().mid(3).toInt();
                EXPECT_TRUE(value(server, QStringLiteral("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=?;"), {id})
                                .toBool())
                    << "voucher " << id << " redeemable after its receipt";
            }
        }
        return n;
    }

    // Starts the station, kills it at a random moment and checks the company, `restarts` times.
    void killAndRestart(int restarts)
    {
        closeCompany();
        int receipts = 0;
        int dropped = 0;
        killPostingAtRandom(QStringLiteral("numbered-kill"), restarts, [&](const QByteArray &output) {
            dropped += int(output.count("VOUCHER DROPPED"));
            // The databases opened and an interrupted payment settled as the register's load
            // settles it (the station's next start loads the register itself).
            openCompanyDatabases();
            Kassiervorgang::Ensure();
            Kassiervorgang::Settle();
            for (ado::Connection *connection : {gConnection.get(), gOrderConnection.get()})
                EXPECT_EQ(value(*connection, QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
            receipts = expectNumberedSalesWhole();
            mdlDezuzorurodu50::CloseDatabases();
        });
        std::cout << restarts << " kills, " << receipts << " receipts, " << dropped
                  << " vouchers left blocked by a kill and taken off their sale\n";
        EXPECT_GT(receipts, restarts / 4);
    }

    // 50 restarts, two tests of each kind making the hundred side by side; VYX_KILL_RESTARTS
    // sets another count.
    static int restarts()
    {
        return qEnvironmentVariableIsSet("VYX_KILL_RESTARTS") ? qEnvironmentVariableIntValue("VYX_KILL_RESTARTS") : 50;
    }

    // Numbered sales redeeming vouchers of a voucher database on the ODBC path.
    void withGutscheinServer(const std::function<void()> &run)
    {
        if (!QFileInfo::exists(SqliteOdbcDriver))
            GTEST_SKIP() << "no SQLite ODBC driver";
        const QString path = env.path(QStringLiteral("server/dbGutscheine.db"));
        createGutscheinDatabase(path);
        const QString previousDriver = ado::Connection::sqlServerDriver();
        useGutscheinServer(path);
        qputenv(GutscheinDbVariable, path.toUtf8());
        run();
        qunsetenv(GutscheinDbVariable);
        gUseGutscheinServer = false;
        ado::Connection::setSqlServerDriver(previousDriver);
    }
};

TEST_F(BuchungDauerTest, NumberedSalesKilledAndRestarted)
{
    killAndRestart(restarts());
}

TEST_F(BuchungDauerTest, NumberedSalesKilledAndRestartedAgain)
{
    killAndRestart(restarts());
}

TEST_F(BuchungDauerTest, NumberedSalesWithServerVouchersKilledAndRestarted)
{
    withGutscheinServer([this] { killAndRestart(restarts()); });
}

TEST_F(BuchungDauerTest, NumberedSalesWithServerVouchersKilledAndRestartedAgain)
{
    withGutscheinServer([this] { killAndRestart(restarts()); });
}

TEST_F(BuchungDauerTest, TwoStationsOnOneDatabaseDrawConsecutiveNumbers)
{
    closeCompany();
    const QString erste = gFirmenPath;
    const QString zweite = gBasePath + QStringLiteral("Laden2/");
    copyFolder(erste, zweite);
    firmatest::StationProcess a;
    firmatest::StationProcess b;
    a.start(QStringLiteral("numbered"), 200);
    gFirmenPath = zweite;
    b.start(QStringLiteral("numbered"), 200);
    gFirmenPath = erste;
    EXPECT_TRUE(a.finish(240000)) << a.output().constData();
    EXPECT_TRUE(b.finish(240000)) << b.output().constData();
    for (firmatest::StationProcess *station : {&a, &b}) {
        EXPECT_EQ(station->output().count("POSTED "), 200);
        EXPECT_FALSE(station->output().contains("NOT POSTED")) << station->output().constData();
    }
    reopen();
    std::vector<int> belege;
    const auto heads = gConnection->Execute(QStringLiteral("SELECT BelegNr FROM tbBuchung ORDER BY BelegNr;"));
    for (; !heads->Eof(); heads->MoveNext())
        belege.push_back(heads->Fields(0).Value().toInt());
    ASSERT_EQ(belege.size(), 400u);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(belege[size_t(i)], i + 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NK_BN FROM tbFirmenDaten;")).toInt(), 401);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {Artikel}).toDouble(),
                     StartBestand - 400);
}

} // namespace
