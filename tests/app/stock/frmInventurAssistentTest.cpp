/*
 * Drives the stock-taking wizard through its real controls and checks the outcome in the global
 * gInventur and in two databases: gConnection holds the main articles, gInventurConnection the
 * stock-takings and their copied rows. Messages the wizard raises are matched against dialogs
 * scripted beforehand, so an expectation has to be set before the click that causes it. Failures
 * are produced in two ways: a statement probe that throws inside this process, and a second
 * process that runs the same wizard and is killed partway. The tests on creation, deletion and
 * failure compare row counts or contents, so a half-written stock-taking shows up.
 */
#include "InventurFixture.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "StationProcess.h"
#include "WholeWidgets.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "stock/inventur/frmInventurAssistent.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <StatementProbe.h>
#include <TransactionGuard.h>
#include <WizardCtl.h>

#include <QDate>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>

namespace inventurtest {
namespace {

using platform::ui::vbCritical;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

const QString SystemTitle = QStringLiteral("Systemmeldung...");

platform::ui::CaptionEdit *nameField(frmInventurAssistent &wizard)
{
    return vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevInventurName"));
}

platform::ui::DataGrid *list(frmInventurAssistent &wizard)
{
    return vyxtest::control<platform::ui::DataGrid>(&wizard, QStringLiteral("sevInventurList"));
}

// From the first pane with "new" to the summary pane, the name typed.
void toSummary(frmInventurAssistent &wizard, const QString &name, int lagerOption)
{
    // Option 0 leads to the properties pane, where a blank name is refused, so the name has to be
    // set before the second step. A lagerOption of 0 takes only articles with stock keeping, 1
    // takes those without it too.
    choose(wizard, "optInventur", 0);
    next(wizard);
    nameField(wizard)->setText(name);
    choose(wizard, "optLagerArtikel", lagerOption);
    next(wizard);
}

// Adds one article for each rule of the copy. '@@0001' keeps stock, so only its prefix can exclude
// it; OHNELAGER can be excluded only by its flag; MITLAGER belongs in both kinds of copy.
class InventurAssistentTest : public InventurTest
{
protected:
    void SetUp() override
    {
        InventurTest::SetUp();
        // Beside the demo articles: a price-code article and one without stock keeping.
        addArtikel(QStringLiteral("@@0001"), 1, 3);
        addArtikel(QStringLiteral("OHNELAGER"), 1, 8);
        addArtikel(QStringLiteral("MITLAGER"), 6, 12);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsLager=? WHERE EAN IN ('@@0001', 'MITLAGER');"), {true});
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsLager=? WHERE EAN='OHNELAGER';"), {false});
    }

    void TearDown() override
    {
        // A probe may hold references to locals of the test that set it. Clearing it here covers a
        // test that ends early, and comes before the base class so that its statements no longer
        // pass through the probe.
        ado::Internal::SetStatementProbe({});
        InventurTest::TearDown();
    }

