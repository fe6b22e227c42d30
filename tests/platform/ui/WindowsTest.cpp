#include <CaptionEdit.h>
#include <FormEvents.h>
#include <KeyPreview.h>
#include <Error.h>
#include <SystemSeam.h>
#include <ToolkitTranslations.h>
#include <Windows.h>

#include "RecordingSystem.h"
#include "StandInProgram.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using namespace platform::ui;

TEST(SystemSeam, MouseMovesInTwipsAndClicksOnlyKnownButtons)
{
    vyxtest::RecordingSystem system;
    // Twips become screen pixels at 15 each: 1500 / 15 = 100 and 3000 / 15 = 200.
    SetMousePos(1, 1500, 3000);
    // -1, -1 means click where the pointer stands: the call is recorded, but without a move.
    SetMousePos(2, -1, -1);
    // Button 0 moves the pointer and presses nothing.
    SetMousePos(0, 15, 15);
    ASSERT_EQ(system.mouseCalls().size(), 3u);
    EXPECT_EQ(system.mouseCalls()[0].screenPixels, QPoint(100, 200));
    EXPECT_TRUE(system.mouseCalls()[0].moved);
    EXPECT_EQ(system.mouseCalls()[0].button, 1);
    EXPECT_FALSE(system.mouseCalls()[1].moved);
    EXPECT_EQ(system.mouseCalls()[2].button, 0);
}

TEST(SystemSeam, TheDesktopPointerClicksTheWidgetUnderIt)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(20, 20, 80, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);
    // The centre comes in the unit SetMousePos() takes, so it is passed on without conversion.
    const QPoint centre = CentreOf(button);
    SetMousePos(1, centre.x(), centre.y());
    EXPECT_EQ(clicks.count(), 1);
    SetMousePos(4, centre.x(), centre.y()); // the middle button does not click a push button
    SetMousePos(3, centre.x(), centre.y()); // no such button: only a move
    EXPECT_EQ(clicks.count(), 1);
}

class SoundsAndShell : public vyxtest::TempFolderTest
{
};

TEST_F(SoundsAndShell, MissingWavesPlayNothingAndShellOpenTakesOnlyCheckedTargets)
{
    vyxtest::RecordingSystem system;
    // Four bytes are no playable sound, but the recorder only notes the path; what counts is that
    // the file exists.
    env.writeFile(QStringLiteral("error.wav"), "RIFF");
    PlayWave(env.path(QStringLiteral("error.wav")));
    PlayWave(env.path(QStringLiteral("fehlt.wav")));
    Beep(200, 300);
    // A tone of no length is dropped, so only the first Beep() shows up in tones().
    Beep(500, 0);
    MessageBeep();
    EXPECT_EQ(system.waves(), QStringList{env.path(QStringLiteral("error.wav"))});
    ASSERT_EQ(system.tones().size(), 1u);
    EXPECT_EQ(system.tones()[0].frequencyHz, 200);
    EXPECT_EQ(system.messageBeeps(), 1);

    env.writeFile(QStringLiteral("Beleg.pdf"), "%PDF");
    struct Case
    {
        QString target;
        bool opened;
    };
    // Existing files and folders with a full path pass, and so do the https and mailto addresses.
    // A bare file name is refused although that file lies in the test folder, and so is a web
    // address without a host.
    const Case cases[] = {
        {env.path(QStringLiteral("Beleg.pdf")), true},
        {env.root(), true},
        {QStringLiteral("https://www.example.org/hilfe"), true},
        {QStringLiteral("mailto:info@example.org"), true},
        {env.path(QStringLiteral("fehlt.pdf")), false},
        {QStringLiteral("Beleg.pdf"), false},
        {QStringLiteral("ftp://example.org/x"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("http:///ohne-host"), false},
        {QStringLiteral("xdg-open /etc/passwd; rm -rf ~"), false},
        {QString(), false},
    };
    for (const Case &c : cases) {
        // The count taken before each call checks the effect as well as the answer: a refused
        // target must not reach the system at all.
        const std::size_t before = system.opened().size();
        EXPECT_EQ(ShellOpen(c.target), c.opened) << c.target.toStdString();
        EXPECT_EQ(system.opened().size(), before + (c.opened ? 1 : 0)) << c.target.toStdString();
    }
    EXPECT_EQ(system.opened()[0], QUrl::fromLocalFile(env.path(QStringLiteral("Beleg.pdf"))));
}

TEST_F(SoundsAndShell, AFolderTheDesktopCannotOpenIsReportedAsNotOpened)
{
    // The desktop's opener answers for files and folders: "no method available" (its exit
    // code 3) is a failure the caller can tell the user about.
    vyxtest::StandInProgram opener(QStringLiteral("xdg-open"), 3);
    EXPECT_FALSE(ShellOpen(env.root()));
    ASSERT_EQ(opener.arguments().size(), 1);
    // Both sides are made canonical, so a temporary folder reached through a link still compares
    // equal.
    EXPECT_EQ(QFileInfo(opener.arguments().constFirst()).canonicalFilePath(), QFileInfo(env.root()).canonicalFilePath());
    opener.setExitCode(0);
    EXPECT_TRUE(ShellOpen(env.root()));
}

TEST(ToolkitTranslations, TheToolkitsOwnTextsAreGerman)
{
    // The texts of the file dialogs and standard buttons, as the set-up installs them.
    ASSERT_TRUE(InstallToolkitTranslations(*qApp)) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "New Folder"), QStringLiteral("Neues Verzeichnis"));
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Date Modified"), QStringLiteral("Änderungsdatum"));
    // The translators are direct children of the application. They are taken out again so that
    // later tests see the source texts; with none installed, translate() returns its input, as the
    // last check shows.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        translator->deleteLater();
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "New Folder"), QStringLiteral("New Folder"));
}

