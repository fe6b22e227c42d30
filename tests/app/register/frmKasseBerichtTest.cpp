// Reports from the register: the right, the report's rows and its print through the list
// template, on a recording engine in the main window's place.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "RecordingEngine.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/mdlBerichte.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <PrintConstants.h>
#include <TransactionGuard.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using print::Constants::PageFull;
using registertest::SaleTest;

// Runs stored reports through kasse->RunBericht and checks what reaches the print engine, the
// register's message list and the dialogs. SetUp puts a recording engine into the main window and
// empties the report and article tables, so each test knows exactly which rows a report can find.
// The tests store a report with bericht(), run it, then read engine->calls, where the order of
// entries is the order of the print job. Answers to modal dialogs have to be armed before the run,
// because the dialog opens inside that call.
class BerichtTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        auto recording = std::make_unique<vyxtest::RecordingEngine>();
        // Taken before the move below, which leaves the unique_ptr empty. The main window owns the
        // engine from then on; this pointer only observes it.
        engine = recording.get();
        main->replaceMainLabel(std::move(recording));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBerichte;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
    }

    // A stored report; with a template file of its name unless told otherwise. Its BerichtID.
    qint32 bericht(const QString &name, const QString &sql, bool mitVorlage = true)
    {
        // Name and SQL are bound as parameters, so quotes and # placeholders in a report's SQL are
        // stored unchanged.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBerichte (Name, SQLCode) VALUES (?, ?);"), {name, sql});
        if (mitVorlage) {
            // QFile::open creates a file but no directories, so the folder has to exist first. The
            // template stays empty: these tests need it to be found, not to have content.
            QDir().mkpath(gFormularPath + QStringLiteral("Berichte"));
            QFile file(frmKasse::BerichtTemplatePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Relies on ascending ids: the row just inserted has the highest one.
        return value(QStringLiteral("SELECT MAX(BerichtID) FROM tbBerichte;")).toInt();
    }

    vyxtest::RecordingEngine *engine = nullptr;
};

TEST_F(BerichtTest, UnknownReportEmptyResultAndMissingTemplate)
{
    // SetUp emptied tbBerichte, so no report can have this id. The refusal lands in the register's
    // own message list, not in a dialog.
    kasse->RunBericht(999);
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Der Bericht konnte nicht gefunden werden.")});

    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Es stehen keine Daten für diesen Bericht zur Verfügung."),
                          platform::ui::vbOK);
    // The template exists here, which leaves the empty article table as the only reason to stop.
    kasse->RunBericht(bericht(QStringLiteral("Leer"), QStringLiteral("SELECT EAN FROM tbArtikel")));

    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4001");
        artikel(a);
    }
    // With one article stored the query now returns a row, so the run gets past the empty-result
    // message and stops at the template that bericht() was told not to create.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Das System konnte die benötigte Druckvorlage nicht finden."),
                          platform::ui::vbOK);
    kasse->RunBericht(bericht(QStringLiteral("Ohne"), QStringLiteral("SELECT EAN FROM tbArtikel"), false));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(engine->calls.isEmpty());
}

TEST_F(BerichtTest, ReportsNeedTheReportsRight)
{
    gRechte[Rechte::Berichte] = false;
    const qint32 id = bericht(QStringLiteral("Artikel"), QStringLiteral("SELECT EAN FROM tbArtikel"));
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    kasse->RunBericht(id);
    // Cancelling the rights dialog ends the run silently: no message in the register and no call
    // to the engine.
    EXPECT_TRUE(kasse->messages.isEmpty());
    EXPECT_TRUE(engine->calls.isEmpty());
}