    vyxtest::ScriptedDialogs dialogs;
};

// Every page shows its labels, buttons and column headers whole, at the wizard's size and at the
// least size it can be given.
TEST_F(InventurAssistentTest, EveryPageShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    frmInventurAssistent wizard;
    wizard.show();
    // Taken once before any pane is checked, so that each page is measured against the same
    // starting size.
    const QSize initial = wizard.size();
    auto *control = vyxtest::control<VyxWizardControls::WizardCtl>(&wizard, QStringLiteral("mainWizard"));
    for (int pane = 0; pane < control->Panes(); ++pane) {
        // Set directly instead of stepping with next, which would demand a valid name on the way.
        control->setPaneNumber(static_cast<qint16>(pane));
        vyxtest::ExpectTextsWholeAtSizeAndLeast(&wizard, initial, "page " + std::to_string(pane));
    }
}

TEST_F(InventurAssistentTest, ANewStockTakingCopiesTheArticlesWithTheirBookStock)
{
    // Each case runs the whole wizard once. The condition in the last column selects the expected
    // articles straight from the main database, independently of the wizard's own copying.
    const struct
    {
        int lagerOption;
        const char *name;
        const char *where; // the main articles expected in the copy
    } cases[] = {
        {0, " Inventur 2026 ", "LEFT(EAN, 2)<>'@@' AND IsLager<>0"},
        {1, "Alle_Artikel-2", "LEFT(EAN, 2)<>'@@'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the bOK left true by the first case could hide a failure in the
        // second.
        gInventur = {};
        frmInventurAssistent wizard;
        EXPECT_EQ(paneOf(wizard), 0);
        choose(wizard, "optInventur", 0);
        next(wizard);
        EXPECT_EQ(paneOf(wizard), 1);
        nameField(wizard)->setText(QStringLiteral("   "));
        dialogs.expectMessage(SystemTitle, QStringLiteral("Sie müssen eine Bezeichnung für Ihre Inventur eingeben."),
                              vbOK);
        next(wizard);
        EXPECT_EQ(paneOf(wizard), 1) << "a name of blanks is refused";
        nameField(wizard)->setText(QString::fromLatin1(c.name));
        choose(wizard, "optLagerArtikel", c.lagerOption);
        next(wizard);
        EXPECT_EQ(paneOf(wizard), 2);
        // Neither the name nor the option is set again after going back, so the checks below also
        // show that both survive the detour.
        back(wizard);
        EXPECT_EQ(paneOf(wizard), 1) << "back on the new path goes to the properties";
        next(wizard);
        vyxtest::click(&wizard, QStringLiteral("cmdFinish"));

        EXPECT_EQ(wizard.result(), QDialog::Accepted);
        EXPECT_TRUE(gInventur.bOK);
        EXPECT_EQ(gInventur.Bezeichnung, QString::fromLatin1(c.name)) << "the name is kept as typed";
        const int id = gInventur.InventurID;
        EXPECT_EQ(inventurText(QStringLiteral("SELECT Bezeichnung FROM tbInventur WHERE InventurID=?;"), {id}),
                  QString::fromLatin1(c.name));
        EXPECT_EQ(value(*gInventurConnection, QStringLiteral("SELECT Datum FROM tbInventur WHERE InventurID=?;"), {id})
                      .toDate(),
                  QDate::currentDate());

        // The main table's IstBestand is expected as SollBestand in the copy: the book stock
        // becomes the target, while the copy's own IstBestand starts at 0 for counting.
        std::map<QString, double> expected;
        const auto master = gConnection->Execute(
            QStringLiteral("SELECT EAN, IstBestand FROM tbArtikel WHERE %1;").arg(QLatin1String(c.where)));
        for (; !master->Eof(); master->MoveNext())
            expected[master->Fields(0).Value().toString()] = master->Fields(1).Value().toDouble();
        // Two empty maps would compare equal, so the comparison means something only if enough
        // articles were selected.
        ASSERT_GT(expected.size(), 50u);
        std::map<QString, double> copied;
        const auto rows = gInventurConnection->Execute(
            QStringLiteral("SELECT EAN, SollBestand, IstBestand, IsGezaehlt, IsAbgeglichen, Geaendert FROM tbArtikel "
                           "WHERE InventurID=?;"),
            {id});
        for (; !rows->Eof(); rows->MoveNext()) {
            copied[rows->Fields(0).Value().toString()] = rows->Fields(1).Value().toDouble();
            EXPECT_EQ(rows->Fields(2).Value().toDouble(), 0);
            EXPECT_FALSE(rows->Fields(3).Value().toBool());
            EXPECT_FALSE(rows->Fields(4).Value().toBool());
            EXPECT_EQ(rows->Fields(5).Value().toInt(), 0);
        }
        EXPECT_EQ(copied, expected);
        // The option number doubles as the expected count: 0 leaves the article out, 1 copies it
        // once.
        EXPECT_EQ(copied.count(QStringLiteral("OHNELAGER")), std::size_t(c.lagerOption));
        // Spot check of columns the map comparison does not cover, joined into one text.
        EXPECT_EQ(inventurText(QStringLiteral("SELECT EKPreis & '|' & VEMenge & '|' & WarenGruppe FROM tbArtikel "
                                              "WHERE InventurID=? AND EAN='4271849000018';"),
                               {id}),
                  QStringLiteral("11,2|1|Kaffee & Tee"));
        // Finished, so that the next case may create one.
        gInventurConnection->Execute(QStringLiteral("UPDATE tbInventur SET IsFinish=-1;"));
    }
}

TEST_F(InventurAssistentTest, OpeningListsTheStockTakingsNewestFirstAndRefusesASecondOpenOne)
{
    const int alt = addInventur(QStringLiteral("Alt"), true);
    const int laufend = addInventur(QStringLiteral("Laufend"), false);
    frmInventurAssistent wizard;

    choose(wizard, "optInventur", 0);
    dialogs.expectMessage(QStringLiteral("Inventur"), QStringLiteral("Es ist bereits eine Inventur in Bearbeitung."), vbOK);
    next(wizard);
    EXPECT_EQ(paneOf(wizard), 0);

    choose(wizard, "optInventur", 1);
    next(wizard);
    EXPECT_EQ(paneOf(wizard), 2) << "the open path skips the properties";
    platform::ui::DataGrid *grid = list(wizard);
    ASSERT_EQ(grid->rowCount(), 2);
    // Rows count from 1, and a row's key is its InventurID as text. The later entry stands first.
    EXPECT_EQ(grid->Row(1)->key(), QString::number(laufend));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("Name")), QStringLiteral("Laufend"));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("Datum")), QStringLiteral("31.01.2026"));
    // The tick mirrors the finished state: Laufend is open, Alt is finished.
    EXPECT_FALSE(grid->Row(1)->checked());
    EXPECT_TRUE(grid->Row(2)->checked());
    grid->Row(1)->setChecked(true);
    EXPECT_FALSE(grid->Row(1)->checked()) << "ticking changes nothing";
    EXPECT_EQ(grid->row(), 1);

    back(wizard);
    EXPECT_EQ(paneOf(wizard), 0) << "back on the open path returns to the start";
    next(wizard);
    // Row 1 was current before, so choosing row 2 proves that finishing takes the selected entry,
    // here one that is already finished.
    grid->setRow(2);
    vyxtest::click(&wizard, QStringLiteral("cmdFinish"));
    EXPECT_TRUE(gInventur.bOK);
    EXPECT_EQ(gInventur.InventurID, alt);
    EXPECT_EQ(gInventur.Bezeichnung, QStringLiteral("Alt"));

    // A database that cannot tell whether one is open never lets a new one begin.
    gInventurConnection->Execute(QStringLiteral("ALTER TABLE tbInventur RENAME TO tbInventurAlt;"));
    // The table is missing under its usual name from here on, so this check has to stay last in
    // the test.
    EXPECT_TRUE(frmInventurAssistent::ExistsOpenInventur());
}

