/*
 * Carries out imports for the tests: it writes their lines to a CSV file, reads it, builds the
 * mapping, prepares the rows and runs them through a writer on gConnection. Skipped and failed
 * rows come back as one list. shell looks at the result from outside, with the sqlite3 program on
 * the database file, and TearDown uses it to check the database after a test. RunChildUntil and
 * SayLine form a pair for tests that start this program again as a child and kill it at a given
 * output line.
 */
#include "ImportFixture.h"

#include "common/Globals.h"

#include <CColor.h>
#include <CImport.h>
#include <Connection.h>
#include <Error.h>
#include <ImportFile.h>
#include <ImportRun.h>
#include <SuchStrukturPflege.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace importtest {

// The flush matters when a parent process reads this output: stdout into a pipe is normally
// buffered in blocks, and the line would otherwise stay in the child until the buffer fills.
void SayLine(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Starts this same test program with the given filter and extra environment variables, collects
// its stdout until a line ending in the marker appears, then kills it. The child gets no chance to
// tidy up, so its destructors and TearDown do not run after the marker.
QByteArray RunChildUntil(const QString &filter, const QHash<QString, QString> &environment, const QByteArray &marker)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForStarted(10000)) {
        ADD_FAILURE() << "the child did not start";
        return QByteArray();
    }
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    // The wait also ends when the child exits early or after 240 seconds. The short 200 ms waits
    // let these conditions be tested again even if the child prints nothing.
    while (!output.contains(marker + '\n') && child.state() != QProcess::NotRunning && waited.elapsed() < 240000) {
        child.waitForReadyRead(200);
        output += child.readAllStandardOutput();
    }
    EXPECT_TRUE(output.contains(marker + '\n')) << output.right(300).toStdString();
    child.kill();
    child.waitForFinished(10000);
    // Picks up what the child still printed between the marker and the kill.
    output += child.readAllStandardOutput();
    return output;
}

void ImportTest::SetUp()
{
    FirmaTest::SetUp();
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
}

void ImportTest::TearDown()
{
    // Whatever the test did to it, the company's database holds together.
    if (gConnection) {
        try {
            gConnection->checkpoint();
        } catch (const platform::Error &) {
            // A connection the test broke leaves its last state in the log, which the shell reads.
        }
        // The path is passed although it is the default one: with an empty path, shell would
        // checkpoint gConnection itself, outside the try block, and a broken connection could
        // throw here.
        EXPECT_EQ(shell(QStringLiteral("PRAGMA integrity_check;"), gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")),
                  QStringList{QStringLiteral("ok")});
    }
    FirmaTest::TearDown();
}

std::shared_ptr<CImport> ImportTest::importObject() const
{
    auto object = std::make_shared<CImport>();
    object->setADOConnection(gConnection);
    object->setADOConnectionSettings(gSettingsConnection);
    object->Color()->setFullSteuerSatz(19);
    object->Color()->setHalfSteuerSatz(7);
    object->Color()->setSevBorderStyle(3);
    object->setPersonalNr(qint32(firmatest::PersonalNr));
    object->setPersonalName(QString::fromLatin1(firmatest::LoginName));
    return object;
}

// An existing file of the same name is replaced, so a test can import several times under one
// name. The file is closed on return, which flushes it before a reader opens the path.
QString ImportTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = env.path(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QString ImportTest::csv(const QString &name, const QStringList &lines) const
{
    return writeFile(name, lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

SourceData ImportTest::read(const QString &path, int separatorIndex) const
{
    ImportFileOutcome outcome = ReadImportFile(path, separatorIndex);
    // A failed read marks the test as failed but does not stop it; the caller goes on with
    // whatever data the outcome holds.
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    return outcome.data;
}

Mapping ImportTest::articleMapping(const SourceData &source, bool lieferant, bool easy, bool filial) const
{
    return BuildMapping(gSettingsConnection, ArticleMappingRequest(lieferant, easy, filial), source.columns);
}

// Tax rates and staff member match those set in importObject; keep the two in step so that imports
// through the object and through these options work on the same terms.
ArticleOptions ImportTest::articleOptions() const
{
    ArticleOptions o;
    o.fullSteuerSatz = 19;
    o.halfSteuerSatz = 7;
    o.maschine = QStringLiteral("KASSE1");
    o.personalNr = qint32(firmatest::PersonalNr);
    o.personalName = QString::fromLatin1(firmatest::LoginName);
    return o;
}

PrepareOutcome ImportTest::prepareArticles(const QStringList &lines, const ArticleOptions &options) const
{
    const SourceData source = read(csv(QStringLiteral("artikel.csv"), lines));
    return PrepareArticles(source, articleMapping(source, options.lieferantUpdate, options.isEasy,
                                                  options.isFilialManager),
                           options);
}

std::vector<RowFailure> ImportTest::importArticles(const QStringList &lines, const ArticleOptions &options) const
{
    return importArticleFile(csv(QStringLiteral("artikel.csv"), lines), options);
}

std::vector<RowFailure> ImportTest::importArticleFile(const QString &path, const ArticleOptions &options) const
{
    const SourceData source = read(path);
    const Mapping mapping = articleMapping(source, options.lieferantUpdate, options.isEasy, options.isFilialManager);
    PrepareOutcome prepared = PrepareArticles(source, mapping, options);
    ArticleWriter writer(gConnection, options, mapping);
    // As the wizard runs it: the article search structure kept in bulk.
    RunOutcome run = RunImport(*gConnection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); }, {},
                               {}, &VyxRegeln::SuchStruktur::ArtikelSuche());
    EXPECT_FALSE(run.aborted) << run.abortReason.toStdString();
    // Rows skipped in preparation come first, then those that failed in the run, so the list is
    // not necessarily in file order.
    std::vector<RowFailure> all = prepared.skipped;
    all.insert(all.end(), run.failures.begin(), run.failures.end());
    return all;
}

std::vector<RowFailure> ImportTest::importContacts(const ContactKind &kind, const QStringList &lines,
                                                   Duplicates mode) const
{
    const SourceData source = read(csv(QStringLiteral("kontakte.csv"), lines));
    const Mapping mapping = BuildMapping(gSettingsConnection, ContactMappingRequest(kind), source.columns);
    PrepareOutcome prepared = PrepareContacts(kind, source, mapping);
    // No ShortenedTexts collector is set, so shortened names do not appear in the returned list.
    ContactWriter writer(kind, gConnection, mode, mapping);
    RunOutcome run = RunImport(*gConnection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); });
    EXPECT_FALSE(run.aborted) << run.abortReason.toStdString();
    std::vector<RowFailure> all = prepared.skipped;
    all.insert(all.end(), run.failures.begin(), run.failures.end());
    return all;
}

QStringList ImportTest::shell(const QString &sql, const QString &database) const
{
    // The checkpoint moves changes from the write-ahead log into the database file before the
    // other process opens it. A caller that names a database gets no checkpoint.
    if (database.isEmpty())
        gConnection->checkpoint();
    QProcess process;
    process.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-cmd"), QStringLiteral(".load ") + gAppPath + QStringLiteral("VyxJetSqlite"),
                   database.isEmpty() ? gDatabasePath + QStringLiteral("dbVyxKasse50.mdb") : database, sql});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        ADD_FAILURE() << "sqlite3: " << process.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // Output "a\nb\n" splits into a, b and an empty entry, which is dropped here. Blank rows at
    // the end of a result are lost too, so a single empty value looks like no row.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace importtest
