/*
 * Checks which statements RunDriver sends, and in which order, without a SQL Server. SetUp makes a
 * small Jet database with closings and bookings around March 2026 and puts it with that period
 * into the shared context; the test then adds a RecordingTarget and runs the line that lineOf
 * finds by table name. The recorded list shows the delete, the identity switch and the rows in
 * sequence, and a refused row shows what the driver still sends after an error.
 */
#include "transfer/TransferDrivers.h"

#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <TestEnvironment.h>

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace Transfer;

// A SQL Server target that only records what it is sent; it refuses the insert number
// refuseInsert (1-based) when set.
class RecordingTarget final : public TransferTarget
{
public:
    explicit RecordingTarget(bool sqlServer) : m_sqlServer(sqlServer) {}
    void execute(const QString &sql, const ado::ParameterList &params) override
    {
        const bool insert = sql.startsWith(QStringLiteral("INSERT"));
        // A row is recorded as its number of parameters, so the expected lists need no values:
        // "INSERT 28" is a row sent with 28 parameters.
        sent << (insert ? QStringLiteral("INSERT %1").arg(params.size()) : sql);
        // The row is recorded before it is refused, so a refused second row still shows as the
        // second INSERT in the list. The count is raised first and starts at 1, so refuseInsert 0
        // refuses nothing.
        if (insert && ++inserts == refuseInsert)
            throw platform::Error(-2147217900, QStringLiteral("SQL Server"), QStringLiteral("abgelehnt"));
    }
    bool isSqlServer() const override { return m_sqlServer; }

    QStringList sent;
    int inserts = 0;
    int refuseInsert = 0;

private:
    bool m_sqlServer;
};

// Gives the index that RunDriver expects, or -1 when no line has this target table; the names must
// agree in letter case.
int lineOf(const char *table)
{
    const auto &lines = DriverTable();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (QLatin1String(lines[i].targetTable) == QLatin1String(table))
            return int(i);
    }
    return -1;
}

class TransferDriversTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        // The source tables hold the columns their row copies read, and a date column each
        // for the period.
        QString sql;
        for (const char *table : {"tbKassenAbschluss", "tbBuchung"}) {
            const DriverLine &line = DriverTable().at(size_t(lineOf(table)));
            QStringList columns;
            for (const CopyColumn &column : line.rowCopy().columns)
                columns << QString::fromLatin1(column.name) + QStringLiteral(" VARCHAR(50)");
            sql += QStringLiteral("CREATE TABLE %1 (%2);").arg(QString::fromLatin1(table), columns.join(u','));
        }
        // Both closings and the bookings 10 and 11 lie in the period, 12 one day after it. Booking
        // 11, one second before midnight, is lost if the end is compared as 2026-03-31 00:00.
        sql += "INSERT INTO tbKassenAbschluss (AbschlussID, StartDatum) VALUES (1, '2026-03-01');"
               "INSERT INTO tbKassenAbschluss (AbschlussID, StartDatum) VALUES (2, '2026-03-02');"
               "INSERT INTO tbBuchung (BuchungID, Datum) VALUES (10, '2026-03-01');"
               "INSERT INTO tbBuchung (BuchungID, Datum) VALUES (11, '2026-03-31 23:59:59');"
               "INSERT INTO tbBuchung (BuchungID, Datum) VALUES (12, '2026-04-01');";
        const QString path = env.path(QStringLiteral("quelle.mdb"));
        ado::createDatabase(path, sql);
        source = std::make_shared<ado::Connection>(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Read;").arg(path));
        source->Open();
        context.source = source;
        context.von = QDate(2026, 3, 1);
        context.bis = QDate(2026, 3, 31);
    }

    std::shared_ptr<ado::Connection> source;
    DriverContext context;
};

TEST_F(TransferDriversTest, IdentityInsertIsOnOnlyAroundTheRowsOfClosingsAndHeads)
{
    struct Case
    {
        const char *table;
        bool sqlServer;
        int refuse;
        QStringList sent;
    };
    // The second case refuses row 2 and still expects the identity switched OFF at the end; the
    // third is no SQL Server and must get no SET statement.
    const Case cases[] = {
        {"tbKassenAbschluss", true, 0,
         {"DELETE FROM tbKassenAbschluss;", "SET IDENTITY_INSERT tbKassenAbschluss ON", "INSERT 28", "INSERT 28",
          "SET IDENTITY_INSERT tbKassenAbschluss OFF "}},
        {"tbBuchung", true, 2,
         {"DELETE FROM tbBuchung;", "SET IDENTITY_INSERT tbBuchung ON ", "INSERT 66", "INSERT 66",
          "SET IDENTITY_INSERT tbBuchung OFF "}},
        {"tbBuchung", false, 0, {"DELETE FROM tbBuchung;", "INSERT 66", "INSERT 66"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << c.sqlServer << c.refuse);
        RecordingTarget target(c.sqlServer);
        target.refuseInsert = c.refuse;
        // The context holds a bare pointer to this round's target, so it is set anew in each
        // round.
        context.target = &target;
        if (c.refuse) {
            try {
                RunDriver(lineOf(c.table), context);
                ADD_FAILURE() << "the refused row passed";
            } catch (const TransferFailure &failure) {
                EXPECT_EQ(failure.description(), QStringLiteral("abgelehnt"));
                // The total is 2 although the table holds three bookings, because booking 12 is
                // outside the period and is not counted.
                EXPECT_EQ(failure.progressText(), QStringLiteral("Importiere Buchungen 2 von 2..."));
                EXPECT_EQ(failure.rowKey(), QStringLiteral("BuchungID: 11"));
            }
        } else {
            RunDriver(lineOf(c.table), context);
        }
        EXPECT_EQ(target.sent, c.sent);
    }
}

TEST_F(TransferDriversTest, AnEmptyPeriodEmptiesTheTableAndSwitchesTheIdentityBackOff)
{
    RecordingTarget target(true);
    context.target = &target;
    // The start lies after the end, so no row can fit the period.
    context.von = QDate(2027, 1, 1);
    context.bis = QDate(2026, 1, 1);
    QStringList texts;
    context.progress = [&texts](const QString &text, long, long) { texts << text; };
    RunDriver(lineOf("tbKassenAbschluss"), context);
    EXPECT_EQ(target.sent, (QStringList{"DELETE FROM tbKassenAbschluss;", "SET IDENTITY_INSERT tbKassenAbschluss ON",
                                        "SET IDENTITY_INSERT tbKassenAbschluss OFF "}));
    EXPECT_EQ(texts, (QStringList{"Lösche Zieltabelle...", "Importiere Kassenabschlüsse..."}));
}

TEST_F(TransferDriversTest, TheSourceVersionIsZeroWhenTheCompanyRowCannotBeRead)
{
    // SetUp creates no tbFirmenDaten in this source, so reading the version must end in 0 and not
    // in an exception.
    EXPECT_EQ(CheckSourceVersion(*source), 0);
}

} // namespace