TEST_F(BerichtTest, TheRegisterInputLineRunsTheReportByNumber)
{
    // The #INP_EAN# placeholder makes the run ask for a value before the query can be executed;
    // that prompt is what gets cancelled.
    const qint32 id = bericht(QStringLiteral("Artikel"), QStringLiteral("SELECT EAN FROM tbArtikel WHERE EAN='#INP_EAN#'"));
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    // The digits after "br" are the BerichtID: for id 7 the line reads "br7".
    kasse->input()->setText(QStringLiteral("br%1").arg(id));
    QTest::keyClick(kasse->input(), Qt::Key_Return);
    // The prompt came and was cancelled: nothing ran, nothing printed.
    EXPECT_TRUE(gBerichtInputCancel);
    EXPECT_TRUE(engine->calls.isEmpty());
    EXPECT_TRUE(kasse->messages.isEmpty());
}

// The report's SQL may only read: a stored statement that writes fails like a wrong one and
// changes nothing.
TEST_F(BerichtTest, AReportThatWouldWriteIsRefused)
{
    registertest::ArtikelDaten a;
    a.ean = QStringLiteral("4001");
    // The row the DELETE would remove. Without it the count at the end could not tell a refused
    // statement from an executed one.
    artikel(a);
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Ein Bericht darf die Datenbank nicht verändern."));
    kasse->RunBericht(bericht(QStringLiteral("Weg"), QStringLiteral("DELETE FROM tbArtikel")));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikel")).toInt(), 1);
    EXPECT_TRUE(engine->calls.isEmpty());
}

// Column kinds by the grid's ValueKind, the company block with its labels, one line per row
// with its progress, the page part again when a row does not fit, the preview after the job.
TEST_F(BerichtTest, PrintsEveryRowThroughTheListTemplate)
{
    // One filled and one NULL column: the filled one is declared with its label, "Tel. 0421 1",
    // while the NULL one gives an empty value without any label.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Laden', Telefon='0421 1', Telefax=NULL;"));
    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4001");
        a.bezeichnung = QStringLiteral("Apfel");
        a.vk1 = 1.5;
        a.lager = true;
        artikel(a);
    }
    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4002");
        a.bezeichnung = QStringLiteral("Birne");
        a.vk1 = 2.25;
        artikel(a);
    }
    // The order is fixed because the checks below expect Apfel as record 1 and Birne as record 2.
    const qint32 id = bericht(QStringLiteral("Preise"),
                              QStringLiteral("SELECT EAN, Bezeichnung, VKPreis1, IsLager FROM tbArtikel ORDER BY EAN"));
    engine->destination = print::Constants::DestinationPreview;
    // Results of successive printLine calls: row 1 fits, row 2 meets a full page, and its second
    // attempt fits. Two rows therefore give three printLine calls.
    engine->script(QStringLiteral("printLine"), {0, PageFull, 0});
    kasse->RunBericht(id);

    const QString path = frmKasse::BerichtTemplatePath(QStringLiteral("Preise"));
    const QStringList calls = engine->calls;
    const QStringList decl = engine->declarations();
    EXPECT_TRUE(decl.contains(QStringLiteral("declareVariable(Firmendaten.Telefon, Tel. 0421 1, 0x10000000)")));
    EXPECT_TRUE(decl.contains(QStringLiteral("declareVariable(Firmendaten.Telefax, , 0x10000000)")));
    // Empty because this report asks for no period.
    EXPECT_TRUE(decl.contains(QStringLiteral("declareVariable(Titel, , 0x10000000)")));
    // The catalogue: the first row's grid texts, by kind.
    EXPECT_TRUE(decl.contains(QStringLiteral("declareField(EAN, 4001, 0x10000000)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("declareField(Bezeichnung, Birne, 0x10000000)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("declareField(VKPreis1, 2,25, 0x08000000)")));
    // Compares only the kind, the last 11 characters of the call, and leaves the text shown for
    // the value open. If no such call exists, value(0) yields an empty string and the check fails
    // cleanly.
    EXPECT_EQ(calls.filter(QStringLiteral("declareField(IsLager")).value(0).right(11), QStringLiteral("0x02000000)"));

    // Progress is the row number over the row count: 1 of 2 gives 50, 2 of 2 gives 100. After the
    // full page only printPage and printLine are repeated, not the progress text.
    EXPECT_EQ(engine->jobCalls(),
              (QStringList{QStringLiteral("startJobWithBox(2, %1, 768, 2, frmKasse, )").arg(path),
                           QStringLiteral("chooseOutput(frmKasse, Wählen Sie eine Ausgabe für den Druck aus.)"),
                           QStringLiteral("getJobOption(13)"), QStringLiteral("printPage()"),
                           QStringLiteral("setProgressText(Datensatz 1 von 2 wird gedruckt. Bitte haben Sie einen Moment "
                                          "Geduld., 50)"),
                           QStringLiteral("printLine()"),
                           QStringLiteral("setProgressText(Datensatz 2 von 2 wird gedruckt. Bitte haben Sie einen Moment "
                                          "Geduld., 100)"),
                           QStringLiteral("printLine()"), QStringLiteral("printPage()"), QStringLiteral("printLine()"),
                           QStringLiteral("endJob(0)"), QStringLiteral("showPreview(%1, , frmKasse)").arg(path),
                           QStringLiteral("deletePreview(%1, )").arg(path)}));
}

