// The voucher window on the main database and on an ODBC voucher server: the list, the
// search, new vouchers, printing (the card read back), the design gate, the export and
// deleting.
#include "FirmaFixture.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include "articles/vouchers/frmGutscheine.h"
#include "common/BelegNummern.h"
#include "common/GutscheinServer.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <ComRegistry.h>
#include <CommandBar.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <ModalDriver.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <Recordset.h>
#include <RecordingEngine.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

// Lets SQLite play the voucher server through ODBC. Where this library is not installed, SetUp
// skips the server variant of the tests, and the main database variant still runs.
const QString SqliteOdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");

// The window with the new-voucher dialog and the print answered by the test.
class GutscheineDouble : public frmGutscheine
{
public:
    using frmGutscheine::frmGutscheine;
    // One entry for each dialog or print the window asks for, in order, with the values handed
    // over, such as "ShowGutscheinDetail:Gutschein:0" or "PrintGutschein:5".
    QStringList calls;
    std::optional<double> betrag; // the dialog saves this amount, or is cancelled
    bool realDialog = false;      // the new-voucher dialog itself, driven by the test
    bool realPrint = false;       // the voucher print itself, answered by the test

protected:
    // Records the hand-over first, then takes one of three ways: the real dialog, a cancel when
    // betrag is empty, or a row written here as the dialog would leave it. The window reads the
    // result from gGutscheinDetail, so the ID and bOK have to be set before returning true.
    bool ShowGutscheinDetail() override
    {
        calls << QStringLiteral("ShowGutscheinDetail:%1:%2").arg(gGutscheinDetail.Bezeichnung).arg(gGutscheinDetail.SteuerSatz);
        if (realDialog)
            return frmGutscheine::ShowGutscheinDetail();
        if (!betrag)
            return false;
        // The row must go where the window reads its list, so the choice of connection matches
        // that of vouchers() in the fixture.
        const auto connection = gUseGutscheinServer ? gGutscheinConnection : gConnection;
        gGutscheinDetail.GutscheinID = mdlDezuzorurodu50::GetNewGutscheinID();
        connection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, PersonalName, Bezeichnung, Datum, Betrag, "
                                           "IsGesperrt, SteuerSatz) VALUES (?, ?, ?, ?, ?, 0, ?);"),
                            {gGutscheinDetail.GutscheinID, gGutscheinDetail.PersonalName, gGutscheinDetail.Bezeichnung,
                             QDate::currentDate(), *betrag, gGutscheinDetail.SteuerSatz});
        gGutscheinDetail.bOK = true;
        return true;
    }
    // Notes the voucher's number and reports success without printing, unless realPrint asks for
    // the base class.
    bool PrintGutschein(ado::Recordset &voucher) override
    {
        calls << QStringLiteral("PrintGutschein:%1").arg(voucher.Fields(QStringLiteral("GutscheinID")).Value().toInt());
        return realPrint ? frmGutscheine::PrintGutschein(voucher) : true;
    }
};

