// The article print queue printed through the shipped article templates: the catalogue of
// names over a queued row, the list with copy counts, the shelf label's barcodes, the PDF by
// mail, an empty queue and a queue that lacks a column. And the queue in the window: selected
// articles queued with every column as stored (also under gross display), the pane shown or
// switched to, printing from the pane, removing rows, emptying the queue, and deleted articles
// leaving it.
#include "ArtikelWindowFixture.h"

#include "QueuePrinting.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PrintContainer.h"
#include "partners/rights/Rechte.h"
#include "reports/frmPrint.h"
#include "reports/frmSendMail.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <LoopbackSmtpServer.h>
#include <PrintTestSupport.h>
#include <RecordingEngine.h>
#include <Recordset.h>

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace artikeltest {
namespace {

// The 31 article columns a queue row copies.
const QStringList ArtikelColumns = {
    "EAN",        "PLU",         "WarenGruppe", "Bezeichnung",      "LangText",        "Zusatz1",
    "Zusatz2",    "Zusatz3",     "Menge",       "Einheit",          "VEMenge",         "VEEinheit",
    "FileName",   "SteuerSatz",  "EKPreis",     "VKPreis1",         "VKPreis2",        "VKPreis3",
    "Konto",      "SollBestand", "IstBestand",  "IsPfand",          "PfandBezeichnung", "PfandSteuerSatz",
    "PfandVKPreis", "PfandKonto", "IsLager",    "IsRabatt",         "IsNegativBuchung", "IsPreisAngabe",
    "IsSNAngabe"};

// Tools that act on queue rows: the tests expect them disabled while the pane has no rows and
// enabled once it has some. PrintRefresh is left out because it stays enabled on an empty queue.
const char *const RowTools[] = {"PrintMenge", "PrintPrint", "PrintDeleteItem", "PrintDelete"};

// Tests reach the queue by two routes. The printing tests insert rows with queued(), point the
// window's recordset at them with openQueue() and call PrintResult; the window tests create
// articles, click the toolbar tools and then compare the pane with the table. In both, the choices
// made in dialogs are registered before the call that opens them, since that call returns only
// after the dialog is closed.
class DruckTest : public ArtikelWindowTest
{
protected:
    void SetUp() override
    {
        // The base comes first; the printing helper is then given a folder of its own below the
        // test environment.
        ArtikelWindowTest::SetUp();
        printing = std::make_unique<vyxtest::QueuePrinting>(env.path(QStringLiteral("Drucker")));
    }
    void TearDown() override
    {
        // Not the mirror image of SetUp: the base is torn down while the printing helper still
        // exists, and the helper goes last.
        ArtikelWindowTest::TearDown();
        printing.reset();
    }

    // A row of this station's print queue; prices net.
    void queued(const QString &ean, const QString &name, int anzahl, double vk1 = 10, double satz = 19)
    {
        // The bound values follow the column list, so the rate comes before the price although the
        // parameters name them the other way round. Columns not listed here, such as PLU or Konto,
        // are left to the table's defaults.
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, "
                                            "Bezeichnung, WarenGruppe, Menge, Einheit, SteuerSatz, VKPreis1) "
                                            "VALUES (?, ?, ?, ?, 'Obst', 1, 'kg', ?, ?);"),
                             {PrintContainer::Maschine(), anzahl, ean, name, satz, vk1});
    }
    // The window's queue recordset on this station's rows (columns: all, or those given).
    void openQueue(const QString &columns = QStringLiteral("*"))
    {
        // This is the window's own recordset, the one its declarations and PrintResult read, so a
        // test must fill it before printing. It is closed first because a test may call this again
        // after changing rows, as the picture cases do.
        const auto rs = window->RS_PrintContainer();
        if (rs->State() != 0)
            rs->Close();
        // A column list cannot be a bound parameter, so it is put into the text; the station name
        // is bound. There is no ORDER BY.
        rs->Open(QStringLiteral("SELECT %1 FROM tbArtikelPrintContainer WHERE Maschine=?").arg(columns),
                 {PrintContainer::Maschine()});
    }
    // Swaps the main window's label engine for one that records its calls. The reference is taken
    // before the move because ownership passes to the main window; it stays valid only as long as
    // that window keeps the engine.
    vyxtest::RecordingEngine &recordingEngine()
    {
        auto engine = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine &recording = *engine;
        main->replaceMainLabel(std::move(engine));
        return recording;
    }
    QStringList declaredVariables(vyxtest::RecordingEngine &recording)
    {
        // Without clearing, the declarations of an earlier run would be counted again and the
        // checks for 51 names would fail on the second call.
        recording.calls.clear();
        EXPECT_TRUE(window->DefineVarList());
        return recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    }

    // Three articles of one group, each column filled with a value of its own; the second has
    // no Menge.
    void threeArticles()
    {
        // The third and fourth arguments are the net sales price and the tax rate: 10 at 19 % is
        // the 11,90 that the gross checks look for.
        artikel(QStringLiteral("4006381333931"), QStringLiteral("Obst"), 10, 19, 4.1234, 7);
        artikel(QStringLiteral("4012345678901"), QStringLiteral("Obst"), 2.5, 7, 1, 3.5);
        artikel(QStringLiteral("4000000000006"), QStringLiteral("Obst"), 0.99, 19, 0.5, 0);
        // There is no WHERE, so all articles get these values; the next statement then changes the
        // second one alone.
        gConnection->Execute(QStringLiteral(
            "UPDATE tbArtikel SET PLU='12', LangText='aus dem Alten Land', Zusatz1='Kl. I', Zusatz2='lose', "
            "Zusatz3='Hof Meyer', Menge=0.5, Einheit='kg', FileName='Kirsche.png', Konto='8400', SollBestand=12, "
            "IsPfand=-1, PfandBezeichnung='Kiste', PfandSteuerSatz=19, PfandVKPreis=1.5, PfandKonto='8401', "
            "IsLager=-1, IsRabatt=0, IsNegativBuchung=-1, IsPreisAngabe=0, IsSNAngabe=-1;"));
        // Gives the comparison Null columns to carry over and flags that differ from the other two
        // articles, so a copy that turns Null into 0 or takes a flag from the wrong row is
        // noticed.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Menge=NULL, VKPreis3=NULL, IsPfand=0, "
                                            "IsRabatt=-1 WHERE EAN='4012345678901';"));
    }
    void setVKBrutto(int value)
    {
        // The global company recordset was read earlier; without the Requery it would still hold
        // the old price setting. Call this before opening the window that is to show it.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?;"), {value});
        gFirmenDaten->Requery();
    }
    // Takes the station as a parameter so that a test can also prove that another station's rows
    // were left alone.
    int queueRows(const QString &maschine)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer WHERE Maschine=?;"), {maschine});
    }
    bool enabled(const char *tool) const
    {
        return window->mainToolBarDetail()->Tools(QString::fromLatin1(tool))->enabled();
    }
    void answer(const QString &question, int button)
    {
        // Registers the answer to the next confirmation, so it has to run before the click that
        // asks. One call is made for each question, also when the same question comes twice.
        dialogs.expectMessage(QStringLiteral("Löschen..."), question, button);
    }

    std::unique_ptr<vyxtest::QueuePrinting> printing;
};

TEST_F(DruckTest, TheCatalogueDeclaresTheCompanyBlockAndTheQueuedArticleAsStored)
{
    // The row is built to show the conversions: VKPreis2 is NULL, Zusatz2 and Zusatz3 are not
    // given, and the true flags are stored as 1.
    gConnection->Execute(QStringLiteral(
        "INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, PLU, WarenGruppe, Bezeichnung, LangText, "
        "Zusatz1, Menge, Einheit, VEMenge, VEEinheit, FileName, SteuerSatz, VKPreis1, VKPreis2, VKPreis3, "
        "EKPreis, Konto, SollBestand, IstBestand, IsPfand, PfandBezeichnung, PfandSteuerSatz, PfandVKPreis, "
        "PfandKonto, IsLager, IsRabatt, IsNegativBuchung, IsPreisAngabe, IsSNAngabe) VALUES (?, 1, "
        "'4006381333931', '12', 'Obst', 'Kirschen', 'aus dem Alten Land', 'Kl. I', 0.5, 'kg', 10, 'Kiste', "
        "'', 19, 2.5, NULL, 10, 1, '8400', 5, 3.5, 1, 'Kiste', 19, 1.5, '8401', 1, 0, 1, 0, 0);"),
                         {PrintContainer::Maschine()});
    openWindow();
    openQueue();
    vyxtest::RecordingEngine &recording = recordingEngine();
    const QStringList declared = declaredVariables(recording);
    // 51 names are the 16 of the company block followed by the 35 of the article. The later checks
    // index from 16, so a name added or removed in either block shifts them all.
    ASSERT_EQ(declared.size(), 51) << declared.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(declared[i].startsWith(QStringLiteral("declareVariable(Firmendaten."))) << declared[i].toStdString();
    // Order matters, as entry i is compared with declaration 16 + i. Numbers use a decimal comma,
    // Null becomes 0 or an empty text, and a flag stored as 1 is declared as -1. Gross prices are
    // not rounded to the cent: 2.5 at 19 % is 2.5 * 1.19 = 2,975.
    const QStringList article{
        "EAN, 4006381333931, 0x10000000", "PLU, 12, 0x10000000", "Warengruppe, Obst, 0x10000000",
        "Bezeichnung, Kirschen, 0x10000000", "Langtext, aus dem Alten Land, 0x10000000",
        "Zusatz1, Kl. I, 0x10000000", "Zusatz2, , 0x10000000", "Zusatz3, , 0x10000000", "Menge, 0,5, 0x08000000",
        "Einheit, kg, 0x10000000", "VEMenge, 10, 0x08000000", "VEEinheit, Kiste, 0x10000000",
        "Artikelbild, , 0x20000000", "Steuersatz, 19, 0x08000000", "EKPreis, 1, 0x08000000",
        "VKPreis1, 2,5, 0x08000000", "VKPreis2, 0, 0x08000000", "VKPreis3, 10, 0x08000000",
        "EKPreis_Brutto, 1,19, 0x08000000", "VKPreis1_Brutto, 2,975, 0x08000000",
        "VKPreis2_Brutto, 0, 0x08000000", "VKPreis3_Brutto, 11,9, 0x08000000", "Buchungskonto, 8400, 0x10000000",
        "Sollbestand, 5, 0x08000000", "Istbestand, 3,5, 0x08000000", "Pfand.IstPfand, -1, 0x08000000",
        "Pfand.Bezeichnung, Kiste, 0x10000000", "Pfand.Steuersatz, 19, 0x08000000",
        "Pfand.VKPreis, 1,5, 0x08000000", "Pfand.Buchungskonto, 8401, 0x10000000",
        "Artikeloption.Lager, -1, 0x08000000", "Artikeloption.Rabatt, 0, 0x08000000",
        "Artikeloption.NegativBuchung, -1, 0x08000000", "Artikeloption.PreisAngabe, 0, 0x08000000",
        "Artikeloption.SNAngabe, 0, 0x08000000"};
    ASSERT_EQ(article.size(), 35);
    for (int i = 0; i < article.size(); ++i)
        EXPECT_EQ(declared[16 + i], QStringLiteral("declareVariable(%1)").arg(article[i]));

    // List templates take the article as fields; the company block stays variables.
    recording.calls.clear();
    // The count stays 51 because only the article part changes its kind: index 15 is still a
    // company variable, index 16 is the first article field.
    ASSERT_TRUE(window->DefineFieldList());
    const QStringList fields = recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    ASSERT_EQ(fields.size(), 51);
    EXPECT_TRUE(fields[15].startsWith(QStringLiteral("declareVariable(Firmendaten.UstID")));
    EXPECT_EQ(fields[16], QStringLiteral("declareField(EAN, 4006381333931, 0x10000000)"));

    // A Null price and rate give 0 and the net price; the picture only from inside its folder.
    QImage(4, 4, QImage::Format_RGB32).save(gPictureArtikelPath + QStringLiteral("Kirsche.png"));
    // With no rate the gross price must equal the net one, so index 16 + 19 below changes from
    // 2,975 to 2,5. The missing WHERE does no harm, as the queue holds a single row.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelPrintContainer SET SteuerSatz=NULL;"));
    const struct
    {
        const char *fileName;
        // The path expected in the declaration. It is empty where the stored name leads out of the
        // picture folder, by a relative climb or by an absolute path.
        QString picture;
    } pictures[] = {{"Kirsche.png", gPictureArtikelPath + QStringLiteral("Kirsche.png")},
                    {"../../etc/passwd", QString()},
                    {"/etc/passwd", QString()}};
    for (const auto &c : pictures) {
        SCOPED_TRACE(c.fileName);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikelPrintContainer SET FileName=?;"),
                             {QString::fromLatin1(c.fileName)});
        // Opened anew so that the declarations see the file name just written and the Null rate.
        openQueue();
        const QStringList values = declaredVariables(recording);
        ASSERT_EQ(values.size(), 51);
        // 12 is the position of Artikelbild in the article list above and 19 that of
        // VKPreis1_Brutto, both after the 16 company names.
        EXPECT_EQ(values[16 + 12], QStringLiteral("declareVariable(Artikelbild, %1, 0x20000000)").arg(c.picture));
        EXPECT_EQ(values[16 + 19], QStringLiteral("declareVariable(VKPreis1_Brutto, 2,5, 0x08000000)"));
    }
}

