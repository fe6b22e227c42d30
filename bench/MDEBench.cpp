// The capture add-in's booking on a company of 200,000 articles: 5,000 read items, one in ten
// of an unknown code, booked one by one into each task (the register's sale, a purchase order,
// the label queue, the goods receipt and a stock-taking of all 200,000 articles), each item
// beside the same look-up and write as prepared SQLite statements. The median per
// item of both sides and their ratio are counters. And the transfer of 5,000 data lines sent
// back to back by a simulated scanner on a pseudo-terminal at 115200 baud.
#include "ScannerSimulator.h"

#include <BestellungTask.h>
#include <CMDE.h>
#include <DruckAuftragTask.h>
#include <InventurTask.h>
#include <WarenEingangTask.h>
#include <PseudoTerminal.h>
#include <frmReadMDE.h>
#include <CSystem.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Item.h>
#include <Items.h>
#include <JetDialect.h>
#include <KasseBestellungTask.h>
#include <Recordset.h>

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include "support/PairedBenchmark.h"
#include "support/RawDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The inserts in Company write 200000 as a literal in their SQL, so a change here has to be made
// there too. The read items take their article numbers from this constant.
constexpr int Articles = 200000;
// This is both the number of prepared items and the iteration count of the booking benchmarks, so
// a run is sized to go through the list once.
constexpr int ReadItems = 5000;
constexpr qint32 Lieferant = 5;