TEST(Windows, HourglassIsAnAssignment)
{
    SetMousePointer(Pointer::Hourglass);
    // Qt keeps override cursors on a stack, so pushing one for each call would need two restores.
    // The second assignment must therefore add nothing.
    SetMousePointer(Pointer::Hourglass);
    EXPECT_EQ(MousePointer(), 11);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    SetMousePointer(Pointer::Default); // once restores, however often 11 was set
    EXPECT_EQ(MousePointer(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Windows, OnePaintLockAtATimeAndNeverLeftLocked)
{
    QWidget first;
    QWidget second;
    LockWindowUpdate(&first);
    // Locking a second widget releases the first one, so no widget stays frozen when the lock
    // moves on.
    LockWindowUpdate(&second);
    EXPECT_TRUE(first.updatesEnabled());
    EXPECT_FALSE(second.updatesEnabled());
    LockWindowUpdate(nullptr);
    EXPECT_TRUE(second.updatesEnabled());
    try {
        // The lock is tied to its scope: unwinding from the exception below releases it without an
        // explicit call.
        WindowUpdateLock lock(&first);
        EXPECT_FALSE(first.updatesEnabled());
        throw platform::Error(5, QStringLiteral("Test"), QStringLiteral("Fehler"));
    } catch (const platform::Error &) {
    }
    EXPECT_TRUE(first.updatesEnabled());
    EXPECT_EQ(LockedWindow(), nullptr);
}

TEST(Windows, TheTouchButtonLiesOverTheCaptionAndGoesBack)
{
    QDialog dialog;
    auto *box = new CaptionEdit(&dialog);
    box->setCaptionWidth(120);
    box->setGeometry(10, 50, 300, 24);
    auto *touch = new QPushButton(QStringLiteral("Kelvane"), &dialog);
    touch->setGeometry(5, 5, 40, 20);
    dialog.show();
    // The button moves into the box and covers its caption: 120 wide as set by setCaptionWidth(),
    // 24 high like the box.
    SetParent(touch, box);
    EXPECT_EQ(touch->parentWidget(), box);
    EXPECT_EQ(touch->geometry(), QRect(0, 0, 120, 24));
    // The height of the button follows the box after the move, not just at the moment of it.
    box->resize(300, 30);
    EXPECT_EQ(touch->height(), 30);
    // Going back to the dialog restores the geometry the button had before, with no setGeometry()
    // here.
    SetParent(touch, &dialog);
    EXPECT_EQ(touch->parentWidget(), &dialog);
    EXPECT_EQ(touch->geometry(), QRect(5, 5, 40, 20));
}

namespace {

// Counts its InitGUI() calls in an integer shared by several forms; that integer must outlive
// them, so the test declares it first.
class ColourForm final : public QWidget, public InitGuiForm
{
public:
    explicit ColourForm(int *calls) : m_calls(calls) {}
    void InitGUI() override { ++*m_calls; }

private:
    int *m_calls;
};

} // namespace

TEST(Windows, FormsInLoadOrderAndInitGuiStopsAtTheFirstFormWithout)
{
    int calls = 0;
    auto first = std::make_unique<ColourForm>(&calls);
    first->setObjectName(QStringLiteral("frmLogin"));
    auto plain = std::make_unique<QWidget>();
    plain->setObjectName(QStringLiteral("frmInfo"));
    auto last = std::make_unique<ColourForm>(&calls);
    last->setObjectName(QStringLiteral("frmArtikel"));
    RegisterForm(first.get());
    RegisterForm(plain.get());
    RegisterForm(last.get());
    EXPECT_EQ(Forms().size(), 3);
    EXPECT_EQ(FormByName(QStringLiteral("frmArtikel")), last.get());
    // The walk goes in load order and ends at the first form that is no InitGuiForm: first is
    // called, plain stops it, last is not reached.
    EXPECT_EQ(CallInitGUI(), 1);
    EXPECT_EQ(calls, 1);
    // Destroying a form takes it off the list. With plain gone, the walk reaches both colour forms
    // and returns 2.
    plain.reset();
    EXPECT_EQ(CallInitGUI(), 2);
    EXPECT_EQ(FormByName(QStringLiteral("frmInfo")), nullptr);
}

TEST(Windows, ClipboardKeepsRtfAndPasteReplacesTheSelection)
{
    SetClipboardRtf(QByteArray("{\\rtf1 <#KD_NAME#>}"), QStringLiteral("<#KD_NAME#>"));
    EXPECT_EQ(ClipboardRtf(), QByteArray("{\\rtf1 <#KD_NAME#>}"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("<#KD_NAME#>"));
    SetClipboardText(QStringLiteral("WHERE Nr = 1"));
    QLineEdit sql(QStringLiteral("SELECT * FROM x WHERE y"));
    // Position 16 is the W of WHERE, and the 7 characters from there are "WHERE y"; the paste
    // replaces just those.
    sql.setSelection(16, 7);
    EXPECT_TRUE(PasteInto(&sql));
    EXPECT_EQ(sql.text(), QStringLiteral("SELECT * FROM x WHERE Nr = 1"));
    QWidget nothing;
    // A plain widget takes no text, which is reported as false.
    EXPECT_FALSE(PasteInto(&nothing));
    ClearClipboard();
    EXPECT_TRUE(ClipboardText().isEmpty());
}

TEST(Windows, KeyPreviewSeesKeysFirstAndFormEventsCanKeepAFormOpen)
{
    QWidget form;
    auto *field = new QLineEdit(&form);
    KeyPreview preview(&form);
    std::vector<int> downs;
    std::vector<int> ups;
    // The key code is a reference, and setting it to 0 keeps the key from the field: X is seen
    // here but not typed.
    QObject::connect(&preview, &KeyPreview::KeyDown, [&downs](int &code, int &) {
        downs.push_back(code);
        if (code == 'X')
            code = 0; // swallowed before the field sees it
    });
    QObject::connect(&preview, &KeyPreview::KeyUp, [&ups](int &code, int &) { ups.push_back(code); });
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_X);
    QTest::keyClick(field, Qt::Key_F4);
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    EXPECT_EQ(downs, (std::vector<int>{'A', 'X', 115}));
    // The swallowed X still gets its key-up; only its press was held back. 115 is F4.
    EXPECT_EQ(ups, (std::vector<int>{'A', 'X', 115}));

    // A held key: the press repeats, the release comes once, at the end. Qt also delivers a
    // release before each repeated press; that is no key-up.
    downs.clear();
    ups.clear();
    // Builds the events by hand because the auto-repeat flag must be set on each one. sendEvent()
    // delivers at once, so an event on the stack is enough.
    auto send = [field](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_F10, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(field, &event);
    };
    send(QEvent::KeyPress, false);
    for (int repeat = 0; repeat < 3; ++repeat) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    // One first press and three repeats give four key-downs for F10 (121), against a single
    // key-up.
    EXPECT_EQ(downs, (std::vector<int>{121, 121, 121, 121}));
    EXPECT_EQ(ups, (std::vector<int>{121}));

    FormEvents events(&form);
    bool keepOpen = true;
    // The handler vetoes closing through its reference argument, and keepOpen is read afresh at
    // each close().
    QObject::connect(&events, &FormEvents::QueryUnload, [&keepOpen](bool &cancel) { cancel = keepOpen; });
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    keepOpen = false;
    EXPECT_TRUE(form.close());
}
