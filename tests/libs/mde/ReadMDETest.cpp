/*
 * Drives the reading dialog through a pseudo-terminal that stands in for a COM port, with a
 * scripted scanner at the far end, and checks the exchange, the watchdog, the file import and the
 * saved settings. A click starts the work, and the text of lblInfo0 tells the test how it ended.
 * The records live in the CMDE and outlast a dialog, so tests with several rounds empty
 * mde.items() and build a new dialog for each. Dialog and scanner share the test's thread, so the
 * exchange moves on only while a wait turns the event loop.
 */
#include "MDEFixture.h"
#include "ScannerSimulator.h"

#include <Button.h>
#include <CMDE.h>
#include <CaptionEdit.h>
#include <ModalDriver.h>
#include <PseudoTerminal.h>
#include <ScriptedDialogs.h>
#include <SerialPort.h>
#include <TabStrip.h>
#include <frmReadMDE.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace VyxMDEDaten;

namespace {

const QString Success = QStringLiteral("Ihre Daten wurden erfolgreich vom MDE Gerät abgerufen.");
const QString Watchdog = QStringLiteral("Es konnten keine Daten vom MDE Gerät abgerufen werden. Stellen Sie sicher, "
                                        "dass Ihr MDE Gerät auf 'Senden' steht und wiederholen Sie den Vorgang.");
constexpr int Port = 3;
// An upper bound, not a delay: the wait ends as soon as the text matches. It lies above the
// longest watchdog set here, 10000 ms, so a dialog that times out can still show its own text in
// the failure output.
constexpr int WaitMs = 20000;

class ReadMDETest : public mdetest::MDEFixture
{
protected:
    void SetUp() override
    {
        line.registerAs(Port);
        // The port must match the one the terminal is registered under. The file has to be written
        // and loaded before the dialog is built, since the dialog takes its starting state from
        // the loaded settings.
        writeConfig("[MDEKonfig]\r\nPort=3\r\nDeviceType=1\r\n");
        mde.setConfigFileName(configPath());
        mde.LoadConfig();
        dialog = std::make_unique<frmReadMDE>(mde);
        dialog->setWatchdogInterval(WatchdogMs);
    }

    QString info() const { return vyxtest::control<QLabel>(dialog.get(), QStringLiteral("lblInfo0"))->text(); }
    QWidget *widget(const char *name) const
    {
        return vyxtest::control<QWidget>(dialog.get(), QString::fromLatin1(name));
    }
    platform::ui::TabStrip *tabs() const
    {
        return vyxtest::control<platform::ui::TabStrip>(dialog.get(), QStringLiteral("sevRegister"));
    }
    bool waitForInfo(const QString &text)
    {
        return QTest::qWaitFor([&] { return info() == text; }, WaitMs);
    }
    // True when nobody holds the device: the test can open it itself.
    bool portFree()
    {
        // The probe closes the port again at once, so a check does not block the dialog's next
        // start.
        platform::serial::SerialPort probe;
        const bool opened = probe.Open(Port);
        probe.Close();
        return opened;
    }
    void expectReady()
    {
        for (const char *name : {"cmdDatenTransfer", "cmdLoadFromFile", "cmdCancel"})
            EXPECT_TRUE(widget(name)->isEnabled()) << name;
        EXPECT_TRUE(tabs()->tabBar()->isEnabled());
    }