QString schema(const char *name)
{
    // The directory macro is joined to "/" by the compiler, so it must be defined as a string
    // literal. A file that cannot be opened throws, so no database is created from an empty
    // schema.
    QFile file(QStringLiteral(VYX_SCHEMA_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing schema ") + name);
    return QString::fromUtf8(file.readAll());
}

std::shared_ptr<ado::Connection> open(const QString &path)
{
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    return connection;
}

QString ean(int article)
{
    // A 4 and the number padded to twelve digits: ean(7) gives "4000000000007". This has to match
    // printf('4%012d', i) in the article insert, or the look-ups would find nothing.
    return QStringLiteral("4%1").arg(article, 12, 10, QLatin1Char('0'));
}

// The company: articles (every other one listed for the supplier, every 400th in a promotion
// running today), an open purchase order, a stock-taking of all articles, and the read items,
// every tenth unknown.
struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        order = folder + QStringLiteral("Order.mdb");
        inventur = folder + QStringLiteral("dbVyxInventur.mdb");
        ado::createDatabase(main, schema("main.sql"));
        ado::createDatabase(order, schema("order.sql"));
        ado::createDatabase(inventur, schema("inventur.sql"));
        using benchsupport::exec;
        // The large tables are filled through a plain SQLite handle inside one transaction, so the
        // rows share a single commit.
        sqlite3 *db = benchsupport::openRaw(main);
        exec(db, "BEGIN");
        // Dividing by 10.0 keeps the fraction that integer division would cut off, and the + 0.1
        // keeps the price above zero: article 997 costs 0.1, article 998 costs 0.2. Each 50th
        // article carries a deposit.
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                 "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, VEEinheit, SteuerSatz, "
                 "VKPreis1, VKPreis2, EKPreis, IsRabatt, IsPfand, PfandVKPreis, PfandSteuerSatz) "
                 "SELECT printf('4%012d', i), 'Gruppe', 'Artikel ' || i, 1, 'Stück', 6, 'Karton', 19, (i % 997) / 10.0 + 0.1, "
                 "0, (i % 613) / 10.0, -1, CASE WHEN i % 50 = 0 THEN -1 ELSE 0 END, 0.25, 19 FROM n");
        // substr(EAN, 2) drops the leading 4, so the rest is the article number again:
        // "4000000000008" becomes 8, which is even and therefore listed for supplier 5.
        exec(db, "INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis) "
                 "SELECT 5, EAN, 'B' || EAN, 1.5 FROM tbArtikel WHERE CAST(substr(EAN, 2) AS INTEGER) % 2 = 0");
        // The promotions run from yesterday to tomorrow. SQLite's date('now') is UTC while
        // QDate::currentDate() is local, and the day on either side keeps today covered when the
        // two differ by one.
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                 "INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) SELECT i, 'Aktion ' || i, date('now', '-1 day'), "
                 "date('now', '+1 day') FROM n");
        // Each promotion holds one article: promotion 3 has article 1,200, and promotion 500 has
        // article 200,000, the last one there is.
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                 "INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) SELECT i, printf('4%012d', i * 400), 1.5 FROM n");
        // Order 1 of supplier 5 is the one that BM_Bestellung opens and that its raw statements
        // name.
        exec(db, "INSERT INTO tbArtikelBestellung (BestellID, LieferantNr, Datum) VALUES (1, 5, date('now'))");
        exec(db, "COMMIT");
        sqlite3_close(db);
        db = benchsupport::openRaw(inventur);
        // Inside this connection plain tbArtikel is the stock-taking's own table, and m.tbArtikel
        // is the one of the main database that the rows are copied from.
        exec(db, "ATTACH DATABASE '" + main.toStdString() + "' AS m");
        exec(db, "BEGIN");
        exec(db, "INSERT INTO tbInventur (InventurID, Bezeichnung, Datum) VALUES (1, 'Jahresinventur', date('now'))");
        // Nothing is counted yet: IstBestand is NULL and IsGezaehlt is 0. BM_Inventur puts the
        // same state back before it starts.
        exec(db, "INSERT INTO tbArtikel (InventurID, EAN, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, VEEinheit, "
                 "SteuerSatz, EKPreis, VKPreis1, SollBestand, IstBestand, IsGezaehlt) SELECT 1, EAN, WarenGruppe, "
                 "Bezeichnung, Menge, Einheit, VEMenge, VEEinheit, SteuerSatz, EKPreis, VKPreis1, 10, NULL, 0 "
                 "FROM m.tbArtikel ORDER BY EAN");
        exec(db, "COMMIT");
        sqlite3_close(db);

        // The program's connections open after the raw handles are closed, so they meet finished
        // files and no open transaction.
        connection = open(main);
        orderConnection = open(order);
        inventurConnection = open(inventur);
        for (int i = 0; i < ReadItems; ++i) {
            VyxMDEDaten::Item item;
            // The step 7919 has no common factor with 200,000, so the 5,000 items hit different
            // articles, spread over the table: item 0 is article 1, item 1 is 7,920, and item 26
            // has wrapped round to 5,895.
            const int article = 1 + int((qint64(i) * 7919) % Articles);
            // Items 9, 19, 29 and so on get a code that starts with 9, such as "9000000000009".
            // Articles start with 4, so these 500 codes cannot match one.
            item.EAN = i % 10 == 9 ? QStringLiteral("9%1").arg(i, 12, 10, QLatin1Char('0')) : ean(article);
            item.Anzahl = 1 + i % 3;
            item.Datum = QDate::currentDate();
            items.push_back(item);
        }
    }

    // Declared first, so on destruction it would outlive the connections to the files inside it.
    QTemporaryDir dir;
    QString main;
    QString order;
    QString inventur;
    std::shared_ptr<ado::Connection> connection;
    std::shared_ptr<ado::Connection> orderConnection;
    std::shared_ptr<ado::Connection> inventurConnection;
    std::vector<VyxMDEDaten::Item> items;
};

Company &company()
{
    // Built on the first call and kept until the process ends. All booking benchmarks share this
    // company, which is why each of them empties or resets its target table before it starts.
    static Company *made = new Company;
    return *made;
}

