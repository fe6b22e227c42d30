// The register's DEP at size: the DEP window on 100,000 records, from its construction to the
// first painted grid, beside a raw SQLite read of the same rows and columns; the export
// streamed to a file beside a raw SQLite loop writing the same records; and the import of
// 10,000 earlier bookings (time and bookings per second).
#include "common/Globals.h"
#include "rksv/DEPAblage.h"
#include "rksv/RksvDEPAT.h"
#include "rksv/frmRSVKDEP.h"

#include <Connection.h>
#include <TransactionGuard.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RksvCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchsupport::RksvCompany;

// The register with records rows in its DEP, written directly (the window and the export only
// read them); the start receipt signed, the others carrying its record.
class DEPCompany : public benchsupport::RksvCompany
{
public:
    explicit DEPCompany(int records)
    {
        // Zero leaves the register as the base class made it, without a start receipt; the import
        // benchmark begins from this state.
        if (records == 0)
            return;
        // CreateStartBeleg returns an error text, so empty means success. It is not called when
        // the base class already failed.
        ready = ready && unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")).isEmpty();
        const QString code = unit->Records().value(0).DEPCode;
        ado::Connection &dep = *unit->DEPConnection();
        ado::TransactionGuard guard(dep);
        // Starts at 2 because the start receipt is record 1, so the total comes to exactly
        // records. The running turnover grows by 12.5 + 3 = 15.5 a record: 31 at i = 2 and
        // 1,550,000 at i = 100,000.
        for (int i = 2; i <= records; ++i)
            dep.Execute(QStringLiteral("INSERT INTO tbDEP (Datum, Zeit, BelegNr, BuchungID, RSVK_BelegTyp, "
                                       "RSVK_BelegMonat, RSVK_BelegJahr, RSVK_KassenID, RSVK_BelegNr, RSVK_DEPCode, "
                                       "RSVK_Betrag_Normal, RSVK_Betrag_Ermaessigt1, RSVK_Betrag_Ermaessigt2, "
                                       "RSVK_Betrag_Null, RSVK_Betrag_Besonders, RSVK_Umsatz) "
                                       "VALUES (?, ?, ?, ?, 'BB', 3, 2026, ?, ?, ?, 12.5, 3, 0, 0, 0, ?)"),
                        {QDate(2026, 3, 2), QTime(9, 0), i, i, KassenId, i, code, 15.5 * i});
        guard.commit();
    }

    QString depFile() const { return gFirmenPath + DEPAblage::FileName(KassenId); }
};

