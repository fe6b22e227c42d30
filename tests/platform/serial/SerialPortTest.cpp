#include <SerialPort.h>

#include "LineRecorder.h"
#include "PseudoTerminal.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>

using platform::serial::LineSettings;
using platform::serial::SerialPort;
namespace Parity = platform::serial::Parity;
namespace StopBits = platform::serial::StopBits;

namespace {

constexpr int PortNumber = 7;

// Whether the serial layer asked the driver for parity, and for the data-bit size.
bool askedForParity()
{
    for (const tcflag_t flags : LineRecorder::Requests())
        if (flags & PARENB)
            return true;
    return false;
}

bool askedForSize(tcflag_t size)
{
    for (const tcflag_t flags : LineRecorder::Requests())
        if ((flags & CSIZE) == size)
            return true;
    return false;
}

using TtyLine = vyxtest::PseudoTerminal::Line;

// What the driver holds for the device end, read on the far end.
TtyLine readBack(const vyxtest::PseudoTerminal &pty)
{
    return pty.line();
}

class SerialPortTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override { pty.registerAs(PortNumber); }

    vyxtest::PseudoTerminal pty;
    SerialPort port;
};

} // namespace

// Every parity and stop-bit code reaches the line, also after mark or space parity (whose
// flag Qt leaves set), and the rates include 14400. A pseudo-terminal takes 5 and 8 data bits
// only (it keeps 8 and Qt accepts the 5, whose size flag is no flag at all); 6 and 7 are
// refused by the device, which the next test covers.
TEST_F(SerialPortTest, LineSettingsReachTheTtyForEveryCode)
{
    ASSERT_TRUE(port.Open(PortNumber)) << port.ErrorText().toStdString();

    struct Case
    {
        LineSettings line;
        tcflag_t size;
        bool parityOn, odd, markOrSpace, twoStopBits;
    };
    const Case cases[] = {
        {{9600, 8, Parity::Odd, StopBits::One}, CS8, true, true, false, false},
        {{9600, 8, Parity::Mark, StopBits::One}, CS8, true, true, true, false},
        {{9600, 8, Parity::Even, StopBits::One}, CS8, true, false, false, false},
        {{9600, 8, Parity::Space, StopBits::One}, CS8, true, false, true, false},
        {{9600, 8, Parity::Odd, StopBits::One}, CS8, true, true, false, false},
        {{9600, 8, Parity::Mark, StopBits::One}, CS8, true, true, true, false},
        {{9600, 8, Parity::None, StopBits::One}, CS8, false, true, false, false},
        {{9600, 8, Parity::None, StopBits::Two}, CS8, false, true, false, true},
        {{9600, 8, Parity::None, StopBits::OneAndHalf}, CS8, false, true, false, false},
        {{9600, 5, Parity::None, StopBits::OneAndHalf}, CS5, false, true, false, true},
        {{9600, 5, Parity::Even, StopBits::One}, CS5, true, false, false, false},
        {{4800, 8, Parity::Space, StopBits::Two}, CS8, true, false, true, true},
        {{14400, 8, Parity::Odd, StopBits::One}, CS8, true, true, false, false},
        {{300, 8, Parity::None, StopBits::One}, CS8, false, true, false, false},
        {{115200, 8, Parity::None, StopBits::One}, CS8, false, true, false, false},
    };
    for (const Case &c : cases) {
        const std::string label = QStringLiteral("%1,%2,%3,%4")
                                      .arg(c.line.baudRate)
                                      .arg(c.line.dataBits)
                                      .arg(c.line.parity)
                                      .arg(c.line.stopBits)
                                      .toStdString();
        LineRecorder::Clear();
        ASSERT_TRUE(port.SetLine(c.line)) << label << " " << port.ErrorText().toStdString();
        EXPECT_EQ(port.Line(), c.line) << label;
        const TtyLine tty = readBack(pty);
        EXPECT_EQ(tty.speed, speed_t(c.line.baudRate)) << label;
        EXPECT_EQ(bool(tty.flags & PARODD), c.odd) << label;
        EXPECT_EQ(bool(tty.flags & CMSPAR), c.markOrSpace) << label;
        EXPECT_EQ(bool(tty.flags & CSTOPB), c.twoStopBits) << label;
        // The pseudo-terminal forces 8 bits without parity: these two as asked of the driver.
        EXPECT_TRUE(askedForSize(c.size)) << label;
        EXPECT_EQ(askedForParity(), c.parityOn) << label;
    }
}