// Prepared statements on a database, stepped through with every value of their rows read.
class Raw
{
public:
    explicit Raw(const QString &path) : m_db(benchsupport::openRaw(path)) {}
    ~Raw()
    {
        // The statements have to be finalized first, because sqlite3_close refuses a connection
        // that still has any.
        for (sqlite3_stmt *s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    // The article table of the main database beside this one's tables, as "m.tbArtikel".
    void attachMain(const QString &main)
    {
        benchsupport::exec(m_db, "ATTACH DATABASE '" + main.toStdString() + "' AS m");
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        // Raw keeps the statement and finalizes it in its destructor. Callers just borrow the
        // pointer and must not use it after the Raw is gone.
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_statements.push_back(statement);
        return statement;
    }
    // Runs statement with text parameters; the number of rows it gave.
    static int run(sqlite3_stmt *statement, const std::vector<QByteArray> &params)
    {
        // A statement that has been stepped must be reset before SQLite accepts new values. Reset
        // keeps the old bindings, so the list has to fill all parameters, or a value of the item
        // before would stay in place.
        sqlite3_reset(statement);
        // SQLITE_TRANSIENT makes SQLite copy the text. The callers pass temporary lists that die
        // after the call, while the statement keeps its bindings until the next one. Amounts are
        // bound as text too; in an addition SQLite turns them into numbers.
        for (std::size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(statement, int(i + 1), params[i].constData(), int(params[i].size()), SQLITE_TRANSIENT);
        int rows = 0;
        const int columns = sqlite3_column_count(statement);
        int step = SQLITE_ROW;
        // An INSERT or UPDATE reaches SQLITE_DONE without giving a row, so for those the result is
        // 0 even when something was written. The count tells something only for a SELECT.
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        }
        // Any end other than SQLITE_DONE, such as a lock or a broken constraint, throws. The
        // connection is taken from the statement because the function is static.
        if (step != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement)));
        return rows;
    }
    // Runs statement with text parameters; the first column of its first row, 0 without a row.
    static sqlite3_int64 first(sqlite3_stmt *statement, const std::vector<QByteArray> &params)
    {
        sqlite3_reset(statement);
        for (std::size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(statement, int(i + 1), params[i].constData(), int(params[i].size()), SQLITE_TRANSIENT);
        const int step = sqlite3_step(statement);
        // A single step is enough for the first row. Both a row and a regular end without one are
        // accepted, anything else throws.
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement)));
        // 0 stands for "no row", and BM_Inventur uses it as a condition. This works as long as no
        // row has the ID 0.
        const sqlite3_int64 value = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        // Ends its read, so that a later write of this connection sees the newest rows.
        sqlite3_reset(statement);
        return value;
    }

private:
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_statements;
};

// Each iteration books the next read item through the task, and the same item through raw.
void perItem(benchmark::State &state, VyxMDEDaten::CaptureTask &task,
             const std::function<void(const VyxMDEDaten::Item &)> &raw)
{
    // Each side has its own counter, so both walk the same items in the same order however their
    // calls alternate. The modulo starts the list over if there are more calls than items.
    const std::vector<VyxMDEDaten::Item> &items = company().items;
    std::size_t ours = 0;
    std::size_t theirs = 0;
    benchsupport::PairedMedians(
        state,
        [&] {
            const VyxMDEDaten::Item &item = items[ours++ % items.size()];
            // The item is picked before the stopwatch starts, so only the booking is measured, and
            // DoNotOptimize keeps its result in use.
            return benchsupport::Seconds([&] { benchmark::DoNotOptimize(task.SaveItem(item)); });
        },
        [&] {
            const VyxMDEDaten::Item &item = items[theirs++ % items.size()];
            return benchsupport::Seconds([&] { raw(item); });
        });
}

// The table emptied and the caller's client-side recordset on it opened, as a host passes it.
std::shared_ptr<ado::Recordset> emptied(const std::shared_ptr<ado::Connection> &connection, const QString &table,
                                        const QString &select, int cursorType)
{
    // The rows go before the recordset is opened, so it does not load lines of an earlier run. The
    // select may read another table than the emptied one: BM_Bestellung empties the lines and
    // opens the order's head.
    connection->Execute(QStringLiteral("DELETE FROM %1;").arg(table));
    auto recordset = std::make_shared<ado::Recordset>();
    // ADO takes the cursor location only while a recordset is closed, so it is set before Open.
    recordset->setCursorLocation(ado::adUseClient);
    recordset->Open(select, connection, cursorType, ado::adLockOptimistic);
    return recordset;
}

