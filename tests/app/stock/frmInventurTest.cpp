/*
 * Drives the stock-taking window the way a user does, through toolbar clicks, key handlers and
 * dialogs, and then reads the results back from the stock-taking and master databases. A window
 * learns its stock-taking from the global gInventur, which open() sets before loading the form,
 * and closing the window sets the id back to 0. Answers are scripted ahead: a message box or modal
 * dialog needs its answer or driver registered before the click or key that raises it. A subclass
 * of the window records its two dialogs instead of showing them, unless a test asks for the real
 * ones. The report tests add a recording print engine, and the last test runs the settling of
 * readings in a child process that is killed halfway.
 */
#include "InventurFixture.h"
#include "StationProcess.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "startup/ListCatalogues.h"
#include "stock/inventur/InventurAbgleich.h"
#include "stock/inventur/frmInventur.h"
#include "stock/inventur/frmInventurArtikel.h"
#include "stock/inventur/frmInventurAssistent.h"

#include <CColor.h>
#include <CInventur.h>
#include <InventurTask.h>
#include <CaptionEdit.h>
#include <ComRegistry.h>
#include <Controls.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <RecordingEngine.h>
#include <ScannerCapture.h>
#include <ScriptedEngineDialogs.h>
#include <Field.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TransactionGuard.h>
#include <TreeView.h>
#include <Windows.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QLabel>

#include <WholeWidgets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace inventurtest {
namespace {

using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

const QString SystemTitle = QStringLiteral("Systemmeldung...");

// The window with its two dialogs stood in for: the article dialog adds the row it was given
// (with articleGroup as its group), the finish dialog reports what finishOK says.
class InventurDouble : public frmInventur
{
public:
    using frmInventur::frmInventur;
    // Holds the replaced dialogs in the order they were called, with their input. An empty list
    // therefore proves that a refused tool never got as far as its dialog. A dialog switched to
    // the real one leaves no entry here.
    QStringList calls;
    // False plays a cancelled finish: bFinishOK reports false and the stock-taking's row stays
    // untouched. True also stores IsFinish, which the window then shows as its finished state.
    bool finishOK = true;
    // Without a value the article dialog is only recorded: no row is written and bOK is left as
    // the caller set it. With a value, even an empty one, the row is added and the call reports
    // success.
    std::optional<QString> articleGroup;
    bool realArticleDialog = false;
    bool realFinishDialog = false;

protected:
    bool ShowInventurArtikel() override
    {
        // The real dialog takes over before the call is recorded, so a test that sets
        // realArticleDialog has to check the database and not calls.
        if (realArticleDialog)
            return frmInventur::ShowInventurArtikel();
        calls << QStringLiteral("Artikel(%1,%2)").arg(gInventurArtikel.EAN, gInventurArtikel.WarenGruppe);
        if (!articleGroup)
            return true;
        // The row starts at book stock 0, count 0 and not counted, so whatever a test finds in it
        // later was booked by the window. The group is bound as a parameter, which is why a name
        // such as "Neu's" needs no escaping.
        gInventurConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN, WarenGruppe, Bezeichnung, "
                                                    "SollBestand, IstBestand, IsGezaehlt) VALUES (?, ?, ?, 'Neu', 0, 0, 0);"),
                                     {qint64(gInventur.InventurID), gInventurArtikel.EAN, *articleGroup});
        // The chosen group goes back through the same global the code came in by. The window has
        // to select this group in its tree, so the value must match the one just stored with the
        // row.
        gInventurArtikel.WarenGruppe = *articleGroup;
        gInventurArtikel.bOK = true;
        return true;
    }
    bool ShowInventurFinish() override
    {
        if (realFinishDialog)
            return frmInventur::ShowInventurFinish();
        calls << QStringLiteral("Finish");
        gInventur.bFinishOK = finishOK;
        // The flag is stored as -1, the form of True used throughout these tables. The window's
        // IsFinished() turns true after this update, although the count itself has not been
        // applied to the master by this double.
        if (finishOK)
            gInventurConnection->Execute(QStringLiteral("UPDATE tbInventur SET IsFinish=-1 WHERE InventurID=?;"),
                                         {qint64(gInventur.InventurID)});
        return true;
    }
};

// Gives each test its own main window, an empty set of rights and one administrator who can grant
// a right in the grant dialog. Windows made by open() become children of that main window and go
// with it, so tests never delete them.
class InventurFensterTest : public InventurTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the statements below already use the connections it
        // provides.
        InventurTest::SetUp();
        // The field tables are created when they do not exist yet; the assertion ends SetUp at
        // once if that fails, and the test body is then not run.
        if (!mdlDezuzorurodu50::ExistsInventurFields()) {
            ASSERT_TRUE(mdlDezuzorurodu50::CreateInventurFieldTables());
        }
        // The rights are globals and would outlive a test. Starting from none held means a guarded
        // tool opens the grant dialog unless the test sets InventurSecurity itself.
        gRechte.fill(false);
        gRechteTemp = RechteTempRecord{};
        // This is the user grant() picks in the user list and whose PIN it enters. Login name and
        // PIN here and there must stay the same, or the tests that count on a granted right fail.
        gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName, UserGruppe, PIN, "
                                            "IsGesperrt) VALUES (8, 'Chef', 'chef', 'Administratoren', '2222', 0);"));
        main = std::make_unique<frmMDIMain>();
    }
    void TearDown() override
    {
        // Deleting the main window deletes the stock-taking windows parented to it. This happens
        // before the base's TearDown so that no form is left when the fixture's own state is taken
        // down.
        main.reset();
        // A form queued with deleteLater is only removed by an event loop, and none runs here.
        // Delivering the deferred deletes by hand keeps such a form from living on into the next
        // test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRechte.fill(false);
        InventurTest::TearDown();
    }

    // A stock-taking of the articles given as EAN, group and book stock.
    int inventur(const QString &name, std::initializer_list<std::tuple<const char *, const char *, double>> rows,
                 bool finished = false)
    {
        // Rows are uncounted with a count of 0, so a later count is the sum of what the test
        // booked. The price columns matter to other tests: purchase 4 and sale 10, both net, at 19
        // %. An entry {"4001", "Obst", 5} becomes "Artikel 4001" in group Obst with book stock 5.
        const int id = addInventur(name, finished);
        for (const auto &[ean, gruppe, soll] : rows)
            gInventurConnection->Execute(
                QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, "
                               "VEEinheit, SteuerSatz, EKPreis, VKPreis1, SollBestand, IstBestand, IsGezaehlt) "
                               "VALUES (?, ?, ?, ?, 1, 'Stück', 1, 'Stück', 19, 4, 10, ?, 0, 0);"),
                {id, QString::fromUtf8(ean), QString::fromUtf8(gruppe), QStringLiteral("Artikel ") + QString::fromUtf8(ean),
                 soll});
        return id;
    }

    InventurDouble *open(int id)
    {
        // The id reaches the window through this global alone, so it has to be set before
        // Form_Load. The name is "Test" whatever the stock-taking is called in the database, and
        // the report test expects exactly that as the printed Inventurname.
        gInventur.InventurID = id;
        gInventur.Bezeichnung = QStringLiteral("Test");
        window = new InventurDouble(*main);
        // From here the main window owns the new window. A second open() just replaces the
        // pointer; the earlier window stays a child of main until it is closed and deleted or main
        // goes.
        window->setParent(main.get());
        window->hide();
        // The form is loaded by a direct call and stays hidden, so most tests run without focus or
        // painting. Messages the form raises while loading must be scripted before open(), as for
        // an interrupted finish.
        window->Form_Load();
        return window;
    }

    platform::ui::CaptionEdit *edit(const char *name) const
    {
        // Searches the window opened last, so the result must not be kept across another open().
        return vyxtest::control<platform::ui::CaptionEdit>(window, QLatin1String(name));
    }
    QString info(int index) const
    {
        return qobject_cast<QLabel *>(platform::ui::FindControl(window, QStringLiteral("lblInfo"), index))->text();
    }
    void enterCode(const QString &code)
    {
        // Sets the text and then calls the key handler with 13, the code of Enter. The handler is
        // what looks the article up; setText alone only types into the field, a difference several
        // tests rely on.
        edit("sevEAN")->setText(code);
        int key = 13;
        window->sevEAN_KeyPress(key);
    }
    void book(const QString &quantity)
    {
        // Books onto the article found by the last enterCode(). Quantities are written with a
        // decimal comma, as in "3,5". A booking may ask questions, so their answers have to be
        // scripted before this call.
        edit("sevAnzahl")->setText(quantity);
        int key = 13;
        window->sevAnzahl_KeyPress(key);
    }

    static void cancelGrant()
    {
        // Registers the refusal for the next modal dialog and returns at once. It must therefore
        // stand before the click on the guarded tool, and belongs only where the right is not
        // held, since otherwise no grant dialog opens to use it up.
        vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    }
    // Another user grants the right; then, when given, drives the window the tool opens next.
    static void grant(std::function<void(QWidget *)> then = {})
    {
        vyxtest::whenModalOpens([then](QWidget *dialog) {
            // The driver for the tool's own window is registered from inside the grant dialog,
            // before its OK. That window opens as soon as the right is granted, so after the click
            // it would be too late, while this way it cannot be applied to the grant dialog
            // itself.
            if (then)
                vyxtest::whenModalOpens(then);
            auto *users = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevUsers"));
            // The granting user is found by login name and not by position, so further users in
            // the table do not change who grants.
            users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("chef")));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPIN"))->setText(QStringLiteral("2222"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }

    // Answers message boxes from a script. pending() is the number of expected messages that have
    // not come up yet, so a 0 after an action proves each scripted question was really asked;
    // requests() keeps those that were.
    vyxtest::ScriptedDialogs dialogs;
    // Owns each window the tests open; reset in TearDown before the base fixture goes.
    std::unique_ptr<frmMDIMain> main;
    // Not owned here: main is its parent. edit(), info(), enterCode() and book() work on this
    // pointer, so they need an open() before them.
    InventurDouble *window = nullptr;
};

// The stock-taking window shows its headers, labels and buttons whole, at the main window's
// size and at the least size the main window can be given.
TEST_F(InventurFensterTest, ShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    open(inventur(QStringLiteral("Jahresinventur"), {{"4001", "Obst", 5}, {"4002", "Gemüse", 2}}));
    main->show();
    // open() hid it; as the opener does, it is shown inside the main window.
    main->ShowModule(window);
    window->show();
    QApplication::processEvents();
    // The check below is meant for texts as laid out on screen, so the test stops here if the
    // window did not become visible.
    ASSERT_TRUE(window->isVisible());
    const QSize initial = main->size();
    for (const bool least : {false, true}) {
        // Qt holds a resize within the widget's minimum size, so asking for 1 by 1 yields the
        // least size the main window allows, without the test having to know it.
        main->resize(least ? QSize(1, 1) : initial);
        QApplication::processEvents();
        // The label carries the size actually reached, so a cut-off text is reported with the
        // width and height at which it was cut.
        vyxtest::ExpectTextsWhole(window, std::string(least ? "least " : "") + std::to_string(window->width()) + "x"
                                              + std::to_string(window->height()));
    }
}

