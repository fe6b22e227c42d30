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
#include <QDir>
#include <QFileInfo>

#include <functional>

#include <cstring>

#include <sys/stat.h>

// The installation's key made on a full disk. Without the key no protected password can be
// read again: a protected value must never be handed out unless its key is whole on the
// disk. So protecting fails with the reason, and a key file that was there (one of a wrong
// length, which is set aside) stays byte for byte; none is left where there was none.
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
        if (!earlier) {
            EXPECT_EQ(description, QStringLiteral("Die Schlüsseldatei %1 kann nicht geschrieben werden: %2")
                                       .arg(disk.path(keyFile), platform::file::SystemReason(disk.expectedError())))
                << "made full by " << disk.how().toStdString();
            EXPECT_EQ(disk.files(), before);
            EXPECT_EQ(disk.read(keyFile), QByteArray("<missing>"));
            continue;
        }
        // The damaged key under its own name, or where it was if even that could not be done.
        const QString aside = keyFile + QStringLiteral(".beschädigt");
        EXPECT_TRUE(description.startsWith(
            QStringLiteral("Die Schlüsseldatei '%1' ist beschädigt (16 statt 32 Bytes) und ").arg(disk.path(keyFile))))
            << description.toStdString();
        QStringList expected = before;
        if (disk.read(aside) != "<missing>") {
            expected.replace(expected.indexOf(keyFile), aside);
            expected.sort();
            EXPECT_EQ(disk.read(aside), QByteArray("0123456789abcdef"));
        } else {
            EXPECT_EQ(disk.read(keyFile), QByteArray("0123456789abcdef"));
        }
        EXPECT_EQ(disk.files(), expected);
    }
}

// A key file of the wrong length (the 32 bytes and a line end, as after a copy by hand) is no
// key, but it is never written over: it is set aside under a name of its own and named, so
// that what was protected with it reads again once it is mended and put back. Only then does
// the next protection make a new key, which leaves the one set aside alone.
TEST(InstallationSecret, ADamagedKeyIsSetAsideAndNamedNeverOverwritten)
{
    const vyxtest::TestEnvironment env;
    const QString protectedValue = InstallationSecret::Protect(QStringLiteral("RKSV-Schlüssel"));
    const QString key = InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    const QString aside = key + QStringLiteral(".beschädigt");
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    const QByteArray good = bytesOf(key);
    ASSERT_EQ(good.size(), 32);
    {
        QFile file(key);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\n");
    }
    EXPECT_EQ(InstallationSecret::KeyFailure(), QStringLiteral("Die Schlüsseldatei '%1' ist beschädigt.").arg(key));
    EXPECT_EQ(InstallationSecret::Reveal(protectedValue), QString()) << "no key, nothing revealed";
    try {
        InstallationSecret::Protect(QStringLiteral("neu"));
        ADD_FAILURE() << "protected over a damaged key";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.description().startsWith(
            QStringLiteral("Die Schlüsseldatei '%1' ist beschädigt (33 statt 32 Bytes) und wurde als '%2' beiseitegelegt.")
                .arg(key, aside)))
            << e.description().toStdString();
    }
    EXPECT_EQ(bytesOf(aside), good + "\n");
    EXPECT_EQ(bytesOf(key), "<missing>");

    // Mended and put back, the key reads what it protected.
    {
        QFile file(key);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytesOf(aside).left(32));
    }
    ASSERT_TRUE(QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(InstallationSecret::Reveal(protectedValue), QStringLiteral("RKSV-Schlüssel"));

    // Damaged again and set aside a second time: the first one set aside stays as it was, and
    // the next protection makes a key of its own.
    {
        QFile file(key);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\r\n");
    }
    EXPECT_THROW(InstallationSecret::Protect(QStringLiteral("neu")), platform::Error);
    EXPECT_EQ(bytesOf(aside + QStringLiteral("2")), good + "\r\n");
    EXPECT_EQ(bytesOf(aside), good + "\n");
    const QString fresh = InstallationSecret::Protect(QStringLiteral("neu"));
    EXPECT_EQ(InstallationSecret::Reveal(fresh), QStringLiteral("neu"));
    EXPECT_NE(bytesOf(key), good);
    EXPECT_EQ(bytesOf(aside), good + "\n");
}

// What stands under the key's name but is no plain file (a FIFO, a link, a folder) is refused
// at once, named, and left where it is: no start waits on a FIFO nobody writes.
TEST(InstallationSecret, AKeyThatIsNoPlainFileIsRefusedAtOnceAndLeftAlone)
{
    const vyxtest::TestEnvironment env;
    const QString key = InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    ASSERT_TRUE(QDir().mkpath(InstallationSettings::DataRoot()));
    const QString target = env.path(QStringLiteral("anderswo.key"));
    env.writeFile(QStringLiteral("anderswo.key"), QByteArray(32, 'k'));
    const struct
    {
        const char *what;
        std::function<bool()> plant;
        QString failure;
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(key).constData(), 0600) == 0; },
         QStringLiteral("Die Schlüsseldatei '%1' ist keine gewöhnliche Datei und wird daher nicht verwendet.").arg(key)},
        {"folder", [&] { return QDir().mkdir(key); },
         QStringLiteral("Die Schlüsseldatei '%1' ist keine gewöhnliche Datei und wird daher nicht verwendet.").arg(key)},
        {"link", [&] { return QFile::link(target, key); },
         QStringLiteral("Die Schlüsseldatei '%1' ist eine Verknüpfung und wird daher nicht verwendet. Bitte legen Sie "
                        "die Datei selbst an ihren Platz.")
             .arg(key)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.plant());
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(key).constData(), &before), 0);
        EXPECT_EQ(InstallationSecret::KeyFailure(), c.failure);
        EXPECT_EQ(InstallationSecret::Reveal(QStringLiteral("{AES256}AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==")), QString());
        try {
            InstallationSecret::Protect(QStringLiteral("neu"));
            ADD_FAILURE() << "protected with no key file";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.description(), c.failure);
        }
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(key).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left where it is";
        EXPECT_EQ((after.st_mode & S_IFMT), (before.st_mode & S_IFMT));
        if (QFileInfo(key).isDir() && !QFileInfo(key).isSymLink())
            QDir().rmdir(key);
        else
            QFile::remove(key);
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(32, 'k')) << "a link's target is never written";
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
