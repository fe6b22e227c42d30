// The article CSV import on 100,000 new articles from a file the benchmark writes
// (Windows-1252, ";", the shipped catalogue's columns plus ScanCodes, every fifth name quoted
// with a ";" inside, decimal-comma prices, stock on half the rows) into a company made from the
// templates and lifted by the program's schema upgrade (its indexes and the article search
// triggers, as a company has them at run time): the user's three waits (Next on page 0, Next on
// page 2, Finish to the commit) through the offscreen wizard, beside the same rows written raw
// (the article rows, the price protocol and the stock protocol, as the import wrote them in an
// untimed run before) with prepared SQLite statements in one transaction into a company made
// the same way. Counters: ratio (processor time of the three waits over the raw writes', which
// pay the search structures' triggers row by row), plain_ratio (the same over the raw writes
// into such a company without the search structures and their triggers; ours_cpu_ms and
// plain_cpu_ms are its two sides, each the mean of its timed runs), shell_ratio (the same
// over the sqlite3 shell's .import of the file into a plain table of text columns, for
// information), rows_MB (the file's rows held once, as the reader gives them), peak_MB (the
// import's peak above the memory before the wizard opened) and memory_ratio (peak_MB over
// rows_MB). A small import: 1,000 new articles into a company of 200,000, the Finish run
// beside the same run with the search structures kept by their triggers row by row
// (small_ratio, processor time). Report only: the same file over the existing articles with
// changed sale prices, and 100,000 customers in update-changes mode over existing ones. The
// closing page's list of shortened texts: 70,000 of them after a run with 35,000 refused
// records, beside the same list after a run with none as the baseline (ratio).
#include <CColor.h>
#include <CImport.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <InstallationSettings.h>
#include <JetDialect.h>
#include <Windows1252.h>
#include <SpecialFolders.h>
#include <WizardCtl.h>
#include <ZipArchive.h>
#include <frmImportArtikelCSV.h>
#include <ImportFile.h>
#include <frmImportKundenCSV.h>
#include <FieldMapping.h>
#include <ImportRun.h>
#include <SuchStrukturPflege.h>
#include <SuchStrukturSql.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/ImportCompany.h"
#include "support/PairedBenchmark.h"
#include "support/ProcessMemory.h"
#include "support/RawDatabase.h"
#include "support/UpgradedCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <numeric>
#include <vector>