// The number a "SELECT COUNT(*) ..." gives.
double counted(ado::Connection &connection, const QString &sql)
{
    // COUNT gives one row even for an empty table, so the field is read without asking for Eof.
    // Benchmark counters are doubles, hence the conversion.
    return double(connection.Execute(sql)->Fields(0).Value().toLongLong());
}

// The register task: article, promotion, the sale line written into Order.mdb.
void BM_KasseBestellung(benchmark::State &state)
{
    Company &c = company();
    // The sale lives in Order.mdb while the task looks up its articles through the main
    // connection, so it is given both.
    const auto sale = emptied(c.orderConnection, QStringLiteral("tbBestellung"),
                              QStringLiteral("SELECT * FROM tbBestellung ORDER BY BestellID;"), ado::adOpenDynamic);
    VyxMDEDaten::KasseBestellungTask task;
    task.setADOConnection(c.connection);
    task.setRS_KasseBestellung(sale);
    // Customer 0 and price group 1 correspond to the raw insert below, which writes KundenNr 0 and
    // takes VKPreis1.
    task.setKundenNr(0);
    task.setPreisGruppe(1);

    Raw rawMain(c.main);
    Raw rawOrder(c.order);
    // With the main database attached, a single INSERT ... SELECT can copy the article from
    // m.tbArtikel into the order database's tbBestellung.
    rawOrder.attachMain(c.main);
    sqlite3_stmt *artikel = rawMain.prepare("SELECT * FROM tbArtikel WHERE EAN = ?");
    // The start is compared with tomorrow and the end with today. A promotion whose start carries
    // a time of day today is therefore included, which a comparison with today's bare date would
    // leave out.
    sqlite3_stmt *aktion = rawMain.prepare(
        "SELECT tbPreisAktionDetail.ID, tbPreisAktionDetail.AktionsPreis FROM tbPreisAktionDetail INNER JOIN tbPreisAktion "
        "ON tbPreisAktionDetail.AktionID = tbPreisAktion.AktionID WHERE tbPreisAktionDetail.EAN = ? AND "
        "tbPreisAktion.Beginn < ? AND tbPreisAktion.Ende >= ? ORDER BY tbPreisAktionDetail.ID");
    // The first parameter is the amount and the second the code, which fixes the order of the list
    // passed to run. The gross prices use 1.19 because the generated articles have a tax rate of
    // 19.
    sqlite3_stmt *zeile = rawOrder.prepare(
        "INSERT INTO tbBestellung (Datum, Zeit, KundenNr, EAN, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, "
        "Zusatz3, SerienNummer, FileName, Konto, BasisMenge, Menge, Einheit, SteuerSatz, EKPreis, EinzelPreis, "
        "EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager, IsPreisAktion, IsRabatt, IsNegativBuchung, IsSNAngabe, "
        "Rabatt, OriginalPreis, AktionID) SELECT date('now'), time('now'), 0, EAN, WarenGruppe, Bezeichnung, LangText, "
        "Zusatz1, Zusatz2, Zusatz3, '', FileName, Konto, Menge, ?, Einheit, SteuerSatz, EKPreis, VKPreis1, "
        "VKPreis1 * 1.19, VKPreis1, VKPreis1 * 1.19, IsLager, 0, IsRabatt, IsNegativBuchung, IsSNAngabe, 0, VKPreis1, 0 "
        "FROM m.tbArtikel WHERE EAN = ?");
    // Both dates are formatted once before the pairs, so the raw side does not pay for it per
    // item.
    const QByteArray heute = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    const QByteArray morgen = QDate::currentDate().addDays(1).toString(Qt::ISODate).toUtf8();

    perItem(state, task, [&](const VyxMDEDaten::Item &item) {
        const QByteArray code = item.EAN.toUtf8();
        // An unknown code ends after the look-up, with neither promotion query nor insert. One
        // item in ten takes this short way.
        if (Raw::run(artikel, {code}) == 0)
            return;
        // The promotion is read for the cost of its look-up; the insert that follows takes
        // VKPreis1 with or without one.
        Raw::run(aktion, {code, morgen, heute});
        Raw::run(zeile, {QByteArray::number(item.Anzahl), code});
    });
    state.counters["lines"] = double(sale->RecordCount());
}
BENCHMARK(BM_KasseBestellung)->Unit(benchmark::kMillisecond)->Iterations(ReadItems)->UseManualTime();

