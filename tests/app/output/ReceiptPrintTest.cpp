/*
 * Posts sales to the test database, prints them as receipts and compares the output with the
 * expected texts. For a posted sale the data runs from the booking row through
 * FillOposObject_KassenBeleg into the shared receipt content, and PrintKassenBon prints from
 * there, so the fill has to come before the print. The tests cover the default template, the
 * designer's sample, the Austrian template with its QR code, and direct text written to a port.
 * Template prints are read back from the jobs recorded in sink, the direct print from the port
 * file.
 */
#include "DepatDouble.h"
#include "OutputFixture.h"

#include "common/Globals.h"
#include "output/KassenBelegContent.h"
#include "output/OposSetup.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <Connection.h>
#include <PrintTestSupport.h>
#include <Recordset.h>

#include <CSystem.h>

#include <QFile>
#include <QImage>

using namespace outputtest;

namespace {

class ReceiptPrintTest : public OutputTest
{
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // There is no WHERE, so the values reach whatever rows tbFirmenDaten holds; the receipts
        // below are expected to repeat them, for example "34117 Kassel" from PLZ and Ort.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1=?, Strasse=?, PLZ=?, Ort=?, UstID=?, Bank=?, "
                                            "IBAN=?;"),
                             {QStringLiteral("Feinkost Sonnenschein"), QStringLiteral("Marktplatz 3"),
                              QStringLiteral("34117"), QStringLiteral("Kassel"), QStringLiteral("DE123456789"),
                              QStringLiteral("Sparkasse Kassel"), QStringLiteral("DE02520503530001234567")});
    }

    // Fills the receipt of a posted sale and prints it on the receipt printer.
    QString printPosted(const Beleg &beleg, bool tseData)
    {
        const qint64 id = post(beleg);
        // The TSE columns are written after posting, when the row exists, and before buchung(id)
        // is read for the fill; written later, they would miss the receipt.
        if (tseData)
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET TSE_SerienNummer=?, TSE_Signatur=?, "
                                                "TSE_TransaktionNummer=?, TSE_SignaturCount=? WHERE BuchungID=?;"),
                                 {QStringLiteral("4a3f9c"), QStringLiteral("MEUCIQD"), 311, 622, id});
        // EXPECT is used rather than ASSERT because this helper returns a value, and the fatal
        // Google Test macros work only in functions returning void.
        EXPECT_TRUE(FillOposObject_KassenBeleg(*buchung(id)));
        EXPECT_TRUE(printer()->PrintKassenBon());
        return lastPrintText();
    }
};

void expectAll(const QString &text, std::initializer_list<const char *> parts)
{
    // The parts are UTF-8 literals, so they are converted as such for the umlauts to match. A
    // missing part is shown with the whole printed text, and the loop goes on to the next.
    for (const char *part : parts)
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

} // namespace

TEST_F(ReceiptPrintTest, ThePostedReceiptPrintsThroughTheDefaultTemplate)
{
    Beleg b;
    b.gegebenCents = 2000;
    // The last number of a line is its total in cents, not the unit price: 2 pieces for 900 print
    // as 9,00. With 599 the sum is 14,99, and 2000 given leaves 5,01 change.
    b.lines = {makeLine(QStringLiteral("4006381333931"), QStringLiteral("Bergkäse"), 2, QStringLiteral("Stück"), 7, 900),
               makeLine(QStringLiteral("1"), QStringLiteral("Rotwein"), 1, QStringLiteral("Fl"), 19, 599,
                        QStringLiteral("SN-77"))};
    const QString text = printPosted(b, true);
    expectAll(text, {"Feinkost Sonnenschein", "Marktplatz 3", "34117 Kassel", "USt-IdNr. DE123456789", "Kassenbeleg",
                     "Beleg-Nr. 10427", "05.03.2027 - 14:05:09", "Bediener kasse7", "Kasse KASSE1", "Bergkäse", "9,00",
                     "Rotwein", "Serien-Nr. SN-77", "5,99", "SUMME EUR", "14,99", "BAR", "20,00", "Rückgeld", "5,01",
                     "MwSt 7,0% auf", "MwSt 19,0% auf", "Vielen Dank für Ihren", "Seriennummer: 4a3f9c",
                     "Signatur: MEUCIQD", "Transaktion: 311", "Signaturzähler: 622",
                     "Bankverbindung: Sparkasse Kassel", "IBAN DE02520503530001234567"});
    EXPECT_FALSE(text.contains(QStringLiteral("Kunde "))) << "no customer block without a customer";
    EXPECT_EQ(sink->jobs().last().request.printer, QStringLiteral("Büro"));
}

