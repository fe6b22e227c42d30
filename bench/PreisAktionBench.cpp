// Price promotions and vouchers on large tables, each beside a raw SQLite baseline in the same
// run: the promotions window loading a promotion of 100,000 of 200,000 articles up to its
// first painted page; the group add of every article into that promotion against prepared
// statements doing the same check and insert per article in one transaction; and the voucher
// window on 100,000 vouchers up to its first painted page.
#include "articles/promotions/PreisAktionDaten.h"
#include "articles/promotions/frmPreisAktion.h"
#include "articles/vouchers/frmGutscheine.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <JetDialect.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using benchsupport::exec;

// Builds one temporary set of databases, fills the main one and then sets the program's globals,
// so that the forms under test can be opened without the rest of the program starting up. The
// order matters: the tables must exist and hold rows before the global recordsets are opened on
// them.
struct Company
{
    Company()
    {
        // The trailing slash is part of the value, because file names such as "Settings.mdb" are
        // appended to it directly and gFirmenPath is set to the same string.
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        // Must come before the inserts below. The detail rows start at article 2 and go up in
        // steps of two, so articles 2, 4, ... 200000 give exactly 100,000 promotion rows and the
        // odd numbers stay free for the group add.
        benchsupport::CreateCompanyDatabases(folder);
        // Every second article is in promotion 1; the promotion runs for a year.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, SteuerSatz, VKPreis1, VKPreis2, "
                   "VKPreis3, EKPreis) SELECT printf('40%011d', i), 'Gruppe ' || (i % 50), 'Artikel ' || i, 'Stück', "
                   "19, 1 + (i % 500) / 10.0, 2, 3, 0.5 FROM n;"
                   "INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) "
                   "VALUES (1, 'Bench', date('now', '-1 day'), date('now', '+365 days'));"
                   "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 2 FROM n WHERE i < 200000) "
                   "INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis, Erloes, Menge) "
                   "SELECT 1, printf('40%011d', i), 0.99, 0, 0 FROM n;"
                   "ALTER TABLE tbGutscheine ADD SteuerSatz DOUBLE DEFAULT 0 NOT NULL;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbGutscheine (GutscheinID, PersonalNr, PersonalName, Bezeichnung, LangText, Datum, "
                   "Betrag, IsGesperrt, SteuerSatz) SELECT i, 1, 'bench', 'Gutschein ' || i, '', "
                   "date('2026-01-01', '+' || (i % 300) || ' days'), 10 + (i % 90), i % 2, 0 FROM n;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');");
        gFirmenPath = folder;
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Order.mdb"));
        // Opened only now that tbFirmenDaten and tbPersonal each have their one row from the
        // script above.
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        // Made last, when every global set above is in place.
        window = std::make_unique<frmMDIMain>();

        // The display columns come from the settings table in their Pos order and are joined with
        // ", ", ready to go into the SELECT of the raw baseline in BM_LoadAktionsDaten.
        const auto rows = gSettingsConnection->Execute(
            QStringLiteral("SELECT FieldName FROM tbFieldsPreisAktion ORDER BY Pos ASC;"));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        columns = names.join(QStringLiteral(", "));
    }

    QTemporaryDir dir;
    QString main;
    QString columns;
    // Declared after dir, so it is destroyed first: the window is gone before the temporary folder
    // is removed.
    std::unique_ptr<frmMDIMain> window;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// Opens a further connection to the main database file, separate from gConnection. The caller owns
// the handle and must close it with sqlite3_close once its statements are finalized. Without the
// CREATE flag a wrong path fails instead of making an empty file.
sqlite3 *openRaw(const Company &c)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(c.main.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::jet::InstallSqliteExtensions(db);
    return db;
}

// Every column of every row of the statement, read with the SQLite C API.
double rawRead(sqlite3 *db, const QByteArray &sql)
{
    // The returned seconds cover preparing, stepping and finalizing, not just the row loop.
    return benchsupport::Seconds([db, &sql] {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        // The column count is fixed by the prepared statement, so it is read once before stepping.
        const int count = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // sqlite3_column_text turns numbers into text as well, so that conversion is part of
            // the baseline's cost.
            for (int i = 0; i < count; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
        }
        sqlite3_finalize(statement);
    });
}

