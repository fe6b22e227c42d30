/*
 * Checks how a port number becomes a device path: an entry in Ports.ini decides, and a positive
 * number without one falls back to the built-in ttyS devices. The last test goes through
 * SerialPort, so a failed lookup or a missing device shows up as a refused open with a reason.
 */
#include <PortTable.h>
#include <SerialPort.h>

#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace PortTable = platform::serial::PortTable;

class PortTableTest : public vyxtest::TempFolderTest
{
};

TEST_F(PortTableTest, PortsWithoutAnEntryAreTheBuiltInSerialPorts)
{
    EXPECT_EQ(PortTable::FilePath(), env.commonAppData() + "/Vyx Group/Vyx Group Tessaro 6.0/Ports.ini");
    EXPECT_EQ(PortTable::DevicePath(1), "/dev/ttyS0");
    // Built-in devices count from zero, so port 10 is ttyS9; zero and negative numbers give an
    // empty path.
    EXPECT_EQ(PortTable::DevicePath(10), "/dev/ttyS9");
    EXPECT_EQ(PortTable::DevicePath(0), "");
    EXPECT_EQ(PortTable::DevicePath(-2), "");
}

TEST_F(PortTableTest, EntriesNameTheDeviceInAnyLetterCase)
{
    QDir().mkpath(QFileInfo(PortTable::FilePath()).absolutePath());
    env.writeFile("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Ports.ini",
                  "[ports]\r\ncom3=/dev/ttyUSB0\r\nCom12 = /dev/ttyACM0\r\n");
    EXPECT_EQ(PortTable::DevicePath(3), "/dev/ttyUSB0");
    EXPECT_EQ(PortTable::DevicePath(12), "/dev/ttyACM0");
    EXPECT_EQ(PortTable::DevicePath(4), "/dev/ttyS3");
}

TEST_F(PortTableTest, OpeningANumberWithoutADeviceFails)
{
    // Port 5 gets a path where nothing exists, while port 0 has no path at all.
    env.writeFile("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Ports.ini",
                  "[Ports]\nCOM5=" + env.path("no-such-device").toUtf8() + "\n");
    platform::serial::SerialPort port;
    EXPECT_FALSE(port.Open(0));
    EXPECT_FALSE(port.ErrorText().isEmpty());
    EXPECT_FALSE(port.Open(5));
    EXPECT_TRUE(port.ErrorText().contains("no-such-device"));
    EXPECT_FALSE(port.IsOpen());
}