// Walks a table of bookings that build on one another: each step starts from the count the step
// before left, so steps cannot be reordered or dropped without new expected values. After each one
// the count in the database is compared.
TEST_F(InventurFensterTest, CountingByCodeAsTheEntryRowIsUsed)
{
    const int id = inventur(QStringLiteral("Zählen"), {{"A", "Bücher", 5}, {"B", "Bücher", 0}, {"C", "Getränke", 0}});
    // The second stock-taking holds the same code A. If a booking selected its row by code alone,
    // this row would change too, which the last check of the test would show.
    inventur(QStringLiteral("Andere"), {{"A", "Bücher", 1}}, true);
    // This article exists in the master with a stock of 12 but not in the stock-taking, so
    // counting it first has to copy it over.
    addArtikel(QStringLiteral("NURSTAMM"), 1, 12);
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe='Getränke' WHERE EAN='NURSTAMM';"));
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=5, IsGezaehlt=-1 WHERE EAN='A' AND InventurID=?;"),
                                 {id});
    open(id);

    // A typed 0 sets the count instead of adding nothing: B goes from 7 to 0 once confirmed and
    // keeps 7 when declined.
    const QString aufNull = QStringLiteral("wirklich auf 0 setzen?");
    // A negative quantity lowers the count and is asked first, before the result is tested. So -6
    // on 3 brings two messages, this question and then the refusal of a negative stock, while -3
    // on 3 is allowed and gives 0.
    const QString reduzieren = QStringLiteral("wirklich reduzieren?");
    // The limit is above 9999: exactly 9999 is booked without a question, 9999,0001 asks. It
    // concerns the typed quantity, not the sum, since the later 1 on 19998,0001 goes through
    // unasked.
    const QString zuGross = QStringLiteral("Diese Menge erscheint zu groß!");
    const QString negativ = QStringLiteral("Sie können kein negativen Bestand");
    const QString ungueltig = QStringLiteral("Ungültige Eingabe.");
    // The counts run on: A goes 5, 3, 3, 0, 0 and B goes 3, 7, 7, 0. C starts at 9999, stays there
    // when the larger quantity is declined, becomes 9999 + 9999,0001 = 19998,0001 when it is
    // confirmed and 19999,0001 with the last 1.
    const struct
    {
        const char *step;
        const char *code;        // entered with Enter; nullptr: the code field is only typed into
        const char *typed;       // typed after the find, without Enter
        const char *quantity;
        // In the order the messages come up. A step with an empty list must book without a
        // question.
        std::vector<std::pair<QString, int>> answers;
        // The article whose count is checked, which need not be the code entered. In the step
        // without Enter, A is found, B is typed over it and the booking is refused; the check is
        // that B still has 0.
        const char *ean;
        double ist;
        bool gezaehlt;
    } steps[] = {
        {"-2 on 5", "A", nullptr, "-2", {{reduzieren, vbYes}}, "A", 3, true},
        {"-6 on 3 refused", "A", nullptr, "-6", {{reduzieren, vbYes}, {negativ, vbOK}}, "A", 3, true},
        {"-3 on 3 gives 0", "A", nullptr, "-3", {{reduzieren, vbYes}}, "A", 0, true},
        {"reduction declined", "A", nullptr, "-1", {{reduzieren, vbNo}}, "A", 0, true},
        {"3", "B", nullptr, "3", {}, "B", 3, true},
        {"then 4", "B", nullptr, "4", {}, "B", 7, true},
        {"9999 without a question", "C", nullptr, "9999", {}, "C", 9999, true},
        {"9999,0001 declined", "C", nullptr, "9999,0001", {{zuGross, vbNo}}, "C", 9999, true},
        {"9999,0001 confirmed", "C", nullptr, "9999,0001", {{zuGross, vbYes}}, "C", 19998.0001, true},
        {"0 declined", "B", nullptr, "0", {{aufNull, vbNo}}, "B", 7, true},
        {"0 confirmed", "B", nullptr, "0", {{aufNull, vbYes}}, "B", 0, true},
        {"another code without Enter", "A", "B", "2", {{ungueltig, vbOK}}, "B", 0, true},
        {"a trailing blank", "C ", nullptr, "1", {}, "C", 19999.0001, true},
        {"only in the master", "NURSTAMM", nullptr, "2", {}, "NURSTAMM", 2, true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        for (const auto &[text, answer] : s.answers)
            dialogs.expectMessage(SystemTitle, text, answer);
        enterCode(QString::fromUtf8(s.code));
        EXPECT_EQ(edit("sevEAN")->text(), QString::fromUtf8(s.code).trimmed()) << "the code shows trimmed";
        // Overwrites the code after the article was found, so the field and the row found no
        // longer agree. Such a booking is refused as an invalid entry.
        if (s.typed)
            edit("sevEAN")->setText(QString::fromUtf8(s.typed));
        book(QString::fromUtf8(s.quantity));
        // Fails if a scripted question did not come up, which the unchanged count after a declined
        // step would not reveal.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_DOUBLE_EQ(value(*gInventurConnection,
                               QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=? AND InventurID=?;"),
                               {QString::fromUtf8(s.ean), id})
                             .toDouble(),
                         s.ist);
    }
    // A confirmed 0 counts as any booking; a booking sets the flag, with its date as a date value.
    EXPECT_EQ(value(*gInventurConnection, QStringLiteral("SELECT IsGezaehlt FROM tbArtikel WHERE EAN='B' AND InventurID=?;"), {id})
                  .toBool(),
              true);
    EXPECT_EQ(value(*gInventurConnection, QStringLiteral("SELECT Datum FROM tbArtikel WHERE EAN='C' AND InventurID=?;"), {id})
                  .toDate(),
              QDate::currentDate());
    // Taken over from the master with its book stock; the grid shows its group.
    EXPECT_DOUBLE_EQ(value(*gInventurConnection,
                           QStringLiteral("SELECT SollBestand FROM tbArtikel WHERE EAN='NURSTAMM' AND InventurID=?;"), {id})
                         .toDouble(),
                     12);
    // NURSTAMM was booked last, so the tree has moved to its group, set to Getränke in the master
    // above.
    EXPECT_EQ(window->tvwGruppe()->selectedItem()->text(), QStringLiteral("Getränke"));
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID<>? AND IstBestand<>0;"), {id}), 0)
        << "another stock-taking's rows are never booked";
}

// A weighed article packed by the piece is counted by its weight: the unit beside the count
// is its own ("kg"), as the register and the article list name its stock, both when the
// stock-taking holds its row and when the count takes it over from the master.
TEST_F(InventurFensterTest, AWeighedArticleIsCountedInItsOwnUnit)
{
    // 3100 will be in the stock-taking and 3200 only in the master, so the loop below covers both
    // ways to a row. In both, the stock unit is kg and the packing unit Stück, and the label has
    // to show the former.
    for (const char *ean : {"3100", "3200"}) {
        addArtikel(QString::fromLatin1(ean), 1, 5, QStringLiteral("kg"));
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VEEinheit='Stück', IsWiegeWare=-1 WHERE EAN=?;"),
                             {QString::fromLatin1(ean)});
    }
    const int id = inventur(QStringLiteral("Käse"), {{"3100", "Käse", 5}});
    // inventur() writes 'Stück' as the unit of its rows; without this update the row for 3100
    // would not carry the article's own unit.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Einheit='kg' WHERE InventurID=?;"), {id});
    open(id);
    auto *einheit = vyxtest::control<QLabel>(window, QStringLiteral("lblEinheit"));
    for (const char *ean : {"3100", "3200"}) {
        SCOPED_TRACE(ean);
        enterCode(QString::fromLatin1(ean));
        EXPECT_EQ(einheit->text(), QStringLiteral("kg"));
        book(QStringLiteral("4,6"));
        EXPECT_DOUBLE_EQ(value(*gInventurConnection, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=? AND InventurID=?;"),
                               {QString::fromLatin1(ean), id})
                             .toDouble(),
                         4.6);
    }
}

TEST_F(InventurFensterTest, ACountTypedAfterTheScanIsBookedAsTyped)
{
    // As at the shelf: the code scanned with Enter, then the count typed, then Enter. The
    // count field gets the focus with "0,0000" selected, so the typed digits replace it and
    // no question about setting the stock to 0 comes up.
    const int id = inventur(QStringLiteral("Regal"), {{"4001", "Bücher", 5}});
    open(id);
    main->show();
    window->show();
    // Real key presses need a focused widget, and Qt gives focus only in an active window. Both
    // waits are assertions because focusWidget() may be null otherwise and the key events would
    // have no target.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->isActiveWindow(); }));
    for (const char *count : {"12", "3,5"}) {
        SCOPED_TRACE(count);
        edit("sevEAN")->SetFocus();
        // The keys go to whichever widget has the focus, not to a named field, so the test also
        // covers the jump from the code to the count after Enter.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // CaptionEdit wraps an inner editor, and it is that editor that holds the focus. If the
        // focus had stayed on the code, the count typed next would end up there.
        ASSERT_EQ(QApplication::focusWidget(), edit("sevAnzahl")->editorWidget());
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(count));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialogs.requests().empty()) << "no question was asked";
    }
    // The two rounds add up: 12 + 3,5 = 15,5. Digits that failed to replace the selected "0,0000"
    // would give another sum.
    EXPECT_DOUBLE_EQ(value(*gInventurConnection, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4001' AND InventurID=?;"),
                           {id})
                         .toDouble(),
                     15.5);
}

// Honig counted in parts: 10 on shelf A, 2 sold at the register, the 16 left on shelf B. The
// second count already sees the sale, so the sale comes off once: 26, as on the shelves. A sale
// after the last count is carried into the count. The finish leaves the book stock without a
// correction.
TEST_F(InventurFensterTest, AnArticleCountedInPartsLosesASaleBetweenTheCountsOnce)
{
    addArtikel(QStringLiteral("HONIG"), 1, 28);
    const int id = inventur(QStringLiteral("Regale"), {{"HONIG", "Lebensmittel", 28}});
    const auto ist = [id] {
        return value(*gInventurConnection, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='HONIG' AND InventurID=?;"),
                     {id})
            .toDouble();
    };
    // Takes the quantity from the master's stock as the register does, then activates the window
    // by hand, since a hidden window gets no activation of its own. Read the count only after both
    // steps.
    const auto verkauft = [this](double menge) {
        ASSERT_TRUE(mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), QStringLiteral("HONIG"), menge, false, true,
                                                          QString()));
        window->Form_Activate();
    };
    open(id);
    enterCode(QStringLiteral("HONIG"));
    book(QStringLiteral("10"));
    verkauft(2);
    EXPECT_DOUBLE_EQ(ist(), 8) << "a sale after a count is carried into it";
    enterCode(QStringLiteral("HONIG"));
    book(QStringLiteral("16"));
    // 8 + 16 would give 24. The 2 taken off after the first count are put back, because the 16
    // were counted when the sale had already happened: 10 + 16 = 26.
    EXPECT_DOUBLE_EQ(ist(), 26);
    verkauft(1);
    EXPECT_DOUBLE_EQ(ist(), 25);
    EXPECT_EQ(dialogs.pending(), 0u);
    window->close();

    // The window is closed first, then the finish runs directly on the id, without the finish
    // dialog. The master went 28 - 2 - 1 = 25 through the sales and the count is 25 too, so the
    // difference is 0 and no outgoing correction is logged.
    InventurAbgleich::Run(id, InventurAbgleich::KeineAktion);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='HONIG';")).toDouble(), 25);
    EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE Modul='Inventur' AND EAN='HONIG' "
                                       "AND Aktion='Lagerkorrektur Abgang';")),
              0);
}

// Balsamico, 18 in stock: 10 counted, a delivery note takes 2, the count set to 0, then the
// whole shelf counted: 16, as on the shelf and in the master; the finish books nothing.
TEST_F(InventurFensterTest, ACountOfZeroForgetsTheMovementsBeforeIt)
{
    addArtikel(QStringLiteral("BALSAMICO"), 1, 18);
    const int id = inventur(QStringLiteral("Regal"), {{"BALSAMICO", "Lebensmittel", 18}});
    const auto ist = [id] {
        return value(*gInventurConnection,
                     QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='BALSAMICO' AND InventurID=?;"), {id})
            .toDouble();
    };
    open(id);
    enterCode(QStringLiteral("BALSAMICO"));
    book(QStringLiteral("10"));
    // The false after the quantity takes the 2 out of stock, so the master drops from 18 to 16 and
    // the count from 10 to 8. The delivery in the next test but one passes true there and adds.
    ASSERT_TRUE(mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Auftrag"), QStringLiteral("BALSAMICO"), 2, false, false,
                                                      QString()));
    window->Form_Activate();
    EXPECT_DOUBLE_EQ(ist(), 8);
    // Scripted before the code is entered, but it comes up with the 0 in book().
    dialogs.expectMessage(SystemTitle, QStringLiteral("wirklich auf 0 setzen?"), vbYes);
    enterCode(QStringLiteral("BALSAMICO"));
    book(QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(ist(), 0);
    enterCode(QStringLiteral("BALSAMICO"));
    book(QStringLiteral("16"));
    // The restart from 0 is the point: if the earlier movement of 2 were still remembered and put
    // back as in the Honig test, the result here would be 18.
    EXPECT_DOUBLE_EQ(ist(), 16);
    EXPECT_EQ(dialogs.pending(), 0u);
    window->close();

    // Count and master both stand at 16, so no row of the stock-taking appears in the stock
    // protocol, neither incoming nor outgoing.
    InventurAbgleich::Run(id, InventurAbgleich::KeineAktion);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='BALSAMICO';")).toDouble(), 16);
    EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE Modul='Inventur' AND EAN='BALSAMICO';")),
              0);
}

