/*
 * Checks the system services of CSystem: special folders, INI entries, temporary files, names and
 * reachability, and that the library's classes can be created by their ProgID. The folder tests
 * compare against the paths of the test environment. Requests that cannot be met are expected to
 * give an empty string or false, not an error.
 */
#include <CSystem.h>

#include "TestEnvironment.h"

#include <ComRegistry.h>

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace VyxUtils;

using CSystemTest = vyxtest::TempFolderTest;

TEST_F(CSystemTest, CreatedByProgIdAlike)
{
    for (const char *progId : {"VyxUtils.CSystem", "VyxUtils.CColor", "VyxUtils.CRegistry"})
        EXPECT_TRUE(platform::com::CreateObject(progId)) << progId;
    // ProgIDs are matched without regard to case, and the typed form must yield a CSystem.
    EXPECT_TRUE(platform::com::CreateObject<CSystem>("vyxutils.csystem"));
}

TEST_F(CSystemTest, SpecialFoldersOfTheSystem)
{
    const CSystem system;
    struct Case { qint32 csidl; QString expected; };
    // Four of the ids lead to folders of the environment; the others, including the unknown -1,
    // give an empty string.
    const Case cases[] = {
        {sfidPERSONAL, env.documents()},
        {sfidCOMMON_APPDATA, env.commonAppData()},
        {sfidPROGRAM_FILES_COMMON, env.path("commonfiles")},
        {sfidAPPDATA, env.path("data")},
        {sfidProgramFiles, ""},
        {sfidCommonFiles, ""},
        {sfidWINDOWS, ""},
        {-1, ""},
    };
    for (const Case &c : cases) {
        const QString folder = system.GetSpecialFolder(c.csidl);
        EXPECT_EQ(folder, c.expected) << c.csidl;
        // QString treats null and empty as equal, so the comparison above would let a null string
        // through.
        EXPECT_FALSE(folder.isNull()) << c.csidl;
    }
}

TEST_F(CSystemTest, ProfileStringsGoThroughTheIniLayer)
{
    const CSystem system;
    const QString ini = env.path("Firma/Config.ini");
    env.writeFile("Firma/Config.ini", "[GLOBAL]\nFarbSchema = 3 \n");
    // Section, key and file name all differ in case from what was written, and the blanks around
    // the value are dropped.
    EXPECT_EQ(system.ReadProfileString("global", "farbschema", env.path("Firma/config.ini")), "3");
    // The single quotes around the value do not come back when it is read: 'x' gives x.
    system.WriteProfileString("GLOBAL", QString("Neu"), QString("'x'"), ini);
    EXPECT_EQ(system.ReadProfileString("GLOBAL", "Neu", ini), "x");
    // No value removes the entry; no key, as in the later call, removes the whole section, so
    // FarbSchema is gone as well.
    system.WriteProfileString("GLOBAL", QString("Neu"), std::nullopt, ini);
    EXPECT_EQ(system.ReadProfileString("GLOBAL", "Neu", ini), "");
    system.WriteProfileString("GLOBAL", std::nullopt, std::nullopt, ini);
    EXPECT_EQ(system.ReadProfileString("GLOBAL", "FarbSchema", ini), "");
}

TEST_F(CSystemTest, NamesAndTemporaryFiles)
{
    const CSystem system;
    EXPECT_FALSE(system.ComputerName().isEmpty());
    EXPECT_FALSE(system.UserName().isEmpty());
    // The path ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(system.TempPath(), env.temp() + "/");
    // Each call also creates its file, which keeps the name taken: the second call with the same
    // prefix must give another one.
    const QString a = system.TempFileName("VYX");
    const QString b = system.TempFileName("VYX");
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).isFile());
    EXPECT_TRUE(QFileInfo(b).isFile());
    EXPECT_TRUE(system.IsOnline("127.0.0.1"));
    // An empty host counts as offline, while the loopback address answers without any network.
    EXPECT_FALSE(system.IsOnline(""));
}
