// Printing the goods receipt's list through the shipped template, on a company made by the
// program's own code with the main window's engine.
#include "PrintFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "stock/goodsreceipt/frmArtikelWarenEingang.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <LoopbackSmtpServer.h>
#include <DialogSeam.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <Recordset.h>

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using print::Constants::DestinationPreview;
using print::Constants::DestinationPrinter;

// Extends the print fixture with one article and the goods-receipt window. The window is empty
// until lines() has run, so a test calls lines() first and only then touches the window.
class WarenEingangDruckTest : public outputtest::PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, VEEinheit, VEMenge, IstBestand) "
                                            "VALUES ('4000000000017', 'Saft', 'Karton', 6, 10);"));
    }
    // The window was given a raw pointer to the main window, so it is destroyed before the base
    // fixture takes down what it set up.
    void TearDown() override
    {
        window.reset();
        PrintTest::TearDown();
    }
    // Stores count unposted lines of station KASSE9 and then opens the window on them. Line i has
    // quantity i, so a line can be told by its quantity as well as by its text.
    void lines(int count)
    {
        for (int i = 1; i <= count; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, "
                                                "Einheit, IstBestand, IsVerbucht, EingangDatum) VALUES ('KASSE9', ?, ?, "
                                                "?, 'Karton', 10, 0, ?);"),
                                 {QStringLiteral("40000%1").arg(i, 8, 10, QLatin1Char('0')),
                                  QStringLiteral("Position %1 Ende").arg(i, 2, 10, QLatin1Char('0')), i,
                                  QDate(2026, 3, 2)});
        // Built after the inserts, so that the rows are already stored when the window opens.
        window = std::make_unique<frmArtikelWarenEingang>(main.get());
    }
    std::unique_ptr<frmArtikelWarenEingang> window;
};

TEST_F(WarenEingangDruckTest, TheCatalogueHoldsTheCompanyBlockAndTheSixFields)
{
    lines(2);
    vyxtest::RecordingEngine &engine = recording();
    ASSERT_TRUE(window->DefineFieldList());
    QStringList declared = engine.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    // 16 company variables and 6 list fields make 22. The assertion stops the test here on another
    // count, because the indexes below reach up to 15 and the rest is cut off at 16.
    ASSERT_EQ(declared.size(), 22) << declared.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(declared[0].startsWith(QStringLiteral("declareVariable(Firmendaten.Firmenname1, Feinkost Sonnenschein")));
    EXPECT_TRUE(declared[15].startsWith(QStringLiteral("declareVariable(Firmendaten.UstID")));
    // The sample values are those of the first line: i = 1 gives the EAN ending in 1, "Position 01
    // Ende" and quantity 1, and the date 2026-03-02 is declared as the German text 02.03.2026.
    EXPECT_EQ(declared.mid(16), (QStringList{
                                    "declareField(EAN, 4000000000001, 0x10000000)",
                                    "declareField(Artikelname, Position 01 Ende, 0x10000000)",
                                    "declareField(Menge, 1, 0x08000000)",
                                    "declareField(Einheit, Karton, 0x10000000)",
                                    "declareField(Bestand, 10, 0x08000000)",
                                    "declareField(Eingang, 02.03.2026, 0x10000000)",
                                }));
    // The value has to begin with the dialling code itself, so a label in front of the number
    // would fail here.
    EXPECT_EQ(outputtest::Declared(engine, QStringLiteral("Firmendaten.Telefon")).left(4), QStringLiteral("0561"))
        << "no labels";
}

// 40 lines over several pages: each printed once; the company and every line in the PDF text.
TEST_F(WarenEingangDruckTest, TheShippedTemplatePrintsEveryLineOnce)
{
    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("WarenEingang.lst")));
    lines(40);
    // The answer for the output dialog is laid down before PrintResult(0), which asks for the
    // destination while it runs.
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    window->PrintResult(0);
    const QString text = lastPrintText();
    EXPECT_TRUE(text.contains(QStringLiteral("Feinkost Sonnenschein"))) << text.toStdString();
    // This text needs a second page, so the 40 lines are known to have crossed a page break.
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2 von"))) << text.toStdString();
    for (int i = 1; i <= 40; ++i) {
        // Two digits and the closing word keep one line's text from being found inside another's.
        // Without them "Position 1" would also be counted in "Position 10" to "Position 19".
        const QString line = QStringLiteral("Position %1 Ende").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(text.count(line), 1) << line.toStdString();
    }
}