// Param: the vouchers live on the voucher server (ODBC) rather than in the main database.
class GutscheineTest : public firmatest::FirmaTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Prepares either database so that the same tests run on both. The order counts: the driver
    // and the server globals must be set before OpenGutscheinServer, and the main window is made
    // last, when the data it works with is ready.
    void SetUp() override
    {
        FirmaTest::SetUp();
        if (GetParam()) {
            // The skip leaves SetUp before gUseGutscheinServer is set. TearDown still runs after a
            // skip and then finds no server to close and empty window pointers.
            if (!QFileInfo::exists(SqliteOdbcDriver))
                GTEST_SKIP() << "no SQLite ODBC driver";
            const QString path = env.path(QStringLiteral("dbGutscheine.db"));
            createDatabase(path, QStringLiteral("CREATE TABLE tbGutscheine (GutscheinID LONG NOT NULL PRIMARY KEY, "
                                                "PersonalNr LONG, PersonalName VARCHAR(50), Bezeichnung VARCHAR(100), "
                                                "LangText MEMO, Datum DATETIME, RetoureDatum DATETIME NULL, Betrag DOUBLE NULL, "
                                                "IsGesperrt BIT DEFAULT 0, SteuerSatz DOUBLE DEFAULT 0 NOT NULL);"));
            ado::Connection::setSqlServerDriver(SqliteOdbcDriver);
            gUseGutscheinServer = true;
            gGutscheinSQLServer = QStringLiteral("localhost");
            gGutscheinSQLDatabaseName = path;
            gGutscheinSQLTrustedConnection = true;
            ASSERT_TRUE(mdlDezuzorurodu50::OpenGutscheinServer(true));
        }
        // Both variants start without vouchers, so the row counts and the list contents in the
        // tests are exact.
        vouchers().Execute(QStringLiteral("DELETE FROM tbGutscheine;"));
        // The window shows this global as its question, and the tests look for parts of it, both
        // "Einzweck Gutscheine" and the closing sentence.
        gMehrzweckGutscheinHinweis = QStringLiteral("In Ihrer Systemkonfiguration sind Einzweck Gutscheine aktiviert.\r\n\r\n"
                                                    "Möchten Sie jetzt auf Mehrzweck Gutscheine umstellen?");
        // No rights at the start; a test that needs one sets it itself. The array is global, so
        // TearDown clears it again.
        gRechte.fill(false);
        main = std::make_unique<frmMDIMain>();
    }
    // Takes things down against their dependencies: the voucher window before the main window it
    // was made with, and the server while gUseGutscheinServer still says that there is one. The
    // flag is reset last, or the next test would look for its vouchers on a closed connection.
    void TearDown() override
    {
        window.reset();
        main.reset();
        gOpos.reset();
        if (gUseGutscheinServer)
            mdlDezuzorurodu50::CloseGutscheinServer();
        gUseGutscheinServer = false;
        gRechte.fill(false);
        FirmaTest::TearDown();
    }

    // Picks the connection at each call, so the helpers and tests need no branch of their own for
    // the two variants.
    static ado::Connection &vouchers() { return gUseGutscheinServer ? *gGutscheinConnection : *gConnection; }
    // Writes a voucher past the window, with a fixed date and 19 % tax. A locked one is stored as
    // -1, not 1, as the other statements here do too.
    static void gutschein(qint32 id, double betrag, bool gesperrt = false)
    {
        vouchers().Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, PersonalName, Bezeichnung, LangText, Datum, "
                                          "Betrag, IsGesperrt, SteuerSatz) VALUES (?, 'kasse7', ?, 'Zusatz', ?, ?, ?, 19);"),
                           {id, QStringLiteral("Gutschein %1").arg(id), QDate(2026, 3, 4), betrag, gesperrt ? -1 : 0});
    }
    // The condition is pasted into the SQL text as it stands; without one, 1=1 counts every
    // voucher.
    static int count(const QString &where = QStringLiteral("1=1"))
    {
        return vouchers().Execute(QStringLiteral("SELECT COUNT(*) FROM tbGutscheine WHERE %1;").arg(where))->Fields(0).Value().toInt();
    }
    // make_unique builds the new window before the old one is released. A test that opens a second
    // time therefore resets window first, so that two of them do not exist side by side.
    GutscheineDouble &open()
    {
        window = std::make_unique<GutscheineDouble>(main.get());
        return *window;
    }
    QList<int> numbers() const
    {
        // Grid rows count from 1, so the loop runs up to and including rowCount; an empty grid
        // gives an empty list.
        QList<int> ids;
        for (int row = 1; row <= window->sevGutscheine()->rowCount(); ++row)
            ids << window->sevGutscheine()->CellValue(row, QStringLiteral("GutscheinID")).toInt();
        return ids;
    }
    // The device library's application object, as the program holds it; released in TearDown.
    static void deviceLibrary()
    {
        gOpos = platform::com::CreateObject<VyxOposDllExt::CApplication>(QStringLiteral("VyxOposDllExt.CApplication"));
        // An ASSERT leaves only this function, so the calling test goes on even when the object
        // could not be made.
        ASSERT_TRUE(gOpos);
        gOpos->setColor(gColor);
        gOpos->setConfigFileName(gFirmenPath + QStringLiteral("OposConfig.ini"));
    }
    void click(const char *tool) { window->mainToolBar_Click(window->mainToolBar()->Tools(QString::fromLatin1(tool))); }
    CaptionEdit *field(const char *name) const { return vyxtest::control<CaptionEdit>(window.get(), QString::fromLatin1(name)); }

    std::unique_ptr<frmMDIMain> main;
    std::unique_ptr<GutscheineDouble> window;
    vyxtest::ScriptedDialogs dialogs;
    vyxtest::RecordingSystem system;
};