namespace {

using benchsupport::Company;
using benchsupport::exec;
using benchsupport::programFolder;

// The rows of the large files; VYX_BENCH_ROWS sets fewer for a run under a profiler.
const int Rows = [] {
    const int rows = qEnvironmentVariableIntValue("VYX_BENCH_ROWS");
    return rows > 0 ? rows : 100000;
}();

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const char *Columns[] = {"EAN", "PLU", "WarenGruppe", "Bezeichnung", "LangText", "Zusatz1", "Zusatz2", "Zusatz3",
                         "Menge", "Einheit", "VEMenge", "VEEinheit", "FileName", "SteuerSatz", "VKPreis1", "VKPreis2",
                         "VKPreis3", "EKPreis", "Konto", "SollBestand", "IstBestand", "IsPfand", "PfandBezeichnung",
                         "PfandSteuerSatz", "PfandVKPreis", "PfandKonto", "IsLager", "IsRabatt", "IsNegativBuchung",
                         "IsPreisAngabe", "IsSNAngabe", "ScanCodes"};

QString priceText(int cents)
{
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// The article file of count articles; priceShift changes the sale prices.
void writeArticleFile(const QString &path, int priceShift, int count = Rows)
{
    QByteArray out;
    out.reserve(count * 260);
    QStringList header;
    for (const char *c : Columns)
        header << QString::fromLatin1(c);
    out += header.join(u';').toLatin1() + "\r\n";
    for (int i = 1; i <= count; ++i) {
        const QString name = i % 5 == 0 ? QStringLiteral("\"Artikel %1; groß\"").arg(i) : QStringLiteral("Artikel %1 Größe M").arg(i);
        const QStringList cells = {
            QStringLiteral("4%1").arg(i, 12, 10, QLatin1Char('0')), QString::number(i), QStringLiteral("Gruppe %1").arg(i % 300),
            name, QStringLiteral("Langtext zu Artikel %1").arg(i), QStringLiteral("Zusatz"), QString(), QString(),
            QStringLiteral("1"), QStringLiteral("Stück"), QStringLiteral("6"), QStringLiteral("Karton"), QString(),
            i % 3 == 0 ? QStringLiteral("7") : QStringLiteral("19"), priceText(100 + i % 997 + priceShift),
            priceText(90 + i % 991 + priceShift), priceText(80 + i % 983 + priceShift), priceText(50 + i % 613),
            QStringLiteral("8400"), QStringLiteral("5"), i % 2 == 0 ? QString::number(i % 50) : QString(),
            QStringLiteral("0"), QString(), QStringLiteral("19"), QStringLiteral("0,25"), QString(), QStringLiteral("-1"),
            QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("2%1#3%1").arg(i, 12, 10, QLatin1Char('0'))};
        out += Windows1252::Encode(cells.join(u';')) + "\r\n";
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(out);
}

} // namespace

namespace {

struct Waits
{
    double read = 0;
    double prepare = 0;
    double finish = 0;
    // The processor time of each wait, which a loaded machine swells less than the wall time.
    double readCpu = 0;
    double prepareCpu = 0;
    double finishCpu = 0;
    double total() const { return read + prepare + finish; }
    double totalCpu() const { return readCpu + prepareCpu + finishCpu; }
};

// The wall seconds of work; cpu receives its processor seconds.
template<typename Work>
double timed(double &cpu, Work &&work)
{
    const double before = benchsupport::Internal::measuredCpu;
    const double wall = benchsupport::Seconds(std::forward<Work>(work));
    cpu = benchsupport::Internal::measuredCpu - before;
    return wall;
}

void setCounters(benchmark::State &state, const Waits &waits)
{
    state.counters["next_page0_ms"] = waits.read * 1000;
    state.counters["next_page2_ms"] = waits.prepare * 1000;
    state.counters["finish_ms"] = waits.finish * 1000;
    state.counters["next_page0_cpu_ms"] = waits.readCpu * 1000;
    state.counters["next_page2_cpu_ms"] = waits.prepareCpu * 1000;
    state.counters["finish_cpu_ms"] = waits.finishCpu * 1000;
}

// One run of the article wizard over the file, offscreen; the three waits.
Waits runWizard(Company &company, const QString &file, bool istBestandUpdate = false)
{
    Waits waits;
    auto object = company.importObject();
    VyxDataConnector::frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    auto *control = wizard.findChild<VyxWizardControls::WizardCtl *>(QStringLiteral("mainWizard"));
    wizard.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevFileName"))->setText(file);
    if (istBestandUpdate)
        wizard.findChild<QAbstractButton *>(QStringLiteral("chkIstBestandUpdate"))->setChecked(true);
    waits.read = timed(waits.readCpu, [&] { wizard.mainWizard_NextClick(0); });
    wizard.mainWizard_NextClick(1);
    waits.prepare = timed(waits.prepareCpu, [&] { wizard.mainWizard_NextClick(2); });
    wizard.mainWizard_NextClick(3);
    if (control->PaneNumber() != 4)
        throw std::runtime_error("the wizard did not reach its last page");
    waits.finish = timed(waits.finishCpu, [&] { wizard.mainWizard_FinishClick(); });
    return waits;
}

// The sqlite3 shell's .import of the file into a plain table of text columns in a new file in
// the same folder; its processor time is the child's.
double shellImport(const QString &folder, const QString &file, int run)
{
    const QString db = folder + QStringLiteral("raw%1.db").arg(run);
    QFile::remove(db);
    QStringList columns;
    for (std::size_t i = 0; i < std::size(Columns); ++i)
        columns << QStringLiteral("c%1 TEXT").arg(i);
    QProcess shell;
    shell.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
    shell.setArguments({QStringLiteral("-batch"), db});
    const QByteArray script = "CREATE TABLE t (" + columns.join(QStringLiteral(", ")).toLatin1() +
                              ");\n.mode csv\n.separator \";\"\n.import --skip 1 '" + QFile::encodeName(file) + "' t\n";
    const double cpuBefore = childCpuSeconds();
    const double wall = benchsupport::Seconds([&] {
        shell.start();
        shell.waitForStarted();
        shell.write(script);
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
    });
    benchsupport::Internal::measuredCpu += childCpuSeconds() - cpuBefore;
    return wall;
}

// A company as the program has it at run time: the templates lifted by the schema upgrade.
// A company as the program has it at run time (the templates lifted by the schema upgrade,
// with the article search triggers), or the templates with the ScanCodes column alone. A
// message the upgrade would show ends the benchmark with its text.
Company makeCompany(const QString &folder, bool upgraded)
{
    if (!upgraded)
        return Company(folder);
    static benchsupport::NoteMessages messages;
    platform::ui::SetDialogProvider(&messages);
    if (!gSystem)
        gSystem = std::make_shared<VyxUtils::CSystem>();
    if (!gColor)
        gColor = std::make_shared<VyxUtils::CColor>();
    return Company(folder, [](const QString &main) {
        try {
            benchsupport::UpgradeMainDatabase(main);
        } catch (const std::exception &e) {
            throw std::runtime_error(e.what() + std::string(": ") + benchsupport::NoteMessages::shown);
        }
    });
}

// The rows an import wrote, read back from its company: per article, in the order the import
// wrote them, the article row and its stock and price protocol rows, each with the columns the
// import sets (the others, ID and Datum of the protocols included, take their defaults).
class WrittenRows
{
public:
    explicit WrittenRows(const QString &database)
    {
        sqlite3 *db = benchsupport::openRaw(database);
        std::unordered_map<std::string, std::size_t> articleOf;
        read(db, Article, "EAN", [&](const std::string &ean, Row row) {
            articleOf.emplace(ean, m_articles.size());
            m_articles.push_back({std::move(row), {}, {}});
        });
        read(db, Stock, "EAN", [&](const std::string &ean, Row row) {
            m_articles.at(articleOf.at(ean)).stock.push_back(std::move(row));
        });
        read(db, Price, "EAN", [&](const std::string &ean, Row row) {
            m_articles.at(articleOf.at(ean)).prices.push_back(std::move(row));
        });
        sqlite3_close(db);
    }

    std::size_t articles() const { return m_articles.size(); }

    // Writes the rows into the database file in one transaction with prepared statements, on
    // the program's connection settings; the wall seconds of the writing.
    double writeInto(const QString &database) const
    {
        sqlite3 *db = benchsupport::openRaw(database);
        benchsupport::exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; "
                               "PRAGMA temp_store=MEMORY;");
        const double seconds = benchsupport::Seconds([&] {
            sqlite3_stmt *article = prepare(db, Article);
            sqlite3_stmt *stock = prepare(db, Stock);
            sqlite3_stmt *price = prepare(db, Price);
            benchsupport::exec(db, "BEGIN IMMEDIATE;");
            for (const Written &written : m_articles) {
                insert(db, article, written.article);
                for (const Row &row : written.stock)
                    insert(db, stock, row);
                for (const Row &row : written.prices)
                    insert(db, price, row);
            }
            benchsupport::exec(db, "COMMIT;");
            sqlite3_finalize(article);
            sqlite3_finalize(stock);
            sqlite3_finalize(price);
        });
        sqlite3_close(db);
        return seconds;
    }

private:
    struct Table
    {
        const char *name;
        std::vector<const char *> columns;
    };
    struct Value
    {
        int type = SQLITE_NULL;
        sqlite3_int64 whole = 0;
        double real = 0;
        std::string text;
    };
    using Row = std::vector<Value>;
    struct Written
    {
        Row article;
        std::vector<Row> stock;
        std::vector<Row> prices;
    };

    static inline const Table Article = {
        "tbArtikel",
        {"EAN", "PLU", "WarenGruppe", "Bezeichnung", "LangText", "Zusatz1", "Zusatz2", "Zusatz3", "Menge", "Einheit",
         "VEMenge", "VEEinheit", "FileName", "SteuerSatz", "EKPreis", "VKPreis1", "VKPreis2", "VKPreis3", "Konto",
         "SollBestand", "IstBestand", "IsPfand", "PfandBezeichnung", "PfandSteuerSatz", "PfandVKPreis", "PfandKonto",
         "IsLager", "IsRabatt", "IsNegativBuchung", "IsPreisAngabe", "IsWiegeWare", "ScanCodes", "IsSNAngabe"}};
    static inline const Table Stock = {"tbArtikelLagerProtokoll",
                                       {"Maschine", "Modul", "PersonalNr", "PersonalName", "EAN", "Aktion", "Menge",
                                        "Einheit", "OldBestand", "NewBestand"}};
    static inline const Table Price = {"tbArtikelPreisProtokoll",
                                       {"Maschine", "Modul", "PersonalNr", "PersonalName", "EAN", "EKPreis_Old",
                                        "EKPreis", "VKPreis1_Old", "VKPreis1", "VKPreis2_Old", "VKPreis2",
                                        "VKPreis3_Old", "VKPreis3", "SteuerSatz"}};

    static std::string columnList(const Table &table)
    {
        std::string list;
        for (const char *column : table.columns)
            list += (list.empty() ? "" : ", ") + std::string(column);
        return list;
    }

    template<typename Take>
    static void read(sqlite3 *db, const Table &table, const char *key, Take &&take)
    {
        const std::string sql = "SELECT " + std::string(key) + ", " + columnList(table) + " FROM " + table.name +
                                " ORDER BY rowid;";
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row(table.columns.size());
            for (std::size_t i = 0; i < row.size(); ++i) {
                Value &value = row[i];
                const int column = int(i) + 1;
                value.type = sqlite3_column_type(statement, column);
                if (value.type == SQLITE_INTEGER)
                    value.whole = sqlite3_column_int64(statement, column);
                else if (value.type == SQLITE_FLOAT)
                    value.real = sqlite3_column_double(statement, column);
                else if (value.type != SQLITE_NULL)
                    value.text.assign(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                      std::size_t(sqlite3_column_bytes(statement, column)));
            }
            take(std::string(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))), std::move(row));
        }
        sqlite3_finalize(statement);
    }

    static sqlite3_stmt *prepare(sqlite3 *db, const Table &table)
    {
        std::string marks;
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            marks += i ? ", ?" : "?";
        const std::string sql =
            "INSERT INTO " + std::string(table.name) + " (" + columnList(table) + ") VALUES (" + marks + ");";
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return statement;
    }

    static void insert(sqlite3 *db, sqlite3_stmt *statement, const Row &row)
    {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Value &value = row[i];
            const int index = int(i) + 1;
            switch (value.type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(statement, index, value.whole);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(statement, index, value.real);
                break;
            case SQLITE_NULL:
                sqlite3_bind_null(statement, index);
                break;
            default:
                sqlite3_bind_text(statement, index, value.text.data(), int(value.text.size()), SQLITE_STATIC);
                break;
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(statement);
    }

    std::vector<Written> m_articles;
};

