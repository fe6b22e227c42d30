/*
 * Checks how PrintCatalogue hands the rows of a print queue to the print engine and how often each
 * row is printed. The fixture joins a PrintContainer, which loads queued rows into a grid, with a
 * PrintCatalogue that reaches those rows through callbacks. A test queues rows, calls queue->Load
 * and then either reads the calls noted by a recording engine or prints into a sink and examines
 * the text, barcodes and number of jobs. The outcome of a print is also left in the global gPrint,
 * which TearDown resets.
 */
#include "common/PrintCatalogue.h"

#include "PrintFixture.h"

#include "ModalDriver.h"

#include "articles/ArtikelPrintCatalogue.h"
#include "common/Globals.h"
#include "common/PrintContainer.h"
#include "reports/PrintCatalogues.h"
#include "reports/frmPrint.h"

#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>
#include <PrintConstants.h>
#include <Template.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;

// The declarations a recording engine received, without its clearing calls.
QStringList declared(const vyxtest::RecordingEngine &engine)
{
    // Anchoring at the start keeps declareVariable and declareField and drops clearVariables and
    // clearFields, which would otherwise shift the positions the tests index.
    return engine.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
}

using print::Constants::DestinationPrinter;

// The article print queue of this station with its catalogue, on a company made from the
// templates with the main window's engine.
class PrintCatalogueTest : public outputtest::PrintTest
{
protected:
    // PrintTest::SetUp has to run first, since the paths, the connection and the main window are
    // used from here on.
    void SetUp() override
    {
        PrintTest::SetUp();
        // The closing slash is needed because file names are appended directly, as in the expected
        // picture path.
        gPictureArtikelPath = gFirmenPath + QStringLiteral("Bilder/");
        PrintContainer::Setup s;
        s.name = QStringLiteral("Artikel");
        s.formName = QStringLiteral("frmArtikel");
        s.connection = gConnection;
        // Queue and catalogue share this grid: the queue fills it, and the catalogue moves it to
        // the first row through moveFirst.
        s.grid = &detail;
        queue = std::make_unique<PrintContainer>(s);
        PrintCatalogue::Setup c;
        // Names the template folder below gFormularPath and is also the key under which
        // FindPrintCatalogue finds this catalogue, so the slash belongs to the key.
        c.folder = QStringLiteral("Artikel/");
        c.formName = QStringLiteral("frmArtikel");
        // The recordset is fetched from the queue on each call instead of being captured once, so
        // the catalogue follows whatever the queue holds after a later Load.
        c.rows = [this] { return queue->recordset(); };
        c.moveFirst = [this] { detail.MoveFirst(); };
        c.entries = ArtikelPrintEntries();
        c.window = [this] { return main.get(); };
        catalogue = std::make_unique<PrintCatalogue>(c);
    }
    void TearDown() override
    {
        // The catalogue goes first because its callbacks dereference queue; in the other order
        // they would point at a destroyed object for a while.
        catalogue.reset();
        queue.reset();
        // gPrint outlives the fixture, and the tests read Mode and bOK from it, so a value left
        // behind could decide a later test.
        gPrint = PrintRecord{};
        PrintTest::TearDown();
    }