// Form, tree and raw connection are set up once; each run then repeats only the selection, the
// load and the paint. The baseline reads the same columns through the same join, without any user
// interface.
void BM_LoadAktionsDaten(benchmark::State &state)
{
    Company &c = company();
    auto *opened = new frmPreisAktion(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->Form_Load();
    // The node is looked up once and the pointer is used in every run, so the tree must keep this
    // node alive across loads.
    platform::ui::TreeNode *node = opened->tvwGruppe()->Item(QStringLiteral("ID_1"));
    sqlite3 *db = openRaw(c);
    const QByteArray sql = (QStringLiteral("SELECT ") + c.columns
                            + QStringLiteral(" FROM tbPreisAktionDetail INNER JOIN tbArtikel ON tbPreisAktionDetail.EAN = "
                                             "tbArtikel.EAN WHERE tbPreisAktionDetail.AktionID=1"))
                               .toUtf8();
    benchsupport::Paired(
        state,
        [opened, node] {
            return benchsupport::Seconds([opened, node] {
                opened->tvwGruppe()->setSelectedItem(node);
                opened->LoadAktionsDaten();
                // Events queued by the load are handled inside the timing; repaint then paints at
                // once instead of queueing an update, so the painted page is part of the result.
                QCoreApplication::processEvents();
                opened->sevArtikel()->view()->repaint();
            });
        },
        [db, &sql] { return rawRead(db, sql); });
    state.counters["rows"] = opened->sevArtikel()->rowCount();
    sqlite3_close(db);
    // The benchmark owns the form. It may go only after Paired has returned and the row count has
    // been read, since the timed lambda holds the raw pointer.
    delete opened;
}
BENCHMARK(BM_LoadAktionsDaten)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The group add of "Alle Warengruppen" (100,000 new rows, 100,000 skipped); the rows it added
// are removed again outside the timing.
void BM_AddAlleWarengruppen(benchmark::State &state)
{
    Company &c = company();
    sqlite3 *db = openRaw(c);
    // Relies on the seeded promotion rows having the IDs 1 to 100000; whatever lies above was
    // added by a run.
    const auto reset = [db] { sqlite3_exec(db, "DELETE FROM tbPreisAktionDetail WHERE ID > 100000;", nullptr, nullptr, nullptr); };
    int added = 0;
    benchsupport::Paired(
        state,
        [&reset, &added] {
            // Needed before each run on both sides: with the rows of an earlier run still there,
            // every article would be found and nothing inserted.
            reset();
            return benchsupport::Seconds([&added] {
                // The 15 is a percentage, matching the price formula in the baseline below.
                added = PreisAktionDaten::AddWarenGruppe(*gConnection, 1, std::nullopt, 15);
            });
        },
        [db, &reset] {
            reset();
            return benchsupport::Seconds([db] {
                // Takes the write lock at the start and keeps all inserts in one transaction;
                // otherwise each insert would commit on its own and the baseline would be far
                // slower.
                sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
                sqlite3_stmt *artikel = nullptr;
                sqlite3_stmt *check = nullptr;
                sqlite3_stmt *insert = nullptr;
                sqlite3_prepare_v2(db, "SELECT EAN, VKPreis1 FROM tbArtikel;", -1, &artikel, nullptr);
                // "+AktionID": the look-up goes by the EAN index, not through the promotion's 100,000 rows.
                sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM tbPreisAktionDetail WHERE +AktionID=1 AND EAN=?;", -1, &check,
                                   nullptr);
                sqlite3_prepare_v2(db, "INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis, Erloes, Menge) "
                                       "VALUES (1, ?, ?, 0, 0);", -1, &insert, nullptr);
                while (sqlite3_step(artikel) == SQLITE_ROW) {
                    const double vk = sqlite3_column_double(artikel, 1);
                    // Binds the EAN as SQLite delivered it, with its type, without a detour
                    // through a string. The column value is valid only until artikel is stepped
                    // again.
                    sqlite3_bind_value(check, 1, sqlite3_column_value(artikel, 0));
                    // COUNT(*) yields one row even when nothing matches, so column 0 then reads 0.
                    sqlite3_step(check);
                    const bool vorhanden = sqlite3_column_int(check, 0) > 0;
                    // Comes after the count is read, because reset discards the row, and before
                    // the skip, because a stepped statement must be reset before it can be bound
                    // again.
                    sqlite3_reset(check);
                    if (vorhanden)
                        continue;
                    sqlite3_bind_value(insert, 1, sqlite3_column_value(artikel, 0));
                    // Takes 15 percent off: article 1 costs 1 + 1 / 10.0 = 1.1 and gets 1.1 -
                    // 0.011 * 15 = 0.935. The result is not rounded.
                    sqlite3_bind_double(insert, 2, vk - vk / 100 * 15);
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                }
                sqlite3_finalize(artikel);
                sqlite3_finalize(check);
                sqlite3_finalize(insert);
                sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
            });
        });
    // The last run leaves its added rows behind; this brings the table back to the seeded 100,000.
    reset();
    state.counters["added"] = added;
    sqlite3_close(db);
}
BENCHMARK(BM_AddAlleWarengruppen)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_LoadGutscheine(benchmark::State &state)
{
    Company &c = company();
    sqlite3 *db = openRaw(c);
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            // Declared outside the timed lambda, so building and showing the window count towards
            // the time but destroying it does not.
            std::unique_ptr<frmGutscheine> opened;
            const double seconds = benchsupport::Seconds([&c, &opened] {
                opened = std::make_unique<frmGutscheine>(c.window.get());
                opened->show();
                QCoreApplication::processEvents();
                opened->sevGutscheine()->view()->repaint();
            });
            // Read while the form still exists; it is destroyed when this lambda returns.
            rows = opened->sevGutscheine()->rowCount();
            return seconds;
        },
        [db] { return rawRead(db, "SELECT * FROM tbGutscheine ORDER BY GutscheinID DESC"); });
    state.counters["rows"] = rows;
    sqlite3_close(db);
}
BENCHMARK(BM_LoadGutscheine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace
