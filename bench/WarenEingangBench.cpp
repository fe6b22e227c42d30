// Goods receipt: booking 5,000 lines of 5,000 articles among 200,000, 500 of them with two
// serial numbers, with labels, up to the re-read list, beside the same reads and writes as
// prepared SQLite statements in one transaction; and opening the window on 100,000 unbooked
// lines beside 400,000 booked ones up to the first painted page, beside a raw read of the
// unbooked rows; the press sales report's load of a year of 1,000,000 receipt lines beside the
// raw statement, and the time to write its file.
#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "stock/goodsreceipt/frmArtikelWarenEingang.h"
#include "stock/press/frmVMPMeldung.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <JetDialect.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/Dialogs.h"
#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using benchsupport::exec;

// Article i has the EAN printf('%013d', i); the list holds one line for each article i*40.
constexpr const char *Reset =
    "UPDATE tbArtikelWarenEingang SET IsVerbucht=0, BuchungsDatum=NULL WHERE EingangID<=5000;"
    "DELETE FROM tbArtikelSerienNummern; DELETE FROM tbArtikelLagerProtokoll; DELETE FROM tbArtikelPrintContainer;"
    "UPDATE tbArtikel SET IstBestand=10 WHERE IstBestand<>10;";

// The company for the booking benchmark, together with the main window that serves as parent for
// the windows under test in both goods receipt benchmarks.
struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEEinheit, VEMenge, IstBestand, "
                   "SollBestand, VKPreis1, SteuerSatz) SELECT printf('%013d', i), 'Gruppe ' || (i % 50), "
                   "'Artikel ' || i, 'Stück', 'Karton', 6, 10, 0, 1.99, 19 FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                   "INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, Einheit, IstBestand, "
                   "IsVerbucht, EingangDatum) SELECT 'KASSE1', printf('%013d', i * 40), 'Artikel ' || (i * 40), "
                   "2, 'Karton', 10, 0, '2026-03-02 00:00:00' FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                   "INSERT INTO tbArtikelWarenEingangSerienNummern (EingangID, EAN, SerienNummer) "
                   "SELECT i * 10, printf('%013d', i * 400), 'SN' || i || s.x FROM n, (SELECT 'a' AS x UNION ALL "
                   "SELECT 'b') AS s;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');");

        // The rows are written first, then the program's globals are opened on the folder, and the
        // main window is made last.
        benchsupport::OpenCompanyGlobals(folder);
        window = std::make_unique<frmMDIMain>();
    }

    QTemporaryDir dir;
    QString main;
    // Declared after dir and so destroyed before it: the window is gone when the folder is
    // deleted.
    std::unique_ptr<frmMDIMain> window;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// The booking's reads and writes as prepared statements in one transaction.
class RawBooking
{
public:
    // Opens a second connection to the file that the program also has open. The timeout lets a
    // statement wait up to 15 seconds for a lock instead of failing at once.
    explicit RawBooking(const Company &c)
    {
        sqlite3_open(c.main.toUtf8().constData(), &m_db);
        ado::jet::InstallSqliteExtensions(m_db);
        sqlite3_busy_timeout(m_db, 15000);
    }
    ~RawBooking() { sqlite3_close(m_db); }

