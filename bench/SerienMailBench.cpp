// The serial e-mail wizard on a company with 100,000 customers that have an address: opening
// the wizard (query, bind, first page painted) beside a raw SQLite read of the same rows,
// "Alle Kunden übernehmen" at 10,000 and at 100,000 customers (time per customer), and 1,000
// mails sent to the loopback server with STARTTLS (mails per second, connections), and the
// editor's reading of a template of many formatting runs or bullet lines (microseconds per run
// or line, beside the same kind's cost at 1,000).
#include <CMail.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <JetDialect.h>
#include <LoopbackSmtpServer.h>
#include <RtfReader.h>
#include <VyxRtfCtl32.h>
#include <WizardCtl.h>
#include <frmDialogMail.h>

#include <CaptionEdit.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>
#include <QTemporaryDir>

#include "support/PairedBenchmark.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

namespace {

const char *const KundenSql = "SELECT KundenNr, Anrede, Vorname, Name, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, "
                              "Ort, Land, EMail, FreiFeld1, FreiFeld2, FreiFeld3, PreisGruppe FROM tbKunden "
                              "WHERE EMail<>'' ORDER BY KundenNr ASC;";

QString schema(const char *name)
{
    QFile file(QStringLiteral(VYX_SCHEMA_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing schema ") + name);
    return QString::fromUtf8(file.readAll());
}

void exec(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    ado::jet::InstallSqliteExtensions(db);
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error(text);
    }
    sqlite3_close(db);
}

// A company database with count customers, made once per size.
struct Company
{
    explicit Company(int count)
    {
        main = dir.path() + QStringLiteral("/dbVyxKasse50.mdb");
        ado::createDatabase(main, schema("main.sql"));
        exec(main, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO tbKunden (KundenNr, Anrede, Vorname, Name, Firma, Strasse, PLZ, Ort, Land, "
                                  "EMail, PreisGruppe) SELECT i, 'Herr', 'Vorname' || i, 'Name' || i, 'Firma ' || (i % 977), "
                                  "'Straße ' || i, printf('%05d', i % 99999), 'Ort', 'Deutschland', "
                                  "printf('kunde%d@example.com', i), 1 FROM n;"
                                  "INSERT INTO tbFirmenDaten (Firma1, EMail) VALUES ('Bench', 'info@laden.de');")
                           .arg(count)
                           .toUtf8());
        connection = std::make_shared<ado::Connection>();
        connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + main);
        mail.setADOConnection(connection);
        mail.setConfigFileName(dir.path() + QStringLiteral("/config.ini"));
        mail.LoadConfig();
    }
    QTemporaryDir dir;
    QString main;
    std::shared_ptr<ado::Connection> connection;
    VyxSerienMail::CMail mail;
};

Company &company(int count)
{
    static std::map<int, Company *> made;
    Company *&c = made[count];
    if (!c) {
        c = new Company(count);
        qAddPostRoutine([] {
            for (auto &[n, p] : made)
                delete p;
            made.clear();
        });
    }
    return *c;
}

std::unique_ptr<VyxSerienMail::frmDialogMail> openWizard(Company &c)
{
    auto wizard = std::make_unique<VyxSerienMail::frmDialogMail>();
    wizard->resize(1200, 800);
    wizard->Init(&c.mail);
    wizard->show();
    QCoreApplication::processEvents();
    wizard->findChild<platform::ui::DataGrid *>(QStringLiteral("sevKunden"))->view()->repaint();
    return wizard;
}

double rawRead(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::jet::InstallSqliteExtensions(db);
    const double seconds = benchsupport::Seconds([db] {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, KundenSql, -1, &statement, nullptr);
        const int count = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < count; ++i) {
                if (sqlite3_column_type(statement, i) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(statement, i));
            }
        }
        sqlite3_finalize(statement);
    });
    sqlite3_close(db);
    return seconds;
}