// Olivenöl (22 in stock) counted 5; Meersalz's code then typed without Enter and 0 booked: the
// 0 is refused as any count for another article than the row found, before the question about
// a count of 0; the Olivenöl row keeps its 5 and Meersalz is not counted; the finish corrects
// Olivenöl by 17 and leaves Meersalz. The unit beside the count is the article's found, and
// none while a code is typed after a booking.
TEST_F(InventurFensterTest, ACountOfZeroGoesToTheArticleTyped)
{
    addArtikel(QStringLiteral("OLIVENOEL"), 1, 22);
    addArtikel(QStringLiteral("MEERSALZ"), 1, 7);
    const int id = inventur(QStringLiteral("Regal"), {{"OLIVENOEL", "Lebensmittel", 22}, {"MEERSALZ", "Lebensmittel", 7}});
    const auto zeile = [id](const char *ean) {
        // Returns count and counted flag in one text, so both are compared at once: "5.0:-1" is a
        // count of 5 that is counted, "0.0:0" a row never touched. A plain count of 0 would not
        // tell an uncounted row from one counted as empty.
        return inventurText(QStringLiteral("SELECT IstBestand || ':' || IsGezaehlt FROM tbArtikel WHERE EAN=? AND InventurID=?;"),
                            {QString::fromLatin1(ean), id});
    };
    // Different units make the label tell which article it belongs to; with the same unit for
    // both, a label left over from the first article would go unnoticed.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Einheit=CASE EAN WHEN 'OLIVENOEL' THEN 'Flasche' "
                                                "ELSE 'Beutel' END WHERE InventurID=?;"),
                                 {id});
    open(id);
    const auto einheit = [this] { return vyxtest::control<QLabel>(window, QStringLiteral("lblEinheit"))->text(); };
    enterCode(QStringLiteral("OLIVENOEL"));
    EXPECT_EQ(einheit(), QStringLiteral("Flasche"));
    book(QStringLiteral("5"));
    ASSERT_EQ(zeile("OLIVENOEL"), QStringLiteral("5.0:-1"));

    // Set without Enter, so Olivenöl is still the row last found while the field already names
    // Meersalz. The unit disappears with the typing, before any lookup.
    edit("sevEAN")->setText(QStringLiteral("MEERSALZ"));
    EXPECT_EQ(einheit(), QString());
    dialogs.expectMessage(SystemTitle, QStringLiteral("Ungültige Eingabe."), vbOK);
    book(QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
    enterCode(QStringLiteral("MEERSALZ"));
    EXPECT_EQ(einheit(), QStringLiteral("Beutel"));
    EXPECT_EQ(zeile("OLIVENOEL"), QStringLiteral("5.0:-1"));
    EXPECT_EQ(zeile("MEERSALZ"), QStringLiteral("0.0:0"));
    window->close();

    // KeineAktion leaves uncounted articles alone, so Meersalz keeps its 7. Olivenöl goes from 22
    // to the counted 5, logged as one outgoing correction of 22 - 5 = 17. Had the refused 0
    // counted Meersalz, its 7 would have been lost here.
    InventurAbgleich::Run(id, InventurAbgleich::KeineAktion);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='OLIVENOEL';")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='MEERSALZ';")).toDouble(), 7);
    EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE Modul='Inventur' AND EAN='OLIVENOEL' "
                                       "AND Aktion='Lagerkorrektur Abgang' AND Menge=17;")),
              1);
    EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE Modul='Inventur' AND EAN='MEERSALZ';")),
              0);
}

// Balsamico (18 in stock) found empty on the shelf: the first count of 0 counts it with its day,
// a delivery of 3 afterwards is carried into the count as into any count, and the finish with
// "Keine Aktion ausführen" for the uncounted articles books the 3 on the shelf.
TEST_F(InventurFensterTest, AFirstCountOfZeroIsACount)
{
    addArtikel(QStringLiteral("BALSAMICO"), 1, 18);
    const int id = inventur(QStringLiteral("Regal"), {{"BALSAMICO", "Lebensmittel", 18}});
    open(id);
    enterCode(QStringLiteral("BALSAMICO"));
    dialogs.expectMessage(SystemTitle, QStringLiteral("wirklich auf 0 setzen?"), vbYes);
    book(QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
    // The count is 0 before and after, so only the flag and the date show that the article was
    // counted. An uncounted row would be skipped by the finish below.
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=? AND IsGezaehlt<>0;"), {id}), 1);
    EXPECT_EQ(value(*gInventurConnection, QStringLiteral("SELECT Datum FROM tbArtikel WHERE EAN='BALSAMICO' AND InventurID=?;"),
                    {id})
                  .toDate(),
              QDate::currentDate());
    EXPECT_TRUE(edit("sevEAN")->text().isEmpty()) << "the entry row is ready for the next article";

    // With true after the quantity the delivery adds: the master rises from 18 to 21 and the count
    // from 0 to 3.
    ASSERT_TRUE(mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Wareneingang"), QStringLiteral("BALSAMICO"), 3, true,
                                                      false, QString()));
    window->Form_Activate();
    EXPECT_DOUBLE_EQ(value(*gInventurConnection,
                           QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='BALSAMICO' AND InventurID=?;"), {id})
                         .toDouble(),
                     3);
    window->close();

    // The finish brings the master from 21 to the counted 3, hence one outgoing correction of 21 -
    // 3 = 18. It equals the stock at the start, because the delivery is in both figures and
    // cancels out.
    InventurAbgleich::Run(id, InventurAbgleich::KeineAktion);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='BALSAMICO';")).toDouble(), 3);
    EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE Modul='Inventur' AND EAN='BALSAMICO' "
                                       "AND Aktion='Lagerkorrektur Abgang' AND Menge=18;")),
              1);
}

TEST_F(InventurFensterTest, FindingEmptyAndUnknownCodes)
{
    // An empty stock-taking leaves the grid without a current row, so a blank code has nothing to
    // fall back on and is refused. With a row in the grid the same entry is accepted, as the end
    // of the test shows.
    const int leer = inventur(QStringLiteral("Leer"), {});
    open(leer);
    dialogs.expectMessage(SystemTitle, QStringLiteral("Sie müssen eine EAN / Artikelnummer eingeben."), vbOK);
    enterCode(QStringLiteral("  "));

    const QString unbekannt = QStringLiteral("Dieser Artikel konnte nicht gefunden werden.");
    dialogs.expectMessage(SystemTitle, unbekannt, vbNo);
    enterCode(QStringLiteral("UNBEKANNT"));
    EXPECT_TRUE(edit("sevEAN")->text().isEmpty());
    // Counts rows of any stock-taking: declining the question must not leave even an unattached
    // row behind.
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), 0);

    // Yes: the article dialog adds it under a group the tree does not have yet.
    window->articleGroup = QStringLiteral("Neu's");
    dialogs.expectMessage(SystemTitle, unbekannt, vbYes);
    enterCode(QStringLiteral("UNBEKANNT"));
    // The dialog is handed the code and an empty group, since nothing is known yet about the
    // article; the group comes back from the dialog.
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("Artikel(UNBEKANNT,)")});
    EXPECT_EQ(window->tvwGruppe()->selectedItem()->text(), QStringLiteral("Neu's"));
    EXPECT_EQ(window->sevArtikel()->rowCount(), 1) << "a group with an apostrophe loads its rows";
    // The name the double stored with the new row, so the entry row shows the article read back
    // from the database.
    EXPECT_EQ(edit("sevBezeichnung")->text(), QStringLiteral("Neu"));

    // An empty code with rows in the grid takes the current row.
    enterCode(QString());
    EXPECT_EQ(edit("sevEAN")->text(), QStringLiteral("UNBEKANNT"));
}

// Opens a running, a finished and an interrupted stock-taking in turn, then tries the reset first
// on the running one and after that on the finished one: with the right refused, granted but
// declined, and held and confirmed.
TEST_F(InventurFensterTest, TheThreeStatesAndReset)
{
    const int offen = inventur(QStringLiteral("Offen"), {{"A", "Bücher", 1}});
    const int fertig = inventur(QStringLiteral("Fertig"), {{"A", "Bücher", 1}}, true);
    // Not finished, yet with a finish begun: the third argument is what makes the window treat it
    // as interrupted instead of open.
    const int unterbrochen = addInventur(QStringLiteral("Unterbrochen"), false, 2);
    // Marks the row as already applied, so that the reset has something to take back; a reset that
    // cleared only the finished flag would fail the check at the end.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsAbgeglichen=-1 WHERE InventurID=?;"), {fertig});

    const struct
    {
        int id;
        bool entryShown;
        const char *info0;
    } states[] = {
        {offen, true, "Scannen Sie den Artikel"},
        {fertig, false, "Diese Inventur wurde bereits fertiggestellt."},
        {unterbrochen, false, "Die Fertigstellung dieser Inventur wurde unterbrochen."},
    };
    for (const auto &s : states) {
        SCOPED_TRACE(s.info0);
        // This state announces itself while the form loads, so the answer has to be in place
        // before open(). The other two load without a message.
        if (s.id == unterbrochen)
            dialogs.expectMessage(QStringLiteral("Inventur"), QStringLiteral("Die Fertigstellung dieser Inventur wurde unterbrochen."),
                                  vbOK);
        open(s.id);
        EXPECT_TRUE(info(0).startsWith(QString::fromUtf8(s.info0)));
        // The code field must be disabled as well as the entry area hidden. Only a stock-taking
        // neither finished nor begun to be finished can take further counts.
        EXPECT_EQ(edit("sevEAN")->isEnabled(), s.entryShown);
        EXPECT_EQ(vyxtest::control<QWidget>(window, QStringLiteral("sevRegisterEingabe"))->isHidden(), !s.entryShown);
        window->close();
        EXPECT_EQ(gInventur.InventurID, 0);
    }

    // Reset: refused while open, asks the right after the state test, then the question.
    gRechte[Rechte::InventurSecurity] = false;
    open(offen);
    // No right is held and no grant is scripted, yet the message comes up: the state is tested
    // before the right, so nobody is asked to grant something that cannot be done.
    dialogs.expectMessage(SystemTitle, QStringLiteral("kann daher nicht Zurück gesetzt werden."), vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("EditResetInventur"));
    window->close();

    open(fertig);
    cancelGrant();
    window->mainToolBar()->ClickTool(QStringLiteral("EditResetInventur"));
    EXPECT_TRUE(window->IsFinished());
    // The grant covers the right only. The question still follows, and its No leaves the
    // stock-taking finished.
    grant();
    dialogs.expectMessage(QStringLiteral("Inventur zurücksetzen"), QStringLiteral("wirklich zurücksetzen?"), vbNo);
    window->mainToolBar()->ClickTool(QStringLiteral("EditResetInventur"));
    EXPECT_TRUE(window->IsFinished());
    // The default button is No, so pressing Enter by habit does not undo a finished stock-taking.
    EXPECT_EQ(platform::ui::DefaultAnswerOf(dialogs.requests().back().style), vbNo);
    gRechte[Rechte::InventurSecurity] = true;
    dialogs.expectMessage(QStringLiteral("Inventur zurücksetzen"), QStringLiteral("wirklich zurücksetzen?"), vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("EditResetInventur"));
    EXPECT_FALSE(window->IsFinished());
    EXPECT_TRUE(info(0).startsWith(QStringLiteral("Scannen Sie den Artikel")));
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=? AND IsAbgeglichen<>0;"), {fertig}),
              0);
    // An option left over would make the window take the stock-taking for one whose finish was
    // begun; the reset has to return it to Null along with the rows' flags.
    EXPECT_TRUE(value(*gInventurConnection, QStringLiteral("SELECT AbgleichOption FROM tbInventur WHERE InventurID=?;"), {fertig})
                    .isNull());
}

// Takes one stock-taking through the checks in their order: readings still waiting, then articles
// not counted, then the finish dialog cancelled and accepted, and finally a second attempt once it
// is finished. The right is held, so no grant dialog comes between.
TEST_F(InventurFensterTest, TheChecksBeforeFinishing)
{
    gRechte[Rechte::InventurSecurity] = true;
    const int id = inventur(QStringLiteral("Prüfen"), {{"A", "Bücher", 1}, {"B", "Bücher", 2}, {"C", "Bücher", 3}});
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsGezaehlt=-1 WHERE EAN='A';"));
    // A reading whose code has no row in the stock-taking. As long as one waits, the panes for it
    // are shown and the finish is refused.
    gInventurConnection->Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl) VALUES (?, 'X', 2);"), {id});
    open(id);
    EXPECT_TRUE(window->mainSplitter()->HasPane(QStringLiteral("EditArtikel")));
    EXPECT_EQ(window->sevArtikelEdit()->rowCount(), 1);

    // Readings waiting: refused before anything is counted.
    dialogs.expectMessage(SystemTitle, QStringLiteral("noch nicht erfasste Artikel in der Nachbearbeitung"), vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    // One message in total: the refusal comes before the question about uncounted articles,
    // although two of the three are uncounted.
    EXPECT_EQ(dialogs.requests().size(), 1u);

    // The last reading gone, the panes go with it.
    gInventurConnection->Execute(QStringLiteral("DELETE FROM tbReadData;"));
    // The reading was deleted past the window by SQL, so the window has to be told to look again
    // before it removes both panes.
    window->CheckForArtikelEdit();
    EXPECT_FALSE(window->mainSplitter()->HasPane(QStringLiteral("EditArtikel")));
    EXPECT_FALSE(window->mainSplitter()->HasPane(QStringLiteral("EditDescription")));

    // The message gives total and counted articles, 3 and 1, so the user sees how much is open.
    // Only A was flagged as counted above.
    dialogs.expectMessage(SystemTitle, QStringLiteral("Gesamte Artikel \t3\r\nGezälte Artikel \t1"), vbNo);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    EXPECT_TRUE(window->calls.isEmpty());
    EXPECT_EQ(platform::ui::DefaultAnswerOf(dialogs.requests().back().style), vbNo);

    window->finishOK = false;
    dialogs.expectMessage(SystemTitle, QStringLiteral("Es wurden noch nicht alle Artikel gezählt."), vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    // One entry after two attempts: the attempt answered with No never reached the dialog, the one
    // answered with Yes did and was cancelled there.
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("Finish")});
    EXPECT_FALSE(window->IsFinished()) << "a cancelled finish changes nothing";

    window->finishOK = true;
    // Two messages for one click, in this order: the question before the dialog and the success
    // report after it. The report depends on bFinishOK, as the cancelled attempt above gets by
    // without it.
    dialogs.expectMessage(SystemTitle, QStringLiteral("Es wurden noch nicht alle Artikel gezählt."), vbYes)
        .expectMessage(SystemTitle, QStringLiteral("ordnungsgemäß mit den Inventurdaten abgeglichen"), vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    EXPECT_TRUE(window->IsFinished());
    EXPECT_TRUE(info(0).startsWith(QStringLiteral("Diese Inventur wurde bereits fertiggestellt.")));

    dialogs.expectMessage(QStringLiteral("Aktion nicht möglich..."), QStringLiteral("Diese Inventur wurde bereits fertig gestellt."),
                          vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    window->close();

    // An empty stock-taking goes to the finish without a question.
    open(inventur(QStringLiteral("Leer"), {}));
    dialogs.expectMessage(SystemTitle, QStringLiteral("ordnungsgemäß"), vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    // A new window starts with an empty calls list, so one entry means one dialog. With no
    // articles, none can be uncounted and the question is skipped.
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("Finish")});
}

