// The supplier and staff windows on 100,000 suppliers (all columns filled) and 100,000 staff
// rows with a stored sort on Firma and on Name: opening each window up to its first page
// painted, beside a raw SQLite read of the same rows in the same order; each search over them
// with a term that matches about 100 rows, from the search button to the grid painted, beside
// the same statement with the same bound values read through the SQLite C API; and, report
// only, adding 1,000 selected suppliers to the print queue.
#include "common/Globals.h"
#include "partners/staff/frmPersonal.h"
#include "partners/staff/frmPersonalSearch.h"
#include "partners/suppliers/frmLieferanten.h"
#include "partners/suppliers/frmLieferantenSearch.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <JetDialect.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

using benchsupport::exec;

// One fixture serves the four benchmarks below: its constructor fills the databases in a temporary
// folder, then points the program's globals at them and builds the main window that open() hands
// to each window it makes.
struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        // Every 1,000th supplier and staff member carries "Mühle" in its name.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbLieferanten (LieferantNr, KundenNr, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, "
                   "Ort, Land, FreiFeld1, FreiFeld2, FreiFeld3, Telefon1, Telefon2, Telefon3, Telefax, EMail, Internet, "
                   "BankName, BLZ, KontoNr, IBAN, BIC, UstID) "
                   "SELECT i, 'K' || i, CASE WHEN i % 1000 = 0 THEN 'Mühle ' || i ELSE printf('Lieferant %06d', i) END, "
                   "'Zusatz ' || i, 'Partner ' || i, 'Hauptstraße ' || (i % 200), printf('%05d', i % 99999), "
                   "'Ort ' || (i % 5000), 'Deutschland', 'F1', 'F2', 'F3', '0561-1', '0561-2', '0561-3', '0561-9', "
                   "'l' || i || '@example.de', 'www.l' || i || '.de', 'Bank', '52050000', '1234567890', "
                   "'DE00' || i, 'BIC', 'DE1' || i FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbPersonal (PersonalNr, Anrede, Name, Vorname, Strasse, PLZ, Ort, Land, Telefon, Mobil, "
                   "EMail, FileName, IsGesperrt, UserGruppe, LoginName, PIN, IsAdmin) "
                   "SELECT i, 'Frau', CASE WHEN i % 1000 = 0 THEN 'Mühle ' || i ELSE printf('Name %06d', i) END, "
                   "'Vorname ' || i, 'Weg ' || (i % 200), printf('%05d', i % 99999), 'Ort ' || (i % 5000), "
                   "'Deutschland', '0561', '0170', 'p' || i || '@example.de', '', 0, 'Kasse', 'login' || i, '1234', 0 "
                   "FROM n;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);");
        // The sort stored here has to name the same column as the sort that openWindow receives,
        // Firma or Name. Otherwise the window and the raw read would deliver their rows in
        // different orders and the ratio would mean little.
        exec(folder + QStringLiteral("Settings.mdb"), "UPDATE tbFieldsLieferanten SET Sort=1 WHERE FieldName='Firma';"
                                                      "UPDATE tbFieldsPersonal SET Sort=1 WHERE FieldName='Name';");
        // The file is closed here explicitly, which flushes QFile's buffer, so the settings are on
        // disk before a window is created.
        QFile config(folder + QStringLiteral("Config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[PERSONAL]\nAutosizePicture=1\n");
        config.close();

        // The folder keeps its trailing slash, because file names are appended to it directly, as
        // in the lines above.
        gFirmenPath = folder;
        gSearchWildCard = QStringLiteral("%");
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        // Row 1 of the generated staff is the signed-in user. Since 1 is not a multiple of 1,000
        // it is an ordinary row, "Name 000001" with login1 and IsAdmin 0.
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE PersonalNr=1;"), gConnection, ado::adOpenStatic,
                    ado::adLockReadOnly);
        // The main window comes last, so that its constructor already finds the connections, the
        // company record and the user in the globals.
        window = std::make_unique<frmMDIMain>();
    }

    // The catalogue's column list of a list, in its order.
    QString columns(const char *catalogue) const
    {
        // The table name is put into the text because SQL cannot bind one. The result, such as "A,
        // B, C", goes straight into a SELECT, so the catalogue must hold at least one row.
        const auto rows = gSettingsConnection->Execute(
            QStringLiteral("SELECT FieldName FROM %1 ORDER BY Pos ASC;").arg(QString::fromLatin1(catalogue)));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        return names.join(QStringLiteral(", "));
    }

    template<class Window>
    Window *open()
    {
        // The caller owns the window and has to delete it: openWindow does so after its timing,
        // the queue benchmark through a unique_ptr.
        auto *made = new Window(*window);
        made->resize(1600, 1000);
        made->show();
        made->Form_Load();
        // Pending events are handled first, then repaint() draws at once, where update() would
        // only schedule the drawing. That way the first page is on screen before the function
        // returns and the painting falls inside the measured time.
        QCoreApplication::processEvents();
        made->listGrid()->view()->repaint();
        return made;
    }

    // Declared first and therefore destroyed last, so the folder with the databases outlives the
    // main window.
    QTemporaryDir dir;
    QString main;
    std::unique_ptr<frmMDIMain> window;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// A statement with its bound texts, prepared and read to the end through the C API.