// Starts with an empty list, where delete and print are off and a search finds nothing. Then 3, 12
// and 7 are stored out of order and must show as 12, 7, 3; the first row's amount is 12 * 1.5 =
// 18,00 €.
TEST_P(GutscheineTest, TheListIsNewestFirstAndTheSearchTakesTheNumbersDigits)
{
    open();
    EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("FileDelete"))->enabled());
    EXPECT_FALSE(vyxtest::control<QWidget>(window.get(), QStringLiteral("cmdPrint"))->isEnabled());
    field("sevGutscheinNr")->setText(QStringLiteral("1"));
    dialogs.expectMessage(QStringLiteral("Der von Ihnen gesuchte Gutschein konnte nicht gefunden werden."));
    window->cmdSearch_Click();
    window.reset();

    for (const qint32 id : {3, 12, 7})
        gutschein(id, id * 1.5);
    open();
    EXPECT_EQ(numbers(), (QList<int>{12, 7, 3}));
    EXPECT_EQ(field("sevPersonalName")->text(), QStringLiteral("kasse7"));
    EXPECT_EQ(field("sevDatum")->text(), QStringLiteral("04.03.2026"));
    EXPECT_EQ(window->sevGutscheine()->CellText(1, QStringLiteral("SteuerSatz")), QStringLiteral("19,0 %"));
    EXPECT_EQ(window->sevGutscheine()->CellText(1, QStringLiteral("Betrag")), QStringLiteral("18,00 €"));

    struct Case
    {
        const char *typed;
        int row;           // 0: not found
        const char *message;
    };
    // Only the digits count: "0007" finds voucher 7 in row 2 and "WGS3", the form printed on the
    // card, finds 3 in row 3. The last case comes after two failed searches and shows that the
    // search still moves the row.
    const Case cases[] = {
        {"0007", 2, nullptr},
        {"WGS3", 3, nullptr},
        {"  ", 0, "Sie müssen eine Nummer für den zu suchenden Gutschein eingeben."},
        {"99", 0, "Der von Ihnen gesuchte Gutschein konnte nicht gefunden werden."},
        {"0012", 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Expected before the search runs, because the message box is answered while
        // cmdSearch_Click is still working.
        if (c.message)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        field("sevGutscheinNr")->setText(QString::fromLatin1(c.typed));
        window->cmdSearch_Click();
        if (c.row) {
            EXPECT_EQ(window->sevGutscheine()->row(), c.row);
        }
    }
}

// With GS_MZ at 0 the window asks to change to multi-purpose vouchers before it makes one. No ends
// the command before the dialog; Yes goes on, and the voucher is stored with tax rate 0.
TEST_P(GutscheineTest, NewVouchersAreMultiPurposeAndOfferedForPrint)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=0;"));
    gFirmenDaten->Requery();
    gutschein(4, 10);
    open();
    dialogs.expectMessage(QStringLiteral("Gutscheinerstellung"), QStringLiteral("Möchten Sie jetzt auf Mehrzweck Gutscheine umstellen?"),
                          platform::ui::vbNo);
    click("FileNew");
    EXPECT_TRUE(window->calls.isEmpty());

    window->betrag = 25.0;
    dialogs.expectMessage(QStringLiteral("Einzweck Gutscheine"), platform::ui::vbYes);
    dialogs.expectMessage(QStringLiteral("Gutschein drucken..."), QStringLiteral("Möchten Sie Ihren Gutschein jetzt drucken?"),
                          platform::ui::vbYes);
    click("FileNew");
    // Number 5 follows the highest stored voucher, 4. The 0 in the first entry is the tax rate
    // handed to the dialog.
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("ShowGutscheinDetail:Gutschein:0"), QStringLiteral("PrintGutschein:5")}));
    EXPECT_EQ(numbers(), (QList<int>{5, 4}));
    EXPECT_EQ(window->sevGutscheine()->row(), 1);
    EXPECT_EQ(count(QStringLiteral("GutscheinID=5 AND SteuerSatz=0")), 1);

    // A locked voucher is not printed.
    vouchers().Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=-1 WHERE GutscheinID=4;"));
    click("FileRefresh");
    window->calls.clear();
    // Newest first, so row 2 is the locked voucher 4 and row 1 is voucher 5; only 5 may reach
    // PrintGutschein.
    window->sevGutscheine()->setRow(2);
    dialogs.expectMessage(QStringLiteral("Dieser Gutschein wurde bereits eingelöst und kann daher nicht gedruckt werden."));
    window->cmdPrint_Click();
    window->sevGutscheine()->setRow(1);
    window->cmdPrint_Click();
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("PrintGutschein:5")});
}

