#include "TestEnvironment.h"

#include <Connection.h>
#include <Error.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <Recordset.h>
#include <SuchStrukturPflege.h>
#include <SuchStrukturSql.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

namespace SuchStruktur = VyxRegeln::SuchStruktur;

// Two databases with the same articles and the article search structure: one run writes both
// alike, the one row by row under the structure's triggers, the other kept in bulk.
class SuchStrukturPflegeTest : public vyxtest::TempFolderTest
{
protected:
    // The structure is built by build, by default whole in one go.
    std::shared_ptr<ado::Connection> company(const QString &name,
                                             const std::function<void(ado::Connection &)> &build = {})
    {
        const QString path = env.path(name + QStringLiteral(".mdb"));
        ado::createDatabase(path, QStringLiteral(
            "CREATE TABLE tbArtikel (EAN VARCHAR(30) NOT NULL PRIMARY KEY, WarenGruppe VARCHAR(50), "
            "Bezeichnung VARCHAR(100), LangText MEMO, Zusatz1 VARCHAR(50), Zusatz2 VARCHAR(50), Zusatz3 VARCHAR(50), "
            "ScanCodes MEMO, Konto VARCHAR(30), VKPreis1 DOUBLE);"));
        auto db = std::make_shared<ado::Connection>();
        db->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
        for (int i = 1; i <= 40; ++i)
            db->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, LangText, Zusatz1, "
                                       "ScanCodes, VKPreis1) VALUES (?, ?, ?, ?, ?, ?, 1);"),
                        {QStringLiteral("A%1").arg(i), QStringLiteral("Gruppe %1").arg(i % 3),
                         QStringLiteral("ÄPFEL Straße %1").arg(i),
                         i % 5 ? ado::Variant(QStringLiteral("Große MÜSLI-Packung")) : ado::Variant::null(),
                         QStringLiteral("Bühl"),
                         i % 2 ? QStringLiteral("40000000%1#AB-CD-%1").arg(i, 4, 10, QLatin1Char('0')) : QString()});
        // A gap in the rowids, as deleted articles leave them.
        db->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN IN ('A7', 'A8', 'A21');"));
        if (build) {
            build(*db);
        } else {
            SuchStruktur::Einrichten(*db, ArtikelSucheSql);
            EXPECT_TRUE(SuchStruktur::Vorhanden(*db, ArtikelSucheSql));
        }
        return db;
    }

    // Every row of the structure's two tables, the search table's settings (a bulk fill leaves
    // none of its own behind), and the connection's temporary objects.
    static QStringList structure(ado::Connection &db)
    {
        QStringList lines;
        for (const char *sql : {"SELECT rowid, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3 "
                                "FROM vyx_ArtikelSuche ORDER BY rowid;",
                                "SELECT Teil, Artikel FROM vyx_ArtikelScanCodes ORDER BY Artikel, Teil;",
                                "SELECT k, v FROM vyx_ArtikelSuche_config ORDER BY k;",
                                "SELECT type, name FROM sqlite_temp_master;"}) {
            const auto rs = db.Execute(QString::fromLatin1(sql));
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                QStringList cells;
                for (int c = 0; c < rs->Fields().Count(); ++c)
                    cells << (rs->Fields(c).Value().isNull() ? QStringLiteral("<null>") : rs->Fields(c).Value().toString());
                lines << cells.join(u'|');
            }
        }
        return lines;
    }

    // The run: the highest row deleted and its rowid taken again by a new article, new articles,
    // changed texts and scan codes, a price alone, deletions, a new article changed and one
    // deleted, and a savepoint of all of these rolled back.
    static void run(ado::Connection &db)
    {
        const auto neu = [&](const QString &ean, const QString &name, const QString &codes) {
            db.Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, Zusatz3, ScanCodes) VALUES (?, ?, ?, ?);"),
                       {ean, name, QStringLiteral("50%_Rabatt"), codes});
        };
        db.Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN='A40';"));
        for (int i = 1; i <= 30; ++i)
            neu(QStringLiteral("N%1").arg(i), QStringLiteral("O'Neill KÄSE %1").arg(i),
                i % 3 ? QStringLiteral("2100000%1#12345678#kurz").arg(i, 6, 10, QLatin1Char('0')) : QString());
        db.Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Neu ' || EAN, ScanCodes='9900000000' || EAN "
                                  "WHERE EAN IN ('A1', 'A2', 'A7');"));
        db.Execute(QStringLiteral("UPDATE tbArtikel SET ScanCodes=NULL WHERE EAN='A3';"));
        db.Execute(QStringLiteral("UPDATE tbArtikel SET VKPreis1=2 WHERE EAN IN ('A4', 'A5');"));
        db.Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN IN ('A9', 'N30');"));
        neu(QStringLiteral("N31"), QStringLiteral("Zwetschge"), QStringLiteral("31000000#31000001"));
        db.Execute(QStringLiteral("UPDATE tbArtikel SET LangText='Später geändert', ScanCodes='77777777' WHERE EAN='N2';"));
        db.Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN='N3';"));
        db.BeginTrans();
        neu(QStringLiteral("X1"), QStringLiteral("Verworfen"), QStringLiteral("88888888"));
        db.Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Verworfen', ScanCodes='66666666' WHERE EAN IN ('A11', 'N4');"));
        db.Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN IN ('A13', 'N5');"));
        db.RollbackTrans();
    }

    // Single writes after the run, as the triggers keep them.
    static void afterwards(ado::Connection &db)
    {
        db.Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, ScanCodes) VALUES ('Z', 'Danach', '55555555');"));
        db.Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Wieder', ScanCodes='44444444#x' WHERE EAN IN ('A2', 'N1');"));
        db.Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN IN ('A15', 'N6');"));
    }
};

