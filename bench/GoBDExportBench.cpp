// The tax-audit export on a company made from the shipped templates (lifted by the program's
// schema upgrade, as a new company's first start lifts them) with one year of 200,000
// register receipts and 1,000,000 receipt lines, 20,000 articles and 100,000 protocol rows:
// the receipt-line file beside the sqlite3 shell's CSV dump of the same join and columns (the
// program's extension loaded), in the same run with their ratio; and the whole run (every file,
// index.xml, the DTD, the move into place) with its peak memory. And the whole run of one month
// in a company with five years of invoices beside the same month in a company with that year
// alone.
#include <Connection.h>
#include <Export.h>
#include <InstallationSettings.h>
#include <JetDialect.h>
#include <SpecialFolders.h>
#include <ZipArchive.h>
#include <frmGoBDExport52.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/ProcessMemory.h"
#include "support/UpgradedCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace {

using benchsupport::exec;
using benchsupport::programFolder;

using benchsupport::currentMemory;
using benchsupport::peakMemory;
using benchsupport::resetPeakMemory;

// A new company's main database in dir's folder "Firma": the shipped template lifted by the
// program's upgrade, the schema a new company ends with.
QString newCompany(const QTemporaryDir &dir)
{
    platform::zip::ZipOptions options;
    options.password = InstallationSettings::ArchivePassword();
    const QString folder = dir.path() + QStringLiteral("/Firma/");
    const auto unpacked =
        platform::zip::Extract(programFolder() + QStringLiteral("DefDB.zip"), folder, QStringLiteral("*"), options);
    if (!unpacked)
        throw std::runtime_error(unpacked.message.toStdString());
    const QString main = folder + QStringLiteral("dbVyxKasse50.mdb");
    exec(main, "PRAGMA journal_mode=WAL;");
    gFirmenPath = folder;
    benchsupport::UpgradeMainDatabase(main);
    return main;
}

// The export of the period from the company's connection into output.
std::shared_ptr<VyxGoBDExport::Export> exportObject(const std::shared_ptr<ado::Connection> &connection,
                                                    const QString &output, QDate from, QDate to)
{
    auto object = std::make_shared<VyxGoBDExport::Export>();
    object->setDBConn(connection);
    object->setFirma(QStringLiteral("Bäckerei Müller"));
    object->setOrt(QStringLiteral("Köln"));
    object->setLand(QStringLiteral("Deutschland"));
    object->setAnsprechPartner(QStringLiteral("Anna Schmidt"));
    object->setTelefon(QStringLiteral("0221 12345"));
    object->setOutputFolder(output);
    object->setDateFrom(QDateTime(from, QTime(0, 0)));
    object->setDateTo(QDateTime(to, QTime(0, 0)));
    return object;
}

// The wizard's whole run of the object's period; false when it made no data set in the folder.
bool wholeRun(VyxGoBDExport::Export &object, const QString &folder)
{
    VyxGoBDExport::frmGoBDExport52 wizard;
    wizard.setExportObject(&object);
    wizard.findChild<QAbstractButton *>(QStringLiteral("cmdNext"))->click();
    wizard.findChild<QAbstractButton *>(QStringLiteral("cmdFinish"))->click();
    return QFileInfo::exists(folder + QStringLiteral("/gdpdu-01-09-2004.dtd"));
}

// A new company in a folder of its own, removed with it; open once it is filled.
struct CompanyFolder
{
    CompanyFolder() : main(newCompany(dir)) {}

    // The connection of the export and its output folder.
    void open()
    {
        connection = std::make_shared<ado::Connection>();
        connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + main);
        output = dir.path() + QStringLiteral("/Export/");
        QDir().mkpath(output);
    }

    QTemporaryDir dir;
    QString main;
    QString output;
    std::shared_ptr<ado::Connection> connection;
};

