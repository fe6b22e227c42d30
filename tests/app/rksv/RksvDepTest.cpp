/*
 * Checks how signed records travel from the outbox table tbDEPAusgang in the main database to
 * tbDEP in the register's own file, and when that file is refused. A sale is signed inside a
 * transaction on gConnection, so its record waits in the outbox until a commit and a later move.
 * The later tests bring the DEP file into a chosen state, build a new unit with makeUnit() and
 * read DEPIsOpen(), DEPFailure() and the row counts. Edits to the file go through a second
 * connection from dep(), which is closed before the next unit opens it.
 */
#include "RksvFixture.h"
#include "common/Globals.h"

#include <Connection.h>
#include <DatabaseFile.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <gtest/gtest.h>

#include <QFile>

using namespace rksvtest;

namespace {

class RksvDepTest : public RksvFixture
{
protected:
    // The table name is pasted into the SQL text, as a table name cannot be a query parameter, so
    // pass fixed names.
    qint64 count(ado::Connection &connection, const QString &table) const
    {
        const auto rows = connection.Execute(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        return rows->Fields(0).Value().toLongLong();
    }
    // Reaches the DEP file past the unit, so a test sees and changes what is really stored. The
    // caller closes the connection.
    std::shared_ptr<ado::Connection> dep() const
    {
        auto connection = std::make_shared<ado::Connection>(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                                            + depPath());
        connection->Open();
        return connection;
    }
    // A register started afresh with its start receipt and a sale signed and committed whose
    // record still waits in the outbox (the station ended before the move).
    void freshRegisterWithWaitingSale()
    {
        // The old unit goes before its file is deleted, since an open database file may not be
        // removable. The outbox is emptied too: a record left there would belong to the deleted
        // chain and wait to be moved into the new one.
        unit.reset();
        QFile::remove(depPath());
        gConnection->Execute(QStringLiteral("DELETE FROM tbDEPAusgang"));
        unit = makeUnit();
        // A failed ASSERT in this helper ends the helper, not the test that called it.
        ASSERT_EQ(unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")), QString());
        ado::TransactionGuard guard(*gConnection);
        ASSERT_EQ(unit->CreateBelegFromBuchung(
                      buchung(QDate(2026, 3, 2), QTime(9, 0, 0), QStringLiteral("BAR"), {{"4,20", 20, "1"}}), false,
                      QString(), QString()),
                  QString());
        // Without the commit the guard would take the record back and nothing would wait.
        // MoveOutbox() is not called, so the sale stays in the outbox as number 2, behind start
        // receipt 1.
        guard.commit();
    }
};

} // namespace

TEST_F(RksvDepTest, ARolledBackBookingLeavesNoRecord)
{
    {
        ado::TransactionGuard guard(*gConnection);
        ASSERT_EQ(unit->CreateBelegFromBuchung(
                      buchung(QDate(2026, 3, 2), QTime(9, 0, 0), QStringLiteral("BAR"), {{"4,20", 20, "1"}}), false,
                      QString(), QString()),
                  QString());
        EXPECT_EQ(unit->Records().size(), 2) << "the booking's connection sees its own record";
    }
    // The guard went out of scope uncommitted, so the outbox row is gone and the move finds
    // nothing. The start receipt from the fixture is the one record left.
    unit->MoveOutbox();
    EXPECT_EQ(unit->Records().size(), 1);
    EXPECT_EQ(count(*gConnection, QStringLiteral("tbDEPAusgang")), 0);
}

TEST_F(RksvDepTest, WaitingRecordsReachTheDepOnceInEveryOutboxState)
{
    struct Case
    {
        const char *name;
        std::function<void(ado::Connection &dep, const DEPSatz &waiting)> arrange;
        bool opens;
    };
    const Case cases[] = {
        {"not moved", [](ado::Connection &, const DEPSatz &) {}, true},
        {"moved but not deleted",
         [](ado::Connection &dep, const DEPSatz &waiting) {
             // Same number and same DEPCode as the waiting record: it arrived, but its outbox copy
             // is still there. The next start has to recognise it, which leaves two rows in tbDEP
             // and not three.
             dep.Execute(QStringLiteral("INSERT INTO tbDEP (Datum, RSVK_BelegTyp, RSVK_KassenID, RSVK_BelegNr, "
                                        "RSVK_DEPCode, RSVK_Umsatz) VALUES (?, 'BB', ?, 2, ?, 4.2)"),
                         {waiting.Datum, KassenId, waiting.DEPCode});
         },
         true},
        {"conflicting",
         [](ado::Connection &dep, const DEPSatz &) {
             // Number 2 is taken by a different DEPCode, so the waiting sale cannot take its place
             // in the chain. The DEP must stay closed and the outbox must keep its row.
             dep.Execute(QStringLiteral("INSERT INTO tbDEP (RSVK_BelegTyp, RSVK_KassenID, RSVK_BelegNr, "
                                        "RSVK_DEPCode) VALUES ('BB', ?, 2, 'ein anderer Datensatz')"),
                         {KassenId});
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRegisterWithWaitingSale();
        EXPECT_EQ(count(*gConnection, QStringLiteral("tbDEPAusgang")), 1);
        {
            auto connection = dep();
            // Records() includes what still waits, so last() is the sale, which tbDEP does not
            // hold yet.
            c.arrange(*connection, unit->Records().last());
            connection->Close();
        }

        // The test does not call MoveOutbox() here: the move has to happen while makeUnit() opens
        // the DEP.
        unit = makeUnit();
        EXPECT_EQ(unit->DEPIsOpen(), c.opens);
        auto connection = dep();
        if (c.opens) {
            EXPECT_EQ(count(*gConnection, QStringLiteral("tbDEPAusgang")), 0);
            EXPECT_EQ(count(*connection, QStringLiteral("tbDEP")), 2);
            EXPECT_TRUE(unit->StartBelegExist());
        } else {
            EXPECT_TRUE(unit->DEPFailure().contains(QStringLiteral("Signaturkette ist unterbrochen")));
            EXPECT_EQ(count(*gConnection, QStringLiteral("tbDEPAusgang")), 1) << "nothing is lost";
        }
        connection->Close();
    }
}

TEST_F(RksvDepTest, ADamagedDepIsNotContinued)
{
    struct Case
    {
        const char *name;
        const char *sql; // run on the DEP before it is opened again
        const char *reason;
    };
    // Starting from the numbers 1 and 2, the statements leave 1 and 3, then 1 and 2 with no
    // signature on 2, then 11 and 12.
    const Case cases[] = {
        {"gap", "UPDATE tbDEP SET RSVK_BelegNr = 3 WHERE RSVK_BelegNr = 2", "lückenlos"},
        {"last record unsigned", "UPDATE tbDEP SET RSVK_DEPCode = NULL WHERE RSVK_BelegNr = 2", "signierter Datensatz"},
        {"first number not 1", "UPDATE tbDEP SET RSVK_BelegNr = RSVK_BelegNr + 10", "lückenlos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshRegisterWithWaitingSale();
        // The sale has to be in tbDEP first, or the statements for number 2 would match no row and
        // the DEP would stay intact.
        unit->MoveOutbox();
        unit.reset();
        auto connection = dep();
        connection->Execute(QString::fromLatin1(c.sql));
        connection->Close();

        unit = makeUnit();
        EXPECT_FALSE(unit->DEPIsOpen());
        EXPECT_TRUE(unit->DEPFailure().contains(QString::fromUtf8(c.reason))) << unit->DEPFailure().toStdString();
        // Nothing is signed onto a damaged DEP.
        ado::TransactionGuard guard(*gConnection);
        // A non-empty answer is the refusal. The guard is not committed, so the booking that
        // buchung() inserts here is undone at the end of the round.
        EXPECT_FALSE(unit->CreateBelegFromBuchung(
                         buchung(QDate(2026, 3, 3), QTime(9, 0, 0), QStringLiteral("BAR"), {{"1,00", 20, "1"}}), false,
                         QString(), QString())
                         .isEmpty());
    }

    // A file that is no database.
    unit.reset();
    QFile::remove(depPath());
    QFile file(depPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    unit = makeUnit();
    EXPECT_FALSE(unit->DEPIsOpen());
    EXPECT_FALSE(unit->DEPFailure().isEmpty());
}

TEST_F(RksvDepTest, AnOlderDepGetsTheNewLayoutInOneStep)
{
    unit.reset();
    QFile::remove(depPath());
    // This layout has no tbDEPZertifikat and no unique index over register and number. The table
    // is empty, so the unit must open it without finding a start receipt.
    ado::createDatabase(depPath(),
                        QStringLiteral("CREATE TABLE tbDEP (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME, Zeit DATETIME, "
                                       "BelegNr LONG DEFAULT 0, RSVK_BelegTyp VARCHAR(2), RSVK_BelegMonat LONG, "
                                       "RSVK_BelegJahr LONG, RSVK_KassenID VARCHAR(50), RSVK_BelegNr LONG, "
                                       "RSVK_DEPCode MEMO, RSVK_Betrag_Normal DOUBLE, RSVK_Betrag_Ermaessigt1 DOUBLE, "
                                       "RSVK_Betrag_Ermaessigt2 DOUBLE, RSVK_Betrag_Null DOUBLE, "
                                       "RSVK_Betrag_Besonders DOUBLE, RSVK_Umsatz DOUBLE);"));
    unit = makeUnit();
    ASSERT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
    EXPECT_FALSE(unit->StartBelegExist());
    ASSERT_EQ(unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")), QString());
    // The start receipt took number 1, so the insert below repeats an existing pair of register
    // and number and has to fail.
    auto connection = dep();
    EXPECT_EQ(count(*connection, QStringLiteral("tbDEPZertifikat")), 1);
    // The unique number per register now holds.
    EXPECT_THROW(connection->Execute(QStringLiteral("INSERT INTO tbDEP (RSVK_KassenID, RSVK_BelegNr) VALUES (?, 1)"),
                                     {KassenId}),
                 std::exception);
    connection->Close();
}