TEST_F(InventurAssistentTest, OpeningWithAnEmptyListAndCancelling)
{
    // Preset to true so that the check after cancelling proves the wizard cleared it.
    gInventur.bOK = true;
    frmInventurAssistent wizard;
    // No option is chosen first; the wizard then goes to the list on pane 2.
    next(wizard);
    EXPECT_EQ(list(wizard)->rowCount(), 0);
    EXPECT_FALSE(vyxtest::control<QWidget>(&wizard, QStringLiteral("cmdDeleteInventur"))->isEnabled());
    dialogs.expectMessage(SystemTitle, QStringLiteral("Es konnten keine Inventuren gefunden werden."), vbOK);
    // Calls the handler itself, so its check for an empty list is reached whatever state the
    // button is in.
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(paneOf(wizard), 2);
    vyxtest::click(&wizard, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gInventur.bOK);
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

TEST_F(InventurAssistentTest, DeletingRemovesOnlyThatStockTakingWithItsRows)
{
    const int fertig = addInventur(QStringLiteral("Fertig"), true);
    const int offen = addInventur(QStringLiteral("Offen"), false);
    // The third argument marks this one as interrupted, the state in which deletion is refused.
    const int unterbrochen = addInventur(QStringLiteral("Unterbrochen"), false, 2);
    for (const int id : {fertig, offen, unterbrochen}) {
        gInventurConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN) VALUES (?, 'A'), (?, 'B');"),
                                     {id, id});
        gInventurConnection->Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl) VALUES (?, 'X', 1);"),
                                     {id});
    }
    // Sums the rows in all three tables: two articles, one reading and the stock-taking itself
    // make 4. Only a deletion that clears every table gives 0.
    const auto rowsOf = [](int id) {
        return inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=?;"), {id})
               + inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbReadData WHERE InventurID=?;"), {id})
               + inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbInventur WHERE InventurID=?;"), {id});
    };
    frmInventurAssistent wizard;
    next(wizard);
    platform::ui::DataGrid *grid = list(wizard);
    // Looks the row up by key, because positions shift once an entry is deleted.
    const auto select = [&](int id) { grid->setRow(grid->Row(QString::number(id))->index()); };
    const QString question = QStringLiteral("Möchten Sie die ausgewählte Inventur wirklch löschen?");

    select(offen);
    dialogs.expectMessage(question, vbNo);
    vyxtest::click(&wizard, QStringLiteral("cmdDeleteInventur"));
    EXPECT_EQ(rowsOf(offen), 4);
    EXPECT_EQ(platform::ui::DefaultAnswerOf(dialogs.requests().back().style), vbNo) << "No is the default";

    select(unterbrochen);
    // The refusal comes only after the question is answered with Yes, so two dialogs are scripted
    // in that order.
    dialogs.expectMessage(question, vbYes)
        .expectMessage(SystemTitle, QStringLiteral("Die Fertigstellung dieser Inventur wurde unterbrochen."), vbOK);
    vyxtest::click(&wizard, QStringLiteral("cmdDeleteInventur"));
    EXPECT_EQ(rowsOf(unterbrochen), 4);

    select(offen);
    dialogs.expectMessage(question, vbYes);
    vyxtest::click(&wizard, QStringLiteral("cmdDeleteInventur"));
    EXPECT_EQ(rowsOf(offen), 0);
    EXPECT_EQ(rowsOf(fertig), 4);
    EXPECT_EQ(rowsOf(unterbrochen), 4);
    EXPECT_EQ(grid->rowCount(), 2) << "the list is read again";

    // With the interrupted one finished, a new stock-taking may begin.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbInventur SET IsFinish=-1;"));
    back(wizard);
    choose(wizard, "optInventur", 0);
    next(wizard);
    EXPECT_EQ(paneOf(wizard), 1);
}

