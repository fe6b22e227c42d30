/*
 * Drives the register window through KasseDouble, a form whose `calls` list notes which handlers
 * ran, and checks the outcome in the widgets, the database and the global flags. A typical test
 * first writes table rows, configuration values or globals, then loads the register, sends it keys
 * or clicks and reads back what changed. The order matters because the till period, the saved view
 * and the key captions are taken up while the form opens. Dialogs are answered by handlers that
 * have to be in place before the call that opens them. The first tests cover opening and signing
 * in, the later ones keys, messages and views.
 */
#include "RegisterFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "register/KasseMenus_p.h"
#include "shell/MainNavigation.h"
#include "shell/frmLogin.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <NavBar.h>
#include <Panel.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Controls.h>
#include <WholeWidgets.h>
#include <WizardPane.h>

#include <QAbstractButton>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using registertest::KasseDouble;
using registertest::RegisterTest;

// ---- Till period --------------------------------------------------------------------------------

class TillPeriodTest : public RegisterTest
{
protected:
    // The till period rows as "Maschine|IsAbschluss|WechselGeld", by AbschlussID.
    static QStringList periods()
    {
        // Each row becomes one string, so a whole table state compares in a single expectation: an
        // open period with no float on station X reads "X|0|0". IsAbschluss goes through toInt so
        // that it prints as a number, 0 for open and -1 for closed.
        QStringList rows;
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT Maschine, IsAbschluss, WechselGeld FROM tbKassenAbschluss ORDER BY AbschlussID;"));
        for (; !rs->Eof(); rs->MoveNext()) {
            rows << QStringLiteral("%1|%2|%3")
                        .arg(rs->Fields(0).Value().toString(), QString::number(rs->Fields(1).Value().toInt()),
                             rs->Fields(2).Value().toString());
        }
        return rows;
    }

