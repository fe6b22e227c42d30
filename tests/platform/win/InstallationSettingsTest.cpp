#include <InstallationSecret.h>
#include <InstallationSettings.h>

#include "TestEnvironment.h"

#include <ProfileString.h>

#include <QDir>

#include <gtest/gtest.h>

namespace {

void writeSetting(const QString &key, const QString &value)
{
    QDir().mkpath(InstallationSettings::DataRoot());
    ASSERT_TRUE(platform::ini::WriteProfileString(
        QString::fromLatin1(InstallationSettings::Constants::Section), key, value,
        InstallationSettings::DataRoot() + QLatin1String(InstallationSettings::Constants::FileName)));
}

} // namespace

TEST(InstallationSettings, TheDataRootLiesInTheCommonApplicationDataFolder)
{
    vyxtest::TestEnvironment env;
    EXPECT_EQ(InstallationSettings::DataRoot(),
              env.commonAppData() + "/Vyx Group/Vyx Group Tessaro 6.0/");
}

// The card terminal's merchant password: the old built-in value until the installation sets
// one, in clear or in the protected form.
TEST(InstallationSettings, TheCardTerminalPasswordIsASettingWithTheOldDefault)
{
    vyxtest::TestEnvironment env;
    EXPECT_EQ(InstallationSettings::ZVTDefaultPassword(), "730915");

    writeSetting("ZVTDefaultPassword", "123456");
    EXPECT_EQ(InstallationSettings::ZVTDefaultPassword(), "123456");

    writeSetting("ZVTDefaultPassword", InstallationSecret::Protect("654321"));
    EXPECT_EQ(InstallationSettings::ZVTDefaultPassword(), "654321");
}

// The fixed text of the booking fingerprint: empty (the library's default) until the
// installation sets one, in clear or in the protected form.
TEST(InstallationSettings, TheRecordHashTextIsASetting)
{
    vyxtest::TestEnvironment env;
    EXPECT_EQ(InstallationSettings::MD5HashText(), QString());

    writeSetting("MD5HashText", "Kasse#2024!x");
    EXPECT_EQ(InstallationSettings::MD5HashText(), "Kasse#2024!x");

    writeSetting("MD5HashText", InstallationSecret::Protect("Geheim-Text1"));
    EXPECT_EQ(InstallationSettings::MD5HashText(), "Geheim-Text1");
}