    // Does the whole booking and returns its seconds. Preparing the statements is part of the
    // time, but it happens once for the 5,000 lines. Reset has to run before each call, since the
    // loop takes only unbooked lines.
    double operator()() const
    {
        return benchsupport::Seconds([this] {
            // IMMEDIATE takes the write lock at the start, so the transaction does not have to
            // upgrade from reading to writing halfway through.
            sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
            sqlite3_stmt *lines = prepare("SELECT EingangID, EAN, Menge, EingangDatum FROM tbArtikelWarenEingang "
                                          "WHERE IsVerbucht=0 ORDER BY EingangID;");
            // The condition on IsVerbucht makes the update a claim: it changes the line only while
            // it is still unbooked.
            sqlite3_stmt *claim = prepare("UPDATE tbArtikelWarenEingang SET IsVerbucht=-1, BuchungsDatum=date('now') "
                                          "WHERE EingangID=? AND IsVerbucht=0;");
            sqlite3_stmt *article = prepare("SELECT IstBestand, Einheit FROM tbArtikel WHERE EAN=?;");
            sqlite3_stmt *stock = prepare("UPDATE tbArtikel SET IstBestand=? WHERE EAN=?;");
            sqlite3_stmt *protocol = prepare("INSERT INTO tbArtikelLagerProtokoll (Maschine, Modul, PersonalNr, "
                                             "PersonalName, EAN, Aktion, Menge, Einheit, OldBestand, NewBestand) "
                                             "VALUES ('KASSE1', 'Wareneingang', 1, 'Bench', ?, 'Lagerzugang', ?, ?, ?, ?);");
            // The number of labels is the booked quantity times the pack size, here 2 * 6 = 12.
            // The stock is read from tbArtikel in the same statement, so it is the value after the
            // stock update.
            sqlite3_stmt *label = prepare("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, PLU, WarenGruppe, "
                                          "Bezeichnung, Menge, Einheit, VEMenge, IstBestand) SELECT 'KASSE1', ? * VEMenge, "
                                          "EAN, PLU, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, IstBestand "
                                          "FROM tbArtikel WHERE EAN=?;");
            sqlite3_stmt *serials = prepare("SELECT SerienNummer FROM tbArtikelWarenEingangSerienNummern WHERE "
                                            "EingangID=? ORDER BY ID;");
            sqlite3_stmt *known = prepare("SELECT COUNT(*) FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=?;");
            sqlite3_stmt *serial = prepare("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, "
                                           "BelegTyp, BelegNr) VALUES (?, ?, ?, NULL, '', 0);");
            while (sqlite3_step(lines) == SQLITE_ROW) {
                const sqlite3_int64 id = sqlite3_column_int64(lines, 0);
                // The text is copied, because SQLite's pointer is valid only until the statement
                // is stepped or reset again.
                const QByteArray ean(reinterpret_cast<const char *>(sqlite3_column_text(lines, 1)));
                const double menge = sqlite3_column_double(lines, 2);
                const QByteArray datum(reinterpret_cast<const char *>(sqlite3_column_text(lines, 3)));
                sqlite3_bind_int64(claim, 1, id);
                run(claim);
                bindText(article, 1, ean);
                sqlite3_step(article);
                // With the rows of this company the old stock is 10 and the quantity 2, so the
                // article is set to 12 and the protocol records 10 and 12.
                const double old = sqlite3_column_double(article, 0);
                // The unit has to be copied before the reset in the next line, which ends the life
                // of the text it points to.
                const QByteArray einheit(reinterpret_cast<const char *>(sqlite3_column_text(article, 1)));
                sqlite3_reset(article);
                sqlite3_bind_double(stock, 1, old + menge);
                bindText(stock, 2, ean);
                run(stock);
                bindText(protocol, 1, ean);
                sqlite3_bind_double(protocol, 2, menge);
                bindText(protocol, 3, einheit);
                sqlite3_bind_double(protocol, 4, old);
                sqlite3_bind_double(protocol, 5, old + menge);
                run(protocol);
                sqlite3_bind_int64(label, 1, sqlite3_int64(menge));
                bindText(label, 2, ean);
                run(label);
                sqlite3_bind_int64(serials, 1, id);
                // Nine lines out of ten have no serial numbers and leave this loop at once; each
                // tenth line passes it twice.
                while (sqlite3_step(serials) == SQLITE_ROW) {
                    const QByteArray nummer(reinterpret_cast<const char *>(sqlite3_column_text(serials, 0)));
                    bindText(known, 1, ean);
                    bindText(known, 2, nummer);
                    // Stands for the cost of the lookup alone: the count is not read and the
                    // insert follows in either case.
                    sqlite3_step(known);
                    sqlite3_reset(known);
                    bindText(serial, 1, ean);
                    bindText(serial, 2, nummer);
                    bindText(serial, 3, datum);
                    run(serial);
                }
                // Without the reset the next line's EingangID could not be bound, since SQLite
                // refuses to bind to a statement that is still in use.
                sqlite3_reset(serials);
            }
            for (sqlite3_stmt *s : {lines, claim, article, stock, protocol, label, serials, known, serial})
                sqlite3_finalize(s);
            sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr);
            // The re-read list.
            sqlite3_stmt *list = prepare("SELECT * FROM tbArtikelWarenEingang WHERE (IsVerbucht=0) ORDER BY EingangID;");
            while (sqlite3_step(list) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_int64(list, 0));
            sqlite3_finalize(list);
        });
    }

