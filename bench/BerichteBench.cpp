// The report window running a report of 100,000 result rows (8 columns of tbBuchungDetail in a
// company of 500,000 lines, no placeholders) up to the first page of the grid painted, guard
// included, beside a raw SQLite read of the same statement; and the list of finished closings
// opening a period of 100,000 closings with a stored sort, beside a raw read of the same rows
// and columns.
#include "common/Globals.h"
#include "reports/frmBerichte.h"
#include "reports/frmKassenAbschluesse.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <JetDialect.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using benchsupport::exec;

const char *const ReportSql = "SELECT BuchungID, Datum, EAN, Bezeichnung, Menge, SteuerSatz, EinzelPreisBrutto, "
                              "GesamtPreisBrutto FROM tbBuchungDetail WHERE BuchungID <= 20000";

struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        // 100,000 receipts of five lines each; the report takes the first 20,000 receipts.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500000) "
                   "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, Menge, "
                   "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto) "
                   "SELECT (i + 4) / 5, date('2026-01-01', '+' || (i % 300) || ' days'), '12:00:00', i % 5, "
                   "printf('%013d', i % 20000), 'Gruppe ' || (i % 50), 'Artikel ' || (i % 20000), 1 + i % 3, 19, "
                   "1, 1.19, 1 + i % 3, 1.19 * (1 + i % 3) FROM n;"
                   "CREATE INDEX ixBench ON tbBuchungDetail (BuchungID);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbKassenAbschluss (IsAbschluss, Maschine, PersonalName, StartDatum, StartZeit, EndDatum, "
                   "EndZeit, WechselGeld, BARBrutto, BARNetto, KarteBrutto, KarteNetto, Entnahmen, Einlagen, Stornos, "
                   "SollBestand, IstBestand, Differenz, Kunden) "
                   "SELECT -1, 'Kasse' || (i % 5), 'Bench', date('2025-01-01'), '08:00:00', date('2025-01-01'), "
                   "'18:00:00', 50, i % 997, (i % 997) / 1.19, i % 311, (i % 311) / 1.19, 0, 0, 0, 150, 150, 0, 10 FROM n;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');");
        exec(main, QStringLiteral("INSERT INTO tbBerichte (Name, Beschreibung, SQLCode) VALUES ('UMSATZ', 'Zeilen', '%1');")
                       .arg(QString::fromLatin1(ReportSql))
                       .toUtf8()
                       .constData());
        exec(folder + QStringLiteral("Settings.mdb"),
             "UPDATE tbFieldsKassenAbschluss SET Sort=2 WHERE FieldName='BARBrutto';");

        gFirmenPath = folder;
        gFormularPath = folder + QStringLiteral("Formulare/");
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gReportAutoPreview = false;
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Order.mdb"));
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        window = std::make_unique<frmMDIMain>();

        const auto rows =
            gSettingsConnection->Execute(QStringLiteral("SELECT FieldName FROM tbFieldsKassenAbschluss ORDER BY Pos ASC;"));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        abschlussColumns = names.join(QStringLiteral(", "));
    }

    QTemporaryDir dir;
    QString main;
    QString abschlussColumns;
    std::unique_ptr<frmMDIMain> window;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// A statement read whole with the SQLite C API.
class RawRead
{
public:
    RawRead(const Company &c, const QByteArray &sql)
        : m_sql(sql)
    {
        sqlite3_open_v2(c.main.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        ado::jet::InstallSqliteExtensions(m_db);
    }
    ~RawRead() { sqlite3_close(m_db); }

    double operator()() const
    {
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

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
};

void BM_RunBericht(benchmark::State &state)
{
    Company &c = company();
    auto *opened = new frmBerichte(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->Form_Load();
    opened->LoadBerichte();
    QCoreApplication::processEvents();
    const RawRead raw(c, QByteArray(ReportSql));
    int rows = 0;
    benchsupport::Paired(
        state,
        [opened, &rows] {
            const double seconds = benchsupport::Seconds([opened] {
                opened->RunBericht();
                QCoreApplication::processEvents();
                opened->sevResult()->view()->repaint();
            });
            rows = opened->sevResult()->rowCount();
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
    delete opened;
}
BENCHMARK(BM_RunBericht)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_OpenKassenAbschluesse(benchmark::State &state)
{
    Company &c = company();
    const RawRead raw(c, (QStringLiteral("SELECT ") + c.abschlussColumns
                          + QStringLiteral(" FROM tbKassenAbschluss WHERE IsAbschluss<>0 AND EndDatum >= '2025-01-01' "
                                           "AND EndDatum < '2025-01-02' ORDER BY BARBrutto DESC"))
                             .toUtf8());
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            frmKassenAbschluesse *opened = nullptr;
            const double seconds = benchsupport::Seconds([&c, &opened] {
                opened = new frmKassenAbschluesse(*c.window);
                opened->resize(1600, 1000);
                opened->show();
                opened->Form_Load();
                opened->szDatumVon = opened->szDatumBis = QStringLiteral("01.01.2025");
                opened->LoadAbschluesse();
                QCoreApplication::processEvents();
                opened->sevAbschluss()->view()->repaint();
            });
            rows = opened->sevAbschluss()->rowCount();
            delete opened;
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenKassenAbschluesse)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace
