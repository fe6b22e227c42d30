// The Jet dialect's share of the work: translating statements, and the registered collation,
// LIKE and functions over a 100,000-row article table, each beside SQLite's own equivalent.

#include <JetDialect.h>

#include "support/PairedBenchmark.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QString>

namespace {

// Builds one in-memory article table and measures the dialect on it in two ways. The translation
// benchmarks time only the rewriting of SQL text, while the query benchmarks translate first and
// then time a full pass over the rows. Where SQLite has a counterpart of its own, runPairedQuery
// sets the two side by side; the other queries are reported by themselves. All of them share the
// instance returned by db() and only read from it, so their order does not change the data.
constexpr int Rows = 100000;

// Owns the SQLite handle and the table filled in its constructor. The database lives in memory and
// disappears when the handle is closed.
class ArticleDb
{
public:
    ArticleDb()
    {
        sqlite3_open(":memory:", &m_db);
        // Must come before the schema: the columns name the collation JETNOCASE, which SQLite does
        // not know until it is registered.
        ado::jet::InstallSqliteExtensions(m_db);
        // BezeichnungBinaer has no collation clause and so compares bytewise. It holds the same
        // texts as Bezeichnung, which lets the sort benchmark vary the collation alone.
        exec("CREATE TABLE tbArtikel (ID INTEGER PRIMARY KEY, EAN VARCHAR(30) COLLATE JETNOCASE, "
             "Bezeichnung VARCHAR(100) COLLATE JETNOCASE, BezeichnungBinaer VARCHAR(100), "
             "WarenGruppe VARCHAR(50) COLLATE JETNOCASE, VKPreis1 DOUBLE)");
        // One transaction around all inserts spares a commit for each row.
        exec("BEGIN");
        sqlite3_stmt *insert = nullptr;
        // ?2 appears twice, so a single binding fills both name columns.
        sqlite3_prepare_v2(m_db, "INSERT INTO tbArtikel (EAN, Bezeichnung, BezeichnungBinaer, WarenGruppe, VKPreis1) "
                                 "VALUES (?1, ?2, ?2, ?3, ?4)",
                           -1, &insert, nullptr);
        const char *groups[] = {"Getränke", "Feinkost", "Geschenke", "Süßwaren", "Obst", "Käse"};
        for (int i = 0; i < Rows; ++i) {
            // Steps of 7 keep the codes distinct, as the unique index needs: i = 3 gives
            // 4000000000021. BM_KeyedLookup computes its keys with the same formula, so the two
            // must change together.
            const std::string ean = std::to_string(4000000000000LL + i * 7);
            // For example, i = 0 gives "Öko Getränke Nr. 0" and i = 11 gives "Bio Käse Nr. 11".
            // The umlauts make collation and LIKE work beyond ASCII.
            const std::string name = std::string(i % 3 ? "Bio " : "Öko ") + groups[i % 6] + " Nr. " + std::to_string(i);
            // ean and name last for one pass of the loop, so SQLite takes copies; the group names
            // are literals and can be bound without one.
            sqlite3_bind_text(insert, 1, ean.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, groups[i % 6], -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 4, 0.99 + i % 100);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
        // Built after the load, which is cheaper than updating the index with each insert.
        exec("CREATE UNIQUE INDEX ixEAN ON tbArtikel (EAN)");
    }
    ~ArticleDb() { sqlite3_close(m_db); }

    void exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    // Steps through all rows of a query; returns the row count.
    int scan(const QString &sql) const
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_prepare_v2(m_db, utf8.constData(), -1, &stmt, nullptr);
        int n = 0;
        // No column value is fetched, so the time is that of SQLite producing the rows, including
        // any sorting and function calls.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(stmt);
        return n;
    }

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

ArticleDb &db()
{
    // Created on the first call and kept until the program ends.
    static ArticleDb instance;
    return instance;
}

// Steps through every row of a query (translated from Jet first when asked), timed.
double timedQuery(const char *sql, bool translate)
{
    const QString text = QString::fromUtf8(sql);
    // Translated before the clock starts, so the time is that of running the SQL alone. The
    // translator returns a list, and these texts are single statements, hence first().
    const QString run = translate ? ado::jet::TranslateToSqlite(db().handle(), text, {}).first() : text;
    return benchsupport::Seconds([&run] { benchmark::DoNotOptimize(db().scan(run)); });
}

void runQuery(benchmark::State &state, const char *sql, bool translate)
{
    for (auto _ : state)
        state.SetIterationTime(timedQuery(sql, translate));
    // Counts the rows of the table rather than those returned, so the rate is table rows per
    // second even for a query that filters or groups.
    state.SetItemsProcessed(state.iterations() * Rows);
}

// A query through the dialect against SQLite's own equivalent, with their ratio.
void runPairedQuery(benchmark::State &state, const char *jetSql, const char *sqliteSql)
{
    benchsupport::Paired(state, [jetSql] { return timedQuery(jetSql, true); },
                         [sqliteSql] { return timedQuery(sqliteSql, false); });
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Translate(benchmark::State &state)
{
    // Different text each time, so the cache does not answer.
    int i = 0;
    for (auto _ : state) {
        // Packs IIf, Trim, & and # date literals into one statement. It is only translated and
        // never run, as the database has no tbBuchung.
        const QString sql = QStringLiteral("SELECT tbBuchung.KundenNr, Trim(IIf([Firma]='',[Vorname] & ' ' & [Name],"
                                           "[Firma])) AS Person FROM tbBuchung WHERE (Datum BETWEEN #01.03.2024# AND "
                                           "#31.03.2024#) AND BuchungID=%1 GROUP BY tbBuchung.KundenNr")
                                .arg(++i);
        benchmark::DoNotOptimize(ado::jet::TranslateToSqlite(db().handle(), sql, {}));
    }
}
BENCHMARK(BM_Translate);

void BM_TranslatePlainLookup(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        // The number goes into the text as a literal, so each pass has a new statement to
        // translate, unlike the parameter form in BM_TranslateCached.
        const QString sql = QStringLiteral("SELECT * FROM tbArtikel WHERE (EAN='%1');").arg(++i);
        benchmark::DoNotOptimize(ado::jet::TranslateToSqlite(db().handle(), sql, {}));
    }
}
BENCHMARK(BM_TranslatePlainLookup);

void BM_TranslateCached(benchmark::State &state)
{
    // The text stays the same, so from the second call on the cache can answer.
    const QString sql = QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?");
    for (auto _ : state)
        benchmark::DoNotOptimize(ado::jet::TranslateToSqlite(db().handle(), sql, {}));
}
BENCHMARK(BM_TranslateCached);

// Jet's LIKE (case folded beyond ASCII) against SQLite's GLOB over the same text.
void BM_LikeJet(benchmark::State &state)
{
    // GLOB is case-sensitive, so its pattern has the spelling of the stored names, while the LIKE
    // pattern is in lower case and relies on folding. Both are meant to find rows such as "Bio
    // Käse Nr. 11".
    runPairedQuery(state, "SELECT ID FROM tbArtikel WHERE Bezeichnung LIKE '%käse nr. 1%'",
                   "SELECT ID FROM tbArtikel WHERE Bezeichnung GLOB '*Käse Nr. 1*'");
}
BENCHMARK(BM_LikeJet)->Unit(benchmark::kMillisecond)->UseManualTime();

// Sorting by the German collation against sorting the same texts bytewise.
void BM_OrderByJetCollation(benchmark::State &state)
{
    runPairedQuery(state, "SELECT ID, Bezeichnung FROM tbArtikel ORDER BY Bezeichnung",
                   "SELECT ID, BezeichnungBinaer FROM tbArtikel ORDER BY BezeichnungBinaer");
}
BENCHMARK(BM_OrderByJetCollation)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GroupByJetCollation(benchmark::State &state)
{
    // The 100,000 rows fall into six groups, so the work lies in comparing group names, not in
    // returning results.
    runQuery(state, "SELECT WarenGruppe, COUNT(*) FROM tbArtikel GROUP BY WarenGruppe", true);
}
BENCHMARK(BM_GroupByJetCollation)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PlainScan(benchmark::State &state)
{
    runQuery(state, "SELECT ID, EAN, Bezeichnung, VKPreis1 FROM tbArtikel", false);
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FunctionsPerRow(benchmark::State &state)
{
    // The codes consist of digits only, so the filter lets the rows through and the functions in
    // the SELECT list run for them too.
    runQuery(state, "SELECT Format(VKPreis1, '0.00') & ' ' & UCase(Left(Bezeichnung, 3)) FROM tbArtikel "
                    "WHERE IsNumeric(EAN)=True",
             true);
}
BENCHMARK(BM_FunctionsPerRow)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_KeyedLookup(benchmark::State &state)
{
    // Translated and prepared once outside the loop, which leaves binding, one step and the reset,
    // plus building the key text, to be measured.
    const QByteArray sql =
        ado::jet::TranslateToSqlite(db().handle(), QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?"), {})
            .first()
            .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db().handle(), sql.constData(), -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        // The remainder wraps the counter at Rows, so each key belongs to an existing article
        // however many iterations the library chooses.
        const std::string ean = std::to_string(4000000000000LL + (i++ % Rows) * 7);
        sqlite3_bind_text(stmt, 1, ean.c_str(), -1, SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(sqlite3_step(stmt));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_KeyedLookup);

} // namespace

BENCHMARK_MAIN();