private:
    // The caller owns the statement and has to finalize it.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        return statement;
    }
    static void bindText(sqlite3_stmt *s, int i, const QByteArray &text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the byte array may be changed or
        // destroyed before the statement runs.
        sqlite3_bind_text(s, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // For statements whose result is not needed. The reset makes the statement ready for its next
    // values; the old ones stay bound until they are replaced.
    static void run(sqlite3_stmt *s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3 *m_db = nullptr;
};

void BM_Booking(benchmark::State &state)
{
    Company &c = company();
    // Puts the lines back to unbooked before the window is made, in case an earlier call of this
    // benchmark has booked them.
    exec(c.main, Reset);
    frmArtikelWarenEingang window(c.window.get());
    const RawBooking raw(c);
    int booked = 0;
    benchsupport::Paired(
        state,
        [&] {
            // Stands outside the timed part. Without it the second iteration, or the side that
            // runs second, would find no unbooked line and measure an empty booking.
            exec(c.main, Reset);
            return benchsupport::Seconds([&] {
                // Verbuchen is static and does not go through the window; the list is therefore
                // loaded again by a call of its own, which matches the list read at the end of the
                // raw side.
                booked = frmArtikelWarenEingang::Verbuchen(true).Zeilen;
                window.LoadWarenEingang();
            });
        },
        [&] {
            exec(c.main, Reset);
            return raw();
        });
    // Shows that the lines were really booked: the figure should be 5,000.
    state.counters["lines"] = booked;
}
BENCHMARK(BM_Booking)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// 100,000 unbooked lines beside 400,000 booked ones.
struct ListCompany
{
    // Every fifth line is unbooked and has no booking date, which gives 100,000 of 500,000. They
    // lie evenly between the booked ones, so a read cannot take them as one block.
    ListCompany()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500000) "
                   "INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, Einheit, IstBestand, "
                   "IsVerbucht, EingangDatum, BuchungsDatum) SELECT 'KASSE' || (i % 3), printf('%013d', i % 200000), "
                   "'Artikel ' || i, 1 + (i % 5), 'Karton', 10, CASE WHEN i % 5 = 0 THEN 0 ELSE -1 END, "
                   "'2026-03-02 00:00:00', CASE WHEN i % 5 = 0 THEN NULL ELSE '2026-03-03 00:00:00' END FROM n;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);");
    }
    QTemporaryDir dir;
    QString main;
};

void BM_WorkingList(benchmark::State &state)
{
    // Built at the first call only, before anything is measured.
    static ListCompany list;
    Company &c = company();
    // company() has to come before this line, since it opens the globals. The connection is then
    // exchanged for the one to the list database and put back at the end, so that later benchmarks
    // find their own company again.
    const std::shared_ptr<ado::Connection> previous = gConnection;
    gConnection = benchsupport::OpenDatabase(list.main);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(list.main.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::jet::InstallSqliteExtensions(db);
    int rows = 0;
    benchsupport::Paired(
        state,
        [&] {
            // The pointer lives outside the timed part, so the rows can still be counted
            // afterwards and the window's destruction is not measured.
            std::unique_ptr<frmArtikelWarenEingang> window;
            const double seconds = benchsupport::Seconds([&] {
                window = std::make_unique<frmArtikelWarenEingang>(c.window.get());
                window->show();
                // Showing a window only queues part of the work. processEvents handles what is
                // waiting, and repaint draws the grid at once instead of scheduling it, so the
                // first page is painted before the clock stops.
                QCoreApplication::processEvents();
                window->findChild<platform::ui::DataGrid *>(QStringLiteral("sevArtikel"))->view()->repaint();
            });
            rows = window->findChild<platform::ui::DataGrid *>(QStringLiteral("sevArtikel"))->rowCount();
            window->hide();
            return seconds;
        },
        [&] {
            return benchsupport::Seconds([&] {
                sqlite3_stmt *statement = nullptr;
                sqlite3_prepare_v2(db, "SELECT * FROM tbArtikelWarenEingang WHERE (IsVerbucht=0) ORDER BY EingangID;",
                                   -1, &statement, nullptr);
                // The columns are each fetched as text, because stepping alone would leave out the
                // cost of reading the values.
                const int columns = sqlite3_column_count(statement);
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    for (int i = 0; i < columns; ++i)
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                }
                sqlite3_finalize(statement);
            });
        });
    sqlite3_close(db);
    gConnection = previous;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WorkingList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// A year of 200,000 receipts with 1,000,000 lines, 2 % of them press articles.
struct PressCompany
{
    PressCompany()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, IsStorniert, Maschine) "
                   "SELECT i, 'BN', datetime('2025-01-01', '+' || (i % 365) || ' days'), '12:00:00', 0, 'Kasse1' FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                   "INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge) SELECT 1 + (i % 200000), "
                   "CASE WHEN i % 50 = 0 THEN printf('414%05d', i % 100000) ELSE printf('%013d', i % 200000) END, "
                   "'Artikel', 1 FROM n;");
    }
    QTemporaryDir dir;
    QString main;
};