TEST_F(InventurAssistentTest, AFailedCreationLeavesNothingAndTheNextWizardWorks)
{
    // The first case fails before any article is copied. The second lets 39 article inserts
    // through and fails on the 40th, so the stock-taking and those rows must be undone.
    const struct
    {
        const char *failingInsert;
        int after; // failing statement of that kind
        const char *message;
    } cases[] = {
        {"tbInventur", 1, "Ihre Inventur konnte nicht erstellt werden."},
        {"tbArtikel", 40, "Ihre Artikel konnten nicht in die Inventurdatenbank eingefügt werden."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failingInsert);
        gInventur = {};
        frmInventurAssistent wizard;
        toSummary(wizard, QStringLiteral("Scheitert"), 1);
        int seen = 0;
        // The counter rises only for inserts naming the wanted table, since the earlier conditions
        // cut the expression short. It throws once, when the count equals c.after; a further
        // matching insert would push seen past it and fail the check below.
        ado::Internal::SetStatementProbe([&](const QString &sql) {
            if (sql.contains(QLatin1String("INSERT"), Qt::CaseInsensitive)
                && sql.contains(QLatin1String(c.failingInsert)) && ++seen == c.after)
                throw platform::Error(3022, QStringLiteral("test"), QStringLiteral("injected"));
        });
        dialogs.expectMessage(SystemTitle, QString::fromUtf8(c.message), vbOK);
        vyxtest::click(&wizard, QStringLiteral("cmdFinish"));
        // Removed before seen goes out of scope, as the probe refers to it.
        ado::Internal::SetStatementProbe({});
        EXPECT_EQ(seen, c.after);

        EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbInventur;")), 0);
        EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), 0);
        EXPECT_FALSE(gInventur.bOK);
        EXPECT_EQ(gInventur.InventurID, 0);
        EXPECT_TRUE(gInventur.Bezeichnung.isEmpty());
        // After a failure the wizard can only be closed: finishing is disabled, so another attempt
        // needs a new wizard.
        EXPECT_EQ(vyxtest::control<QPushButton>(&wizard, QStringLiteral("cmdCancel"))->text(), QStringLiteral("&Schließen"));
        EXPECT_FALSE(vyxtest::control<QWidget>(&wizard, QStringLiteral("cmdFinish"))->isEnabled());
        vyxtest::click(&wizard, QStringLiteral("cmdCancel"));
        EXPECT_FALSE(gInventur.bOK);
    }
    // Nothing is left open: the next wizard creates one.
    frmInventurAssistent wizard;
    toSummary(wizard, QStringLiteral("Danach"), 0);
    vyxtest::click(&wizard, QStringLiteral("cmdFinish"));
    EXPECT_TRUE(gInventur.bOK);
    EXPECT_GT(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=?;"), {gInventur.InventurID}),
              50);
}