    // The float is fixed at 5, so a row planted here ends in "|5" and cannot be mistaken for one
    // the register has just opened, which ends in "|0" when no float is asked.
    static void addPeriod(int id, const QString &maschine, int isAbschluss, QDate start)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbKassenAbschluss (AbschlussID, Maschine, IsAbschluss, "
                                            "StartDatum, WechselGeld) VALUES (?, ?, ?, ?, 5);"),
                             {id, maschine, isAbschluss, start});
    }

    // Reads the ID from the recordset the form itself holds, not from the table. That tells which
    // period the register works on even when several rows exist.
    static qint32 continued(const KasseDouble &kasse)
    {
        return kasse.RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value().toInt();
    }

    // Answers the opening float's dialog with amount, or cancels it (empty).
    static void answerFloat(const QString &amount)
    {
        // Only arms the answer, so it must be called before the register is opened. The lambda
        // runs after this function has returned and therefore holds its own copy of amount; a
        // reference would dangle by then.
        vyxtest::whenModalOpens([amount](QWidget *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Eingabe erforderlich"));
            auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(dialog, QStringLiteral("wizPane"));
            EXPECT_EQ(pane->HeaderTitle(), QStringLiteral("Kassenanfangsbestand..."));
            auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEingabe"));
            EXPECT_EQ(field->caption(), QStringLiteral("Betrag"));
            // The checks on title, header and caption above run for both answers; the cancel path
            // leaves before anything is typed into the field.
            if (amount.isEmpty()) {
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
                return;
            }
            field->setText(amount);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
};

TEST_F(TillPeriodTest, WithoutAnOpenRowAPeriodOpensAsWritten)
{
    KasseDouble *kasse = loadKasse();
    // The comparison is with a list of exactly one string, so a second row, a closed row or a
    // float other than 0 would each fail here.
    ASSERT_EQ(periods(), QStringList{station() + QStringLiteral("|0|0")});
    const auto row = gConnection->Execute(QStringLiteral("SELECT * FROM tbKassenAbschluss;"));
    EXPECT_EQ(row->Fields(QStringLiteral("StartDatum")).Value().toDate(), QDate::currentDate());
    EXPECT_LE(qAbs(row->Fields(QStringLiteral("StartZeit")).Value().toTime().secsTo(QTime::currentTime())), 60);
    EXPECT_TRUE(row->Fields(QStringLiteral("EndDatum")).Value().isNull());
    EXPECT_TRUE(row->Fields(QStringLiteral("EndZeit")).Value().isNull());
    EXPECT_EQ(row->Fields(QStringLiteral("PersonalNr")).Value().toInt(), 0);
    EXPECT_EQ(row->Fields(QStringLiteral("PersonalName")).Value().toString(), QString());
    // Ties the form to the table: the register must hold the very row it has just written, not
    // merely have written one.
    EXPECT_EQ(continued(*kasse), row->Fields(QStringLiteral("AbschlussID")).Value().toInt());
    // Without the float dialog the drawer is not opened either.
    EXPECT_FALSE(kasse->calls.contains(QStringLiteral("OpenKassenLade")));
}

TEST_F(TillPeriodTest, TheOpeningFloatIsAskedWhenSetUpAndItsCancelLeavesTheRegisterClosed)
{
    gShowWechselGeldDialog = true;
    // The answer is armed before loadKasse because the dialog opens during the load. The typed
    // "12,50" comes back as "12,5": the column holds a number, and its text form drops the
    // trailing zero.
    answerFloat(QStringLiteral("12,50"));
    KasseDouble *kasse = loadKasse();
    EXPECT_EQ(periods(), QStringList{station() + QStringLiteral("|0|12,5")});
    // Checks the first recorded call, so the drawer has to open ahead of any other noted handler,
    // ready for the float to be counted.
    EXPECT_EQ(kasse->calls.first(), QStringLiteral("OpenKassenLade"));

    // The period opened above is still open and would simply be continued. Removing it makes the
    // second opening need a new period, and with it the float dialog.
    gConnection->Execute(QStringLiteral("DELETE FROM tbKassenAbschluss;"));
    answerFloat(QString());
    frmKasse::Open(*main);
    flushDeletes();
    // Cancelling must leave nothing behind: no period row, no loaded flag and no form in the main
    // window's list. A row left here would be continued by the next opening without asking for the
    // float.
    EXPECT_TRUE(periods().isEmpty());
    EXPECT_FALSE(gKasseLoaded);
    for (QWidget *form : main->LoadedForms())
        EXPECT_NE(form->objectName(), QStringLiteral("frmKasse"));
}

TEST_F(TillPeriodTest, AnOpenRowOfThisStationIsContinued)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    struct Case
    {
        const char *name;
        std::vector<std::tuple<int, bool, int>> rows; // AbschlussID, this station, IsAbschluss
        int continuedId;                               // 0: a new row
    };
    // The seeded rows all start yesterday, so the date cannot decide between them. In the last
    // case 9 is inserted before 6 and 6 must still win, which shows that the lowest AbschlussID
    // counts and not the order of insertion. In the second case neither row fits: one belongs to
    // another station, the other is closed.
    const Case cases[] = {
        {"an earlier day's period", {{4, true, 0}}, 4},
        {"other stations and closed periods", {{4, false, 0}, {5, true, -1}}, 0},
        {"two open periods: the oldest", {{9, true, 0}, {6, true, 0}}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbKassenAbschluss;"));
        for (const auto &[id, here, closed] : c.rows)
            addPeriod(id, here ? station() : QStringLiteral("ANDERE-KASSE"), closed, yesterday);
        // Counted after seeding and before loading. The case with two unsuitable rows starts at 2
        // and must end at 3, while a continued period leaves the count as it was.
        const int before = int(periods().size());
        KasseDouble *kasse = loadKasse();
        if (c.continuedId != 0) {
            EXPECT_EQ(continued(*kasse), c.continuedId);
            EXPECT_EQ(periods().size(), before);
        } else {
            EXPECT_EQ(periods().size(), before + 1);
            // The rows are sorted by AbschlussID, so the last one is the newly added period. Its
            // float of 0 sets it apart from the planted rows with 5.
            EXPECT_EQ(periods().last(), station() + QStringLiteral("|0|0"));
        }
        // Each round empties the table and loads a register of its own, so the form with its
        // recordset on the old rows has to go first.
        delete kasse;
    }
}

TEST_F(TillPeriodTest, AFailingQueryLeavesTheRegisterClosed)
{
    // With the table gone the period query cannot succeed. The error has to reach the caller of
    // Open as platform::Error, and the half-opened form must not stay registered as loaded.
    gConnection->Execute(QStringLiteral("DROP TABLE tbKassenAbschluss;"));
    EXPECT_THROW(frmKasse::Open(*main), platform::Error);
    flushDeletes();
    EXPECT_FALSE(gKasseLoaded);
    for (QWidget *form : main->LoadedForms())
        EXPECT_NE(form->objectName(), QStringLiteral("frmKasse"));
}

// ---- Opening: sign-in and navigation ------------------------------------------------------------

class OpeningTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below need its connection and its
        // personnel rows. The update has no WHERE clause, so whichever user is picked later signs
        // in with PIN 7777, is not locked and belongs to the group Kasse.
        RegisterTest::SetUp();
        gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung) VALUES ('Kasse');"));
        gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET UserGruppe='Kasse', PIN='7777', IsGesperrt=0;"));
        gKasseActive = true;
    }
    void TearDown() override
    {
        // gKasseActive is global and outlives the fixture, so it is switched off again here,
        // before the base class takes down the rest.
        gKasseActive = false;
        RegisterTest::TearDown();
    }

    QList<QWidget *> registers() const
    {
        // Collects every match instead of stopping at the first, so that a size of 1 also proves
        // that no second register was loaded.
        QList<QWidget *> found;
        for (QWidget *form : main->LoadedForms()) {
            if (form->objectName() == QLatin1String("frmKasse"))
                found << form;
        }
        return found;
    }

    void clickKasse()
    {
        // Looks up the item by its keys and calls the click handler directly with the two indexes.
        // No mouse event is involved, so the navigation bar need not be visible.
        platform::ui::NavBarItem *item = main->mainNavBar()->Groups(QString::fromLatin1(MainNavigation::Groups::Kasse))
                                             ->Items(QStringLiteral("KASSE"));
        main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    }
};

