// The company data transfer: a source made from the templates with 200,000 articles (one
// supplier row each), 20,000 customers with a contact and a note each, and in the period 1,000
// closings and 100,000 receipts with 500,000 lines, transferred with stock and booking data into
// a company made from the templates. The whole database run (read snapshot on the read-only
// source, one transaction on the target, the 21 steps and the receipt circle), and the article
// and line steps alone, each beside the raw copy of the same columns on a copy of the same
// files: SQLite's own ATTACH of the source and INSERT INTO ... SELECT per table, in one
// transaction. Peak memory of the run is reported.
#include "common/BelegNummern.h"
#include "common/Globals.h"
#include "startup/SchemaUpgrade.h"
#include "transfer/TransferDrivers.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <InstallationSettings.h>
#include <JetDialect.h>
#include <ReadSnapshotGuard.h>
#include <Recordset.h>
#include <SpecialFolders.h>
#include <TransactionGuard.h>
#include <ZipArchive.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/PairedBenchmark.h"
#include "support/ProcessMemory.h"
#include "support/UpgradedCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Transfer;

// Runs one or several statements in a single call. SQLite stops at the first statement that fails;
// its message becomes a std::runtime_error, so a half-built company or a failed raw copy ends the
// benchmark instead of being timed.
void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied into the string before sqlite3_free releases SQLite's buffer, because
        // the exception outlives that buffer.
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// Does the same on a connection of its own that lives for this call only. It is closed on both
// ways out, so no handle stays on a file that is copied or attached later; the exception still
// reaches the caller.
void exec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The Jet extensions belong to one connection, so each raw handle in this benchmark gets them
    // right after it is opened.
    ado::jet::InstallSqliteExtensions(db);
    try {
        exec(db, sql);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

// Opens a database through the program's own connection class; readOnly adds Mode=Read to the
// connection string, which the run uses for its source.
std::shared_ptr<ado::Connection> open(const QString &path, bool readOnly = false)
{
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path
                     + (readOnly ? QStringLiteral(";Mode=Read") : QString()));
    return connection;
}

// A main database made from the shipped template and lifted to the current schema version.
QString templateCompany(const QString &folder)
{
    platform::zip::ZipOptions options;
    options.password = InstallationSettings::ArchivePassword();
    // The folder has to end with a slash, because the name of the main database is appended to it
    // directly below.
    const auto unpacked = platform::zip::Extract(platform::win::ProgramFolder() + QStringLiteral("/DefDB.zip"), folder,
                                                 QStringLiteral("*"), options);
    if (!unpacked)
        throw std::runtime_error(unpacked.message.toStdString());
    const QString main = folder + QStringLiteral("dbVyxKasse50.mdb");
    benchsupport::UpgradeMainDatabase(main);
    return main;
}

const char *const SourceRows = R"(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)
INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Menge, Einheit, SteuerSatz, EKPreis,
    VKPreis1, VKPreis2, VKPreis3, Konto, SollBestand, IstBestand, IsLager, IsRabatt, IsWiegeWare, ScanCodes)
SELECT printf('4%012d', i), i, printf('Gruppe %03d', i % 300), 'Artikel Nummer ' || i, 'Langtext ' || i,
    'Zusatz ' || i, 1, 'Stück', CASE WHEN i % 3 = 0 THEN 7 ELSE 19 END, (i % 613) / 10.0, (i % 997) / 10.0,
    (i % 991) / 10.0, (i % 983) / 10.0, '8400', i % 40, i % 50, -1, -1, CASE WHEN i % 10 = 0 THEN -1 ELSE 0 END, ''
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)
INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit)
SELECT 1 + i % 50, printf('4%012d', i), 'B-' || i, (i % 613) / 10.0, 3 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO tbKunden (KundenNr, Anrede, Name, Vorname, Strasse, PLZ, Ort, Land, EMail, Rabatt, IsSteuerBar)
SELECT i, 'Frau', 'Kundin ' || i, 'Vorname', 'Straße ' || i, printf('%05d', i), 'Köln', 'Deutschland',
    'k' || i || '@example.org', i % 5, -1 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO tbKundenAnsprechPartner (KundenNr, AnsprechPartner, Telefon, EMail)
SELECT i, 'Kontakt ' || i, '0221 ' || i, 'c' || i || '@example.org' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO tbKundenNotiz (KundenNr, Datum, Zeit, PersonalNr, PersonalName, Notiz)
SELECT i, '2026-02-01', '10:00:00', 1, 'Anna', 'Notiz zu Kunde ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO tbKassenAbschluss (AbschlussID, IsAbschluss, Maschine, PersonalNr, PersonalName, StartDatum, StartZeit,
    EndDatum, EndZeit, WechselGeld, BarBrutto, SollBestand, IstBestand)