// The station's part: the wizard creating a stock-taking of all articles.
const bool copyModeAdded = firmatest::AddStationMode(QStringLiteral("inventur-copy"), [](int killAfter) {
    // Runs in the second process without the fixture, so it opens the stock-taking database
    // itself.
    openInventurOfStation();
    frmInventurAssistent wizard;
    toSummary(wizard, QStringLiteral("Station"), 1);
    firmatest::StationSay("COPYING");
    // Called only after the summary is reached, directly before the creation that the kill is
    // meant to hit.
    firmatest::KillAfterStatements(killAfter);
    wizard.mainWizard_FinishClick();
    // The statement count after DONE gives the test its range for choosing kill points.
    firmatest::StationSay(gInventur.bOK ? "DONE " + QByteArray::number(firmatest::StatementsCounted()) : "FAILED");
});

TEST_F(InventurAssistentTest, ACopyKilledAtARandomMomentLeavesNoStockTakingOrAWholeOne)
{
    ASSERT_TRUE(copyModeAdded);
    const int articles = mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE LEFT(EAN, 2)<>'@@';"));
    // Closed so that this process holds no connection of its own while the station writes;
    // expectWhole opens it for its checks and closes it again.
    mdlDezuzorurodu50::CloseConnection(gInventurConnection);
    // Accepts nothing at all or one stock-taking with every expected article; a stock-taking with
    // missing rows, or rows without one, fails. Returns how many were found.
    const auto expectWhole = [&] {
        openInventurOfStation();
        const int inventuren = inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbInventur;"));
        const int rows = inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;"));
        EXPECT_TRUE((inventuren == 0 && rows == 0) || (inventuren == 1 && rows == articles))
            << inventuren << " stock-takings, " << rows << " rows";
        EXPECT_EQ(inventurText(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        // Emptied for the next run, since the wizard refuses a new stock-taking while one is open.
        gInventurConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        gInventurConnection->Execute(QStringLiteral("DELETE FROM tbInventur;"));
        mdlDezuzorurodu50::CloseConnection(gInventurConnection);
        return inventuren;
    };
    // Stays at least 1 even if no count can be read, so the random range below is never empty.
    int span = 1;
    {
        // An undisturbed run first, which must leave exactly one whole stock-taking and measures
        // its length: "DONE 57" gives a span of 57.
        firmatest::StationProcess station;
        station.start(QStringLiteral("inventur-copy"));
        ASSERT_TRUE(station.finish(120000)) << station.output().constData();
        for (const QByteArray &line : station.output().split('\n'))
            if (line.startsWith("DONE "))
                span = std::max(1, line.mid(5).toInt());
        EXPECT_EQ(expectWhole(), 1);
    }
    // The seed appears in the trace of a failure, so the same kill points can be drawn again.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " statements");
    QRandomGenerator random(seed);
    for (int run = 0; run < 4; ++run) {
        firmatest::StationProcess station;
        // bounded yields 0 to span - 1, so adding 1 gives kill points from 1 to span; with a span
        // of 57, from 1 to 57.
        station.start(QStringLiteral("inventur-copy"), 1 + int(random.bounded(quint32(span))));
        ASSERT_TRUE(station.ended()) << station.output().constData();
        // The count is ignored here, because either outcome is valid after a kill.
        expectWhole();
    }
    // Restores the connection closed at the start, so the fixture's TearDown finds it open.
    openInventurOfStation();
}

} // namespace
} // namespace inventurtest
