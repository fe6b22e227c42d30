/*
 * Runs the voucher routines against the main database and against a separate voucher server, which
 * is played here by an SQLite file behind the ODBC driver. Receipts are written as tbBuchungDetail
 * rows, then locked or freed by receipt number, and the voucher rows are read back over a
 * connection of the test's own. Number drawing is tried with two further processes that issue at
 * the same moment. The server settings are process-wide globals: the tests set them through
 * useServer or GlobalConfig.ini, and the tests that need the driver are skipped where it is not
 * installed.
 */
#include "FirmaFixture.h"
#include "StationProcess.h"

#include "common/BelegNummern.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "startup/CompanyDatabases.h"
#include <InstallationSecret.h>
#include "startup/ProgramSettings.h"

#include <CSystem.h>
#include <Connection.h>
#include <Error.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace mdlDezuzorurodu50;

namespace {

// The ODBC path runs against the SQLite ODBC driver, named by its library path.
const QString SqliteOdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
// The primary key makes a number issued twice fail at the INSERT, so a clash between stations
// shows up as a FAILED line and not as a silent overwrite.
const char *const GutscheinSchema = "CREATE TABLE tbGutscheine (GutscheinID LONG NOT NULL PRIMARY KEY, "
                                    "Bezeichnung VARCHAR(100), RetoureDatum DATETIME NULL, IsGesperrt BIT DEFAULT 0);";

// The second station's part: count vouchers issued on the voucher server that GlobalConfig.ini
// names, each number drawn and its row stored in one transaction as the new-voucher dialog
// does, started by a line on standard input so that both stations issue at once.
const bool gutscheinModeAdded = firmatest::AddStationMode(QStringLiteral("gutscheine"), [](int count) {
    // The station is a process of its own: the driver set in the test's process does not reach it
    // and has to be set again before the server is opened.
    ado::Connection::setSqlServerDriver(SqliteOdbcDriver);
    LoadGlobalConfig();
    firmatest::StationSay("READY");
    char start[16];
    // End of input instead of a start line means nobody is waiting any more, and the station ends
    // without issuing.
    if (!std::fgets(start, sizeof start, stdin))
        return;
    // Collects the numbers for the one closing line, for example "ISSUED 6 8 9".
    QByteArray issued = "ISSUED";
    for (int i = 0; i < count; ++i) {
        if (!OpenGutscheinServer(true)) {
            firmatest::StationSay("FAILED open");
            continue;
        }
        try {
            // Without the commit the guard rolls back when the block is left, so an exception
            // after the draw leaves no voucher row behind.
            ado::TransactionGuard transaction(*gGutscheinConnection);
            const qint32 id = GetNewGutscheinID();
            // 0 is the answer for "no number could be drawn". Throwing turns it into a FAILED line
            // and a rollback.
            if (id == 0)
                throw platform::Error(5, QStringLiteral("Station"), QStringLiteral("no voucher number"));
            gGutscheinConnection->Execute(
                QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Bezeichnung) VALUES (?, 'Station');"), {id});
            transaction.commit();
            // Noted after the commit, so a number whose row was rolled back is never reported as
            // issued.
            issued += ' ' + QByteArray::number(id);
        } catch (const std::exception &e) {
            firmatest::StationSay(QByteArray("FAILED ") + e.what());
        }
        // Reached after a caught exception too. The guard has already ended with the try block, so
        // no transaction is open when the connection closes, and the next voucher starts on a new
        // one.
        CloseGutscheinServer();
    }
    firmatest::StationSay(issued);
});

// One receipt line as addReceipt stores it.
struct Zeile
{
    const char *ean;
    // True for a voucher taken back as payment (redeemed), false for one sold.
    bool negativ;
};

// Gives the tests a known set of vouchers, receipts made of bare lines, and a switch to the ODBC
// voucher server that TearDown undoes.
class GutscheinServerTest : public firmatest::FirmaTest
{
protected:
    void TearDown() override
    {
        // The server connection is closed before the base class takes the company down, also when
        // an assertion ended the test early. The driver is put back because it is a static setting
        // that later tests in this process would inherit.
        CloseGutscheinServer();
        if (!previousDriver.isEmpty())
            ado::Connection::setSqlServerDriver(previousDriver);
        firmatest::FirmaTest::TearDown();
    }

