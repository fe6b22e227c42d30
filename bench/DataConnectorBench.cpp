// The article CSV import on 100,000 new articles from a file the benchmark writes
// (Windows-1252, ";", the shipped catalogue's columns plus ScanCodes, every fifth name quoted
// with a ";" inside, decimal-comma prices, stock on half the rows) into a company made from the
// templates: the user's three waits (Next on page 0, Next on page 2, Finish to the commit)
// through the offscreen wizard, beside the sqlite3 shell's .import of the same file into a
// plain table of text columns. Report only: the same file over the existing articles with
// changed sale prices, the peak memory with 100,000 preview rows, and 100,000 customers in
// update-changes mode over existing ones.
#include <CColor.h>
#include <CImport.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <InstallationSettings.h>
#include <JetDialect.h>
#include <Windows1252.h>
#include <SpecialFolders.h>
#include <WizardCtl.h>
#include <ZipArchive.h>
#include <frmImportArtikelCSV.h>
#include <frmImportKundenCSV.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/ImportCompany.h"
#include "support/PairedBenchmark.h"
#include "support/ProcessMemory.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace {

using benchsupport::Company;
using benchsupport::exec;
using benchsupport::programFolder;
using benchsupport::peakMemory;
using benchsupport::resetPeakMemory;

constexpr int Rows = 100000;

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const char *Columns[] = {"EAN", "PLU", "WarenGruppe", "Bezeichnung", "LangText", "Zusatz1", "Zusatz2", "Zusatz3",
                         "Menge", "Einheit", "VEMenge", "VEEinheit", "FileName", "SteuerSatz", "VKPreis1", "VKPreis2",
                         "VKPreis3", "EKPreis", "Konto", "SollBestand", "IstBestand", "IsPfand", "PfandBezeichnung",
                         "PfandSteuerSatz", "PfandVKPreis", "PfandKonto", "IsLager", "IsRabatt", "IsNegativBuchung",
                         "IsPreisAngabe", "IsSNAngabe", "ScanCodes"};