// No right is set here and SetUp cleared them, so a guarded tool has to open the grant dialog,
// while refresh and close get through with no grant scripted.
TEST_F(InventurFensterTest, GuardedToolsAskTheRightAndTheOthersNever)
{
    const int id = inventur(QStringLiteral("Rechte"), {{"A", "Bücher", 1}});
    open(id);
    // Refused: the guarded tools do nothing.
    for (const char *tool : {"FileFinish", "EditListe"}) {
        SCOPED_TRACE(tool);
        cancelGrant();
        window->mainToolBar()->ClickTool(QString::fromLatin1(tool));
        EXPECT_TRUE(window->calls.isEmpty());
    }
    // Tools that never ask: a refresh, and the close.
    window->mainToolBar()->ClickTool(QStringLiteral("EditRefresh"));
    EXPECT_EQ(window->sevArtikel()->rowCount(), 1);
    // Granted: the finish goes on to its checks (everything uncounted: the question).
    grant();
    dialogs.expectMessage(SystemTitle, QStringLiteral("Es wurden noch nicht alle Artikel gezählt."), vbNo);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    // After the declined question the window is still open; closing it sets the global id to 0,
    // which marks that no stock-taking is open.
    window->mainToolBar()->ClickTool(QStringLiteral("FileExit"));
    EXPECT_EQ(gInventur.InventurID, 0);
}

// Every tool of the toolbar with the security right held, refused in the grant dialog and granted
// there by another user: a guarded tool acts only when held or granted, the others act without
// asking.
TEST_F(InventurFensterTest, EveryToolWithTheSecurityRightHeldRefusedAndGranted)
{
    // The device download acts by saying that the add-in is missing.
    platform::com::UnregisterClass(QStringLiteral("VyxMDEDaten.CInventur"));
    // The master holds 12 for A while the stock-taking starts at 1. Reloading the book stock shows
    // as 12, and an untouched value shows as 1.
    addArtikel(QStringLiteral("A"), 1, 12);
    const int offen = inventur(QStringLiteral("Offen"), {{"A", "Bücher", 1}, {"B", "Bücher", 2}});
    const int fertig = inventur(QStringLiteral("Fertig"), {{"A", "Bücher", 1}}, true);
    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    // The main window takes over the engine, so only this plain pointer stays for reading the
    // calls. It is valid as long as main lives and the engine is not replaced.
    vyxtest::RecordingEngine *engine = recording.get();
    main->replaceMainLabel(std::move(recording));
    const auto soll = [offen] {
        return value(*gInventurConnection, QStringLiteral("SELECT SollBestand FROM tbArtikel WHERE EAN='A' AND InventurID=?;"),
                     {offen})
            .toDouble();
    };
    const auto engineCalls = [engine](const char *call) {
        return !engine->jobCalls().filter(QString::fromLatin1(call)).isEmpty();
    };
    bool listDialog = false;
    // Returns a function and does not script the message yet, because whether it is expected
    // depends on the pass. The two texts are captured as pointers, so they have to be string
    // literals, which live to the program's end.
    const auto question = [this](const char *title, const char *text, int answer) {
        return [=, this] { dialogs.expectMessage(QString::fromUtf8(title), QString::fromUtf8(text), answer); };
    };
    const char *const system = "Systemmeldung...";
    // Describes what a tool does once it may act. Tools with a visible effect check it through
    // acted; for the others the scripted message in after is the proof, since pending() only
    // reaches 0 if it came up.
    struct Tool
    {
        const char *name;
        bool guarded;
        int inventurID;
        std::function<void()> before;            // dialogs ahead of the right's question
        std::function<void()> after;             // dialogs once the tool may act
        std::function<void(QWidget *)> window;   // a window of its own once the tool may act
        std::function<bool()> acted;
    };
    // EditReloadBestand is the one entry with a message in before: its question comes ahead of the
    // right and is therefore asked even when the right is then refused. FileOpen shows itself by
    // the recorded article dialog.
    const Tool tools[] = {
        {"FileOpen", true, offen, {}, {}, {}, [this] { return !window->calls.isEmpty(); }},
        {"FileFinish", true, offen, {}, question(system, "Es wurden noch nicht alle Artikel gezählt.", vbNo), {}, {}},
        {"EditSetGezaehlt", true, offen, {},
         question("Inventur", "alle ungezählten Artikel wirklich auf gezählt setzen?", vbNo), {}, {}},
        {"EditReloadBestand", true, offen, question("Inventur", "aktuellen Lagerbestände wirklich", vbYes), {}, {},
         [&] { return soll() == 12; }},
        {"FilePageSetup", true, offen, {}, {}, {}, [&] { return engineCalls("openDesigner("); }},
        {"EditResetInventur", true, fertig, {}, question("Inventur zurücksetzen", "wirklich zurücksetzen?", vbNo), {}, {}},
        {"EditListe", true, offen, {}, {},
         [&listDialog](QWidget *dialog) {
             listDialog = dialog->objectName() == QLatin1String("frmListenEinstellung");
             qobject_cast<QDialog *>(dialog)->reject();
         },
         [&listDialog] { return listDialog; }},
        {"MDEDownload", false, offen, {}, question(system, "Die Schnittstelle für das MDE Gerät", vbOK), {}, {}},
        {"EditEKCheck", false, offen, {}, question(system, "keine fehlenden EK Preise", vbOK), {}, {}},
        {"FilePrint", false, offen, {}, {}, {}, [&] { return engineCalls("startJob"); }},
    };
    enum Right { Held, Refused, Granted };
    // Ten tools in three passes make 30 windows, each opened afresh. The trace names tool and
    // pass, for instance "FileOpen refused".
    for (const Tool &tool : tools) {
        for (const Right right : {Held, Refused, Granted}) {
            SCOPED_TRACE(std::string(tool.name) + (right == Held ? " held" : right == Refused ? " refused" : " granted"));
            gRechte.fill(false);
            gRechte[Rechte::InventurSecurity] = right == Held;
            // A grant given in an earlier pass must not carry over, or the refused pass would let
            // the tool act.
            gRechteTemp = RechteTempRecord{};
            // The held pass of EditReloadBestand leaves 12 behind. Set back to 1, the refused pass
            // can show that nothing was reloaded.
            gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET SollBestand=1 WHERE EAN='A' AND InventurID=?;"),
                                         {offen});
            engine->calls.clear();
            listDialog = false;
            open(tool.inventurID);
            // Puts the grid on A, so the tools that work on the current article find the same one
            // in each pass.
            window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("A")));
            // Unguarded tools must act in all three passes, guarded ones in the held and granted
            // ones.
            const bool allowed = !tool.guarded || right != Refused;
            if (tool.before)
                tool.before();
            // Three cases share the drivers: a refusal cancels the grant dialog, a grant passes
            // the tool's window on as the dialog to come after it, and with the right held that
            // window is the first to open. For an unguarded tool no grant is scripted even when
            // the right is refused.
            if (tool.guarded && right == Refused)
                cancelGrant();
            else if (tool.guarded && right == Granted)
                grant(tool.window);
            else if (tool.window)
                vyxtest::whenModalOpens(tool.window);
            // Scripted only when the tool may act; in a refused pass the message would stay
            // pending and fail the check below.
            if (allowed && tool.after)
                tool.after();
            window->mainToolBar()->ClickTool(QString::fromLatin1(tool.name));
            EXPECT_EQ(dialogs.pending(), 0u);
            if (tool.acted) {
                EXPECT_EQ(tool.acted(), allowed);
            }
            window->close();
            // Removes the closed window before the next pass opens another, so two stock-taking
            // windows never exist side by side here.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Stores a sort order and a column width through one window and looks for both in a second window
// on the same stock-taking.
TEST_F(InventurFensterTest, SortAndWidthComeBackAfterAReopening)
{
    const int id = inventur(QStringLiteral("Sortiert"), {{"B", "Bücher", 1}, {"A", "Bücher", 2}, {"C", "Bücher", 3}});
    open(id);
    window->sevArtikel()->Sort(QStringLiteral("EAN"), platform::ui::Grid::SortDescending);
    // Emits the signal a drag of the column's edge would send, as a hidden window offers nothing
    // to drag. The width is an arbitrary one no default is likely to match.
    emit window->sevArtikel()->ColumnResize(window->sevArtikel()->Column(QStringLiteral("Bezeichnung"))->index(), 3210);
    window->close();
    open(id);
    // Grid rows count from 1. The articles were added as B, A, C, so C in front can only come from
    // the descending order by code.
    EXPECT_EQ(window->sevArtikel()->CellText(1, QStringLiteral("EAN")), QStringLiteral("C"));
    EXPECT_EQ(window->sevArtikel()->Column(QStringLiteral("Bezeichnung"))->width(), 3210);
}

