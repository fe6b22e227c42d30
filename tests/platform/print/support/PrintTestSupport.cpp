#include "PrintTestSupport.h"

#include <gtest/gtest.h>

#include <Barcode.h>
#include <ModalDriver.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vyxtest {

print::Template SmallListTemplate()
{
    using namespace print;
    Template t = NewTemplate(TemplateKind::List);
    t.page.paper = QStringLiteral("A5");
    t.page.width = 148;
    t.page.height = 210;
    TemplateObject title;
    title.name = QStringLiteral("Titel");
    title.x = 15;
    title.y = 15;
    title.width = 110;
    title.height = 8;
    title.text = QStringLiteral("Titel: {Titel} Seite {#Seite} von {#Seiten}");
    t.objects = {title};
    TableSpec &tb = t.table;
    tb.x = 15;
    tb.y = 40;
    tb.width = 110;
    tb.height = 40;
    tb.columns = {{QStringLiteral("Text"), 80, Align::Left}, {QStringLiteral("Betrag"), 30, Align::Right}};
    tb.hasHeader = true;
    tb.header.cells = {TableCell{QStringLiteral("Bezeichnung")}, TableCell{QStringLiteral("Betrag")}};
    tb.header.minHeight = 10;
    TableRow line;
    line.name = QStringLiteral("Zeile");
    line.cells = {TableCell{QStringLiteral("{Text}")}, TableCell{QStringLiteral("{Betrag|#,##0.00}")}};
    line.minHeight = 10;
    tb.lines = {line};
    tb.hasFooter = true;
    tb.footer.cells = {TableCell{QStringLiteral("Summe")}, TableCell{QStringLiteral("{#Summe(Betrag)|#,##0.00 €}")}};
    tb.footer.minHeight = 10;
    return t;
}

QImage QrCodeImage(const QString &text)
{
    const std::optional<print::BarcodeShape> shape = print::MakeBarcode(print::Symbology::Qr, text);
    if (!shape) {
        ADD_FAILURE() << "no QR code for " << text.toStdString();
        return {};
    }
    constexpr int Module = 4;
    QImage image(int(shape->size.width()) * Module, int(shape->size.height()) * Module, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRectF &bar : shape->bars)
        painter.fillRect(QRectF(bar.topLeft() * Module, bar.size() * Module), Qt::black);
    return image;
}

QStringList PdfPages(const QString &pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdfPath.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> PdfWords(const QString &pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << pdfPath.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QList<PdfWord> words;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch &m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()))) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

QStringList DecodeBarcodes(const QString &pdfPath)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"),
                                              QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                              QStringLiteral("-png"), pdfPath, prefix});
    if (!render.waitForFinished(30000) || render.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed: " << render.readAllStandardError().toStdString();
        return {};
    }
    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    if (images.isEmpty()) {
        ADD_FAILURE() << "pdftoppm wrote no page";
        return {};
    }
    QProcess scan;
    scan.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), dir.filePath(images.first())});
    scan.waitForFinished(30000);
    QStringList codes;
    for (const QString &line : QString::fromUtf8(scan.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            codes.append(line.trimmed());
    }
    codes.sort();
    return codes;
}

PrinterSink::PrinterSink(const QString &folder)
    : m_backend(std::make_unique<print::FileSinkPrinterBackend>(
          folder, QStringList{QStringLiteral("Büro"), QStringLiteral("Etiketten")}, QStringLiteral("Büro")))
{
    print::SetPrinterBackend(m_backend.get());
}

PrinterSink::~PrinterSink()
{
    print::SetPrinterBackend(nullptr);
}

NoPrinters::NoPrinters(const QString &folder)
    : m_backend(std::make_unique<print::FileSinkPrinterBackend>(folder, QStringList(), QString()))
{
    print::SetPrinterBackend(m_backend.get());
}

NoPrinters::~NoPrinters()
{
    print::SetPrinterBackend(nullptr);
}

void ChooseOutputWithoutPrinter(const QString &pdfPath)
{
    whenModalOpens([pdfPath](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgDruckAusgabe"));
        EXPECT_FALSE(control<QRadioButton>(dialog, QStringLiteral("optDrucker"))->isEnabled());
        auto *drucker = control<QComboBox>(dialog, QStringLiteral("cboDrucker"));
        EXPECT_EQ(drucker->currentText(), QString());
        EXPECT_EQ(drucker->placeholderText(), QStringLiteral("Kein Drucker eingerichtet"));
        auto *vorschau = control<QRadioButton>(dialog, QStringLiteral("optVorschau"));
        auto *datei = control<QRadioButton>(dialog, QStringLiteral("optPDF"));
        EXPECT_TRUE(vorschau->isChecked());
        EXPECT_TRUE(vorschau->isVisibleTo(dialog) && datei->isVisibleTo(dialog));
        if (!pdfPath.isEmpty()) {
            datei->click();
            control<QLineEdit>(dialog, QStringLiteral("txtPDFDatei"))->setText(QDir::toNativeSeparators(pdfPath));
        }
        click(dialog, QStringLiteral("cmdOK"));
    });
}

} // namespace vyxtest