// The company, filled once per run outside every measurement.
struct Company : CompanyFolder
{
    Company()
    {
        exec(main,
             "BEGIN;"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
             "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, Zusatz1, Einheit, SteuerSatz, EKPreis, "
             "VKPreis1, VKPreis2, VKPreis3, IstBestand) "
             "SELECT printf('4%012d', i), i, printf('Gruppe %03d', i % 300), 'Artikel Nummer ' || i, 'Zusatz ' || i, "
             "'Stück', CASE WHEN i % 3 = 0 THEN 7 ELSE 19 END, (i % 613) / 10.0, (i % 997) / 10.0, (i % 991) / 10.0, "
             "(i % 983) / 10.0, i % 50 FROM n;"
             // 200,000 receipts spread over 2024, each with five lines.
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
             "INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, "
             "AbschlussID, Netto, Brutto, Ust, ZahlArt, ZahlungEingang, IsVerbucht, IsStorniert) "
             "SELECT i, i, 'BN', date('2024-01-01', '+' || (i * 366 / 200001) || ' days'), "
             "printf('%02d:%02d:%02d', 8 + i % 12, i % 60, (i * 7) % 60), 7, 'Anna Schmidt', 'KASSE1', 1 + i / 600, "
             "(i % 5000) / 100.0, (i % 5000) * 1.19 / 100.0, (i % 5000) * 0.19 / 100.0, "
             "CASE WHEN i % 4 = 0 THEN 'Karte' ELSE 'Bar' END, "
             "date('2024-01-01', '+' || (i * 366 / 200001) || ' days'), -1, CASE WHEN i % 97 = 0 THEN -1 ELSE 0 END "
             "FROM n;"
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
             "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, Menge, Einheit, "
             "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, Rabatt, OriginalPreis) "
             "SELECT 1 + i / 5, b.Datum, b.Zeit, 1 + i % 5, printf('4%012d', 1 + i % 20000), "
             "printf('Gruppe %03d', i % 300), 'Artikel Nummer ' || (1 + i % 20000), 1 + i % 3, 'Stück', 19, "
             "(i % 997) / 10.0, (i % 997) * 1.19 / 10.0, (1 + i % 3) * (i % 997) / 10.0, "
             "(1 + i % 3) * (i % 997) * 1.19 / 10.0, 0, (i % 997) / 10.0 "
             "FROM n JOIN tbBuchung b ON b.BuchungID = 1 + i / 5;"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
             "INSERT INTO tbArtikelLagerProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, Aktion, Menge, "
             "Einheit, OldBestand, NewBestand) "
             "SELECT datetime('2024-01-01', '+' || (i * 366 / 50001) || ' days', '+' || (i % 600) || ' minutes'), "
             "'KASSE1', 'Kasse', 7, 'Anna Schmidt', printf('4%012d', 1 + i % 20000), 'Lagerabgang', -1, 'Stück', 10, 9 "
             "FROM n;"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
             "INSERT INTO tbArtikelPreisProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, EKPreis_Old, "
             "EKPreis, VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3, SteuerSatz) "
             "SELECT datetime('2024-01-01', '+' || (i * 366 / 50001) || ' days', '+' || (i % 600) || ' minutes'), "
             "'KASSE1', 'Artikelverwaltung', 7, 'Anna Schmidt', printf('4%012d', 1 + i % 20000), 1, 1.1, 2, 2.2, 3, "
             "3.3, 4, 4.4, 19 FROM n;"
             "COMMIT;");
        open();
    }

    std::shared_ptr<VyxGoBDExport::Export> exportObject() const
    {
        return ::exportObject(connection, output, QDate(2024, 1, 1), QDate(2024, 12, 31));
    }
};

// Made at its first use and removed with its folder when the program ends: a run leaves
// nothing behind.
Company &company()
{
    static Company instance;
    return instance;
}

