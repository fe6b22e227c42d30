/*
 * Prints vouchers through PrintGutschein, which first asks for the output: none, the receipt
 * printer or the card form. The answers are prepared before the call, because the dialogs open
 * while it runs: choose() clicks the button, windows answers the engine's output dialog and
 * dialogs takes the messages. The result is then read from the return value, the jobs in the sink,
 * the previews and the text and barcode of the printed card. A throwing engine covers the error
 * path.
 */
#include "ModalDriver.h"
#include "PrintFixture.h"

#include "common/Globals.h"
#include "output/GutscheinPrint.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <Error.h>
#include <PrintConstants.h>
#include <Recordset.h>

using namespace outputtest;
using namespace print::Constants;

namespace {

// An engine that declares nothing and fails every job's start with a run-time error.
class ThrowingEngine final : public print::ReportEngine
{
public:
    void clearVariables() override {}
    void clearFields() override {}
    int declareVariable(const QString &, const QString &, int) override { return 0; }
    int declareField(const QString &, const QString &, int) override { return 0; }
    int declarePicture(const QString &, const QImage &) override { return 0; }
    int openDesigner(QWidget *, const QString &, int, const QString &) override { return 0; }
    int setTemplatePrinter(int, const QString &, const QString &) override { return 0; }
    // The other members report success with 0, so a print gets as far as this call before it
    // fails.
    int startJob(int, const QString &, int) override
    {
        throw platform::Error(5, QStringLiteral("ReportEngine"), QStringLiteral("Ungültiger Prozeduraufruf"));
    }
    // Goes through startJob, so the error is raised whichever way the job is started.
    int startJobWithBox(int kind, const QString &path, int mode, int, QWidget *, const QString &) override
    {
        return startJob(kind, path, mode);
    }
    int chooseOutput(QWidget *, const QString &) override { return 0; }
    int setExportOption(int, const QString &, const QString &, const QString &) override { return 0; }
    int setJobOptionText(int, const QString &) override { return 0; }
    int getJobOption(int) override { return DestinationPrinter; }
    int printPage() override { return 0; }
    int printLine() override { return 0; }
    int setProgressText(const QString &, int) override { return 0; }
    int abortJob() override { return 0; }
    int endJob(int) override { return 0; }
    int showPreview(const QString &, const QString &, QWidget *) override { return 0; }
    int deletePreview(const QString &, const QString &) override { return 0; }
    void setEngineSwitch(bool) override {}
    bool engineSwitch() const override { return false; }
    QString lastError() const override { return QString(); }
};

class GutscheinPrintTest : public PrintTest
{
protected:
    // The device library's output dialog answered with the button of that name.
    static void choose(const char *button)
    {
        // Only registers the click. It happens once the modal dialog is open, so choose() must
        // come before the print that opens it.
        vyxtest::whenModalOpens([button](QWidget *dialog) { vyxtest::click(dialog, QString::fromLatin1(button)); });
    }

    // Writes the type to the device library's configuration file and loads it again, as the value
    // in the file alone does not change the settings already in memory.
    void printerType(const QString &type)
    {
        gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"), type, gOpos->ConfigFileName());
        gOpos->LoadConfig();
    }

    // Incremented before use, so the first voucher of a test gets number 17.
    qint32 nextID = 16;
};

} // namespace

