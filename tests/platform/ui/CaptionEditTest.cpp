/*
 * Drives CaptionEdit through its public interface and through synthetic key and mouse events, then
 * checks the resulting text, signals, list state and tooltips. Many tests build a box on the stack
 * and type into its editor widget without showing it; those that depend on focus, popups or
 * tooltips first bring a window to the front with showActive. The drop-down tests share a fixture
 * that owns a window with two fields and the helpers that open, operate and close the list. Tests
 * that touch files or a database take their paths from a temporary folder fixture, and scripted
 * dialogs are set up before the button that asks for them is clicked.
 */
#include <CaptionEdit.h>
#include <Connection.h>
#include <Currency.h>
#include <DatabaseFile.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>
#include <Variant.h>

#include "RecordingSystem.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>

using namespace platform::ui;
using vyxtest::ScriptedDialogs;

namespace {

// Focus moves only inside the active window.
void showActive(QWidget &window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Activation is a request to the window system and takes effect later, hence the wait below. A
    // failed ASSERT in this helper returns from the helper alone; the calling test carries on.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }));
}

// The cast gives null when the editor is not a QLineEdit, so this helper suits single-line boxes.
// Tests that also cover the multi-line mode send their keys to editorWidget() directly.
QLineEdit *lineOf(CaptionEdit &box)
{
    return qobject_cast<QLineEdit *>(box.editorWidget());
}

} // namespace

// Every case gets a fresh box, and its limits are set before the first key, because the filtering
// is observed while typing. With two decimals "-12.345" becomes "-12,34": the point is turned into
// a comma and the third decimal is refused.
TEST(CaptionEdit, TypingFollowsFormatAllowedCharsAndMaxLength)
{
    struct Case
    {
        int format;
        int decimals; // -1: the format's own
        int maxLength;
        QString allowed;
        QString typed;
        QString expected;
    };
    // The set holds capitals but no small letters, yet "Ab 1!z" must give "AB 1Z". A small letter
    // whose capital is allowed is therefore taken as the capital, while "!" has no such way in and
    // is dropped.
    const QString upperDigitsBlank = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    const Case cases[] = {
        {CaptionEdit::FormatText, -1, 5, {}, QStringLiteral("abcdefg"), QStringLiteral("abcde")},
        {CaptionEdit::FormatText, -1, 0, QStringLiteral("0123456789"), QStringLiteral("12ab34"), QStringLiteral("1234")},
        {CaptionEdit::FormatText, -1, 0, upperDigitsBlank, QStringLiteral("Ab 1!z"), QStringLiteral("AB 1Z")},
        {CaptionEdit::FormatNumber, 2, 0, {}, QStringLiteral("-12.345"), QStringLiteral("-12,34")},
        {CaptionEdit::FormatNumber, 0, 0, {}, QStringLiteral("1,5x"), QStringLiteral("15")},
        {CaptionEdit::FormatNumber, 9, 0, {}, QStringLiteral("0,123456789"), QStringLiteral("0,123456789")},
        {CaptionEdit::FormatInteger, -1, 0, {}, QStringLiteral("-12a3,4"), QStringLiteral("-1234")},
        {CaptionEdit::FormatCurrency, -1, 0, {}, QStringLiteral("3.456"), QStringLiteral("3,45")},
        {CaptionEdit::FormatPercent, -1, 0, {}, QStringLiteral("19,55"), QStringLiteral("19,5")},
        {CaptionEdit::FormatDate, -1, 0, {}, QStringLiteral("01.02.2024x9"), QStringLiteral("01.02.2024")},
    };
    for (const Case &c : cases) {
        CaptionEdit box;
        box.setFormat(c.format);
        // With -1 the setter is not called, so the format's own decimals show: two for currency
        // ("3.456" gives "3,45"), one for percent ("19,55" gives "19,5"). Zero is a real setting
        // that refuses the comma, so "1,5x" ends as "15".
        if (c.decimals >= 0)
            box.setDecimals(c.decimals);
        if (c.maxLength > 0)
            box.setMaxLength(c.maxLength);
        box.setAllowedChars(c.allowed);
        QTest::keyClicks(lineOf(box), c.typed);
        EXPECT_EQ(box.text(), c.expected) << "format " << c.format << " typed " << c.typed.toStdString();
    }
}