    // Short, so that the tests which wait for silence end quickly.
    static constexpr int WatchdogMs = 300;
    // Members are destroyed in reverse order: the dialog goes first, then the CMDE whose records
    // it fills, and last the line it reads from.
    vyxtest::PseudoTerminal line;
    CMDE mde;
    std::unique_ptr<frmReadMDE> dialog;
};

const QByteArray Record1 = QByteArrayLiteral("4006381333931;2.5;24.12.2008;14:05:30");
const QByteArray Record2 = QByteArrayLiteral("4012345678901;1;01.02.2009;08:00:00");

TEST_F(ReadMDETest, TheExchangeAcknowledgesEachLineAndTakesTheRecords)
{
    // Seed 0 sends each message whole; 7 and 42 cut them into pieces of 1 to 4 bytes, so the
    // reader has to join a line that arrives in parts.
    for (const unsigned seed : {0u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        mde.items() = Items();
        dialog = std::make_unique<frmReadMDE>(mde);
        mdetest::ScannerSimulator scanner(
            line, {"ACK\r", mdetest::ScannerSimulator::dataLine(Record1), mdetest::ScannerSimulator::dataLine(Record2),
                   "OVER\r"});
        if (seed)
            scanner.cutAtRandom(seed);
        dialog->cmdDatenTransfer_Click();
        ASSERT_TRUE(waitForInfo(Success)) << info().toStdString();
        // The scanner's "ACK" and the two data lines are answered with one "ACK" each, which makes
        // three. "OVER" ends the exchange and gets no answer.
        EXPECT_EQ(scanner.fromProgram(), QByteArray("READ\rACK\rACK\rACK\r"));
        ASSERT_EQ(mde.items().Count(), 2);
        const Item &first = mde.items().item(1);
        EXPECT_EQ(first.EAN, QStringLiteral("4006381333931"));
        EXPECT_DOUBLE_EQ(first.Anzahl, 2.5);
        EXPECT_EQ(first.Datum, QDate(2008, 12, 24));
        EXPECT_EQ(first.Zeit, QTime(14, 5, 30));
        EXPECT_EQ(mde.items().item(2).EAN, QStringLiteral("4012345678901"));
        // After a success the dialog is not back in its starting state: the transfer button is
        // gone and the tabs are locked, so expectReady() would not hold here.
        EXPECT_TRUE(widget("cmdDatenTransfer")->isHidden());
        EXPECT_TRUE(widget("cmdLoadFromFile")->isEnabled());
        EXPECT_TRUE(widget("cmdCancel")->isEnabled());
        EXPECT_FALSE(tabs()->tabBar()->isEnabled());
        // The port must be free again while the dialog still exists, not only once it is
        // destroyed.
        EXPECT_TRUE(portFree());
    }
}

TEST_F(ReadMDETest, OddLinesAreAcknowledgedWithoutARecord)
{
    // Small "ack" is a data line (too short for a record); five fields are skipped; "x" is too short.
    mdetest::ScannerSimulator scanner(line, {"ack\r", mdetest::ScannerSimulator::dataLine("1;2;3;4;5"), "x\r",
                                             mdetest::ScannerSimulator::dataLine("9;1;;"), "OVER\r"});
    dialog->cmdDatenTransfer_Click();
    ASSERT_TRUE(waitForInfo(Success)) << info().toStdString();
    // Four lines come before "OVER", and each is acknowledged whether or not it yields a record. A
    // missing answer would stall the scanner, which waits for it before sending on.
    EXPECT_EQ(scanner.acks(), 4);
    ASSERT_EQ(mde.items().Count(), 1);
    EXPECT_EQ(mde.items().item(1).EAN, QStringLiteral("9"));
}

TEST_F(ReadMDETest, SilenceRunsOutTheWatchdogAndASecondStartGetsItsOwnInterval)
{
    // An empty script: the scanner records "READ" but has nothing to send.
    mdetest::ScannerSimulator scanner(line);
    dialog->cmdDatenTransfer_Click();
    ASSERT_TRUE(waitForInfo(Watchdog)) << info().toStdString();
    expectReady();
    EXPECT_TRUE(portFree());

    QElapsedTimer since;
    since.start();
    dialog->cmdDatenTransfer_Click();
    // The old text must be gone right after the second start. Otherwise the next wait would match
    // the first run's message at once and measure nothing.
    EXPECT_NE(info(), Watchdog);
    ASSERT_TRUE(waitForInfo(Watchdog));
    // Timers may fire up to 5 % early, 15 ms of 300, so 20 ms are allowed.
    EXPECT_GE(since.elapsed(), WatchdogMs - 20);
    EXPECT_EQ(scanner.fromProgram(), QByteArray("READ\rREAD\r"));
}

TEST_F(ReadMDETest, ADeviceThatStopsMidwayGivesTheDialogBackWithTheRecordsTaken)
{
    // The last message is the start of a data line without its CR, so it is neither a record nor
    // acknowledged. The two records before it must survive the timeout.
    mdetest::ScannerSimulator scanner(line, {"ACK\r", mdetest::ScannerSimulator::dataLine(Record1),
                                             mdetest::ScannerSimulator::dataLine(Record2), "\x02" "40"});
    dialog->cmdDatenTransfer_Click();
    ASSERT_TRUE(waitForInfo(Watchdog)) << info().toStdString();
    EXPECT_EQ(mde.items().Count(), 2);
    expectReady();
    EXPECT_TRUE(portFree());
}

TEST_F(ReadMDETest, EveryCharacterRestartsTheWatchdog)
{
    // A line that trickles in slower than the watchdog's interval but never pauses that long:
    // the watchdog runs out only a full interval after the last character.
    constexpr int Interval = 400;
    dialog->setWatchdogInterval(Interval);
    QElapsedTimer clock;
    clock.start();
    qint64 lastWrite = -1;
    // The first literal is split because the digits after \x02 would otherwise be read as part of
    // the hex escape.
    const QByteArray chunks[] = {"\x02" "400", "6381", "3339", "31;1"};
    dialog->cmdDatenTransfer_Click();
    for (int i = 0; i < int(std::size(chunks)); ++i) {
        // The chunks go out at 0, 200, 400 and 600 ms. A watchdog started only once would run out
        // at 400 ms, before the last one; restarted by each chunk, it ends at about 1000 ms. i is
        // captured by value because the loop has moved on when the timer fires.
        QTimer::singleShot(i * Interval / 2, dialog.get(), [&, i] {
            line.write(chunks[i]);
            lastWrite = clock.elapsed();
        });
    }
    ASSERT_TRUE(waitForInfo(Watchdog));
    const qint64 detected = clock.elapsed();
    // lastWrite is still -1 if no chunk went out, and the difference below would then mean
    // nothing.
    ASSERT_GE(lastWrite, 0);
    // Timers may fire up to 5 % early.
    EXPECT_GE(detected - lastWrite, Interval * 95 / 100) << "last write " << lastWrite << " ms, watchdog " << detected;
}

TEST_F(ReadMDETest, APortAnotherOpenerHoldsIsReportedByItsName)
{
    platform::serial::SerialPort other;
    // The port is taken before the click, so opening it fails within the click and the text can be
    // checked without waiting.
    ASSERT_TRUE(other.Open(Port));
    dialog->cmdDatenTransfer_Click();
    EXPECT_EQ(info(), QStringLiteral("Der Kommunikationsanschluss Com: 3 konnte nicht geöffnet werden."));
    expectReady();
}

TEST_F(ReadMDETest, WithoutAPortTheDialogOpensOnTheSettingsAndSavesThem)
{
    // This file has no [MDEKonfig] section, so the reloaded settings name no port. The dialog from
    // SetUp() was built with port 3 and has to be replaced.
    writeConfig("[GLOBAL]\r\nX=1\r\n");
    mde.LoadConfig();
    dialog = std::make_unique<frmReadMDE>(mde);
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(dialog.get(), QStringLiteral("sevRegister"));
    auto *port = vyxtest::control<platform::ui::CaptionEdit>(dialog.get(), QStringLiteral("sevPort"));
    auto *model = vyxtest::control<platform::ui::CaptionEdit>(dialog.get(), QStringLiteral("sevModel"));
    EXPECT_EQ(tabs->selectedItem()->caption(), QStringLiteral("Konfiguration..."));
    // "Com: 1" is what the field shows without a saved port. The fixture registers only port 3, so
    // the transfer below cannot open it.
    EXPECT_EQ(port->text(), QStringLiteral("Com: 1"));
    dialog->cmdDatenTransfer_Click();
    EXPECT_EQ(info(), QStringLiteral("Der Kommunikationsanschluss Com: 1 konnte nicht geöffnet werden."));

    port->setListIndex(port->FindItem(QStringLiteral("Com: 5")));
    model->setListIndex(2);
    dialog->cmdKonfigSave_Click();
    // A second CMDE reads the file anew, so the values checked come from disk and not from the
    // memory of the first.
    CMDE reread;
    reread.setConfigFileName(configPath());
    reread.LoadConfig();
    EXPECT_EQ(reread.Port(), 5);
    EXPECT_EQ(reread.DeviceType(), 2);
    frmReadMDE again(reread);
    auto *portAgain = vyxtest::control<platform::ui::CaptionEdit>(&again, QStringLiteral("sevPort"));
    auto *modelAgain = vyxtest::control<platform::ui::CaptionEdit>(&again, QStringLiteral("sevModel"));
    EXPECT_EQ(portAgain->text(), QStringLiteral("Com: 5"));
    EXPECT_TRUE(modelAgain->text().startsWith(QStringLiteral("CipherLab"))) << modelAgain->text().toStdString();
    // The second column of the model list holds the number that is saved as DeviceType.
    EXPECT_EQ(modelAgain->List(modelAgain->listIndex(), 1), QStringLiteral("2"));
    EXPECT_EQ(vyxtest::control<platform::ui::TabStrip>(&again, QStringLiteral("sevRegister"))->selectedItem()->index(), 1);
}

TEST_F(ReadMDETest, TextFilesWithAnyLineEndAreReadAsWindows1252)
{
    struct Case
    {
        const char *name;
        QByteArray content;
    };
    // Byte FC is "ü" in Windows-1252 but not valid UTF-8, so a wrong decoding would not give
    // "Müsli". The Lf case has no line end after its last record, which must be taken all the
    // same.
    const Case cases[] = {
        {"CrLf", "M\xFC" "sli;3;01.02.2009;08:00:00\r\nB;1;;\r\n"},
        {"Lf", "M\xFC" "sli;3;01.02.2009;08:00:00\nB;1;;"},
        {"Cr", "M\xFC" "sli;3;01.02.2009;08:00:00\rB;1;;\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mde.items() = Items();
        dialog = std::make_unique<frmReadMDE>(mde);
        // The spy must be in place before the click, because the dialog finishes during that call.
        QSignalSpy closed(dialog.get(), &QDialog::finished);
        env.writeFile(QStringLiteral("scan.txt"), c.content);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")));
        dialog->cmdLoadFromFile_Click();
        ASSERT_EQ(dialogs.requests().size(), 1u);
        EXPECT_EQ(dialogs.requests().front().title, QStringLiteral("Datei importieren"));
        EXPECT_EQ(dialogs.requests().front().filter, QStringLiteral("Textdatei (Trennzeichen-getrennt) (*.txt)|*.txt"));
        ASSERT_EQ(mde.items().Count(), 2);
        EXPECT_EQ(mde.items().item(1).EAN, QStringLiteral("Müsli"));
        EXPECT_DOUBLE_EQ(mde.items().item(1).Anzahl, 3);
        EXPECT_EQ(mde.items().item(2).EAN, QStringLiteral("B"));
        EXPECT_EQ(closed.count(), 1);
    }
}

TEST_F(ReadMDETest, ACancelledChooserLeavesTheDialogReadyWithAnEmptyText)
{
    QSignalSpy closed(dialog.get(), &QDialog::finished);
    vyxtest::ScriptedDialogs dialogs;
    // An empty optional plays the user who cancels the file chooser.
    dialogs.expectOpenFile(std::nullopt);
    dialog->cmdLoadFromFile_Click();
    EXPECT_EQ(info(), QString());
    EXPECT_EQ(closed.count(), 0);
    expectReady();
}

} // namespace

namespace {

// Random device output in random chunks, with CR, "ACK", "OVER" inside lines and framing
// characters mixed in: nothing may crash or hang, every CR-ended line but "OVER" is answered
// with exactly one "ACK" CR, and "OVER" at the end finishes the reading.
TEST_F(ReadMDETest, RandomDeviceOutputIsAcknowledgedLineByLine)
{
    const QByteArray pieces[] = {"\r", "ACK", "ack", "OVER", ";", "\x02", "\x03", "2.5", "24.12.2008", "40063813"};
    for (const unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QByteArray blob;
        while (blob.size() < 250) {
            // About one draw in three adds a meaningful piece, the others a random byte, so line
            // ends and framing characters turn up in odd places.
            if (random() % 3 == 0)
                blob += pieces[random() % std::size(pieces)];
            else
                blob += char(random() % 256);
        }
        // The CR closes the last random line, so the final "OVER" stands on a line of its own. Two
        // neighbours as in "\rOVER\rOVER\r" share a CR and one replace misses the second, hence
        // the loop below.
        blob += '\r';
        // "OVER" ends the reading: only the last line may be one.
        while (blob.contains("\rOVER\r"))
            blob.replace("\rOVER\r", "\rOVEr\r");
        // An "OVER" at the very start has no CR before it, so the loop above does not catch it.
        if (blob.startsWith("OVER\r"))
            blob[0] = 'o';
        // Counted before the final "OVER" is appended, which gets no answer; this is the number of
        // "ACK" expected.
        const int lines = int(blob.count('\r'));

        mde.items() = Items();
        dialog = std::make_unique<frmReadMDE>(mde);
        dialog->setWatchdogInterval(10000);
        // Everything is a single message sent after "READ". The program's answers find no further
        // message in the script and are only counted.
        mdetest::ScannerSimulator scanner(line, {blob + "OVER\r"});
        scanner.cutAtRandom(seed);
        dialog->cmdDatenTransfer_Click();
        ASSERT_TRUE(waitForInfo(Success)) << info().toStdString();
        EXPECT_EQ(scanner.acks(), lines);
        EXPECT_LE(mde.items().Count(), lines);
    }
}

} // namespace