// Works on the article dialog itself: saving without a change, cancelling, changing the tax rate,
// a row with a date, and the checks a new article has to pass.
TEST_F(InventurFensterTest, TheArticleDialogKeepsWhatWasNotChangedAndMarksRealChanges)
{
    const int id = inventur(QStringLiteral("Dialog"), {{"A", "Bücher", 1}, {"B", "Bücher", 0}});
    open(id);
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("A")));
    // The column list is put into the statement as text because a column name cannot be a bound
    // parameter; the values still are.
    const auto row = [id](const char *columns) {
        return value(*gInventurConnection,
                     QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN='A' AND InventurID=?;").arg(QLatin1String(columns)),
                     {id});
    };
    // Builds the dialog, lets the caller change fields, clicks OK or Cancel and returns bOK. The
    // global is reset first so that a result of an earlier call cannot be taken for this one's.
    // The dialog is never run modally, so the fields are reached directly.
    const auto edit = [this](const std::function<void(frmInventurArtikel &)> &change, bool save) {
        gInventurArtikel = {};
        gInventurArtikel.Anzahl = 0;
        frmInventurArtikel dialog(*window, main.get());
        change(dialog);
        vyxtest::click(&dialog, save ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
        return gInventurArtikel.bOK;
    };
    const auto field = [](frmInventurArtikel &dialog, const char *name) {
        return vyxtest::control<platform::ui::CaptionEdit>(&dialog, QLatin1String(name));
    };

    // 10 net at 19 % shows 11,90; saved unchanged it stays 10 and the row is no edited one.
    EXPECT_TRUE(edit([&](frmInventurArtikel &d) {
        // The dialog shows gross prices: 10 net at 19 % is 10 * 1,19 = 11,90. The tolerance covers
        // the rounding of binary fractions only.
        EXPECT_NEAR(field(d, "sevVKPreis1")->value().toDouble(), 11.9, 1e-9);
        EXPECT_EQ(field(d, "sevBezeichnung")->text(), QStringLiteral("Artikel A"));
    }, true));
    // Compared exactly: an unchanged price must be kept and not worked back from the gross, which
    // could come out a fraction beside 10.
    EXPECT_EQ(row("VKPreis1").toDouble(), 10);
    EXPECT_EQ(row("Geaendert").toInt(), 0);
    EXPECT_FALSE(row("IsGezaehlt").toBool()) << "no count and no date: not counted";

    // Cancelled, nothing changes.
    EXPECT_FALSE(edit([&](frmInventurArtikel &d) { field(d, "sevBezeichnung")->setText(QStringLiteral("Weg")); }, false));
    EXPECT_EQ(row("Bezeichnung").toString(), QStringLiteral("Artikel A"));

    // The rate 7 keeps the gross 11,90: the net price becomes 11,90 / 1,07; an edited row.
    EXPECT_TRUE(edit([&](frmInventurArtikel &d) { field(d, "sevSteuerSatz")->setValue(7.0); }, true));
    // The gross price is what the customer pays, so a new rate changes the net: 11,90 / 1,07 is
    // about 11,1215 instead of 10. Geaendert becomes 2, while the price check elsewhere marks its
    // change with 1.
    EXPECT_NEAR(row("VKPreis1").toDouble(), 11.9 / 1.07, 1e-4);
    EXPECT_EQ(row("Geaendert").toInt(), 2);

    // A dated row with no count stays counted.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Datum=?, IsGezaehlt=0 WHERE EAN='A';"),
                                 {QDate(2026, 12, 1)});
    // The date was written past the window, so its recordset is read again and the row of A
    // selected anew before the dialog takes its values.
    window->RS_InventurArtikel()->Requery();
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("A")));
    EXPECT_TRUE(edit([](frmInventurArtikel &) {}, true));
    EXPECT_TRUE(row("IsGezaehlt").toBool());

    // The checks in their order, on a new row; nothing is written while one refuses.
    const struct
    {
        const char *fieldName;
        const char *value;
        const char *message;
    } checks[] = {
        {"sevWarenGruppe", "Neu", "Sie müssen eine Warengruppe für diesen Artikel eingeben / auswählen."},
        {"sevBezeichnung", "Neuer Artikel", "Sie müssen eine Bezeichnung für diesen Artikel eingeben."},
        {"sevMenge", "1", "Sie müssen eine gültige Menge für diesen Artikel eingeben."},
        {"sevEinheit", "Flasche", "Sie müssen eine Einheit für diesen Artikel eingeben."},
        {"sevVEMenge", "6", "Sie müssen eine gültige Menge für die Verpackungseinheit eingeben."},
        {"sevVEEinheit", "Kiste", "Sie müssen eine Verpackungseinheit für diesen Artikel eingeben."},
    };
    // An article without a unit in the master. The dialog's unit list is checked against it,
    // because a Null taken over as it is would appear as an empty entry.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung) VALUES ('OHNEEINHEIT', 'x');"));
    gInventurArtikel = {};
    gInventurArtikel.bNew = true;
    // The trailing blank is deliberate: the row is looked up as 'NEU' at the end.
    gInventurArtikel.EAN = QStringLiteral("NEU ");
    gInventurArtikel.Datum = QDate::currentDate();
    {
        frmInventurArtikel dialog(*window, main.get());
        EXPECT_GT(field(dialog, "sevEinheit")->ListCount(), 0);
        for (int i = 0; i < field(dialog, "sevEinheit")->ListCount(); ++i)
            EXPECT_FALSE(field(dialog, "sevEinheit")->List(i).isEmpty()) << "no empty entry for a Null unit";
        // Both units are emptied so that their checks have something to refuse; otherwise the walk
        // below would find them filled and the expected messages would not come.
        field(dialog, "sevEinheit")->setText(QString());
        field(dialog, "sevVEEinheit")->setText(QString());
        // Each click is refused by the first field still lacking a value, which is then filled, so
        // the next click gets one check further. Six messages in the order of the table prove the
        // order of the checks; the seventh click saves.
        for (const auto &c : checks) {
            dialogs.expectMessage(SystemTitle, QString::fromUtf8(c.message), vbOK);
            vyxtest::click(&dialog, QStringLiteral("cmdOK"));
            field(dialog, c.fieldName)->setText(QString::fromUtf8(c.value));
        }
        // Still A and B alone: six refused attempts have written nothing.
        EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=?;"), {id}), 2);
        vyxtest::click(&dialog, QStringLiteral("cmdOK"));
    }
    EXPECT_TRUE(gInventurArtikel.bOK);
    EXPECT_EQ(gInventurArtikel.WarenGruppe, QStringLiteral("Neu"));
    // One text for name, counted flag, edit mark and packing quantity. The row counts as counted
    // although no quantity was entered, because it was handed over with today's date.
    EXPECT_EQ(inventurText(QStringLiteral("SELECT Bezeichnung & '|' & IsGezaehlt & '|' & Geaendert & '|' & VEMenge "
                                          "FROM tbArtikel WHERE EAN='NEU' AND InventurID=?;"),
                           {id}),
              QStringLiteral("Neuer Artikel|-1|2|6"))
        << "a new row is stored with its code trimmed and counted";
}

// The device add-in as the tests stand it in: books its readings as the add-in does.
class CInventurDouble final : public VyxMDEDaten::CInventur
{
public:
    // Takes the readings to deliver, pairs of code and quantity, in the order they are booked.
    explicit CInventurDouble(std::vector<std::pair<QString, double>> readings) : m_readings(std::move(readings)) {}
    std::shared_ptr<VyxUtils::CColor> Color() const override { return m_color; }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override { m_connection = connection; }
    void setConfigFileName(const QString &) override {}
    void setInventurID(qint32 id) override { m_id = id; }
    // Needs the connection and the stock-taking's id to have been set, as both are used for each
    // reading. No dialog is shown, so a test needs no driver for it.
    void ShowDialog() override
    {
        for (const auto &[ean, anzahl] : m_readings) {
            qint64 booked = 0;
            // Adds to the count and does not replace it, so two readings of one code sum up. The
            // id in the condition keeps other stock-takings with the same code out.
            m_connection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IstBestand+?, Datum=?, IsGezaehlt=-1 "
                                                 "WHERE EAN=? AND InventurID=?;"),
                                  {anzahl, QDate::currentDate(), ean, m_id}, &booked);
            // No row changed means the code is not in this stock-taking. The reading is then kept
            // in tbReadData for the post-processing list, so it is not lost.
            if (booked == 0)
                m_connection->Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl, Datum) VALUES (?, ?, ?, ?);"),
                                      {m_id, ean, anzahl, QDate::currentDate()});
        }
    }

private:
    std::vector<std::pair<QString, double>> m_readings;
    std::shared_ptr<VyxUtils::CColor> m_color = std::make_shared<VyxUtils::CColor>();
    std::shared_ptr<ado::Connection> m_connection;
    qint32 m_id = 0;
};