// A run kept in bulk leaves the structure row for row as the triggers leave it, whether the run
// commits or rolls back; afterwards the triggers are back and no noting trigger is left.
TEST_F(SuchStrukturPflegeTest, ABulkRunLeavesTheStructureAsItsTriggersWould)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        const auto triggers = company(QStringLiteral("zeilenweise%1").arg(commit));
        const auto bulk = company(QStringLiteral("sammel%1").arg(commit));
        const QStringList before = structure(*bulk);
        ASSERT_EQ(structure(*triggers), before);

        triggers->BeginTrans();
        run(*triggers);
        bulk->BeginTrans();
        SuchStruktur::SammelPflege pflege(*bulk, SuchStruktur::ArtikelSuche());
        run(*bulk);
        if (commit) {
            pflege.Nachfuehren();
            triggers->CommitTrans();
            bulk->CommitTrans();
        } else {
            triggers->RollbackTrans();
            bulk->RollbackTrans();
        }
        EXPECT_EQ(structure(*bulk), structure(*triggers));
        EXPECT_EQ(structure(*bulk) == before, !commit);
        EXPECT_TRUE(SuchStruktur::Vorhanden(*bulk, ArtikelSucheSql));
        bulk->Execute(QStringLiteral("INSERT INTO vyx_ArtikelSuche (vyx_ArtikelSuche) VALUES ('integrity-check');"));

        afterwards(*triggers);
        afterwards(*bulk);
        EXPECT_EQ(structure(*bulk), structure(*triggers));
    }
}

