#include <Error.h>
#include <FileFailure.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <SpecialFolders.h>

#include "FullDisk.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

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