TEST_F(OpeningTest, TheSignInOpensTheRegisterWithItsTillPeriod)
{
    main->Form_Load();
    frmLogin *login = nullptr;
    // Keeps the first form that casts to frmLogin; once login is set, later forms no longer change
    // it.
    for (QWidget *form : main->LoadedForms())
        login = login ? login : qobject_cast<frmLogin *>(form);
    ASSERT_NE(login, nullptr);
    auto *users = vyxtest::control<platform::ui::DataGrid>(login, QStringLiteral("sevUsers"));
    // LoginUser is given only the PIN, so the user has to be chosen beforehand by moving the grid
    // to the row with the test login name.
    users->setRow(users->FindRow(QStringLiteral("LoginName"), QString::fromLatin1(firmatest::LoginName)));
    login->LoginUser(QStringLiteral("7777"));
    flushDeletes();

    ASSERT_EQ(registers().size(), 1);
    EXPECT_TRUE(gKasseLoaded);
    EXPECT_EQ(registers().first()->windowTitle(), QStringLiteral("Kassenbetrieb"));
    // Counts open periods of this station only. The result 1 shows that signing in went through
    // the period opening as well, not just through creating the window.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbKassenAbschluss WHERE Maschine=? AND IsAbschluss=0;"),
                    {station()})
                  .toInt(),
              1);
}

TEST_F(OpeningTest, TheNavigationItemLoadsTheRegisterOnceAndBringsItToTheFront)
{
    clickKasse();
    ASSERT_EQ(registers().size(), 1);
    QWidget *first = registers().first();
    clickKasse();
    ASSERT_EQ(registers().size(), 1);
    // The count alone would also be right if the first register had been closed and another
    // loaded. Comparing the pointers shows that the same form was kept, along with any sale
    // entered in it.
    EXPECT_EQ(registers().first(), first);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbKassenAbschluss;")).toInt(), 1);
}

