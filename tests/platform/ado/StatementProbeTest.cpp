// The test-only statement probe: it hears every statement a connection runs to its end, in
// order, including a recordset's row writes and the transaction's begin and commit, and
// nothing once removed.
#include "AdoTestSupport.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <StatementProbe.h>
#include <TransactionGuard.h>

#include <TestEnvironment.h>

#include <QFileInfo>
#include <QStringList>

#include <utility>

#include <gtest/gtest.h>

namespace {

// The probe is set without naming a connection, so one list collects the statements of whichever
// connection runs them; the ODBC test below relies on that. The list, the database file and the
// connection are new for each test.
class StatementProbeTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
        adotest::makeDatabase(path, adotest::ArtikelSchema);
        conn = adotest::openJet(path);
        // Set only after the database is built and opened, so the list starts empty and the first
        // test can expect BEGIN at index 0. simplified() folds line breaks and runs of spaces,
        // which keeps the prefix and equality checks independent of how a statement is laid out.
        ado::Internal::SetStatementProbe([this](const QString &sql) { heard << sql.simplified(); });
    }
    // The probe holds this fixture's address and would outlive it, so it must go before the
    // fixture is destroyed. An empty function removes it.
    void TearDown() override { ado::Internal::SetStatementProbe({}); }

    // The index of the first statement heard from `from` on that starts with prefix; -1 if none.
    int indexOf(const QString &prefix, int from = 0) const
    {
        // A start at or past the end skips the loop and gives -1.
        for (int i = from; i < heard.size(); ++i) {
            if (heard[i].startsWith(prefix, Qt::CaseInsensitive))
                return i;
        }
        return -1;
    }

    QString path;
    std::shared_ptr<ado::Connection> conn;
    QStringList heard;
};

TEST_F(StatementProbeTest, HearsEveryStatementOfABookingInOrder)
{
    {
        ado::TransactionGuard booking(*conn);
        conn->Execute(QStringLiteral("UPDATE tbArtikel SET Bestand=Bestand-1 WHERE EAN=?;"), {QStringLiteral("4001")});
        auto rs = std::make_shared<ado::Recordset>();
        // The SELECT only supplies a recordset to add to; the INSERT expected below is sent by
        // Update().
        rs->Open(QStringLiteral("SELECT * FROM tbArtikel WHERE ID=0;"), conn, ado::adOpenDynamic, ado::adLockOptimistic);
        rs->AddNew();
        rs->Fields(QStringLiteral("EAN")).setValue(QStringLiteral("9999"));
        rs->Update();
        booking.commit();
    }
    const int begin = indexOf(QStringLiteral("BEGIN"));
    // Each search starts behind the previous hit, so the indexes can only rise if the statements
    // came in this order. A missing UPDATE gives -1, and EXPECT_GT(-1, 0) fails. Other statements
    // may lie between; only BEGIN and COMMIT are pinned to the first and last place.
    const int update = indexOf(QStringLiteral("UPDATE"), begin + 1);
    const int select = indexOf(QStringLiteral("SELECT"), update + 1);
    const int insert = indexOf(QStringLiteral("INSERT INTO"), select + 1);
    const int commit = indexOf(QStringLiteral("COMMIT"), insert + 1);
    EXPECT_EQ(begin, 0) << heard.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(update, begin);
    EXPECT_GT(select, update);
    EXPECT_GT(insert, select);
    EXPECT_EQ(commit, heard.size() - 1) << heard.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StatementProbeTest, HearsTheRollbackButNoFailedStatementAndNothingOnceRemoved)
{
    {
        ado::TransactionGuard booking(*conn);
        // The same INSERT with '4711' succeeds further down, so it is the value '4001' that is
        // refused. The guard then leaves its scope without commit() and rolls back.
        EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN) VALUES ('4001');")), platform::Error);
    }
    // ASSERT, because the next lines index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(heard.size(), 2) << heard.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(heard[0].startsWith(QStringLiteral("BEGIN")));
    EXPECT_EQ(heard[1], QStringLiteral("ROLLBACK"));

    // A probe may end the process after the k-th statement: a statement it hears outside a
    // transaction is already in the database for everyone.
    auto other = adotest::openJet(path);
    bool inside = false;
    ado::Internal::SetStatementProbe([&](const QString &) {
        // The query on the other connection is heard too and calls this probe again. The flag ends
        // that inner call at once; without it the probe would call itself without end.
        if (std::exchange(inside, true))
            return;
        // A separate connection counts the row, so "1" can only appear if the INSERT is already
        // visible outside conn when the probe runs.
        heard << other->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN='4711';"))->Fields(0).Value().toString();
        inside = false;
    });
    heard.clear();
    conn->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN) VALUES ('4711');"));
    ado::Internal::SetStatementProbe({});
    EXPECT_EQ(heard, QStringList{QStringLiteral("1")});

    heard.clear();
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(StatementProbeTest, HearsTheStatementsOfAnOdbcConnection)
{
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    if (!QFileInfo::exists(driver))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    // The driver is a static setting shared by all connections, so the old value is kept and put
    // back as soon as Open() is done.
    const QString previous = ado::Connection::sqlServerDriver();
    ado::Connection::setSqlServerDriver(driver);
    auto server = std::make_shared<ado::Connection>();
    server->Open(QStringLiteral("Driver={SQL Server};Server=localhost;Database=%1;Uid=kasse;Pwd=geheim;").arg(path));
    ado::Connection::setSqlServerDriver(previous);
    // Drops whatever opening the connection let the probe hear, since the list is compared whole
    // below.
    heard.clear();
    {
        ado::TransactionGuard booking(*server);
        server->Execute(QStringLiteral("UPDATE tbArtikel SET Bestand=Bestand-1 WHERE EAN=?;"), {QStringLiteral("4001")});
        booking.commit();
    }
    {
        ado::TransactionGuard booking(*server);
        server->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
    }
    // The first guard commits, the second is left without commit() and rolls back. The UPDATE is
    // heard with its placeholder, not with the bound value 4001.
    EXPECT_EQ(heard, (QStringList{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("UPDATE tbArtikel SET Bestand=Bestand-1 WHERE EAN=?;"),
                                  QStringLiteral("COMMIT"), QStringLiteral("BEGIN TRANSACTION"),
                                  QStringLiteral("DELETE FROM tbArtikel;"), QStringLiteral("ROLLBACK")}));
}

} // namespace
