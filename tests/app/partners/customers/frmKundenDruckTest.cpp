// The customer print queue printed through the shipped customer templates: the list with a
// copy count, the card and the address label with the customer's barcode, the PDF by mail,
// the catalogue of an empty queue and a queue pane that lacks a column.
#include "KundenWindowFixture.h"
#include "QueuePrinting.h"

#include "common/Globals.h"
#include "reports/frmPrint.h"
#include "reports/frmSendMail.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <CommandBar.h>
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

namespace kundentest {
namespace {

namespace ui = platform::ui;

// Adds the printing side to the customer window: a QueuePrinting that answers the print dialog and
// gives access to the finished jobs.
class DruckTest : public KundenWindowTest
{
protected:
    void SetUp() override
    {
        KundenWindowTest::SetUp();
        // Needs the base SetUp to have run, and is released only after the base TearDown, so it is
        // still there while the window is being taken down.
        printing = std::make_unique<vyxtest::QueuePrinting>(env.path(QStringLiteral("Drucker")));
    }
    void TearDown() override
    {
        KundenWindowTest::TearDown();
        printing.reset();
    }

    // Queues the customers through the window (grid order) and shows the queue.
    void queue(const QList<qint32> &numbers)
    {
        selectRows(numbers);
        clickMain("FilePrintToContainer");
        // Queuing switches the lower pane to the queue by itself. The Print tools clicked
        // afterwards belong to that view, so a test can't go on sensibly without it.
        ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("DruckContainer"));
    }

    std::unique_ptr<vyxtest::QueuePrinting> printing;
};

TEST_F(DruckTest, TheListPrintsEachQueuedCustomerAsOftenAsItsCount)
{
    kunde(30001, QStringLiteral("Albers"));
    kunde(30002, QStringLiteral("Berger"));
    kunde(30003, QStringLiteral("Conrad"));
    // Dorn is never queued. His name is in the search pattern as well, so a customer printed by
    // mistake would show in the order.
    kunde(30004, QStringLiteral("Dorn"));
    openWindow();
    queue({30001, 30002, 30003});
    // Queuing writes a count of 1, so the 3 is set directly in the table. The pane still holds the
    // old value until PrintRefresh reads it again.
    gConnection->Execute(QStringLiteral("UPDATE tbKundenPrintContainer SET Anzahl=3 WHERE KundenNr=30002;"));
    clickDetail("PrintRefresh");

    // Template and button are chosen before the click, because the print dialog opens and closes
    // within it.
    printing->choose(QStringLiteral("Kundenliste.lst"), QStringLiteral("cmdPrint"));
    const int jobs = printing->jobs();
    clickDetail("PrintPrint");
    ASSERT_EQ(printing->jobs(), jobs + 1);
    const QString text = printing->lastPrintText();
    QStringList order;
    const QRegularExpression name(QStringLiteral("(Albers|Berger|Conrad|Dorn), Vor"));
    // Collects the surnames in printing order, repeats included. The counts 1, 3 and 1 give five
    // entries with Berger three times in a row.
    for (auto it = name.globalMatch(text); it.hasNext();)
        order << it.next().captured(1);
    EXPECT_EQ(order, (QStringList{"Albers", "Berger", "Berger", "Berger", "Conrad"})) << text.toStdString();
}

TEST_F(DruckTest, TheCardAndTheAddressLabelCarryTheCustomerBarcode)
{
    kunde(30045, QStringLiteral("Musterfrau"));
    openWindow();
    queue({30045});
    for (const QString &vorlage : {QStringLiteral("Kundenkarte.crd"), QStringLiteral("Adressetikett.lbl")}) {
        SCOPED_TRACE(vorlage.toStdString());
        // The templates are the real files from the forms folder; a missing one fails here by name
        // and not later as a job that never came.
        ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Kunden/") + vorlage));
        printing->choose(vorlage, QStringLiteral("cmdPrint"));
        const int jobs = printing->jobs();
        clickDetail("PrintPrint");
        ASSERT_EQ(printing->jobs(), jobs + 1);
        // The barcode is decoded from the finished job, so the check covers what was really drawn.
        // Its text is "KD" and the customer number: 30045 gives KD30045.
        const QStringList codes = vyxtest::DecodeBarcodes(printing->lastJobFile());
        EXPECT_TRUE(codes.contains(QStringLiteral("CODE-128:KD30045"))) << codes.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(printing->lastPrintText().contains(QStringLiteral("Musterfrau"))) << printing->lastPrintText().toStdString();
    }
}

TEST_F(DruckTest, TheMailOutputSendsThePdfOfTheTemplate)
{
    kunde(30001, QStringLiteral("Albers"));
    openWindow();
    queue({30001});
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    // The mail settings must point to the local server before the click, since the message is sent
    // within it.
    vyxtest::QueuePrinting::useMailServer(server, QStringLiteral("chef@sonnenschein.de"));
    // Filled in while the mail dialog is handled during the click, so it is declared out here and
    // read only afterwards.
    SendMailRecord given;
    printing->mail(QStringLiteral("Kundenliste.lst"), given);
    clickDetail("PrintPrint");
    // The subject is the template's name without its extension, and the PDF is named after it too.
    EXPECT_EQ(given.Subject, QStringLiteral("Kundenliste"));
    EXPECT_EQ(given.MailTo, QStringLiteral("chef@sonnenschein.de"));
    const QString pdf = gPDFPath + QStringLiteral("Kundenliste.PDF");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(vyxtest::PdfPages(pdf).join(QString()).contains(QStringLiteral("Albers, Vor")));
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::LoopbackSmtpServer::Delivery delivery = server.deliveries().front();
    EXPECT_EQ(delivery.recipients, QStringList{"chef@sonnenschein.de"});
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(delivery.data);
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments.front().first, QStringLiteral("Kundenliste.PDF"));
    // A PDF file starts with "%PDF", so this shows that the attachment arrived decoded and with
    // its content, not just with the right name.
    EXPECT_TRUE(mail.attachments.front().second.startsWith("%PDF"));
}

