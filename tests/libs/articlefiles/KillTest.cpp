// A BNN import run in a child process killed at a random row: the run stays whole or not at
// all, the database is sound, and importing the file again gives an uninterrupted run's state.
#include "ArticleFilesFixture.h"
#include "RecordFixtures.h"

#include "common/Globals.h"

#include <BNNRecord.h>
#include <CSystem.h>
#include <Connection.h>
#include <ImportArtikel.h>
#include <ImportRun.h>
#include <ReadFile.h>

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace articlefilestest {
namespace {

// The parent sets these variables for the child process, which reads them back under the same
// names. An empty file variable also tells the child test that nobody started it as a child.
constexpr char FileVariable[] = "VYX_ARTICLEFILES_CHILD_FILE";
constexpr char FirmaVariable[] = "VYX_ARTICLEFILES_CHILD_FIRMA";
constexpr char DatabaseVariable[] = "VYX_ARTICLEFILES_CHILD_DATABASE";
constexpr int Records = 2000;
// The child reports before rows 0, 50, 100 up to 1950, which gives 2000 / 50 = 40 rows to be
// killed at. The parent draws its marker from the same two constants, so both sides agree on which
// rows are announced.
constexpr int Every = 50;

// The Finish run of the file with supplier 1 chosen; beforeRow as RunImport takes it.
VyxDataConnector::RunOutcome runFile(ado::Connection &connection, const QString &file,
                                     const std::function<void(int)> &beforeRow = {})
{
    // No group file exists at this path, so the product groups do not depend on the machine. The
    // rates are fixed here too: the reference run, the child and the repeated run must turn the
    // file into the same rows to be comparable.
    const VyxBNN::BNNRecord record({7, 19, 10.7}, QStringLiteral("/nonexistent/BNNWG.ini"), nullptr);
    const articlefiles::ReadFileOutcome read =
        articlefiles::ReadFile(file, [&](QByteArrayView line) { return record.Line(line); });
    std::vector<VyxDataConnector::PreviewRow> rows;
    // The whole file is in memory before the run begins, so a kill at a reported row hits the
    // writing, not the reading. Row numbers start at 1, as rows is still empty when the first one
    // is built.
    for (const QStringList &cells : read.rows)
        rows.push_back(articlefiles::RowFromCells(articlefiles::FileKind::BNN, cells, int(rows.size()) + 1));
    articlefiles::WriterOptions options;
    options.kind = articlefiles::FileKind::BNN;
    options.lieferantUpdate = true;
    options.lieferantNr = 1;
    options.user = {QStringLiteral("KASSE1"), 7, QStringLiteral("kasse7")};
    articlefiles::ImportArtikel writer(connection, options);
    return VyxDataConnector::RunImport(
        connection, rows, [&](const VyxDataConnector::PreviewRow &row) { writer.importRow(row); }, {}, beforeRow);
}

// The child's part; skipped when the test program runs as itself.
TEST(ArticleFilesChild, Run)
{
    const QString file = qEnvironmentVariable(FileVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "only runs as the child process of a test";
    gSystem = std::make_shared<VyxUtils::CSystem>();
    firmatest::openStation(qEnvironmentVariable(FirmaVariable), qEnvironmentVariable(DatabaseVariable));
    importtest::SayLine("RUN");
    // The parent waits for one of these lines, so their text must match the marker it builds. The
    // report comes before the row is written: at "ROW 150" the rows with index 0 to 149 have been
    // handled.
    const VyxDataConnector::RunOutcome run = runFile(*gConnection, file, [](int index) {
        if (index % Every == 0)
            importtest::SayLine("ROW " + QByteArray::number(index));
    });
    importtest::SayLine(run.aborted ? "ABORTED" : "COMMITTED");
}

// Where two states part, for the message of a failed comparison.
std::string firstDifference(const QStringList &a, const QStringList &b)
{
    // Only the common length is compared here. If one list merely continues the other, no pair
    // differs and the two lengths are reported instead.
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            return (a[i] + QStringLiteral(" <> ") + b[i]).toStdString();
    }
    return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

class KillTest : public ArticleFilesTest
{
protected:
    QStringList everything(const QString &database) const
    {
        // Each query sorts its rows, so two databases with the same content compare equal whatever
        // order they were written in. The price log is sorted by ID but does not show it, so
        // differing IDs alone are no difference. The integrity check has to stay last, because the
        // test reads its result with last().
        QStringList all;
        for (const char *sql :
             {"SELECT EAN, Bezeichnung, LangText, WarenGruppe, EKPreis, VKPreis1, VKPreis3, SteuerSatz FROM tbArtikel "
              "ORDER BY EAN;",
              "SELECT EAN, LieferantNr, BestellNr, EKPreis, LieferZeit FROM tbArtikelLieferanten ORDER BY EAN, "
              "LieferantNr;",
              "SELECT EAN, EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, VKPreis3_Old, VKPreis3 FROM "
              "tbArtikelPreisProtokoll ORDER BY EAN, ID;",
              "PRAGMA integrity_check;"})
            all << shell(QString::fromLatin1(sql), database);
        return all;
    }
};

TEST_F(KillTest, AKilledRunLeavesAllOrNothing)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'A'), (2, 'B');"));
    QList<QByteArray> lines{"BNN;3;0;20261217;Artikel"};
    for (int i = 0; i < Records; ++i) {
        // For i = 7 this gives EAN K7, group 08, VAT code 1 + 7 % 3 = 2, sale price 8,99 and
        // purchase price 3,25.
        const QByteArray n = QByteArray::number(i);
        lines << bnnRecord({{1, "B" + n}, {5, "K" + n}, {7, "K\x84se " + n}, {8, "lang " + n}, {17, "0" + QByteArray::number(1 + i % 20)},
                            {23, "6"}, {24, "St"}, {25, "1"}, {34, QByteArray::number(1 + i % 3)},
                            {36, QByteArray::number(1 + i % 9) + ",99"}, {38, QByteArray::number(1 + i % 5) + ",25"}});
    }
    const QString file = writeFile(QStringLiteral("kill.bnn"), lines.join("\r\n") + "\r\n");
    // Half of the articles exist, with one or two supplier rows.
    gConnection->BeginTrans();
    // Odd numbers stay new articles. K0 gets rows of suppliers 1 and 2, K2 only one of supplier 2,
    // so the import by supplier 1 meets new articles, existing ones without its row and existing
    // ones with it.
    for (int i = 0; i < Records; i += 2) {
        const QString ean = QStringLiteral("K%1").arg(i);
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, Einheit, VKPreis1, VKPreis2, "
                                            "VKPreis3, EKPreis, IstBestand, SteuerSatz) VALUES (?, 'alt', 'St', 1, 1, 1, "
                                            "1, 4, 19);"),
                             {ean});
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, "
                                            "LieferZeit) VALUES (2, ?, 'X', 3, 5);"),
                             {ean});
        if (i % 4 == 0)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, "
                                                "LieferZeit) VALUES (1, ?, 'Y', 2, 3);"),
                                 {ean});
    }
    gConnection->CommitTrans();
    // The copy below takes the main database file alone, so the committed rows must be in that
    // file first.
    gConnection->checkpoint();
    const QString main = gDatabasePath + QStringLiteral("dbVyxKasse50.mdb");
    const QStringList before = everything(main);

    // What an uninterrupted run gives, on a copy.
    const QString copy = env.path(QStringLiteral("referenz.mdb"));
    ASSERT_TRUE(QFile::copy(main, copy));
    {
        ado::Connection reference;
        reference.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + copy);
        ASSERT_FALSE(runFile(reference, file).aborted);
        reference.checkpoint();
        reference.Close();
    }
    const QStringList uninterrupted = everything(copy);
    // If the import changed nothing, both outcomes would look alike and the comparisons below
    // would prove nothing.
    ASSERT_FALSE(uninterrupted == before);

    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Both bounds are included: 0 to 39 pick a row, such as 3 for "ROW 150", and 40 lets the child
    // reach its commit.
    const int point = std::uniform_int_distribution<int>(0, Records / Every)(random);
    const QByteArray marker = point < Records / Every ? "ROW " + QByteArray::number(point * Every) : QByteArray("COMMITTED");
    const QByteArray output = importtest::RunChildUntil(QStringLiteral("ArticleFilesChild.Run"),
                                                        {{QString::fromLatin1(FileVariable), file},
                                                         {QString::fromLatin1(FirmaVariable), gFirmenPath},
                                                         {QString::fromLatin1(DatabaseVariable), gDatabasePath}},
                                                        marker);
    // The line end keeps "ROW 100" from being found in "ROW 1000".
    ASSERT_TRUE(output.contains(marker + '\n'));

    const QStringList after = everything(main);
    EXPECT_EQ(after.last(), "ok");
    // What the child said decides which state is expected, not the point drawn.
    const bool committed = output.contains("COMMITTED");
    const QStringList &expected = committed ? uninterrupted : before;
    EXPECT_TRUE(after == expected) << (committed ? "committed: " : "killed: ") << firstDifference(after, expected);

    // The file again: the state of an uninterrupted run, whether the killed one came through
    // or not.
    const VyxDataConnector::RunOutcome again = runFile(*gConnection, file);
    ASSERT_FALSE(again.aborted) << again.abortReason.toStdString();
    EXPECT_TRUE(again.failures.empty());
    gConnection->checkpoint();
    // After a committed child this was the second import of the same prices. The state includes
    // the price log, so entries logged twice would show up here as well.
    const QStringList whole = everything(main);
    EXPECT_TRUE(whole == uninterrupted) << firstDifference(whole, uninterrupted);
}

} // namespace
} // namespace articlefilestest