// Built in batches, the structure is the one built in one go, the triggers keep it in step
// afterwards alike, and the progress is told after each batch; a failure told by the progress
// leaves the database without any part of the structure, as before.
TEST_F(SuchStrukturPflegeTest, BuiltInBatchesTheStructureIsTheOneBuiltWhole)
{
    const auto whole = company(QStringLiteral("ganz"));
    std::vector<std::pair<qint64, qint64>> steps;
    const auto batched = company(QStringLiteral("schritte"), [&](ado::Connection &db) {
        SuchStruktur::Einrichten(db, SuchStruktur::ArtikelSuche(), 15,
                                 [&](qint64 fertig, qint64 gesamt) { steps.emplace_back(fertig, gesamt); });
    });
    EXPECT_EQ(steps, (std::vector<std::pair<qint64, qint64>>{{15, 37}, {30, 37}, {37, 37}}));
    EXPECT_TRUE(SuchStruktur::Vorhanden(*batched, ArtikelSucheSql));
    EXPECT_EQ(structure(*batched), structure(*whole));
    run(*whole);
    run(*batched);
    afterwards(*whole);
    afterwards(*batched);
    EXPECT_EQ(structure(*batched), structure(*whole));

    // Standing whole, it is left alone.
    steps.clear();
    SuchStruktur::Einrichten(*batched, SuchStruktur::ArtikelSuche(), 15,
                             [&](qint64 fertig, qint64 gesamt) { steps.emplace_back(fertig, gesamt); });
    EXPECT_TRUE(steps.empty());

    // A progress that throws (the window closed) rolls the whole build back.
    const auto broken = company(QStringLiteral("abgebrochen"), [](ado::Connection &) {});
    ASSERT_FALSE(SuchStruktur::Vorhanden(*broken, ArtikelSucheSql));
    EXPECT_THROW(SuchStruktur::Einrichten(*broken, SuchStruktur::ArtikelSuche(), 15,
                                          [](qint64 fertig, qint64) {
                                              if (fertig > 15)
                                                  throw platform::Error(5, QStringLiteral("Test"), QStringLiteral("Abbruch"));
                                          }),
                 platform::Error);
    for (const char *sql : {"SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'vyx%';",
                            "SELECT COUNT(*) FROM sqlite_temp_master;"}) {
        const auto rs = broken->Execute(QString::fromLatin1(sql));
        EXPECT_EQ(rs->Fields(0).Value().toInt(), 0) << sql;
    }
}

// The triggers go and come back in one transaction: the bulk upkeep starts only in the run's
// transaction itself and ends on that level. Started outside a transaction or in a savepoint,
// or ended in a savepoint, it refuses and changes nothing; the run can then end it where it
// began, and the triggers stay with the commit.
TEST_F(SuchStrukturPflegeTest, TheBulkUpkeepRefusesWhereASavepointCouldUndoTheTriggersReturn)
{
    const auto triggers = company(QStringLiteral("zeilenweise"));
    const auto bulk = company(QStringLiteral("sammel"));
    const QStringList before = structure(*bulk);
    const auto triggerCount = [&] {
        const auto rs = bulk->Execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='trigger';"));
        return rs->Fields(0).Value().toInt();
    };
    const int count = triggerCount();
    ASSERT_GT(count, 0);

    EXPECT_THROW(SuchStruktur::SammelPflege(*bulk, SuchStruktur::ArtikelSuche()), platform::Error);
    bulk->BeginTrans();
    bulk->BeginTrans();
    EXPECT_THROW(SuchStruktur::SammelPflege(*bulk, SuchStruktur::ArtikelSuche()), platform::Error);
    bulk->RollbackTrans();
    EXPECT_EQ(triggerCount(), count);
    EXPECT_EQ(structure(*bulk), before);

    // Ended in a savepoint that is then rolled back: refused; ended again on the run's level.
    triggers->BeginTrans();
    run(*triggers);
    SuchStruktur::SammelPflege pflege(*bulk, SuchStruktur::ArtikelSuche());
    run(*bulk);
    bulk->BeginTrans();
    EXPECT_THROW(pflege.Nachfuehren(), platform::Error);
    bulk->RollbackTrans();
    pflege.Nachfuehren();
    triggers->CommitTrans();
    bulk->CommitTrans();
    EXPECT_EQ(triggerCount(), count);
    EXPECT_TRUE(SuchStruktur::Vorhanden(*bulk, ArtikelSucheSql));
    EXPECT_EQ(structure(*bulk), structure(*triggers));
    afterwards(*triggers);
    afterwards(*bulk);
    EXPECT_EQ(structure(*bulk), structure(*triggers));
}

} // namespace