// The save dialog answered with a file of the benchmark's folder.
class SaveTo final : public platform::ui::DialogProvider
{
public:
    explicit SaveTo(QString path) : m_path(std::move(path)) {}
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &) override
    {
        // The request is not looked at: whatever dialog comes up is answered with OK and the path.
        platform::ui::DialogAnswer answer;
        answer.button = platform::ui::vbOK;
        answer.text = m_path;
        return answer;
    }

private:
    QString m_path;
};

void BM_PressReport(benchmark::State &state)
{
    static PressCompany press;
    // Called for its effect only: it opens the program's globals, and the connection among them is
    // exchanged just below.
    company();
    const std::shared_ptr<ado::Connection> previous = gConnection;
    gConnection = benchsupport::OpenDatabase(press.main);
    // The raw statement has the same choice written out: 41 followed by 4 gives the prefix 414, 41
    // followed by 9 gives 419. A change here needs the same change there.
    gPresseCode = QStringLiteral("41");
    gPresseFullSteuer = 4;
    gPresseHalfSteuer = 9;
    gSearchWildCard = QStringLiteral("%");
    gEHASTRA = QStringLiteral("4711");
    sqlite3 *db = nullptr;
    sqlite3_open_v2(press.main.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::jet::InstallSqliteExtensions(db);
    // Made after the connection has been exchanged, so the window starts out on the press
    // database.
    frmVMPMeldung window;
    // The two dates name the whole year, first and last day. The raw statement says the same with
    // an excluded upper bound of 2026-01-01.
    window.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevVon"))->setText(QStringLiteral("01.01.2025"));
    window.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevBis"))->setText(QStringLiteral("31.12.2025"));
    int rows = 0;
    benchsupport::Paired(
        state,
        [&] {
            // The click handler is called directly, so the time holds the load itself and no event
            // handling for a mouse click.
            const double seconds = benchsupport::Seconds([&] { window.cmdLoad_Click(); });
            rows = window.findChild<platform::ui::DataGrid *>(QStringLiteral("sevVMP"))->rowCount();
            return seconds;
        },
        [&] {
            return benchsupport::Seconds([&] {
                sqlite3_stmt *statement = nullptr;
                // The ORDER BY on receipt number and line is part of the comparison, so the raw
                // time includes the sorting as well as the join.
                sqlite3_prepare_v2(db, "SELECT d.Bezeichnung, d.EAN, b.BelegNr, b.Datum, b.Zeit, d.Menge FROM tbBuchung "
                                       "AS b INNER JOIN tbBuchungDetail AS d ON b.BuchungID=d.BuchungID WHERE "
                                       "b.BelegTyp='BN' AND (b.IsStorniert=0 OR b.IsStorniert IS NULL) AND "
                                       "b.Datum>='2025-01-01 00:00:00' AND b.Datum<'2026-01-01 00:00:00' AND "
                                       "(d.EAN LIKE '414%' OR d.EAN LIKE '419%') ORDER BY b.BelegNr, d.ID;",
                                   -1, &statement, nullptr);
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    for (int i = 0; i < 6; ++i)
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                }
                sqlite3_finalize(statement);
            });
        });
    // Writing the file of the loaded rows.
    SaveTo provider(press.dir.path() + QStringLiteral("/VMPMeldung"));
    double write = 0;
    {
        // The provider answers dialogs only within this block. It is declared before the block and
        // therefore outlives the object that refers to it.
        const benchsupport::AnsweredDialogs answered(provider);
        // Writes the rows that the last load left in the window, so it has to follow the paired
        // runs. It is done once and reported as a counter, apart from the load time.
        write = benchsupport::Seconds([&] { window.cmdOK_Click(); });
    }
    sqlite3_close(db);
    gConnection = previous;
    state.counters["rows"] = rows;
    state.counters["write_ms"] = write * 1000;
}
BENCHMARK(BM_PressReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
