#include <Error.h>
#include <FileFailure.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <SpecialFolders.h>

#include "FileOwnership.h"
#include "FullDisk.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstring>

// The installation's key made on a full disk. Without the key no protected password can be
// read again: a protected value must never be handed out unless its key is whole on the
// disk. So protecting fails with the reason, and a key file that was there (one of a wrong
// length, which is made anew) stays byte for byte; none is left where there was none.
TEST(InstallationSecret, AFullDiskProtectsNothingAndKeepsTheKeyFile)
{
    const vyxtest::TestEnvironment env; // restores the data root's variable afterwards
    const QString folder = QStringLiteral("Vyx Group/Vyx Group Tessaro 6.0/");
    const QString keyFile = folder + QLatin1String(InstallationSecret::Constants::KeyFileName);
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "a key file of a wrong length" : "no key file");
        vyxtest::FullDisk disk;
        qputenv(platform::win::EnvironmentNames::CommonAppData, QFile::encodeName(disk.root()));
        ASSERT_EQ(InstallationSettings::DataRoot(), disk.path(folder));
        disk.write(folder + QStringLiteral("Config.ini"), "[GLOBAL]\r\n");
        if (earlier)
            disk.write(keyFile, "0123456789abcdef");
        const QStringList before = disk.files();
        disk.fill();
        long number = 0;
        QString description;
        try {
            const QString value = InstallationSecret::Protect(QStringLiteral("sa-Kennwort"));
            ADD_FAILURE() << "protected without a key on the disk: " << value.toStdString();
        } catch (const platform::Error &e) {
            number = e.number();
            description = e.description();
        }
        disk.release();
        EXPECT_EQ(number, 75);
        EXPECT_EQ(description, QStringLiteral("Die Schlüsseldatei %1 kann nicht geschrieben werden: %2")
                                   .arg(disk.path(keyFile), platform::file::SystemReason(disk.expectedError())))
            << "made full by " << disk.how().toStdString();
        EXPECT_EQ(disk.files(), before);
        EXPECT_EQ(disk.read(keyFile), earlier ? QByteArray("0123456789abcdef") : QByteArray("<missing>"));
    }
}

// A key that is there but that this account may not read (another account of the shop made it
// for itself alone): it is named with the reason, never replaced by a new key, which would make
// every value protected with it unreadable.
TEST(InstallationSecret, AKeyThatCannotBeReadIsNamedAndNeverReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another account";
    const vyxtest::TestEnvironment env;
    const QString protectedValue = InstallationSecret::Protect(QStringLiteral("sa-Kennwort"));
    const QString key = InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    QFile file(key);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_EQ(InstallationSecret::KeyFailure(), QString());
    // The data root is the test account's alone; only the key's own mode is to decide.
    const vyxtest::PassableFolders passable(QFileInfo(key).absolutePath());
    ASSERT_TRUE(vyxtest::setOwnership(key, {64101, 64100, 0600}));
    {
        const vyxtest::ActingAs other(64102, 64100, {64100});
        ASSERT_TRUE(other.isActive());
        const QString reason =
            QStringLiteral("Die Schlüsseldatei '%1' kann nicht gelesen werden: Keine Berechtigung (Permission denied).")
                .arg(key);
        EXPECT_EQ(InstallationSecret::KeyFailure(), reason);
        EXPECT_EQ(InstallationSecret::Reveal(protectedValue), QString());
        try {
            InstallationSecret::Protect(QStringLiteral("neu"));
            ADD_FAILURE() << "protected with a key it cannot read";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.description(), reason);
        }
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(vyxtest::ownershipOf(key), (vyxtest::FileOwnership{64101, 64100, 0600}));
    ASSERT_TRUE(vyxtest::setOwnership(key, {64101, 64100, 0660}));
    {
        const vyxtest::ActingAs member(64102, 64100, {64100});
        EXPECT_EQ(InstallationSecret::Reveal(protectedValue), QStringLiteral("sa-Kennwort")) << "the group's key reads";
    }
    // One that every account may read protects nothing: it is refused and named, and kept.
    ASSERT_TRUE(vyxtest::setOwnership(key, {64101, 64100, 0664}));
    const vyxtest::ActingAs member(64102, 64100, {64100});
    EXPECT_EQ(InstallationSecret::Reveal(protectedValue), QString());
    EXPECT_EQ(InstallationSecret::KeyFailure(),
              QStringLiteral("Die Schlüsseldatei '%1' ist für andere Benutzer lesbar (Rechte 0664) und wird daher nicht "
                             "verwendet. Bitte machen Sie sie nur für ihren Eigentümer lesbar (chmod 600).")
                  .arg(key));
    EXPECT_THROW(InstallationSecret::Protect(QStringLiteral("neu")), platform::Error);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}
