// The promotion print: its catalogue over the grid's stored values, a promotion without
// articles, the shipped list and label printed and read back, and the list mailed as a PDF.
#include "PreisAktionFixture.h"
#include "QueuePrinting.h"

#include "common/Globals.h"
#include "reports/frmPrint.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <LoopbackSmtpServer.h>
#include <ModalDriver.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <RecordingEngine.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace aktiontest {
namespace {

namespace ui = platform::ui;

// Prints into a PrinterSink below the test's own folder and reads the result back. Every test here
// starts from promotion 1, Sommerfest, with fixed days in June 2030, so the period text can be
// compared literally; the tests add their articles first and then call openWindow.
class DruckTest : public PreisAktionTest
{
protected:
    // The base SetUp goes first because the lines after it write a promotion row and build on the
    // company's folders. The templates have to be in gFormularPath before a test prints, since
    // choose() looks them up by file name in the print dialog.
    void SetUp() override
    {
        PreisAktionTest::SetUp();
        sink = std::make_unique<vyxtest::PrinterSink>(env.path(QStringLiteral("Drucker")));
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
        gPictureArtikelPath = env.path(QStringLiteral("Bilder/Artikel/"));
        QDir().mkpath(gPictureArtikelPath);
        aktion(1, QStringLiteral("Sommerfest"), QDate(2030, 6, 1), QDate(2030, 6, 30));
    }
    // gPrint is global and outlives the test, so it is put back to an empty record here; otherwise
    // the next test would start with this one's print settings. The sink goes last, after the base
    // class has taken its part down.
    void TearDown() override
    {
        gPrint = PrintRecord{};
        PreisAktionTest::TearDown();
        sink.reset();
    }

    // Only registers the answers, so it has to be called before the click that prints, and again
    // for the next print. The first answer picks the template row and presses cmdPrint, the second
    // sends the output to the printer. A row that is not above 0 means the template is not in the
    // list.
    void choose(const QString &templateName)
    {
        vyxtest::whenModalOpens([templateName](QWidget *dialog) {
            auto *grid = vyxtest::control<ui::DataGrid>(dialog, QStringLiteral("sevVorlage"));
            const int row = grid->FindRow(QStringLiteral("Name"), templateName);
            EXPECT_GT(row, 0) << templateName.toStdString();
            grid->setRow(row);
            vyxtest::click(dialog, QStringLiteral("cmdPrint"));
        });
        windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    }

    std::unique_ptr<vyxtest::PrinterSink> sink;
    vyxtest::ScriptedEngineDialogs windows;
};

TEST_F(DruckTest, TheCatalogueHandsOverStoredValuesWithUnroundedGrossPrices)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=1;"));
    // gFirmenDaten holds values it has already read, so the UPDATE on the table shows only after
    // the Requery.
    gFirmenDaten->Requery();
    artikel(QStringLiteral("4001"), QStringLiteral("Obst"), 0.84, 19.0);
    // Neither price nor rate: this article carries the Null case that the second half of the test
    // prints.
    artikel(QStringLiteral("4002"), QStringLiteral("Obst"), std::nullopt, std::nullopt);
    aktionsArtikel(1, QStringLiteral("4001"), 10.0, 5.5, 2);
    aktionsArtikel(1, QStringLiteral("4002"), 3.0);
    // A picture name that leads out of gPictureArtikelPath; below, Artikeldaten.Artikelbild is
    // expected to be declared with an empty value.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET FileName='../../etc/passwd' WHERE EAN='4001';"));
    openWindow();
    auto engine = std::make_unique<vyxtest::RecordingEngine>();
    // The reference is taken before the move: the main window owns the engine afterwards, and the
    // test goes on reading its calls through this reference.
    vyxtest::RecordingEngine &recording = *engine;
    main->replaceMainLabel(std::move(engine));

    // A group node and a promotion without articles have nothing to declare.
    EXPECT_FALSE(window->DefineFieldList());
    selectNode(QStringLiteral("ID_1"));
    // Drops what was recorded so far, so that the 36 declarations counted below come from this one
    // DefineFieldList call.
    recording.calls.clear();
    ASSERT_TRUE(window->DefineFieldList());
    const QStringList declared = recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    ASSERT_EQ(declared.size(), 36) << declared.join(QLatin1Char('\n')).toStdString();
    const QString zeitraum = QStringLiteral("01.06.2030 - 30.06.2030");
    for (const QString &expected : {
             QStringLiteral("declareVariable(Preisaktion.Bezeichnung, Sommerfest, 0x10000000)"),
             QStringLiteral("declareVariable(Preisaktion.Zeitraum, %1, 0x10000000)").arg(zeitraum),
             QStringLiteral("declareField(Aktionspreis, 11,9, 0x08000000)"),
             QStringLiteral("declareField(Artikeldaten.VKPreis1, 0,9996, 0x08000000)"),
             QStringLiteral("declareField(Erloes, 5,5, 0x08000000)"),
             QStringLiteral("declareField(Anzahl, 2, 0x08000000)"),
             QStringLiteral("declareField(Artikeldaten.Artikelbild, , 0x20000000)"),
         })
        EXPECT_TRUE(declared.contains(expected)) << expected.toStdString() << "\n" << declared.join(QLatin1Char('\n')).toStdString();