// The raw side: a prepared statement over the DEP file, every row stepped through and the
// given columns read; what each row gives goes to row.
template<typename Row>
int rawRead(const QString &file, const char *sql, Row &&row)
{
    // Gives the number of rows read, or -1 when the file cannot be opened or the statement not
    // prepared. The callback gets the live statement, so values it reads are valid only until the
    // next step.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    // The tables' text columns use the Jet collation of the program's SQLite extension.
    sqlite3_enable_load_extension(db, 1);
    sqlite3_load_extension(db, QFile::encodeName(benchsupport::programFolder() + QStringLiteral("VyxJetSqlite")).constData(),
                           nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    int rows = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK ? 0 : -1;
    if (rows == 0) {
        // This must be the register id the rows were written under, otherwise the count comes to
        // 0. SQLITE_STATIC fits because a literal outlives the statement.
        sqlite3_bind_text(statement, 1, "KASSE-01", -1, SQLITE_STATIC);
        // Any result but a row ends the loop, an error too, so callers compare the count with the
        // one they expect.
        for (; sqlite3_step(statement) == SQLITE_ROW; ++rows)
            row(statement);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

void BM_DEPWindow(benchmark::State &state)
{
    // Filled once, outside the measured time; the fixed iteration count below spares the library a
    // search that would enter the function again.
    DEPCompany company(100000);
    if (!company.ready) {
        state.SkipWithError("the DEP could not be made");
        return;
    }
    std::vector<double> ours;
    std::vector<double> raw;
    benchsupport::Paired(
        state,
        [&] {
            const double seconds = benchsupport::Seconds([&] {
                frmRSVKDEP window(*company.unit);
                window.show();
                // show() leaves the painting to the event loop, so the events are run inside the
                // timing to have the grid painted within it.
                QCoreApplication::processEvents();
            });
            // Clears events left by the closed window outside the timing, so they do not fall into
            // a later measurement.
            QCoreApplication::processEvents();
            ours.push_back(seconds);
            return seconds;
        },
        [&] {
            const double seconds = benchsupport::Seconds([&] {
                double sum = 0;
                const int rows = rawRead(company.depFile(),
                        "SELECT RSVK_BelegTyp, RSVK_BelegNr, RSVK_DEPCode, Datum, Zeit, RSVK_BelegMonat, "
                        "RSVK_BelegJahr, RSVK_Betrag_Normal, RSVK_Betrag_Ermaessigt1, RSVK_Betrag_Ermaessigt2, "
                        "RSVK_Betrag_Null, RSVK_Betrag_Besonders, RSVK_Umsatz FROM tbDEP WHERE RSVK_KassenID = ? "
                        "ORDER BY ID",
                        [&sum](sqlite3_stmt *row) {
                            // Asking for the byte length makes SQLite turn numbers into text as
                            // well, so each of the 13 columns is really read. The bound must match
                            // the column list, and the sum is kept alive below so the compiler
                            // cannot drop the reads.
                            for (int c = 0; c < 13; ++c)
                                sum += double(sqlite3_column_bytes(row, c));
                        });
                benchmark::DoNotOptimize(sum);
                // Also catches the -1 of a failed open or prepare, and so a missing extension.
                if (rows != 100000)
                    state.SkipWithError(("raw read: " + std::to_string(rows) + " rows").c_str());
            });
            raw.push_back(seconds);
            return seconds;
        });
    benchsupport::MedianCounters(state, ours, raw, "ms", 1e3);
}
BENCHMARK(BM_DEPWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_DEPExport(benchmark::State &state)
{
    DEPCompany company(100000);
    if (!company.ready) {
        state.SkipWithError("the DEP could not be made");
        return;
    }
    std::vector<double> ours;
    std::vector<double> raw;
    benchsupport::Paired(
        state,
        [&] {
            const double seconds = benchsupport::Seconds([&] {
                // Opened inside the timing and closed by its destructor there, so flushing the
                // last buffer to the file counts towards the export.
                QFile out(company.path("DEP.txt"));
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !company.unit->WriteDEPExport(out).isEmpty())
                    state.SkipWithError("export failed");
            });
            ours.push_back(seconds);
            return seconds;
        },
        [&] {
            // The sqlite3 shell with the program's extension writing the column to a file.
            QProcess shell;
            shell.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
            shell.setArguments({QStringLiteral("-batch"), QStringLiteral("-list"), company.depFile()});
            // The extension is loaded before the query because the compared text column needs its
            // collation, and .output comes before the SELECT so that the rows go to the file and
            // not through the pipe to this process.
            const QByteArray script =
                ".load '" + QFile::encodeName(benchsupport::programFolder() + QStringLiteral("VyxJetSqlite"))
                + "'\n.output '" + QFile::encodeName(company.path("raw.txt"))
                + "'\nSELECT RSVK_DEPCode FROM tbDEP WHERE RSVK_KassenID = 'KASSE-01' ORDER BY ID;\n";
            // The start of the shell is part of the raw time. Closing the write channel gives the
            // shell its end of input; without it the unlimited wait below would not return.
            const double seconds = benchsupport::Seconds([&] {
                shell.start();
                shell.waitForStarted();
                shell.write(script);
                shell.closeWriteChannel();
                shell.waitForFinished(-1);
            });
            // Stands in for an exit check: 100,000 records at 100 bytes each ask for at least
            // 10,000,000 bytes, so a shell that did not start or a failed query is noticed here.
            if (QFileInfo(company.path("raw.txt")).size() < 100000 * 100)
                state.SkipWithError("the shell wrote too little");
            raw.push_back(seconds);
            return seconds;
        });
    benchsupport::MedianCounters(state, ours, raw, "ms", 1e3);
}
BENCHMARK(BM_DEPExport)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_Import(benchmark::State &state)
{
    constexpr int Bookings = 10000;
    for (auto _ : state) {
        // The reported time is set by hand further down; pausing keeps the filling of the company
        // out of the CPU time too.
        state.PauseTiming();
        // A fresh company for each round, since an import into one that already holds the bookings
        // would measure something else.
        DEPCompany company(0);
        {
            ado::TransactionGuard guard(*gConnection);
            for (int i = 1; i <= Bookings; ++i) {
                // Forty bookings a day, one a minute from 8:00: i = 39 falls on 1 January at 8:39,
                // i = 40 on 2 January at 8:00. Date and time thus ascend with the id.
                const QDate day = QDate(2025, 1, 1).addDays(i / 40);
                gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, "
                                                    "Maschine, ZahlArt, IsStorniert) VALUES (?, ?, 'BN', ?, ?, ?, 'BAR', ?)"),
                                     {i, i, day, QTime(8, 0).addSecs(i % 40 * 60), RksvCompany::KassenId, i % 50 == 0 ? -1 : 0});
                for (int line = 0; line < 2; ++line)
                    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, "
                                                        "GesamtPreisBrutto) VALUES (?, '4711', ?, ?)"),
                                         {i, line ? 20.0 : 10.0, 1.5 + line});
            }
            // Committed, and the guard ended with its block, before the import starts, so the
            // import does not run inside this transaction.
            guard.commit();
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // Returns an error text, empty on success, which is passed on as the reason for skipping.
        const QString failure = company.unit->ImportBuchungen();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!failure.isEmpty())
            state.SkipWithError(failure.toStdString().c_str());
        // For example, 4 seconds give 10,000 / 4 = 2,500 bookings per second.
        state.counters["bookings_per_s"] = Bookings / seconds;
        state.counters["seconds"] = seconds;
    }
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
