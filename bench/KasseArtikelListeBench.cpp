// The register's article list on 200,000 articles, one product group holding 100,000 of them,
// with the shipped column catalogue tbFieldsArtikelKasse and a stored sort on Bezeichnung:
// choosing that group (query, bind, sort, first page painted), a raw SQLite read of the same
// columns and rows, and selecting the article list page (product groups and the first group).
#include "common/Globals.h"
#include "register/frmKasse.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <JetDialect.h>
#include <Recordset.h>
#include <TabStrip.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using benchsupport::exec;

constexpr int Articles = 200000;
const QString BigGroup = QStringLiteral("Backwaren");

// A company of the program's own schema, written once per run outside every measurement, and
// the register opened on it with the article list as its view.
struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        // Half the articles in one group, the other half in 500 groups of 200.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Zusatz1, Menge, Einheit, VEMenge, "
                   "VEEinheit, SteuerSatz, VKPreis1, VKPreis2, VKPreis3, EKPreis, SollBestand, IstBestand) "
                   "SELECT printf('4%012d', i), CASE WHEN i % 2 = 0 THEN 'Backwaren' "
                   "ELSE printf('Gruppe %03d', i % 500) END, 'Artikel ' || ((i * 7919) % 200000), 'Zusatz ' || i, "
                   "1, 'Stück', 1, 'Stk', CASE WHEN i % 3 = 0 THEN 7 ELSE 19 END, (i % 997) / 10.0, "
                   "(i % 991) / 10.0, (i % 983) / 10.0, (i % 613) / 10.0, i % 40, i % 50 FROM n;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);");
        exec(folder + QStringLiteral("Settings.mdb"),
             "UPDATE tbFieldsArtikelKasse SET Sort=1 WHERE FieldName='Bezeichnung';");
        QFile config(folder + QStringLiteral("Config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[KASSE]\nAktRegisterView=ARTIKEL\n[ARTIKEL]\nViewPictureInKasse=1\n");
        config.close();

        gFirmenPath = folder;
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Order.mdb"));
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);

        window = std::make_unique<frmMDIMain>();
        kasse = benchsupport::OpenRegister(*window);
        grid = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevArtikelListeArtikel"));
        tabs = kasse->findChild<platform::ui::TabStrip *>(QStringLiteral("sevRegister"));

        // The article list's column list, as the catalogue gives it.
        const auto rows = gSettingsConnection->Execute(QStringLiteral("SELECT FieldName FROM tbFieldsArtikelKasse "
                                                                      "ORDER BY Pos ASC;"));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        columns = names.join(QStringLiteral(", "));
    }

    // Paints the list's first page now, as the screen would.
    void paint()
    {
        QCoreApplication::processEvents();
        grid->view()->repaint();
    }

    QTemporaryDir dir;
    QString main;
    QString columns;
    std::unique_ptr<frmMDIMain> window;
    frmKasse *kasse = nullptr;
    platform::ui::DataGrid *grid = nullptr;
    platform::ui::TabStrip *tabs = nullptr;
};

// Made on first use and released while the application still runs.
Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// The same columns and rows read with the SQLite C API: prepared, bound, every value read.
class RawGroupRead
{
public:
    // order: an ORDER BY clause for the rows, or nothing for the query's own order.
    explicit RawGroupRead(const Company &c, const QString &order = QString())
        : m_sql((QStringLiteral("SELECT ") + c.columns + QStringLiteral(" FROM tbArtikel WHERE WarenGruppe=?") + order).toUtf8()),
          m_group(BigGroup.toUtf8())
    {
        sqlite3_open_v2(c.main.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        // The column's collation is the data layer's; the raw read needs it registered too.
        ado::jet::InstallSqliteExtensions(m_db);
    }
    ~RawGroupRead() { sqlite3_close(m_db); }

    double operator()() const
    {
        return benchsupport::Seconds([this] {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, m_group.constData(), int(m_group.size()), SQLITE_STATIC);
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
    }

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
    QByteArray m_group;
};

// Choosing the big group against the raw read of its rows in the order given, with their ratio.
void chooseBigGroupAgainstRawRead(benchmark::State &state, const QString &order)
{
    Company &c = company();
    const RawGroupRead raw(c, order);
    benchsupport::Paired(
        state,
        [&c] {
            return benchsupport::Seconds([&c] {
                c.kasse->LoadArtikelListe_Artikel(BigGroup);
                c.paint();
            });
        },
        [&raw] { return raw(); });
    state.counters["rows"] = double(c.grid->rowCount());
}

// Choosing the big group against the raw read of its rows, with their ratio.
void BM_ChooseBigGroup(benchmark::State &state)
{
    chooseBigGroupAgainstRawRead(state, QString());
}
BENCHMARK(BM_ChooseBigGroup)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// Choosing the big group with its stored sort beside a raw read of its rows in the same order
// (the column's collation sorting them): sorted_ratio is the list's time over that read's.
void BM_ChooseBigGroupSorted(benchmark::State &state)
{
    chooseBigGroupAgainstRawRead(state, QStringLiteral(" ORDER BY Bezeichnung ASC"));
    state.counters["sorted_ratio"] = state.counters["ratio"].value;
}
BENCHMARK(BM_ChooseBigGroupSorted)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// Selecting the article list page: the product groups over all articles, then the first
// group (the big one) loaded and painted.
void BM_SelectArticlePage(benchmark::State &state)
{
    Company &c = company();
    for (auto _ : state) {
        state.PauseTiming();
        c.tabs->setSelectedItem(QStringLiteral("SWTasten"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        c.tabs->setSelectedItem(QStringLiteral("Artikel"));
        c.paint();
    }
    state.counters["rows"] = double(c.grid->rowCount());
}
BENCHMARK(BM_SelectArticlePage)->Unit(benchmark::kMillisecond)->Iterations(10);

// The product-group list alone.
void BM_ProductGroups(benchmark::State &state)
{
    company();
    for (auto _ : state) {
        auto groups = std::make_shared<ado::Recordset>();
        groups->Open(QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"),
                     gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic);
        benchmark::DoNotOptimize(groups->RecordCount());
    }
}
BENCHMARK(BM_ProductGroups)->Unit(benchmark::kMillisecond)->Iterations(10);

// Where the group's time goes: the recordset alone, and the recordset with the stored sort.
void openGroup(benchmark::State &state, bool sorted)
{
    Company &c = company();
    for (auto _ : state) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(QStringLiteral("SELECT ") + c.columns + QStringLiteral(" FROM tbArtikel WHERE WarenGruppe=?"), gConnection,
                 ado::adOpenStatic, ado::adLockBatchOptimistic, {BigGroup});
        if (sorted)
            rs->setSort(QStringLiteral("[Bezeichnung] ASC"));
        benchmark::DoNotOptimize(rs->RecordCount());
        state.PauseTiming();
        rs.reset();
        state.ResumeTiming();
    }
}

void BM_GroupRecordsetOnly(benchmark::State &state)
{
    openGroup(state, false);
}
BENCHMARK(BM_GroupRecordsetOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GroupRecordsetSorted(benchmark::State &state)
{
    openGroup(state, true);
}
BENCHMARK(BM_GroupRecordsetSorted)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
