/*
 * Checks the three printer choice dialogs of CApplication by opening them and answering with
 * clicks and keys. A step acts on the open dialog; drive() hands a list of steps to
 * whenModalOpens(), calls the blocking dialog method and collects the answer, the caption and the
 * open state after each step. The tests compare these records with a table, repeat calls on one
 * application to see that no old answer survives, and inspect colours and layout from inside a
 * step. The last step has to close the dialog, otherwise drive() reports a failure.
 */
#include <CApplication.h>
#include <CPrinter.h>

#include <Button.h>
#include <CColor.h>
#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <TestEnvironment.h>
#include <WholeWidgets.h>
#include <WizardPane.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace VyxOposDllExt;

namespace {

// Key events go to the child that has the focus, as with real typing. A key that child does not
// accept moves up to its parents, so the dialog still gets it.
QWidget *keyTarget(QWidget *dialog)
{
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

// One way of answering a dialog; each step gets the open dialog.
using Step = std::function<void(QWidget *)>;

// The step keeps the pointer, not a copy of the text, so name has to outlive the step; the string
// literals used here do.
Step clickOn(const char *name)
{
    return [name](QWidget *d) { vyxtest::click(d, QString::fromLatin1(name)); };
}

Step key(Qt::Key k)
{
    return [k](QWidget *d) { QTest::keyClick(keyTarget(d), k); };
}

// Press and release are separate steps so that the open state is noted between them: F4 gives
// {true, false}, open while held and closed on release.
Step pressOnly(Qt::Key k)
{
    return [k](QWidget *d) { QTest::keyPress(keyTarget(d), k); };
}

Step releaseOnly(Qt::Key k)
{
    return [k](QWidget *d) { QTest::keyRelease(keyTarget(d), k); };
}

Step closeWindow()
{
    return [](QWidget *d) { d->close(); };
}

// Runs the steps on the dialog the call opens, noting after each whether it is still open.
struct Driven
{
    int result = -1;
    QList<bool> openAfterStep;
    QString caption;
};

Driven drive(const std::function<int()> &show, const QList<Step> &steps)
{
    Driven out;
    // The handler writes to out by reference, so it has to run inside show() below, while out
    // still exists.
    vyxtest::whenModalOpens([&out, steps](QWidget *dialog) {
        out.caption = dialog->windowTitle();
        // Becomes null if a step gets the dialog deleted, so the visibility checks do not touch a
        // destroyed widget.
        QPointer<QWidget> alive(dialog);
        for (const Step &step : steps) {
            step(dialog);
            // Lets work the step has queued run first, so that the noted state is the settled one.
            QApplication::processEvents();
            out.openAfterStep << (alive && alive->isVisible());
        }
        // Without this click show() would go on waiting for an answer, and the test would hang
        // instead of failing.
        if (alive && alive->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            vyxtest::click(dialog, QStringLiteral("cmdBON"));
        }
    });
    out.result = show();
    return out;
}

class PrintDialogsTest : public vyxtest::TempFolderTest
{
protected:
    PrintDialogsTest()
    {
        // An active receipt printer is needed, because with Type=Deaktiviert PrinterDialogVerlag()
        // opens no window for drive() to act on. The file and its name have to be in place before
        // LoadConfig().
        env.writeFile(QStringLiteral("OposConfig.ini"), "[BonDrucker]\r\nType=Epson TM-T88\r\n");
        app.setConfigFileName(env.path(QStringLiteral("OposConfig.ini")));
        app.LoadConfig();
    }
    CApplication app;
};

} // namespace

TEST_F(PrintDialogsTest, KeysAndButtonsGiveTheirAnswers)
{
    const auto dialog = [this] { return int(app.PrinterDialog()); };
    const auto tse = [this] { return int(app.PrinterDialogTSE()); };
    const auto verlag = [this] { return int(app.PrinterDialogVerlag()); };
    struct Case
    {
        const char *name;
        std::function<int()> show;
        QString caption;
        QList<Step> steps;
        QList<bool> openAfter;
        int result;
    };
    const QString druckauswahl = QStringLiteral("Druckauswahl");
    const QString kassenSichV = QStringLiteral("KassenSichV - Belegausgabepflicht");
    // Where the first step must leave the dialog open, a second one closes it and shows that it
    // still answers. For Esc on the TSE dialog, Esc notes true, cmdBON notes false, and the result
    // is the 1 of cmdBON.
    const Case cases[] = {
        {"Druckauswahl: Enter", dialog, druckauswahl, {key(Qt::Key_Return)}, {false}, 1},
        {"Druckauswahl: BON Drucker", dialog, druckauswahl, {clickOn("cmdBON")}, {false}, 1},
        {"Druckauswahl: F4 acts when released", dialog, druckauswahl, {pressOnly(Qt::Key_F4), releaseOnly(Qt::Key_F4)},
         {true, false}, 2},
        {"Druckauswahl: Formular Drucker", dialog, druckauswahl, {clickOn("cmdFormular")}, {false}, 2},
        {"Druckauswahl: Esc", dialog, druckauswahl, {key(Qt::Key_Escape)}, {false}, 0},
        {"Druckauswahl: Kein Druck", dialog, druckauswahl, {clickOn("cmdCancel")}, {false}, 0},
        {"TSE: Enter", tse, kassenSichV, {key(Qt::Key_Enter)}, {false}, 1},
        {"TSE: F4 acts when released", tse, kassenSichV, {pressOnly(Qt::Key_F4), releaseOnly(Qt::Key_F4)}, {true, false}, 3},
        {"TSE: Digitaler Kassenbon", tse, kassenSichV, {clickOn("cmdDigital")}, {false}, 3},
        {"TSE: Esc does nothing", tse, kassenSichV, {key(Qt::Key_Escape), clickOn("cmdBON")}, {true, false}, 1},
        {"TSE: a close from outside does nothing", tse, kassenSichV, {closeWindow(), clickOn("cmdDigital")},
         {true, false}, 3},
        {"Verlag: Enter", verlag, druckauswahl, {key(Qt::Key_Return)}, {false}, 1},
        {"Verlag: F4 does nothing", verlag, druckauswahl, {key(Qt::Key_F4), key(Qt::Key_Escape)}, {true, false}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Driven driven = drive(c.show, c.steps);
        EXPECT_EQ(driven.caption, c.caption);
        EXPECT_EQ(driven.openAfterStep, c.openAfter);
        EXPECT_EQ(driven.result, c.result);
    }
}

TEST_F(PrintDialogsTest, NoAnswerOfAnEarlierDialogStands)
{
    EXPECT_EQ(drive([this] { return int(app.PrinterDialog()); }, {clickOn("cmdFormular")}).result, 2);
    // Closed without a choice: no output, not the 2 of before.
    EXPECT_EQ(drive([this] { return int(app.PrinterDialog()); }, {closeWindow()}).result, 0);
    EXPECT_EQ(drive([this] { return int(app.PrinterDialog()); }, {clickOn("cmdFormular")}).result, 2);
    EXPECT_EQ(drive([this] { return int(app.PrinterDialogTSE()); }, {clickOn("cmdBON")}).result, 1);
    EXPECT_EQ(drive([this] { return int(app.PrinterDialogVerlag()); }, {clickOn("cmdBON")}).result, 1);
    EXPECT_EQ(drive([this] { return int(app.PrinterDialogVerlag()); }, {closeWindow()}).result, 0);

    // With the receipt printer inactive the publisher dialog answers 0 without a window.
    env.writeFile(QStringLiteral("OposConfig.ini"), "[BonDrucker]\r\nType=Deaktiviert\r\n");
    app.LoadConfig();
    bool opened = false;
    // Fires only while an event loop runs, as it would if a window did open against expectation;
    // it then answers the window so that the call returns and the test can fail. Otherwise guard
    // is destroyed unfired.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            vyxtest::click(modal, QStringLiteral("cmdBON"));
        }
    });
    guard.start(500);
    EXPECT_EQ(app.PrinterDialogVerlag(), pdrNone);
    EXPECT_FALSE(opened);
}