TEST_P(GutscheineTest, DeletingAsksAndTheExportWritesTheEightColumns)
{
    gutschein(1, 5);
    gutschein(2, 6, true);
    open();
    window->sevGutscheine()->setRow(2);
    // setRow moves the current row but the selection is kept apart from it, so both are set to
    // point at voucher 1 alone.
    for (int row = 1; row <= 2; ++row)
        window->sevGutscheine()->setRowSelected(row, row == 2);
    dialogs.expectMessage(QStringLiteral("Gutschein löschen..."), QStringLiteral("Möchten Sie den aktuellen Gutschein wirklich löschen?"),
                          platform::ui::vbNo);
    click("FileDelete");
    EXPECT_EQ(count(), 2);
    dialogs.expectMessage(QStringLiteral("Gutschein wirklich löschen?"), platform::ui::vbYes);
    click("FileDelete");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("GutscheinID=1")), 0);
    // Voucher 2 is still in the list, yet the detail fields must be empty after the delete instead
    // of showing the deleted voucher.
    EXPECT_TRUE(field("sevPersonalName")->text().isEmpty());

    const QString path = env.path(QStringLiteral("gutscheine.csv"));
    dialogs.expectSaveFile(path, 4);
    click("FileSave");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString header = QString::fromUtf8(file.readLine()).trimmed();
    // Seven semicolons separate eight columns. The tax rate is shown in the grid but must not be
    // among them.
    EXPECT_EQ(header.count(QLatin1Char(';')), 7) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("Nummer"))) << header.toStdString();
    EXPECT_FALSE(header.contains(QStringLiteral("St-Satz"))) << header.toStdString();
}

// Clicks the same tool twice, without and with the right, and reads from the recording engine
// whether the designer was reached.
TEST_P(GutscheineTest, TheDesignerOpensOnlyWithTheTemplateRight)
{
    gutschein(1, 5);
    // The card's vocabulary comes from the device library's voucher object.
    deviceLibrary();
    auto engine = std::make_unique<vyxtest::RecordingEngine>();
    // The main window owns the engine after the move; this reference lets the test go on reading
    // its calls.
    vyxtest::RecordingEngine &recording = *engine;
    main->replaceMainLabel(std::move(engine));
    open();
    // Without the right a dialog comes up instead of the designer. It is rejected here, as the
    // click would otherwise wait for an answer.
    vyxtest::whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    click("FilePageSetup");
    EXPECT_FALSE(recording.calls.join(QLatin1Char('\n')).contains(QStringLiteral("openDesigner")));

    // Entry 8 is the right this tool asks for; with it, the same click has to reach the template
    // Gutschein.crd.
    gRechte[8] = true;
    click("FilePageSetup");
    EXPECT_TRUE(recording.calls.join(QLatin1Char('\n')).contains(QStringLiteral("Gutschein.crd")))
        << recording.calls.join(QLatin1Char('\n')).toStdString();
}

// Uses the real dialog instead of the double's shortcut. With GS_MZ at -1 there is no question
// about changing the voucher kind, so the only message expected is the offer to print.
TEST_P(GutscheineTest, TheNewVoucherDialogStoresARedeemableTaxFreeVoucher)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=-1;"));
    gFirmenDaten->Requery();
    open();
    window->realDialog = true;
    // Registered before the click because the modal dialog blocks inside it; the amount is typed
    // in German notation and must be stored as 15.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QStringLiteral("15,00"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    dialogs.expectMessage(QStringLiteral("Möchten Sie Ihren Gutschein jetzt drucken?"), platform::ui::vbNo);
    click("FileNew");
    EXPECT_EQ(numbers(), QList<int>{1});
    // IsGesperrt=0 is what makes the voucher redeemable: a locked one counts as already redeemed.
    EXPECT_EQ(count(QStringLiteral("GutscheinID=1 AND IsGesperrt=0 AND SteuerSatz=0 AND Betrag=15")), 1);
    EXPECT_EQ(window->sevGutscheine()->CellText(1, QStringLiteral("Bezeichnung")), QStringLiteral("Gutschein"));
}