// The sqlite3 shell's CSV dump of the receipt lines of 2024: the join, columns and order of
// KassenBuchungDetail.csv.
double shellDump(const QString &file)
{
    const QByteArray sql =
        "SELECT tbBuchung.BelegNr AS BelegNr, tbBuchungDetail.Datum AS Datum, tbBuchungDetail.Zeit AS Zeit, "
        "tbBuchungDetail.EAN AS EAN, tbBuchungDetail.Bezeichnung AS Artikelname, tbBuchungDetail.Menge AS Menge, "
        "tbBuchungDetail.Einheit AS Einheit, tbBuchungDetail.SteuerSatz AS Steuersatz, "
        "tbBuchungDetail.EinzelPreis AS EPNetto, tbBuchungDetail.EinzelPreisBrutto AS EPBrutto, "
        "tbBuchungDetail.GesamtPreis AS GPNetto, tbBuchungDetail.GesamtPreisBrutto AS GPBrutto, "
        "tbBuchungDetail.Rabatt AS Rabatt, tbBuchungDetail.OriginalPreis AS Originalpreis FROM tbBuchung "
        "INNER JOIN tbBuchungDetail ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID WHERE "
        "((tbBuchung.Datum >= '2024-01-01' AND tbBuchung.Datum < '2025-01-01') AND (tbBuchung.BelegTyp='BN')) "
        "ORDER BY tbBuchung.BelegNr ASC, tbBuchungDetail.ID ASC";
    return benchsupport::SqliteShellCsv(company().main, sql, file);
}