// The purchase-order task: article with the supplier's row, the order's line raised or added.
void BM_Bestellung(benchmark::State &state)
{
    Company &c = company();
    // The detail table is emptied, but the recordset handed to the task is the order's head,
    // BestellID 1.
    const auto head = emptied(c.connection, QStringLiteral("tbArtikelBestellungDetail"),
                              QStringLiteral("SELECT * FROM tbArtikelBestellung WHERE BestellID = 1;"), ado::adOpenDynamic);
    VyxMDEDaten::BestellungTask task;
    task.setADOConnection(c.connection);
    task.setRS_Bestellung(head);

    Raw rawMain(c.main);
    // The + 0 turns the column into an expression, so SQLite cannot use an index on LieferantNr
    // and is led to search by EAN. The inner join gives no row for an article the supplier does
    // not list.
    sqlite3_stmt *gelistet = rawMain.prepare(
        "SELECT tbArtikel.EAN, tbArtikel.Bezeichnung, tbArtikel.Zusatz1, tbArtikel.Zusatz2, tbArtikel.Zusatz3, "
        "tbArtikel.LangText, tbArtikel.VEEinheit, tbArtikelLieferanten.BestellNr, tbArtikelLieferanten.EKPreis FROM "
        "tbArtikel INNER JOIN tbArtikelLieferanten ON tbArtikel.EAN = tbArtikelLieferanten.EAN WHERE "
        "tbArtikelLieferanten.EAN = ? AND tbArtikelLieferanten.LieferantNr + 0 = 5 ORDER BY tbArtikelLieferanten.ID");
    sqlite3_stmt *allein = rawMain.prepare(
        "SELECT EAN, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, LangText, VEEinheit FROM tbArtikel WHERE EAN = ?");
    sqlite3_stmt *vorhanden = rawMain.prepare(
        "SELECT * FROM tbArtikelBestellungDetail WHERE LieferantNr = 5 AND EAN = ? AND BestellID = 1 ORDER BY ID");
    sqlite3_stmt *erhoehen = rawMain.prepare(
        "UPDATE tbArtikelBestellungDetail SET Menge = coalesce(Menge, 0) + ? WHERE LieferantNr = 5 AND EAN = ? AND "
        "BestellID = 1");
    sqlite3_stmt *neu = rawMain.prepare(
        "INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, Maschine, EAN, BestellNr, Bezeichnung, Zusatz1, "
        "Zusatz2, Zusatz3, LangText, Menge, Einheit, EKPreis) SELECT 1, 5, 'Bench', EAN, '', Bezeichnung, Zusatz1, "
        "Zusatz2, Zusatz3, LangText, ?, VEEinheit, 0 FROM tbArtikel WHERE EAN = ?");

    perItem(state, task, [&](const VyxMDEDaten::Item &item) {
        const QByteArray code = item.EAN.toUtf8();
        const QByteArray menge = QByteArray::number(item.Anzahl);
        // The second look-up runs only when the first found nothing. Item 1 (article 7,920, even)
        // is listed; item 0 (article 1, odd) needs both queries; item 9 is unknown, finds nothing
        // in either and is left out.
        if (Raw::run(gelistet, {code}) == 0 && Raw::run(allein, {code}) == 0)
            return;
        // The task and this code book into the same order, so the line found here may stem from
        // the other side. An existing line is raised by the amount, otherwise a new one is
        // inserted.
        if (Raw::run(vorhanden, {code}) > 0)
            Raw::run(erhoehen, {menge, code});
        else
            Raw::run(neu, {menge, code});
    });
}
BENCHMARK(BM_Bestellung)->Unit(benchmark::kMillisecond)->Iterations(ReadItems)->UseManualTime();