QString priceText(int cents)
{
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// The article file; priceShift changes the sale prices.
void writeArticleFile(const QString &path, int priceShift)
{
    QByteArray out;
    out.reserve(Rows * 260);
    QStringList header;
    for (const char *c : Columns)
        header << QString::fromLatin1(c);
    out += header.join(u';').toLatin1() + "\r\n";
    for (int i = 1; i <= Rows; ++i) {
        const QString name = i % 5 == 0 ? QStringLiteral("\"Artikel %1; groß\"").arg(i) : QStringLiteral("Artikel %1 Größe M").arg(i);
        const QStringList cells = {
            QStringLiteral("4%1").arg(i, 12, 10, QLatin1Char('0')), QString::number(i), QStringLiteral("Gruppe %1").arg(i % 300),
            name, QStringLiteral("Langtext zu Artikel %1").arg(i), QStringLiteral("Zusatz"), QString(), QString(),
            QStringLiteral("1"), QStringLiteral("Stück"), QStringLiteral("6"), QStringLiteral("Karton"), QString(),
            i % 3 == 0 ? QStringLiteral("7") : QStringLiteral("19"), priceText(100 + i % 997 + priceShift),
            priceText(90 + i % 991 + priceShift), priceText(80 + i % 983 + priceShift), priceText(50 + i % 613),
            QStringLiteral("8400"), QStringLiteral("5"), i % 2 == 0 ? QString::number(i % 50) : QString(),
            QStringLiteral("0"), QString(), QStringLiteral("19"), QStringLiteral("0,25"), QString(), QStringLiteral("-1"),
            QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("2%1#3%1").arg(i, 12, 10, QLatin1Char('0'))};
        out += Windows1252::Encode(cells.join(u';')) + "\r\n";
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(out);
}

} // namespace

namespace {

struct Waits
{
    double read = 0;
    double prepare = 0;
    double finish = 0;
    // The processor time of each wait, which a loaded machine swells less than the wall time.
    double readCpu = 0;
    double prepareCpu = 0;
    double finishCpu = 0;
    qint64 previewPeak = 0;
    double total() const { return read + prepare + finish; }
};

// The wall seconds of work; cpu receives its processor seconds.
template<typename Work>
double timed(double &cpu, Work &&work)
{
    const double before = benchsupport::Internal::measuredCpu;
    const double wall = benchsupport::Seconds(std::forward<Work>(work));
    cpu = benchsupport::Internal::measuredCpu - before;
    return wall;
}

void setCounters(benchmark::State &state, const Waits &waits)
{
    state.counters["next_page0_ms"] = waits.read * 1000;
    state.counters["next_page2_ms"] = waits.prepare * 1000;
    state.counters["finish_ms"] = waits.finish * 1000;
    state.counters["next_page0_cpu_ms"] = waits.readCpu * 1000;
    state.counters["next_page2_cpu_ms"] = waits.prepareCpu * 1000;
    state.counters["finish_cpu_ms"] = waits.finishCpu * 1000;
}

// One run of the article wizard over the file, offscreen; the three waits.
Waits runWizard(Company &company, const QString &file, bool istBestandUpdate = false)
{
    Waits waits;
    auto object = company.importObject();
    VyxDataConnector::frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    auto *control = wizard.findChild<VyxWizardControls::WizardCtl *>(QStringLiteral("mainWizard"));
    wizard.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevFileName"))->setText(file);
    if (istBestandUpdate)
        wizard.findChild<QAbstractButton *>(QStringLiteral("chkIstBestandUpdate"))->setChecked(true);
    waits.read = timed(waits.readCpu, [&] { wizard.mainWizard_NextClick(0); });
    wizard.mainWizard_NextClick(1);
    resetPeakMemory();
    waits.prepare = timed(waits.prepareCpu, [&] { wizard.mainWizard_NextClick(2); });
    waits.previewPeak = peakMemory();
    wizard.mainWizard_NextClick(3);
    if (control->PaneNumber() != 4)
        throw std::runtime_error("the wizard did not reach its last page");
    waits.finish = timed(waits.finishCpu, [&] { wizard.mainWizard_FinishClick(); });
    return waits;
}

// The sqlite3 shell's .import of the file into a plain table of text columns in a new file in
// the same folder; its processor time is the child's.
double shellImport(const QString &folder, const QString &file, int run)
{
    const QString db = folder + QStringLiteral("raw%1.db").arg(run);
    QFile::remove(db);
    QStringList columns;
    for (std::size_t i = 0; i < std::size(Columns); ++i)
        columns << QStringLiteral("c%1 TEXT").arg(i);
    QProcess shell;
    shell.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
    shell.setArguments({QStringLiteral("-batch"), db});
    const QByteArray script = "CREATE TABLE t (" + columns.join(QStringLiteral(", ")).toLatin1() +
                              ");\n.mode csv\n.separator \";\"\n.import --skip 1 '" + QFile::encodeName(file) + "' t\n";
    const double cpuBefore = childCpuSeconds();
    const double wall = benchsupport::Seconds([&] {
        shell.start();
        shell.waitForStarted();
        shell.write(script);
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
    });
    benchsupport::Internal::measuredCpu += childCpuSeconds() - cpuBefore;
    return wall;
}

void BM_ArticleImportNew(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("artikel.csv");
    writeArticleFile(file, 0);
    int run = 0;
    Waits last;
    const benchsupport::TimedRun ours = [&] {
        // A new company for every run, made outside the measurement.
        Company company(folder + QStringLiteral("Firma%1/").arg(++run));
        last = runWizard(company, file);
        return last.total();
    };
    const benchsupport::TimedRun raw = [&] { return shellImport(folder, file, ++run); };
    benchsupport::Paired(state, ours, raw);
    setCounters(state, last);
    state.counters["preview_peak_MB"] = double(last.previewPeak) / 1048576.0;
}
BENCHMARK(BM_ArticleImportNew)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Report only: the same file again over the articles the first run made, sale prices changed.
void BM_ArticleImportExisting(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString first = folder + QStringLiteral("artikel.csv");
    const QString second = folder + QStringLiteral("artikel2.csv");
    writeArticleFile(first, 0);
    writeArticleFile(second, 7);
    Company company(folder + QStringLiteral("Firma/"));
    runWizard(company, first);
    Waits waits;
    for (auto _ : state) {
        waits = runWizard(company, second, true);
        state.SetIterationTime(waits.total());
    }
    setCounters(state, waits);
}
BENCHMARK(BM_ArticleImportExisting)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Report only: 100,000 customers in update-changes mode over existing ones.
void BM_CustomerImportUpdate(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    Company company(folder + QStringLiteral("Firma/"));
    exec(company.main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                       "INSERT INTO tbKunden (KundenNr, Name, Ort, Rabatt, PreisGruppe, ZahlZiel, IsSteuerBar, IsGesperrt) "
                       "SELECT i, 'Kunde ' || i, 'Köln', 0, 1, 14, -1, 0 FROM n;");
    QByteArray out = "KundenNr;Name;Vorname;Ort;PLZ;Telefon1;EMail;Rabatt\r\n";
    for (int i = 1; i <= Rows; ++i)
        out += QStringLiteral("%1;Kunde %1;Vorname;%2;50667;0221 %1;k%1@example.org;%3\r\n")
                   .arg(i)
                   .arg(i % 2 ? QStringLiteral("Köln") : QStringLiteral("Bonn"))
                   .arg(i % 10)
                   .toUtf8();
    const QString file = folder + QStringLiteral("kunden.csv");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(out);
    f.close();
    for (auto _ : state) {
        auto object = company.importObject();
        VyxDataConnector::frmImportKundenCSV wizard;
        wizard.setImportObject(object.get());
        wizard.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevFileName"))->setText(file);
        double seconds = benchsupport::Seconds([&] { wizard.mainWizard_NextClick(0); });
        wizard.mainWizard_NextClick(1);
        seconds += benchsupport::Seconds([&] { wizard.mainWizard_NextClick(2); });
        wizard.mainWizard_NextClick(3);
        seconds += benchsupport::Seconds([&] { wizard.mainWizard_FinishClick(); });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_CustomerImportUpdate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
