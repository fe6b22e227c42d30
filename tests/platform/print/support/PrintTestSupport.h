#pragma once

#include <PrinterBackend.h>
#include <Template.h>

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

namespace vyxtest {

// A list whose table holds a 10 mm header and exactly three 10 mm lines per page: the line
// "{Text}" (field), a page object "Titel: {Titel}" (variable) above the table and a footer
// with the sum of the number field "Betrag" formatted "#,##0.00 €".
print::Template SmallListTemplate();

// Every page of a PDF as text (pdftotext -layout), in page order.
QStringList PdfPages(const QString &pdfPath);

// A word of a PDF's first page with its box in points, the page's top left the origin
// (pdftotext -bbox).
struct PdfWord
{
    QString text;
    QRectF box;
};
QList<PdfWord> PdfWords(const QString &pdfPath);

// Every barcode zbarimg finds on the first page of a PDF, rendered at 200 dpi, as
// "TYPE:content" ("CODE-128:KD7").
QStringList DecodeBarcodes(const QString &pdfPath);

// A QR code of text as a picture held in memory (4 pixels a module), as a signature unit
// hands it over.
QImage QrCodeImage(const QString &text);

// The file sink installed as the printer backend while the object lives; printers "Büro"
// (default) and "Etiketten".
class PrinterSink
{
public:
    explicit PrinterSink(const QString &folder);
    ~PrinterSink();
    print::FileSinkPrinterBackend &backend() { return *m_backend; }
    const QList<print::FileSinkPrinterBackend::Job> &jobs() const { return m_backend->jobs(); }

private:
    std::unique_ptr<print::FileSinkPrinterBackend> m_backend;
};

// A machine with no printer installed, while the object lives: the printer list is empty and
// there is no default printer; a job that reaches a printer anyway lands in folder.
class NoPrinters
{
public:
    explicit NoPrinters(const QString &folder);
    ~NoPrinters();
    const QList<print::FileSinkPrinterBackend::Job> &jobs() const { return m_backend->jobs(); }

private:
    std::unique_ptr<print::FileSinkPrinterBackend> m_backend;
};

// Answers the next output dialog (the engine's own window) as a user on a machine without a
// printer: it must offer the printer as not set up and not choosable, the preview and the PDF
// file; the PDF file pdfPath is taken (the preview when pdfPath is empty).
void ChooseOutputWithoutPrinter(const QString &pdfPath);

} // namespace vyxtest