// What a keystroke or a paste cannot add to a full field is not dropped unseen: the field says
// beside itself how many characters it takes, in a single line as in a multi-line box.
TEST(CaptionEdit, InputBeyondMaxLengthIsToldBesideTheField)
{
    const QString limit = QStringLiteral("höchstens 5 Zeichen");
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-line" : "single line");
        CaptionEdit box;
        box.setMaxLength(5);
        box.setMultiLine(multi);
        showActive(box);
        // Fetched after setMultiLine so that the keys go to the editor of the mode being tested.
        QWidget *editor = box.editorWidget();
        editor->setFocus();
        // The tooltip is shared by the whole application. One left over from the previous pass
        // would make the visibility checks below pass or fail for the wrong reason.
        QToolTip::hideText();
        QTest::keyClicks(editor, QStringLiteral("abcd"));
        EXPECT_FALSE(QToolTip::isVisible()) << "nothing to tell while the text fits";
        // Four characters are already in the field, so "e" fills it to the limit of five and "f"
        // is the first one refused. That refusal has to raise the note.
        QTest::keyClicks(editor, QStringLiteral("ef"));
        EXPECT_EQ(box.text(), QStringLiteral("abcde"));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_TRUE(QToolTip::text().contains(limit)) << QToolTip::text().toStdString();

        QToolTip::hideText();
        // The field is emptied so that the paste alone exceeds the limit: "IT60 X054" has nine
        // characters against five. In the multi-line box the first five stay, including the blank
        // after "IT60".
        box.setText(QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("IT60 X054"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(QToolTip::isVisible()) << "a paste that does not fit is told too";
        // The note says what became of it: refused whole in a single line, cut in a box.
        if (multi) {
            EXPECT_EQ(box.text(), QStringLiteral("IT60 "));
            EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("weitere Zeichen wurden nicht übernommen")))
                << QToolTip::text().toStdString();
        } else {
            EXPECT_EQ(box.text(), QString());
            EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("der eingefügte Text wurde nicht übernommen")))
                << QToolTip::text().toStdString();
        }
    }
}