class RawRead
{
public:
    // The parameters become UTF-8 once, here, so this conversion stays out of the measured time.
    // The read has a connection of its own, apart from gConnection, and therefore shares no page
    // cache with the windows.
    RawRead(const Company &c, const QString &sql, const std::vector<ado::Variant> &params = {})
        : m_sql(sql.toUtf8())
    {
        sqlite3_open_v2(c.main.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        // SQLite keeps added functions and collations per connection, so this handle needs its own
        // set before a statement that uses them is prepared.
        ado::jet::InstallSqliteExtensions(m_db);
        for (const ado::Variant &value : params)
            m_params.push_back(value.toString().toUtf8());
    }
    ~RawRead() { sqlite3_close(m_db); }

    double operator()() const
    {
        // Preparing and finalizing are measured along with the reading, so each call pays for the
        // whole life of its statement.
        return benchsupport::Seconds([this] {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr);
            // SQLite numbers parameters from 1, hence the + 1. SQLITE_STATIC makes no copy, which
            // holds because m_params outlives the statement. For the window benchmarks the list is
            // empty and nothing is bound.
            for (std::size_t i = 0; i < m_params.size(); ++i)
                sqlite3_bind_text(statement, int(i) + 1, m_params[i].constData(), int(m_params[i].size()), SQLITE_STATIC);
            const int count = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                // Asking for the text makes SQLite decode the value, and DoNotOptimize keeps the
                // compiler from dropping the call's result.
                for (int i = 0; i < count; ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            }
            // sqlite3_close refuses a connection with open statements, so the statement has to end
            // before the destructor runs.
            sqlite3_finalize(statement);
        });
    }

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
    std::vector<QByteArray> m_params;
};

template<class Window>
void openWindow(benchmark::State &state, const char *catalogue, const char *table, const char *sort)
{
    Company &c = company();
    // For the suppliers this gives "SELECT <catalogue columns> FROM tbLieferanten ORDER BY Firma".
    // It is built once, before the pairs run.
    const RawRead raw(c, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                             .arg(c.columns(catalogue), QString::fromLatin1(table), QString::fromLatin1(sort)));
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            Window *opened = nullptr;
            // The stopwatch covers the opening alone. Counting the rows and destroying the window
            // follow outside it, and the count has to be taken before the delete.
            const double seconds = benchsupport::Seconds([&c, &opened] { opened = c.open<Window>(); });
            rows = opened->listGrid()->rowCount();
            delete opened;
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
}

void BM_OpenSupplierWindow(benchmark::State &state)
{
    openWindow<frmLieferanten>(state, "tbFieldsLieferanten", "tbLieferanten", "Firma");
}
// With UseManualTime the library reports the seconds handed to the state, not the duration of the
// loop, which would also include the raw side and the clean-up.
BENCHMARK(BM_OpenSupplierWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_OpenStaffWindow(benchmark::State &state)
{
    openWindow<frmPersonal>(state, "tbFieldsPersonal", "tbPersonal", "Name");
}
BENCHMARK(BM_OpenStaffWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

template<class Dialog>
void search(benchmark::State &state)
{
    Company &c = company();
    const QString term = QStringLiteral("Mühle");
    // The statement comes from the dialog's own search line and the same wildcard as
    // gSearchWildCard, so both sides look for the same thing. The term hits the numbers divisible
    // by 1,000: 100,000 / 1,000 = 100 rows.
    const KontaktSuche::Statement statement = KontaktSuche::Build(Dialog::SearchLine(), term, QStringLiteral("%"));
    const RawRead raw(c, statement.sql, statement.params);
    Dialog dialog;
    dialog.show();
    // The two controls are found by object name, so both dialog types must use these names. The
    // word template is needed because the type of dialog depends on the template parameter.
    auto *grid = dialog.template findChild<platform::ui::DataGrid *>(QStringLiteral("sevResult"));
    auto *box = dialog.template findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevSuchBegriff"));
    benchsupport::Paired(
        state,
        [&] {
            // The term is entered before the stopwatch starts, so only the search, the events it
            // posts and the painting count.
            box->setText(term);
            return benchsupport::Seconds([&] {
                dialog.cmdSearch_Click();
                QCoreApplication::processEvents();
                grid->view()->repaint();
            });
        },
        [&raw] { return raw(); });
    state.counters["rows"] = double(grid->rowCount());
}

void BM_SupplierSearch(benchmark::State &state)
{
    search<frmLieferantenSearch>(state);
}
BENCHMARK(BM_SupplierSearch)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_StaffSearch(benchmark::State &state)
{
    search<frmPersonalSearch>(state);
}
BENCHMARK(BM_StaffSearch)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// Report only: 1,000 selected suppliers into the queue, each row stored on its own.
void BM_QueueThousandSuppliers(benchmark::State &state)
{
    Company &c = company();
    // The window is opened once, outside the loop, so its loading does not enter the figures.
    std::unique_ptr<frmLieferanten> opened(c.open<frmLieferanten>());
    platform::ui::DataGrid *grid = opened->sevLieferanten();
    for (auto _ : state) {
        // Emptying the queue and selecting the rows are not measured. Without the DELETE each pass
        // would start with the rows of the passes before it. Grid rows count from 1, so the
        // selection is rows 1 to 1,000.
        state.PauseTiming();
        exec(c.main, "DELETE FROM tbLieferantenPrintContainer;");
        for (int row = 1; row <= 1000; ++row)
            grid->setRowSelected(row, true);
        state.ResumeTiming();
        opened->AddLieferantenToPrintContainer();
    }
    state.counters["queued"] = double(opened->sevDetail()->rowCount());
}
BENCHMARK(BM_QueueThousandSuppliers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