    // Vouchers 1 to 5 in a database: 1 and 2 open, 3 and 5 redeemed and locked, 4 open.
    static void addVouchers(ado::Connection &connection)
    {
        // Emptying the table first lets a test call this again to return to the starting state
        // between two steps.
        connection.Execute(QStringLiteral("DELETE FROM tbGutscheine;"));
        for (int id = 1; id <= 5; ++id) {
            const bool redeemed = id == 3 || id == 5;
            connection.Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, RetoureDatum, IsGesperrt) "
                                              "VALUES (?, ?, ?);"),
                               {id, redeemed ? ado::Variant(QDate(2027, 3, 5)) : ado::Variant::null(), redeemed});
        }
    }
    // The numbers of the locked vouchers, and of those with a redemption date.
    static QList<int> locked(ado::Connection &connection, const char *condition = "IsGesperrt<>0")
    {
        // The condition becomes part of the SQL text, so it must be a literal from this file.
        // Comparing with <>0 counts both 1 and -1 as locked, since both are stored in these tests.
        QList<int> ids;
        const auto rows = connection.Execute(
            QStringLiteral("SELECT GutscheinID FROM tbGutscheine WHERE %1 ORDER BY GutscheinID;").arg(QLatin1String(condition)));
        for (; !rows->Eof(); rows->MoveNext())
            ids.append(rows->Fields(0).Value().toInt());
        return ids;
    }
    static QList<int> redeemed(ado::Connection &connection) { return locked(connection, "RetoureDatum IS NOT NULL"); }

    void addReceipt(long buchungID, std::initializer_list<Zeile> lines)
    {
        // Positions count from 1 within the receipt. Detail lines are enough here; no tbBuchung
        // row is written for the receipt.
        int pos = 0;
        for (const Zeile &line : lines)
            gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Pos, EAN, IsNegativBuchung) "
                                                "VALUES (?, ?, ?, ?);"),
                                 {qint64(buchungID), ++pos, QString::fromLatin1(line.ean), line.negativ});
    }

    // A voucher server on the ODBC path, in the folder `folder` of the test.
    bool useServer(const QString &databasePath)
    {
        // False means the driver library is missing. Nothing has been changed by then, and the
        // caller is expected to skip the test.
        if (!QFileInfo::exists(SqliteOdbcDriver))
            return false;
        // Call this once per test: a second call would remember the SQLite driver as the previous
        // one, and TearDown would restore that.
        previousDriver = ado::Connection::sqlServerDriver();
        ado::Connection::setSqlServerDriver(SqliteOdbcDriver);
        gUseGutscheinServer = true;
        gGutscheinSQLServer = QStringLiteral("localhost");
        // The SQLite ODBC driver takes the Database key as a file path, so the path goes where a
        // server's database name would stand.
        gGutscheinSQLDatabaseName = databasePath;
        gGutscheinSQLTrustedConnection = true;
        return true;
    }
    std::shared_ptr<ado::Connection> openServer()
    {
        // A connection apart from gGutscheinConnection, so results can be checked while the code
        // under test opens and closes its own.
        auto connection = std::make_shared<ado::Connection>();
        connection->Open(GutscheinServerConnectionString());
        return connection;
    }

    // Empty as long as useServer has not switched the driver, which tells TearDown that there is
    // nothing to restore.
    QString previousDriver;
};

