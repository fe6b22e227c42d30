// Receipt output on a company made by the program's own code:
//  - a posted receipt of 40 lines filled into the device library's content and printed
//    through the shipped receipt template into a file sink (median of the repetitions);
//  - the figures and closing content of a till period of 20,000 receipts with 60,000 lines,
//    with the query plans of its statements printed once.

#include "common/Globals.h"
#include "output/KassenAbschlussContent.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenBelegContent.h"
#include "startup/CompanyDatabases.h"
#include "startup/FiscalSetup.h"
#include "startup/SchemaUpgrade.h"

#include <CApplication.h>
#include <CColor.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <InstallationSettings.h>
#include <JetDialect.h>
#include <PrinterBackend.h>
#include <Recordset.h>
#include <SpecialFolders.h>
#include <TransactionGuard.h>
#include <ZipArchive.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// One company for the whole run, in a temporary folder.
struct Company
{
    // Declared before the sink, so it is destroyed after it: the folder the sink prints into
    // outlives the sink, and goes with everything in it when the company ends.
    QTemporaryDir dir;
    // Owned here while the print layer is handed only the raw pointer, so it has to live for as
    // long as anything prints.
    std::unique_ptr<print::FileSinkPrinterBackend> sink;
    qint64 receiptID = 0;
    qint32 periodID = 0;

    // The order matters: the environment and global paths first, then the files from the archives,
    // the databases, the company row, the schema upgrade, the user, the printer, and last the
    // receipts that need all of these. A failed main database or upgrade aborts, as no benchmark
    // state exists here to report it.
    Company()
    {
        // Set before the system object and the databases are made, so that whatever asks for the
        // common data folder from here on is sent into the temporary one.
        qputenv(platform::win::EnvironmentNames::CommonAppData, dir.filePath(QStringLiteral("daten")).toUtf8());
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gAppPath = platform::win::ProgramFolder() + QLatin1Char('/');
        // These paths end in a slash because file names are appended to them directly, as in
        // gFirmenPath + "Config.ini".
        gFirmenPath = dir.filePath(QStringLiteral("Laden/"));
        gDatabasePath = dir.filePath(QStringLiteral("Firmen/Laden/"));
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        platform::zip::Extract(gAppPath + QStringLiteral("DefDB.zip"), gDatabasePath, QStringLiteral("*"), options);
        platform::zip::Extract(gAppPath + QStringLiteral("DefConfig.zip"), gFirmenPath, QStringLiteral("*"), options);
        QDir().mkpath(gFormularPath);
        gSystem->WriteProfileString(QStringLiteral("PATH"), QStringLiteral("Database"), gDatabasePath,
                                    gFirmenPath + QStringLiteral("Config.ini"));
        gOrderConnection = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath, QStringLiteral("Order.mdb"));
        if (!mdlDezuzorurodu50::OpenMainDatabase())
            std::abort();
        gFirmenDaten = std::make_shared<ado::Recordset>();
        // Dynamic and optimistic, because the company row is added through this same recordset; a
        // read-only one could not take AddNew and Update. The -1 below is Jet's True.
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        gFirmenDaten->AddNew();
        gFirmenDaten->Fields(QStringLiteral("Firma1")) = QStringLiteral("Feinkost Sonnenschein");
        gFirmenDaten->Fields(QStringLiteral("RSVKActive")) = -1;
        gFirmenDaten->Fields(QStringLiteral("SPVersion")) = 8;
        gFirmenDaten->Update();
        gFirmenDaten->Requery();
        if (!mdlDezuzorurodu50::RunSchemaUpgrade())
            std::abort();
        gUser = std::make_shared<ado::Recordset>();
        // The number 7 and the login kasse7 come back in the receipt and the till period below, so
        // they must be changed together.
        gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (7, 'S', 'kasse7');"));
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE PersonalNr=7;"), gConnection);

