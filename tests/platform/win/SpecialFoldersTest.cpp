/*
 * Checks that the folder functions take their paths from environment variables, fall back to
 * defaults below the home folder and create what they hand out. Each test starts with its own
 * TestEnvironment; those that alter variables do so afterwards and ask again, so an answer
 * remembered from an earlier call would make them fail.
 */
#include <SpecialFolders.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace platform::win;

TEST(SpecialFolders, FollowTheTestEnvironment)
{
    vyxtest::TestEnvironment env;
    EXPECT_EQ(CommonAppDataFolder(), env.commonAppData());
    EXPECT_EQ(DocumentsFolder(), env.documents());
    EXPECT_EQ(TempFolder(), env.temp());
    EXPECT_EQ(StateFolder(), env.state());
}

TEST(SpecialFolders, TrailingSlashesAreDroppedAndDefaultsApply)
{
    vyxtest::TestEnvironment env;
    qputenv(EnvironmentNames::CommonAppData, (env.root() + "/shared//").toUtf8());
    EXPECT_EQ(CommonAppDataFolder(), env.root() + "/shared");

    qunsetenv(EnvironmentNames::CommonAppData);
    EXPECT_EQ(CommonAppDataFolder(), env.path("data")); // XDG_DATA_HOME
    // The program folder depends on where the test binary lies, so without its variable just a
    // non-empty answer can be expected.
    qunsetenv(EnvironmentNames::AppPath);
    EXPECT_FALSE(ProgramFolder().isEmpty());
}

TEST(SpecialFolders, StateFolderFallsBackToTheHomeFolder)
{
    vyxtest::TestEnvironment env;
    // Under the XDG rules an empty variable counts as unset and a relative path is invalid, so
    // both values lead to the default below the home folder.
    for (const QByteArray &value : {QByteArray(), QByteArray("relative/state")}) {
        qputenv("XDG_STATE_HOME", value);
        EXPECT_EQ(StateFolder(), env.path("home") + "/.local/state") << value.constData();
    }
}

// A fresh account: an empty home, no folder named by the environment. The folders handed out
// are there afterwards, the XDG base folders for the user alone.
TEST(SpecialFolders, AFreshAccountGetsTheFoldersHandedOut)
{
    vyxtest::TestEnvironment env;
    const QString home = env.path("leer");
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    for (const char *name : {EnvironmentNames::Documents, EnvironmentNames::CommonAppData, "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_DOCUMENTS_DIR"})
        qunsetenv(name);

    EXPECT_EQ(DocumentsFolder(), home + "/Documents");
    EXPECT_EQ(CommonAppDataFolder(), home + "/.local/share");
    EXPECT_EQ(StateFolder(), home + "/.local/state");
    for (const char *folder : {"/Documents", "/.local/share", "/.local/state"})
        EXPECT_TRUE(QFileInfo(home + folder).isDir()) << folder;
    // Neither read bit may remain after masking; a folder made with mode 0755 would fail here.
    EXPECT_EQ(QFileInfo(home + "/.local/state").permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // One that cannot be made is still handed out; the write into it says why.
    qputenv(EnvironmentNames::Documents, (env.path("Datei.txt") + "/Dokumente").toUtf8());
    // A plain file now stands where the parent folder would have to be, so "Dokumente" cannot be
    // created below it, whatever rights the user has.
    env.writeFile("Datei.txt", "kein Ordner");
    EXPECT_EQ(DocumentsFolder(), env.path("Datei.txt") + "/Dokumente");
}
