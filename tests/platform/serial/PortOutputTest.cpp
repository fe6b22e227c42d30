#include <CommControl.h>
#include <Error.h>
#include <LineSetup.h>
#include <PortName.h>
#include <PortOutput.h>
#include <PortTable.h>
#include <SerialPort.h>

#include "PseudoTerminal.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using platform::serial::CommControl;
using platform::serial::LineSettings;
using platform::serial::PortName;
using platform::serial::PortOutput;
namespace Parity = platform::serial::Parity;
namespace StopBits = platform::serial::StopBits;

namespace {

const char *PortsIni = "commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Ports.ini";

class PortOutputTest : public vyxtest::TempFolderTest
{
protected:
    QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    vyxtest::PseudoTerminal pty;
};

// Every byte value, line ends among them, as the devices' codes need them.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

} // namespace

TEST_F(PortOutputTest, PortNamesNameTheirDevices)
{
    env.writeFile(PortsIni, "[Ports]\ncom3=/dev/ttyUSB0\nLPT2=/dev/usb/lp7\nCOM12=/dev/ttyACM1\n");
    struct Case
    {
        const char *text;
        PortName::Kind kind;
        int number;
        QString device;
    };
    const Case cases[] = {
        {"Com3:", PortName::Kind::Com, 3, "/dev/ttyUSB0"},
        {"COM3", PortName::Kind::Com, 3, "/dev/ttyUSB0"},
        {"com1:", PortName::Kind::Com, 1, "/dev/ttyS0"},
        {"Com12:", PortName::Kind::Com, 12, "/dev/ttyACM1"},
        {"Com10", PortName::Kind::Com, 10, "/dev/ttyS9"},
        {"Lpt2:", PortName::Kind::Lpt, 2, "/dev/usb/lp7"},
        {"lpt1", PortName::Kind::Lpt, 1, "/dev/usb/lp0"},
        {"Com0:", PortName::Kind::Com, 0, ""},
        {"/var/spool/bon.txt", PortName::Kind::File, 0, "/var/spool/bon.txt"},
        {"Com1:x", PortName::Kind::File, 0, "Com1:x"},
        {"COMA:", PortName::Kind::File, 0, "COMA:"},
    };
    for (const Case &c : cases) {
        const PortName name(QString::fromLatin1(c.text));
        EXPECT_EQ(name.kind(), c.kind) << c.text;
        EXPECT_EQ(name.number(), c.number) << c.text;
        EXPECT_EQ(name.DevicePath(), c.device) << c.text;
    }
    // Without a key an LPT port is the first existing of the USB and the parallel printer.
    EXPECT_TRUE(platform::serial::PortTable::LptDevicePath(3) == "/dev/usb/lp2"
                || platform::serial::PortTable::LptDevicePath(3) == "/dev/lp2");
    EXPECT_EQ(platform::serial::PortTable::WriteTimeoutMs(), 5000);
    env.writeFile(PortsIni, "[Settings]\nWriteTimeout=250\n");
    EXPECT_EQ(platform::serial::PortTable::WriteTimeoutMs(), 250);
    env.writeFile(PortsIni, "[Settings]\nWriteTimeout=bald\n");
    EXPECT_EQ(platform::serial::PortTable::WriteTimeoutMs(), 5000);
}

TEST_F(PortOutputTest, AFileIsCreatedOrOverwrittenAndTakesEveryByte)
{
    const QString path = env.path("bon.prn");
    PortOutput out;
    ASSERT_TRUE(out.Open(path)) << out.ErrorText().toStdString();
    ASSERT_TRUE(out.Write(everyByte()));
    out.Close();
    EXPECT_EQ(fileBytes(path), everyByte());

    ASSERT_TRUE(out.Open(path));
    ASSERT_TRUE(out.Write("neu"));
    out.Close();
    EXPECT_EQ(fileBytes(path), QByteArray("neu"));

    // A port of the table is never created as a file; a folder is no port.
    env.writeFile(PortsIni, "[Ports]\nLPT1=" + env.path("nothing-here").toUtf8() + "\n");
    for (const QString &port : {QStringLiteral("Lpt1:"), QStringLiteral("Com0:"), env.path("")}) {
        EXPECT_FALSE(out.Open(port)) << port.toStdString();
        EXPECT_EQ(out.ErrorNumber(), PortOutput::ErrorUnavailable);
        EXPECT_FALSE(out.ErrorText().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(env.path("nothing-here")));
    EXPECT_FALSE(out.Write("x"));
    EXPECT_EQ(out.ErrorNumber(), PortOutput::ErrorWrite);
}

// A port file in a folder others may write too (a data root its group shares) that someone
// replaced by a link, to another account's file or by a second name of it, is refused and the
// file stays as it was; a link there to a device opens the device, and in a folder of the user
// alone a link leads to its file as before.
TEST_F(PortOutputTest, APortFileReplacedByALinkIsRefusedAndADeviceBehindALinkOpens)
{
    const QString shared = env.path("Laden");
    const QString own = env.path("Eigen");
    const QString privateFile = env.path("privat.txt");
    env.writeFile("privat.txt", "geheim");
    ASSERT_TRUE(QDir().mkpath(shared) && QDir().mkpath(own));
    ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    ASSERT_TRUE(QFile::link(privateFile, shared + "/bon.txt"));
    ASSERT_EQ(::link(QFile::encodeName(privateFile).constData(), QFile::encodeName(shared + "/zweit.txt").constData()), 0);
    ASSERT_TRUE(QFile::link(pty.devicePath(), shared + "/drucker"));
    ASSERT_TRUE(QFile::link(env.path("eigen.txt"), own + "/bon.txt"));

    PortOutput out;
    for (const char *name : {"/bon.txt", "/zweit.txt"}) {
        EXPECT_FALSE(out.Open(shared + QLatin1String(name))) << name;
        EXPECT_EQ(out.ErrorNumber(), PortOutput::ErrorUnavailable);
        EXPECT_FALSE(out.Write("Bon"));
        EXPECT_EQ(fileBytes(privateFile), QByteArray("geheim")) << name;
    }
    EXPECT_TRUE(out.ErrorText().contains(shared + "/zweit.txt")) << out.ErrorText().toStdString();
    EXPECT_FALSE(out.Open(shared + "/bon.txt"));
    EXPECT_TRUE(out.ErrorText().contains(QStringLiteral("Verknüpfung"))) << out.ErrorText().toStdString();

    ASSERT_TRUE(out.Open(shared + "/drucker")) << out.ErrorText().toStdString();
    ASSERT_TRUE(out.Write("Bon"));
    EXPECT_EQ(pty.read(3, 2000), QByteArray("Bon"));
    out.Close();

    ASSERT_TRUE(out.Open(own + "/bon.txt")) << out.ErrorText().toStdString();
    ASSERT_TRUE(out.Write("Bon"));
    out.Close();
    EXPECT_EQ(fileBytes(env.path("eigen.txt")), QByteArray("Bon"));
}

// A terminal device is raw (no line-end translation, no flow-control bytes taken away) and
// gets the line settings this process set on it again, as a re-plugged adapter needs.
TEST_F(PortOutputTest, ATerminalDeviceIsRawAndGetsItsLineAgain)
{
    pty.registerAs(4);
    ASSERT_TRUE(platform::serial::SetUpLine(QStringLiteral("Com4:"), {19200, 8, Parity::Odd, StopBits::Two}));
    // The adapter forgets: the driver falls back to other settings.
    termios tio {};
    ASSERT_EQ(::tcgetattr(pty.deviceHandle(), &tio), 0);
    ::cfsetspeed(&tio, B9600);
    tio.c_cflag &= ~tcflag_t(PARODD | CSTOPB);
    ASSERT_EQ(::tcsetattr(pty.deviceHandle(), TCSANOW, &tio), 0);
    ASSERT_EQ(pty.line().speed, 9600u);

    PortOutput out;
    ASSERT_TRUE(out.Open(QStringLiteral("COM4"))) << out.ErrorText().toStdString();
    EXPECT_EQ(pty.line().speed, 19200u);
    EXPECT_TRUE(pty.line().flags & PARODD);
    EXPECT_TRUE(pty.line().flags & CSTOPB);
    ASSERT_TRUE(out.Write(everyByte()));
    EXPECT_EQ(pty.read(256, 5000), everyByte());

    // Opened exclusively: a second output fails while the first holds the port.
    PortOutput second;
    EXPECT_FALSE(second.Open(QStringLiteral("Com4:")));
    EXPECT_EQ(second.ErrorNumber(), PortOutput::ErrorUnavailable);
    out.Close();
    EXPECT_TRUE(second.Open(QStringLiteral("Com4:")));
}

// A device that stops taking data fails the write within the port table's limit.
TEST_F(PortOutputTest, AStalledDeviceFailsTheWriteWithinTheLimit)
{
    pty.registerAs(5);
    env.writeFile(PortsIni, QByteArray("[Ports]\nCOM5=") + pty.devicePath().toUtf8() + "\n[Settings]\nWriteTimeout=200\n");
    PortOutput out;
    ASSERT_TRUE(out.Open(QStringLiteral("Com5:")));
    ASSERT_GT(pty.fillUntilBlocked(), 0);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(out.Write(QByteArray(8192, 'y')));
    EXPECT_EQ(out.ErrorNumber(), PortOutput::ErrorWrite);
    EXPECT_GE(elapsed.elapsed(), 150);
    EXPECT_LT(elapsed.elapsed(), 4000);
}

TEST_F(PortOutputTest, AVanishedDeviceFailsAtOnce)
{
    pty.registerAs(6);
    PortOutput out;
    ASSERT_TRUE(out.Open(QStringLiteral("Com6:")));
    pty.closeFarEnd();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(out.Write(QByteArray(100, 'z')));
    EXPECT_EQ(out.ErrorNumber(), PortOutput::ErrorWrite);
    EXPECT_LT(elapsed.elapsed(), 4000);
    out.Close();
    EXPECT_FALSE(out.Open(QStringLiteral("Com6:")) && out.Write("z"));
}

// Each item of the set-up on its own: a value the line cannot take is left undone and the
// others are set; only COM ports are set up.
TEST_F(PortOutputTest, TheLineSetUpSetsEachItemItCan)
{
    pty.registerAs(7);
    ASSERT_TRUE(platform::serial::SetUpLine(QStringLiteral("Com7"), {4800, 4, Parity::Odd, StopBits::Two}));
    EXPECT_EQ(pty.line().speed, 4800u);
    EXPECT_TRUE(pty.line().flags & PARODD);
    EXPECT_TRUE(pty.line().flags & CSTOPB);
    EXPECT_EQ(platform::serial::SerialPort::LastLineOf(pty.devicePath()),
              (LineSettings {4800, 8, Parity::Odd, StopBits::Two}));

    EXPECT_FALSE(platform::serial::SetUpLine(QStringLiteral("Lpt1:"), {}));
    EXPECT_FALSE(platform::serial::SetUpLine(env.path("datei"), {}));
    EXPECT_FALSE(platform::serial::SetUpLine(QStringLiteral("Com9:"), {})) << "no such device";
}

TEST_F(PortOutputTest, TheSerialPortControlReadsItsSettingsAndOpensTheLine)
{
    pty.registerAs(8);
    CommControl comm;
    struct Case
    {
        const char *settings;
        bool valid;
        LineSettings line;
    };
    const Case cases[] = {
        {"9600,n,8,0", true, {9600, 8, Parity::None, StopBits::One}},
        {"19200,E,7,2", true, {19200, 7, Parity::Even, StopBits::Two}},
        {"1200,o,8,1", true, {1200, 8, Parity::Odd, StopBits::OneAndHalf}},
        {"300,m,8,0", true, {300, 8, Parity::Mark, StopBits::One}},
        {"300,s,8,0", true, {300, 8, Parity::Space, StopBits::One}},
        {"9600,x,8,0", false, {}},
        {"9600,n,8", false, {}},
        {"schnell,n,8,0", false, {}},
    };
    for (const Case &c : cases) {
        try {
            comm.setSettings(QString::fromLatin1(c.settings));
            EXPECT_TRUE(c.valid) << c.settings;
            EXPECT_EQ(comm.Line(), c.line) << c.settings;
        } catch (const platform::Error &e) {
            EXPECT_FALSE(c.valid) << c.settings;
            EXPECT_EQ(e.number(), 380) << c.settings;
        }
    }

    comm.setCommPort(8);
    comm.setSettings(QStringLiteral("9600,n,4,0"));
    EXPECT_THROW(comm.setPortOpen(true), platform::Error) << "4 data bits fail the open";
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_THROW(comm.Output("x"), platform::Error);

    comm.setSettings(QStringLiteral("2400,n,8,0"));
    comm.setPortOpen(true);
    ASSERT_TRUE(comm.PortOpen());
    EXPECT_EQ(pty.line().speed, 2400u);
    EXPECT_THROW(comm.setCommPort(2), platform::Error);
    comm.Output(QByteArray("\x0c\r\nA\x00", 5));
    EXPECT_EQ(pty.read(5, 5000), QByteArray("\x0c\r\nA\x00", 5));
    comm.setPortOpen(false);
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_THROW(comm.setCommPort(0), platform::Error);
}
