// The data grid bound to a recordset of 100,000 article rows: binding and showing the first
// page, and scrolling page by page with a RowLoaded handler that formats every row.
#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// The database is written once per run with the SQLite C API, outside every measurement.
QString database()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.path() + QStringLiteral("/bench.mdb");
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE tbArtikel (ArtikelID INTEGER PRIMARY KEY, EAN VARCHAR(13), "
                     "Bezeichnung VARCHAR(50), WarenGruppe VARCHAR(50), VKPreis DOUBLE, EKPreis CURRENCY, "
                     "IstBestand DOUBLE, IsGesperrt BIT, ErfDatum DATETIME, Notiz VARCHAR(255));"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO tbArtikel SELECT i, printf('4%012d', i), 'Artikel Nummer ' || i, "
                     "'Gruppe ' || (i % 40), (i % 997) / 10.0, (i % 613) / 10.0, i % 50, -(i % 2), "
                     "'2024-03-05 10:00:00', 'Notiz ' || i FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

std::shared_ptr<ado::Recordset> openArticles()
{
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(database()));
    auto recordset = std::make_shared<ado::Recordset>();
    recordset->Open(QStringLiteral("SELECT * FROM tbArtikel"), connection);
    return recordset;
}

// From an open recordset to a painted first page of a new grid.
void bindAndShow(const std::shared_ptr<ado::Recordset> &recordset)
{
    platform::ui::DataGrid grid;
    grid.resize(1200, 800);
    grid.setDataSource(recordset);
    grid.show();
    QCoreApplication::processEvents();
    grid.view()->repaint();
    benchmark::DoNotOptimize(grid.rowCount());
}

void BM_BindAndShow(benchmark::State &state)
{
    const auto recordset = openArticles();
    for (auto _ : state)
        bindAndShow(recordset);
    state.counters["rows"] = double(recordset->RecordCount());
}
BENCHMARK(BM_BindAndShow)->Unit(benchmark::kMillisecond);

// The same including the query that fills the recordset.
void BM_OpenBindAndShow(benchmark::State &state)
{
    for (auto _ : state)
        bindAndShow(openArticles());
}
BENCHMARK(BM_OpenBindAndShow)->Unit(benchmark::kMillisecond);

// One page down and its paint, with a RowLoaded handler as the list windows have.
void BM_ScrollPage(benchmark::State &state)
{
    const auto recordset = openArticles();
    platform::ui::DataGrid grid;
    grid.resize(1200, 800);
    QObject::connect(&grid, &platform::ui::DataGrid::RowLoaded, [](int, platform::ui::LoadedRow &row) {
        if (row.Value(QStringLiteral("VKPreis")).toDouble() > 50)
            row.SetForeColor(QStringLiteral("VKPreis"), 255);
        row.SetText(QStringLiteral("EKPreis"), row.Value(QStringLiteral("EKPreis")).toString() + QStringLiteral(" €"));
    });
    grid.setDataSource(recordset);
    grid.show();
    QCoreApplication::processEvents();
    auto *view = static_cast<QTableView *>(grid.view());
    QScrollBar *bar = view->verticalScrollBar();
    qint64 worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        worst = std::max(worst, clock.nsecsElapsed());
    }
    state.counters["worst_ms"] = double(worst) / 1e6;
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
