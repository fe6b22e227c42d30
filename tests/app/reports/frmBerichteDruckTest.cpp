// The report window's printing: the catalogue on a recording engine, the printout through a
// report template to PDF and by mail to a loopback server, the missing-template question and
// the auto-preview.
#include "BerichteWindowFixture.h"
#include "ModalDriver.h"
#include "PrintTestSupport.h"
#include "RecordingEngine.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmSendMail.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <LoopbackSmtpServer.h>
#include <PrintConstants.h>
#include <Template.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace berichtetest {
namespace {

using print::Constants::ModePreview;

// Sets up a company whose report KUNDEN yields two rows chosen for their values: Anna has
// something in each column, Bert has NULL as discount and birthday.
class DruckTest : public BerichteWindowTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the paths and the connection used below belong to the
        // company it makes.
        BerichteWindowTest::SetUp();
        gPDFPath = gFirmenPath + QStringLiteral("PDF/");
        QDir().mkpath(gPDFPath);
        // The telephone has a value and the fax is NULL, so one run shows a label prefix both with
        // and without something to stand before.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Laden Sonnenschein', Telefon='0421 1', "
                                            "Telefax=NULL;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
        gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Rabatt, IsGesperrt, Geburtstag) VALUES "
                                            "(1, 'Anna', 2.5, -1, '2024-03-01'), (2, 'Bert', NULL, 0, NULL);"));
        bericht(QStringLiteral("KUNDEN"),
                QStringLiteral("SELECT Name, Rabatt, IsGesperrt, Geburtstag FROM tbKunden ORDER BY KundenNr"));
    }

    void TearDown() override
    {
        // These globals outlive a test, so a recipient or mail text left here would turn up in the
        // next one.
        gSendMail = SendMailRecord{};
        gBerichtToEMail.clear();
        BerichteWindowTest::TearDown();
    }

    // The main window takes ownership of the engine, and the raw pointer stays usable as long as
    // the window keeps it. Call it after the main window exists and before the action whose calls
    // are to be recorded.
    vyxtest::RecordingEngine *recording()
    {
        auto engine = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine *raw = engine.get();
        main->replaceMainLabel(std::move(engine));
        return raw;
    }

    // The report's list template: title, company name, telephone and fax above a table of the
    // four result columns.
    void writeTemplate()
    {
        using namespace print;
        Template t = NewTemplate(TemplateKind::List);
        const char *objects[] = {"Titel: {Titel}", "{Firmendaten.Firmenname1}", "[{Firmendaten.Telefon}]",
                                 "[{Firmendaten.Telefax}]"};
        // The four objects sit at 10, 19, 28 and 37, so the last one ends at 45, clear of the
        // table that begins at 60.
        int y = 10;
        for (const char *text : objects) {
            TemplateObject o;
            // Takes five characters after the first, which gives "itel:" for the title. The names
            // are not unique: telephone and fax both become "{Firm".
            o.name = QString::fromLatin1(text).mid(1, 5);
            o.x = 15;
            o.y = y;
            o.width = 150;
            o.height = 8;
            o.text = QString::fromUtf8(text);
            t.objects.push_back(o);
            y += 9;
        }
        TableSpec &tb = t.table;
        tb.x = 15;
        tb.y = 60;
        tb.width = 170;
        tb.height = 150;
        // The column widths add up to the 170 of the table.
        tb.columns = {{QStringLiteral("Name"), 50, Align::Left},
                      {QStringLiteral("Rabatt"), 40, Align::Right},
                      {QStringLiteral("IsGesperrt"), 40, Align::Left},
                      {QStringLiteral("Geburtstag"), 40, Align::Left}};
        TableRow line;
        line.name = QStringLiteral("Zeile");
        // The angle brackets, like the square ones around telephone and fax, keep the borders of a
        // value visible in the extracted text, so that an empty or zero value can be told from a
        // lost one.
        line.cells = {TableCell{QStringLiteral("{Name}")}, TableCell{QStringLiteral("<{Rabatt}>")},
                      TableCell{QStringLiteral("{IsGesperrt}")}, TableCell{QStringLiteral("{Geburtstag}")}};
        line.minHeight = 8;
        tb.lines = {line};
        QDir().mkpath(gFormularPath + QStringLiteral("Berichte"));
        QString error;
        // A failed assertion leaves just this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_TRUE(SaveTemplateFile(gFormularPath + QStringLiteral("Berichte/KUNDEN.lst"), t, &error))
            << error.toStdString();
    }

    void run()
    {
        openWindow();
        click("FileRun");
        ASSERT_EQ(window->sevResult()->rowCount(), 2);
    }
};