    // The row is written for this station, with 19 % tax and the discount flag set. Warengruppe is
    // left out and therefore Null, which the first test expects to be declared as empty text. An
    // anzahl of 0 is allowed and is used for a row that must not print.
    void queueRow(const QString &ean, const QString &name, int anzahl, const ado::Variant &vk = 10.0,
                  const ado::Variant &ek = 2.5, const ado::Variant &fileName = ado::Variant::null())
    {
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN, Bezeichnung, SteuerSatz, "
                           "VKPreis1, EKPreis, FileName, Menge, Einheit, IsRabatt) VALUES (?, ?, ?, ?, 19, ?, ?, ?, 1, "
                           "'Stück', -1);"),
            {PrintContainer::Maschine(), anzahl, ean, name, vk, ek, fileName});
    }

    // Picks the template of that name in the chooser with the output button.
    static void choose(const QString &templateName, const QString &button)
    {
        // The handler runs after choose() has returned, so both texts are captured by value;
        // references to the parameters could dangle by then.
        vyxtest::whenModalOpens([templateName, button](QWidget *dialog) {
            auto *grid = vyxtest::control<ui::DataGrid>(dialog, QStringLiteral("sevVorlage"));
            // Grid rows count from 1, so a result not above 0 means the template is not listed.
            // EXPECT lets the handler continue to the button after such a miss.
            const int row = grid->FindRow(QStringLiteral("Name"), templateName);
            EXPECT_GT(row, 0) << templateName.toStdString();
            grid->setRow(row);
            vyxtest::click(dialog, button);
        });
    }

    // Declared before queue, which holds its address, so that it is also destroyed after it.
    ui::DataGrid detail;
    std::unique_ptr<PrintContainer> queue;
    std::unique_ptr<PrintCatalogue> catalogue;
};

TEST_F(PrintCatalogueTest, TheFirstQueuedArticleIsDeclaredAsVariablesOrFields)
{
    // At 19 % tax the price 10.0 becomes 11.9 gross and 2.5 becomes 2.975. The third decimal would
    // be lost if the gross value were rounded to cents.
    queueRow(QStringLiteral("4001"), QStringLiteral("Apfelsaft"), 1, 10.0, 2.5, QStringLiteral("apfel.png"));
    // The Null prices stay unnoticed at first; they are checked later, when the first article is
    // deleted and this row moves up.
    queueRow(QStringLiteral("4002"), QStringLiteral("Birnensaft"), 1, ado::Variant::null(), ado::Variant::null());
    // The picture is named only when it is a picture in the article picture folder.
    ASSERT_TRUE(QDir().mkpath(gPictureArtikelPath));
    QImage picture(2, 2, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(gPictureArtikelPath + QStringLiteral("apfel.png")));
    queue->Load();
    // Making the second row current shows that DefineVarList goes to the first row by itself.
    detail.setRow(2);
    vyxtest::RecordingEngine &engine = recording();

    ASSERT_TRUE(catalogue->DefineVarList());
    const QStringList vars = declared(engine);
    // 51 is made up of 16 company values at positions 0 to 15 and 35 article values from position
    // 16 on. ASSERT guards the indexing below.
    ASSERT_EQ(vars.size(), 51) << vars.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(vars[0].startsWith(QStringLiteral("declareVariable(Firmendaten.Firmenname1, Feinkost Sonnenschein")));
    EXPECT_TRUE(engine.calls.contains(QStringLiteral("clearVariables()")));
    EXPECT_TRUE(engine.calls.contains(QStringLiteral("clearFields()")));
    // The first row whichever was current; gross values unrounded; a picture path appended.
    for (const QString &expected : {QStringLiteral("declareVariable(EAN, 4001, 0x10000000)"),
                                    QStringLiteral("declareVariable(VKPreis1_Brutto, 11,9, 0x08000000)"),
                                    QStringLiteral("declareVariable(EKPreis_Brutto, 2,975, 0x08000000)"),
                                    QStringLiteral("declareVariable(Artikelbild, %1apfel.png, 0x20000000)")
                                        .arg(gPictureArtikelPath),
                                    QStringLiteral("declareVariable(Artikeloption.Rabatt, -1, 0x08000000)"),
                                    QStringLiteral("declareVariable(Warengruppe, , 0x10000000)")})
        EXPECT_TRUE(vars.contains(expected)) << expected.toStdString();
    EXPECT_EQ(vars[16], QStringLiteral("declareVariable(EAN, 4001, 0x10000000)"));

    // The engine keeps adding to its list, so it is emptied to count the declarations of the next
    // call alone.
    engine.calls.clear();
    detail.setRow(2);
    // Now the recordset is moved away as well as the grid row, and the first article must still be
    // the one declared.
    queue->recordset()->MoveLast();
    ASSERT_TRUE(catalogue->DefineFieldList());
    const QStringList fields = declared(engine);
    // Company values remain variables in a field list too; only the article values after them
    // become fields.
    EXPECT_TRUE(fields[15].startsWith(QStringLiteral("declareVariable(Firmendaten.UstID")));
    EXPECT_EQ(fields[16], QStringLiteral("declareField(EAN, 4001, 0x10000000)"));
    EXPECT_EQ(fields.filter(QStringLiteral("declareField(")).size(), 35);

    // A Null price gives 0 for the net and the gross name; no picture gives an empty path.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelPrintContainer WHERE EAN='4001';"));
    // The row was deleted directly in the table, so the queue has to load again before 4002 is its
    // first row.
    queue->Load();
    engine.calls.clear();
    ASSERT_TRUE(catalogue->DefineVarList());
    for (const QString &expected : {QStringLiteral("declareVariable(VKPreis1, 0, 0x08000000)"),
                                    QStringLiteral("declareVariable(VKPreis1_Brutto, 0, 0x08000000)"),
                                    QStringLiteral("declareVariable(Artikelbild, , 0x20000000)")})
        EXPECT_TRUE(declared(engine).contains(expected)) << expected.toStdString();

    // The chooser finds the routines by the folder while the catalogue lives.
    ASSERT_TRUE(FindPrintCatalogue(QStringLiteral("Artikel/")).has_value());
    // An unregistered folder gives an empty optional.
    EXPECT_FALSE(FindPrintCatalogue(QStringLiteral("Kunden/")).has_value());

    // A queue pane without a column the catalogue reads: false after the names before it.
    gSettingsConnection->Execute(QStringLiteral("DELETE FROM tbFieldsArtikelPrintContainer WHERE FieldName='PfandKonto';"));
    // The queue's columns come from tbFieldsArtikelPrintContainer, so loading again removes
    // PfandKonto from the pane.
    queue->Load();
    engine.calls.clear();
    EXPECT_FALSE(catalogue->DefineVarList());
    // 16 company and 29 article values were declared before the missing column stopped the run.
    // They are not withdrawn, so only the return value tells that the set is incomplete.
    EXPECT_EQ(declared(engine).size(), 45);
}