// Follows readings from the device through their ways out of the post-processing list: onto an
// existing row, from the master, by the article dialog, and by deletion. After that the two tools
// that change the stock-taking's rows together are tried.
TEST_F(InventurFensterTest, DeviceReadingsAndThePostProcessingList)
{
    const QString progId = QStringLiteral("VyxMDEDaten.CInventur");
    gRechte[Rechte::InventurSecurity] = true;
    const int id = inventur(QStringLiteral("MDE"), {{"A", "Bücher", 1}, {"ZWEI", "Bücher", 0}});
    const int andere = inventur(QStringLiteral("Andere"), {{"A", "Bücher", 1}});
    // In the master only, with stock 12, so its reading cannot be booked at once but can be
    // settled from the master later.
    addArtikel(QStringLiteral("NURSTAMM"), 1, 12);
    open(id);
    const auto count = [id](const char *ean, const char *column) {
        return value(*gInventurConnection,
                     QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN=? AND InventurID=?;").arg(QLatin1String(column)),
                     {QString::fromLatin1(ean), id})
            .toDouble();
    };
    const auto readings = [] { return inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbReadData;")); };
    const auto select = [this](const char *ean) {
        window->sevArtikelEdit()->setRow(window->sevArtikelEdit()->FindRow(QStringLiteral("EAN"), QString::fromLatin1(ean)));
    };

    // Without a registered class the tool can only report that the interface could not be started;
    // no reading may appear.
    platform::com::UnregisterClass(progId);
    dialogs.expectMessage(SystemTitle, QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden."),
                          vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("MDEDownload"));
    EXPECT_EQ(readings(), 0);

    platform::com::RegisterClass(progId, [] {
        // Of these four, A and ZWEI have rows and are booked at once with 2 and 4. NURSTAMM and
        // UNBEK have none and wait in the list.
        return std::make_shared<CInventurDouble>(std::vector<std::pair<QString, double>>{
            {QStringLiteral("A"), 2}, {QStringLiteral("NURSTAMM"), 3}, {QStringLiteral("UNBEK"), 1}, {QStringLiteral("ZWEI"), 4}});
    });
    window->mainToolBar()->ClickTool(QStringLiteral("MDEDownload"));
    // The registry is shared by the whole program, so the double is taken out again as soon as it
    // has been used.
    platform::com::UnregisterClass(progId);
    EXPECT_EQ(count("A", "IstBestand"), 2);
    EXPECT_EQ(count("ZWEI", "IstBestand"), 4);
    // Adds SPAET to the waiting readings, then removes the row of ZWEI and gives it a reading as
    // well. Four now wait: NURSTAMM, UNBEK, SPAET and ZWEI.
    gInventurConnection->Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl) VALUES (?, 'SPAET', 5);"), {id});
    gInventurConnection->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN='ZWEI';"));
    gInventurConnection->Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl) VALUES (?, 'ZWEI', 4);"), {id});
    window->CheckForArtikelEdit();
    EXPECT_TRUE(window->mainSplitter()->HasPane(QStringLiteral("EditArtikel")));

    // A reading whose code was counted by hand meanwhile lands on that row.
    gInventurConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN, WarenGruppe, VEMenge, SollBestand, "
                                                "IstBestand, IsGezaehlt) VALUES (?, 'ZWEI', 'Bücher', 1, 0, 1, -1);"),
                                 {id});
    // The row of ZWEI came back with a count of 1 after the list was loaded. Adding its reading of
    // 4 has to give 5 on that row and not a second row for the code.
    select("ZWEI");
    vyxtest::click(window, QStringLiteral("cmdAddNew"));
    EXPECT_EQ(count("ZWEI", "IstBestand"), 5);
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN='ZWEI';")), 1);

    // The master's article comes over with the reading as its count; the unknown code stays.
    dialogs.expectMessage(QStringLiteral("Inventur"), QStringLiteral("im Artikelstamm nach diesen Artikeln suchen?"), vbYes);
    vyxtest::click(window, QStringLiteral("cmdCheckArtikelStamm"));
    // The reading becomes the count and the master's stock the book stock. With ZWEI and NURSTAMM
    // settled, two of the four readings are left.
    EXPECT_EQ(count("NURSTAMM", "IstBestand"), 3);
    EXPECT_EQ(count("NURSTAMM", "SollBestand"), 12);
    EXPECT_NE(count("NURSTAMM", "IsGezaehlt"), 0);
    EXPECT_EQ(readings(), 2) << "UNBEK and SPAET stay";

    // Adding: cancelled keeps the reading, saved settles it.
    select("UNBEK");
    // From here on the window uses the real article dialog, as the cancel and the save of it are
    // what is being tested.
    window->realArticleDialog = true;
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    vyxtest::click(window, QStringLiteral("cmdAddNew"));
    EXPECT_EQ(readings(), 2);
    // Selected again, since the cancelled attempt may have left the list on another row.
    select("UNBEK");
    vyxtest::whenModalOpens([](QWidget *dialog) {
        const auto set = [dialog](const char *name, const QString &text) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QLatin1String(name))->setText(text);
        };
        set("sevWarenGruppe", QStringLiteral("Neu"));
        set("sevBezeichnung", QStringLiteral("Unbekannt"));
        set("sevMenge", QStringLiteral("1"));
        set("sevVEMenge", QStringLiteral("1"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    vyxtest::click(window, QStringLiteral("cmdAddNew"));
    // The new article gets its reading of 1 as count, and the reading disappears. SPAET is the
    // last one left and thus the one the deletion below works on.
    EXPECT_EQ(count("UNBEK", "IstBestand"), 1);
    EXPECT_EQ(readings(), 1);

    // Deleting: No keeps it, Yes removes it and the panes go.
    const QString loeschen = QStringLiteral("Möchten Sie diesen gezählten Artikel wirklich löschen?");
    dialogs.expectMessage(SystemTitle, loeschen, vbNo);
    vyxtest::click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(readings(), 1);
    dialogs.expectMessage(SystemTitle, loeschen, vbYes);
    vyxtest::click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(readings(), 0);
    EXPECT_FALSE(window->mainSplitter()->HasPane(QStringLiteral("EditArtikel")));

    // Every uncounted row of this stock-taking counts; another's rows keep their flag.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsGezaehlt=0 WHERE EAN='A';"));
    dialogs.expectMessage(QStringLiteral("Inventur"), QStringLiteral("alle ungezählten Artikel wirklich auf gezählt setzen?"),
                          vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("EditSetGezaehlt"));
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=? AND IsGezaehlt=0;"), {id}), 0);
    // A was set to uncounted in both stock-takings just before, so the 1 here shows that the tool
    // kept to its own.
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=? AND IsGezaehlt=0;"), {andere}), 1);

    // The book stock again from the master; an article gone from it keeps its value.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=20 WHERE EAN='NURSTAMM';"));
    dialogs.expectMessage(QStringLiteral("Inventur"), QStringLiteral("aktuellen Lagerbestände wirklich in die Inventur übernehmen?"),
                          vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("EditReloadBestand"));
    // 20 is the master's new stock; the count of 3 is not part of the reload.
    EXPECT_EQ(count("NURSTAMM", "SollBestand"), 20);
    EXPECT_EQ(count("A", "SollBestand"), 1) << "A is no article of the master";
}

// Uses the program's own reading task in place of the double and feeds it a file, so the path from
// the text lines to the rows is covered as a whole.
TEST_F(InventurFensterTest, TheDeviceDownloadBooksAFileOfReadingsIntoTheStockTaking)
{
    platform::com::RegisterClass(QStringLiteral("VyxMDEDaten.CInventur"),
                                 [] { return std::make_shared<VyxMDEDaten::InventurTask>(); });
    gRechte[Rechte::InventurSecurity] = true;
    const int id = inventur(QStringLiteral("MDE"), {{"A", "Bücher", 1}});
    open(id);
    // Two lines for A add up to 2 + 1 = 3. NEU has no article, a quantity with a decimal comma and
    // empty date and time, which must not stop the line from being read.
    env.writeFile(QStringLiteral("scan.txt"), "A;2;24.12.2008;14:05:30\r\nNEU;1,5;;\r\nA;1;24.12.2008;14:06:00\r\n");
    // Both answers are needed: the first names the file for the open dialog, the second presses
    // the button in the task's dialog that asks for it.
    dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")));
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
    // Set to the hourglass on purpose, so the check after the command can tell that the pointer
    // was put back and was not at its default all along.
    platform::ui::SetMousePointer(platform::ui::Pointer::Hourglass);
    window->mainToolBar()->ClickTool(QStringLiteral("MDEDownload"));
    EXPECT_EQ(platform::ui::MousePointer(), platform::ui::Pointer::Default);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(inventurText(QStringLiteral("SELECT IstBestand & '|' & IsGezaehlt FROM tbArtikel WHERE EAN='A' AND InventurID=?;"),
                           {id}),
              QStringLiteral("3|-1"));
    EXPECT_EQ(inventurText(QStringLiteral("SELECT Anzahl FROM tbReadData WHERE EAN='NEU' AND InventurID=?;"), {id}),
              QStringLiteral("1,5"));
    // The code without an article waits in the post-processing list.
    EXPECT_TRUE(window->mainSplitter()->HasPane(QStringLiteral("EditArtikel")));
    // This file would hold lines that could not be booked; its absence shows that both the known
    // and the unknown code were taken.
    EXPECT_FALSE(QFile::exists(env.documents() + QStringLiteral("/Error_Inventur.csv")));
}

// The toolbar's command end to end: the scanner on COM3 sends its readings over the line.
TEST_F(InventurFensterTest, TheDeviceDownloadBooksTheScannersReadingsIntoTheStockTaking)
{
    platform::com::RegisterClass(QStringLiteral("VyxMDEDaten.CInventur"),
                                 [] { return std::make_shared<VyxMDEDaten::InventurTask>(); });
    gRechte[Rechte::InventurSecurity] = true;
    const int id = inventur(QStringLiteral("MDE"), {{"A", "Bücher", 1}});
    const int andere = inventur(QStringLiteral("Andere"), {{"A", "Bücher", 1}});
    // Writes the scanner's settings to the company's Config.ini, so this has to come before the
    // download command.
    mdetest::ScannerCapture::configure(gFirmenPath + QStringLiteral("Config.ini"));
    // NEU is read twice, 1.5 and 2, and the list shows one sum of 3,5. The line uses a decimal
    // point while results are read back with a comma.
    mdetest::ScannerCapture capture(
        {"A;2;24.12.2008;14:05:30", "NEU;1.5;24.12.2008;14:05:40", "A;1;24.12.2008;14:06:00", "NEU;2;24.12.2008;14:06:10"});
    open(id);
    // Registered before the click, because the command opens the reading dialog itself.
    capture.expectReadingDialog();
    window->mainToolBar()->ClickTool(QStringLiteral("MDEDownload"));
    EXPECT_EQ(dialogs.pending(), 0u);
    // Four data lines and the line before them make 5. A line answered twice or not at all would
    // change the number.
    EXPECT_EQ(capture.scanner().acks(), 5) << "the ACK line and each data line answered once";
    EXPECT_EQ(inventurText(QStringLiteral("SELECT IstBestand & '|' & IsGezaehlt FROM tbArtikel WHERE EAN='A' AND InventurID=?;"),
                           {id}),
              QStringLiteral("3|-1"));
    EXPECT_EQ(inventurText(QStringLiteral("SELECT Anzahl FROM tbReadData WHERE EAN='NEU' AND InventurID=?;"), {id}),
              QStringLiteral("3,5"));
    EXPECT_EQ(inventurText(QStringLiteral("SELECT IstBestand & '|' & IsGezaehlt FROM tbArtikel WHERE EAN='A' AND InventurID=?;"),
                           {andere}),
              QStringLiteral("0|0"))
        << "another stock-taking keeps its count";
    EXPECT_TRUE(window->mainSplitter()->HasPane(QStringLiteral("EditArtikel")));
    EXPECT_FALSE(QFile::exists(env.documents() + QStringLiteral("/Error_Inventur.csv")));
}

// The list must hold rows that are counted, without a price and of this stock-taking. Each of the
// other articles fails one of these conditions: B has a price, C is not counted and D belongs to
// another stock-taking.
TEST_F(InventurFensterTest, ThePriceCheckListsCountedRowsWithoutPriceAndEditsOnlyThePrice)
{
    const int id = inventur(QStringLiteral("Preise"), {{"A", "Bücher", 1}, {"B", "Bücher", 1}, {"C", "Bücher", 1}});
    const int andere = inventur(QStringLiteral("Andere"), {{"D", "Bücher", 1}});
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=0, IsGezaehlt=-1 WHERE EAN IN ('A', 'D');"));
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsGezaehlt=-1 WHERE EAN='B';"));
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=0 WHERE EAN='C';"));
    open(id);
    // Registers the driver for the list and then clicks the tool. The driver checks the rows,
    // types the price into the cell, and leaves by Cancel: the price is stored with the cell's
    // Enter, not by closing the dialog.
    const auto price = [&](const QString &typed) {
        vyxtest::whenModalOpens([typed](QWidget *dialog) {
            auto *grid = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevArtikel"));
            EXPECT_EQ(grid->rowCount(), 1) << "only this stock-taking's counted row without a price";
            EXPECT_EQ(grid->CellText(1, QStringLiteral("EAN")), QStringLiteral("A"));
            // A double click on the name opens the price.
            grid->EditCell(1, QStringLiteral("Bezeichnung"));
            // Opening the cell on the name must bring up an editor for the price. If none appears
            // the driver returns here, before typing anything.
            auto *editor = grid->view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
            ASSERT_NE(editor, nullptr);
            editor->setText(typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        window->mainToolBar()->ClickTool(QStringLiteral("EditEKCheck"));
    };
    const auto row = [id](const char *columns) {
        return inventurText(
            QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN='A' AND InventurID=?;").arg(QLatin1String(columns)), {id});
    };
    price(QStringLiteral("-1"));
    // The name is unchanged although the edit began on it, and Geaendert is 1. A price of -1 is
    // accepted, yet the next call lists the row again, so a price below 0 still counts as lacking.
    EXPECT_EQ(row("EKPreis & '|' & Bezeichnung & '|' & Geaendert"), QStringLiteral("-1|Artikel A|1"));
    price(QStringLiteral("2,5")); // listed again, now with a price
    EXPECT_EQ(row("EKPreis"), QStringLiteral("2,5"));
    // With 2,5 stored, A drops out and nothing is left to list, so the tool answers with a message
    // and opens no window.
    dialogs.expectMessage(SystemTitle, QStringLiteral("Es wurden keine fehlenden EK Preise"), vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("EditEKCheck"));
    // D was counted without a price as well but never listed, and its price is still 0.
    EXPECT_EQ(inventurText(QStringLiteral("SELECT EKPreis FROM tbArtikel WHERE InventurID=?;"), {andere}), QStringLiteral("0"));
    window->close();

    open(inventur(QStringLiteral("Fertig"), {}, true));
    dialogs.expectMessage(QStringLiteral("Aktion nicht möglich..."), QStringLiteral("Diese Inventur wurde bereits fertig gestellt."),
                          vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("EditEKCheck"));
}

// Uses the real finish dialog and compares master, protocol and stored option after it. Then a
// finish that had been begun is continued, and one with incomplete rows is refused.
TEST_F(InventurFensterTest, TheFinishDialogAppliesTheCountsAndAnInterruptedFinishGoesOnWithItsOption)
{
    gRechte[Rechte::InventurSecurity] = true;
    addArtikel(QStringLiteral("F1"), 1, 5);
    addArtikel(QStringLiteral("F2"), 1, 4);
    const int id = inventur(QStringLiteral("Fertig machen"), {{"F1", "Bücher", 5}, {"F2", "Bücher", 4}});
    // F1 is counted with 3 against a book stock of 5, F2 is not counted. The two cases of the
    // finish, counted and uncounted, have one article each.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=3, IsGezaehlt=-1 WHERE EAN='F1';"));
    const auto master = [this](const char *ean) {
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {QString::fromLatin1(ean)}).toDouble();
    };
    // Drives the dialog: option is the choice to click, ok says whether it is confirmed. With
    // fixed set, the dialog must already stand on that option with the others locked, and the
    // option argument is then not used.
    const auto finish = [](int option, bool ok, std::optional<int> fixed) {
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            const auto opt = [dialog](int i) {
                return qobject_cast<QRadioButton *>(platform::ui::FindControl(dialog, QStringLiteral("optUpdate"), i));
            };
            auto *status = vyxtest::control<QLabel>(dialog, QStringLiteral("lblStatus"));
            if (fixed) {
                EXPECT_TRUE(opt(*fixed)->isChecked());
                EXPECT_FALSE(opt(0)->isEnabled()) << "a finish begun keeps its option";
            } else {
                // The explanation must follow the selection: the text of option 0 is there at
                // opening and changes with the click on the other option.
                EXPECT_TRUE(status->text().startsWith(QStringLiteral("Beim Abgleichen"))) << "option 0 explained";
                opt(option)->click();
                EXPECT_TRUE(status->text().startsWith(QStringLiteral("Für nicht gezählte Artikel wird der Ist Bestand")));
            }
            vyxtest::click(dialog, ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
        });
    };
    open(id);
    window->realFinishDialog = true;
    const QString nichtAlle = QStringLiteral("Es wurden noch nicht alle Artikel gezählt.");

    // Cancelled: nothing changes.
    dialogs.expectMessage(SystemTitle, nichtAlle, vbYes);
    finish(2, false, std::nullopt);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    EXPECT_FALSE(window->IsFinished());
    // The master still has the stock it started with, so nothing is applied before the dialog is
    // confirmed.
    EXPECT_EQ(master("F1"), 5);

    // Option 2: counts into the master, uncounted stock to 0, protocol rows for the changes.
    dialogs.expectMessage(SystemTitle, nichtAlle, vbYes)
        .expectMessage(SystemTitle, QStringLiteral("ordnungsgemäß mit den Inventurdaten abgeglichen"), vbOK);
    // Expected effects: F1 goes from 5 to the counted 3 and F2 from 4 to 0 because it was not
    // counted. Both are outgoing corrections, hence two protocol rows.
    finish(2, true, std::nullopt);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(master("F1"), 3);
    EXPECT_EQ(master("F2"), 0);
    EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE Modul='Inventur' AND "
                                       "Aktion='Lagerkorrektur Abgang' AND EAN IN ('F1', 'F2');")),
              2);
    window->close();

    // A finish begun and cut off: opening says so, the finish skips the checks and keeps option 1.
    const int unterbrochen = inventur(QStringLiteral("Unterbrochen"), {{"F2", "Bücher", 0}});
    // A stored option on an unfinished stock-taking is the mark of a finish that was begun; no
    // other change is needed to play the interruption.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbInventur SET AbgleichOption=1 WHERE InventurID=?;"), {unterbrochen});
    // The finish above left F2 at 0 in the master; with 6 again, the continued finish has
    // something to take away.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=6 WHERE EAN='F2';"));
    dialogs.expectMessage(QStringLiteral("Inventur"), QStringLiteral("Die Fertigstellung dieser Inventur wurde unterbrochen."), vbOK);
    open(unterbrochen);
    window->realFinishDialog = true;
    // Once the finish is begun the rows may no longer be changed, so marking them as counted is
    // refused.
    dialogs.expectMessage(SystemTitle, QStringLiteral("Die Fertigstellung dieser Inventur wurde begonnen."), vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("EditSetGezaehlt"));
    dialogs.expectMessage(SystemTitle, QStringLiteral("ordnungsgemäß"), vbOK);
    // The question about uncounted articles is not scripted although F2 is uncounted, since a
    // continued finish skips it. The 0 has no effect here; the dialog must stand on option 1.
    finish(0, true, 1);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    EXPECT_TRUE(window->IsFinished());
    // Option 1 does more to uncounted articles than option 2 is shown to: the article is taken out
    // of stock keeping, and its 6 become 0.
    EXPECT_EQ(value(QStringLiteral("SELECT IsLager FROM tbArtikel WHERE EAN='F2';")).toBool(), false);
    EXPECT_EQ(master("F2"), 0);
    window->close();

    // Counted rows without a packing quantity refuse the finish before it opens.
    const int ohneVE = inventur(QStringLiteral("Ohne VE"), {{"NEUOHNEVE", "Bücher", 0}});
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VEMenge=NULL, IsGezaehlt=-1 WHERE InventurID=?;"), {ohneVE});
    open(ohneVE);
    window->realFinishDialog = true;
    // The message names each affected article by code and name, so the user can find it.
    dialogs.expectMessage(SystemTitle, QStringLiteral("NEUOHNEVE – Artikel NEUOHNEVE"), vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("FileFinish"));
    // A stored option would turn the refusal into a finish begun, and the window would then be
    // locked for counting. It has to stay Null.
    EXPECT_TRUE(value(*gInventurConnection, QStringLiteral("SELECT AbgleichOption FROM tbInventur WHERE InventurID=?;"), {ohneVE})
                    .isNull())
        << "nothing written";
}

