#include "ImportFixture.h"

#include "common/Globals.h"

#include <CSystem.h>
#include <Connection.h>
#include <ImportFile.h>
#include <ImportRun.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <random>

namespace importtest {

namespace {

constexpr char FileVariable[] = "VYX_IMPORT_CHILD_FILE";
constexpr char FirmaVariable[] = "VYX_IMPORT_CHILD_FIRMA";
constexpr char DatabaseVariable[] = "VYX_IMPORT_CHILD_DATABASE";
constexpr int Rows = 20000;
constexpr int Every = 50;

ArticleOptions killOptions()
{
    ArticleOptions o;
    o.fullSteuerSatz = 19;
    o.halfSteuerSatz = 7;
    o.maschine = QStringLiteral("KASSE1");
    o.personalNr = 7;
    o.personalName = QStringLiteral("kasse7");
    o.lieferantUpdate = true;
    o.lieferantNr = 1;
    o.ekBrutto = true;
    o.vkBrutto = true;
    o.istBestandUpdate = true;
    return o;
}

// The whole Finish run of the file on the connection; beforeRow as RunImport takes it.
RunOutcome runFile(const std::shared_ptr<ado::Connection> &connection, const QString &file,
                   const std::function<void(int)> &beforeRow = {})
{
    const ImportFileOutcome read = ReadImportFile(file, 1);
    const Mapping mapping = BuildMapping(gSettingsConnection, ArticleMappingRequest(true, false, false), read.data.columns);
    const PrepareOutcome prepared = PrepareArticles(read.data, mapping, killOptions());
    ArticleWriter writer(connection, killOptions(), mapping);
    return RunImport(*connection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); }, {}, beforeRow);
}

} // namespace

// The child's part; skipped when the test program runs as itself.
TEST(DataConnectorChild, Run)
{
    const QString file = qEnvironmentVariable(FileVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "only runs as the child process of a test";
    gSystem = std::make_shared<VyxUtils::CSystem>();
    firmatest::openStation(qEnvironmentVariable(FirmaVariable), qEnvironmentVariable(DatabaseVariable));
    gSettingsConnection = std::make_shared<ado::Connection>();
    gSettingsConnection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gFirmenPath +
                              QStringLiteral("Settings.mdb"));
    SayLine("RUN");
    const RunOutcome run = runFile(gConnection, file, [](int index) {
        if (index % Every == 0)
            SayLine("ROW " + QByteArray::number(index));
    });
    SayLine(run.aborted ? "ABORTED" : "COMMITTED");
}

class ImportKillTest : public ImportTest
{
protected:
    // Articles, supplier rows and protocol rows of a database file, as the sqlite3 shell reads them.
    static QStringList state(const QString &database, const char *sql)
    {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"),
                                                  QStringLiteral(".load ") + gAppPath + QStringLiteral("VyxJetSqlite"),
                                                  database, QString::fromLatin1(sql)});
        EXPECT_TRUE(process.waitForFinished(120000));
        return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    static QStringList everything(const QString &database)
    {
        QStringList all;
        all << state(database, "SELECT EAN, Bezeichnung, EKPreis, VKPreis1, IstBestand FROM tbArtikel ORDER BY EAN;");
        all << state(database, "SELECT EAN, LieferantNr, BestellNr, EKPreis FROM tbArtikelLieferanten ORDER BY EAN;");
        all << state(database, "SELECT EAN, Aktion, Menge, OldBestand, NewBestand FROM tbArtikelLagerProtokoll "
                               "ORDER BY EAN, ID;");
        all << state(database, "SELECT EAN, EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1 FROM tbArtikelPreisProtokoll "
                               "ORDER BY EAN, ID;");
        return all;
    }
};

// A Finish run over 20,000 articles (half of them existing, supplier choice on, both gross
// options, stock changing) killed at a random row: everything of the run or nothing stays, the
// database is sound, and importing the file again gives what an uninterrupted run gives.
TEST_F(ImportKillTest, AKilledRunLeavesAllOrNothing)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A');"));
    QStringList lines{"EAN;Bezeichnung;BestellNr;EKPreis;VKPreis1;IstBestand;SteuerSatz"};
    for (int i = 0; i < Rows; ++i)
        lines << QStringLiteral("K%1;Artikel %1;B%1;%2;%3;%4;19").arg(i).arg(1 + i % 7).arg(2 + i % 11).arg(i % 13);
    const QString file = csv(QStringLiteral("kill.csv"), lines);
    // Half of the articles exist.
    gConnection->BeginTrans();
    for (int i = 0; i < Rows; i += 2)
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, Einheit, IstBestand, VKPreis1, "
                                            "SteuerSatz) VALUES (?, 'alt', 'St', 10, 1, 19);"),
                             {QStringLiteral("K%1").arg(i)});
    gConnection->CommitTrans();
    gConnection->checkpoint();

    const QString main = gDatabasePath + QStringLiteral("dbVyxKasse50.mdb");
    const QStringList before = everything(main);

    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const int point = std::uniform_int_distribution<int>(0, Rows / Every)(random);
    // The point: a row's savepoint, or the end of the run.
    const QByteArray marker = point < Rows / Every ? "ROW " + QByteArray::number(point * Every) : QByteArray("COMMITTED");
    const QByteArray output = RunChildUntil(QStringLiteral("DataConnectorChild.Run"),
                                            {{QString::fromLatin1(FileVariable), file},
                                             {QString::fromLatin1(FirmaVariable), gFirmenPath},
                                             {QString::fromLatin1(DatabaseVariable), gDatabasePath}},
                                            marker);
    ASSERT_TRUE(output.contains(marker + '\n'));

    EXPECT_EQ(state(main, "PRAGMA integrity_check;"), QStringList{"ok"});
    const QStringList after = everything(main);
    const bool committed = output.contains("COMMITTED");
    if (!committed) {
        EXPECT_EQ(after, before) << "a run killed underway holds nothing";
    }

    // The same file again gives the state of an uninterrupted run: after a run that came
    // through nothing changes, after a killed one the whole run lands.
    const RunOutcome again = runFile(gConnection, file);
    ASSERT_FALSE(again.aborted) << again.abortReason.toStdString();
    ASSERT_TRUE(again.failures.empty());
    gConnection->checkpoint();
    const QStringList whole = everything(main);
    if (committed) {
        EXPECT_EQ(whole, after) << "a run that came through held all of it";
    }
    EXPECT_EQ(state(main, "SELECT COUNT(*) FROM tbArtikel;"), QStringList{QString::number(Rows)});
    EXPECT_EQ(state(main, "SELECT COUNT(*) FROM tbArtikelLieferanten;"), QStringList{QString::number(Rows)});
    // Every article whose stock the file changes has one stock row: the new ones with stock,
    // the existing ones whose 10 becomes another number.
    int stockRows = 0;
    for (int i = 0; i < Rows; ++i)
        stockRows += i % 2 == 0 ? (i % 13 != 10) : (i % 13 != 0);
    EXPECT_EQ(state(main, "SELECT COUNT(*) FROM tbArtikelLagerProtokoll;"), QStringList{QString::number(stockRows)});
    EXPECT_EQ(state(main, "SELECT COUNT(*) FROM tbArtikelPreisProtokoll;"), QStringList{QString::number(Rows)});
}

} // namespace importtest