// The register keeps the cashier's input: after a click anywhere in the navigation bar or on
// the main window around the register, and after another window was in front, a scanned code
// lands in the input line and F10 reaches the register, with nobody clicking into it first.
TEST_F(OpeningTest, ScansAndFunctionKeysReachTheRegisterAfterClicksElsewhere)
{
    KasseDouble *kasse = showKasse();
    ASSERT_TRUE(kasse->input()->hasFocus());
    // Keys and clicks go to the native window, not to a widget, so Qt's own focus handling picks
    // the receiver. Sent straight to the input line, the keys would arrive there even if the focus
    // had been lost.
    QWindow *window = main->windowHandle();
    platform::ui::NavBar *bar = main->mainNavBar();
    const auto named = [this](const QString &name) { return main->findChild<QWidget *>(name); };
    const auto page = [&named](const char *group) {
        return static_cast<QScrollArea *>(named(QStringLiteral("page_") + QString::fromLatin1(group)));
    };
    // Turns a point in the widget's coordinates into one of its top-level window, as the click is
    // delivered there. The visibility check comes first, because a click at the position of a
    // hidden widget would hit whatever lies there instead.
    const auto clickAt = [window](QWidget *widget, QPoint at) {
        ASSERT_TRUE(widget && widget->isVisible());
        QTest::mouseClick(window, Qt::LeftButton, {}, widget->mapTo(widget->window(), at));
    };
    const auto clickCentre = [&clickAt](QWidget *widget) {
        ASSERT_TRUE(widget);
        clickAt(widget, widget->rect().center());
    };
    // The four digits stand for the scan. The calls are cleared after them so that only what F10
    // triggers is compared, and the input is emptied at the end; otherwise the next round would
    // read "40014001".
    const auto scanAndPay = [&] {
        for (const char key : {'4', '0', '0', '1'})
            QTest::keyClick(window, key);
        EXPECT_EQ(kasse->input()->text(), QStringLiteral("4001"));
        kasse->calls.clear();
        QTest::keyClick(window, Qt::Key_F10);
        EXPECT_EQ(kasse->calls, QStringList{QStringLiteral("cmdBar_Click")});
        kasse->input()->clear();
    };

    struct Click
    {
        const char *what;
        std::function<void()> click;
    };
    // The order matters, as the clicks build on each other. The Stammdaten page can be clicked
    // only once its header has brought it up, and the later click on the register's header makes
    // Kasse the selected group again, which the check after the loop relies on. The points 5
    // pixels from the bottom edge are meant to miss the items and hit the bare page.
    const Click clicks[] = {
        {"the navigation item Kassenbetrieb", [&] { clickCentre(named(QStringLiteral("KASSE"))); }},
        {"the background of the navigation page",
         [&] {
             QWidget *content = page(MainNavigation::Groups::Kasse)->viewport();
             clickAt(content, QPoint(content->width() / 2, content->height() - 5));
         }},
        {"another group's header", [&] { clickCentre(named(QString::fromLatin1(MainNavigation::Groups::Stammdaten))); }},
        {"that group's page",
         [&] {
             QWidget *content = page(MainNavigation::Groups::Stammdaten)->viewport();
             clickAt(content, QPoint(content->width() / 2, content->height() - 5));
         }},
        {"the register's group header again", [&] { clickCentre(named(QString::fromLatin1(MainNavigation::Groups::Kasse))); }},
        {"the top line of the main window", [&] { clickAt(named(QStringLiteral("sspTopLine")), QPoint(5, 5)); }},
        {"the status line", [&] { clickAt(named(QStringLiteral("sspBottomLine")), QPoint(5, 5)); }},
        {"the toolbar", [&] { clickAt(named(QStringLiteral("mainToolBar")), QPoint(named(QStringLiteral("mainToolBar"))->width() - 5, 5)); }},
        {"another window in front, then the main window again",
         [&] {
             // The second window lives only inside this lambda. Waiting for each activation is
             // needed because the window system grants it asynchronously; without the wait the
             // focus could be checked before the change had happened.
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([&other] { return other.isActiveWindow(); }));
             main->activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([this] { return main->isActiveWindow(); }));
         }},
    };
    for (const Click &c : clicks) {
        SCOPED_TRACE(c.what);
        c.click();
        // Lets queued focus changes take effect first, so the check sees the focus where it
        // finally settles.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), kasse->input());
        scanAndPay();
    }
    EXPECT_EQ(bar->selectedGroup()->key(), QString::fromLatin1(MainNavigation::Groups::Kasse));
}

// ---- Keys ------------------------------------------------------------------------------------------

void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    // sendEvent delivers at once, so the handlers have run when press returns. Return and Enter
    // carry "\r" as their text, as a real key press does; the other keys are sent without text.
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, key, modifiers, key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString(),
                        autoRepeat);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::KeyPress, false);
    // A held key arrives as pairs of release and press marked as auto-repeat. With repeats = 2 the
    // target therefore sees three presses, the first without the mark, and then one final real
    // release.
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

// The keys a newcomer gives the register's direct functions ("Warenrückgabe / Reklamation",
// "Buchung als Kunden Bestellung", ...) read whole at the window's 1024 x 768: a caption wider
// than its key breaks between its words.
TEST_F(RegisterTest, DirectFunctionKeysReadWholeAtTheWindowsSize)
{
    // index counts the keys written, not the functions visited. Entries without a number leave no
    // gap, and the rows get the IndexID values 0 to 19 at most.
    int index = 0;
    for (const KasseMenus::Function &f : KasseMenus::Functions()) {
        if (!f.number || index >= 20)
            continue;
        gConnection->Execute(QStringLiteral("INSERT INTO tbShortCut (GroupID, IndexID, Bezeichnung, [Value], "
                                            "IsDefaultColor, BackColor, ForeColor) VALUES (0, ?, ?, ?, -1, 0, 0);"),
                             {index++, QString::fromUtf8(f.keyCaption), QStringLiteral("FN%1").arg(f.number)});
    }
    KasseDouble *kasse = showKasse();
    vyxtest::ExpectTextsWhole(kasse, "register keys at 1024 x 768");
}

