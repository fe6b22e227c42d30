// The order list "Aufträge" on a tbBuchung of 1,000,000 register receipts over a year and
// 100,000 order documents in March (which also holds 80,000 of the receipts), with 100,000 open
// items in all, both lists sorted by Datum in their catalogues: loading March's documents up to
// the first page painted offscreen, and loading the open items alike, each beside a raw SQLite
// read of the same columns and rows in the same order; and the activation refresh (both lists
// re-read and repainted). The plans of the statements of one load of each list are printed
// first; the counter "scans" counts those that scan tbBuchung (expected 0).
#include "common/Globals.h"
#include "orders/list/frmAuftrag.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/QueryPlans.h"
#include "support/RawDatabase.h"
#include "support/RawRead.h"
#include "support/RegisterBench.h"
#include "support/UpgradedCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

// January and February: 162,000 receipts and 60,000 open invoices; March: 80,000 receipts and
// 100,000 documents (AG, BS, LS, RG, GS alike: 40,000 open invoices and credit notes); April to
// December: 758,000 receipts and 100,000 paid invoices. 1,000,000 receipts, 100,000 open items.
constexpr int EarlyRows = 222000;
constexpr int MarchRows = 180000;
constexpr int LateRows = 858000;

using benchsupport::exec;

struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        benchsupport::CreateCompanyDatabases(folder);
        benchsupport::UpgradeMainDatabase(main);
        fill();
        exec(folder + QStringLiteral("Settings.mdb"),
             "UPDATE tbFieldsAuftragBuchung SET Sort=1 WHERE FieldName='Datum';"
             "UPDATE tbFieldsAuftragOPListe SET Sort=1 WHERE FieldName='Datum';");
        benchsupport::StatementCapture::Install();
        static benchsupport::NoteMessages messages;
        platform::ui::SetDialogProvider(&messages);

        benchsupport::OpenCompanyGlobals(folder);
        gDatabasePath = folder;
        gRechte.fill(true);
        gRechte[Rechte::AuftragSimply] = false;
        window = std::make_unique<frmMDIMain>();
    }

    void fill()
    {
        sqlite3 *db = benchsupport::openRaw(main);
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        const std::string head = "INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, "
                                 "KundenNr, Name, Strasse, PLZ, Ort, Brutto, Netto, Ust, ZahlArt, ZahlungBis, IsVerbucht, "
                                 "IsStorniert, IsGedruckt, IsInBeleg, MahnStufe) SELECT ";
        const std::string customer = ", 'Kasse1', 1 + i % 5000, 'Kunde ' || (i % 5000), 'Am Markt 2', '30159', 'Hannover', "
                                     "11.9, 10, 1.9, ";
        exec(db, "BEGIN");
        // Rows come in the order of their dates, as a shop writes them: January and February
        // with the older open invoices, March with its receipts and documents, then April to
        // December with the paid invoices.
        exec(db, n + std::to_string(EarlyRows) + ") " + head + "i, CASE WHEN i % 37 < 10 THEN 'RG' ELSE 'BN' END, "
                     "date('2026-01-01', '+' || ((i - 1) * 59 / " + std::to_string(EarlyRows) + ") || ' days'), '12:00:00', 1, "
                     "'Bench'" + customer + "CASE WHEN i % 37 < 10 THEN 'Rechnung' ELSE 'BAR' END, date('2026-03-01'), 0, 0, "
                     "-1, '', 0 FROM n");
        exec(db, n + std::to_string(MarchRows) + ") " + head
                     + "i, CASE i % 9 WHEN 4 THEN 'AG' WHEN 5 THEN 'BS' WHEN 6 THEN 'LS' WHEN 7 THEN 'RG' WHEN 8 THEN 'GS' "
                       "ELSE 'BN' END, date('2026-03-01', '+' || ((i - 1) * 31 / " + std::to_string(MarchRows) + ") || ' days'), "
                       "'12:00:00', 1, 'Bench'" + customer + "CASE WHEN i % 9 < 4 THEN 'BAR' ELSE 'Rechnung' END, "
                       "date('2026-04-15'), 0, 0, -1, '', 0 FROM n");
        exec(db, n + std::to_string(LateRows) + ") " + head + "i, CASE WHEN i % 429 < 50 THEN 'RG' ELSE 'BN' END, "
                     "date('2026-04-01', '+' || ((i - 1) * 275 / " + std::to_string(LateRows) + ") || ' days'), '12:00:00', 1, "
                     "'Bench'" + customer + "CASE WHEN i % 429 < 50 THEN 'Rechnung' ELSE 'BAR' END, date('2026-12-31'), "
                     "CASE WHEN i % 429 < 50 THEN -1 ELSE 0 END, 0, -1, '', 0 FROM n");
        exec(db, "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench')");
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

    // The window shown at a large size and loaded as the navigation loads it, on March.
    frmAuftrag *open()
    {
        auto *made = new frmAuftrag(*window);
        made->resize(1600, 1000);
        made->show();
        made->Form_Load();
        made->m_szDatumVon = QStringLiteral("01.03.2026");
        made->m_szDatumBis = QStringLiteral("31.03.2026");
        made->LoadAuftraege();
        QCoreApplication::processEvents();
        return made;
    }

    QTemporaryDir dir;
    QString main;
    std::unique_ptr<frmMDIMain> window;
    std::unique_ptr<frmAuftrag> opened;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

frmAuftrag &window()
{
    Company &c = company();
    if (!c.opened)
        c.opened.reset(c.open());
    return *c.opened;
}

void BM_PlansOfBothLists(benchmark::State &state)
{
    frmAuftrag &w = window();
    for (auto _ : state) {
        benchsupport::StatementCapture::statements.clear();
        benchsupport::StatementCapture::capturing = true;
        w.LoadAuftraege();
        w.LoadOPListe();
        benchsupport::StatementCapture::capturing = false;
    }
    state.counters["scans"] = benchsupport::PrintCapturedPlans("the order list and the open items",
                                                               QRegularExpression(QStringLiteral("^SCAN tbBuchung\\b")));
}
BENCHMARK(BM_PlansOfBothLists)->Iterations(1);

// One list loaded up to its first page painted, beside the raw read of its columns and rows.
void pairedLoad(benchmark::State &state, bool openItems)
{
    frmAuftrag &w = window();
    platform::ui::DataGrid *grid = openItems ? w.sevOPListe() : w.sevAuftrag();
    const QString condition =
        openItems ? QStringLiteral(" WHERE (IsVerbucht=0) AND ((BelegTyp='RG') OR (BelegTyp='GS')) AND (IsStorniert=0)")
                  : QStringLiteral(" WHERE (Datum >= '2026-03-01') AND (Datum < '2026-04-01') AND (BelegTyp<>'BN')");
    const benchsupport::RawRead raw(company().main, QStringLiteral("SELECT ")
                                                        + (openItems ? w.m_szSQLFieldListOP : w.m_szSQLFieldListAuftrag)
                                                        + QStringLiteral(" FROM tbBuchung") + condition
                                                        + QStringLiteral(" ORDER BY Datum"));
    benchsupport::PairedMedians(
        state,
        [&w, grid, openItems] {
            return benchsupport::Seconds([&w, grid, openItems] {
                if (openItems)
                    w.LoadOPListe();
                else
                    w.LoadAuftraege();
                QCoreApplication::processEvents();
                grid->view()->repaint();
            });
        },
        [&raw] { return raw(); });
    state.counters["rows"] = grid->rowCount();
}

void BM_LoadAuftraegeMarch(benchmark::State &state)
{
    pairedLoad(state, false);
}
BENCHMARK(BM_LoadAuftraegeMarch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_LoadOPListe(benchmark::State &state)
{
    pairedLoad(state, true);
}
BENCHMARK(BM_LoadOPListe)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The window activated again: both lists re-read, kept on their document and repainted.
void BM_ActivationRefresh(benchmark::State &state)
{
    frmAuftrag &w = window();
    for (auto _ : state) {
        w.Form_Activate();
        QCoreApplication::processEvents();
        w.sevAuftrag()->view()->repaint();
        w.sevOPListe()->view()->repaint();
    }
    state.counters["documents"] = w.sevAuftrag()->rowCount();
    state.counters["open_items"] = w.sevOPListe()->rowCount();
}
BENCHMARK(BM_ActivationRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