void BM_KassenBuchungDetail(benchmark::State &state)
{
    Company &c = company();
    const auto object = c.exportObject();
    qint64 peak = 0;
    qint64 bytes = 0;
    const auto ours = [&] {
        VyxGoBDExport::frmGoBDExport52 wizard;
        wizard.setExportObject(object.get());
        wizard.setExportFolder(QStringLiteral("GDPdU_20240101_20241231"));
        const qint64 before = currentMemory();
        resetPeakMemory();
        bool ok = false;
        const double seconds = benchsupport::Seconds([&] { ok = wizard.WriteKassenBuchungDetail(); });
        if (!ok)
            state.SkipWithError("the writer failed");
        peak = std::max(peak, peakMemory() - before);
        bytes = QFileInfo(c.output + QStringLiteral(".GDPdU_20240101_20241231.tmp/KassenBuchungDetail.csv")).size();
        return seconds;
    };
    const auto raw = [&] { return shellDump(c.dir.path() + QStringLiteral("/shell.csv")); };
    benchsupport::Paired(state, ours, raw);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["peak_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_KassenBuchungDetail)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_WholeRun(benchmark::State &state)
{
    Company &c = company();
    const auto object = c.exportObject();
    qint64 peak = 0;
    for (auto _ : state) {
        VyxGoBDExport::frmGoBDExport52 wizard;
        wizard.setExportObject(object.get());
        wizard.findChild<QAbstractButton *>(QStringLiteral("cmdNext"))->click();
        const qint64 before = currentMemory();
        resetPeakMemory();
        state.SetIterationTime(
            benchsupport::Seconds([&] { wizard.findChild<QAbstractButton *>(QStringLiteral("cmdFinish"))->click(); }));
        peak = std::max(peak, peakMemory() - before);
        if (!QFileInfo::exists(c.output + QStringLiteral("GDPdU_20240101_20241231/gdpdu-01-09-2004.dtd")))
            state.SkipWithError("the run failed");
    }
    state.counters["peak_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

// A company with invoices of the given years from 2026 backwards, 20,000 a year of five lines
// each, the same ones in every company for 2026: a quarter paid at the register in cash or by
// card on a later day, one in 50 cancelled a week later.
struct InvoiceCompany : CompanyFolder
{
    explicit InvoiceCompany(int years)
    {
        const QByteArray count = QByteArray::number(years * 20000);
        const QByteArray first = QByteArray::number(2027 - years);
        exec(main, "BEGIN;"
                   // i the invoice, j its place in its year, y its year: what a file shows follows j and y.
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + count + " - 1), "
                   "t(i, j, y) AS (SELECT i, i % 20000, " + first + " + i / 20000 FROM n), "
                   "u(i, j, y, tag) AS (SELECT i, j, y, date(printf('%04d-01-01', y), '+' || (j * 365 / 20000) || "
                   "' days') FROM t) "
                   "INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, "
                   "KundenNr, Name, Vorname, Strasse, PLZ, Ort, IsSteuerBar, Netto, Brutto, Ust, ZahlArt, ZahlungEingang, "
                   "IsVerbucht, IsStorniert, StornoDatum, StornoZeit) "
                   "SELECT i + 1, y * 100000 + j, 'RG', tag, printf('%02d:%02d:00', 8 + j % 10, j % 60), 7, "
                   "'Anna Schmidt', 'BUERO', 1 + j % 5000, 'Kunde ' || (j % 5000), 'Vorname', 'Weg ' || (j % 90), "
                   "'50667', 'Köln', -1, (j % 5000) / 10.0, (j % 5000) * 1.19 / 10.0, (j % 5000) * 0.19 / 10.0, "
                   "CASE j % 4 WHEN 0 THEN 'BAR' WHEN 1 THEN 'KARTE' ELSE 'Überweisung' END, "
                   "CASE WHEN j % 8 < 2 THEN date(tag, '+3 days') ELSE tag END, -1, "
                   "CASE WHEN j % 50 = 0 THEN -1 ELSE 0 END, CASE WHEN j % 50 = 0 THEN date(tag, '+7 days') END, "
                   "CASE WHEN j % 50 = 0 THEN '10:00:00' END FROM u;"
                   // Five lines to an invoice, k the line's place in its year.
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + count + " * 5 - 1), "
                   "m(i, k) AS (SELECT i, i % 100000 FROM n) "
                   "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, Menge, "
                   "Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, Rabatt, "
                   "OriginalPreis) "
                   "SELECT 1 + i / 5, b.Datum, b.Zeit, 1 + k % 5, printf('4%012d', 1 + k % 20000), "
                   "printf('Gruppe %03d', k % 300), 'Artikel Nummer ' || (1 + k % 20000), 1 + k % 3, 'Stück', 19, "
                   "(k % 997) / 10.0, (k % 997) * 1.19 / 10.0, (1 + k % 3) * (k % 997) / 10.0, "
                   "(1 + k % 3) * (k % 997) * 1.19 / 10.0, 0, (k % 997) / 10.0 "
                   "FROM m JOIN tbBuchung b ON b.BuchungID = 1 + i / 5;"
                   "COMMIT;");
        open();
    }
};

// The whole run of June 2026 in a company with five years of invoices (100,000 invoices,
// 500,000 lines) beside the same month in a company with that year alone: the export costs what
// its period holds, not the company's history (the goal: ratio at most 1.2).
void BM_MonthOfFiveYears(benchmark::State &state)
{
    static InvoiceCompany oneYear(1);
    static InvoiceCompany fiveYears(5);
    const QString folder = QStringLiteral("GDPdU_20260601_20260630");
    const auto run = [&state, &folder](const InvoiceCompany &c) {
        const auto object = exportObject(c.connection, c.output, QDate(2026, 6, 1), QDate(2026, 6, 30));
        bool ok = false;
        const double seconds = benchsupport::Seconds([&] { ok = wholeRun(*object, c.output + folder); });
        if (!ok)
            state.SkipWithError("the run failed");
        return seconds;
    };
    benchsupport::Paired(state, [&] { return run(fiveYears); }, [&] { return run(oneYear); });
    // The month's files of the documents, the same in both companies.
    const auto file = [&folder](const InvoiceCompany &c, const char *name) {
        QFile csv(c.output + folder + QLatin1Char('/') + QLatin1String(name));
        return csv.open(QIODevice::ReadOnly) ? csv.readAll() : QByteArray();
    };
    state.counters["invoices"] = double(file(fiveYears, "Rechnung.csv").count('\n') - 1);
    state.counters["lines"] = double(file(fiveYears, "RechnungDetail.csv").count('\n') - 1);
    for (const char *name : {"Rechnung.csv", "RechnungDetail.csv", "Kunden.csv"}) {
        if (file(fiveYears, name).isEmpty() || file(fiveYears, name) != file(oneYear, name))
            state.SkipWithError("the month's files of the documents differ between the companies");
    }
}
BENCHMARK(BM_MonthOfFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