// Every key and label of the register shows its whole caption, at the main window's size and
// at the least size the main window can be given; a group or key named with "&" shows it as
// typed.
TEST_F(RegisterTest, EveryKeyAndLabelShowsItsTextWholeAtItsSizeAndAtItsLeast)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbShortCutGroup (IndexID, Bezeichnung) VALUES (0, 'K & K');"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbShortCut (GroupID, IndexID, Bezeichnung, [Value], IsDefaultColor, "
                                        "BackColor, ForeColor) VALUES (0, 0, 'Brot & Butter', '4001', -1, 0, 0);"));
    KasseDouble *kasse = showKasse();
    // Qt reads "&" in a button's text as the mark of a mnemonic, so the caption is compared
    // through TypedOf and not as text() returns it. The index 0 picks the first control of the
    // name, the one the rows above with IndexID 0 fill.
    const auto keyText = [kasse](const char *name) {
        return platform::ui::TypedOf(
            static_cast<QAbstractButton *>(platform::ui::FindControl(kasse, QString::fromLatin1(name), 0))->text());
    };
    EXPECT_EQ(keyText("cmdGruppe"), QStringLiteral("K & K"));
    EXPECT_EQ(keyText("cmdArtikel"), QStringLiteral("Brot & Butter"));
    vyxtest::ExpectTextsWholeAtSizeAndLeast(main.get(), kasse, main->size(), "register");
    // The receipt journal's tab with every button of its toolbar ("Quittung einrichten").
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegisterBestellung"));
    ASSERT_NE(tabs, nullptr);
    // The journal's buttons belong to this tab, so it has to be selected, and the events
    // processed, before their visibility and their texts can be checked.
    tabs->setSelectedItem(QStringLiteral("JORNAL"));
    QCoreApplication::processEvents();
    for (const char *button : {"cmdJornalStorno", "cmdJornalPrint", "cmdJornalPageSetupAbschluss",
                               "cmdJornalPageSetupQuittung", "cmdJornalListe"})
        EXPECT_TRUE(vyxtest::control<QWidget>(kasse, QString::fromLatin1(button))->isVisible()) << button;
    vyxtest::ExpectTextsWholeAtSizeAndLeast(main.get(), kasse, main->size(), "register journal");
}

TEST_F(RegisterTest, KeysAtFormLevel)
{
    KasseDouble *kasse = openKasse();
    QLineEdit *input = kasse->input();
    // Listens on the input line itself. A count of 0 at the end proves that the form took Return
    // and Enter before the line edit could react to them.
    QSignalSpy returns(input, &QLineEdit::returnPressed);
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int repeats;
        QStringList calls;
    };
    // Holding a key works differently by key: Delete with 2 repeats cancels three times, while F10
    // with 3 repeats pays only once, so a key held too long cannot start a second payment. Shift,
    // Ctrl and Alt make no difference in the cases listed. The keys with an empty list must
    // trigger none of the recorded handlers.
    const Case cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, 0, {"cmdStorno_Click"}},
        {Qt::Key_Delete, Qt::NoModifier, 2, {"cmdStorno_Click", "cmdStorno_Click", "cmdStorno_Click"}},
        {Qt::Key_Delete, Qt::ShiftModifier, 0, {"cmdStorno_Click"}},
        {Qt::Key_Return, Qt::NoModifier, 0, {"cmdEnter_Click(12)"}},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, {"cmdEnter_Click(12)"}},
        {Qt::Key_F3, Qt::NoModifier, 0, {"cmdSearch_Click"}},
        {Qt::Key_F4, Qt::NoModifier, 0, {"cmdKunde_Click"}},
        {Qt::Key_F5, Qt::NoModifier, 0, {"cmdZwischenSumme_Click"}},
        {Qt::Key_F6, Qt::NoModifier, 0, {"cmdParken_Click"}},
        {Qt::Key_F7, Qt::NoModifier, 0, {"cmdLaden_Click"}},
        {Qt::Key_F10, Qt::NoModifier, 0, {"cmdBar_Click"}},
        {Qt::Key_F10, Qt::NoModifier, 3, {"cmdBar_Click"}},
        {Qt::Key_F10, Qt::ControlModifier, 0, {"cmdBar_Click"}},
        {Qt::Key_F11, Qt::AltModifier, 0, {"cmdKarte_Click"}},
        {Qt::Key_F1, Qt::NoModifier, 0, {}},
        {Qt::Key_F2, Qt::NoModifier, 0, {}},
        {Qt::Key_F8, Qt::NoModifier, 0, {}},
        {Qt::Key_F9, Qt::NoModifier, 0, {}},
        {Qt::Key_F12, Qt::NoModifier, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString() + " repeats "
                     + std::to_string(c.repeats));
        kasse->calls.clear();
        input->setText(QStringLiteral("12"));
        // The cursor stands before the "1", so a Delete that got through would leave "2" and show
        // up in the text check. At the end of the text it would change nothing and go unnoticed.
        input->setCursorPosition(0);
        press(input, c.key, c.modifiers, c.repeats);
        EXPECT_EQ(kasse->calls, c.calls);
        // Neither Delete nor Enter reaches the input line.
        EXPECT_EQ(input->text(), QStringLiteral("12"));
    }
    EXPECT_EQ(returns.count(), 0);
}