void BM_OpenWizard(benchmark::State &state)
{
    Company &c = company(100000);
    std::unique_ptr<VyxSerienMail::frmDialogMail> wizard;
    benchsupport::Paired(
        state,
        [&] {
            wizard.reset();
            return benchsupport::Seconds([&] { wizard = openWizard(c); });
        },
        [&] { return rawRead(c.main); });
    state.counters["customers"] = double(wizard->findChild<platform::ui::DataGrid *>(QStringLiteral("sevKunden"))->rowCount());
}
BENCHMARK(BM_OpenWizard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddAllKunden(benchmark::State &state)
{
    const int count = int(state.range(0));
    Company &c = company(count);
    double total = 0;
    for (auto _ : state) {
        auto wizard = openWizard(c);
        const double seconds = benchsupport::Seconds([&] { wizard->cmdAddAllKunde_Click(); });
        state.SetIterationTime(seconds);
        total += seconds;
        if (wizard->findChild<platform::ui::DataGrid *>(QStringLiteral("sevResult"))->rowCount() != count)
            state.SkipWithError("not every customer chosen");
    }
    state.counters["us_per_customer"] = total / double(state.iterations()) / count * 1e6;
}
BENCHMARK(BM_AddAllKunden)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Send1000(benchmark::State &state)
{
    Company &c = company(1000);
    for (auto _ : state) {
        vyxtest::LoopbackSmtpServer server(vyxtest::LoopbackSmtpServer::StartTlsOptions());
        c.mail.setServer(QStringLiteral("localhost"));
        c.mail.setPort(server.port());
        c.mail.setCaFile(server.certificateFile());
        auto wizard = openWizard(c);
        wizard->cmdAddAllKunde_Click();
        wizard->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevBetreff"))->setText(QStringLiteral("Angebot"));
        wizard->findChild<VyxSerienMail::VyxRtfCtl32 *>(QStringLiteral("mainRtfControl"))
            ->setText(QStringLiteral("Hallo <#KD_VORNAME#> <#KD_NAME#>,\nunser Angebot."));
        const double seconds = benchsupport::Seconds([&] { wizard->mainWizard_FinishClick(); });
        state.SetIterationTime(seconds);
        state.counters["mails_per_s"] = double(server.deliveries().size()) / seconds;
        state.counters["connections"] = double(server.connections());
        if (server.deliveries().size() != 1000)
            state.SkipWithError("not every mail delivered");
    }
}
BENCHMARK(BM_Send1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A template of count formatting runs in one paragraph (kind 0), of count bullet lines as
// word processors mark them (kind 1) or of count list paragraphs (kind 2), read into a
// document as the editor reads it. us_per_line is the cost of one run or line; per_line_vs_1000
// sets it beside the same kind's cost at 1,000 of this run, so 1.0 means a template is read at
// the cost of its size.
void BM_ReadTemplate(benchmark::State &state)
{
    static std::map<int, double> perLineAt1000;
    const int count = int(state.range(0));
    const int kind = int(state.range(1));
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < count; ++i) {
        if (kind == 1)
            rtf += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\fi-200\\li200 Angebotszeile " + QByteArray::number(i) + "\\par\n";
        else if (kind == 2)
            rtf += "\\ls1 Angebotszeile " + QByteArray::number(i) + "\\par\n";
        else
            rtf += i % 2 ? "{\\b fett }" : "{\\i kursiv }";
    }
    rtf += "\\par}";
    // The quickest of the reads: the others only add what the rest of the machine did.
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QTextDocument document;
        const double seconds = benchsupport::Seconds([&] { VyxSerienMail::RtfReader::read(rtf, &document); });
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    const double perLine = best / count * 1e6;
    if (count == 1000)
        perLineAt1000[kind] = perLine;
    state.counters["kb"] = double(rtf.size()) / 1024.0;
    state.counters["us_per_line"] = perLine;
    if (perLineAt1000.count(kind))
        state.counters["per_line_vs_1000"] = perLine / perLineAt1000[kind];
}
BENCHMARK(BM_ReadTemplate)
    ->Args({1000, 0})->Args({4000, 0})
    ->Args({1000, 1})->Args({4000, 1})->Args({16000, 1})
    ->Args({1000, 2})->Args({4000, 2})->Args({16000, 2})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