// Without a current row the catalogue must still be complete: all 51 names are declared, text as
// empty and prices as 0, instead of failing on a missing record.
TEST_F(DruckTest, AnEmptyQueueDeclaresEmptyTextsAndZeros)
{
    openWindow();
    openQueue();
    vyxtest::RecordingEngine &recording = recordingEngine();
    const QStringList declared = declaredVariables(recording);
    ASSERT_EQ(declared.size(), 51) << declared.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(declared[16], QStringLiteral("declareVariable(EAN, , 0x10000000)"));
    EXPECT_EQ(declared[16 + 15], QStringLiteral("declareVariable(VKPreis1, 0, 0x08000000)"));
}

TEST_F(DruckTest, TheChooserDesignsAnArticleTemplateOverTheQueue)
{
    queued(QStringLiteral("4006381333931"), QStringLiteral("Kirschen"), 1);
    openWindow();
    openQueue();
    gRechte[Rechte::VorlagenEdit] = true;
    // The recorder has to be in place before the chooser opens, or the declarations and the
    // designer call would go to the real engine.
    vyxtest::RecordingEngine &recording = recordingEngine();
    // The chooser, opened from anywhere while the window is loaded, declares the article names.
    gPrint.Folder = QStringLiteral("Artikel/");
    // Registered before ShowPrintDialog because that call is modal: the steps run while it waits.
    // The final cmdCancel closes the chooser; without it the call would not return and the test
    // would hang.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *grid = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevVorlage"));
        grid->setRow(grid->FindRow(QStringLiteral("Name"), QStringLiteral("Regaletikett.lbl")));
        vyxtest::click(dialog, QStringLiteral("cmdEdit"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    ShowPrintDialog(main.get());
    EXPECT_TRUE(recording.calls.contains(QStringLiteral("declareVariable(Bezeichnung, Kirschen, 0x10000000)")))
        << recording.calls.join(QLatin1Char('\n')).toStdString();
    // Just one designer may have opened. Its path is compared by its end only, since the template
    // folder in front depends on the machine; the closing bracket belongs to the recorded call.
    const QStringList designer = recording.calls.filter(QStringLiteral("openDesigner("));
    ASSERT_EQ(designer.size(), 1) << recording.calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(designer.front().endsWith(QStringLiteral("Artikel/Regaletikett.lbl)"))) << designer.front().toStdString();
}

TEST_F(DruckTest, AQueueWithoutAColumnOfTheCatalogueGivesTheMessageAndNoJob)
{
    queued(QStringLiteral("4006381333931"), QStringLiteral("Kirschen"), 1);
    openWindow();
    // These six columns stop at Bezeichnung, so names such as Langtext or VKPreis1 have no source
    // and the declarations cannot be completed.
    openQueue(QStringLiteral("Maschine, Anzahl, EAN, PLU, WarenGruppe, Bezeichnung"));
    printing->choose(QStringLiteral("Artikelliste.lst"), QStringLiteral("cmdPrint"), false);
    dialogs.expectMessage(QStringLiteral("Das System konnte die für den Druck nötigen Variablen nicht erstellen."));
    // The counter is compared with its value before the print, here and in the other tests, so the
    // check does not rely on it starting at 0.
    const int jobs = printing->jobs();
    window->PrintResult();
    EXPECT_EQ(printing->jobs(), jobs);
}

// The counts 2, 0 and 1 cover a repeated row, a skipped one and a plain one. The expected prices
// are 10 * 1.19 = 11,90 and 2 * 1.07 = 2,14.
TEST_F(DruckTest, TheListPrintsEachRowAsOftenAsItsCountWithGrossPrices)
{
    queued(QStringLiteral("4006381333931"), QStringLiteral("Kirschen"), 2, 10, 19);
    queued(QStringLiteral("4012345678901"), QStringLiteral("Birnen"), 0);
    queued(QStringLiteral("4000000000006"), QStringLiteral("Pflaumen"), 1, 2, 7);
    openWindow();
    openQueue();
    printing->choose(QStringLiteral("Artikelliste.lst"));
    const int jobs = printing->jobs();
    window->PrintResult();
    // The copies are repeated lines within one job, not jobs of their own.
    ASSERT_EQ(printing->jobs(), jobs + 1);
    const QString text = printing->lastPrintText();
    QStringList order;
    const QRegularExpression name(QStringLiteral("Kirschen|Birnen|Pflaumen"));
    // Collects the names in the order they appear in the text, so that repetition, the missing
    // Birnen and the sequence of rows are checked in one comparison.
    for (auto it = name.globalMatch(text); it.hasNext();)
        order << it.next().captured(0);
    EXPECT_EQ(order, (QStringList{"Kirschen", "Kirschen", "Pflaumen"})) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("11,90")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2,14"))) << text.toStdString();

    // A second print starts from the first row again.
    printing->choose(QStringLiteral("Artikelliste.lst"));
    // The recordset is deliberately not reopened: the first print has run through its rows, so
    // this one gives two Kirschen again only if printing goes back to the first row.
    window->PrintResult();
    ASSERT_EQ(printing->jobs(), jobs + 2);
    EXPECT_EQ(printing->lastPrintText().count(QStringLiteral("Kirschen")), 2);
}

// On a machine without a printer the queue's "Drucken" reaches the output choice, which has no
// printer to offer; the PDF file taken there holds the list.
TEST_F(DruckTest, WithoutAPrinterTheQueueReachesTheOutputChoice)
{
    queued(QStringLiteral("4006381333931"), QStringLiteral("Kirschen"), 1, 10, 19);
    openWindow();
    openQueue();
    // Declared before the click and kept to the end of the test, where it is also asked whether
    // anything reached a printer.
    vyxtest::NoPrinters none(env.path(QStringLiteral("KeinDrucker")));
    const QString pdf = env.path(QStringLiteral("Artikelliste.pdf"));
    printing->choose(QStringLiteral("Artikelliste.lst"), QStringLiteral("cmdPrint"), false);
    // Runs when the output choice comes up. It first checks what is offered, then picks the file;
    // the path is captured by value, so the handler does not depend on the local variable.
    printing->windows.expectOutput([pdf](print::OutputChoice &choice) {
        EXPECT_TRUE(choice.printers.isEmpty());
        EXPECT_NE(choice.destination, print::Constants::DestinationPrinter);
        choice.destination = print::Constants::DestinationFile;
        choice.pdfPath = pdf;
    });
    window->mainToolBarDetail()->ClickTool("PrintPrint");
    EXPECT_EQ(printing->windows.outputDialogs, 1);
    EXPECT_TRUE(vyxtest::PdfPages(pdf).join(QString()).contains(QStringLiteral("Kirschen")));
    EXPECT_TRUE(none.jobs().isEmpty());
}

TEST_F(DruckTest, TheShelfLabelCarriesTheEan13CodeAndTheGrossPrice)
{
    // EAN-13 needs a matching check digit, so use real numbers here. For 400638133393 the digits
    // weighted 1 and 3 in turn add up to 89, and 1 more makes 90, hence the final 1.
    queued(QStringLiteral("4006381333931"), QStringLiteral("Kirschen"), 1, 10, 19);
    queued(QStringLiteral("4012345678901"), QStringLiteral("Birnen"), 1, 2, 7);
    openWindow();
    openQueue();
    printing->choose(QStringLiteral("Regaletikett.lbl"));
    const int jobs = printing->jobs();
    window->PrintResult();
    ASSERT_EQ(printing->jobs(), jobs + 1);
    EXPECT_TRUE(printing->lastPrintText().contains(QStringLiteral("11,90"))) << printing->lastPrintText().toStdString();
    // Bars are not text, so the codes are read back from the printed job file. The EAN-13 prefix
    // in the result also proves the kind of barcode, not just the digits.
    const QStringList codes = vyxtest::DecodeBarcodes(printing->lastJobFile());
    for (const char *code : {"EAN-13:4006381333931", "EAN-13:4012345678901"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code << " " << codes.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DruckTest, TheMailOutputSendsThePdfOfTheList)
{
    queued(QStringLiteral("4006381333931"), QStringLiteral("Kirschen"), 1);
    openWindow();
    openQueue();
    // The server must exist before the mail settings are pointed at it, and it must outlive
    // PrintResult, which delivers the mail.
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    vyxtest::QueuePrinting::useMailServer(server, QStringLiteral("chef@sonnenschein.de"));
    // Receives what the send dialog was opened with. It is declared here because it is read only
    // after PrintResult has returned.
    SendMailRecord given;
    printing->mail(QStringLiteral("Artikelliste.lst"), given);
    window->PrintResult();
    EXPECT_EQ(given.Title, QStringLiteral("Artikelliste senden..."));
    EXPECT_EQ(given.Subject, QStringLiteral("Artikelliste"));
    EXPECT_EQ(given.MailTo, QStringLiteral("chef@sonnenschein.de"));
    // The file is named after the template, with the extension in capitals; on a case-sensitive
    // file system .pdf would not be found.
    const QString pdf = gPDFPath + QStringLiteral("Artikelliste.PDF");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(vyxtest::PdfPages(pdf).join(QString()).contains(QStringLiteral("Kirschen")));
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::LoopbackSmtpServer::Delivery delivery = server.deliveries().front();
    EXPECT_EQ(delivery.recipients, QStringList{"chef@sonnenschein.de"});
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(delivery.data);
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments.front().first, QStringLiteral("Artikelliste.PDF"));
}

TEST_F(DruckTest, SelectedArticlesAreQueuedAsStoredAndThePaneFollows)
{
    threeArticles();
    // Runs once with net and once with gross display. The stored rows must be the same in both;
    // only the prices shown in the pane differ.
    for (const int brutto : {0, 1}) {
        SCOPED_TRACE(brutto);
        // Clears the rows of the first pass, which ends with four; otherwise the count of 3 would
        // fail on the second.
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelPrintContainer;"));
        setVKBrutto(brutto);
        // Makes the window open on another detail view, so that the click has to switch to the
        // queue. Both this and the price setting must be written before openWindow.
        setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"), QStringLiteral("Lieferant"));
        openWindow();
        selectGroup(QStringLiteral("Obst"));
        selectRows({QStringLiteral("4000000000006"), QStringLiteral("4006381333931"), QStringLiteral("4012345678901")});
        window->mainToolBar()->ClickTool(QStringLiteral("FilePrintToContainer"));

        // One row per article for this station, Anzahl 1, each column as the article stores it:
        // prices and the deposit price net also while the grid shows them gross.
        const QString here = PrintContainer::Maschine();
        ASSERT_EQ(queueRows(here), 3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer WHERE Anzahl=1;")), 3);
        for (const QString ean : {"4006381333931", "4012345678901", "4000000000006"}) {
            SCOPED_TRACE(ean.toStdString());
            const auto artikelRow = gConnection->Execute(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?;"), {ean});
            // Gives a single row at this point, because each article has been queued just once;
            // the repeated one comes after these checks.
            const auto queueRow =
                gConnection->Execute(QStringLiteral("SELECT * FROM tbArtikelPrintContainer WHERE EAN=?;"), {ean});
            ASSERT_FALSE(queueRow->Eof());
            for (const QString &column : ArtikelColumns) {
                const ado::Variant stored = artikelRow->Fields(column).Value();
                const ado::Variant queued = queueRow->Fields(column).Value();
                // Null must stay Null, as for Menge of the second article. Values are compared as
                // text only when there is one.
                EXPECT_EQ(queued.isNull(), stored.isNull()) << column.toStdString();
                if (!stored.isNull()) {
                    EXPECT_EQ(queued.toString(), stored.toString()) << column.toStdString();
                }
            }
        }
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PfandVKPreis FROM tbArtikelPrintContainer WHERE "
                                              "EAN='4006381333931';"))
                             .toDouble(),
                         1.5);

        // The pane was not shown: the detail area switches to it, first row current.
        platform::ui::DataGrid *detail = window->sevDetail();
        EXPECT_EQ(detail->tag(), QStringLiteral("DruckContainer"));
        EXPECT_EQ(detail->caption(), QStringLiteral("Ihr Druckauftrag"));
        EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("ViewPrintContainer"))->checked());
        EXPECT_EQ(config(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView")), QStringLiteral("PrintContainer"));
        ASSERT_EQ(detail->rowCount(), 3);
        EXPECT_EQ(detail->row(), 1);
        // Searched by EAN instead of assuming a position, since the articles were selected in a
        // different order than they were created.
        const int kirschen = detail->FindRow(QStringLiteral("EAN"), QStringLiteral("4006381333931"));
        EXPECT_EQ(detail->CellText(kirschen, QStringLiteral("VKPreis1")),
                  brutto ? QStringLiteral("11,90 €") : QStringLiteral("10,00 €"));

        // Shown: the same article again is a second row, and the last row is current.
        selectRows({QStringLiteral("4006381333931")});
        window->mainToolBar()->ClickTool(QStringLiteral("FilePrintToContainer"));
        EXPECT_EQ(detail->rowCount(), 4);
        EXPECT_EQ(detail->row(), 4);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer WHERE EAN='4006381333931';")), 2);
        // The second pass needs a window opened under the gross setting. The pending deletion is
        // carried out at once, and the detail pointer must not be used after this.
        frmMDIMain::UnloadForm(window);
        flushDeletes();
    }
}

TEST_F(DruckTest, TheQueuePrintsRemovesAndEmptiesOnlyThisStationsRows)
{
    threeArticles();
    // A row of another station for an article that exists here too. It must not show up in the
    // pane or the print, and it must survive the emptying at the end.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, Bezeichnung) "
                                        "VALUES ('ANDERE-STATION', 4, '4000000000006', 'Fremde Zeile');"));
    openWindow();
    // A new company opens on the queue: empty here, the other station's row not shown.
    platform::ui::DataGrid *detail = window->sevDetail();
    ASSERT_EQ(detail->tag(), QStringLiteral("DruckContainer"));
    EXPECT_EQ(detail->rowCount(), 0);
    // Checked three times in this test: empty at the start, filled after queueing, empty again
    // after the deletion.
    for (const char *tool : RowTools)
        EXPECT_FALSE(enabled(tool)) << tool;
    EXPECT_TRUE(enabled("PrintRefresh"));

    selectGroup(QStringLiteral("Obst"));
    selectRows({QStringLiteral("4006381333931"), QStringLiteral("4012345678901")});
    window->mainToolBar()->ClickTool(QStringLiteral("FilePrintToContainer"));
    ASSERT_EQ(detail->rowCount(), 2);
    for (const char *tool : RowTools)
        EXPECT_TRUE(enabled(tool)) << tool;

    // Printed from the pane's tool: both queued articles with their gross prices.
    printing->choose(QStringLiteral("Artikelliste.lst"));
    const int jobs = printing->jobs();
    window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintPrint"));
    ASSERT_EQ(printing->jobs(), jobs + 1);
    const QString text = printing->lastPrintText();
    EXPECT_TRUE(text.contains(QStringLiteral("Artikel 4006381333931"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Artikel 4012345678901"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Fremde Zeile"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("11,90"))) << text.toStdString();

    // One row removed (No keeps it), then the queue emptied (No keeps it).
    detail->setRow(detail->FindRow(QStringLiteral("EAN"), QStringLiteral("4006381333931")));
    answer(QStringLiteral("Möchten Sie die aktuelle Position aus dem Druckauftrag wirklich löschen?"),
           platform::ui::vbNo);
    // The tool acts on the pane's current row, which is why the row was set before the question.
    // After the No the row is still current, so the second click asks about the same article.
    window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintDeleteItem"));
    EXPECT_EQ(detail->rowCount(), 2);
    answer(QStringLiteral("Möchten Sie die aktuelle Position aus dem Druckauftrag wirklich löschen?"),
           platform::ui::vbYes);
    window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintDeleteItem"));
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(mdlDezuzorurodu50::TextOf(detail->CellValue(1, QStringLiteral("EAN"))), QStringLiteral("4012345678901"));

    answer(QStringLiteral("Möchten Sie den aktuellen Druckauftrag wirklich löschen?"), platform::ui::vbNo);
    window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintDelete"));
    // Counted in the table, not in the pane, to show that the No left the stored row alone.
    EXPECT_EQ(queueRows(PrintContainer::Maschine()), 1);
    answer(QStringLiteral("Möchten Sie den aktuellen Druckauftrag wirklich löschen?"), platform::ui::vbYes);
    window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintDelete"));
    EXPECT_EQ(detail->rowCount(), 0);
    EXPECT_EQ(queueRows(PrintContainer::Maschine()), 0);
    // The deletion is limited to this station: its own count is 0 while the other station still
    // has its one row.
    EXPECT_EQ(queueRows(QStringLiteral("ANDERE-STATION")), 1);
    for (const char *tool : RowTools)
        EXPECT_FALSE(enabled(tool)) << tool;
    EXPECT_TRUE(enabled("PrintRefresh"));
}

TEST_F(DruckTest, DeletedArticlesLeaveTheShownQueueAndARowChangeKeepsIt)
{
    threeArticles();
    openWindow();
    selectGroup(QStringLiteral("Obst"));
    selectRows({QStringLiteral("4006381333931"), QStringLiteral("4012345678901")});
    window->mainToolBar()->ClickTool(QStringLiteral("FilePrintToContainer"));
    platform::ui::DataGrid *detail = window->sevDetail();
    // Two of the three articles are queued; the third stays out so that it can become the current
    // article without having a row here.
    ASSERT_EQ(detail->rowCount(), 2);

    // The queue belongs to the station: another current article leaves it as it is.
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("4000000000006")));
    EXPECT_EQ(detail->tag(), QStringLiteral("DruckContainer"));
    EXPECT_EQ(detail->rowCount(), 2);

    // The selection is reduced to one queued article, so only that one is deleted and the other
    // must remain.
    selectRows({QStringLiteral("4006381333931")});
    dialogs.expectMessage(QStringLiteral("Möchten Sie die ausgewählten Artikel wirklich löschen?\r\n\r\n"
                                         "ACHTUNG: Diese Daten gehen unwiederbringlich verloren!"),
                          platform::ui::vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteArtikel"));
    // Deleting the article also removes its queue row and the shown pane follows without a click
    // on PrintRefresh: two rows become one, and the remaining one is checked by its EAN.
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(mdlDezuzorurodu50::TextOf(detail->CellValue(1, QStringLiteral("EAN"))), QStringLiteral("4012345678901"));
}

} // namespace
} // namespace artikeltest