// Works on the declared values alone, with no template file and no job.
TEST_F(DruckTest, TheCatalogueDeclaresTheCompanyTheTitleAndOneFieldPerColumn)
{
    run();
    vyxtest::RecordingEngine *engine = recording();
    // A second catalogue starts afresh: the engine is cleared first.
    ASSERT_TRUE(window->DefineFieldList());
    // Drops the record of the first catalogue, so that the positions checked below count from the
    // start of the second.
    engine->calls.clear();
    ASSERT_TRUE(window->DefineFieldList());
    EXPECT_EQ(engine->calls.mid(0, 2), (QStringList{QStringLiteral("clearVariables()"), QStringLiteral("clearFields()")}));
    const QStringList decl = engine->declarations();
    const QStringList variables = decl.filter(QStringLiteral("declareVariable("));
    // The company block comes first and the title last, which leaves sixteen company variables.
    ASSERT_EQ(variables.size(), 17) << decl.join(u'\n').toStdString();
    EXPECT_EQ(variables.first(), QStringLiteral("declareVariable(Firmendaten.Firmenname1, Laden Sonnenschein, 0x10000000)"));
    EXPECT_TRUE(variables.contains(QStringLiteral("declareVariable(Firmendaten.Telefon, Tel. 0421 1, 0x10000000)")));
    // A prefix only before a value.
    EXPECT_TRUE(variables.contains(QStringLiteral("declareVariable(Firmendaten.Telefax, , 0x10000000)")));
    EXPECT_EQ(variables.last(), QStringLiteral("declareVariable(Titel, KUNDEN, 0x10000000)"));
    // The sample values are those of the first row. The discount 2.5 is written with a decimal
    // comma, the stored -1 becomes "Wahr", and the date is turned into German order and declared
    // with the same type as the name.
    EXPECT_EQ(decl.filter(QStringLiteral("declareField(")),
              (QStringList{QStringLiteral("declareField(Name, Anna, 0x10000000)"),
                           QStringLiteral("declareField(Rabatt, 2,5, 0x08000000)"),
                           QStringLiteral("declareField(IsGesperrt, Wahr, 0x02000000)"),
                           QStringLiteral("declareField(Geburtstag, 01.03.2024, 0x10000000)")}));
}

TEST_F(DruckTest, TheMailedPrintoutCarriesTitleCompanyAndEveryKindOfValue)
{
    writeTemplate();
    // The server listens inside the test process on a port known only once it runs, so the mail
    // settings can be written only after it has been made.
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    for (const auto &[key, value] : {std::pair{"Server", QStringLiteral("127.0.0.1")},
                                     {"Port", QString::number(server.port())}, {"TLS", QStringLiteral("0")},
                                     {"EMail", QStringLiteral("laden@sonnenschein.de")}})
        gSystem->WriteProfileString(QStringLiteral("SerienMail"), QString::fromLatin1(key), value,
                                    gFirmenPath + QStringLiteral("config.ini"));
    // Becomes the recipient of the mail and has to be set before the mail command is chosen.
    gBerichtToEMail = QStringLiteral("chef@sonnenschein.de");
    run();
    SendMailRecord given;
    // Must be registered before the click, because the click does not return until the modal mail
    // window has closed. The record is copied at that moment, before sending can change it.
    vyxtest::whenModalOpens([&given](QWidget *mail) {
        given = gSendMail;
        vyxtest::click(mail, QStringLiteral("cmdSend"));
    });
    click("FileEMail");
    EXPECT_EQ(given.Title, QStringLiteral("Bericht senden..."));
    EXPECT_EQ(given.Subject, QStringLiteral("KUNDEN"));
    const QString pdf = gPDFPath + QStringLiteral("KUNDEN.PDF");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // Text taken from a PDF may hold ligatures as single characters; the compatibility form splits
    // them, so that a plain search finds the words.
    const QString text = vyxtest::PdfPages(pdf).join(QString()).normalized(QString::NormalizationForm_KC);
    // "[]" is the fax without value or prefix, and "<0>" is Bert's discount, where NULL prints as
    // zero.
    for (const char *part : {"Titel: KUNDEN", "Laden Sonnenschein", "[Tel. 0421 1]", "[]", "Anna", "<2,5>", "<0>",
                             "01.03.2024", "Bert"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Fax."))) << text.toStdString();
    // Stops here if nothing arrived, since the next line takes the first delivery.
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(server.deliveries().front().data);
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments.front().first, QStringLiteral("KUNDEN.PDF"));
}

// Leaves out writeTemplate, so the print command finds no template for KUNDEN and has to ask.
TEST_F(DruckTest, AMissingTemplateOffersTheDesigner)
{
    run();
    vyxtest::RecordingEngine *engine = recording();
    const QString question = QStringLiteral("Das System konnte die benötigte Druckvorlage nicht finden.");
    // With No the engine is not touched, not even for declarations.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), question, platform::ui::vbNo);
    click("FilePrint");
    EXPECT_TRUE(engine->calls.isEmpty());

    // Yes opens the designer; left without saving, nothing prints and nothing more is said.
    gRechte[Rechte::VorlagenEdit] = true;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), question, platform::ui::vbYes);
    click("FilePrint");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("openDesigner(")).size(), 1);
    // The filter text also matches startJobWithBox, so neither kind of start can slip through.
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
}

TEST_F(DruckTest, TheAutoPreviewFollowsARunWithRows)
{
    writeTemplate();
    // Both the engine and the switch have to be in place before run(), because the preview follows
    // from the run itself and no print command is clicked.
    vyxtest::RecordingEngine *engine = recording();
    gReportAutoPreview = true;
    run();
    const QStringList starts = engine->jobCalls().filter(QStringLiteral("startJobWithBox("));
    ASSERT_EQ(starts.size(), 1);
    // The mode stands between the template path and a further argument, hence the comma on either
    // side of it.
    EXPECT_TRUE(starts.front().contains(QStringLiteral(", %1, ").arg(ModePreview))) << starts.front().toStdString();
}

} // namespace
} // namespace berichtetest