    // An article without a rate or a price prints 0 and the net price, not an error.
    window->sevArtikel()->Sort(QStringLiteral("tbArtikel.EAN"), ui::Grid::SortDescending);
    // Sorted descending, 4002 stands before 4001, and the values expected from DefineVarList are
    // those of 4002: price 3 without a rate stays 3, and the Null VKPreis1 becomes 0.
    recording.calls.clear();
    ASSERT_TRUE(window->DefineVarList());
    const QStringList second = recording.declarations();
    EXPECT_TRUE(second.contains(QStringLiteral("declareVariable(Aktionspreis, 3, 0x08000000)"))) << second.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("declareVariable(Artikeldaten.VKPreis1, 0, 0x08000000)")));
}

// Follows the gross prices onto paper: 10.00 and 20.00 at 19 % read 11,90 and 23,80, and 2.00 at 7
// % reads 2,14. The 30,00 is the stored Erloes, printed without tax added.
TEST_F(DruckTest, TheShippedListAndLabelPrintTheArticlesWithGrossPricesAndPeriod)
{
    // Both EANs end in a valid check digit. For 4006381333931 the weighted sum of the first twelve
    // digits is 20 + 3 * 23 = 89, which leaves 1; the label's barcode is later read back as
    // EAN-13.
    artikel(QStringLiteral("4006381333931"), QStringLiteral("Obst"), 20.0, 19.0);
    artikel(QStringLiteral("4012345678901"), QStringLiteral("Obst"), 2.0, 7.0);
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Kirschen' WHERE EAN='4006381333931';"));
    aktionsArtikel(1, QStringLiteral("4006381333931"), 10.0, 30.0, 3);
    aktionsArtikel(1, QStringLiteral("4012345678901"), 2.0);
    openWindow();
    selectNode(QStringLiteral("ID_1"));

    choose(QStringLiteral("Aktionsliste.lst"));
    // Counted before the click, so the check below asks for exactly one new job, and last() is
    // then sure to be this print.
    int jobs = int(sink->jobs().size());
    click("FilePrint");
    ASSERT_EQ(int(sink->jobs().size()), jobs + 1);
    // Text taken from a PDF can hold ligatures or no-break spaces; the KC normalization folds them
    // into plain letters and spaces, so the comparisons do not depend on the font.
    const QString liste =
        vyxtest::PdfPages(sink->jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    for (const char *expected : {"Sommerfest", "01.06.2030 - 30.06.2030", "Kirschen", "11,90", "23,80", "2,14", "30,00"})
        EXPECT_TRUE(liste.contains(QString::fromUtf8(expected))) << expected << "\n" << liste.toStdString();

    choose(QStringLiteral("Aktionsetikett.lbl"));
    jobs = int(sink->jobs().size());
    click("FilePrint");
    ASSERT_EQ(int(sink->jobs().size()), jobs + 1);
    const QString etikett =
        vyxtest::PdfPages(sink->jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(etikett.contains(QStringLiteral("11,90"))) << etikett.toStdString();
    const QStringList codes = vyxtest::DecodeBarcodes(sink->jobs().last().file);
    EXPECT_TRUE(codes.contains(QStringLiteral("EAN-13:4006381333931"))) << codes.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DruckTest, TheListGoesByMailAsAPdfNamedAfterTheTemplate)
{
    artikel(QStringLiteral("4006381333931"), QStringLiteral("Obst"), 20.0, 19.0);
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Kirschen';"));
    aktionsArtikel(1, QStringLiteral("4006381333931"), 10.0);
    openWindow();
    selectNode(QStringLiteral("ID_1"));

    vyxtest::QueuePrinting printing(env.path(QStringLiteral("Drucker")));
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    vyxtest::QueuePrinting::useMailServer(server, QStringLiteral("chef@sonnenschein.de"));
    // Filled while the click runs, so it is declared before the answer is set up and read only
    // after FilePrint has returned.
    SendMailRecord given;
    printing.mail(QStringLiteral("Aktionsliste.lst"), given);
    click("FilePrint");
    EXPECT_EQ(given.Title, QStringLiteral("Aktionsliste senden..."));
    EXPECT_EQ(given.Subject, QStringLiteral("Aktionsliste"));
    EXPECT_EQ(given.MailTo, QStringLiteral("chef@sonnenschein.de"));
    // The name comes from the template: Aktionsliste.lst gives the subject Aktionsliste and the
    // file Aktionsliste.PDF, with the extension in capitals.
    const QString pdf = gPDFPath + QStringLiteral("Aktionsliste.PDF");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = vyxtest::PdfPages(pdf).join(QString()).normalized(QString::NormalizationForm_KC);
    for (const char *expected : {"Sommerfest", "Kirschen", "11,90", "23,80"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::LoopbackSmtpServer::Delivery delivery = server.deliveries().front();
    EXPECT_EQ(delivery.recipients, QStringList{"chef@sonnenschein.de"});
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(delivery.data);
    EXPECT_EQ(mail.header(QStringLiteral("Subject")), QStringLiteral("Aktionsliste"));
    ASSERT_EQ(mail.attachments.size(), 1);
    // A PDF begins with the bytes %PDF, so this shows that the file itself was attached, not just
    // its name.
    EXPECT_TRUE(mail.attachments.front().second.startsWith("%PDF"));
    EXPECT_EQ(mail.attachments.front().first, QStringLiteral("Aktionsliste.PDF"));
}

} // namespace
} // namespace aktiontest