SELECT i, -1, 'KASSE1', 1, 'Anna', date('2026-01-01', '+' || (i * 180 / 1001) || ' days'), '08:00:00',
    date('2026-01-01', '+' || (i * 180 / 1001) || ' days'), '20:00:00', 100, i, 100 + i, 100 + i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, KundenNr,
    AbschlussID, Netto, Brutto, Ust, Gegeben, RueckGeld, ZahlArt, IsSteuerBar, IsVerbucht, IsStorniert, IsGedruckt,
    TSE_SerienNummer, TSE_Signatur, TSE_TransaktionNummer, TSE_SignaturCount)
SELECT i, i, 'BN', date('2026-01-01', '+' || (i * 180 / 100001) || ' days'),
    printf('%02d:%02d:%02d', 8 + i % 12, i % 60, (i * 7) % 60), 1, 'Anna', 'KASSE1', 0, 1 + i / 100,
    (i % 5000) / 100.0, (i % 5000) * 1.19 / 100.0, (i % 5000) * 0.19 / 100.0, 50, 1, 'Bar', -1, -1, 0, -1,
    'SER', 'sig' || i, i, i FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499999)
INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, Menge, Einheit,
    SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, Rabatt, OriginalPreis)
SELECT 1 + i / 5, b.Datum, b.Zeit, 1 + i % 5, printf('4%012d', 1 + i % 200000), printf('Gruppe %03d', i % 300),
    'Artikel Nummer ' || (1 + i % 200000), 1 + i % 3, 'Stück', 19, (i % 997) / 10.0, (i % 997) * 1.19 / 10.0,
    (1 + i % 3) * (i % 997) / 10.0, (1 + i % 3) * (i % 997) * 1.19 / 10.0, 0, (i % 997) / 10.0
FROM n JOIN tbBuchung b ON b.BuchungID = 1 + i / 5;
COMMIT;
)";

// rawCopy spells this year out as literals, from 2026-01-01 to before 2027-01-01. Both places have
// to change together, or the two sides copy different rows.
const QDate Von(2026, 1, 1);
const QDate Bis(2026, 12, 31);

// The two companies, made once per run outside every measurement.
struct Companies
{
    Companies()
    {
        // rawCopy reads the panel colour from gColor, so the object has to exist before the first
        // raw run.
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        source = templateCompany(dir.path() + QStringLiteral("/Quelle/"));
        target = templateCompany(dir.path() + QStringLiteral("/Ziel/"));
        // Only the source gets the rows. The target stays as the template made it and is never
        // written to; the runs work on copies of it.
        exec(source, QString::fromUtf8(SourceRows));
        work = dir.path() + QStringLiteral("/Arbeit.mdb");
    }

    // A fresh copy of the target's main database to write into.
    void freshTarget()
    {
        // QFile::copy does not overwrite, so the old work file has to go first. The -wal and -shm
        // files go with it, since a log left by the previous run does not belong to the new copy.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(work + QLatin1String(suffix));
        if (!QFile::copy(target, work))
            throw std::runtime_error("copy failed");
    }

    // Deletes the folder with both companies and the work file when the object is destroyed.
    QTemporaryDir dir;
    QString source;
    QString target;
    QString work;
};

// The static is built on the first call. run() makes that call before it starts measuring, and the
// later benchmarks reuse the same files.
Companies &companies()
{
    static Companies instance;
    return instance;
}

// Our run of the steps [first, last] through the drivers, one transaction on the target.
double ours(Companies &c, int first, int last)
{
    c.freshTarget();
    // The connection and the company record are set up as globals before the clock starts; the
    // last part of the run writes the receipt number through the record.
    gConnection = open(c.work);
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                       ado::adLockOptimistic);
    auto source = open(c.source, true);
    const double seconds = benchsupport::Seconds([&] {
        // The snapshot is taken before the first read and ended only after the commit, so the
        // steps all read the same state of the source.
        ado::ReadSnapshotGuard snapshot(*source);
        ConnectionTarget target(*gConnection);
        DriverContext context;
        context.source = source;
        context.target = &target;
        context.options.withTse = CheckSourceVersion(*source) >= 13;
        context.options.withStock = true;
        context.von = Von;
        context.bis = Bis;
        ado::TransactionGuard transaction(*gConnection);
        // Steps are indexes into the driver table and run in ascending order, the same order in
        // which raw() joins its statements.
        for (int step = first; step <= last; ++step)
            RunDriver(step, context);
        // Only a run that starts at step 0 sets the next receipt number; the single-step
        // benchmarks start later and skip it. raw() has the same condition, so the two sides do
        // equal work.
        if (first == 0) {
            gFirmenDaten->Fields(QStringLiteral("NK_BN")) =
                qint64(mdlDezuzorurodu50::GetNewBelegNr(mdlDezuzorurodu50::BelegTyp::BN, true));
            gFirmenDaten->Update();
        }
        // The commit lies inside the measured time, as the raw side's COMMIT does.
        transaction.commit();
        snapshot.end();
    });
    // The record goes before the connection it was opened on. Both are released here so that the
    // next freshTarget() can replace the file.
    gFirmenDaten.reset();
    gConnection.reset();
    return seconds;
}

// The same columns and rows with SQLite's own means: ATTACH and INSERT INTO ... SELECT.
QString rawCopy(const DriverLine &line)
{
    // The two lists grow in step: entry n of values is the expression that fills column n of
    // targets.
    QStringList targets;
    QStringList values;
    for (const CopyColumn &column : line.rowCopy().columns) {
        const QString name = QString::fromLatin1(column.name);
        targets << name;
        switch (column.rule) {
        // A fixed column takes nothing from the source. Null becomes NULL, text becomes '', a
        // Boolean becomes -1 and other types are written as their own text.
        case ColumnRule::Fixed:
            values << (column.fixed.isNull() ? QStringLiteral("NULL")
                       : column.fixed.type() == ado::VarType::String ? QStringLiteral("''")
                       : column.fixed.type() == ado::VarType::Boolean ? QStringLiteral("-1")
                                                                      : column.fixed.toString());
            break;
        case ColumnRule::PanelColor:
            values << QString::number(gColor->PanelBackColor());
            break;
        // Columns under the remaining rules are selected as they are, under the same name on both
        // sides.
        default:
            values << name;
            break;
        }
    }
    const QString table = QString::fromLatin1(line.targetTable);
    QString where;
    // The upper bound is the day after the period and is excluded, so a value with a time on 31
    // December still counts.
    switch (line.period) {
    case Period::Closings:
        where = QStringLiteral(" WHERE StartDatum >= '2026-01-01' AND StartDatum < '2027-01-01'");
        break;
    case Period::Heads:
        where = QStringLiteral(" WHERE Datum >= '2026-01-01' AND Datum < '2027-01-01'");
        break;
    // Lines are chosen by the date of their receipt and not by their own, and are inserted in
    // receipt and position order.
    case Period::Lines:
        where = QStringLiteral(" WHERE BuchungID IN (SELECT BuchungID FROM src.tbBuchung WHERE Datum >= '2026-01-01' "
                               "AND Datum < '2027-01-01') ORDER BY BuchungID, Pos");
        break;
    case Period::None:
        break;
    }
    // The DELETE clears what the template brought along before the rows go in. The four texts are
    // filled in by one arg() call, so a percent sign within one of them is not taken for a
    // placeholder.
    return QStringLiteral("DELETE FROM main.%1; INSERT INTO main.%1 (%2) SELECT %3 FROM src.%1%4;")
        .arg(table, targets.join(u','), values.join(u','), where);
}

double raw(Companies &c, int first, int last)
{
    c.freshTarget();
    // The whole script is put together before the clock starts; only its execution is timed.
    QString sql = QStringLiteral("BEGIN;");
    for (int step = first; step <= last; ++step)
        sql += rawCopy(DriverTable().at(size_t(step)));
    // The counterpart of the receipt number in ours(): the highest BN number plus one, so a
    // highest number of 100,000 gives 100,001.
    if (first == 0)
        sql += QStringLiteral("UPDATE tbFirmenDaten SET NK_BN = (SELECT COALESCE(MAX(BelegNr), 0) + 1 FROM tbBuchung "
                              "WHERE BelegTyp = 'BN');");
    sql += QStringLiteral("COMMIT;");
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(c.work).constData(), &db);
    ado::jet::InstallSqliteExtensions(db);
    // These settings come before the script's BEGIN, because SQLite does not switch to WAL or
    // change the synchronous level inside a transaction. The src name given here is the one
    // rawCopy uses.
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; ATTACH '%1' AS src;").arg(c.source));
    const double seconds = benchsupport::Seconds([&] { exec(db, sql); });
    sqlite3_close(db);
    return seconds;
}

// Measures steps first to last, both included, our run against the raw copy, each on a fresh
// target.
void run(benchmark::State &state, int first, int last)
{
    Companies &c = companies();
    qint64 peak = 0;
    benchsupport::Paired(
        state,
        [&] {
            const qint64 before = benchsupport::currentMemory();
            // The peak is reset right after the current use is read, so the difference is what our
            // run added. The raw copy has its own function and does not enter the figure; the
            // largest value of the iterations is kept.
            benchsupport::resetPeakMemory();
            const double seconds = ours(c, first, last);
            peak = std::max(peak, benchsupport::peakMemory() - before);
            return seconds;
        },
        [&] { return raw(c, first, last); });
    state.counters["peak_MB"] = double(peak) / 1e6;
}

void BM_WholeRun(benchmark::State &state)
{
    // The last index comes from the table's size, so a step added to the table is measured without
    // a change here.
    run(state, 0, int(DriverTable().size()) - 1);
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_ArticleStep(benchmark::State &state)
{
    run(state, 4, 4);
}
BENCHMARK(BM_ArticleStep)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_LineStep(benchmark::State &state)
{
    // With 21 steps counted from 0 this is the last one. It runs on a target whose earlier steps
    // have not been done.
    run(state, 20, 20);
}
BENCHMARK(BM_LineStep)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace
