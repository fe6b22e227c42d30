// The customer window on 100,000 customers with a stored sort on Name: loading the window up
// to the first row shown, with its picture and the print-queue view, beside a raw SQLite read
// of the same rows in the same order; and, with 200,000 receipts of which 5,000 belong to one
// customer, the row change to that customer in the receipts view, with the query plans of the
// statements it runs.
#include "common/Globals.h"
#include "partners/customers/frmKunden.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <JetDialect.h>
#include <Recordset.h>
#include <StatementProbe.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

using benchsupport::exec;

// The fixture shared by both benchmarks. Besides the databases and globals it holds the column
// list for the raw read, and it can rewrite the stored view between openings.
struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        // The receipts inserted below go to customer 2 when i is divisible by 40, which is 200,000
        // / 40 = 5,000 times. The others get 3 + (i % 99990), a number from 3 to 99,992, so none
        // of them adds to customer 2.
        benchsupport::CreateCompanyDatabases(folder);
        // Names sort as the numbers run; customer 2 holds 5,000 of the 200,000 receipts.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbKunden (KundenNr, Anrede, Name, Vorname, Firma, Strasse, PLZ, Ort, Land, EMail, "
                   "ZahlZiel, Rabatt, PreisGruppe, IsSteuerBar) "
                   "SELECT i, 'Herr', printf('Kunde %06d', i), 'Vorname ' || i, 'Firma ' || (i % 977), "
                   "'Hauptstraße ' || (i % 200), printf('%05d', i % 99999), 'Ort ' || (i % 5000), 'Deutschland', "
                   "'kunde' || i || '@example.de', 14, 0, 1, -1 FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbBuchung (BelegNr, BelegTyp, KundenNr, Datum, Zeit, Brutto, Netto, Ust, ZahlArt, "
                   "IsStorniert, Maschine) "
                   "SELECT i, 'BN', CASE WHEN i % 40 = 0 THEN 2 ELSE 3 + (i % 99990) END, "
                   "date('2026-01-01', '+' || (i % 300) || ' days'), '12:00:00', 11.9, 10, 1.9, 'BAR', 0, 'Kasse1' FROM n;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');");
        exec(folder + QStringLiteral("Settings.mdb"), "UPDATE tbFieldsKunden SET Sort=1 WHERE FieldName='Name';");
        // The view is written before the main window exists. setView takes its path from dir and
        // not from gFirmenPath, so it can run before the globals are set.
        setView(QStringLiteral("PrintContainer"));

        gFirmenPath = folder;
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Order.mdb"));
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        window = std::make_unique<frmMDIMain>();

        // The columns are read once in catalogue order and kept, so that each RawRead can build
        // its statement without another query. This needs gSettingsConnection, opened above.
        const auto rows = gSettingsConnection->Execute(QStringLiteral("SELECT FieldName FROM tbFieldsKunden ORDER BY Pos ASC;"));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        columns = names.join(QStringLiteral(", "));
    }

    void setView(const QString &view)
    {
        // WriteOnly truncates the file, so the whole section is written anew, including
        // AutosizePicture; a key left out here would be gone. The QFile closes and flushes when it
        // goes out of scope at the end of the function.
        QFile config(dir.path() + QStringLiteral("/Config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[KUNDEN]\nAutosizePicture=1\nAktDetailView=" + view.toLatin1() + "\n");
    }

    frmKunden *open()
    {
        // Ownership passes to the caller. The window is shown at its full size before loading, and
        // the closing repaint() draws the grid at once, so the time taken around this call
        // includes the first page.
        auto *made = new frmKunden(*window);
        made->resize(1600, 1000);
        made->show();
        made->Form_Load();
        QCoreApplication::processEvents();
        made->sevKunden()->view()->repaint();
        return made;
    }

    // Declared first, so the folder is removed after the main window is gone.
    QTemporaryDir dir;
    QString main;
    QString columns;
    std::unique_ptr<frmMDIMain> window;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// The same columns and rows in the same order, read with the SQLite C API.
class RawRead
{
public:
    // ORDER BY Name mirrors the Sort=1 that the fixture stores for that column. If one changes,
    // the other has to follow, or the two sides read in different orders.
    explicit RawRead(const Company &c)
        : m_sql((QStringLiteral("SELECT ") + c.columns + QStringLiteral(" FROM tbKunden ORDER BY Name")).toUtf8())
    {
        sqlite3_open_v2(c.main.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        ado::jet::InstallSqliteExtensions(m_db);
    }
    ~RawRead() { sqlite3_close(m_db); }

    double operator()() const
    {
        // The statement is prepared, read and finalized inside the stopwatch. It has no
        // parameters, so nothing is bound.
        return benchsupport::Seconds([this] {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr);
            const int count = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < count; ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            }
            sqlite3_finalize(statement);
        });
    }

    // The plan of a statement as SQLite would run it, one line per step.
    QString plan(const QString &sql) const
    {
        QString out;
        sqlite3_stmt *statement = nullptr;
        // With this prefix SQLite reports how it would run the statement and does not run it.
        // Parameters may stay unbound, as they count as NULL.
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        // A statement that cannot be prepared gives a line with SQLite's message, so the printing
        // of the other plans goes on. No statement handle exists in that case, so there is nothing
        // to finalize.
        if (sqlite3_prepare_v2(m_db, explain.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return QStringLiteral("  (no plan: %1)\n").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // Column 3 of the plan's rows holds the readable description of the step; the columns
        // before it are numbers.
        while (sqlite3_step(statement) == SQLITE_ROW)
            out += QStringLiteral("  ") + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)))
                + QLatin1Char('\n');
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
};

