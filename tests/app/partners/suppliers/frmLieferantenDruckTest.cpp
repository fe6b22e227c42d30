// The supplier queue printed through the shipped supplier templates: the list with copy counts
// and the address label, and a cancelled chooser.
#include "LieferantenWindowFixture.h"

#include "common/Globals.h"
#include "reports/frmPrint.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lieferantentest {
namespace {

namespace ui = platform::ui;

class DruckTest : public LieferantenWindowTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the paths below build on the company folder it
        // prepares.
        LieferantenWindowTest::SetUp();
        sink = std::make_unique<vyxtest::PrinterSink>(env.path(QStringLiteral("Drucker")));
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    }
    void TearDown() override
    {
        gPrint = PrintRecord{};
        LieferantenWindowTest::TearDown();
        // The printer sink outlives the main window, which is destroyed in the base class's
        // TearDown.
        sink.reset();
    }

    // Scripts the chooser and the output dialog in advance, so it has to run before the click that
    // opens them. The name is captured by value because the callback runs after this method has
    // returned.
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

    // Clicks print and returns the text of the new job. Exactly one job must be added; otherwise
    // the test is marked failed and an empty string comes back, so later text checks fail too.
    QString printed()
    {
        const int jobs = int(sink->jobs().size());
        clickDetail("PrintPrint");
        if (int(sink->jobs().size()) != jobs + 1) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        // Text taken from a PDF can hold ligatures or split umlauts. KC normalization turns a
        // single "fi" glyph into two letters and u plus diaeresis into one character, so plain
        // searches match.
        return vyxtest::PdfPages(sink->jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    }

    std::unique_ptr<vyxtest::PrinterSink> sink;
    vyxtest::ScriptedEngineDialogs windows;
};

TEST_F(DruckTest, TheListPrintsEachQueuedSupplierAsOftenAsItsCount)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Bioladen Sonne';"));
    lieferant(1, QStringLiteral("Albers"));
    lieferant(2, QStringLiteral("Berger"));
    lieferant(3, QStringLiteral("Conrad"));
    openWindow();
    selectRows({1, 2, 3});
    clickMain("FilePrintToContainer");
    // Albers keeps the count of 1 given on queueing, Berger gets 3 and Conrad 0, which must leave
    // Conrad out of the list altogether.
    gConnection->Execute(QStringLiteral("UPDATE tbLieferantenPrintContainer SET Anzahl=3 WHERE LieferantNr=2;"));
    gConnection->Execute(QStringLiteral("UPDATE tbLieferantenPrintContainer SET Anzahl=0 WHERE LieferantNr=3;"));
    // The counts were changed in the table behind the window's back, so the queue is reloaded
    // before printing.
    clickDetail("PrintRefresh");

    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Lieferanten/Lieferantenliste.lst")));
    choose(QStringLiteral("Lieferantenliste.lst"));
    const QString text = printed();
    EXPECT_TRUE(text.contains(QStringLiteral("Bioladen Sonne"))) << text.toStdString();
    QStringList order;
    const QRegularExpression name(QStringLiteral("(Albers|Berger|Conrad)"));
    // Collecting the names in text order checks repeats and sequence at once: one Albers, three
    // Berger, no Conrad.
    for (auto it = name.globalMatch(text); it.hasNext();)
        order << it.next().captured(1);
    EXPECT_EQ(order, (QStringList{"Albers", "Berger", "Berger", "Berger"})) << text.toStdString();
}

TEST_F(DruckTest, TheAddressLabelCarriesTheAddress)
{
    lieferant(7, QStringLiteral("Mühle Brandt"));
    openWindow();
    selectRows({7});
    clickMain("FilePrintToContainer");
    choose(QStringLiteral("Adressetikett.lbl"));
    const QString text = printed();
    // The postcode is 3411 followed by the 7 of the supplier number, and it must share a line with
    // the town. The parts are read as UTF-8 because of the umlaut.
    for (const char *part : {"Mühle Brandt", "Partner 7", "Weg 7", "34117 Kassel"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

TEST_F(DruckTest, ACancelledChooserPrintsNothingAndSaysNothing)
{
    lieferant(1, QStringLiteral("Albers"));
    openWindow();
    selectRows({1});
    clickMain("FilePrintToContainer");
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // The chooser must already be pointed at the supplier templates when it opens, whether or
        // not anything is printed afterwards.
        EXPECT_EQ(gPrint.Folder, QStringLiteral("Lieferanten/"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    const int jobs = int(sink->jobs().size());
    clickDetail("PrintPrint");
    EXPECT_EQ(int(sink->jobs().size()), jobs);
    // Cancelling is no error, so not even a message box may have been requested.
    EXPECT_TRUE(dialogs.requests().empty());
}

} // namespace
} // namespace lieferantentest