// The resident memory the reader's rows of the file take when held once.
qint64 measureRowsHeldOnce(const QString &file)
{
    malloc_trim(0);
    const qint64 before = benchsupport::currentMemory();
    qint64 held = 0;
    {
        const VyxDataConnector::ImportFileOutcome outcome = VyxDataConnector::ReadImportFile(file, 1);
        if (!outcome.ok || outcome.data.rows.size() != std::size_t(Rows))
            throw std::runtime_error("the reader did not read the file");
        held = benchsupport::currentMemory() - before;
    }
    malloc_trim(0);
    return held;
}

// The same, measured at the program's first call on a heap no run has used yet, so that every
// benchmark (each writes the same file) compares its peak with the same figure.
qint64 rowsHeldOnce(const QString &file)
{
    static const qint64 held = measureRowsHeldOnce(file);
    return held;
}

// A company as makeCompany makes it, its search structures and their triggers taken out.
Company plainCompany(const QString &folder)
{
    Company company = makeCompany(folder, true);
    company.connection->BeginTrans();
    VyxRegeln::SuchStruktur::NeuaufbauGuard structure(*company.connection, ArtikelSucheSql);
    company.connection->CommitTrans();
    return company;
}

void BM_ArticleImportNew(benchmark::State &state, bool upgraded)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("artikel.csv");
    writeArticleFile(file, 0);
    const qint64 rows = rowsHeldOnce(file);
    // The rows the baseline writes: those of an untimed import.
    std::unique_ptr<WrittenRows> written;
    {
        Company reference = makeCompany(folder + QStringLiteral("Referenz/"), upgraded);
        runWizard(reference, file);
        written = std::make_unique<WrittenRows>(reference.main);
        if (written->articles() != std::size_t(Rows))
            throw std::runtime_error("the import did not write every article");
    }
    int run = 0;
    Waits last;
    qint64 peak = 0;
    // The processor seconds of every run of ours; the first is Paired's untimed one.
    std::vector<double> oursCpu;
    const benchsupport::TimedRun ours = [&] {
        // A new company for every run, made outside the measurement.
        Company company = makeCompany(folder + QStringLiteral("Firma%1/").arg(++run), upgraded);
        malloc_trim(0);
        const qint64 before = benchsupport::currentMemory();
        benchsupport::resetPeakMemory();
        last = runWizard(company, file);
        peak = std::max(peak, benchsupport::peakMemory() - before);
        oursCpu.push_back(last.totalCpu());
        return last.total();
    };
    // The processor seconds of every run of the raw writes into the company without the search
    // structures, made in the same turn as the raw writes into the company with them, its time
    // kept apart from theirs.
    std::vector<double> plainCpu;
    const benchsupport::TimedRun raw = [&] {
        if (upgraded) {
            const double before = benchsupport::Internal::measuredCpu;
            const Company plain = plainCompany(folder + QStringLiteral("Firma%1/").arg(++run));
            written->writeInto(plain.main);
            plainCpu.push_back(benchsupport::Internal::measuredCpu - before);
            benchsupport::Internal::measuredCpu = before;
        }
        const Company company = makeCompany(folder + QStringLiteral("Firma%1/").arg(++run), upgraded);
        return written->writeInto(company.main);
    };
    benchsupport::Paired(state, ours, raw);
    setCounters(state, last);
    if (upgraded) {
        state.counters["plain_ratio"] = benchsupport::MeasuredRatio(oursCpu, plainCpu);
        // The two sides of the ratio, each the mean of its timed runs (Paired's first is untimed).
        const auto timedMean = [](const std::vector<double> &cpu) {
            return cpu.size() > 1 ? std::accumulate(cpu.begin() + 1, cpu.end(), 0.0) / double(cpu.size() - 1) : 0.0;
        };
        state.counters["ours_cpu_ms"] = timedMean(oursCpu) * 1000;
        state.counters["plain_cpu_ms"] = timedMean(plainCpu) * 1000;
    }
    // The shell's .import of the file, for information: after a first run that reads the file
    // into the cache, one measured run beside the last of ours.
    shellImport(folder, file, ++run);
    benchsupport::Internal::measuredCpu = 0;
    const double shellWall = shellImport(folder, file, ++run);
    const double shellCpu = benchsupport::Internal::measuredCpu;
    state.counters["shell_ms"] = shellWall * 1000;
    state.counters["shell_ratio"] = shellCpu > 0 ? last.totalCpu() / shellCpu : 0.0;
    state.counters["rows_MB"] = double(rows) / 1048576.0;
    state.counters["peak_MB"] = double(peak) / 1048576.0;
    state.counters["memory_ratio"] = rows > 0 ? double(peak) / double(rows) : 0.0;
}
// The company as at run time, and the template's schema without the search triggers, which
// shows the import's own cost beside the raw writes.
BENCHMARK_CAPTURE(BM_ArticleImportNew, company, true)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK_CAPTURE(BM_ArticleImportNew, template_schema, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();

constexpr int SmallRows = 1000;
constexpr int LargeCompany = 200000;

// A company as at run time with 200,000 articles (a quarter with scan codes) besides those of
// the article file, its search structures built once after them; the main database's path.
QString largeCompany(const QString &folder)
{
    const Company company = plainCompany(folder);
    exec(company.main, QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Menge, Einheit, "
                           "SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, Konto, IstBestand, ScanCodes) "
                           "SELECT '5' || substr('000000000000' || i, -12), i, 'Gruppe ' || (i % 300), "
                           "'Bestand ' || i || ' Größe L', 'Langtext zu Bestand ' || i, 'Zusatz', 1, 'Stück', 19, 0.5, "
                           "1.5, 1.4, 1.3, '8400', i % 40, CASE WHEN i % 4 = 0 THEN '6' || "
                           "substr('000000000000' || i, -12) ELSE '' END FROM n;")
                           .arg(LargeCompany)
                           .toUtf8()
                           .constData());
    VyxRegeln::SuchStruktur::Einrichten(*company.connection, ArtikelSucheSql);
    return company.main;
}

