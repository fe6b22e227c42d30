/*
 * Tests the small controls one by one: indexed control arrays and tab order, tab strip, progress
 * bar, timer, button, picture panel and check box. Most tests build a control in a bare QWidget or
 * QDialog, act through its setters or through simulated mouse and key input, and check its state
 * and signals. Those that depend on layout, focus or time show the window first and let the event
 * loop run before they look.
 */
#include <Button.h>
#include <CheckBox.h>
#include <Controls.h>
#include <Error.h>
#include <Panel.h>
#include <ProgressBar.h>
#include <TabStrip.h>
#include <Timer.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using namespace platform::ui;

TEST(ControlArrays, ElementsByNameAndIndex)
{
    QWidget form;
    // The indexes are given out of order so that the sorted result of ControlArray() below cannot
    // come from the order of creation.
    for (int i : {2, 0, 1}) {
        auto *button = new QWidget(&form);
        button->setObjectName(QStringLiteral("cmdGruppe"));
        SetControlIndex(button, i);
    }
    auto *other = new QWidget(&form);
    other->setObjectName(QStringLiteral("cmdGruppe")); // no index: not part of the array
    EXPECT_EQ(ControlIndex(FindControl(&form, QStringLiteral("cmdGruppe"), 1)), 1);
    // Index 3 was never given out; a control that is not there is reported as nullptr, not as an
    // error.
    EXPECT_EQ(FindControl(&form, QStringLiteral("cmdGruppe"), 3), nullptr);
    // Control names are matched with regard to case, unlike the keys of the tab strip below.
    EXPECT_EQ(FindControl(&form, QStringLiteral("cmdgruppe"), 1), nullptr);
    const QList<QWidget *> array = ControlArray(&form, QStringLiteral("cmdGruppe"));
    ASSERT_EQ(array.size(), 3);
    EXPECT_EQ(ControlIndex(array[0]), 0);
    EXPECT_EQ(ControlIndex(array[2]), 2);
    // -1 marks a control without an index, since 0 is a valid index of an array.
    EXPECT_EQ(ControlIndex(other), -1);
}

namespace {

// Where Tab goes from a control: the focus chain skips what takes no tab focus (the window).
QWidget *nextTabStop(QWidget *from)
{
    QWidget *next = from->nextInFocusChain();
    // The focus chain is a ring, so the walk must end when it is back at its start. A control that
    // is the only tab stop then gets itself as the answer.
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

} // namespace

TEST(ControlArrays, TabIndexSetsTheFocusChain)
{
    QWidget form;
    auto *c = new QLineEdit(&form);
    auto *a = new QLineEdit(&form);
    auto *b = new QLineEdit(&form);
    SetTabIndex(a, 0);
    SetTabIndex(b, 1);
    SetTabIndex(c, 2);
    ApplyTabOrder(&form);
    EXPECT_EQ(nextTabStop(a), b);
    EXPECT_EQ(nextTabStop(b), c);
    EXPECT_EQ(nextTabStop(c), a);
    // Taking away the tab stop removes Qt::TabFocus from the policy, the very flag nextTabStop()
    // looks for.
    SetTabStop(b, false);
    EXPECT_FALSE(b->focusPolicy() & Qt::TabFocus);
}

TEST(TabStrip, SelectingByKeyOrIndexRaisesSelectChanged)
{
    TabStrip strip;
    strip.AddTab(QStringLiteral("Allgemein"), QStringLiteral("&Allgemein"));
    strip.AddTab(QStringLiteral("Comm"), QStringLiteral("&Kommunikation"));
    strip.AddTab(QStringLiteral("Finanz"), QString());
    std::vector<QString> selected;
    QObject::connect(&strip, &TabStrip::SelectChanged, [&selected](TabStripTab *tab) { selected.push_back(tab->key()); });

    strip.setSelectedItem(QStringLiteral("Finanz"));
    // Positions count from 1, so 2 is the tab with the key "Comm".
    strip.setSelectedItem(2);
    strip.setSelectedItem(2); // again: raised as a click on the front tab is
    EXPECT_EQ(selected, (std::vector<QString>{QStringLiteral("Finanz"), QStringLiteral("Comm"), QStringLiteral("Comm")}));
    EXPECT_EQ(strip.selectedItem()->key(), QStringLiteral("Comm"));
    // Tab keys are found without regard to case: "comm" gives the tab added as "Comm".
    EXPECT_EQ(strip.Tabs(QStringLiteral("comm"))->caption(), QStringLiteral("&Kommunikation"));

    // A user's click on another tab.
    auto *bar = static_cast<QTabBar *>(strip.tabBar());
    // The strip is shown before the click so that the tab bar is laid out and tabRect(0) gives the
    // real place of the first tab.
    strip.show();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(selected.back(), QStringLiteral("Allgemein"));

    try {
        // An unknown key is an error with number 5; the selection is not silently left as it was.
        strip.setSelectedItem(QStringLiteral("ORDER"));
        ADD_FAILURE();
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 5);
    }
}