// The label queue: the article's columns copied into a queue row of this station.
void BM_DruckAuftrag(benchmark::State &state)
{
    Company &c = company();
    // The queue starts empty, so the row counter at the end covers this run alone.
    c.connection->Execute(QStringLiteral("DELETE FROM tbArtikelPrintContainer;"));
    VyxMDEDaten::DruckAuftragTask task;
    task.setADOConnection(c.connection);
    // The station name is taken from the task's own system object, so the raw rows carry the name
    // the program knows this machine by.
    const QByteArray machine = task.MDE().Sys().ComputerName().toUtf8();

    Raw rawMain(c.main);
    // One list serves the look-up, the insert's target and its source, so the columns stay matched
    // by position. Maschine, Anzahl and EAN are written out separately because the first two do
    // not come from the article.
    static const char *const columns =
        "PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, Menge, Einheit, VEEinheit, VEMenge, "
        "FileName, SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, Konto, SollBestand, IstBestand, IsPfand, "
        "PfandBezeichnung, PfandSteuerSatz, PfandVKPreis, PfandKonto, IsLager, IsRabatt, IsNegativBuchung, "
        "IsPreisAngabe, IsSNAngabe";
    // Both texts are held in named variables because constData() points into them, and prepare
    // needs them alive.
    const QByteArray select = QByteArray("SELECT ") + columns + " FROM tbArtikel WHERE EAN = ?";
    const QByteArray insert = QByteArray("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, ") + columns
                              + ") SELECT ?, ?, EAN, " + columns + " FROM tbArtikel WHERE EAN = ?";
    sqlite3_stmt *artikel = rawMain.prepare(select.constData());
    sqlite3_stmt *zeile = rawMain.prepare(insert.constData());

    perItem(state, task, [&](const VyxMDEDaten::Item &item) {
        const QByteArray code = item.EAN.toUtf8();
        if (Raw::run(artikel, {code}) == 0)
            return;
        // The number of labels is rounded to a whole one. The list follows the placeholders:
        // station, number, code.
        Raw::run(zeile, {machine, QByteArray::number(qRound(item.Anzahl)), code});
    });
    // The raw side writes into the same table as the task's connection, so its rows are part of
    // this number.
    state.counters["rows"] = counted(*c.connection, QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer;"));
}
BENCHMARK(BM_DruckAuftrag)->Unit(benchmark::kMillisecond)->Iterations(ReadItems)->UseManualTime();

// The goods receipt of the store: a new unbooked line of the open receiving list for each
// known article, added through the caller's recordset.
void BM_WarenEingang(benchmark::State &state)
{
    Company &c = company();
    // The recordset takes in only lines not yet booked. After the DELETE there are none, so it
    // starts empty and the task adds to it.
    const auto list = emptied(c.connection, QStringLiteral("tbArtikelWarenEingang"),
                              QStringLiteral("SELECT * FROM tbArtikelWarenEingang WHERE (IsVerbucht=0);"), ado::adOpenStatic);
    VyxMDEDaten::WarenEingangTask task;
    task.setADOConnection(c.connection);
    task.setRS_WE(list);
    const QByteArray machine = task.MDE().Sys().ComputerName().toUtf8();

    Raw rawMain(c.main);
    sqlite3_stmt *artikel = rawMain.prepare("SELECT Bezeichnung, VEEinheit, IstBestand FROM tbArtikel WHERE EAN = ?");
    // The raw line is written like an open one, with IsVerbucht 0 and no booking date, so it
    // belongs to the same receiving list.
    sqlite3_stmt *zeile = rawMain.prepare(
        "INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, Einheit, IstBestand, IsVerbucht, "
        "EingangDatum, BuchungsDatum) SELECT ?, EAN, Bezeichnung, ?, VEEinheit, IstBestand, 0, ?, NULL FROM tbArtikel "
        "WHERE EAN = ?");

    perItem(state, task, [&](const VyxMDEDaten::Item &item) {
        const QByteArray code = item.EAN.toUtf8();
        if (Raw::run(artikel, {code}) == 0)
            return;
        // The values follow the placeholders: station, amount, date of receipt, code. The code
        // comes last because it belongs to the WHERE of the inner SELECT.
        Raw::run(zeile, {machine, QByteArray::number(item.Anzahl), item.Datum.toString(Qt::ISODate).toUtf8(), code});
    });
    state.counters["lines"] = double(list->RecordCount());
}
BENCHMARK(BM_WarenEingang)->Unit(benchmark::kMillisecond)->Iterations(ReadItems)->UseManualTime();

// The stock-taking of all 200,000 articles: the count added on the article's row, an unknown
// code's count added on (or starting) its read-data row.
void BM_Inventur(benchmark::State &state)
{
    Company &c = company();
    c.inventurConnection->Execute(QStringLiteral("DELETE FROM tbReadData;"));
    // Takes the counts of an earlier run back to the state the fixture built, NULL and not
    // counted, so amounts do not pile up from run to run.
    c.inventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=NULL, IsGezaehlt=0;"));
    VyxMDEDaten::InventurTask task;
    task.setADOConnection(c.inventurConnection);
    // This is the stock-taking the fixture inserted, and the raw statements name the same number
    // 1.
    task.setInventurID(1);

    // One connection is enough here, because the stock-taking database holds its own copy of the
    // articles.
    Raw raw(c.inventur);
    sqlite3_stmt *artikel = raw.prepare("SELECT ID FROM tbArtikel WHERE EAN = ? AND InventurID = 1 ORDER BY ID");
    // An uncounted article has NULL, and NULL + 2 would stay NULL. With coalesce the first count
    // of 2 gives 2, and another count of 2 makes it 4.
    sqlite3_stmt *zaehlen = raw.prepare(
        "UPDATE tbArtikel SET IstBestand = coalesce(IstBestand, 0) + ?, Datum = ?, Zeit = ?, IsGezaehlt = 1 WHERE ID = ?");
    sqlite3_stmt *gelesen = raw.prepare("SELECT ID FROM tbReadData WHERE EAN = ? AND InventurID = 1 ORDER BY ID");
    sqlite3_stmt *neu = raw.prepare("INSERT INTO tbReadData (InventurID, EAN, Anzahl, Datum, Zeit) VALUES (1, ?, ?, ?, ?)");
    sqlite3_stmt *dazu = raw.prepare(
        "UPDATE tbReadData SET Anzahl = coalesce(Anzahl, 0) + ?, Datum = ?, Zeit = ? WHERE ID = ?");

    perItem(state, task, [&](const VyxMDEDaten::Item &item) {
        const QByteArray code = item.EAN.toUtf8();
        const QByteArray menge = QByteArray::number(item.Anzahl);
        const QByteArray datum = item.Datum.toString(Qt::ISODate).toUtf8();
        const QByteArray zeit = item.Zeit.toString(Qt::ISODate).toUtf8();
        // A non-zero ID means the article is part of the stock-taking. The update then goes by
        // that ID, so one row changes even if a code should appear twice.
        if (const sqlite3_int64 id = Raw::first(artikel, {code})) {
            Raw::run(zaehlen, {menge, datum, zeit, QByteArray::number(id)});
            return;
        }
        // Unknown codes such as item 9 get here. The first count of a code starts a row, and a
        // later one, also from the other side of the pair, is added to it.
        if (const sqlite3_int64 id = Raw::first(gelesen, {code}))
            Raw::run(dazu, {menge, datum, zeit, QByteArray::number(id)});
        else
            Raw::run(neu, {code, menge, datum, zeit});
    });
    // Compared with <> 0 and not with = 1, since a true value may also be stored as -1, as the
    // fixture does for IsRabatt.
    state.counters["counted"] =
        counted(*c.inventurConnection, QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsGezaehlt <> 0;"));
    state.counters["read_data"] = counted(*c.inventurConnection, QStringLiteral("SELECT COUNT(*) FROM tbReadData;"));
}
BENCHMARK(BM_Inventur)->Unit(benchmark::kMillisecond)->Iterations(ReadItems)->UseManualTime();

// The reading dialog takes 5,000 data lines that the scanner sends back to back, each as soon
// as the one before is acknowledged; the time from the start of the transfer to its success
// text. Counters: the records taken, the acknowledgements, and whether all came in order.
void BM_Transfer(benchmark::State &state)
{
    // The port table of a home of its own.
    QTemporaryDir home;
    // The variables are set before the port is registered and before the reader is created, so
    // both use the temporary home and the user's own settings stay untouched.
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toUtf8());
    // The pseudo-terminal is registered under this number and the reader is told to use it, so the
    // two must agree.
    constexpr int Port = 3;
    vyxtest::PseudoTerminal line;
    line.registerAs(Port);
    // The script has 5,002 entries: the scanner's ACK, one line for each record and OVER as the
    // end.
    QList<QByteArray> script{QByteArrayLiteral("ACK\r")};
    for (int i = 0; i < ReadItems; ++i)
        script << mdetest::ScannerSimulator::dataLine(ean(i + 1).toUtf8() + ";1;24.12.2008;14:05:30");
    script << QByteArrayLiteral("OVER\r");
    // The end of the transfer is recognised by this label text, compared letter for letter. If the
    // dialog's wording changes, this has to change with it, or the run ends at its time limit.
    const QString success = QStringLiteral("Ihre Daten wurden erfolgreich vom MDE Gerät abgerufen.");
    for (auto _ : state) {
        // A new reader for each pass, so its items start empty and the count below belongs to this
        // transfer.
        VyxMDEDaten::CMDE mde;
        mde.setPort(Port);
        // The scanner is set up on the line before the transfer begins, so it is there to answer
        // the dialog's first message.
        mdetest::ScannerSimulator scanner(line, script);
        VyxMDEDaten::frmReadMDE dialog(mde);
        const QLabel *info = dialog.findChild<QLabel *>(QStringLiteral("lblInfo0"));
        // An event loop as the modal dialog runs one (QTest::qWaitFor would sleep between rounds).
        QEventLoop loop;
        QTimer check;
        // The label is looked at once per millisecond, so the measured time can exceed the real
        // end by about that much, which is little against 5,000 lines.
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (info->text() == success)
                loop.quit();
        });
        // Ends the wait after 600,000 ms, ten minutes, so a transfer that stalls does not hang the
        // benchmark.
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        const double seconds = benchsupport::Seconds([&] {
            dialog.cmdDatenTransfer_Click();
            // The polling starts after the click. If the transfer were finished by then, the first
            // tick would still find the text and end the loop.
            check.start(1);
            loop.exec();
        });
        // The loop also ends at the time limit, so the text is read again to tell success from a
        // timeout. Otherwise the label's current text is reported as the error.
        const bool done = info->text() == success;
        if (!done)
            state.SkipWithError(info->text().toStdString().c_str());
        state.SetIterationTime(seconds);
        // The count is compared first, and a wrong one keeps the loop from running, so no index
        // beyond the list is asked for. Items are numbered from 1: item(1) has to be ean(1), the
        // first line sent.
        bool inOrder = mde.items().Count() == ReadItems;
        for (int i = 0; inOrder && i < ReadItems; ++i)
            inOrder = mde.items().item(i + 1).EAN == ean(i + 1);
        state.counters["items"] = mde.items().Count();
        state.counters["acks"] = scanner.acks();
        state.counters["in_order"] = inOrder ? 1 : 0;
    }
}
// One iteration is a complete transfer of 5,000 lines, and its time is the one set by hand above,
// without the set-up and the order check.
BENCHMARK(BM_Transfer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