// Refused by the layer (values no line takes) or by the device (a pseudo-terminal has only 8
// data bits): either way the line keeps what it had.
TEST_F(SerialPortTest, ALineThatCannotBeTakenIsRefusedAndTheLineKeepsWhatItHad)
{
    ASSERT_TRUE(port.Open(PortNumber));
    const LineSettings good {19200, 8, Parity::Mark, StopBits::Two};
    ASSERT_TRUE(port.SetLine(good));
    const TtyLine before = readBack(pty);

    const LineSettings refused[] = {
        {19200, 4, Parity::None, StopBits::One},  // 4 data bits
        {19200, 9, Parity::None, StopBits::One},
        {19200, 8, 5, StopBits::One},             // unknown parity code
        {19200, 8, -1, StopBits::One},
        {19200, 8, Parity::None, 3},              // unknown stop-bit code
        {1234, 8, Parity::None, StopBits::One},   // no such rate
        {0, 8, Parity::None, StopBits::One},
        {19200, 5, Parity::None, StopBits::Two},  // two stop bits need 6 data bits or more
        {9600, 7, Parity::Even, StopBits::One},   // refused by the device
        {2400, 6, Parity::None, StopBits::One},
    };
    for (const LineSettings &line : refused) {
        EXPECT_FALSE(port.SetLine(line)) << line.baudRate << "," << line.dataBits << "," << line.parity << ","
                                         << line.stopBits;
        EXPECT_FALSE(port.ErrorText().isEmpty());
        EXPECT_EQ(port.Line(), good);
        const TtyLine after = readBack(pty);
        EXPECT_EQ(after.speed, before.speed);
        EXPECT_EQ(after.flags, before.flags);
    }
}

TEST_F(SerialPortTest, SettingsGivenBeforeOpeningApplyAtTheOpen)
{
    ASSERT_TRUE(port.SetLine({14400, 5, Parity::Mark, StopBits::OneAndHalf}));
    LineRecorder::Clear();
    ASSERT_TRUE(port.Open(PortNumber));
    const TtyLine tty = readBack(pty);
    EXPECT_EQ(tty.speed, speed_t(14400));
    EXPECT_TRUE(tty.flags & CMSPAR);
    EXPECT_TRUE(tty.flags & CSTOPB);
    EXPECT_TRUE(askedForSize(CS5));
    EXPECT_TRUE(askedForParity());
}

// As on Windows, a port has one opener at a time.
TEST_F(SerialPortTest, APortIsOpenedExclusively)
{
    ASSERT_TRUE(port.Open(PortNumber));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DevicePath(), pty.devicePath());
    int exclusive = 0;
    ASSERT_EQ(::ioctl(pty.deviceHandle(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);

    SerialPort second;
    EXPECT_FALSE(second.Open(PortNumber));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(second.ErrorText().contains(pty.devicePath()));

    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(second.Open(PortNumber)) << second.ErrorText().toStdString();
}

TEST_F(SerialPortTest, DataArriveThroughTheEventLoopAndGoOutWhole)
{
    ASSERT_TRUE(port.Open(PortNumber));
    QSignalSpy arrived(&port, &SerialPort::DataReceived);
    pty.write("\x06\x10\x02");
    ASSERT_TRUE(arrived.wait(5000));
    EXPECT_EQ(port.ReadAll(), QByteArray("\x06\x10\x02"));
    EXPECT_TRUE(port.ReadAll().isEmpty());

    QByteArray block(3000, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    ASSERT_TRUE(port.Write(block));
    EXPECT_EQ(pty.read(int(block.size()), 5000), block);
}

TEST_F(SerialPortTest, ReadWaitsForDataUpToItsTimeOut)
{
    ASSERT_TRUE(port.Open(PortNumber));
    EXPECT_TRUE(port.Read(20).isEmpty());
    pty.write("abc");
    EXPECT_EQ(port.Read(5000), QByteArray("abc"));
}

TEST_F(SerialPortTest, WithoutAnOpenPortOrModemLinesTheCallsFailWithAReason)
{
    EXPECT_FALSE(port.Write("x"));
    EXPECT_FALSE(port.ErrorText().isEmpty());
    EXPECT_TRUE(port.ReadAll().isEmpty());
    EXPECT_TRUE(port.Read(10).isEmpty());
    EXPECT_FALSE(port.SetRts(true));

    ASSERT_TRUE(port.Open(PortNumber));
    // A pseudo-terminal has no modem lines.
    EXPECT_FALSE(port.SetRts(true));
    EXPECT_FALSE(port.ErrorText().isEmpty());
    EXPECT_TRUE(port.Write("still usable"));
    EXPECT_EQ(pty.read(12, 5000), QByteArray("still usable"));
}