// Builds a small list template of its own, so the counts do not depend on the layout of a shipped
// one.
TEST_F(PrintCatalogueTest, AListPrintsEachRowAsOftenAsItsAnzahl)
{
    print::Template list = print::NewTemplate(print::TemplateKind::List);
    list.table.present = true;
    list.table.y = 30;
    list.table.height = 240;
    // Without a header the printed table text comes from the rows alone.
    list.table.hasHeader = false;
    list.table.columns = {print::TableColumn{QStringLiteral("Artikel"), 120, print::Align::Left},
                          print::TableColumn{QStringLiteral("EAN"), 60, print::Align::Left}};
    print::TableRow line;
    line.name = QStringLiteral("Artikel");
    // Names in braces are replaced by the value of the current row. The fixed word "Zeile" behind
    // the name marks a rendered table line, which is what the counts look for.
    line.cells = {print::TableCell(QStringLiteral("{Bezeichnung} Zeile")), print::TableCell(QStringLiteral("{EAN}"))};
    list.table.lines = {line};
    QDir().mkpath(gFormularPath + QStringLiteral("Artikel"));
    QString error;
    ASSERT_TRUE(print::SaveTemplateFile(gFormularPath + QStringLiteral("Artikel/Testliste.lst"), list, &error))
        << error.toStdString();

    queueRow(QStringLiteral("4001"), QStringLiteral("Apfelsaft"), 1);
    queueRow(QStringLiteral("4002"), QStringLiteral("Birnensaft"), 2);
    queueRow(QStringLiteral("4003"), QStringLiteral("Kirschsaft"), 3);
    // Anzahl 0 must give no line at all, not one as a minimum.
    queueRow(QStringLiteral("4004"), QStringLiteral("Leersaft"), 0);
    queue->Load();

    // PrintResult opens the chooser and then asks for the output, so both answers are prepared
    // before the call.
    choose(QStringLiteral("Testliste.lst"), QStringLiteral("cmdPrint"));
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    // Taken beforehand so that the check measures this print alone, whatever the sink already
    // holds.
    const int jobs = int(sink->jobs().size());
    catalogue->PrintResult();
    // One job carries all repetitions: 1 + 2 + 3 + 0 gives six lines, not six jobs.
    ASSERT_EQ(int(sink->jobs().size()), jobs + 1);
    // A list template leaves 2 here, a label template 1.
    EXPECT_EQ(gPrint.Mode, 2);
    const QString text = lastPrintText();
    EXPECT_EQ(text.count(QStringLiteral("Apfelsaft Zeile")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Birnensaft Zeile")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Kirschsaft Zeile")), 3);
    EXPECT_EQ(text.count(QStringLiteral("Leersaft")), 0);

    // A second print starts from the first row again.
    choose(QStringLiteral("Testliste.lst"), QStringLiteral("cmdPrint"));
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    catalogue->PrintResult();
    // The first print has run through the rows, so without going back to the start this article
    // would be missing or incomplete.
    EXPECT_EQ(lastPrintText().count(QStringLiteral("Kirschsaft Zeile")), 3);
}