// A card printed with WGS<n> redeems by its number: once voucher n is deleted, its number is
// never given to another voucher.
TEST_P(GutscheineTest, ADeletedVouchersNumberIsNeverGivenAgain)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=-1;"));
    gFirmenDaten->Requery();
    gutschein(4, 10);
    open();
    window->realDialog = true;
    // Makes one voucher through the real dialog and declines to print it. Both answers are used up
    // by the click, so each call sets them anew.
    const auto neu = [this](const char *betrag) {
        vyxtest::whenModalOpens([betrag](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QString::fromLatin1(betrag));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        dialogs.expectMessage(QStringLiteral("Möchten Sie Ihren Gutschein jetzt drucken?"), platform::ui::vbNo);
        click("FileNew");
    };
    // The company continues above its highest voucher.
    neu("15,00");
    EXPECT_EQ(numbers(), (QList<int>{5, 4}));
    window->sevGutscheine()->setRow(1);
    window->sevGutscheine()->setRowSelected(1, true);
    dialogs.expectMessage(QStringLiteral("Gutschein wirklich löschen?"), platform::ui::vbYes);
    click("FileDelete");
    EXPECT_EQ(numbers(), QList<int>{4});
    neu("20,00");
    // After the delete the highest stored number is 4 again, yet the next voucher gets 6. The
    // numbering must therefore remember 5 and cannot rest on the rows still in the table.
    EXPECT_EQ(numbers(), (QList<int>{6, 4}));
    EXPECT_EQ(count(QStringLiteral("GutscheinID=6 AND Betrag=20")), 1);
    EXPECT_EQ(count(QStringLiteral("GutscheinID=5")), 0);
}

// Goes the whole way from FileNew to the printed card. The double still writes the voucher row,
// but realPrint sends it through the window's own print code, so two dialogs follow each other:
// the device library's choice and the engine's output choice.
TEST_P(GutscheineTest, ANewVoucherPrintsAsACardWhoseBarcodeReadsItsNumber)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=-1;"));
    gFirmenDaten->Requery();
    gutschein(4, 10);
    deviceLibrary();
    gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
    // Copies the shipped templates into the company's folder before printing; the card is printed
    // from there.
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    vyxtest::ScriptedEngineDialogs engineDialogs;

    open();
    window->betrag = 25.0;
    window->realPrint = true;
    dialogs.expectMessage(QStringLiteral("Gutschein drucken..."), QStringLiteral("Möchten Sie Ihren Gutschein jetzt drucken?"),
                          platform::ui::vbYes);
    // The device library's choice: the card on the form printer, which the engine sends to the
    // printer.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdFormular")); });
    engineDialogs.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    click("FileNew");
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("ShowGutscheinDetail:Gutschein:0"), QStringLiteral("PrintGutschein:5")}));
    ASSERT_EQ(sink.jobs().size(), 1);
    const QStringList codes = vyxtest::DecodeBarcodes(sink.jobs().last().file);
    // The barcode holds WGS and the number, the same form the window's search accepts, so scanning
    // the card for voucher 5 leads back to it.
    EXPECT_TRUE(codes.contains(QStringLiteral("CODE-128:WGS5"))) << codes.join(QLatin1Char(' ')).toStdString();
    const QString card = vyxtest::PdfPages(sink.jobs().last().file).join(QString());
    EXPECT_TRUE(card.contains(QStringLiteral("25,00"))) << card.toStdString();
}

// Runs each test twice, first with false for the main database and then with true for the voucher
// server. The name function puts the variant into the test's name, so a failure tells which of the
// two databases it happened on.
INSTANTIATE_TEST_SUITE_P(Datenbank, GutscheineTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("GutscheinServer") : std::string("Hauptdatenbank");
                         });

} // namespace