void BM_OpenWindow(benchmark::State &state)
{
    Company &c = company();
    // Sets the stored view right before the openings, so they start from the print queue whatever
    // Config.ini holds by then.
    c.setView(QStringLiteral("PrintContainer"));
    const RawRead raw(c);
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            frmKunden *opened = nullptr;
            // Only the opening is measured. The row count is taken while the window still lives,
            // and its destruction stays outside the time.
            const double seconds = benchsupport::Seconds([&c, &opened] { opened = c.open(); });
            rows = opened->sevKunden()->rowCount();
            delete opened;
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// From the first customer to the one with 5,000 receipts, in the receipts view.
void BM_RowChangeReceipts(benchmark::State &state)
{
    Company &c = company();
    // A stored receipts view reopens as the print queue: the view is chosen by its tool.
    std::unique_ptr<frmKunden> opened(c.open());
    // The tool is clicked before the loop, so switching to the receipts view is not part of the
    // measured row change.
    opened->mainToolBarDetail()->ClickTool(QStringLiteral("FileKassenBelege"));
    platform::ui::DataGrid *grid = opened->sevKunden();
    QStringList statements;
    for (auto _ : state) {
        state.PauseTiming();
        // Going back to row 1 makes the later setRow(2) a real change in each pass; without it the
        // second pass would already stand on row 2.
        grid->setRow(1);
        // Cleared in each pass, so after the loop the list holds the statements of the last pass
        // and the plans are not printed ten times.
        statements.clear();
        ado::Internal::SetStatementProbe([&statements](const QString &sql) { statements << sql; });
        state.ResumeTiming();
        // The names are padded to six digits, so text order equals number order and "Kunde 000002"
        // stands in row 2. That is the customer with the 5,000 receipts.
        grid->setRow(2); // the window hears of it and loads the view
        QCoreApplication::processEvents();
        opened->sevDetail()->view()->repaint();
        state.PauseTiming();
        // The probe holds a reference to the local list, so it is taken out again in each pass,
        // before the list can go out of scope.
        ado::Internal::SetStatementProbe({});
        state.ResumeTiming();
    }
    state.counters["receipts"] = opened->sevDetail()->rowCount();
    // Its connection carries the SQLite extensions, so captured statements that use them can be
    // explained as well.
    const RawRead raw(c);
    for (const QString &sql : statements) {
        // Plans are printed for statements that begin with SELECT, after leading blanks and in
        // either case. Others the probe heard are passed over.
        if (!sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            continue;
        std::printf("%s\n%s", qPrintable(sql), qPrintable(raw.plan(sql)));
    }
}
BENCHMARK(BM_RowChangeReceipts)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