TEST_F(PrintCatalogueTest, TheShippedShelfLabelCarriesTheEanAsBarcode)
{
    // Fails early with a clear cause if the template is absent, before the chooser looks for it.
    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Artikel/Regaletikett.lbl")));
    // The codes need valid EAN-13 check digits. For 400638133393 the weighted sum is 89, which
    // needs 1 to reach 90, so the last digit is 1. Short numbers such as 4001 in the other tests
    // would not do.
    queueRow(QStringLiteral("4006381333931"), QStringLiteral("Bergkäse"), 2, 4.5);
    queueRow(QStringLiteral("4000417025005"), QStringLiteral("Butter"), 1, 2.0);
    queue->Load();
    choose(QStringLiteral("Regaletikett.lbl"), QStringLiteral("cmdPrint"));
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    catalogue->PrintResult();
    EXPECT_EQ(gPrint.Mode, 1);
    // The codes are decoded from the printed output itself, so a barcode that is drawn but
    // unreadable fails as well.
    const QStringList codes = vyxtest::DecodeBarcodes(sink->jobs().last().file);
    EXPECT_TRUE(codes.contains(QStringLiteral("EAN-13:4006381333931"))) << codes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("EAN-13:4000417025005"))) << codes.join(QLatin1Char(' ')).toStdString();
    // One label per copy.
    EXPECT_EQ(lastPrintText().count(QStringLiteral("Bergkäse")), 2) << lastPrintText().toStdString();
    EXPECT_EQ(lastPrintText().count(QStringLiteral("Butter")), 1);
    // 4.5 at 19 % is 5.355; the label shows it rounded to cents, while the catalogue hands over
    // gross values unrounded.
    EXPECT_TRUE(lastPrintText().contains(QStringLiteral("5,36 €"))) << lastPrintText().toStdString();
}

TEST_F(PrintCatalogueTest, CancellingTheChooserPrintsNothing)
{
    queueRow(QStringLiteral("4001"), QStringLiteral("Apfelsaft"), 1);
    queue->Load();
    vyxtest::RecordingEngine &engine = recording();
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    catalogue->PrintResult();
    EXPECT_FALSE(gPrint.bOK);
    // Not even the clearing calls were made, so a cancelled chooser ends the print before the
    // engine is touched.
    EXPECT_TRUE(engine.calls.isEmpty());
}

} // namespace