// Compares the text of the connection string only; nothing is opened.
TEST(GutscheinServerConnection, TrustedOrWithLoginAndPassword)
{
    // With a trusted connection the password is left out even if one is given. An empty password
    // still writes its Pwd key, and one with a semicolon is put in braces.
    const struct
    {
        bool trusted;
        const char *password;
        const char *expected;
    } cases[] = {
        {true, "geheim", "Driver={SQL Server};Server=KASSE1\\SQLEXPRESS;Database=dbGutscheine;Trusted_Connection=Yes;"},
        {false, "geheim", "Driver={SQL Server};Server=KASSE1\\SQLEXPRESS;Database=dbGutscheine;Uid=sa;Pwd=geheim;"},
        {false, "", "Driver={SQL Server};Server=KASSE1\\SQLEXPRESS;Database=dbGutscheine;Uid=sa;Pwd=;"},
        // A password cannot add keys of its own to the connection.
        {false, "x;Database=master", "Driver={SQL Server};Server=KASSE1\\SQLEXPRESS;Database=dbGutscheine;Uid=sa;"
                                     "Pwd={x;Database=master};"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SqlServerConnectionString(QStringLiteral("KASSE1\\SQLEXPRESS"), QStringLiteral("dbGutscheine"),
                                            QStringLiteral("sa"), QString::fromLatin1(c.password), c.trusted),
                  QLatin1String(c.expected));
    }
}

// Each part starts from fresh vouchers, where 3 and 5 are locked, and names a different receipt,
// so the parts do not influence each other.
TEST_F(GutscheinServerTest, CancellingAReceiptLocksOrFreesItsVouchersInTheMainDatabase)
{
    addVouchers(*gConnection);
    // A receipt with a negative total: two vouchers sold, one redeemed (written in small letters).
    addReceipt(100, {{"WGS1", false}, {"4000000000017", false}, {"WGS2", false}, {"wgs3", true}, {"WGS99", false}});
    EXPECT_TRUE(SetGutscheineGesperrt(100));
    // 1 and 2 are newly locked, 3 and 5 were locked before. WGS99 has no row, and the article line
    // is no voucher; neither turns the result false.
    EXPECT_EQ(locked(*gConnection), (QList<int>{1, 2, 3, 5}));

    addVouchers(*gConnection);
    // Any other receipt: the redeemed voucher is free again; the one sold beside it is not touched.
    addReceipt(200, {{"WGS5", true}, {"WGS4", false}, {"4000000000017", true}});
    // Voucher 4 is locked by hand so that leaving it alone can be seen: if sold vouchers were
    // freed as well, 4 would be missing from the list below.
    gConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=-1 WHERE GutscheinID=4;"));
    EXPECT_TRUE(SetGutscheineFrei(200));
    EXPECT_EQ(locked(*gConnection), (QList<int>{3, 4}));
    // Freeing voucher 5 also clears its redemption date, which leaves 3 as the one redeemed
    // voucher.
    EXPECT_EQ(redeemed(*gConnection), (QList<int>{3}));

    // A number part that is no number ends the loop: lines before keep their change.
    addVouchers(*gConnection);
    addReceipt(300, {{"WGS1", false}, {"WGSabc", false}, {"WGS2", false}});
    EXPECT_FALSE(SetGutscheineGesperrt(300));
    // WGS1 was locked before the loop met WGSabc, and WGS2 after it was never reached. The false
    // result therefore does not mean that nothing changed.
    EXPECT_EQ(locked(*gConnection), (QList<int>{1, 3, 5}));
}

// Both databases get the same five vouchers, so a write that goes to the wrong one is visible in
// its list.
TEST_F(GutscheinServerTest, WithTheVoucherServerOnlyItsRowsChange)
{
    const QString server = env.path(QStringLiteral("server/dbGutscheine.db"));
    createDatabase(server, QString::fromLatin1(GutscheinSchema));
    if (!useServer(server))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    const auto check = openServer();
    addVouchers(*check);
    addVouchers(*gConnection);

    addReceipt(100, {{"WGS1", false}, {"wgs3", true}});
    EXPECT_TRUE(SetGutscheineGesperrt(100));
    // Voucher 1 joins 3 and 5 on the server. The receipt lines themselves are still read from the
    // main database.
    EXPECT_EQ(locked(*check), (QList<int>{1, 3, 5}));
    addReceipt(200, {{"WGS5", true}});
    EXPECT_TRUE(SetGutscheineFrei(200));
    EXPECT_EQ(locked(*check), (QList<int>{1, 3}));
    EXPECT_EQ(redeemed(*check), (QList<int>{3}));
    EXPECT_EQ(locked(*gConnection), (QList<int>{3, 5})) << "the main database's vouchers are not used";
    EXPECT_EQ(gGutscheinConnection, nullptr) << "no connection to the server stays open";

    // Voucher numbers count on the server while it is open.
    ASSERT_TRUE(OpenGutscheinServer(true));
    // The highest number stored on the server is 5, so the next is 6.
    EXPECT_EQ(GetNewGutscheinID(), 6);
    CloseGutscheinServer();
    // With the server in use but not open there is no number at all: no fallback counts the main
    // database's vouchers.
    EXPECT_EQ(GetNewGutscheinID(), 0);
}

// Two processes draw numbers against one server file. Together they must give out one unbroken run
// without repeats, and a number must stay used even after its voucher is deleted.
TEST_F(GutscheinServerTest, TwoStationsIssuingAtOnceNeverShareANumberAndNeverReuseOne)
{
    const QString server = env.path(QStringLiteral("server/dbGutscheine.db"));
    createDatabase(server, QString::fromLatin1(GutscheinSchema));
    if (!useServer(server))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    addVouchers(*openServer());
    // The stations read their server settings from this file in LoadGlobalConfig; the globals set
    // by useServer hold for the test's own process alone.
    const QString global = gDatabasePath + QStringLiteral("GlobalConfig.ini");
    for (const auto &[key, value] : {std::pair{"UseGutscheinServer", QStringLiteral("1")},
                                     {"SQLServer", QStringLiteral("localhost")},
                                     {"SQLDatabaseName", server},
                                     {"SQLTrustedConnection", QStringLiteral("1")}})
        gSystem->WriteProfileString(QStringLiteral("GUTSCHEINSERVER"), QLatin1String(key), value, global);

    constexpr int perStation = 15;
    firmatest::StationProcess a;
    firmatest::StationProcess b;
    a.start(QStringLiteral("gutscheine"), perStation);
    b.start(QStringLiteral("gutscheine"), perStation);
    // Both are waited for before either is started, so that differing start-up times do not let
    // one finish before the other begins.
    ASSERT_TRUE(a.waitFor("READY")) << a.output().constData();
    ASSERT_TRUE(b.waitFor("READY")) << b.output().constData();
    a.send("los");
    b.send("los");
    ASSERT_TRUE(a.finish()) << a.output().constData();
    ASSERT_TRUE(b.finish()) << b.output().constData();

    QList<int> issued;
    // A station catches its failures and carries on with the next voucher, so its output has to be
    // searched for them.
    for (firmatest::StationProcess *station : {&a, &b}) {
        EXPECT_FALSE(station->output().contains("FAILED")) << station->output().constData();
        for (const QByteArray &line : station->output().split('\n')) {
            if (!line.startsWith("ISSUED"))
                continue;
            // Skips the six letters of ISSUED; " 6 8 9" becomes three numbers. A station that
            // issued nothing gives one empty piece, read as 0, which fails the comparison below.
            for (const QByteArray &number : line.mid(6).simplified().split(' '))
                issued << number.toInt();
        }
    }
    // How the two stations interleave is open, so the order is removed before comparing. With 15
    // vouchers each the list must be exactly 6 to 35.
    std::sort(issued.begin(), issued.end());
    QList<int> expected;
    for (int id = 6; id <= 5 + 2 * perStation; ++id)
        expected << id;
    EXPECT_EQ(issued, expected) << "every number once, above the five stored vouchers";

    // The highest voucher deleted: the next one still gets a new number.
    const auto check = openServer();
    // Deletes voucher 35. Taking the highest stored number plus one would now give 35 again, but
    // 36 is required.
    check->Execute(QStringLiteral("DELETE FROM tbGutscheine WHERE GutscheinID=?;"), {5 + 2 * perStation});
    ASSERT_TRUE(OpenGutscheinServer(true));
    EXPECT_EQ(GetNewGutscheinID(), 6 + 2 * perStation);
}

// The server's path lies in a folder that does not exist, so opening fails every time.
TEST_F(GutscheinServerTest, AnUnreachableServerIsReportedOncePerVoucherLine)
{
    if (!useServer(env.path(QStringLiteral("fehlt/ordner/dbGutscheine.db"))))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    addVouchers(*gConnection);

    addReceipt(100, {{"4000000000017", false}});
    EXPECT_TRUE(SetGutscheineGesperrt(100)) << "a receipt without vouchers never opens the server";

    addReceipt(200, {{"WGS1", false}, {"4000000000017", false}, {"WGS2", true}});
    const QString text = QStringLiteral("Im Moment konnte keine Verbindung mit dem Gutschein Server hergestellt werden.\n\n"
                                        "Weitere Informationen erhalten Sie von Ihren Systemadministrator.");
    // One message for WGS1 and one for WGS2. The article line between them needs no server and
    // brings none.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), text, platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), text, platform::ui::vbOK);
    EXPECT_FALSE(SetGutscheineGesperrt(200)) << "the skipped lines are not reported as done";
    EXPECT_EQ(locked(*gConnection), (QList<int>{3, 5})) << "the main database is not used instead";

    // Called with true, a failed open shows no dialog; no message is announced for this call.
    EXPECT_FALSE(OpenGutscheinServer(true)) << "quietly";
    EXPECT_NE(gGutscheinConnection, nullptr) << "the unopened connection stays until it is closed";
    CloseGutscheinServer();
    EXPECT_EQ(gGutscheinConnection, nullptr);
}

// Follows the password from its protected form in GlobalConfig.ini through LoadGlobalConfig into
// the connection string and on to a working connection.
TEST_F(GutscheinServerTest, TheStoredPasswordIsProtectedAndReachesTheServerInClear)
{
    const QString server = env.path(QStringLiteral("server/dbGutscheine.db"));
    createDatabase(server, QString::fromLatin1(GutscheinSchema));
    if (!useServer(server))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    const QString global = gDatabasePath + QStringLiteral("GlobalConfig.ini");
    const QString section = QStringLiteral("GUTSCHEINSERVER");
    // The password contains a semicolon on purpose, so the braces in the connection string are
    // covered too. SQLTrustedConnection is 0 because a trusted connection would leave user and
    // password out.
    const struct
    {
        const char *key;
        QString value;
    } keys[] = {
        {"UseGutscheinServer", QStringLiteral("1")},
        {"SQLServer", QStringLiteral("localhost")},
        {"SQLDatabaseName", server},
        {"SQLUser", QStringLiteral("kasse")},
        {"SQLPWD", InstallationSecret::Protect(QStringLiteral("ge;heim"))},
        {"SQLTrustedConnection", QStringLiteral("0")},
    };
    for (const auto &k : keys)
        gSystem->WriteProfileString(section, QLatin1String(k.key), k.value, global);
    // useServer has switched this on already; resetting it makes the check below prove that the
    // value came from the file.
    gUseGutscheinServer = false;
    LoadGlobalConfig();

    EXPECT_TRUE(gUseGutscheinServer);
    EXPECT_TRUE(GutscheinServerConnectionString().endsWith(QStringLiteral(";Uid=kasse;Pwd={ge;heim};")));
    // Looks at the raw entry in the file, in which no piece of the clear password may be readable.
    EXPECT_FALSE(gSystem->ReadProfileString(section, QStringLiteral("SQLPWD"), global).contains(QStringLiteral("heim")));
    EXPECT_TRUE(OpenGutscheinServer(false));
    // The server's table is empty here, so counting starts at 1.
    EXPECT_EQ(GetNewGutscheinID(), 1);
}

} // namespace