TEST_F(ReceiptPrintTest, TheDesignersSampleReceiptPrintsToo)
{
    // Nothing is posted here: the sample content takes the place of the fill from a booking row,
    // while the print itself goes the same way.
    FillOposSampleContent();
    ASSERT_TRUE(printer()->PrintKassenBon());
    expectAll(lastPrintText(), {"Feinkost Sonnenschein", "Kassenbon", "Beleg-Nr. 12345", "Kunde 100234",
                                "Herr Max Mustermann", "Musterartikel", "SUMME EUR", "20,00", "TSE"});
}

TEST_F(ReceiptPrintTest, TheAustrianReceiptCarriesTheQrCodeOfItsSignedRecordOrTheDefault)
{
    // The switch to Austria is made both in the global flags and in gOpos, with RKSV on and TSE
    // off in each.
    gRKSVActive = true;
    gOpos->setRSVK_Active(true);
    gOpos->setTSE_Active(false);
    gTSEActive = false;
    gOpos->setRSVK_DefaultQRCodePicture(QImage(gAppPath + QStringLiteral("qrcode_default.bmp")));
    // The template name is set before the copy because the copy reads its target back from the
    // printer object.
    printer()->setTemplateFilename_Kassenbon(gFormularPath + QStringLiteral("Kassenbon_WinPrinter_AT.lst"));
    QFile::copy(gAppPath + QStringLiteral("Kassenbon_WinPrinter_AT.lst"), printer()->TemplateFilename_Kassenbon());
    // The test keeps its own pointer to the double that gDEPAT shares, so it can take the QR text
    // away between the two prints.
    const auto depat = std::make_shared<DepatDouble>();
    gDEPAT = depat;

    const QString text = printPosted(Beleg{}, false);
    expectAll(text, {"Kassen-ID KASSE1", "RKSV-Beleg-Nr. 17", "Bergkäse"});
    EXPECT_FALSE(text.contains(QStringLiteral("TSE")));
    // The code is decoded from the printed page itself, and its last part, 17, is the receipt
    // number also printed as text.
    EXPECT_EQ(vyxtest::DecodeBarcodes(sink->jobs().last().file), QStringList{"QR-Code:_R1-AT1_KASSE1_17"});

    // The unit could not make the code: the default picture stands in.
    depat->qrText.clear();
    printPosted(Beleg{}, false);
    const QStringList codes = vyxtest::DecodeBarcodes(sink->jobs().last().file);
    // ASSERT stops here on an empty list, since first() must not be called on one. The check after
    // it only demands a code other than the signed one.
    ASSERT_EQ(codes.size(), 1);
    EXPECT_NE(codes.first(), QStringLiteral("QR-Code:_R1-AT1_KASSE1_17"));
}

// End to end on a printer model: the receipt content filled from the posted rows, the
// dispatcher's direct text written to a file port, in the model's line width and codes.
TEST_F(ReceiptPrintTest, ThePostedReceiptPrintsDirectlyOnAPrinterModel)
{
    const QString port = env.path(QStringLiteral("bon.prn"));
    gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"),
                                QStringLiteral("Thermodrucker 58 mm (32 Zeichen)"), gFirmenPath + QStringLiteral("OposConfig.ini"));
    gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Port"), port,
                                gFirmenPath + QStringLiteral("OposConfig.ini"));
    // The configuration is loaded after both entries are written, so that gOpos takes over the
    // model and the port.
    gOpos->LoadConfig();
    Beleg b;
    b.gegebenCents = 2000;
    b.lines = {makeLine(QStringLiteral("4006381333931"), QStringLiteral("Bergkäse"), 2, QStringLiteral("Stück"), 7, 900)};
    const qint64 id = post(b);
    ASSERT_TRUE(FillOposObject_KassenBeleg(*buchung(id)));
    // The job count is taken before printing; if it is unchanged afterwards, the receipt took the
    // direct way and not the template.
    const int jobs = int(sink->jobs().size());
    ASSERT_TRUE(printer()->PrintKassenBon());
    EXPECT_EQ(int(sink->jobs().size()), jobs) << "no template job";
    QFile file(port);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return at the end of each line, which is why
    // the expected lines end in \r.
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_TRUE(lines.at(0).startsWith("\x1b@\x1bt\x10")) << "the model's initialisation";
    // The model selects WPC1252: the umlaut goes out as its byte.
    EXPECT_TRUE(lines.contains(QByteArray("2    Bergk\xE4se         7,0   9,00\r")));
    EXPECT_TRUE(lines.contains(QByteArray("Beleg-Nr     10427\r")));
    // The limit is 45 bytes. The article line above fills the 32 columns exactly and has 33 bytes
    // with its CR; the other 12 are room for style codes.
    for (const QByteArray &line : lines)
        EXPECT_LE(line.size(), 32 + 1 + 12) << line.constData(); // text, CR and at most two style pairs
}
