// Report engine: a list of 10,000 table lines written to PDF, on one thread. Reports the
// time of the whole job (declarations, layout, PDF) and how much the peak memory grew.

#include <Engine.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <Template.h>
#include <TemplateFiles.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace print;
using namespace print::Constants;

constexpr int Lines = 10000;

// The value is the highest resident size the process has reached so far and never falls, so only
// the difference of two readings says something about the work between them. Linux gives it in
// kilobytes.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Builds the list template in memory. The names in braces must match those the benchmark declares:
// Titel as a variable, the others as fields of each line.
Template journal()
{
    Template t = NewTemplate(TemplateKind::List);
    TemplateObject title;
    title.x = 15;
    title.y = 15;
    title.width = 180;
    title.height = 8;
    title.text = QStringLiteral("{Titel} - Seite {#Seite} von {#Seiten}");
    t.objects = {title};
    // A reference into t, so the settings below change the template itself.
    TableSpec &tb = t.table;
    tb.x = 15;
    tb.y = 30;
    tb.width = 180;
    tb.height = 245;
    // The widths 25 + 30 + 75 + 20 + 30 add up to the table width of 180. Header, line and footer
    // cells follow this column order.
    tb.columns = {{QStringLiteral("Beleg"), 25, Align::Left},
                  {QStringLiteral("Datum"), 30, Align::Left},
                  {QStringLiteral("Artikel"), 75, Align::Left},
                  {QStringLiteral("Menge"), 20, Align::Right},
                  {QStringLiteral("Betrag"), 30, Align::Right}};
    tb.header.cells = {TableCell(QStringLiteral("Beleg")), TableCell(QStringLiteral("Datum")),
                       TableCell(QStringLiteral("Artikel")), TableCell(QStringLiteral("Menge")),
                       TableCell(QStringLiteral("Betrag"))};
    tb.header.font.bold = true;
    TableRow line;
    line.cells = {TableCell(QStringLiteral("{BelegNr}")), TableCell(QStringLiteral("{Datum}")),
                  TableCell(QStringLiteral("{Bezeichnung}")), TableCell(QStringLiteral("{Menge|#,##0.###}")),
                  TableCell(QStringLiteral("{Betrag|#,##0.00 €}"))};
    tb.lines = {line};
    tb.hasFooter = true;
    // The three empty cells keep the total in the fifth column, under the amounts it sums.
    tb.footer.cells = {TableCell(QStringLiteral("Summe")), TableCell(), TableCell(), TableCell(),
                       TableCell(QStringLiteral("{#Summe(Betrag)|#,##0.00 €}"))};
    return t;
}

void BM_TenThousandLinesToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Kassenjornal.lst"));
    SaveTemplateFile(path, journal());
    Engine engine;
    // Taken after the template is saved and the engine exists, so the growth covers the jobs
    // alone.
    const long before = peakRssKb();
    int pages = 0;
    for (auto _ : state) {
        // Each iteration is a complete job on the same engine, from startJob to endJob, and
        // exports to the same file name in the temporary folder.
        engine.startJob(ProjectList, path, ModeExport);
        engine.setExportOption(ExportKindExport, QStringLiteral("PDF"), QStringLiteral("Export.File"),
                               QStringLiteral("Kassenjornal.PDF"));
        engine.setExportOption(ExportKindExport, QStringLiteral("PDF"), QStringLiteral("Export.Path"), dir.path());
        engine.setJobOptionText(OptionExportModule, QStringLiteral("PDF"));
        engine.declareVariable(QStringLiteral("Titel"), QStringLiteral("Kassenjournal"), TypeText);
        engine.printPage();
        // The fields are declared anew before each line is printed, as the template takes its cell
        // values from them.
        for (int i = 1; i <= Lines; ++i) {
            engine.declareField(QStringLiteral("BelegNr"), QString::number(100000 + i), TypeText);
            engine.declareField(QStringLiteral("Datum"), QStringLiteral("05.03.2027"), TypeText);
            engine.declareField(QStringLiteral("Bezeichnung"), QStringLiteral("Artikel Nummer %1 in Blau").arg(i), TypeText);
            engine.declareField(QStringLiteral("Menge"), QString::number(i % 7 + 1), TypeNumber);
            engine.declareField(QStringLiteral("Betrag"), QStringLiteral("%1,%2").arg(i % 300).arg(i % 100), TypeNumber);
            PrintLineWithPageBreak(engine);
        }
        if (engine.endJob(0) != Ok)
            state.SkipWithError(engine.lastError().toUtf8().constData());
        // Counts finished passes of the loop, that is jobs, not printed pages.
        ++pages;
    }
    // Stays at 0 if the jobs never exceed a peak the process had reached earlier.
    state.counters["peak_rss_growth_MB"] = double(peakRssKb() - before) / 1024.0;
    // Three iterations make 30,000 lines, which kIsRate divides by the measured time.
    state.counters["lines_per_s"] = benchmark::Counter(double(Lines) * double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandLinesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