// Takes the way of the navigation entry: the first call runs the wizard and loads the window, the
// second finds the window open, and after closing it the wizard comes up again.
TEST_F(InventurFensterTest, TheNavigationOpensTheWizardThenTheWindowAndBringsItToTheFront)
{
    const ModuleDispatch::Opener line = ModuleDispatch::Line(QStringLiteral("INVENTUR"));
    // Registered before the entry is called, because the wizard is modal and the call returns only
    // when it has closed. The steps must run in this order; the name field is filled on the page
    // reached by the first next().
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *wizard = qobject_cast<frmInventurAssistent *>(dialog);
        ASSERT_NE(wizard, nullptr);
        choose(*wizard, "optInventur", 0);
        next(*wizard);
        vyxtest::control<platform::ui::CaptionEdit>(wizard, QStringLiteral("sevInventurName"))->setText(QStringLiteral("Jahr"));
        next(*wizard);
        vyxtest::click(wizard, QStringLiteral("cmdFinish"));
    });
    line(*main);
    auto *loaded = qobject_cast<frmInventur *>(platform::ui::FormByName(QStringLiteral("frmInventur")));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(gInventur.InventurID, 0);
    EXPECT_GT(loaded->sevArtikel()->rowCount(), 0);

    line(*main); // to the front, no wizard
    // The same object as before, so the open window was reused. No driver is registered for this
    // call, as no wizard may open.
    EXPECT_EQ(platform::ui::FormByName(QStringLiteral("frmInventur")), loaded);

    loaded->mainToolBar()->ClickTool(QStringLiteral("FileExit"));
    // The closed window must really be gone before the next call looks for an open one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gInventur.InventurID, 0);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_NE(qobject_cast<frmInventurAssistent *>(dialog), nullptr) << "after closing, the wizard starts again";
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    line(*main);
    // A cancelled wizard leaves no window loaded behind it.
    EXPECT_EQ(platform::ui::FormByName(QStringLiteral("frmInventur")), nullptr);
}

// ---- The stock-taking report ------------------------------------------------------------------

class InventurBerichtTest : public InventurFensterTest
{
protected:
    void SetUp() override
    {
        // The window fixture comes first, as the rows are written through its connections.
        InventurFensterTest::SetUp();
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Buchladen Eichhorn', Ort='Kassel';"));
        // The company's data were loaded before the update, so the recordset is read again to have
        // the new name on the printout.
        gFirmenDaten->Requery();
        // Getränke counted at 7 %, Bücher counted without a rate and one uncounted, and a
        // counted row of another stock-taking.
        id = inventur(QStringLiteral("Jahresinventur"),
                      {{"G1", "Getränke", 3}, {"B1", "Bücher", 2}, {"B2", "Bücher", 4}});
        const int other = inventur(QStringLiteral("Andere"), {{"X1", "Bücher", 1}});
        // Both get a purchase price of 10 net at 7 %. B1 loses its rate in the next statement, so
        // its gross must equal its net, while G1 comes to 10,70.
        gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=5, IsGezaehlt=-1, EKPreis=10, "
                                                    "SteuerSatz=7 WHERE InventurID=? AND EAN IN ('G1', 'B1');"),
                                     {id});
        gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET SteuerSatz=NULL WHERE EAN='B1';"));
        // Counted, but in another stock-taking: X1 may appear on no printout of this one.
        gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsGezaehlt=-1 WHERE InventurID=?;"), {other});
        // The company's own template folder, without the report's template.
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        QDir().mkpath(gFormularPath);
        // Removed so that its existence after a print or a design proves the template was fetched
        // again.
        QFile::remove(gFormularPath + QStringLiteral("Inventurbericht.lst"));
    }
    void TearDown() override
    {
        // The path is a global and is emptied so that later tests do not look for templates in
        // this test's folder.
        gFormularPath.clear();
        InventurFensterTest::TearDown();
    }
    // Puts a recording engine into the main window and returns a reference to it. The main window
    // owns the engine, so the reference ends with main or with the next call of this helper.
    vyxtest::RecordingEngine &recording()
    {
        auto engine = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine &ref = *engine;
        main->replaceMainLabel(std::move(engine));
        return ref;
    }
    void showGroup(const QString &text)
    {
        // Selecting a node in code does not count as a click, so the click handler is called as
        // well to load the group's rows.
        for (platform::ui::TreeNode *node : window->tvwGruppe()->nodes())
            if (node->text() == text) {
                window->tvwGruppe()->setSelectedItem(node);
                window->tvwGruppe_NodeClick(node);
            }
        // Holds for groups with one article, such as Getränke. It proves that the grid is narrowed
        // to that group before a print is expected to cover the whole stock-taking.
        ASSERT_EQ(window->sevArtikel()->rowCount(), 1);
    }

    int id = 0;
    // Answers the engine's own windows, such as the choice of output, and counts previews;
    // messages of the program go through dialogs.
    vyxtest::ScriptedEngineDialogs windows;
};

// Printed to a PDF file through the output dialog while the window shows Getränke: the template
// comes back from the program folder, Bücher come first, only counted rows of this
// stock-taking, the gross price from the row's own rate.
TEST_F(InventurBerichtTest, ThePrintoutHoldsTheCountedRowsOfTheWholeStockTakingByGroup)
{
    QTemporaryDir folder;
    // Collects what is sent to the printer as files in the temporary folder, which is declared
    // first and so outlives the sink.
    vyxtest::PrinterSink sink(folder.path());
    open(id);
    // open() has set the name "Test"; the real one is put in before printing because the report
    // takes the name from this global.
    gInventur.Bezeichnung = QStringLiteral("Jahresinventur");
    showGroup(QStringLiteral("Getränke"));
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    window->mainToolBar()->ClickTool(QStringLiteral("FilePrint"));
    EXPECT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Inventurbericht.lst")));
    ASSERT_EQ(sink.jobs().size(), 1);
    const QString pdf = sink.jobs().last().file;
    const QString text = vyxtest::PdfPages(pdf).join(QString());
    for (const char *part : {"Buchladen Eichhorn", "Jahresinventur", "Artikel B1", "Artikel G1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Bücher sort before Getränke, so B1 has to stand ahead of G1 although G1 was added first and
    // its group is the one on screen.
    EXPECT_LT(text.indexOf(QStringLiteral("Artikel B1")), text.indexOf(QStringLiteral("Artikel G1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Artikel B2")));
    EXPECT_FALSE(text.contains(QStringLiteral("Artikel X1")));
    // The gross purchase price of G1: 10 * 1,07 = 10,70. The 19 % that other rows have would give
    // 11,90.
    EXPECT_TRUE(text.contains(QStringLiteral("10,7"))) << text.toStdString();
    EXPECT_EQ(windows.previews, 0);
}

// The job's frame on a recording engine: the catalogue's samples, the real values per row,
// the progress of every row, the page part once, the preview after the job.
TEST_F(InventurBerichtTest, TheJobDeclaresEachRowWithItsProgress)
{
    // B2 is now counted too, which makes three rows with three different tax cases: no rate, 19 %
    // and 7 %.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsGezaehlt=-1 WHERE InventurID=?;"), {id});
    open(id);
    showGroup(QStringLiteral("Getränke"));
    vyxtest::RecordingEngine &engine = recording();
    engine.destination = print::Constants::DestinationPreview;
    window->PrintResult();
    const QStringList declared = engine.declarations();
    const QStringList variables = declared.filter(QStringLiteral("declareVariable("));
    // Twice the ten variables the designer test finds in the catalogue, so the job declares the
    // set two times.
    ASSERT_EQ(variables.size(), 20) << declared.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(variables[0].startsWith(QStringLiteral("declareVariable(Firmendaten.Firmenname1, Buchladen Eichhorn,")));
    EXPECT_EQ(variables[9], QStringLiteral("declareVariable(Inventurname, Test, 0x10000000)"));
    // The catalogue's samples, then three rows of 22 fields.
    const QStringList fields = declared.filter(QStringLiteral("declareField("));
    // Blocks of 22: the samples take the places 0 to 21, and row n starts at n * 22, so the first
    // article is at 22. The number of a field within its block is the same in each.
    ASSERT_EQ(fields.size(), 4 * 22);
    EXPECT_EQ(fields[0], QStringLiteral("declareField(EAN, EAN, 0x10000000)"));
    EXPECT_EQ(fields[11], QStringLiteral("declareField(Steuersatz, 19, 0x08000000)"));
    EXPECT_EQ(fields[21], QStringLiteral("declareField(Bestand, 0, 0x08000000)"));
    const struct
    {
        int row;
        const char *ean;
        const char *ekBrutto;
    } rows[] = {{1, "B1", "10"}, {2, "B2", "4,76"}, {3, "G1", "10,7"}};
    // The gross prices: B1 has no rate and stays at 10, B2 is 4 * 1,19 = 4,76 and G1 is 10 * 1,07
    // = 10,70. The order is by group, then by code.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.ean);
        EXPECT_EQ(fields[r.row * 22], QStringLiteral("declareField(EAN, %1, 0x10000000)").arg(QLatin1String(r.ean)));
        EXPECT_EQ(fields[r.row * 22 + 13],
                  QStringLiteral("declareField(EKPreis_Brutto, %1, 0x08000000)").arg(QLatin1String(r.ekBrutto)));
    }
    const QStringList frame = engine.jobCalls();
    const QStringList progress = frame.filter(QStringLiteral("setProgressText("));
    // The percentage is the row's share of all rows, rounded: 1 of 3 gives 33, 2 of 3 gives 67 and
    // the last one 100.
    EXPECT_EQ(progress, (QStringList{
                            "setProgressText(Datensatz 1 von 3 wird gedruckt. Bitte haben Sie einen Moment Geduld., 33)",
                            "setProgressText(Datensatz 2 von 3 wird gedruckt. Bitte haben Sie einen Moment Geduld., 67)",
                            "setProgressText(Datensatz 3 von 3 wird gedruckt. Bitte haben Sie einen Moment Geduld., 100)",
                        }));
    EXPECT_EQ(frame.filter(QStringLiteral("printPage(")).size(), 1);
    EXPECT_EQ(frame.filter(QStringLiteral("printLine(")).size(), 3);
    const QString all = frame.join(QLatin1Char('\n'));
    // The preview shows the finished job, so it has to come after the job's end, and its files may
    // be deleted only after it was shown.
    EXPECT_LT(all.indexOf(QStringLiteral("endJob(")), all.indexOf(QStringLiteral("showPreview(")));
    EXPECT_LT(all.indexOf(QStringLiteral("showPreview(")), all.indexOf(QStringLiteral("deletePreview(")));
}

// Without counted rows: the page part with the variables and no table line; a cancelled
// output dialog ends the job without a line.
TEST_F(InventurBerichtTest, NoCountedRowsOrACancelledChoicePrintNoLine)
{
    // One article that is not counted: the stock-taking has rows, but none for the report.
    const int leer = inventur(QStringLiteral("Leer"), {{"L1", "Bücher", 1}});
    open(leer);
    vyxtest::RecordingEngine &engine = recording();
    window->PrintResult();
    EXPECT_EQ(engine.jobCalls().filter(QStringLiteral("printPage(")).size(), 1);
    EXPECT_TRUE(engine.jobCalls().filter(QStringLiteral("printLine(")).isEmpty());

    // The first job's calls are dropped so that the page count below belongs to the cancelled job
    // alone.
    engine.calls.clear();
    engine.script(QStringLiteral("chooseOutput"), {-99});
    window->PrintResult();
    EXPECT_TRUE(engine.jobCalls().filter(QStringLiteral("printPage(")).isEmpty());
    // The job was begun before the choice of output, so a cancelled choice has to end it by an
    // explicit abort.
    EXPECT_TRUE(engine.jobCalls().filter(QStringLiteral("abortJob(")).size() == 1)
        << engine.jobCalls().join(QLatin1Char('\n')).toStdString();
}

// "Seite einrichten" asks for the stock-taking right; granted, the designer opens on the
// restored template with the catalogue declared. "Drucken" never asks.
TEST_F(InventurBerichtTest, TheDesignerAsksTheRightAndOpensWithTheCatalogue)
{
    open(id);
    ASSERT_EQ(window->sevArtikel()->rowCount(), 2);
    // Moves off the first row on purpose: after the designer the grid must stand on row 1, which
    // would prove nothing had it been there all along.
    window->sevArtikel()->setRow(2);
    vyxtest::RecordingEngine &engine = recording();
    cancelGrant();
    window->mainToolBar()->ClickTool(QStringLiteral("FilePageSetup"));
    EXPECT_TRUE(engine.calls.isEmpty());
    // A refusal comes before the template is restored, so the folder is left as it was.
    EXPECT_FALSE(QFileInfo::exists(gFormularPath + QStringLiteral("Inventurbericht.lst")));

    grant();
    window->mainToolBar()->ClickTool(QStringLiteral("FilePageSetup"));
    const QStringList designer = engine.calls.filter(QStringLiteral("openDesigner("));
    ASSERT_EQ(designer.size(), 1) << engine.calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(designer[0], QStringLiteral("openDesigner(frmInventur, Design, 2, %1Inventurbericht.lst)").arg(gFormularPath));
    // Ten variables and 22 fields, once each. The designer gets the catalogue's samples only, no
    // rows of the stock-taking.
    EXPECT_EQ(engine.declarations().filter(QStringLiteral("declare")).size(), 10 + 22);
    EXPECT_EQ(window->sevArtikel()->row(), 1);
    EXPECT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Inventurbericht.lst")));

    engine.calls.clear();
    window->mainToolBar()->ClickTool(QStringLiteral("FilePrint"));
    // B1 and G1 are the counted rows. The grid also shows two rows, but these are B1 and B2, so
    // the printout does not follow the grid.
    EXPECT_EQ(engine.jobCalls().filter(QStringLiteral("printLine(")).size(), 2);
}

// Neither the template folder nor the program folder holds the template: the error report
// names the routine, and nothing is printed or designed.
TEST_F(InventurBerichtTest, AMissingTemplateIsReportedUnderTheRoutine)
{
    open(id);
    vyxtest::RecordingEngine &engine = recording();
    QTemporaryDir empty;
    const QString appPath = gAppPath;
    // An empty folder plays the program folder, so the template cannot be restored from there. The
    // path is global and is put back below; nothing in between ends the test early.
    gAppPath = empty.path() + QLatin1Char('/');
    for (const auto &[tool, routine] : {std::pair{"FilePrint", "frmInventur.PrintResult"},
                                        std::pair{"FilePageSetup", "frmInventur.PageSetup"}}) {
        SCOPED_TRACE(tool);
        // Only the page setup is guarded; for the printout a scripted grant would find no dialog.
        if (QLatin1String(tool) == QLatin1String("FilePageSetup"))
            grant();
        dialogs.expectMessage(QString::fromLatin1(routine), vbOK);
        window->mainToolBar()->ClickTool(QString::fromLatin1(tool));
    }
    gAppPath = appPath;
    const QString calls = engine.calls.join(QLatin1Char('\n'));
    EXPECT_FALSE(calls.contains(QStringLiteral("startJob"))) << calls.toStdString();
    EXPECT_FALSE(calls.contains(QStringLiteral("openDesigner"))) << calls.toStdString();
}

// The station's part of settling the device readings: the window on the company's newest
// stock-taking, "prüfen" answered Yes, killed right after the given statement.
const bool settleModeAdded = firmatest::AddStationMode(QStringLiteral("inventur-settle"), [](int killAfter) {
    // Runs in the child process, which shares no connection or global with the test. It opens its
    // own settings and stock-taking databases before the window is built.
    gSettingsConnection = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath,
                                                                 QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Settings));
    openInventurOfStation();
    gInventur = {};
    // The test recreates the stock-taking for each run and its id may change, so the newest one is
    // taken instead of a fixed number.
    gInventur.InventurID =
        gInventurConnection->Execute(QStringLiteral("SELECT MAX(InventurID) FROM tbInventur;"))->Fields(0).Value().toInt();
    gInventur.Bezeichnung = QStringLiteral("Geräte");
    // Lives on the stack and owns the window through setParent, so both end with this function
    // when the process is not killed.
    frmMDIMain main;
    auto *window = new frmInventur(main);
    window->setParent(&main);
    window->hide();
    window->Form_Load();
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Inventur"), QStringLiteral("im Artikelstamm nach diesen Artikeln suchen?"), vbYes);
    firmatest::StationSay("SETTLING");
    // Counting begins just before the click, after the form has loaded, so the statement numbers
    // cover the settling alone. With 0 the process runs to its end.
    firmatest::KillAfterStatements(killAfter);
    vyxtest::click(window, QStringLiteral("cmdCheckArtikelStamm"));
    // Reports how many statements a full run takes; the test uses this number as the range for its
    // random moments.
    firmatest::StationSay("DONE " + QByteArray::number(firmatest::StatementsCounted()));
});