TEST_F(BerichtTest, ProgressOfALongResultAndTheTitleOfItsPeriod)
{
    {
        ado::TransactionGuard transaction(*gConnection);
        // Six-digit numbers from 100001 to 100250, so sorting them as text gives the same order as
        // sorting them as numbers.
        for (int i = 1; i <= 250; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung) VALUES (?, 'Nr');"),
                                 {QString::number(100000 + i)});
        transaction.commit();
    }
    // The condition compares a fixed date with the period and no article column. 15 March lies
    // inside the period entered below, so all 250 rows are returned.
    const qint32 id = bericht(QStringLiteral("Zahlen"), QStringLiteral("SELECT EAN FROM tbArtikel WHERE '2024-03-15' "
                                                                       "BETWEEN #DLG_Between# ORDER BY EAN"));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))->setText(QStringLiteral("01.03.2024"));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))->setText(QStringLiteral("31.03.2024"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->RunBericht(id);
    // Row 125 of 250 is exactly half, hence 50.
    EXPECT_TRUE(engine->calls.contains(
        QStringLiteral("setProgressText(Datensatz 125 von 250 wird gedruckt. Bitte haben Sie einen Moment Geduld., 50)")));
    // No full page is scripted here, so there is exactly one call per row.
    EXPECT_EQ(engine->calls.filter(QStringLiteral("printLine()")).size(), 250);
    // The title joins the report's name and the two dates from the dialog.
    EXPECT_TRUE(engine->calls.contains(
        QStringLiteral("declareVariable(Titel, Zahlen - 01.03.2024 bis 31.03.2024, 0x10000000)")));
    // Printed to the printer: no preview.
    EXPECT_FALSE(engine->calls.filter(QStringLiteral("showPreview")).size() > 0);
}

TEST_F(BerichtTest, OutputDialogNotConfirmedPrintsNothing)
{
    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4001");
        // A row is needed, otherwise the run would end with the empty-result message before the
        // output dialog.
        artikel(a);
    }
    const qint32 id = bericht(QStringLiteral("Artikel"), QStringLiteral("SELECT EAN FROM tbArtikel"));
    engine->script(QStringLiteral("chooseOutput"), {print::Constants::Cancelled});
    kasse->RunBericht(id);
    EXPECT_TRUE(engine->calls.filter(QStringLiteral("printLine")).isEmpty());
    // A cancelled choice still closes the job: abortJob comes first, then endJob as the last call.
    EXPECT_EQ(engine->calls.mid(engine->calls.size() - 2),
              (QStringList{QStringLiteral("abortJob()"), QStringLiteral("endJob(0)")}));
}

} // namespace
