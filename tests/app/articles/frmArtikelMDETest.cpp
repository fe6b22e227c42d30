// Labels queued from the mobile capture device: the article window's tool runs the add-in
// against a scanner on a pseudo-terminal and shows the print queue with the new rows.
#include "ArtikelWindowFixture.h"
#include "ScannerSimulator.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <DruckAuftragTask.h>
#include <ModalDriver.h>
#include <PseudoTerminal.h>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

// The test takes the add-in away and puts it back under this id, so it has to be the id that the
// window's tool looks up.
const QString ProgId = QStringLiteral("VyxMDEDaten.CDruckAuftrag");
const QString Success = QStringLiteral("Ihre Daten wurden erfolgreich vom MDE Gerät abgerufen.");

// The device side is a pseudo-terminal registered as port 3. The tool runs against it with the
// add-in absent, with a scanner answering, and with a file in place of the device.
class LabelsFromDeviceTest : public ArtikelWindowTest
{
protected:
    // The base set-up comes first because the articles and settings go into what it prepares. The
    // stored port has to be the number the line is registered as. The suppliers' pane is chosen so
    // that a later change to the queue can be seen.
    void SetUp() override
    {
        ArtikelWindowTest::SetUp();
        artikel(QStringLiteral("4000000000017"), QStringLiteral("Getränke"));
        artikel(QStringLiteral("4000000000024"), QStringLiteral("Backwaren"));
        line.registerAs(3);
        setConfig(QStringLiteral("MDEKonfig"), QStringLiteral("Port"), QStringLiteral("3"));
        setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"), QStringLiteral("Lieferant"));
    }
    // The test leaves a factory behind that refers to its local job, so a plain one replaces it
    // here. This runs after a failed assertion too, even when the id was unregistered at that
    // moment.
    void TearDown() override
    {
        platform::com::RegisterClass(ProgId, [] { return std::make_shared<VyxMDEDaten::DruckAuftragTask>(); });
        ArtikelWindowTest::TearDown();
    }
    // Rows are counted for this computer's name only, as the queue table holds a machine for each
    // row.
    int queued() { return count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer WHERE Maschine=?;"), {gSystem->ComputerName()}); }

    vyxtest::PseudoTerminal line;
};

TEST_F(LabelsFromDeviceTest, ScannedArticlesAreQueuedAndTheQueueShown)
{
    openWindow();
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("Lieferant"));

    // Without the add-in: the warning, and the pane stays.
    platform::com::UnregisterClass(ProgId);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\r\n\r\n"
                                         "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                          platform::ui::vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("ExtraPrintEtikettFromMDE"));
    // Nothing pending means the expected warning was really shown, not just that no other message
    // came.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(window->sevDetail()->tag(), QStringLiteral("Lieferant"));

    std::shared_ptr<VyxMDEDaten::DruckAuftragTask> job;
    // The factory keeps a second reference to the object it hands out, so the test can still
    // inspect the add-in after the tool has finished with it.
    platform::com::RegisterClass(ProgId, [&job] { return job = std::make_shared<VyxMDEDaten::DruckAuftragTask>(); });
    // Three scans are sent, and 4999 is not among the two articles from the set-up. That gives one
    // unknown article in the message and two rows in the queue.
    mdetest::ScannerSimulator scanner(line, {"ACK\r", mdetest::ScannerSimulator::dataLine("4000000000017;2;24.12.2008;14:05:30"),
                                             mdetest::ScannerSimulator::dataLine("4999;1;24.12.2008;14:05:31"),
                                             mdetest::ScannerSimulator::dataLine("4000000000024;3;24.12.2008;14:05:32"),
                                             "OVER\r"});
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden."), platform::ui::vbOK);
    // The handler is armed before the click because the click does not return until the modal
    // dialog has closed.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::click(dialog, QStringLiteral("cmdDatenTransfer"));
        auto *info = vyxtest::control<QLabel>(dialog, QStringLiteral("lblInfo0"));
        // Waiting this way keeps events running during the transfer. It ends as soon as the text
        // appears and gives up after 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([info] { return info->text() == Success; }, 20000)) << info->text().toStdString();
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    window->mainToolBar()->ClickTool(QStringLiteral("ExtraPrintEtikettFromMDE"));
    EXPECT_EQ(dialogs.pending(), 0u);
    // The add-in drew with the program's colours and knew its VAT rates.
    ASSERT_TRUE(job);
    EXPECT_EQ(job->Color()->BackColor(), gColor->BackColor());
    EXPECT_EQ(job->Color()->TitleBackColor(), gColor->TitleBackColor());
    EXPECT_EQ(job->Color()->SevBorderStyle(), 3);
    EXPECT_EQ(job->Color()->FullSteuerSatz(), gFullSteuerSatz);
    EXPECT_EQ(job->Color()->HalfSteuerSatz(), gHalfSteuerSatz);
    EXPECT_EQ(scanner.acks(), 4);
    // The scanned quantities 2 and 3 do not multiply the rows: each known article adds one.
    EXPECT_EQ(queued(), 2);
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("DruckContainer"));
    EXPECT_EQ(window->sevDetail()->rowCount(), 2);

    // With the queue shown it is read again; all known: only the request to refresh.
    env.writeFile(QStringLiteral("scan.txt"), "4000000000024;1;;\r\n");
    // The file holds one scan in the same form as the device's lines, with date and time left
    // empty.
    dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")))
        .expectMessage(QStringLiteral("Systemmeldung... "), QStringLiteral("Aktualisieren Sie Ihre Ansicht des Druckauftrages."),
                       platform::ui::vbOK);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
    window->mainToolBar()->ClickTool(QStringLiteral("ExtraPrintEtikettFromMDE"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(window->sevDetail()->tag(), QStringLiteral("DruckContainer"));
    // Article 4000000000024 was queued before, yet the new scan gets a row of its own: 2 + 1 = 3.
    EXPECT_EQ(window->sevDetail()->rowCount(), 3);
}

} // namespace
} // namespace artikeltest
