// The customer search over 100,000 customers with a text that matches about 50 of them only
// through the folding of umlauts and capitals ("müller" finds "Müller" and "MÜLLER"): from the
// search button to the grid filled and painted, on a company with the customer search
// structure, beside the plain statement with the same bound values read through the SQLite C
// API. Counters: median_ms, raw_median_ms and median_ratio of the two sides, rows found.
#include "common/Globals.h"
#include "partners/customerdialogs/KundenSuchIndex.h"
#include "partners/customerdialogs/frmKundenSearch.h"

#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <JetDialect.h>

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

const QString Suchbegriff = QStringLiteral("müller");

struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        // Every 2,000th customer is a Müller, every other of them in capitals.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbKunden (KundenNr, Anrede, Name, Vorname, Firma, Zusatz, AnsprechPartner, Strasse, "
                   "PLZ, Ort, Land, EMail, ZahlZiel, Rabatt, PreisGruppe, IsSteuerBar) "
                   "SELECT i, 'Herr', CASE WHEN i % 4000 = 0 THEN 'MÜLLER' WHEN i % 2000 = 0 THEN 'Müller' "
                   "ELSE 'Kunde ' || i END, 'Vorname ' || i, 'Firma ' || (i % 977), 'Zusatz ' || i, 'Partner ' || i, "
                   "'Hauptstraße ' || (i % 200), printf('%05d', i % 99999), 'Ort ' || (i % 5000), 'Deutschland', "
                   "'kunde' || i || '@example.de', 14, 0, 1, -1 FROM n;");
        gFirmenPath = folder;
        gSearchWildCard = QStringLiteral("%");
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gConnection = benchsupport::OpenDatabase(main);
        // As every company has it after its start.
        KundenSuchIndex::Einrichten(*gConnection);
        dialog = std::make_unique<frmKundenSearch>();
        dialog->show();
        grid = dialog->findChild<platform::ui::DataGrid *>(QStringLiteral("sevResult"));
        box = dialog->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevSuchBegriff"));
    }

    QTemporaryDir dir;
    QString main;
    std::unique_ptr<frmKundenSearch> dialog;
    platform::ui::DataGrid *grid = nullptr;
    platform::ui::CaptionEdit *box = nullptr;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// The dialog's statement, prepared, bound and read to the end through the C API.
class RawSearch
{
public:
    explicit RawSearch(const Company &c)
        : m_search(frmKundenSearch::Statement(Suchbegriff, QStringLiteral("%")))
    {
        sqlite3_open_v2(c.main.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        ado::jet::InstallSqliteExtensions(m_db);
        m_sql = m_search.sql.toUtf8();
        for (const ado::Variant &value : m_search.params)
            m_params.push_back(value.toString().toUtf8());
    }
    ~RawSearch() { sqlite3_close(m_db); }

    double operator()() const
    {
        return benchsupport::Seconds([this] {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr);
            for (std::size_t i = 0; i < m_params.size(); ++i)
                sqlite3_bind_text(statement, int(i) + 1, m_params[i].constData(), int(m_params[i].size()), SQLITE_STATIC);
            const int count = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < count; ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            }
            sqlite3_finalize(statement);
        });
    }

private:
    KundenSuche m_search;
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
    std::vector<QByteArray> m_params;
};

void BM_CustomerSearch(benchmark::State &state)
{
    Company &c = company();
    const RawSearch raw(c);
    benchsupport::PairedMedians(
        state,
        [&c] {
            c.box->setText(Suchbegriff);
            return benchsupport::Seconds([&c] {
                c.dialog->cmdSearch_Click();
                QCoreApplication::processEvents();
                c.grid->view()->repaint();
            });
        },
        [&raw] { return raw(); });
    state.counters["rows"] = double(c.grid->rowCount());
}
BENCHMARK(BM_CustomerSearch)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

} // namespace
