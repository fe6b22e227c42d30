/*
 * Builds command bars in code and checks that a tool placed in several bands keeps one state, and
 * that clicks, shortcuts, menus and combo boxes report back through the bar's signals. Tools are
 * registered on the bar first, bands then take them by name, and RecalcLayout runs before the
 * resulting Qt widgets are examined. The tests find those widgets and actions by object name,
 * which equals the name of the band or tool, and mostly trigger them directly instead of sending
 * mouse events.
 */
#include <CommandBar.h>
#include <Error.h>
#include <KeyCodes.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>

using namespace platform::ui;

namespace {

// A list window's bars: the menu bar opens popFile, the toolbar holds the same tools.
void build(CommandBar &bar)
{
    // The sub-band is given by name before a band of that name exists; it is added further down,
    // so the link cannot be resolved at this point.
    bar.AddTool(QStringLiteral("mnuFile"), QStringLiteral("&Datei"))->setSubBand(QStringLiteral("popFile"));
    bar.AddTool(QStringLiteral("FileSave"), QStringLiteral("&Speichern"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    bar.AddTool(QStringLiteral("FileExport"), QStringLiteral("&Exportieren..."));
    bar.AddTool(QStringLiteral("ViewDetail"), QStringLiteral("Details"))->setCheckable(true);
    // The three tools are tied together by nothing but the common group name; checking one of them
    // unchecks the others.
    for (const char *name : {"AlignLeft", "AlignCenter", "AlignRight"})
        bar.AddTool(QString::fromLatin1(name), QString::fromLatin1(name))->setRadioGroup(QStringLiteral("Align"));

    bar.AddBand(QStringLiteral("mainMenu"), QString(), CommandBand::MenuBar)->AddTool(QStringLiteral("mnuFile"));
    CommandBand *popFile = bar.AddBand(QStringLiteral("popFile"), QStringLiteral("Datei"), CommandBand::Popup);
    popFile->AddTool(QStringLiteral("FileSave"));
    // The caption passed here applies to this band alone. The toolbar adds the same tool without
    // one and shows the tool's own caption.
    popFile->AddTool(QStringLiteral("FileExport"), true, QStringLiteral("Liste &exportieren..."));
    CommandBand *toolbar = bar.AddBand(QStringLiteral("mainToolBar"), QString(), CommandBand::Toolbar);
    for (const char *name : {"FileSave", "FileExport", "ViewDetail", "AlignLeft", "AlignCenter", "AlignRight"})
        toolbar->AddTool(QString::fromLatin1(name));
    bar.RecalcLayout();
}

// Looks at the container's own actions and not into sub-menus, and gives null when the name is
// absent. Menus and toolbars both work, as both are widgets with actions.
QAction *actionIn(QWidget *container, const QString &name)
{
    for (QAction *action : container->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace

TEST(CommandBar, ToolStateIsSharedByEveryBand)
{
    CommandBar bar;
    build(bar);
    // Disabled once, on the bar's tool. The menu action, the toolbar action and the tool reached
    // through its band must all show it.
    bar.Tools(QStringLiteral("FileSave"))->setEnabled(false);
    QMenu *popFile = bar.menuOf(QStringLiteral("popFile"));
    auto *toolbar = bar.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_FALSE(actionIn(popFile, QStringLiteral("FileSave"))->isEnabled());
    EXPECT_FALSE(actionIn(toolbar, QStringLiteral("FileSave"))->isEnabled());
    EXPECT_FALSE(bar.Bands(QStringLiteral("popFile"))->Tools(QStringLiteral("FileSave"))->enabled());

    // A caption may differ per band.
    EXPECT_EQ(actionIn(popFile, QStringLiteral("FileExport"))->text(), QStringLiteral("Liste &exportieren..."));
    EXPECT_EQ(actionIn(toolbar, QStringLiteral("FileExport"))->text(), QStringLiteral("&Exportieren..."));

    EXPECT_THROW(bar.Tools(QStringLiteral("Unbekannt")), platform::Error);
    // ViewDetail exists on the bar but was not added to popFile. A band's lookup covers its own
    // tools and does not fall back on the bar's.
    EXPECT_THROW(bar.Bands(QStringLiteral("popFile"))->Tools(QStringLiteral("ViewDetail")), platform::Error);
}

TEST(CommandBar, ClicksToggleCheckableToolsAndRadioGroups)
{
    CommandBar bar;
    build(bar);
    // Stores the checked state as seen inside the handler, which proves that a tool is toggled
    // before ToolClick is raised and not after it.
    std::vector<std::pair<QString, bool>> clicks;
    QObject::connect(&bar, &CommandBar::ToolClick, [&clicks](CommandTool *tool) {
        clicks.emplace_back(tool->name(), tool->checked());
    });
    auto *toolbar = bar.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    actionIn(toolbar, QStringLiteral("ViewDetail"))->trigger();
    bar.ClickTool(QStringLiteral("AlignCenter"));
    bar.ClickTool(QStringLiteral("AlignRight"));
    // Clicking the checked member of a radio group again leaves it checked, unlike a plain
    // checkable tool, but still raises ToolClick.
    bar.ClickTool(QStringLiteral("AlignRight"));
    const std::vector<std::pair<QString, bool>> expected = {
        {QStringLiteral("ViewDetail"), true},
        {QStringLiteral("AlignCenter"), true},
        {QStringLiteral("AlignRight"), true},
        {QStringLiteral("AlignRight"), true},
    };
    EXPECT_EQ(clicks, expected);
    // AlignCenter was unchecked by the choice of AlignRight. That raised no click of its own, as
    // the list above has four entries for four clicks.
    EXPECT_FALSE(bar.Tools(QStringLiteral("AlignCenter"))->checked());
    EXPECT_TRUE(actionIn(toolbar, QStringLiteral("ViewDetail"))->isChecked());
}

TEST(CommandBar, ShortcutKeysRunTheirToolOnce)
{
    CommandBar bar;
    build(bar);
    QSignalSpy clicks(&bar, &CommandBar::ToolClick);
    int key = 'S';
    int shift = ShiftMask::Ctrl;
    EXPECT_TRUE(bar.OnKeyDown(key, shift));
    EXPECT_TRUE(bar.OnKeyUp(key, shift)); // the release is used up, not run again
    EXPECT_EQ(clicks.count(), 1);
    // Returning false leaves the key to the form: S without Ctrl is no shortcut here, nor is the
    // function key tried next.
    EXPECT_FALSE(bar.OnKeyDown('S', 0));
    EXPECT_FALSE(bar.OnKeyDown(Vk::F1 + 2, 0));
    bar.Tools(QStringLiteral("FileSave"))->setEnabled(false);
    // A disabled tool does not run and does not use up its shortcut either.
    EXPECT_FALSE(bar.OnKeyDown('S', ShiftMask::Ctrl));
    // A form that forwards only releases still reaches the tool.
    bar.Tools(QStringLiteral("FileSave"))->setEnabled(true);
    // The last press was not handled, so this release has no press to belong to and runs the tool
    // itself, bringing the count to two. After a handled press it would just be used up.
    EXPECT_TRUE(bar.OnKeyUp('S', ShiftMask::Ctrl));
    EXPECT_EQ(clicks.count(), 2);
}

TEST(CommandBar, PopupMenuRaisesToolClickBeforeReturning)
{
    CommandBar bar;
    build(bar);
    QString clicked;
    QObject::connect(&bar, &CommandBar::ToolClick, [&clicked](CommandTool *tool) { clicked = tool->name(); });
    // PopupMenu does not return until the menu is closed, so the choice has to be queued
    // beforehand. The timer fires in the event loop that runs while the menu is open.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *action = actionIn(menu, QStringLiteral("FileExport"));
        ASSERT_NE(action, nullptr);
        menu->setActiveAction(action);
        action->trigger();
        // Triggering the action from code does not close the menu; without this call PopupMenu
        // would keep waiting.
        menu->close();
    });
    bar.PopupMenu(QStringLiteral("popFile"), 10, 10, QRect(0, 0, 100, 30));
    EXPECT_EQ(clicked, QStringLiteral("FileExport"));
}

// Keys are spelt in UTF-8 sources; one made from bytes meets the same key given as text, and a
// tool's sub-band with an umlaut opens as a sub-menu in the toolbar and in a menu.
TEST(CommandBar, KeysWithUmlautsGivenAsBytesOrTextMeet)
{
    CommandBar bar;
    // Plain literals and QStringLiteral are mixed on purpose. The bytes must be read as UTF-8, or
    // the "ü" would turn into two characters and the band would not be found under the other
    // spelling.
    bar.AddTool("EditTo", QStringLiteral("Weiterführen"))->setSubBand("popWeiterführen");
    bar.AddTool("AddToRG", QStringLiteral("Rechnung"));
    bar.AddBand("popWeiterführen", QStringLiteral("Weiterführen"), CommandBand::Popup)->AddTool("AddToRG");
    bar.AddBand(QStringLiteral("tbDefault"), QString(), CommandBand::Toolbar)->AddTool("EditTo");
    bar.AddBand(QStringLiteral("popEdit"), QString(), CommandBand::Popup)->AddTool("EditTo");
    bar.RecalcLayout();

    EXPECT_TRUE(bar.HasBand(QStringLiteral("popWeiterführen")));
    // Lookup ignores case beyond ASCII as well: "Ü" has to match "ü".
    EXPECT_TRUE(bar.HasBand("POPWEITERFÜHREN"));
    EXPECT_EQ(bar.Bands(QString::fromUtf8("popWeiterführen"))->toolCount(), 1);
    EXPECT_EQ(bar.Tools("EditTo")->subBand(), QStringLiteral("popWeiterführen"));

    auto *toolbar = bar.findChild<QToolBar *>(QStringLiteral("tbDefault"));
    ASSERT_NE(toolbar, nullptr);
    QAction *onToolbar = actionIn(toolbar, QStringLiteral("EditTo"));
    ASSERT_NE(onToolbar, nullptr);
    // The sub-menu must hang on the action in the toolbar and, checked further down, on the one in
    // the popup, each holding the sub-band's tool.
    ASSERT_NE(onToolbar->menu(), nullptr);
    EXPECT_NE(actionIn(onToolbar->menu(), QStringLiteral("AddToRG")), nullptr);
    QAction *inMenu = actionIn(bar.menuOf("popEdit"), QStringLiteral("EditTo"));
    ASSERT_NE(inMenu, nullptr);
    ASSERT_NE(inMenu->menu(), nullptr);
    EXPECT_NE(actionIn(inMenu->menu(), QStringLiteral("AddToRG")), nullptr);
}

TEST(CommandBar, ComboToolsReportTheUsersChoice)
{
    CommandBar bar;
    CommandTool *font = bar.AddTool(QStringLiteral("cboFontSize"));
    font->setComboStyle(CommandTool::ComboPickOnly);
    for (const char *size : {"8", "10", "12"})
        font->AddItem(QString::fromLatin1(size));
    font->setText(QStringLiteral("10"));
    bar.AddBand(QStringLiteral("tbFormat"), QString(), CommandBand::Toolbar)->AddTool(QStringLiteral("cboFontSize"));
    bar.RecalcLayout();
    auto *combo = bar.findChild<QComboBox *>(QStringLiteral("cboFontSize"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("10"));
    QSignalSpy changes(&bar, &CommandBar::ComboChange);
    font->setText(QStringLiteral("8")); // from code: no event
    EXPECT_EQ(changes.count(), 0);
    // Changing the index from code does not emit textActivated, which Qt reserves for a user's
    // choice, so the signal is emitted by hand. Index 2 is "12", and the tool must take over both
    // text and index.
    combo->setCurrentIndex(2);
    emit combo->textActivated(combo->currentText());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(font->text(), QStringLiteral("12"));
    EXPECT_EQ(font->listIndex(), 2);
}

// A pick-only box set narrower than its entries (the mail editor's font sizes at 40 pixels,
// the desktop's font a large one) shows each entry whole beside its arrow.
TEST(CommandBar, APickOnlyBoxShowsItsEntriesWhole)
{
    CommandBar bar;
    QFont large = bar.font();
    large.setPointSize(18);
    bar.setFont(large);
    CommandTool *size = bar.AddTool(QStringLiteral("FormatFontSize"));
    size->setComboStyle(CommandTool::ComboPickOnly);
    // Too narrow on purpose: at 18 points two digits and the arrow do not fit into 40 pixels, so
    // the box has to become wider than asked.
    size->setComboWidth(40);
    for (const int points : {8, 10, 12, 28, 36})
        size->AddItem(QString::number(points));
    size->setText(QStringLiteral("10"));
    bar.AddBand(QStringLiteral("tbFormat"), QString(), CommandBand::Toolbar)->AddTool(QStringLiteral("FormatFontSize"));
    bar.RecalcLayout();
    auto *combo = bar.findChild<QComboBox *>(QStringLiteral("FormatFontSize"));
    ASSERT_NE(combo, nullptr);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The width is the one the layout gave the box, which is what is being tested; the height
    // comes from the size hint, as the bar is never shown.
    option.rect = QRect(QPoint(0, 0), QSize(combo->width(), combo->sizeHint().height()));
    // Asks the style for the part of the box left for text once frame and arrow are taken off.
    // Each entry has to fit into that, not just into the box's full width.
    const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_GE(text.width(), combo->fontMetrics().horizontalAdvance(combo->itemText(i))) << combo->itemText(i).toStdString();
}