TEST_F(WarenEingangDruckTest, TheProgressCountsTheLines)
{
    lines(8);
    vyxtest::RecordingEngine &engine = recording();
    window->PrintResult(1);
    EXPECT_TRUE(engine.calls.contains(QStringLiteral(
        "setProgressText(Datensatz 3 von 8 wird gedruckt. Bitte haben Sie einen Moment Geduld., 38)")))
        << engine.calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WarenEingangDruckTest, TheDesignerAsksForTheRightFirst)
{
    lines(1);
    gRechte[Rechte::VorlagenEdit] = false;
    // The handler is set before PageSetup() because the modal dialog holds up that call until it
    // is closed. Cancelling leaves the right missing.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    int designed = 0;
    // The counter stands in for the designer in both halves of the test: 0 after the refused call,
    // 1 after the permitted one.
    windows.designer = [&](print::DesignerRequest &) { ++designed; };
    window->PageSetup();
    EXPECT_EQ(designed, 0);
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Vorlagen bearbeiten..."));

    // With the right granted no handler is waiting for a dialog, and the designer is reached
    // directly.
    gRechte[Rechte::VorlagenEdit] = true;
    window->PageSetup();
    EXPECT_EQ(designed, 1);
}

// Mode 2: the mail dialog with the subject of the day, then the PDF "Wareneingang_yyyymmdd.PDF"
// to the loopback server; a cancelled mail dialog prints nothing.
TEST_F(WarenEingangDruckTest, TheListGoesByMailAsPdf)
{
    lines(3);
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    const QString config = gFirmenPath + QStringLiteral("config.ini");
    // The server's port is known only once it runs, so the mail settings are written after it was
    // made and before the first PrintResult(2).
    for (const auto &[key, value] : {std::pair{"Server", QStringLiteral("127.0.0.1")},
                                     {"Port", QString::number(server.port())}, {"TLS", QStringLiteral("0")},
                                     {"EMail", QStringLiteral("laden@sonnenschein.de")}})
        gSystem->WriteProfileString(QStringLiteral("SerienMail"), QString::fromLatin1(key), value, config);
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    window->PrintResult(2);
    EXPECT_TRUE(server.deliveries().empty());

    SendMailRecord given;
    // The subject and title are copied from gSendMail while the dialog is open, before the click
    // on send ends it.
    vyxtest::whenModalOpens([&given](QWidget *dialog) {
        given = gSendMail;
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevTo"))
            ->setText(QStringLiteral("grosshandel@example.de"));
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    window->PrintResult(2);
    EXPECT_EQ(given.Title, QStringLiteral("Bericht senden..."));
    EXPECT_EQ(given.Subject, QStringLiteral("Wareneingang ") + heute);
    // One delivery after two calls: the cancelled one added nothing. The assertion also protects
    // the access to front() below.
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(server.deliveries().front().data);
    EXPECT_EQ(mail.header(QStringLiteral("Subject")), QStringLiteral("Wareneingang ") + heute);
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments.front().first,
              QStringLiteral("Wareneingang_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                  QStringLiteral(".PDF"));
    // A PDF file begins with these four characters, so the attachment is checked by its content
    // and not just by its name.
    EXPECT_TRUE(mail.attachments.front().second.startsWith("%PDF"));
}

// The preview chosen in the output dialog ends in the preview, like mode 1.
TEST_F(WarenEingangDruckTest, ThePreviewChosenInTheOutputDialogShowsThePreview)
{
    lines(2);
    vyxtest::RecordingEngine &engine = recording();
    // The recording engine itself is given the preview as destination here, in place of an answer
    // through the windows object.
    engine.destination = DestinationPreview;
    window->PrintResult(0);
    EXPECT_TRUE(engine.calls.join(QLatin1Char('\n')).contains(QStringLiteral("showPreview")))
        << engine.calls.join(QLatin1Char('\n')).toStdString();
}

} // namespace
