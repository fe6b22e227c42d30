/*
 * Prints receipts, vouchers and the special Austrian receipts from the templates in the program
 * folder and reads the result back as text and bar codes. The fixture copies the templates into a
 * temporary company folder, points the printer at them and collects the jobs in a sink folder. A
 * test fills the data objects that the printer hands out, calls a print method without arguments
 * and then examines the last job, so the setters have to run on those objects before the print
 * call.
 */
#include <CApplication.h>
#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CGutschein.h>
#include <content/CSteuer.h>
#include <content/EndBeleg.h>
#include <content/JahresBeleg.h>
#include <content/Kassenbon.h>
#include <content/MonatsBeleg.h>
#include <content/StartBeleg.h>

#include <PrintTestSupport.h>
#include <ScriptedDialogs.h>
#include <TemplateFiles.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace VyxOposDllExt;

namespace {

// The receipt templates the program folder ships; the start-up copies them into a company.
QString shipped(const QString &name)
{
    // Looks beside the running test program, so the build has to put the templates there;
    // applicationDirPath() also needs an existing QCoreApplication.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// The library with its own engine, the shipped templates in a company's template folder and
// printers that write into a sink folder.
class ReceiptTemplatesTest : public vyxtest::TempFolderTest
{
protected:
    ReceiptTemplatesTest()
    {
        printer = app.Printer();
        printer->setWinPrinter(QStringLiteral("Büro"));
        const QString folder = env.path(QStringLiteral("Formulare/"));
        // QFile::copy() does not create folders, so the target has to exist first. The names are
        // appended directly to folder, hence the slash at its end.
        QDir().mkpath(folder);
        for (const char *name : {"KassenbonTSE_WinPrinter.lst", "Kassenbon_WinPrinter_AT.lst",
                                 "KassenAbschluss_WinPrinter.lst", "Gutschein_WinPrinter.crd", "StartBeleg_AT.crd",
                                 "MonatsBeleg_AT.crd", "JahresBeleg_AT.crd", "EndBeleg_AT.crd"})
            QFile::copy(shipped(QString::fromLatin1(name)), folder + QString::fromLatin1(name));
        // The TSE receipt is the default for the tests; austrianReceipt() replaces this path by
        // the Austrian template.
        printer->setTemplateFilename_Kassenbon(folder + QStringLiteral("KassenbonTSE_WinPrinter.lst"));
        printer->setTemplateFilename_Gutschein(folder + QStringLiteral("Gutschein_WinPrinter.crd"));
        printer->setTemplateFilename_StartBeleg(folder + QStringLiteral("StartBeleg_AT.crd"));
        printer->setTemplateFilename_MonatsBeleg(folder + QStringLiteral("MonatsBeleg_AT.crd"));
        printer->setTemplateFilename_JahresBeleg(folder + QStringLiteral("JahresBeleg_AT.crd"));
        printer->setTemplateFilename_EndBeleg(folder + QStringLiteral("EndBeleg_AT.crd"));
    }

    // The text of the last printed job.
    QString lastText()
    {
        // An ASSERT macro cannot be used in a function that returns a value, and last() must not
        // be called on an empty list, so the failure is recorded and an empty text returned.
        if (sink.jobs().isEmpty()) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        // Ligatures ("ﬁ" of "Zertifikat") read as their letters.
        return vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    }

    // The Austrian receipt through the system printer's template, its RKSV head filled.
    std::shared_ptr<Kassenbon> austrianReceipt(const QString &title, const QString &belegNr)
    {
        // The RKSV mode, the default QR picture and the Austrian template are all switched here,
        // before the receipt is filled, so a test needs no further setup.
        app.setRSVK_Active(true);
        app.setRSVK_DefaultQRCodePicture(QImage(shipped(QStringLiteral("qrcode_default.bmp"))));
        printer->setTemplateFilename_Kassenbon(env.path(QStringLiteral("Formulare/Kassenbon_WinPrinter_AT.lst")));
        // The caller goes on filling the returned object, and its changes reach the print although
        // the print call gets no argument.
        const auto bon = printer->Kassenbon();
        bon->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
        bon->setTitle(title);
        bon->setRSVK_KassenID(QStringLiteral("KASSE1"));
        bon->setRSVK_BelegNr(belegNr);
        return bon;
    }

    // The payload of the code names the same register and receipt number as the fields, KASSE1 and
    // 1; the test compares the decoded code with exactly this text.
    void fillHead(RksvBeleg &b)
    {
        b.setFirma1(QStringLiteral("Feinkost Sonnenschein"));
        b.setBelegNr(QStringLiteral("1"));
        b.setKassenID(QStringLiteral("KASSE1"));
        b.setBetrag(QStringLiteral("€ 0,00"));
        b.setUTCDatum(QStringLiteral("2027-03-05T14:05:09"));
        b.setQRCodePicture(vyxtest::QrCodeImage(QStringLiteral("_R1-AT1_KASSE1_1")));
    }

    // Serves the start and end receipts, which add these fields to the common head. The key
    // contains the word GEHEIM so that the test can search the printed text for it.
    void fillSignatur(RksvSignaturBeleg &b)
    {
        fillHead(b);
        b.setAESKey(QStringLiteral("qwertzGEHEIM=="));
        b.setAnbieterInfo(QStringLiteral("A-Trust: AT1"));
        b.setSerialNumber(QStringLiteral("1a2b3c"));
        b.setCheckSumme(QStringLiteral("c0a1b2"));
    }

    vyxtest::ScriptedDialogs messages;
    // Uses env of the base class, which is constructed before the members. Standing before app,
    // the sink is created before the library object and destroyed after it.
    vyxtest::PrinterSink sink{env.path(QStringLiteral("Drucker"))};
    CApplication app;
    std::shared_ptr<CPrinter> printer;
};

} // namespace

TEST_F(ReceiptTemplatesTest, EveryShippedTemplateLoads)
{
    for (const char *name : {"KassenbonTSE_WinPrinter.lst", "QuittungTSE.lst", "Kassenbon_WinPrinter_AT.lst",
                             "Quittung_AT.lst", "KassenAbschluss_WinPrinter.lst", "Gutschein_WinPrinter.crd",
                             "StartBeleg_AT.crd", "MonatsBeleg_AT.crd", "JahresBeleg_AT.crd", "EndBeleg_AT.crd"}) {
        const print::LoadedTemplate loaded = print::LoadTemplateFile(shipped(QString::fromLatin1(name)));
        EXPECT_TRUE(loaded.tpl) << name << ": " << loaded.error.toStdString();
    }
    EXPECT_FALSE(QImage(shipped(QStringLiteral("qrcode_default.bmp"))).isNull());
    // No shipped template places the register's AES key.
    for (const char *name : {"StartBeleg_AT.crd", "EndBeleg_AT.crd"}) {
        QFile file(shipped(QString::fromLatin1(name)));
        // Has to stop here on failure: a file that is not open reads as empty, and the search for
        // the key would pass without having seen the template.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("AESKey")) << name;
    }
}

TEST_F(ReceiptTemplatesTest, TheAustrianReceiptShowsItsQrCodeOrTheDefaultOne)
{
    const auto bon = austrianReceipt(QStringLiteral("Kassenbeleg"), QStringLiteral("17"));
    const auto a = bon->ArtikelAdd(QStringLiteral("1"));
    a->setArtikelname(QStringLiteral("Bergkäse"));
    a->setAnzahl(1);
    // Raw amounts count ten-thousandths: 45000 prints as 4,50.
    a->setGesamtPreisBrutto(Currency::fromRaw(45000));

    ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
    const QString text = lastText();
    for (const char *expected : {"Kassen-ID KASSE1", "RKSV-Beleg-Nr. 17", "Bergkäse", "4,50", "SUMME EUR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("TSE")));
    EXPECT_EQ(vyxtest::DecodeBarcodes(sink.jobs().last().file).size(), 1) << "the default picture's code";

    // The same receipt is printed again, now with its own picture; comparing the whole list also
    // shows that the default picture's code is no longer printed beside it.
    bon->setRSVK_QRCodePicture(vyxtest::QrCodeImage(QStringLiteral("_R1-AT1_KASSE1_17_2027-03-05T14:05:09")));
    ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
    EXPECT_EQ(vyxtest::DecodeBarcodes(sink.jobs().last().file),
              QStringList{QStringLiteral("QR-Code:_R1-AT1_KASSE1_17_2027-03-05T14:05:09")});
}

// The Austrian receipt through the system printer: a weighed line and its cancellation print
// their weight whole with its unit, the price per kg below the name and the amount with its sign.
TEST_F(ReceiptTemplatesTest, AWeighedLinePrintsItsWeightAndPricePerKilogramWhole)
{
    const auto bon = austrianReceipt(QStringLiteral("Stornobeleg"), QStringLiteral("18"));
    // The weight also serves as the key of the line, so the sale ("0.355") and its cancellation
    // ("-0.355") get different keys.
    for (const double gewicht : {0.355, -0.355}) {
        const auto a = bon->ArtikelAdd(QString::number(gewicht));
        a->setArtikelname(QStringLiteral("Bergkäse"));
        a->setAnzahl(gewicht);
        a->setEinheit(QStringLiteral("kg"));
        // 24,90 per kg times 0,355 gives 8,8395, rounded 8,84; the test sets that amount itself as
        // 88400, with the sign of the weight.
        a->setEinzelPreisBrutto(Currency::fromRaw(249000));
        a->setGesamtPreisBrutto(Currency::fromRaw(gewicht > 0 ? 88400 : -88400));
    }
    ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
    const QString text = lastText();
    for (const char *expected : {"0,355 kg", "-0,355 kg", "Einzelpreis 24,90 €/kg", "8,84", "-8,84"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(ReceiptTemplatesTest, AReceiptOfThreeHundredLinesIsOneRollPage)
{
    const auto bon = printer->Kassenbon();
    for (int i = 1; i <= 300; ++i) {
        const auto a = bon->ArtikelAdd(QString::number(i));
        a->setArtikelname(QStringLiteral("Artikel %1").arg(i));
        a->setAnzahl(1);
        a->setGesamtPreisBrutto(Currency::fromWhole(i));
    }
    ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
    ASSERT_EQ(sink.jobs().size(), 1);
    EXPECT_EQ(sink.jobs().first().pages, 1);
    const QString text = lastText();
    // The blank after the 1 matters: without it "Artikel 10" or "Artikel 100" would match too. The
    // first and the last line are looked for, the last also by its amount, as fromWhole(300)
    // prints 300,00.
    EXPECT_TRUE(text.contains(QStringLiteral("Artikel 1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Artikel 300")));
    EXPECT_TRUE(text.contains(QStringLiteral("300,00")));
}

TEST_F(ReceiptTemplatesTest, TheVoucherCardCarriesItsCode)
{
    const auto g = printer->Gutschein();
    g->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
    g->setGutscheinNr(QStringLiteral("WGS1024"));
    g->setBetrag(Currency::fromWhole(10));
    g->setBezeichnung(QStringLiteral("Mustergutschein"));
    // The card is expected to show the date directly followed by the name, "05.03.2027 von
    // kasse7", so the time given here must not be printed between them.
    g->setDatum(QStringLiteral("05.03.2027 - 14:05:09"));
    g->setPersonalName(QStringLiteral("kasse7"));
    g->setLangText(QStringLiteral("Einzulösen in allen Filialen."));
    ASSERT_TRUE(printer->PrintGutscheinWinPrinter());
    const QString text = lastText();
    for (const char *expected : {"Feinkost Sonnenschein", "GUTSCHEIN", "Mustergutschein", "Wert 10,00 €", "Nr. WGS1024",
                                 "Einzulösen in allen Filialen.", "Ausgestellt am 05.03.2027 von kasse7"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(vyxtest::DecodeBarcodes(sink.jobs().last().file), QStringList{QStringLiteral("CODE-128:WGS1024")});
}

TEST_F(ReceiptTemplatesTest, SpecialReceiptsPrintTheirDataButNeverTheAesKey)
{
    // The printer keeps these objects between calls, so all four can be filled up front and
    // printed one after the other; the later setUmsatz() adds to the same end receipt.
    fillSignatur(*printer->StartBeleg());
    fillSignatur(*printer->EndBeleg());
    printer->EndBeleg()->setUmsatz(QStringLiteral("€ 1234,50"));
    fillHead(*printer->MonatsBeleg());
    printer->MonatsBeleg()->setUmsatzZaehler(QStringLiteral("€ 99,10"));
    fillHead(*printer->JahresBeleg());
    printer->JahresBeleg()->setUmsatzZaehler(QStringLiteral("€ 7,00"));
    // title is both the trace label and the heading looked for in the print. expected holds what
    // is particular to one receipt; the texts common to all four are listed in the loop.
    struct Case
    {
        const char *title;
        std::function<bool()> print;
        std::vector<const char *> expected;
    };
    const Case cases[] = {
        {"STARTBELEG", [&] { return printer->PrintStartBeleg(); },
         {"A-Trust: AT1", "Zertifikat 1a2b3c", "Prüfwert AES-Schlüssel c0a1b2"}},
        {"SCHLUSSBELEG", [&] { return printer->PrintEndBeleg(); }, {"Umsatzzähler € 1234,50", "Zertifikat 1a2b3c"}},
        {"MONATSBELEG", [&] { return printer->PrintMonatsBeleg(); }, {"Umsatzzähler € 99,10"}},
        {"JAHRESBELEG", [&] { return printer->PrintJahresBeleg(); }, {"Umsatzzähler € 7,00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // Stops on failure, because lastText() would otherwise read the job of the receipt printed
        // before.
        ASSERT_TRUE(c.print());
        const QString text = lastText();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title)));
        for (const char *common : {"Feinkost Sonnenschein", "Beleg-Nr. 1", "Kassen-ID KASSE1",
                                   "Datum 2027-03-05T14:05:09", "Betrag € 0,00"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(common))) << common;
        for (const char *expected : c.expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_FALSE(text.contains(QStringLiteral("GEHEIM")));
        EXPECT_EQ(vyxtest::DecodeBarcodes(sink.jobs().last().file),
                  QStringList{QStringLiteral("QR-Code:_R1-AT1_KASSE1_1")});
    }
}
