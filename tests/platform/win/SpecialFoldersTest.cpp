#include <SpecialFolders.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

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
    qunsetenv(EnvironmentNames::AppPath);
    EXPECT_FALSE(ProgramFolder().isEmpty());
}

TEST(SpecialFolders, StateFolderFallsBackToTheHomeFolder)
{
    vyxtest::TestEnvironment env;
    for (const QByteArray &value : {QByteArray(), QByteArray("relative/state")}) {
        qputenv("XDG_STATE_HOME", value);
        EXPECT_EQ(StateFolder(), env.path("home") + "/.local/state") << value.constData();
    }
}