TEST_F(RegisterTest, OtherKeysMoveTheGridOfTheShownTab)
{
    KasseDouble *kasse = openKasse();
    for (const char *ean : {"4001", "4002", "4003"})
        addArtikel(QString::fromLatin1(ean), 1, 1);
    auto *bestellung = vyxtest::control<platform::ui::DataGrid>(kasse, QStringLiteral("sevBestellung"));
    auto *jornal = vyxtest::control<platform::ui::DataGrid>(kasse, QStringLiteral("sevJornal"));
    // Each grid gets its own recordset with the three articles, so a move in one grid cannot be
    // caused by the other through shared data.
    for (platform::ui::DataGrid *grid : {bestellung, jornal}) {
        auto rows = std::make_shared<ado::Recordset>();
        rows->Open(QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN;"), gConnection);
        grid->setDataSource(rows);
    }
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegisterBestellung"));
    // The key goes to the input line, which keeps the focus; the form passes it on to the grid on
    // show. Down takes the order grid from row 1 to 2. After the change of tab, End takes the
    // journal to its last row, 3, and the order grid stays at 2.
    press(kasse->input(), Qt::Key_Down, Qt::NoModifier, 0);
    EXPECT_EQ(bestellung->row(), 2);
    EXPECT_EQ(jornal->row(), 1);
    tabs->setSelectedItem(QStringLiteral("JORNAL"));
    press(kasse->input(), Qt::Key_End, Qt::NoModifier, 0);
    EXPECT_EQ(bestellung->row(), 2);
    EXPECT_EQ(jornal->row(), 3);
}

TEST_F(RegisterTest, TheStarMovesANumberIntoTheMultiplier)
{
    KasseDouble *kasse = loadKasse();
    struct Case
    {
        const char *typed;
        const char *input;
        const char *mal;
    };
    // Only a star at the end acts. "12*" hands over 12, "1*2*" loses both stars and hands over 12,
    // and "ab*" loses its star but stays in the input, as it is no number. In "4001*x" the star is
    // not last, so the text is left alone. A decimal comma and a minus sign count as part of a
    // number.
    const Case cases[] = {
        {"12*", "", "12"}, {"ab*", "ab", ""},      {"*", "", ""},      {"2,5*", "", "2,5"},
        {"1*2*", "", "12"}, {"-1*", "", "-1"},     {"12", "12", ""},   {"4001*x", "4001*x", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Both fields are emptied in each round, since a multiplier left over from the case before
        // would pass for a result of this one.
        kasse->mal()->clear();
        kasse->input()->clear();
        // Pasted whole, as a scanner or the clipboard delivers it.
        kasse->input()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(kasse->input()->text(), QString::fromUtf8(c.input));
        EXPECT_EQ(kasse->mal()->text(), QString::fromUtf8(c.mal));
    }
    // Typed key by key: the quantity goes over at the "*".
    kasse->mal()->clear();
    kasse->input()->clear();
    // After the second key the text is "3*", which ends in a star, so 3 moves over at that moment
    // and the digits that follow start a fresh entry. Pasted whole, the same text would not end in
    // a star.
    QTest::keyClicks(kasse->input(), QStringLiteral("3*4001"));
    EXPECT_EQ(kasse->mal()->text(), QStringLiteral("3"));
    EXPECT_EQ(kasse->input()->text(), QStringLiteral("4001"));
}

// ---- Message line --------------------------------------------------------------------------------

// Answers the message box and notes what the panel showed meanwhile.
class PanelWatcher final : public platform::ui::DialogProvider
{
public:
    // Installs itself as the dialog provider for as long as it lives and remembers the one before
    // it. The panel is only borrowed and must outlive the watcher.
    explicit PanelWatcher(const platform::ui::Panel *panel) : m_panel(panel)
    {
        m_previous = &platform::ui::CurrentDialogProvider();
        platform::ui::SetDialogProvider(this);
    }
    // Puts the earlier provider back. Should that be this very object, nullptr is set instead, so
    // that no pointer to a destroyed watcher stays installed.
    ~PanelWatcher() override { platform::ui::SetDialogProvider(m_previous == this ? nullptr : m_previous); }
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        // Runs while the message box would be on screen. The caption has to be noted now, because
        // the message line is emptied once the box is answered. OK is returned at once, so no
        // modal loop starts.
        requests.push_back(request);
        captions << m_panel->caption();
        platform::ui::DialogAnswer answer;
        answer.button = platform::ui::vbOK;
        return answer;
    }
    std::vector<platform::ui::DialogRequest> requests;
    QStringList captions;

private:
    const platform::ui::Panel *m_panel;
    platform::ui::DialogProvider *m_previous = nullptr;
};

TEST_F(RegisterTest, TheMessageLineSignalsByTheSettingsAndDiscardsTheEntry)
{
    KasseDouble *kasse = loadKasse();
    auto *panel = vyxtest::control<platform::ui::Panel>(kasse, QStringLiteral("sspBuchungToolBar"));
    EXPECT_EQ(panel->caption(), QStringLiteral(" Aktuelle Kassenmeldungen..."));
    struct Case
    {
        bool box;
        bool sound;
        int boxes;
        int waves;
        int tones;
    };
    // The box takes precedence: with both settings on there is one box and no sound. Without the
    // box, the sound card setting plays one wave file, and with both off three tones sound.
    const Case cases[] = {{true, true, 1, 0, 0}, {false, true, 0, 1, 0}, {false, false, 0, 0, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << c.sound);
        gShowKassenMeldungToMsgBox = c.box;
        gBeepAtSoundKarte = c.sound;
        vyxtest::RecordingSystem sounds;
        // Recorder and watcher are created anew in each round, so their counts start at zero, and
        // the watcher gives the provider back when the round ends.
        PanelWatcher watcher(panel);
        // Both fields are filled first; otherwise the checks below that the entry is discarded
        // would pass without anything having been cleared.
        kasse->input()->setText(QStringLiteral("4711"));
        kasse->mal()->setText(QStringLiteral("3"));
        kasse->ArtikelNotFound(QStringLiteral("Artikel konnte nicht gefunden werden..."));
        // An ASSERT and not an EXPECT, because the lines below index into the list and a wrong
        // count must end the test before that.
        ASSERT_EQ(int(watcher.requests.size()), c.boxes);
        if (c.box) {
            EXPECT_EQ(watcher.requests[0].title, QStringLiteral("Kassenmeldung..."));
            EXPECT_EQ(watcher.requests[0].text, QStringLiteral("Kassenmeldung:\r\n\r\nArtikel konnte nicht gefunden werden..."));
            EXPECT_EQ(watcher.requests[0].style, platform::ui::vbOKOnly | platform::ui::vbInformation);
            // The message line shows the text with a blank in front, while the box gets it without
            // one, under its own heading.
            EXPECT_EQ(watcher.captions, QStringList{" Artikel konnte nicht gefunden werden..."});
        }
        EXPECT_EQ(sounds.waves().size(), c.waves);
        if (c.waves) {
            EXPECT_EQ(sounds.waves()[0], gAppPath + QStringLiteral("error.wav"));
        }
        ASSERT_EQ(int(sounds.tones().size()), c.tones);
        if (c.tones) {
            EXPECT_EQ(sounds.tones()[0].frequencyHz, 200);
            EXPECT_EQ(sounds.tones()[0].milliseconds, 300);
            EXPECT_EQ(sounds.tones()[1].frequencyHz, 500);
            EXPECT_EQ(sounds.tones()[1].milliseconds, 500);
            EXPECT_EQ(sounds.tones()[2].frequencyHz, 200);
            EXPECT_EQ(sounds.tones()[2].milliseconds, 300);
        }
        EXPECT_TRUE(kasse->input()->text().isEmpty());
        EXPECT_TRUE(kasse->mal()->text().isEmpty());
        EXPECT_TRUE(panel->caption().isEmpty());
    }

    // Blanks say nothing and keep the entry.
    vyxtest::RecordingSystem sounds;
    // Blank and null messages return without effect: the entry 4711 survives both calls, and no
    // tone sounds although the last case above left the tone setting on.
    kasse->input()->setText(QStringLiteral("4711"));
    kasse->ArtikelNotFound(QStringLiteral("   "));
    kasse->ArtikelNotFound(QString());
    EXPECT_EQ(kasse->input()->text(), QStringLiteral("4711"));
    EXPECT_TRUE(sounds.tones().empty());
}

TEST_F(RegisterTest, TheProgramFolderShipsTheMessageSound)
{
    // The file name is appended without a separator, so gAppPath has to end with one.
    QFile wave(gAppPath + QStringLiteral("error.wav"));
    ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
    // Twelve bytes are enough to recognise a WAVE file: "RIFF" in bytes 0 to 3, the length in 4 to
    // 7, which is not checked, and "WAVE" in 8 to 11.
    const QByteArray head = wave.read(12);
    EXPECT_TRUE(head.startsWith("RIFF"));
    EXPECT_EQ(head.mid(8, 4), QByteArray("WAVE"));
}

// ---- Views ----------------------------------------------------------------------------------------

TEST_F(RegisterTest, TheSavedViewIsRestoredAndEveryChoiceIsSaved)
{
    struct Case
    {
        std::optional<QString> stored;
        const char *tab;
        const char *written;
    };
    // A missing or unknown view falls back to the keys. " artikel " is recognised despite its
    // blanks and lower case. Whatever was stored, the view shown is written back in capitals, so
    // the setting is valid after the first load.
    const Case cases[] = {
        {std::nullopt, "SWTasten", "SWTASTEN"},
        {QStringLiteral("Kassenzettel"), "SWTasten", "SWTASTEN"},
        {QStringLiteral(" artikel "), "Artikel", "ARTIKEL"},
        {QStringLiteral("DISPLAY"), "Display", "DISPLAY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        setConfig(QStringLiteral("KASSE"), QStringLiteral("AktRegisterView"), c.stored);
        KasseDouble *kasse = loadKasse();
        auto *tabs = vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegister"));
        EXPECT_EQ(tabs->selectedItem()->key(), QString::fromLatin1(c.tab));
        EXPECT_EQ(config(QStringLiteral("KASSE"), QStringLiteral("AktRegisterView")), QString::fromLatin1(c.written));
        const bool keys = QLatin1String(c.tab) == QLatin1String("SWTasten");
        // isHidden reports the widget's own state, whereas isVisible would also be false while a
        // parent window is not shown. That makes the check independent of whether the form is on
        // screen.
        EXPECT_EQ(!vyxtest::control<QWidget>(kasse, QStringLiteral("cmdArtikel"))->isHidden(), keys);
        EXPECT_EQ(!vyxtest::control<QWidget>(kasse, QStringLiteral("sevArtikelListeArtikel"))->isHidden(),
                  QLatin1String(c.tab) == QLatin1String("Artikel"));
        EXPECT_EQ(!vyxtest::control<QWidget>(kasse, QStringLiteral("sspDisplay"))->isHidden(),
                  QLatin1String(c.tab) == QLatin1String("Display"));
        delete kasse;
    }

    KasseDouble *kasse = loadKasse();
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegister"));
    // The last case left DISPLAY stored, so this register opens on the display and the selection
    // is a real change. The stored value turning into SWTASTEN therefore comes from the choice,
    // not from loading.
    tabs->setSelectedItem(QStringLiteral("SWTasten"));
    EXPECT_EQ(config(QStringLiteral("KASSE"), QStringLiteral("AktRegisterView")), QStringLiteral("SWTASTEN"));
    // The shortcut keys show also without a caption.
    for (QWidget *key : kasse->findChildren<QWidget *>(QStringLiteral("cmdGruppe")))
        EXPECT_FALSE(key->isHidden());
}

TEST_F(RegisterTest, ThePictureStripFollowsItsSetting)
{
    struct Case
    {
        std::optional<QString> stored;
        bool shown;
        const char *after;
    };
    // Without a stored value the strip is shown and "1" is written back, so the default becomes
    // explicit. A stored "0" hides it and stays as it is.
    const Case cases[] = {{std::nullopt, true, "1"}, {QStringLiteral(""), true, "1"}, {QStringLiteral("1"), true, "1"},
                          {QStringLiteral("0"), false, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after);
        setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("ViewPictureInKasse"), c.stored);
        KasseDouble *kasse = loadKasse();
        EXPECT_EQ(!vyxtest::control<QWidget>(kasse, QStringLiteral("sevRegisterArtikelBild"))->isHidden(), c.shown);
        EXPECT_EQ(config(QStringLiteral("ARTIKEL"), QStringLiteral("ViewPictureInKasse")), QString::fromLatin1(c.after));
        delete kasse;
    }
}

TEST_F(RegisterTest, ActivationReturnsToTheSaleLines)
{
    KasseDouble *kasse = loadKasse();
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegisterBestellung"));
    tabs->setSelectedItem(QStringLiteral("JORNAL"));
    // Confirms first that the journal really replaced the sale lines. Without this the checks
    // after Form_Activate could pass simply because nothing had ever changed.
    EXPECT_TRUE(vyxtest::control<QWidget>(kasse, QStringLiteral("sevBestellung"))->isHidden());
    EXPECT_FALSE(vyxtest::control<QWidget>(kasse, QStringLiteral("sevJornal"))->isHidden());
    kasse->Form_Activate();
    EXPECT_EQ(tabs->selectedItem()->key(), QStringLiteral("ORDER"));
    EXPECT_FALSE(vyxtest::control<QWidget>(kasse, QStringLiteral("sevBestellung"))->isHidden());
    EXPECT_FALSE(vyxtest::control<QWidget>(kasse, QStringLiteral("sspBuchungToolBar"))->isHidden());
    EXPECT_TRUE(vyxtest::control<QWidget>(kasse, QStringLiteral("sevJornal"))->isHidden());
    EXPECT_TRUE(vyxtest::control<QWidget>(kasse, QStringLiteral("sspJornalToolBar"))->isHidden());
    // Asks the form for its focus widget, not the application. The form remembers it even when its
    // window is not the active one.
    EXPECT_EQ(kasse->focusWidget(), kasse->input());
    EXPECT_EQ(main->mainNavBar()->selectedGroup()->key(), QString::fromLatin1(MainNavigation::Groups::Kasse));
    // The journal's delete is offered to nobody.
    EXPECT_TRUE(vyxtest::control<QWidget>(kasse, QStringLiteral("cmdJornalDelete"))->isHidden());
}

} // namespace