TEST_F(DruckTest, AnEmptyQueueDeclaresEveryNameWithTheBarcodeKD0)
{
    kunde(30001, QStringLiteral("Albers"));
    openWindow();
    clickMain("ViewPrintContainer");
    auto engine = std::make_unique<vyxtest::RecordingEngine>();
    // The reference is taken before the engine is moved away. From then on main owns it, and the
    // reference holds only as long as main keeps this engine.
    vyxtest::RecordingEngine &recording = *engine;
    main->replaceMainLabel(std::move(engine));
    ASSERT_TRUE(window->DefineVarList());
    // The engine records other calls as well; only the declarations are counted here.
    const QStringList declared =
        recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    EXPECT_EQ(declared.size(), 51) << declared.join(QLatin1Char('\n')).toStdString();
    // The barcode is declared last. Without a customer the number counts as 0, which gives "KD0",
    // while the birthday below is declared with an empty value.
    EXPECT_EQ(declared.last(), QStringLiteral("declareVariable(KundenBarcode, KD0, 0x4000000c)"));
    EXPECT_TRUE(declared.contains(QStringLiteral("declareVariable(Geburtstag, , 0x10000000)")));

    // A queued customer's birthday goes as "dd.mm.yyyy" (without one the card above prints).
    gConnection->Execute(QStringLiteral("UPDATE tbKunden SET Geburtstag=? WHERE KundenNr=30001;"), {QDate(1980, 4, 3)});
    clickMain("ViewRefresh");
    queue({30001});
    // Drops what was recorded for the empty queue, so the check below sees only the calls of
    // DefineFieldList. The date 3 April 1980 has to arrive as "03.04.1980", day first and with
    // leading zeros.
    recording.calls.clear();
    ASSERT_TRUE(window->DefineFieldList());
    EXPECT_TRUE(recording.calls.contains(QStringLiteral("declareField(Geburtstag, 03.04.1980, 0x10000000)")))
        << recording.calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DruckTest, AQueueWithoutAColumnOfTheCatalogueGivesNoJob)
{
    kunde(30001, QStringLiteral("Albers"));
    // The column is taken out of the settings before the window opens, so the queue pane is built
    // without it while printing still asks for it.
    gSettingsConnection->Execute(QStringLiteral("DELETE FROM tbFieldsKundenPrintContainer WHERE FieldName='Telefon2';"));
    openWindow();
    queue({30001});
    printing->choose(QStringLiteral("Kundenliste.lst"), QStringLiteral("cmdPreview"));
    dialogs.expectMessage(QStringLiteral("für den Druck nötigen Variablen nicht erstellen"));
    const int jobs = printing->jobs();
    clickDetail("PrintPrint");
    // The template was chosen and the print started, yet no job may come out: the message ends it
    // before anything is printed.
    EXPECT_EQ(printing->jobs(), jobs);
}

} // namespace
} // namespace kundentest
