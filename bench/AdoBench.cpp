// The data-access layer against the raw SQLite C API doing the same work in the same run; each
// pair reports the ratio of the two.
#include <Connection.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "support/PairedBenchmark.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <unistd.h>

#include <random>
#include <vector>

namespace {

// An article table of the width the program's tbArtikel has (about 40 columns).
const char *const ArtikelTable = R"(
CREATE TABLE tbArtikel (
    ArtikelID INTEGER PRIMARY KEY AUTOINCREMENT, EAN VARCHAR(13) NOT NULL, PLU VARCHAR(10),
    Bezeichnung VARCHAR(50), Zusatz1 VARCHAR(50), Zusatz2 VARCHAR(50), Zusatz3 VARCHAR(50),
    WarenGruppe VARCHAR(50), Einheit VARCHAR(10), Hersteller VARCHAR(50), LieferantNr LONG,
    BestellNr VARCHAR(30), VKPreis DOUBLE DEFAULT 0, VKPreis2 DOUBLE DEFAULT 0, VKPreis3 DOUBLE DEFAULT 0,
    EKPreis DOUBLE DEFAULT 0, SteuerSatz DOUBLE DEFAULT 19, IstBestand DOUBLE DEFAULT 0,
    SollBestand DOUBLE DEFAULT 0, MinBestand DOUBLE DEFAULT 0, Rabatt DOUBLE DEFAULT 0,
    IsGesperrt BIT DEFAULT 0, IsWiegeWare BIT DEFAULT 0, IsRabattfaehig BIT DEFAULT -1,
    IsSeriennummer BIT DEFAULT 0, IsLagerArtikel BIT DEFAULT -1, ErfDatum DATETIME, AendDatum DATETIME,
    Farbe LONG DEFAULT 16777215, Gewicht DOUBLE, Inhalt DOUBLE, Grundpreis DOUBLE, Pfand DOUBLE DEFAULT 0,
    Regal VARCHAR(20), Fach VARCHAR(20), Sortierung LONG, Bild VARCHAR(100), Notiz VARCHAR(255),
    LangText MEMO, ScanCodes MEMO);
)";
// Has to equal the number of columns in ArtikelTable, since the read loops below run column
// indexes 0 to 39 on the strength of it: ArtikelID plus the 39 values bindArticle supplies.
constexpr int Columns = 40;

// Pads i with zeros to 11 digits after the fixed "40", which fills the 13 characters of the EAN
// column: 7 gives "4000000000007" and 199999 gives "4000000199999". The fixed width makes text
// order equal to numeric order, and distinct i give distinct codes, which the unique index in
// lookupDatabase relies on.
QString ean(int i)
{
    return QStringLiteral("40%1").arg(i, 11, 10, QLatin1Char('0'));
}

// Binds the columns after ArtikelID of row i: 39 values.
void bindArticle(sqlite3_stmt *stmt, int i, const QByteArray (&texts)[6])
{
    // A local buffer that is gone before the caller steps the statement, so SQLite has to take its
    // own copy (SQLITE_TRANSIENT). The same holds for the temporary behind the PLU below.
    const QByteArray code = ean(i).toUtf8();
    int c = 1;
    sqlite3_bind_text(stmt, c++, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, c++, QByteArray::number(i % 10000).constData(), -1, SQLITE_TRANSIENT);
    // Bound without a copy (SQLITE_STATIC), so the array passed in must outlive the step that
    // follows. sampleTexts meets this with a static array.
    for (int t = 0; t < 4; ++t)
        sqlite3_bind_text(stmt, c++, texts[t].constData(), int(texts[t].size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, c++, texts[4].constData(), int(texts[4].size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, c++, "Stk", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, c++, texts[5].constData(), int(texts[5].size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, c++, i % 50);
    sqlite3_bind_text(stmt, c++, "B-12345", -1, SQLITE_STATIC);
    // Fills VKPreis to Rabatt, parameters 12 to 20. For i = 7 VKPreis gets 1.32 and Rabatt 9.32.
    // The fraction repeats after 100 rows, so VKPreis takes 100 distinct values from 1.25 to 2.24.
    for (int p = 0; p < 9; ++p)
        sqlite3_bind_double(stmt, c++, 1.25 + p + (i % 100) / 100.0);
    // The five BIT columns hold -1 for true and 0 for false, as the defaults in the table do. Row
    // 0 gets 0, -1, 0, -1, 0, and row 1 the reverse.
    for (int f = 0; f < 5; ++f)
        sqlite3_bind_int(stmt, c++, (i + f) % 2 ? -1 : 0);
    sqlite3_bind_text(stmt, c++, "2024-03-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, c++, "2024-03-05 14:30:00", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, c++, 16777215);
    for (int p = 0; p < 4; ++p)
        sqlite3_bind_double(stmt, c++, 0.5 + p);
    sqlite3_bind_text(stmt, c++, "R1", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, c++, "F2", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, c++, i);
    // Bild stays NULL, as do LangText and ScanCodes at the end. They are bound explicitly because
    // sqlite3_reset keeps earlier bindings.
    sqlite3_bind_null(stmt, c++);
    sqlite3_bind_text(stmt, c++, "Notiz zum Artikel", -1, SQLITE_STATIC);
    sqlite3_bind_null(stmt, c++);
    sqlite3_bind_null(stmt, c++);
}

// Leaves ArtikelID out so that SQLite assigns it. The column order is a contract with bindArticle,
// which binds by position alone, and with addNewUpdate, which writes the same columns by field
// index.
const char *const InsertSql =
    "INSERT INTO tbArtikel (EAN, PLU, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, WarenGruppe, Einheit, Hersteller, "
    "LieferantNr, BestellNr, VKPreis, VKPreis2, VKPreis3, EKPreis, SteuerSatz, IstBestand, SollBestand, MinBestand, "
    "Rabatt, IsGesperrt, IsWiegeWare, IsRabattfaehig, IsSeriennummer, IsLagerArtikel, ErfDatum, AendDatum, Farbe, "
    "Gewicht, Inhalt, Grundpreis, Pfand, Regal, Fach, Sortierung, Bild, Notiz, LangText, ScanCodes) VALUES "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Returns a reference to one static array, so the pointers bindArticle hands to SQLite without a
// copy stay valid for the life of the program.
const QByteArray (&sampleTexts())[6]
{
    static const QByteArray texts[6] = {"Bio-Vollkornbrot geschnitten", "500 g", "aus der Region", "", "Backwaren",
                                        "Bäckerei Müller"};
    return texts;
}

// A fresh database file holding `rows` articles, written with the raw API.
QString makeArticles(const QTemporaryDir &dir, const QString &name, int rows)
{
    const QString path = dir.filePath(name);
    // The insert benchmarks ask for the same file name in run after run. Without the removal, the
    // old table and its rows would still be there.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, ArtikelTable, nullptr, nullptr, nullptr);
    // One transaction around the whole fill; otherwise each insert would be committed on its own.
    // With rows = 0 the loop is skipped and the file holds just the empty table.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, InsertSql, -1, &stmt, nullptr);
    for (int i = 0; i < rows; ++i) {
        bindArticle(stmt, i, sampleTexts());
        sqlite3_step(stmt);
        // The statement has to be reset before the next row can be bound. The old bindings survive
        // the reset, but bindArticle overwrites all 39 of them.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// The string has the form of a Jet connection although the file it names was written by SQLite.
// The path is inserted as it stands, without quoting.
QString connectionString(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=").arg(path);
}

// Created on first use and removed with its databases when the program ends. walkConnection's
// static is completed after this one and therefore destroyed before it, so the shared connection
// is released while its file still exists.
QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

constexpr int WalkRows = 100000;

// Built on the first call and then shared by the walk, sort and memory benchmarks, so none of them
// may change its rows. Callers fetch it before their timed part, which keeps the building out of
// the results.
const QString &walkDatabase()
{
    static const QString path = makeArticles(tempDir(), QStringLiteral("walk.mdb"), WalkRows);
    return path;
}

// Resident memory of this process, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second number in statm is the resident set in pages, hence the multiplication: 25,600
    // pages of 4,096 bytes are 104,857,600 bytes. An unreadable file gives 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Memory taken by a client recordset of 100,000 articles (the growth of the resident set, so
// that blocks mapped outside the heap count too) against the pages the same rows fill in the
// database file. Registered first: the blocks that later sets give back are kept for reuse
// and would hide the growth.
void BM_RecordsetMemory(benchmark::State &state)
{
    const QString path = walkDatabase();
    qint64 pages = 0;
    qint64 pageSize = 0;
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT page_count, page_size FROM pragma_page_count, pragma_page_size", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            pages = sqlite3_column_int64(stmt, 0);
            pageSize = sqlite3_column_int64(stmt, 1);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    auto conn = std::make_shared<ado::Connection>(connectionString(path));
    conn->Open();
    double ratio = 0;
    for (auto _ : state) {
        // Returns free heap memory to the system first. Otherwise the recordset could fill pages
        // that are already resident, and the growth would come out too small.
        malloc_trim(0);
        const qint64 before = residentBytes();
        auto rs = std::make_unique<ado::Recordset>();
        rs->Open(QStringLiteral("SELECT * FROM tbArtikel"), conn, ado::adOpenStatic, ado::adLockOptimistic);
        // Taken while rs is still alive, so its rows are counted, together with anything else that
        // opening it left resident.
        const qint64 after = residentBytes();
        ratio = double(after - before) / double(pages * pageSize);
        state.counters["recordset_MB"] = double(after - before) / 1e6;
        state.counters["file_MB"] = double(pages * pageSize) / 1e6;
    }
    state.counters["ratio"] = ratio;
}
// A single pass, because a second one could reuse memory the first recordset gave back.
BENCHMARK(BM_RecordsetMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int InsertRows = 100000;

// 100,000 articles written into a new table, each through AddNew and Update of a recordset
// in one transaction, against the raw API's prepared insert of the same values.
double rawInsert()
{
    // The empty file is made anew for each run, outside the timed part, so no run inserts into a
    // table that already has rows.
    const QString path = makeArticles(tempDir(), QStringLiteral("raw.mdb"), 0);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // WAL mode is stored in the file, but synchronous applies to this connection and has to be set
    // here. With FULL the log is synced at commit, so the timed part includes that one sync.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    const double seconds = benchsupport::Seconds([db] {
        // IMMEDIATE takes the write lock at once instead of at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, InsertSql, -1, &stmt, nullptr);
        for (int i = 0; i < InsertRows; ++i) {
            bindArticle(stmt, i, sampleTexts());
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return seconds;
}

// Writes the same values as bindArticle through the field collection and returns the seconds for
// the transaction alone. Creating the file, opening the connection and closing it stay outside the
// measurement. Any change to the values or their order has to be made in both functions, or the
// ratio compares different work.
double addNewUpdate()
{
    const QByteArray(&texts)[6] = sampleTexts();
    // The same constants the raw loop binds, made once as the raw loop's byte strings are.
    static const ado::Variant t[6] = {QString::fromUtf8(texts[0]), QString::fromUtf8(texts[1]),
                                      QString::fromUtf8(texts[2]), QString::fromUtf8(texts[3]),
                                      QString::fromUtf8(texts[4]), QString::fromUtf8(texts[5])};
    static const ado::Variant stk("Stk"), bestellNr("B-12345"), regal("R1"), fach("F2"), notiz("Notiz zum Artikel");
    static const ado::Variant erfDatum(QDate(2024, 3, 1));
    static const ado::Variant aendDatum(ado::LocalDateTime{QDate(2024, 3, 5), QTime(14, 30)});
    const QString path = makeArticles(tempDir(), QStringLiteral("layer.mdb"), 0);
    auto conn = std::make_shared<ado::Connection>(connectionString(path));
    conn->Open();
    const double seconds = benchsupport::Seconds([&conn] {
        ado::TransactionGuard tx(*conn);
        ado::Recordset rs;
        // The condition matches no row of the empty table, so the recordset supplies the columns
        // for AddNew without loading any data.
        rs.Open(QStringLiteral("SELECT * FROM tbArtikel WHERE ArtikelID = 0"), conn, ado::adOpenDynamic,
                ado::adLockOptimistic);
        ado::Fields &f = rs.Fields();
        for (int i = 0; i < InsertRows; ++i) {
            rs.AddNew();
            // Field 0 is ArtikelID, which is left to the database. Starting at 1 makes the field
            // index equal to the parameter number in bindArticle.
            int c = 1;
            f[c++] = ean(i);
            f[c++] = QString::number(i % 10000);
            for (int k = 0; k < 4; ++k)
                f[c++] = t[k];
            f[c++] = t[4];
            f[c++] = stk;
            f[c++] = t[5];
            f[c++] = i % 50;
            f[c++] = bestellNr;
            for (int p = 0; p < 9; ++p)
                f[c++] = 1.25 + p + (i % 100) / 100.0;
            // True falls on the same rows and columns where bindArticle binds -1.
            for (int k = 0; k < 5; ++k)
                f[c++] = (i + k) % 2 != 0;
            f[c++] = erfDatum;
            f[c++] = aendDatum;
            f[c++] = 16777215;
            for (int p = 0; p < 4; ++p)
                f[c++] = 0.5 + p;
            f[c++] = regal;
            f[c++] = fach;
            f[c++] = i;
            // Steps over Bild, which stays unset: Sortierung was field 35, so Notiz must go to 37.
            // Without this the note would land in field 36. LangText and ScanCodes after it are
            // not assigned either.
            c++;
            f[c++] = notiz;
            rs.Update();
        }
        tx.commit();
    });
    conn->Close();
    return seconds;
}

void BM_AddNewUpdate(benchmark::State &state)
{
    benchsupport::Paired(state, addNewUpdate, rawInsert);
    state.SetItemsProcessed(state.iterations() * InsertRows);
}
// With manual time the library reports the seconds the benchmark hands it, not the duration of the
// loop, so the file creation in each run does not count.
BENCHMARK(BM_AddNewUpdate)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();


// Every row of the article table stepped through with every column read, on the raw API.
double rawStepWalk()
{
    // Opened once, before the timed part, and kept for later runs. Being static, it can be used in
    // the lambda below without a capture.
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        sqlite3_open(QFile::encodeName(walkDatabase()).constData(), &opened);
        return opened;
    }();
    return benchsupport::Seconds([] {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM tbArtikel", -1, &stmt, nullptr);
        qint64 sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < Columns; ++c) {
                // Reads each value in the type it is stored as, which avoids conversions. NULL
                // adds nothing. The sum has no meaning of its own (1.32 adds 1, a text its length
                // in bytes); it gives the reads a result that DoNotOptimize keeps alive.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    sum += sqlite3_column_int64(stmt, c);
                    break;
                case SQLITE_FLOAT:
                    sum += qint64(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT:
                    sum += sqlite3_column_bytes(stmt, c);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
    });
}

// One open connection shared by both walk benchmarks. The first call may build the database as
// well, so recordsetOpenWalk calls this before its timer starts.
std::shared_ptr<ado::Connection> walkConnection()
{
    static const std::shared_ptr<ado::Connection> conn = [] {
        auto opened = std::make_shared<ado::Connection>(connectionString(walkDatabase()));
        opened->Open();
        return opened;
    }();
    return conn;
}

// A client recordset opened on the whole table (every row read into memory) and walked.
double recordsetOpenWalk(bool readEveryField)
{
    const std::shared_ptr<ado::Connection> conn = walkConnection();
    return benchsupport::Seconds([readEveryField, &conn] {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM tbArtikel"), conn, ado::adOpenStatic, ado::adLockBatchOptimistic);
        ado::Fields &f = rs.Fields();
        qint64 seen = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Without field access the loop just counts rows, so the time is that of loading and
            // moving. With it, seen counts the fields that are not NULL.
            if (!readEveryField) {
                ++seen;
                continue;
            }
            for (int c = 0; c < Columns; ++c)
                seen += f[c].Value().isNull() ? 0 : 1;
        }
        benchmark::DoNotOptimize(seen);
    });
}

void BM_RecordsetOpenWalk(benchmark::State &state)
{
    // The raw side reads all columns even though this walk reads none, because opening the
    // recordset has already fetched them.
    benchsupport::Paired(state, [] { return recordsetOpenWalk(false); }, rawStepWalk);
    state.SetItemsProcessed(state.iterations() * WalkRows);
}
BENCHMARK(BM_RecordsetOpenWalk)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Walking and reading every field of every row, the raw loop's full work.
void BM_RecordsetOpenWalkReadAll(benchmark::State &state)
{
    benchsupport::Paired(state, [] { return recordsetOpenWalk(true); }, rawStepWalk);
    state.SetItemsProcessed(state.iterations() * WalkRows);
}
BENCHMARK(BM_RecordsetOpenWalkReadAll)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Sort of the whole set by a text column and by a number, as a grid header click does.
void BM_RecordsetSort(benchmark::State &state)
{
    auto conn = std::make_shared<ado::Connection>(connectionString(walkDatabase()));
    conn->Open();
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM tbArtikel"), conn, ado::adOpenStatic, ado::adLockOptimistic);
    bool descending = false;
    for (auto _ : state) {
        // Alternating the key gives each pass a real reordering instead of an already sorted set.
        // VKPreis has about 1,000 rows for each of its 100 values, so that sort is full of ties,
        // while the EANs are all distinct.
        rs.setSort(descending ? QStringLiteral("EAN DESC") : QStringLiteral("VKPreis ASC"));
        descending = !descending;
    }
    state.SetItemsProcessed(state.iterations() * WalkRows);
}
// Four passes make two sorts by each key, and the reported time is the mean over both kinds.
BENCHMARK(BM_RecordsetSort)->Unit(benchmark::kMillisecond)->Iterations(4);



const QString &lookupDatabase()
{
    static const QString path = [] {
        const QString p = makeArticles(tempDir(), QStringLiteral("lookup.mdb"), 200000);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(p).constData(), &db);
        // Created after the rows are in, so the index is built in one go instead of being
        // maintained during the inserts.
        sqlite3_exec(db, "CREATE UNIQUE INDEX ixEAN ON tbArtikel (EAN)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return p;
    }();
    return path;
}

std::vector<QString> wantedEans()
{
    // The fixed seed yields the same keys in each run. Both bounds of the distribution are
    // inclusive and match the 200,000 rows of lookupDatabase, so each wanted EAN exists;
    // duplicates among the 4,096 are possible.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, 199999);
    std::vector<QString> wanted(4096);
    for (QString &w : wanted)
        w = ean(pick(random));
    return wanted;
}

// Below the 4,096 wanted keys, so the modulo in the loops does not wrap at present: each batch
// uses the first 2,000 keys, the same ones on both sides.
constexpr int Lookups = 2000;

// A keyed lookup by EAN among 200,000 articles, every column read: a batch of lookups through
// a recordset opened with the value bound, against the raw API's statement prepared once.
void BM_LookupByEan(benchmark::State &state)
{
    auto conn = std::make_shared<ado::Connection>(connectionString(lookupDatabase()));
    conn->Open();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(lookupDatabase()).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM tbArtikel WHERE EAN = ?", -1, &stmt, nullptr);
    const std::vector<QString> wanted = wantedEans();

    const auto ours = [&] {
        return benchsupport::Seconds([&] {
            ado::Recordset rs;
            for (int i = 0; i < Lookups; ++i) {
                rs.Open(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN = ?"), conn, ado::adOpenStatic,
                        ado::adLockOptimistic, {wanted[size_t(i) % wanted.size()]});
                // Read without an Eof check, which is sound because wantedEans draws from codes
                // that are in the table.
                benchmark::DoNotOptimize(rs.Fields(QStringLiteral("VKPreis")).Value());
                rs.Close();
            }
        });
    };
    const auto raw = [&] {
        return benchsupport::Seconds([&] {
            for (int i = 0; i < Lookups; ++i) {
                const QByteArray key = wanted[size_t(i) % wanted.size()].toUtf8();
                // No copy is needed, as key lives until the end of this turn, after the last step.
                // The next turn binds a new key before it steps again.
                sqlite3_bind_text(stmt, 1, key.constData(), int(key.size()), SQLITE_STATIC);
                double price = 0;
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    for (int c = 0; c < Columns; ++c) {
                        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                    }
                    // Column 12, counted from 0 at ArtikelID, is VKPreis, the field the recordset
                    // side reads by name.
                    price = sqlite3_column_double(stmt, 12);
                }
                // SQLite refuses to bind to a statement that has been stepped and not reset, so
                // the next key depends on this.
                sqlite3_reset(stmt);
                benchmark::DoNotOptimize(price);
            }
        });
    };
    benchsupport::Paired(state, ours, raw);
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Lookups);
}
// No iteration count is fixed here, so the library chooses one from the measured time.
BENCHMARK(BM_LookupByEan)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

// The BENCHMARK lines above register in the order they are written, before main starts, which is
// what puts BM_RecordsetMemory first.
BENCHMARK_MAIN();
