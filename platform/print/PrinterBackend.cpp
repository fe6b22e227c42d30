/*
 * Brings rendered pages or raw bytes to a printer, or pages into a PDF file. The free functions
 * for names and raw data go through CurrentPrinterBackend, which is the installed backend or else
 * the one built on Qt. Rendered output shares paintAll, whether the device is a QPrinter or the
 * QPdfWriter of WritePdf. The file sink backend uses WritePdf too and keeps a list of its
 * successful jobs, whose length also numbers the files.
 */
#include "PrinterBackend.h"

#include "PageStore.h"

#include <AtomicFile.h>
#include <Folders.h>

#include <QDir>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

Q_LOGGING_CATEGORY(lcPrinter, "vyx.print.printer")

namespace print {

namespace {

// Paints every page of a source onto a paged device that is already set up; the page size
// of each page is set before it begins.
template<class Device>
bool paintAll(const PageSource &pages, Device &device, double dpi, QString *error)
{
    QPainter painter;
    for (int i = 0; i < pages.pageCount(); ++i) {
        // ExactMatch keeps the size as given instead of snapping it to a similar standard format.
        // Portrait then means that width and height are not swapped: a page of 297 x 210 mm stays
        // wider than high.
        const QPageSize size(pages.pageSizeMm(i), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        // The layout applies to the page about to start, so it is set before begin for the first
        // page and before newPage for the later ones.
        device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        if (i == 0) {
            if (!painter.begin(&device)) {
                if (error)
                    *error = QStringLiteral("Die Ausgabe kann nicht begonnen werden.");
                return false;
            }
        } else if (!device.newPage()) {
            if (error)
                *error = QStringLiteral("Eine neue Seite kann nicht begonnen werden.");
            return false;
        }
        pages.paintPage(i, painter, dpi);
    }
    // A source without pages never begins the painter; this counts as success.
    return painter.isActive() ? painter.end() : true;
}

class QtPrinterBackend final : public PrinterBackend
{
public:
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }

    bool print(const PageSource &pages, const PrintRequest &request, QString *error) override
    {
        QPrinter printer(QPrinterInfo::printerInfo(request.printer), QPrinter::HighResolution);
        // Puts the origin at the corner of the paper rather than of the printable area, so that
        // page positions are measured from the paper's edge.
        printer.setFullPage(true);
        printer.setCopyCount(qMax(1, request.copies));
        printer.setDocName(request.documentName);
        if (!request.paperSource.isEmpty()) {
            // Qt names trays by its own enumeration; unknown names keep the default.
            qCInfo(lcPrinter) << "paper source" << request.paperSource << "left to the printer";
        }
        if (!printer.isValid()) {
            if (error)
                *error = QStringLiteral("Der Drucker '%1' ist nicht verfügbar.").arg(request.printer);
            return false;
        }
        return paintAll(pages, printer, printer.resolution(), error);
    }

    bool printRaw(const QString &printer, const QByteArray &data, QString *error) override
    {
        QProcess lp;
        // The arguments go to the program as a list, without a shell, so a queue name with spaces
        // stays one argument.
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), printer, QStringLiteral("-o"), QStringLiteral("raw")});
        if (!lp.waitForStarted(5000)) {
            if (error)
                *error = QStringLiteral("Das Druckprogramm 'lp' kann nicht gestartet werden.");
            return false;
        }
        lp.write(data);
        // lp reads its standard input to the end; without closing the channel it would keep
        // waiting for more data until the time below runs out.
        lp.closeWriteChannel();
        // Blocks the caller for up to 15 seconds. A run that takes longer counts as failed, and
        // the QProcess destructor kills it on return.
        if (!lp.waitForFinished(15000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
            // The message lp wrote itself is preferred; the general text is used only when it
            // wrote none.
            if (error) {
                *error = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
                if (error->isEmpty())
                    *error = QStringLiteral("Das Druckprogramm 'lp' hat die Daten für den Drucker '%1' nicht angenommen.")
                                 .arg(printer);
            }
            return false;
        }
        return true;
    }
};

// Not owned: whoever installs a backend keeps it alive until another one, or nullptr, is set.
PrinterBackend *g_backend = nullptr;

} // namespace

PrinterBackend::~PrinterBackend() = default;

