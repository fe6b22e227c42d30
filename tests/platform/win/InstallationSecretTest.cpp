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
#include <utility>
#include <vector>

#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
// that what was protected with it reads again once it is mended and put back. While it lies
// set aside, no save makes a new key (which would leave the values protected with the old one,
// the register's among them, unreadable for good): each save fails naming it. Only once every
// one set aside is gone does the next protection make a key of its own.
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
    const auto protectionFailure = [](const QString &plain) {
        try {
            const QString value = InstallationSecret::Protect(plain);
            return QStringLiteral("protected as ") + value;
        } catch (const platform::Error &e) {
            return e.description();
        }
    };
    const auto stillSetAside = [&](const QString &named) {
        return QStringLiteral("Die Schlüsseldatei '%1' fehlt; die beschädigte wurde als '%2' beiseitegelegt. Mit ihr "
                              "geschützte Werte lassen sich nur mit ihr wieder lesen, daher wird kein neuer Schlüssel "
                              "angelegt: stellen Sie die Datei aus Ihrer Datensicherung wieder her, oder legen Sie sie "
                              "berichtigt (ohne Zeilenende) wieder an ihren Platz. Erst wenn die mit ihr geschützten Werte "
                              "aufgegeben sind und die Datei '%2' entfernt ist, wird beim nächsten Speichern ein neuer "
                              "Schlüssel angelegt.")
            .arg(key, named);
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
    const QString setAside = protectionFailure(QStringLiteral("neu"));
    EXPECT_TRUE(setAside.startsWith(
        QStringLiteral("Die Schlüsseldatei '%1' ist beschädigt (33 statt 32 Bytes) und wurde als '%2' beiseitegelegt.")
            .arg(key, aside)))
        << setAside.toStdString();
    EXPECT_TRUE(setAside.endsWith(QStringLiteral("Solange sie beiseiteliegt, wird kein neuer Schlüssel angelegt.")))
        << setAside.toStdString();
    EXPECT_EQ(bytesOf(aside), good + "\n");
    EXPECT_EQ(bytesOf(key), "<missing>");

    // Saved once more, and again: no new key, the one set aside named each time.
    for (int save = 0; save < 2; ++save) {
        EXPECT_EQ(protectionFailure(QStringLiteral("neu")), stillSetAside(aside));
        EXPECT_EQ(bytesOf(key), "<missing>");
    }
    EXPECT_EQ(InstallationSecret::KeyFailure(), stillSetAside(aside));

    // Mended and put back, the key reads what it protected.
    {
        QFile file(key);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytesOf(aside).left(32));
    }
    ASSERT_TRUE(QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(InstallationSecret::Reveal(protectedValue), QStringLiteral("RKSV-Schlüssel"));
    EXPECT_EQ(InstallationSecret::Reveal(InstallationSecret::Protect(QStringLiteral("neu"))), QStringLiteral("neu"));
    EXPECT_EQ(bytesOf(key), good);

    // Damaged again and set aside a second time: the first one set aside stays as it was.
    {
        QFile file(key);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\r\n");
    }
    EXPECT_THROW(InstallationSecret::Protect(QStringLiteral("neu")), platform::Error);
    EXPECT_EQ(bytesOf(aside + QStringLiteral("2")), good + "\r\n");
    EXPECT_EQ(bytesOf(aside), good + "\n");
    ASSERT_TRUE(QFile::remove(aside));
    EXPECT_EQ(protectionFailure(QStringLiteral("neu")), stillSetAside(aside + QStringLiteral("2")));

    // Given up and removed, the next protection makes a key of its own.
    ASSERT_TRUE(QFile::remove(aside + QStringLiteral("2")));
    const QString fresh = InstallationSecret::Protect(QStringLiteral("neu"));
    EXPECT_EQ(InstallationSecret::Reveal(fresh), QStringLiteral("neu"));
    EXPECT_EQ(bytesOf(key).size(), 32);
    EXPECT_NE(bytesOf(key), good);
}

// Programs that make the key at the same moment (the first start of several stations): one key
// is put in place, never replaced by another, and every program protects with that one. Twelve
// programs released at once, three rounds, each with no key to begin with: afterwards every
// value each of them protected reads with the key on the disk.
TEST(InstallationSecret, KeysMadeAtTheSameMomentGiveOneKeyThatEveryoneUses)
{
    const vyxtest::TestEnvironment env;
    const QString key = InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    ASSERT_TRUE(QDir().mkpath(InstallationSettings::DataRoot()));
    constexpr int Programs = 12;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(key);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<std::pair<pid_t, int>> programs;
        for (int number = 0; number < Programs; ++number) {
            int answer[2];
            ASSERT_EQ(::pipe(answer), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::alarm(60);
                ::close(start[1]);
                ::close(answer[0]);
                char ignored;
                while (::read(start[0], &ignored, 1) < 0 && errno == EINTR) {
                }
                QByteArray value;
                try {
                    value = InstallationSecret::Protect(QStringLiteral("Wert %1").arg(number)).toLatin1();
                } catch (const platform::Error &e) {
                    value = "FAILED " + e.description().toUtf8();
                }
                const bool sent = ::write(answer[1], value.constData(), size_t(value.size())) == value.size();
                ::_exit(sent ? 0 : 1);
            }
            ::close(answer[1]);
            programs.emplace_back(child, answer[0]);
        }
        ::close(start[0]);
        ::close(start[1]); // every program goes at once
        for (int number = 0; number < Programs; ++number) {
            const auto [child, answer] = programs[size_t(number)];
            QByteArray value;
            char buffer[512];
            ssize_t got;
            while ((got = ::read(answer, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
                value.append(buffer, got > 0 ? got : 0);
            ::close(answer);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(InstallationSecret::Reveal(QString::fromUtf8(value)), QStringLiteral("Wert %1").arg(number))
                << value.toStdString();
        }
        EXPECT_EQ(QDir(InstallationSettings::DataRoot()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QString::fromLatin1(InstallationSecret::Constants::KeyFileName)})
            << "no temporary file left";
    }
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