// 1,000 readings: codes of the stock-taking and codes only in the master, each read twice, and
// unknown codes. Killed at a random statement, every reading is booked once or still waiting;
// settled again in a fresh process, the stock-taking equals an uninterrupted run.
TEST_F(InventurFensterTest, SettlingReadingsKilledAtRandomMomentsAndSettledAgainEndsAsAnUninterruptedRun)
{
    // Without the registered mode the child process could not be told what to do.
    ASSERT_TRUE(settleModeAdded);
    constexpr int Codes = 200;
    // A letter and four digits, filled with zeros: code('M', 7) is "M0007". The letters separate
    // the three kinds: R is in the stock-taking, M only in the master, U in neither.
    const auto code = [](char kind, int i) { return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(i, 4, 10, QLatin1Char('0')); };
    {
        // One transaction for the 200 inserts spares a commit for each of them; without commit()
        // the guard would not keep them.
        ado::TransactionGuard transaction(*gConnection);
        for (int i = 0; i < Codes; ++i)
            addArtikel(code('M', i), 1, 5);
        transaction.commit();
    }
    // Rebuilds the same starting state for each run, so that the results can be compared row by
    // row. Whatever a killed run left behind is deleted first.
    const auto prepared = [&] {
        ado::Connection &db = *gInventurConnection;
        ado::TransactionGuard transaction(db);
        for (const char *table : {"tbReadData", "tbArtikel", "tbInventur"})
            db.Execute(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
        db.Execute(QStringLiteral("INSERT INTO tbInventur (Bezeichnung, Datum, IsFinish) VALUES ('Geräte', ?, 0);"),
                   {QDate(2026, 1, 31)});
        const qint64 id = value(db, QStringLiteral("SELECT MAX(InventurID) FROM tbInventur;")).toLongLong();
        const auto reading = [&](const QString &ean, double anzahl) {
            db.Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl) VALUES (?, ?, ?);"), {id, ean, anzahl});
        };
        // Five readings for each of 200 numbers make the 1,000. For number 4, R gets 2 and 2, M
        // gets 2 and 1, and U gets 1. The two readings of a code do not follow each other, so
        // settling has to bring them together.
        for (int i = 0; i < Codes; ++i) {
            db.Execute(QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN, WarenGruppe, Bezeichnung, VEMenge, SollBestand, "
                                      "IstBestand, IsGezaehlt) VALUES (?, ?, 'Geräte', 'Gezählt', 1, 3, 0, 0);"),
                       {id, code('R', i)});
            reading(code('R', i), 1 + i % 3);
            reading(code('M', i), 2 + i % 4);
            reading(code('U', i), 1);
            reading(code('R', i), 2);
            reading(code('M', i), 1);
        }
        transaction.commit();
    };
    // Lists the rows of both tables as text in a fixed order, with "--" after each table so that
    // rows of one cannot be mistaken for the other's. The stock-taking's id is left out because it
    // may differ between runs.
    const auto snapshot = [] {
        QStringList rows;
        for (const char *sql : {"SELECT EAN, IstBestand, SollBestand, IsGezaehlt FROM tbArtikel ORDER BY EAN;",
                                "SELECT EAN, Anzahl FROM tbReadData ORDER BY ID;"}) {
            for (auto rs = gInventurConnection->Execute(QString::fromLatin1(sql)); !rs->Eof(); rs->MoveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->Fields().Count(); ++i)
                    cells << mdlDezuzorurodu50::TextOf(rs->Fields(i).Value());
                rows << cells.join(QLatin1Char('|'));
            }
            rows << QStringLiteral("--");
        }
        return rows;
    };
    // Per code: the counted quantity plus what still waits; one row per code at most.
    const auto balance = [] {
        // Settling moves a quantity from the waiting readings to a count, so the sum of both per
        // code must not change at any moment. A reading booked but not deleted raises it; one
        // deleted but not booked lowers it.
        std::map<QString, double> total;
        for (auto rs = gInventurConnection->Execute(
                 QStringLiteral("SELECT EAN, SUM(IstBestand), COUNT(*) FROM tbArtikel GROUP BY EAN;"));
             !rs->Eof(); rs->MoveNext()) {
            EXPECT_EQ(rs->Fields(2).Value().toInt(), 1) << rs->Fields(0).Value().toString().toStdString();
            total[rs->Fields(0).Value().toString()] += rs->Fields(1).Value().toDouble();
        }
        for (auto rs = gInventurConnection->Execute(QStringLiteral("SELECT EAN, SUM(Anzahl) FROM tbReadData GROUP BY EAN;"));
             !rs->Eof(); rs->MoveNext())
            total[rs->Fields(0).Value().toString()] += rs->Fields(1).Value().toDouble();
        return total;
    };
    // The first entries in which two states differ, for the failure message.
    const auto differing = [](const QStringList &a, const QStringList &b) {
        // Stops after five differences so that a failure stays readable with hundreds of rows. The
        // default text covers a list that is shorter than the other.
        QStringList lines;
        for (qsizetype i = 0; i < std::max(a.size(), b.size()) && lines.size() < 5; ++i) {
            const QString left = a.value(i, QStringLiteral("(none)"));
            const QString right = b.value(i, QStringLiteral("(none)"));
            if (left != right)
                lines << left + QStringLiteral(" instead of ") + right;
        }
        return lines.join(QStringLiteral("; ")).toStdString();
    };
    const auto listed = [](const std::map<QString, double> &totals) {
        QStringList lines;
        for (const auto &[ean, total] : totals)
            lines << ean + u'|' + QString::number(total);
        return lines;
    };
    // Starts the child process. With 0 it has to finish by itself; with another number it has to
    // end by being killed after that statement. The output is returned for the DONE and KILL
    // marks.
    const auto station = [](int killAfter) {
        firmatest::StationProcess process;
        process.start(QStringLiteral("inventur-settle"), killAfter);
        EXPECT_TRUE(killAfter ? process.ended() : process.finish(120000)) << process.output().constData();
        return process.output();
    };

    prepared();
    // Taken before any settling, so it is the sum of the readings alone, as the counts start at 0.
    // Each killed run is measured against it.
    const std::map<QString, double> read = balance();
    // Stays 1 if no DONE mark is found, so the random range below is never empty.
    int span = 1;
    for (const QByteArray &line : station(0).split('\n'))
        if (line.startsWith("DONE "))
            span = std::max(1, line.mid(5).toInt());
    const QStringList uninterrupted = snapshot();
    ASSERT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbReadData;")), Codes) << "the unknown codes wait";
    // The 200 codes of the stock-taking and the 200 taken over from the master; the unknown ones
    // get no row.
    ASSERT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), 2 * Codes);

    // The seed appears in the trace of a failing run, so the same moments can be played again by
    // setting it here.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int run = 0; run < 4; ++run) {
        // bounded() gives 0 up to span - 1, so adding 1 yields a statement from 1 to span. A 0
        // must not occur, as it would mean a run without a kill.
        const int killAfter = 1 + int(random.bounded(quint32(span)));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", killed after statement " + std::to_string(killAfter));
        prepared();
        // Makes sure the process was killed at the chosen statement and did not end for another
        // reason, which would leave the checks below without meaning.
        EXPECT_TRUE(station(killAfter).contains("KILL"));
        const QStringList killed = listed(balance());
        EXPECT_TRUE(killed == listed(read)) << "a reading booked twice or lost: " << differing(killed, listed(read));
        // The database file itself must have come through the kill as well, not just the sums.
        EXPECT_EQ(inventurText(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        // A fresh process without a kill goes on from what the killed one left. prepared() is not
        // called in between, as carrying on from the half-settled state is what is tested.
        station(0);
        const QStringList settled = snapshot();
        // Compared as a whole, with a short list of differences as message in place of the two
        // full lists.
        EXPECT_TRUE(settled == uninterrupted) << differing(settled, uninterrupted);
    }
}

} // namespace
} // namespace inventurtest