TEST_F(PrintDialogsTest, TheDialogsTakeTheirColoursFromTheOwner)
{
    // Three different values, so that a mixed-up assignment shows: the panel colour becomes the
    // button's background, the title colour its border and the wizard header, the button colour
    // its text.
    auto color = std::make_shared<VyxUtils::CColor>();
    color->setPanelBackColor(0x00112233);
    color->setTitleBackColor(0x00445566);
    color->setButtonForeColor(0x00778899);
    app.setColor(color);
    drive([this] { return int(app.PrinterDialogTSE()); }, {[](QWidget *d) {
              for (const char *name : {"cmdBON", "cmdDigital"}) {
                  auto *button = vyxtest::control<platform::ui::Button>(d, QString::fromLatin1(name));
                  EXPECT_EQ(button->backColor(), 0x00112233u);
                  EXPECT_EQ(button->borderColor(), 0x00445566u);
                  EXPECT_EQ(button->foreColor(), 0x00778899u);
              }
              auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(d, QStringLiteral("wizPane"));
              EXPECT_EQ(pane->HeaderBackColor(), 0x00445566u);
              EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
              vyxtest::click(d, QStringLiteral("cmdBON"));
          }});

    // Without a colour object the design colours stay.
    app.setColor(nullptr);
    drive([this] { return int(app.PrinterDialog()); }, {[](QWidget *d) {
              auto *button = vyxtest::control<platform::ui::Button>(d, QStringLiteral("cmdBON"));
              EXPECT_EQ(button->backColor(), 16777215u);
              EXPECT_EQ(button->borderColor(), 7617536u);
              vyxtest::click(d, QStringLiteral("cmdCancel"));
          }});
}

// At the font in use every choice shows its whole caption beside its picture: no button is
// narrower than it needs, they do not overlap, and all lie inside the window.
TEST_F(PrintDialogsTest, EveryChoiceShowsItsWholeCaption)
{
    // The names stand in the order of the buttons from left to right, which the overlap check
    // relies on, and each list has cmdBON, which closes the dialog at the end.
    const std::pair<std::function<int()>, QStringList> dialogs[] = {
        {[this] { return int(app.PrinterDialog()); }, {"cmdBON", "cmdFormular", "cmdCancel"}},
        {[this] { return int(app.PrinterDialogTSE()); }, {"cmdBON", "cmdDigital"}},
        {[this] { return int(app.PrinterDialogVerlag()); }, {"cmdBON", "cmdCancel"}},
    };
    for (const auto &[show, names] : dialogs) {
        SCOPED_TRACE(names.join(u' ').toStdString());
        drive(show, {[names](QWidget *d) {
                  QList<QWidget *> buttons;
                  int right = 0;
                  for (const QString &name : names) {
                      auto *button = vyxtest::control<platform::ui::Button>(d, name);
                      // right() is the last pixel column inside a button: x 10 and width 100 give
                      // 109, so the next button may start at 110 but not at 109. As right starts
                      // at 0, the first button needs an x of at least 1.
                      EXPECT_GT(button->x(), right) << name.toStdString() << " overlaps the one before";
                      right = button->geometry().right();
                      buttons << button;
                  }
                  vyxtest::ExpectWhole(d, buttons);
                  vyxtest::click(d, QStringLiteral("cmdBON"));
              }});
    }
}