TEST(ProgressBar, EmptyRangesAndClampedValues)
{
    struct Case
    {
        int min, max, value;
        int expectedValue;
        double filled;
    };
    // An empty range such as 0..0 or 1..1 counts as full, which also avoids a division by zero.
    // Values are held to the range: 15 in 0..10 becomes 10 and -3 becomes 0. The last row is the
    // plain case, 1 of 4, filled to 0.25.
    const Case cases[] = {
        {0, 0, 0, 0, 1.0},
        {1, 1, 5, 1, 1.0},
        {0, 10, 15, 10, 1.0},
        {0, 10, -3, 0, 0.0},
        {0, 4, 1, 1, 0.25},
    };
    for (const Case &c : cases) {
        ProgressBar bar;
        bar.setMin(c.min);
        bar.setMax(c.max);
        bar.setValue(c.value);
        EXPECT_EQ(bar.value(), c.expectedValue) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(bar.filled(), c.filled) << c.min << ".." << c.max;
    }
}

TEST(Timer, EnablingStartsTheCountAfresh)
{
    Timer timer;
    timer.setEnabled(false);
    timer.setInterval(60);
    int ticks = 0;
    QObject::connect(&timer, &Timer::Tick, [&timer, &ticks] {
        // Disabling in the handler is what makes this a single tick; otherwise the timer would go
        // on every 60 ms.
        timer.setEnabled(false); // the one-shot pattern of the windows
        ++ticks;
    });
    QElapsedTimer clock;
    clock.start();
    timer.setEnabled(true);
    // 40 ms pass without the event loop, so the first count cannot tick in between, however
    // late this thread runs again.
    while (clock.elapsed() < 40) {
    }
    timer.setEnabled(true); // restarts: the tick comes 60 ms from here
    // The 30 seconds are only a limit for a heavily loaded machine; the wait ends as soon as the
    // tick arrives.
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks == 1; }, 30000));
    // Without the restart the tick would be due 60 ms after the start. Enabling again after 40 ms
    // moves it to about 100 ms, so 95 tells the two apart.
    EXPECT_GE(clock.elapsed(), 95); // a coarse timer may fire a little early
    // Longer than the interval of 60 ms, so a second tick would have shown up.
    QTest::qWait(100);
    EXPECT_EQ(ticks, 1);
    // An interval of 0 means no ticks at all, even when enabled, whereas a plain QTimer with 0
    // fires as often as the event loop allows.
    timer.setInterval(0);
    timer.setEnabled(true);
    QTest::qWait(30);
    EXPECT_EQ(ticks, 1);
}

TEST(Button, CancelButtonTakesEscAndReportsMouseCodes)
{
    QDialog dialog;
    auto *cancel = new Button(QStringLiteral("A&bbrechen"), &dialog);
    cancel->setCancel(true);
    auto *field = new QLineEdit(&dialog);
    field->move(0, 40);
    QSignalSpy clicks(cancel, &QPushButton::clicked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // Esc is sent to the field, not to the button, so the dialog has to be active and the field
    // focused for the key to take its normal way.
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.isActiveWindow(); }));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(dialog.isVisible()); // the button's handler decides, not the dialog

    std::vector<int> downs;
    QObject::connect(cancel, &Button::MouseDown, [&downs](int button, int shift, int x, int y) {
        downs = {button, shift, x, y};
    });
    QTest::mousePress(cancel, Qt::RightButton, Qt::ShiftModifier, QPoint(2, 3));
    // The signal reports 2 for the right button, 1 for Shift, and the place in twips: at 15 twips
    // to the pixel the point (2, 3) becomes (30, 45).
    EXPECT_EQ(downs, (std::vector<int>{2, 1, 30, 45}));
    QTest::mouseRelease(cancel, Qt::RightButton, Qt::ShiftModifier, QPoint(2, 3));
}

// Supplies env, the temporary folder for the picture files.
class PanelPictures : public vyxtest::TempFolderTest
{
};

TEST_F(PanelPictures, CaptionWhileNoPictureAndErrorsOnUnreadableFiles)
{
    Panel panel;
    panel.resize(200, 100);
    panel.setCaption(QStringLiteral("Kein Kundenbild vorhanden."));
    EXPECT_FALSE(panel.hasPicture());

    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString bmp = env.path(QStringLiteral("kunde.bmp"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    panel.setPicture(bmp);
    EXPECT_TRUE(panel.hasPicture());

    // The file exists but holds no image, which gives error 481. The failed load also drops the
    // picture shown before, as hasPicture() tells below.
    env.writeFile(QStringLiteral("kaputt.jpg"), "kein Bild");
    try {
        panel.setPicture(env.path(QStringLiteral("kaputt.jpg")));
        ADD_FAILURE();
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 481);
    }
    EXPECT_FALSE(panel.hasPicture());
    EXPECT_THROW(panel.setPicture(env.path(QStringLiteral("fehlt.gif"))), platform::Error);
}

TEST(CheckBox, ALongCaptionWrapsAndAClickOnItTicksTheBox)
{
    QDialog dialog;
    // The fixed width keeps the dialog from growing to the length of the caption, so the text has
    // to wrap.
    dialog.setFixedWidth(260);
    auto *layout = new QVBoxLayout(&dialog);
    auto *box = new platform::ui::CheckBox(
        QStringLiteral("Ich versichere, dass mir eine entsprechende Frist-Verlängerung, eine "
                       "Ausnahmeregelung oder eine andere Vereinbarung vorliegt."),
        &dialog);
    layout->addWidget(box);
    dialog.show();
    QCoreApplication::processEvents();

    const int line = box->fontMetrics().height();
    EXPECT_GE(box->height(), 3 * line) << "the caption should wrap onto several lines";
    EXPECT_LE(box->width(), 260);
    // A click on the last line of the caption ticks the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - line / 2));
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - line / 2));
    EXPECT_FALSE(box->isChecked());
}
