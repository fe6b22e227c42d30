#pragma once

#include "platform_print_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace print {

class PageSource;

struct PrintRequest
{
    QString printer;      // a queue name of printerNames()
    int copies = 1;
    QString paperSource;  // empty: the printer's default
    QString documentName;
};

// The printers of the machine and the way pages reach them. The program uses the CUPS
// queues through Qt; tests install a file sink, so that no test needs a real printer.
class PLATFORM_PRINT_EXPORT PrinterBackend
{
public:
    virtual ~PrinterBackend();
    // Queue names in the system's order.
    virtual QStringList printerNames() = 0;
    // The system's default queue; empty when there is none.
    virtual QString defaultPrinter() = 0;
    // Paints every page onto the printer. False with error when the job could not be given
    // to the printer.
    virtual bool print(const PageSource &pages, const PrintRequest &request, QString *error) = 0;
    // Bytes sent to the queue as they are, without rendering (a drawer's kick code).
    virtual bool printRaw(const QString &printer, const QByteArray &data, QString *error) = 0;
};

// Installs a backend (not owned); nullptr restores the system's printers.
PLATFORM_PRINT_EXPORT void SetPrinterBackend(PrinterBackend *backend);
PLATFORM_PRINT_EXPORT PrinterBackend &CurrentPrinterBackend();

// The printer list and default of the current backend (device dialogs, output dialog).
PLATFORM_PRINT_EXPORT QStringList PrinterNames();
PLATFORM_PRINT_EXPORT QString DefaultPrinterName();

// A name as the user or a settings file gives it, matched against the installed printers:
// the exact name, else the one name equal in any letter case, else the default printer.
// Empty when no printer is installed.
PLATFORM_PRINT_EXPORT QString MatchPrinterName(const QString &name);

// Raw bytes to a printer queue (see PrinterBackend::printRaw).
PLATFORM_PRINT_EXPORT bool PrintRaw(const QString &printer, const QByteArray &data, QString *error = nullptr);

// Writes the pages as a PDF file (fonts embedded, each page in its own size), atomically:
// the file is replaced only when complete. False with error otherwise.
PLATFORM_PRINT_EXPORT bool WritePdf(const PageSource &pages, const QString &path, const QString &title,
                                    QString *error = nullptr);

// A printer backend that writes every job as a PDF file into a folder: "<printer>-<n>.pdf"
// for rendered jobs and "<printer>-<n>.raw" for raw ones. For tests and for running the
// program without printers.
class PLATFORM_PRINT_EXPORT FileSinkPrinterBackend final : public PrinterBackend
{
public:
    FileSinkPrinterBackend(const QString &folder, const QStringList &printers,
                           const QString &defaultPrinter);
    ~FileSinkPrinterBackend() override;

    QStringList printerNames() override;
    QString defaultPrinter() override;
    bool print(const PageSource &pages, const PrintRequest &request, QString *error) override;
    bool printRaw(const QString &printer, const QByteArray &data, QString *error) override;

    struct Job
    {
        PrintRequest request;
        QString file;
        int pages = 0;
    };
    const QList<Job> &jobs() const { return m_jobs; }

private:
    QString m_folder;
    QStringList m_printers;
    QString m_default;
    QList<Job> m_jobs;
};

} // namespace print