// 1,000 new articles into a company of 200,000: the Finish run (the rows read, assigned and
// prepared beforehand) with the search structures kept in bulk, beside the same run with them
// kept by their triggers row by row, each into a copy of the same company.
void BM_ArticleImportSmall(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("artikel.csv");
    writeArticleFile(file, 0, SmallRows);
    const QString large = largeCompany(folder + QStringLiteral("Vorlage/"));
    int run = 0;
    const auto finish = [&](bool bulk) {
        const Company company(folder + QStringLiteral("Firma%1/").arg(++run), [&](const QString &main) {
            if (!QFile::remove(main) || !QFile::copy(large, main))
                throw std::runtime_error("cannot copy the company");
        });
        const VyxDataConnector::ImportFileOutcome read = VyxDataConnector::ReadImportFile(file, 1);
        const VyxDataConnector::Mapping mapping = VyxDataConnector::BuildMapping(
            company.settingsConnection, VyxDataConnector::ArticleMappingRequest(false, false, false), read.data.columns);
        VyxDataConnector::ArticleOptions options;
        options.fullSteuerSatz = 19;
        options.halfSteuerSatz = 7;
        options.maschine = QStringLiteral("KASSE1");
        options.personalNr = 7;
        options.personalName = QStringLiteral("kasse7");
        const VyxDataConnector::PrepareOutcome prepared = VyxDataConnector::PrepareArticles(read.data, mapping, options);
        VyxDataConnector::ArticleWriter writer(company.connection, options, mapping);
        VyxDataConnector::RunOutcome outcome;
        const double seconds = benchsupport::Seconds([&] {
            outcome = VyxDataConnector::RunImport(
                *company.connection, prepared.rows,
                [&](const VyxDataConnector::PreviewRow &row) { writer.importRow(row); }, {}, {},
                bulk ? &VyxRegeln::SuchStruktur::ArtikelSuche() : nullptr);
        });
        if (outcome.aborted || outcome.imported != SmallRows)
            throw std::runtime_error("the small import did not write every article");
        return seconds;
    };
    benchsupport::Paired(state, [&] { return finish(true); }, [&] { return finish(false); });
    state.counters["small_ratio"] = state.counters["ratio"];
}
BENCHMARK(BM_ArticleImportSmall)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// Report only: the same file again over the articles the first run made, sale prices changed.
void BM_ArticleImportExisting(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString first = folder + QStringLiteral("artikel.csv");
    const QString second = folder + QStringLiteral("artikel2.csv");
    writeArticleFile(first, 0);
    writeArticleFile(second, 7);
    Company company(folder + QStringLiteral("Firma/"));
    runWizard(company, first);
    Waits waits;
    for (auto _ : state) {
        waits = runWizard(company, second, true);
        state.SetIterationTime(waits.total());
    }
    setCounters(state, waits);
}
BENCHMARK(BM_ArticleImportExisting)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Report only: 100,000 customers in update-changes mode over existing ones.
void BM_CustomerImportUpdate(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    Company company(folder + QStringLiteral("Firma/"));
    exec(company.main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                       "INSERT INTO tbKunden (KundenNr, Name, Ort, Rabatt, PreisGruppe, ZahlZiel, IsSteuerBar, IsGesperrt) "
                       "SELECT i, 'Kunde ' || i, 'Köln', 0, 1, 14, -1, 0 FROM n;");
    QByteArray out = "KundenNr;Name;Vorname;Ort;PLZ;Telefon1;EMail;Rabatt\r\n";
    for (int i = 1; i <= Rows; ++i)
        out += QStringLiteral("%1;Kunde %1;Vorname;%2;50667;0221 %1;k%1@example.org;%3\r\n")
                   .arg(i)
                   .arg(i % 2 ? QStringLiteral("Köln") : QStringLiteral("Bonn"))
                   .arg(i % 10)
                   .toUtf8();
    const QString file = folder + QStringLiteral("kunden.csv");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(out);
    f.close();
    for (auto _ : state) {
        auto object = company.importObject();
        VyxDataConnector::frmImportKundenCSV wizard;
        wizard.setImportObject(object.get());
        wizard.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevFileName"))->setText(file);
        double seconds = benchsupport::Seconds([&] { wizard.mainWizard_NextClick(0); });
        wizard.mainWizard_NextClick(1);
        seconds += benchsupport::Seconds([&] { wizard.mainWizard_NextClick(2); });
        wizard.mainWizard_NextClick(3);
        seconds += benchsupport::Seconds([&] { wizard.mainWizard_FinishClick(); });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_CustomerImportUpdate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

// The list of shortened texts after a run: 70,000 notes, with 35,000 refused records beside
// them and with none.
void BM_ShortenedTextsLanded(benchmark::State &state)
{
    constexpr int Notes = 70000;
    VyxDataConnector::ShortenedTexts shortened;
    const QString name(120, u'N');
    for (int line = 2; line < Notes + 2; ++line)
        shortened.fit(line, name, 100, QStringLiteral("Artikelname"));
    VyxDataConnector::RunOutcome none;
    VyxDataConnector::RunOutcome refused;
    for (int line = 2; line < Notes + 2; line += 2)
        refused.failures.push_back({line, QStringLiteral("abgelehnt")});
    std::size_t listed = 0;
    benchsupport::Paired(
        state, [&] { return benchsupport::Seconds([&] { listed += shortened.landed(refused).size(); }); },
        [&] { return benchsupport::Seconds([&] { listed += shortened.landed(none).size(); }); });
    benchmark::DoNotOptimize(listed);
}
BENCHMARK(BM_ShortenedTextsLanded)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