        sink = std::make_unique<print::FileSinkPrinterBackend>(dir.filePath(QStringLiteral("Drucker")),
                                                               QStringList{QStringLiteral("Büro")}, QStringLiteral("Büro"));
        print::SetPrinterBackend(sink.get());
        gOpos = platform::com::CreateObject<VyxOposDllExt::CApplication>(QStringLiteral("VyxOposDllExt.CApplication"));
        // The file name is set first, the printer type is then written into that very file, and
        // only then does LoadConfig read it; loading earlier would miss the printer type.
        gOpos->setConfigFileName(gFirmenPath + QStringLiteral("OposConfig.ini"));
        gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"),
                                    QStringLiteral("Installierter Windows Drucker"), gOpos->ConfigFileName());
        gOpos->LoadConfig();
        mdlDezuzorurodu50::SetupReceiptOutput();

        // The single receipt takes number 1 and AbschlussID 0, which keeps it out of the period;
        // fillPeriod numbers its receipts from 2.
        receiptID = postReceipt(40);
        periodID = fillPeriod(20000, 3);
    }

    // The totals follow from the line prices: 40 lines give 40 * 4.5 = 180 gross, 40 * 4.2 = 168
    // net and 40 * 0.3 = 12 tax. A changed line price has to be changed in these factors too.
    static qint64 postReceipt(int lines)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, PersonalName, Maschine, "
                                            "Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, AbschlussID, IsStorniert, "
                                            "IsGedruckt) VALUES (1, 'BN', ?, '14:05:09', 'kasse7', 'KASSE1', ?, ?, ?, ?, 0, "
                                            "'BAR', 0, 0, 0);"),
                             {QDate(2027, 3, 5), lines * 4.5, lines * 4.2, lines * 0.3, lines * 4.5});
        // Reads back the id of the row just inserted; this holds because nothing else writes
        // bookings in between and ids ascend.
        const qint64 id = gConnection->Execute(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;"))->Fields(0).Value().toLongLong();
        // One transaction for the lines, so there is a single commit rather than one for each
        // insert.
        ado::TransactionGuard tx(*gConnection);
        for (int i = 1; i <= lines; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Pos, EAN, Bezeichnung, Menge, "
                                                "Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                                                "GesamtPreisBrutto) VALUES (?, ?, ?, ?, 1, 'Stück', ?, 4.2, 4.5, 4.2, 4.5);"),
                                 {id, i, QString::number(4006381333900LL + i), QStringLiteral("Artikel %1").arg(i),
                                  i % 2 ? 7.0 : 19.0});
        tx.commit();
        return id;
    }

    // A till period of receipts with their lines, paid in cash and by card, at two rates.
    static qint32 fillPeriod(int receipts, int linesEach)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbKassenAbschluss (IsAbschluss, Maschine, PersonalNr, PersonalName, "
                                            "StartDatum, StartZeit, WechselGeld) VALUES (0, 'KASSE1', 7, 'kasse7', ?, ?, 100);"),
                             {QDate(2027, 3, 1), QTime(8, 0)});
        const qint32 period =
            gConnection->Execute(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss;"))->Fields(0).Value().toInt();
        ado::TransactionGuard tx(*gConnection);
        // The lines below refer to first + r without reading an id back for each receipt. This
        // relies on the database giving out consecutive ids in insert order, with no other writer.
        const qint64 first = gConnection->Execute(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;"))->Fields(0).Value().toLongLong() + 1;
        // Of 20,000 receipts, each third one from r = 0 is paid by card (6,667) and the rest in
        // cash (13,333); each fiftieth is cancelled (400), stored as Jet's True, -1.
        for (int r = 0; r < receipts; ++r) {
            gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, Maschine, Brutto, "
                                                "ZahlArt, AbschlussID, IsStorniert) VALUES (?, 'BN', ?, '10:00:00', "
                                                "'KASSE1', ?, ?, ?, ?);"),
                                 {r + 2, QDate(2027, 3, 1), linesEach * 4.5, r % 3 ? QStringLiteral("BAR") : QStringLiteral("KARTE"),
                                  period, r % 50 == 0 ? -1 : 0});
            // With three lines the rates run 19, 7, 19, and the third line carries the EAN ZWS
            // instead of 1. Its 4.5 is part of the receipt's gross of 13.5.
            for (int l = 0; l < linesEach; ++l)
                gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, "
                                                    "GesamtPreisBrutto) VALUES (?, ?, ?, 4.5);"),
                                     {first + r, l == 2 ? QStringLiteral("ZWS") : QStringLiteral("1"), l % 2 ? 7.0 : 19.0});
        }
        tx.commit();
        return period;
    }
};

Company &company()
{
    // Built on the first call and shared by both benchmarks. The library may enter a benchmark
    // function many times while it looks for an iteration count and repeats, and each entry would
    // otherwise fill the databases again.
    static Company c;
    return c;
}

void printQueryPlans()
{
    // The benchmark function is entered again for each repetition; the flag keeps the plans from
    // being printed each time.
    static bool printed = false;
    if (printed)
        return;
    printed = true;
    sqlite3 *db = nullptr;
    // A second, read-only connection straight to the SQLite file behind the .mdb name. The path is
    // a global set by Company, so company() must have run before.
    sqlite3_open_v2((gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    ado::jet::InstallSqliteExtensions(db);
    for (const QString &jet : KassenAbschlussQueries()) {
        // One Jet statement may become several SQLite statements, and each has a plan of its own.
        for (const QString &sql : ado::jet::TranslateToSqlite(db, jet, {})) {
            std::printf("-- %s\n", qPrintable(sql));
            sqlite3_stmt *stmt = nullptr;
            // EXPLAIN QUERY PLAN reports the plan without running the statement; its column 3 is
            // the readable text. If preparing fails, stmt stays null, the loop is skipped and
            // finalizing null does nothing.
            sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql.toStdString()).c_str(), -1, &stmt, nullptr);
            while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
                std::printf("   %s\n", reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
}

void BM_ReceiptOfFortyLinesFilledAndPrinted(benchmark::State &state)
{
    Company &c = company();
    auto rs = std::make_shared<ado::Recordset>();
    // Opened once, before the timed loop: each round fills from the same booking row, so the query
    // for that row is not in the measured time.
    rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
             ado::adLockReadOnly, {c.receiptID});
    for (auto _ : state) {
        if (!FillOposObject_KassenBeleg(*rs) || !gOpos->Printer()->PrintKassenBon())
            state.SkipWithError("receipt not printed");
    }
}
BENCHMARK(BM_ReceiptOfFortyLinesFilledAndPrinted)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_ClosingOfTwentyThousandReceipts(benchmark::State &state)
{
    Company &c = company();
    printQueryPlans();
    for (auto _ : state) {
        // The content step takes no period id, so the figures step, which does, runs first, and a
        // failure there keeps the second from running.
        if (!FillStruktur_KassenAbschluss(c.periodID, false) || !FillOposObject_KassenAbschluss(false, false))
            state.SkipWithError("closing not filled");
    }
    // A check on the data as well as a figure: with cancelled receipts counted only among the
    // cancelled, 13,067 cash, 6,533 card and 400 cancelled make 20,000.
    state.counters["Belege"] = gKassenAbschluss.BARAnzahl + gKassenAbschluss.KarteAnzahl + gKassenAbschluss.StornosAnzahl;
}
BENCHMARK(BM_ClosingOfTwentyThousandReceipts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
