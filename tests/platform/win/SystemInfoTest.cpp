/*
 * Checks what the program learns about its machine. Names, temporary files and reachability are
 * asked of the running system, while processor, operating system and memory go mainly through
 * parsers fed with fixed text in the form of the Linux system files. Keeping parsing apart from
 * reading lets the tests expect exact results on any machine; the live reads of system name and
 * memory are merely checked for giving something.
 */
#include <MachineInfo.h>
#include <SystemInfo.h>

#include "TestEnvironment.h"

#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

using namespace platform::win;

using SystemInfo = vyxtest::TempFolderTest;

TEST_F(SystemInfo, NamesAndTempFolder)
{
    EXPECT_EQ(ComputerName(), QSysInfo::machineHostName());
    EXPECT_FALSE(UserName().isEmpty());
    // Here the path ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(TempPath(), env.temp() + "/");
}

TEST_F(SystemInfo, TempFilesAreNewEmptyAndStayInTheTempFolder)
{
    const QString first = CreateTempFile("VyxDruck");
    const QString second = CreateTempFile("VyxDruck");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.isFile()) << path.toStdString();
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), env.temp());
        // Just the first three letters of the prefix are expected, as with the Windows call for
        // temporary file names: "VyxDruck" gives a name starting with "Vyx".
        EXPECT_TRUE(info.fileName().startsWith("Vyx"));
        EXPECT_TRUE(info.fileName().endsWith(".tmp"));
    }
    // A prefix with path parts, or an empty one, must not change the folder in which the file is
    // made.
    EXPECT_EQ(QFileInfo(CreateTempFile("../../x")).absolutePath(), env.temp());
    EXPECT_EQ(QFileInfo(CreateTempFile("")).absolutePath(), env.temp());
}

TEST_F(SystemInfo, ReachabilityOfLoopbackAndNothing)
{
    EXPECT_TRUE(IsDestinationReachable("127.0.0.1"));
    EXPECT_FALSE(IsDestinationReachable(""));
    EXPECT_FALSE(IsDestinationReachable("   "));
}

TEST(MachineInfo, ProcessorFromCpuinfoAndSysfs)
{
    const QByteArray twoProcessors = "processor\t: 0\nmodel name\t: Erster Prozessor\ncpu MHz\t\t: 1200.000\n\n"
                                     "processor\t: 1\nmodel name\t: Zweiter Prozessor\ncpu MHz\t\t: 2394.555\n";
    // The last processor block supplies the name, and the separate maximum clock, given in kHz,
    // goes before the "cpu MHz" lines: 3600000 / 1000 = 3600.
    ProcessorInfo info = ParseProcessorInfo(twoProcessors, "3600000\n");
    EXPECT_EQ(info.name, "Zweiter Prozessor");
    EXPECT_EQ(info.maxClockMHz, "3600");
    // Without that maximum the clock of the last block is rounded to whole MHz: 2394.555 becomes
    // 2395.
    info = ParseProcessorInfo(twoProcessors, "");
    EXPECT_EQ(info.maxClockMHz, "2395");
    info = ParseProcessorInfo("", "");
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.maxClockMHz, "");
}

TEST(MachineInfo, OperatingSystemFromOsReleaseAndKernel)
{
    struct Case { QByteArray osRelease; QString name; };
    // PRETTY_NAME goes first; without it NAME and VERSION are joined by a space, with quotes
    // removed; with none of them the name is "Linux".
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME='Alpine'\nVERSION=3.19\n", "Alpine 3.19"},
        {"# nichts\n", "Linux"},
    };
    for (const Case &c : cases) {
        const OperatingSystemInfo info = ParseOperatingSystemInfo(c.osRelease, "6.1.0-18-amd64");
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.version, "6.1.0-18-amd64");
    }
    EXPECT_FALSE(ReadOperatingSystemInfo().name.isEmpty());
}

TEST(MachineInfo, MemoryFromMeminfo)
{
    const QByteArray meminfo = "MemTotal:       16384000 kB\nMemFree:         1000 kB\n"
                               "MemAvailable:    8192000 kB\nBuffers: 10 kB\nCached: 20 kB\n";
    // The kB of meminfo are units of 1024 bytes, and the result is in bytes.
    EXPECT_EQ(ParsePhysicalMemory(meminfo, Memory::Total), 16384000LL * 1024);
    EXPECT_EQ(ParsePhysicalMemory(meminfo, Memory::Available), 8192000LL * 1024);
    // Old kernels without MemAvailable: free memory plus caches.
    EXPECT_EQ(ParsePhysicalMemory("MemTotal: 10 kB\nMemFree: 1000 kB\nBuffers: 10 kB\nCached: 20 kB\n",
                                  Memory::Available),
              1030LL * 1024);
    // Text without the wanted field gives no value rather than 0, so an unknown size cannot pass
    // for an empty memory.
    EXPECT_EQ(ParsePhysicalMemory("", Memory::Total), std::nullopt);
    EXPECT_GT(PhysicalMemory(Memory::Total).value_or(0), 0);
}