void SetPrinterBackend(PrinterBackend *backend)
{
    g_backend = backend;
}

PrinterBackend &CurrentPrinterBackend()
{
    static QtPrinterBackend qt;
    return g_backend ? *g_backend : qt;
}

QStringList PrinterNames()
{
    return CurrentPrinterBackend().printerNames();
}

QString DefaultPrinterName()
{
    const QString name = CurrentPrinterBackend().defaultPrinter();
    if (!name.isEmpty())
        return name;
    // Without a system default the first printer is taken; value(0) gives an empty string for an
    // empty list.
    return PrinterNames().value(0);
}

QString MatchPrinterName(const QString &name)
{
    const QStringList printers = PrinterNames();
    if (printers.isEmpty())
        return QString();
    if (printers.contains(name))
        return name;
    QString found;
    int matches = 0;
    for (const QString &p : printers) {
        // The exact comparison above uses the name as given, this one ignores case and outer
        // spaces: " kasse " finds "Kasse". If both "Kasse" and "KASSE" are installed, "kasse"
        // matches twice, is ambiguous and goes on to the default printer.
        if (p.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            found = p;
            ++matches;
        }
    }
    if (matches == 1)
        return found;
    const QString fallback = DefaultPrinterName();
    if (!name.isEmpty())
        qCInfo(lcPrinter) << "printer" << name << "not installed, using" << fallback;
    return fallback;
}

bool PrintRaw(const QString &printer, const QByteArray &data, QString *error)
{
    return CurrentPrinterBackend().printRaw(printer, data, error);
}

bool WritePdf(const PageSource &pages, const QString &path, const QString &title, QString *error)
{
    platform::file::AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The inner block ends the writer's life before commit, because the writer holds a pointer
        // to the file and must be done with it by then. If painting fails, the function returns
        // without a commit.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vyx Group Tessaro"));
        if (!paintAll(pages, writer, writer.resolution(), error))
            return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

FileSinkPrinterBackend::FileSinkPrinterBackend(const QString &folder, const QStringList &printers,
                                               const QString &defaultPrinter)
    : m_folder(folder), m_printers(printers), m_default(defaultPrinter)
{
    // The folder is made once, here; the jobs written later rely on it.
    platform::file::MakeFolder(folder);
}

FileSinkPrinterBackend::~FileSinkPrinterBackend() = default;

QStringList FileSinkPrinterBackend::printerNames()
{
    return m_printers;
}

QString FileSinkPrinterBackend::defaultPrinter()
{
    return m_default;
}

bool FileSinkPrinterBackend::print(const PageSource &pages, const PrintRequest &request, QString *error)
{
    if (!m_printers.contains(request.printer)) {
        if (error)
            *error = QStringLiteral("Der Drucker '%1' ist nicht verfügbar.").arg(request.printer);
        return false;
    }
    QString safe = request.printer;
    // A slash in a queue name would be read as a folder: the third job for "Halle/A4" goes to
    // "Halle_A4-3.pdf".
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString file = QDir(m_folder).filePath(
        QStringLiteral("%1-%2.pdf").arg(safe).arg(m_jobs.size() + 1));
    if (!WritePdf(pages, file, request.documentName, error))
        return false;
    // Only written jobs are recorded, so a failed one leaves its number to the next. Rendered and
    // raw jobs of all printers share the count: a rendered job followed by a raw one gives -1.pdf
    // and -2.raw.
    m_jobs.append({request, file, pages.pageCount()});
    return true;
}

bool FileSinkPrinterBackend::printRaw(const QString &printer, const QByteArray &data, QString *error)
{
    if (!m_printers.contains(printer)) {
        if (error)
            *error = QStringLiteral("Der Drucker '%1' ist nicht verfügbar.").arg(printer);
        return false;
    }
    QString safe = printer;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString file = QDir(m_folder).filePath(QStringLiteral("%1-%2.raw").arg(safe).arg(m_jobs.size() + 1));
    if (!platform::file::WriteFileAtomically(file, data, error))
        return false;
    PrintRequest request;
    request.printer = printer;
    // Raw data is not paged, so the job is recorded with 0 pages.
    m_jobs.append({request, file, 0});
    return true;
}

} // namespace print