TEST_F(GutscheinPrintTest, EachOutputAndItsResult)
{
    struct Case
    {
        const char *name;
        const char *button;
        const char *type;
        // False names a template file that does not exist, which makes the receipt printer fail
        // although it is set up.
        bool deviceTemplate;
        int engineAnswer;   // the engine's output dialog: -1 cancelled, else the destination
        const char *message;
        bool result;
        int sinkJobs;
        int previews;
    };
    const char *winPrinter = "Installierter Windows Drucker";
    // A cancelled dialog gives false without a message; a printer that is missing or fails gives
    // false with one. The last row shows that the card does not depend on the receipt printer: it
    // prints although that is "Deaktiviert".
    const Case cases[] = {
        {"no print", "cmdCancel", winPrinter, true, 0, nullptr, false, 0, 0},
        {"receipt printer", "cmdBON", winPrinter, true, 0, nullptr, true, 1, 0},
        {"receipt printer not set up", "cmdBON", "Deaktiviert", true, 0, "da kein Drucker ausgewählt wurde", false, 0, 0},
        {"receipt printer failing", "cmdBON", winPrinter, false, 0, "Das System konnte die Druckvorlage", false, 0, 0},
        {"card, output dialog cancelled", "cmdFormular", winPrinter, true, -1, nullptr, false, 0, 0},
        {"card to the preview", "cmdFormular", winPrinter, true, DestinationPreview, nullptr, true, 0, 1},
        {"card to the printer", "cmdFormular", "Deaktiviert", true, DestinationPrinter, nullptr, true, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printerType(QString::fromLatin1(c.type));
        gOpos->Printer()->setTemplateFilename_Gutschein(
            gFormularPath + (c.deviceTemplate ? QStringLiteral("Gutschein_WinPrinter.crd") : QStringLiteral("fehlt.crd")));
        if (c.message)
            dialogs.expectMessage(QString::fromUtf8(c.message), platform::ui::vbOK);
        // Only the card form asks for the engine's output destination, so only its rows prepare an
        // answer.
        if (QLatin1String(c.button) == QLatin1String("cmdFormular")) {
            if (c.engineAnswer < 0)
                windows.expectOutputCancelled();
            else
                windows.expectOutput([&c](print::OutputChoice &choice) { choice.destination = c.engineAnswer; });
        }
        // Sink and preview counter run on through all cases, so each case compares the growth
        // since this point.
        const qsizetype sinkJobs = sink->jobs().size();
        const int previews = windows.previews;
        choose(c.button);
        EXPECT_EQ(PrintGutschein(*voucher(++nextID, 12.5)), c.result);
        // Nothing left pending means that the announced message really appeared.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(sink->jobs().size() - sinkJobs, c.sinkJobs);
        EXPECT_EQ(windows.previews - previews, c.previews);
    }
}

// The number 17 returns as "WGS17" in the text and in the barcode, and 12.5 is printed as "12,50
// EUR".
TEST_F(GutscheinPrintTest, TheCardOfVoucherSeventeenReadsBack)
{
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    choose("cmdFormular");
    ASSERT_TRUE(PrintGutschein(*voucher(17, 12.5)));
    const QString text = lastPrintText();
    ExpectAll(text, {"GUTSCHEIN", "Geschenkgutschein", "12,50 EUR", "Einzulösen in allen Filialen", "kasse7",
                     "Gutschein-Nr. WGS17", "Feinkost Sonnenschein", "Tel. 0561 12345"});
    // The record holds no fax number, so its label must not be printed either.
    EXPECT_FALSE(text.contains(QStringLiteral("Fax.")));
    // Decoded from the printed file, so the bars themselves have to be readable and be the only
    // barcode on the card.
    EXPECT_EQ(vyxtest::DecodeBarcodes(sink->jobs().last().file), QStringList{"CODE-128:WGS17"});
}

TEST_F(GutscheinPrintTest, FailuresAreReportedBeforeTheResultFalse)
{
    // The voucher cannot be filled: a row without the voucher's columns.
    ado::Recordset empty;
    // The recordset has only the column GutscheinID, so reading any other voucher field from it
    // fails.
    empty.Open(QStringLiteral("SELECT GutscheinID FROM tbGutscheine;"), gConnection);
    dialogs.expectMessage(QStringLiteral("frmMDIMain.FillOposObject_Gutschein"), platform::ui::vbOK);
    // Two messages for one failure: first the error of the filling routine, then the general one
    // of the print.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Das System konnte die Datenstruktur des Gutscheins nicht erstellen."),
                          platform::ui::vbOK);
    EXPECT_FALSE(PrintGutschein(empty));

    // A run-time error while the card prints.
    main->replaceMainLabel(std::make_unique<ThrowingEngine>());
    dialogs.expectMessage(QStringLiteral("frmMDIMain.PrintGutschein"), platform::ui::vbOK);
    // Chooses the card because that output starts a job of the engine replaced above. The error
    // must end in a message and the result false, not leave PrintGutschein.
    choose("cmdFormular");
    EXPECT_FALSE(PrintGutschein(*voucher(18, 5)));
    EXPECT_EQ(dialogs.pending(), 0u);
}