// The length limit binds the user and not the program: nine characters set from code stay whole
// although the limit is three.
TEST(CaptionEdit, TextFromCodeRaisesChangeAndIsNotCutToMaxLength)
{
    CaptionEdit box;
    box.setMaxLength(3);
    QSignalSpy changes(&box, &CaptionEdit::Change);
    box.setText(QStringLiteral("Lieferung"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box.text(), QStringLiteral("Lieferung"));
    // Setting the text the box already holds is no change, so the count stays at one. Handlers
    // that write the same text back therefore do not set off another Change.
    box.setText(QStringLiteral("Lieferung"));
    EXPECT_EQ(changes.count(), 1);
}

// The format supplies a unit and a number of decimals as defaults; neither box here calls
// setDecimals, so 2 and 1 come from the formats themselves.
TEST(CaptionEdit, UnitTextOfCurrencyAndPercent)
{
    CaptionEdit money;
    money.setFormat(CaptionEdit::FormatCurrency);
    EXPECT_EQ(money.unitText(), QStringLiteral("€"));
    EXPECT_EQ(money.decimals(), 2);
    CaptionEdit rate;
    // The unit is set before the format on purpose: setFormat must not replace a unit that was
    // given explicitly with its own default.
    rate.setUnitText(QStringLiteral("Tage"));
    rate.setFormat(CaptionEdit::FormatPercent);
    EXPECT_EQ(rate.unitText(), QStringLiteral("Tage"));
    EXPECT_EQ(rate.decimals(), 1);
}

TEST(CaptionEdit, HandledButtonClickSuppressesTheFileDialog)
{
    ScriptedDialogs dialogs; // any dialog would fail the test
    CaptionEdit box;
    box.setFormat(CaptionEdit::FormatFile);
    box.setShowButton(true);
    // The handler receives the flag by reference. Setting it to true tells the box that the click
    // is dealt with, and the box then leaves out its own file dialog.
    QObject::connect(&box, &CaptionEdit::ButtonClick, [](bool &handled) { handled = true; });
    QTest::mouseClick(box.buttonWidget(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST(CaptionEdit, FileAndFolderButtonsPutTheChosenPathIntoText)
{
    ScriptedDialogs dialogs;
    // Both answers are queued up front in the order the dialogs will appear: a path for the file
    // field, then nullopt, which stands for a cancelled folder dialog.
    dialogs.expectOpenFile(QStringLiteral("/tmp/artikel.csv")).expectFolder(std::nullopt);

    CaptionEdit file;
    file.setFormat(CaptionEdit::FormatFile);
    file.setDialogTitle(QStringLiteral("Datei öffnen"));
    file.setFilter(QStringLiteral("CSV (Trennzeichen getrennt) (*.csv)|*.csv"));
    file.setDefaultExt(QStringLiteral("csv"));
    file.setFlags(1);
    QSignalSpy changes(&file, &CaptionEdit::Change);
    file.ClickButton();
    EXPECT_EQ(file.text(), QStringLiteral("/tmp/artikel.csv"));
    EXPECT_EQ(changes.count(), 1);
    // One request so far, since the folder field has not been clicked yet. The ASSERT also
    // protects the access to element 0 below.
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Datei öffnen"));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("CSV (Trennzeichen getrennt) (*.csv)|*.csv"));

    CaptionEdit folder;
    folder.setFormat(CaptionEdit::FormatFolder);
    folder.setText(QStringLiteral("/daten"));
    folder.ClickButton(); // cancelled: the text stays
    EXPECT_EQ(folder.text(), QStringLiteral("/daten"));
}

TEST(CaptionEdit, ListsFindPickAndSort)
{
    CaptionEdit box;
    box.setListStyle(CaptionEdit::ListPickOnly);
    // Positions refer to the sorted list and not to the order of adding: Firma is 0, Frau 1 and
    // Herr 2. All indexes below rely on this.
    box.setSorted(true);
    for (const char *entry : {"Herr", "Frau", "Firma"})
        box.AddItem(QString::fromUtf8(entry));
    EXPECT_EQ(box.ListCount(), 3);
    EXPECT_EQ(box.List(0), QStringLiteral("Firma"));
    // The search ignores case, so "frau" finds the entry at 1. A miss gives a negative number, and
    // adding entries selects none of them, which leaves listIndex at -1.
    EXPECT_EQ(box.FindItem(QStringLiteral("frau")), 1);
    EXPECT_LT(box.FindItem(QStringLiteral("Familie")), 0);
    EXPECT_EQ(box.listIndex(), -1);

    QSignalSpy clicks(&box, &CaptionEdit::Click);
    // Selecting by index from code raises Click just as a user's pick does, so a handler runs in
    // both cases.
    box.setListIndex(2);
    EXPECT_EQ(box.text(), QStringLiteral("Herr"));
    EXPECT_EQ(clicks.count(), 1);
    // Valid positions run from 0 to 2 here; the count itself is already out of range. The
    // selection survives the exception, as the Up key below still starts from Herr.
    EXPECT_THROW(box.setListIndex(3), platform::Error);

    // A pick-only list takes no typing; the arrow keys walk the entries.
    QTest::keyClicks(lineOf(box), QStringLiteral("xyz"));
    EXPECT_EQ(box.text(), QStringLiteral("Herr"));
    // Up goes from position 2 to 1, so the text changes from Herr to Frau, and the step counts as
    // a pick with its own Click.
    QTest::keyClick(lineOf(box), Qt::Key_Up);
    EXPECT_EQ(box.text(), QStringLiteral("Frau"));
    EXPECT_EQ(clicks.count(), 2);
}

TEST(CaptionEdit, EditableListFollowsTypedText)
{
    CaptionEdit box;
    box.setListStyle(CaptionEdit::ListEditable);
    box.AddItem(QStringLiteral("Bar"));
    box.AddItem(QStringLiteral("EC-Karte"));
    // The typed text selects the matching entry regardless of case, but it is not rewritten: the
    // field keeps "ec-karte" while the index points at "EC-Karte".
    QTest::keyClicks(lineOf(box), QStringLiteral("ec-karte"));
    EXPECT_EQ(box.listIndex(), 1);
    // One more letter gives "ec-karten", which matches no entry. The index must fall back to -1
    // instead of staying on the last match.
    QTest::keyClicks(lineOf(box), QStringLiteral("n"));
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_EQ(box.text(), QStringLiteral("ec-karten"));
}

// The drop-down of a list box, driven through the window system as a user drives it: the
// list opens from the field's button and closes by Esc, by a press elsewhere, by the button
// pressed again, by the text of a pick-only list pressed again and by another window taking
// the focus; empty or filled, it never stays open, and only a picked entry changes the value.
class CaptionEditList : public ::testing::Test
{
protected:
    // Both fields are children of the window and are deleted with it. The second one lies well
    // below the first and serves as the target for a press outside the list's field.
    void SetUp() override
    {
        window.resize(400, 200);
        box = new CaptionEdit(&window);
        box->setCaption(QStringLiteral("Anrede"));
        box->setGeometry(10, 10, 300, 24);
        other = new CaptionEdit(&window);
        other->setCaption(QStringLiteral("Name"));
        other->setGeometry(10, 150, 300, 24);
    }

    // A press and release at a point of a widget, delivered to the window under it.
    static void clickAt(QWidget *widget, QPoint at = {})
    {
        // A null point stands for the middle of the widget. QPoint(0, 0) is null as well, so the
        // top left corner itself cannot be asked for.
        if (at.isNull())
            at = widget->rect().center();
        // The event goes to the window that holds the widget, in that window's coordinates. For an
        // entry of the open list this is the popup and not the form.
        QWidget *top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    }
    // A key delivered to the window as typed; with a list open the list takes it.
    void type(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    // Each character passes through toLatin1, so the text must stay within Latin-1; the callers
    // type plain small letters.
    void type(const QString &text)
    {
        for (const QChar ch : text)
            QTest::keyClick(window.windowHandle(), ch.toLatin1());
    }

    // The list is looked up by object name among the box's descendants, and its window is the
    // popup. Before a list exists the result is null, which listOpen counts as closed.
    QWidget *popup() const
    {
        const auto *list = box->findChild<QWidget *>(QStringLiteral("lstEntries"));
        return list ? list->window() : nullptr;
    }
    bool listOpen() const { return popup() && popup()->isVisible(); }
    ::testing::AssertionResult opens()
    {
        clickAt(box->buttonWidget());
        if (!QTest::qWaitFor([this] { return listOpen(); }))
            return ::testing::AssertionFailure() << "the list did not open";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult closed()
    {
        // Closed and not opened again by anything still queued.
        if (!QTest::qWaitFor([this] { return !listOpen(); }))
            return ::testing::AssertionFailure() << "the list stays open";
        QCoreApplication::processEvents();
        // Besides the list itself, no other popup may be active, since one would go on taking the
        // mouse and keyboard input of the next pass.
        if (listOpen() || QApplication::activePopupWidget())
            return ::testing::AssertionFailure() << "the list opened again";
        return ::testing::AssertionSuccess();
    }

    // Owns both fields through Qt's parent relation; the two pointers below are valid as long as
    // this member lives and must not be deleted.
    QWidget window;
    CaptionEdit *box = nullptr;
    CaptionEdit *other = nullptr;
};

// Runs the seven ways of closing on an empty and on a filled list, fourteen passes in all, on one
// and the same box. A pass that left the list open or the field altered would disturb the next
// one.
TEST_F(CaptionEditList, EmptyAndFilledListsCloseEveryWay)
{
    struct Way
    {
        const char *name;
        int listStyle;
        // Carries out the closing action; most of the lambdas capture the fixture to reach its
        // window and fields.
        std::function<void()> close;
    };
    const Way ways[] = {
        {"Esc", CaptionEdit::ListEditable, [this] { type(Qt::Key_Escape); }},
        {"F4", CaptionEdit::ListEditable, [this] { type(Qt::Key_F4); }},
        {"press elsewhere", CaptionEdit::ListEditable, [this] { clickAt(other->editorWidget()); }},
        {"button again", CaptionEdit::ListEditable, [this] { clickAt(box->buttonWidget()); }},
        {"button again, pick-only", CaptionEdit::ListPickOnly, [this] { clickAt(box->buttonWidget()); }},
        {"text again, pick-only", CaptionEdit::ListPickOnly, [this] { clickAt(box->editorWidget()); }},
        {"another window", CaptionEdit::ListEditable,
         [] {
             // Has no parent, so it becomes a window of its own; the attribute below makes close()
             // delete it, and the pointer must not be used afterwards.
             auto *elsewhere = new QWidget;
             elsewhere->setAttribute(Qt::WA_DeleteOnClose);
             elsewhere->show();
             elsewhere->activateWindow();
             // The focus must really have arrived at the new window before it is closed again,
             // otherwise the list might never lose it and the pass would prove nothing.
             EXPECT_TRUE(QTest::qWaitFor([elsewhere] { return QGuiApplication::focusWindow() == elsewhere->windowHandle(); }));
             elsewhere->close();
         }},
    };
    showActive(window);
    for (const bool filled : {false, true}) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(way.name) + (filled ? ", filled" : ", empty"));
            // The box still has the entries and style of the previous pass; clearing it first
            // keeps a filled pass from growing to six or nine entries.
            box->ClearList();
            box->setListStyle(way.listStyle);
            if (filled) {
                for (const char *entry : {"Herr", "Frau", "Firma"})
                    box->AddItem(QString::fromUtf8(entry));
            }
            // A filled pick-only list starts on one of its own entries. The other passes start
            // from "Dr.", which matches no entry, so a close that wrongly took an entry would show
            // up in the text.
            box->setText(way.listStyle == CaptionEdit::ListPickOnly && filled ? QStringLiteral("Frau")
                                                                               : QStringLiteral("Dr."));
            // Read back from the box, so the comparison is with what the box actually held when
            // the list opened.
            const QString before = box->text();
            // The "another window" pass takes the activation away from this window, and the first
            // pass of the filled round follows it. Without this step its clicks and keys would go
            // to an inactive window.
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([this] { return window.isActiveWindow(); }));
            box->SetFocus();

            ASSERT_TRUE(opens());
            // The static_cast is unchecked and relies on lstEntries being a QTreeWidget; findChild
            // asks for QWidget, so it would accept any other widget of that name.
            EXPECT_EQ(static_cast<QTreeWidget *>(box->findChild<QWidget *>(QStringLiteral("lstEntries")))->topLevelItemCount(),
                      filled ? 3 : 0);
            way.close();
            EXPECT_TRUE(closed());
            EXPECT_EQ(box->text(), before) << "only a picked entry changes the value";
        }
    }
}

TEST_F(CaptionEditList, TypedLettersMoveToAnEntryAndEnterTakesIt)
{
    box->setListStyle(CaptionEdit::ListEditable);
    box->setSorted(true);
    for (const char *entry : {"Herr", "Frau", "Firma"})
        box->AddItem(QString::fromUtf8(entry));
    QSignalSpy clicks(box, &CaptionEdit::Click);
    showActive(window);
    box->SetFocus();

    struct Case
    {
        const char *typed;
        const char *taken;
    };
    // Sorted, the entries are Firma, Frau, Herr. "f" alone would stop at Firma, so "fr" reaches
    // Frau only if the second letter is joined to the first rather than searched on its own.
    const Case cases[] = {{"h", "Herr"}, {"fr", "Frau"}, {"fi", "Firma"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(opens());
        type(QString::fromLatin1(c.typed));
        EXPECT_TRUE(listOpen()) << "typing moves within the list";
        type(Qt::Key_Return);
        EXPECT_TRUE(closed());
        EXPECT_EQ(box->text(), QString::fromLatin1(c.taken));
        // Taking an entry must set the index along with the text; the position is looked up, so
        // this check does not depend on the sort order.
        EXPECT_EQ(box->listIndex(), box->FindItem(QString::fromLatin1(c.taken)));
    }
    EXPECT_EQ(clicks.count(), 3);
    // A click on an entry takes it too; the focus is back in the field.
    ASSERT_TRUE(opens());
    auto *list = static_cast<QTreeWidget *>(box->findChild<QWidget *>(QStringLiteral("lstEntries")));
    // visualItemRect gives viewport coordinates, so the click is aimed at the viewport and not at
    // the tree widget. Item 2 is Herr, while the last case left Firma in the field, so the text
    // has to change.
    clickAt(list->viewport(), list->visualItemRect(list->topLevelItem(2)).center());
    EXPECT_TRUE(closed());
    EXPECT_EQ(box->text(), QStringLiteral("Herr"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return box->editorWidget()->hasFocus(); }));
}

// A list opened in a field at the foot of the screen opens above the field, one at the right
// edge is kept inside the screen, and with room below it opens below, as a combo box's list.
TEST_F(CaptionEditList, TheListStaysOnTheScreen)
{
    box->setListStyle(CaptionEdit::ListPickOnly);
    for (int i = 1; i <= 12; ++i)
        box->AddItem(QStringLiteral("Lager %1").arg(i), {QStringLiteral("Ort %1").arg(i)});
    // Puts the field four pixels above the window's lower edge: 200 - 24 - 4 gives y = 172. With
    // the window at the foot of the screen there is then no room for a list below the field.
    box->move(box->x(), window.height() - box->height() - 4);
    showActive(window);
    const QRect screen = window.screen()->availableGeometry();
    // Read after showing, because the window frame is not known before. The positions below are
    // those of the frame, which is also what move() and pos() use.
    const QSize frame = window.frameGeometry().size();
    struct Case
    {
        const char *name;
        QPoint window;      // where the window stands on the screen
        QList<int> columns; // list column widths in twips; empty: one column
        bool above;
    };
    // QRect's bottom and right are the last pixel inside, hence the + 1. On a screen from 0 to
    // 1079 a frame 230 high goes to 1079 + 1 - 230 = 850. The two wide columns make 9000 twips, or
    // 600 pixels at 96 dpi, more than the window's 400, so the list must shift left to stay on the
    // screen.
    const Case cases[] = {
        {"foot of the screen", {screen.left() + 20, screen.bottom() + 1 - frame.height()}, {}, true},
        {"top of the screen", {screen.left() + 20, screen.top()}, {}, false},
        {"right edge, wide list", {screen.right() + 1 - frame.width(), screen.top()}, {4500, 4500}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.move(c.window);
        // The window system moves the window in its own time; opening the list earlier would
        // measure it against the old position.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.pos() == c.window; }));
        box->setListColumnWidths(c.columns);
        box->SetFocus();
        ASSERT_TRUE(opens());
        const QRect list = popup()->frameGeometry();
        // The whole box including its caption, in screen coordinates like the popup's rectangle.
        // The list must touch this rectangle without a gap, above or below.
        const QRect field(box->mapToGlobal(QPoint(0, 0)), box->size());
        EXPECT_TRUE(screen.contains(list)) << "list " << list.x() << "," << list.y() << " " << list.width() << "x"
                                           << list.height() << " on a screen of " << screen.width() << "x"
                                           << screen.height();
        // Twelve entries need more than ten text lines. This catches a list that stays on the
        // screen merely because it was squeezed into the remaining room.
        EXPECT_GT(list.height(), 10 * box->fontMetrics().height()) << "the whole list shows";
        if (c.above)
            EXPECT_EQ(list.bottom() + 1, field.top());
        else
            EXPECT_EQ(list.top(), field.bottom() + 1);
        type(Qt::Key_Escape);
        EXPECT_TRUE(closed());
    }
}

TEST(CaptionEdit, KeyHandlersSwallowAndReplaceKeys)
{
    CaptionEdit box;
    // The handler gets the character by reference and may change it: 'a' is 97 and becomes 65,
    // 'A', while 0 swallows the key. "axb1" therefore ends as "AB1", the digit passing unchanged.
    QObject::connect(&box, &CaptionEdit::KeyPress, [](int &ascii) {
        if (ascii == 'x')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    std::vector<int> downs;
    // KeyDown reports key codes, not characters: the small letters arrive as 65, 88 and 66. The x
    // is in the list too, since it is swallowed later, in KeyPress.
    QObject::connect(&box, &CaptionEdit::KeyDown, [&downs](int &code, int &) { downs.push_back(code); });
    QTest::keyClicks(lineOf(box), QStringLiteral("axb1"));
    EXPECT_EQ(box.text(), QStringLiteral("AB1"));
    EXPECT_EQ(downs, (std::vector<int>{65, 88, 66, 49}));
}

TEST(CaptionEdit, EnterMovesFocusToTheNextField)
{
    QWidget window;
    auto *first = new CaptionEdit(&window);
    auto *second = new CaptionEdit(&window);
    first->setEnterMovesFocus(true);
    showActive(window);
    first->SetFocus();
    // The spies are attached after the first field has the focus, so they count just the move
    // caused by Enter.
    QSignalSpy gotFocus(second, &CaptionEdit::GotFocus);
    QSignalSpy lostFocus(first, &CaptionEdit::LostFocus);
    QTest::keyClick(first->editorWidget(), Qt::Key_Return);
    EXPECT_TRUE(second->editorWidget()->hasFocus());
    EXPECT_EQ(gotFocus.count(), 1);
    EXPECT_EQ(lostFocus.count(), 1);
}

TEST(CaptionEdit, NumbersTakeTheirDecimalsWhenTheFieldIsLeft)
{
    QWidget window;
    auto *amount = new CaptionEdit(&window);
    auto *other = new CaptionEdit(&window);
    amount->setFormat(CaptionEdit::FormatCurrency);
    showActive(window);
    amount->SetFocus();
    // The point is taken as the decimal comma, and the number still has a single decimal while the
    // user is typing.
    QTest::keyClicks(amount->editorWidget(), QStringLiteral("5.5"));
    // Leaving the field completes the number: the missing second decimal is filled with a zero,
    // giving "5,50".
    other->SetFocus();
    EXPECT_EQ(amount->text(), QStringLiteral("5,50"));
}

TEST(CaptionEdit, APresetNumberIsReplacedByWhatIsTyped)
{
    // Each way into the field: from code, by Tab, by a click; and a value set from code while
    // the user is already in the field.
    enum class Entry { FromCode, ByTab, ByClick, SetWhileFocused };
    // The typed text must end up as the entire content. If the preset stayed in place, the new
    // digits would mix with it, for instance "12" with "1,00".
    struct Case
    {
        int format;
        int decimals;
        QString preset;
        Entry entry;
        QString typed;
    };
    const Case cases[] = {
        {CaptionEdit::FormatCurrency, 2, "0,00", Entry::FromCode, "25,50"},
        {CaptionEdit::FormatNumber, 2, "1,00", Entry::ByTab, "12"},
        {CaptionEdit::FormatNumber, 3, "1,000", Entry::ByClick, "3,5"},
        {CaptionEdit::FormatNumber, 4, "0,0000", Entry::SetWhileFocused, "12"},
        {CaptionEdit::FormatInteger, 0, "1", Entry::FromCode, "40"},
    };
    for (const Case &c : cases) {
        QWidget window;
        // Created before the box under test, because Qt's tab order follows the order of creation;
        // Tab from here then leads into that box.
        auto *before = new CaptionEdit(&window);
        auto *box = new CaptionEdit(&window);
        // Both fields start at the window's origin. Moving this one down keeps them from lying on
        // top of each other.
        box->move(0, 40);
        box->setFormat(c.format);
        box->setDecimals(c.decimals);
        box->setText(c.preset);
        showActive(window);
        switch (c.entry) {
        case Entry::FromCode:
            box->editorWidget()->setFocus();
            break;
        case Entry::ByTab:
            before->SetFocus();
            QTest::keyClick(before->editorWidget(), Qt::Key_Tab);
            break;
        case Entry::ByClick:
            QTest::mouseClick(box->editorWidget(), Qt::LeftButton);
            break;
        case Entry::SetWhileFocused:
            // The field is empty when the focus arrives, so nothing done on entering can account
            // for the preset being replaced. The value set afterwards has to be made replaceable
            // by setText itself.
            box->setText(QString());
            box->SetFocus();
            box->setText(c.preset);
            break;
        }
        ASSERT_TRUE(box->editorWidget()->hasFocus()) << c.preset.toStdString();
        QTest::keyClicks(box->editorWidget(), c.typed);
        EXPECT_EQ(box->text(), c.typed) << c.preset.toStdString();
    }
}

TEST(CaptionEdit, ARefusedKeyIsAnsweredWithTheAlert)
{
    // Created before any key is sent, so that it counts the alerts instead of the system sounding
    // them.
    vyxtest::RecordingSystem system;
    QWidget window;
    auto *box = new CaptionEdit(&window);
    box->setFormat(CaptionEdit::FormatCurrency);
    showActive(window);
    box->SetFocus();
    QTest::keyClicks(box->editorWidget(), QStringLiteral("1,25"));
    EXPECT_EQ(system.messageBeeps(), 0);
    // Two refusals for two reasons: "7" would be a third decimal and "x" is not part of a number.
    // Each key gets its own alert and the text stays as it was.
    QTest::keyClicks(box->editorWidget(), QStringLiteral("7x"));
    EXPECT_EQ(box->text(), QStringLiteral("1,25"));
    EXPECT_EQ(system.messageBeeps(), 2);
}

// Adds nothing to the base fixture, whose env supplies the paths; it gives the tests that write
// files a suite name of their own.
class CaptionEditFiles : public vyxtest::TempFolderTest
{
};

TEST_F(CaptionEditFiles, ValueListLoadsAndAppendsTypedEntries)
{
    const QString path = env.path(QStringLiteral("Lieferarten.dat"));
    {
        // The inner block ends the life of this QFile, which closes it, so that the content is on
        // disk before SetValueList reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Post\nSpedition\n\n");
    }
    QWidget window;
    auto *box = new CaptionEdit(&window);
    auto *other = new CaptionEdit(&window);
    box->setListStyle(CaptionEdit::ListEditable);
    // The empty line at the end of the file is not an entry, so two are loaded.
    box->SetValueList(path, QStringLiteral("Lieferarten"));
    EXPECT_EQ(box->ListCount(), 2);
    showActive(window);
    box->SetFocus();
    QTest::keyClicks(box->editorWidget(), QStringLiteral("Abholung"));
    // Leaving the field is what adds a new entry, both to the list and to the file. The expected
    // content shows that the empty line has gone and that the new entry ends with a line break.
    other->SetFocus();
    EXPECT_EQ(box->ListCount(), 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Post\nSpedition\nAbholung\n"));
}

TEST_F(CaptionEditFiles, SaveToFileWritesUtf8WithoutBom)
{
    CaptionEdit box;
    box.setText(QStringLiteral("{\"Kasse\": \"Straße\"}"));
    const QString path = env.path(QStringLiteral("dep.json"));
    ASSERT_TRUE(box.SaveToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("{\"Kasse\": \"Straße\"}").toUtf8());
    // The folder "fehlt" was never created. The failure is reported by the return value and not by
    // an exception.
    EXPECT_FALSE(box.SaveToFile(env.path(QStringLiteral("fehlt/dep.json"))));
}

TEST_F(CaptionEditFiles, ValueFollowsTheFormatAndBoundListsGiveTheBoundColumn)
{
    struct Case
    {
        int format;
        QString text;
        ado::Variant expected;
    };
    // In numbers the point groups thousands and the comma marks decimals, so "1.234,5" is 1234.5.
    // Currency counts in ten-thousandths: 12,50 is 125000 raw. Empty text and a date that does not
    // exist, such as 31.02., both give null and not an error.
    const Case cases[] = {
        {CaptionEdit::FormatText, QStringLiteral("Herr"), ado::Variant(QStringLiteral("Herr"))},
        {CaptionEdit::FormatText, QString(), ado::Variant::null()},
        {CaptionEdit::FormatNumber, QStringLiteral("1.234,5"), ado::Variant(1234.5)},
        {CaptionEdit::FormatCurrency, QStringLiteral("12,50"), ado::Variant(Currency::fromRaw(125000))},
        {CaptionEdit::FormatDate, QStringLiteral("05.03.2024"), ado::Variant(QDate(2024, 3, 5))},
        {CaptionEdit::FormatDate, QStringLiteral("31.02.2024"), ado::Variant::null()},
    };
    for (const Case &c : cases) {
        CaptionEdit box;
        box.setFormat(c.format);
        box.setText(c.text);
        EXPECT_TRUE(box.value() == c.expected) << c.format << " " << c.text.toStdString();
    }

    const QString path = env.path(QStringLiteral("Kunden.mdb"));
    // Berger is inserted first, but the query below sorts by name, so Aigner is row 0 and Berger
    // row 1.
    ado::createDatabase(path, QStringLiteral("CREATE TABLE tbKunden (KundenNr LONG, Name VARCHAR(50));"
                                             "INSERT INTO tbKunden VALUES (1042, 'Berger');"
                                             "INSERT INTO tbKunden VALUES (1007, 'Aigner');"));
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path));
    auto customers = std::make_shared<ado::Recordset>();
    customers->Open(QStringLiteral("SELECT KundenNr, Name FROM tbKunden ORDER BY Name"), connection);
    CaptionEdit box;
    // The first column name gives the value, the second the text shown: the user sees "Berger" and
    // value() returns 1042. Until an entry is chosen the value is null.
    box.SetRowSource(customers, QStringLiteral("KundenNr"), QStringLiteral("Name"));
    customers->Close(); // the box keeps its own copy
    EXPECT_EQ(box.ListCount(), 2);
    EXPECT_TRUE(box.value().isNull());
    box.setListIndex(1);
    EXPECT_EQ(box.text(), QStringLiteral("Berger"));
    EXPECT_EQ(box.value().toInt(), 1042);
    // Setting a value searches the bound column and selects its row: 1007 belongs to Aigner,
    // position 0, and the text follows.
    box.setValue(1007);
    EXPECT_EQ(box.text(), QStringLiteral("Aigner"));
    EXPECT_EQ(box.listIndex(), 0);
    customers->Open(QStringLiteral("SELECT KundenNr, Name FROM tbKunden"), connection);
    // The recordset is open again at this point, so the exception comes from the unknown column
    // name and not from a closed recordset.
    EXPECT_THROW(box.SetRowSource(customers, QStringLiteral("Fehlt"), QStringLiteral("Name")), platform::Error);
}

TEST(CaptionEdit, CaptionBandWidensToAFontThatNeedsMoreRoom)
{
    CaptionEdit box;
    box.resize(400, 24);
    // The set width is a minimum. "PLZ" fits into 120 pixels, so the band is exactly that wide;
    // the long caption does not fit into 40, and the band grows.
    box.setCaptionWidth(120);
    box.setCaption(QStringLiteral("PLZ"));
    EXPECT_EQ(box.captionBandWidth(), 120);

    const QString longCaption = QStringLiteral("Bezeichnung der Firma");
    box.setCaptionWidth(40);
    box.setCaption(longCaption);
    // Strictly greater than the text's width, so some space remains beside the caption; the check
    // below makes sure that the editor starts behind the widened band.
    EXPECT_GT(box.captionBandWidth(), box.fontMetrics().horizontalAdvance(longCaption));
    EXPECT_GE(lineOf(box)->geometry().left(), box.captionBandWidth());
    EXPECT_EQ(box.captionWidth(), 40); // the set width reads back unchanged
}
