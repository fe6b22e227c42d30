// What a writer killed in the middle of a file leaves (its hidden temporary file) is removed by
// the next clean-up of that kind of file; what a writer still at work holds stays.
#include <AtomicFile.h>
#include <SharedLocks.h>

#include "TestEnvironment.h"
#include "WriterInTheMiddle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QRegularExpression>

#include <sys/time.h>

#include <ctime>

using platform::file::AtomicFile;
using platform::file::RemoveAbandonedTemporaries;

namespace {

class AbandonedTemporaries : public vyxtest::TempFolderTest
{
protected:
    QString folder() const { return env.path(QStringLiteral("Sicherung")); }
    QStringList hidden() const
    {
        return QDir(folder()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The temporary files of target now in the folder.
    QStringList temporariesOf(const QString &target) const
    {
        return hidden().filter(QRegularExpression(QStringLiteral("^\\.") + QRegularExpression::escape(target)
                                                  + QStringLiteral("\\.[0-9a-z]+\\.vyx-temp$")));
    }
};

TEST_F(AbandonedTemporaries, AKilledWritersFileGoesAndARunningWritersStays)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString killedTarget = QStringLiteral("Backup_101010_01022026.zip");
    const QString runningTarget = QStringLiteral("Backup_111111_01022026.zip");

    vyxtest::WriterInTheMiddle killed(folder() + u'/' + killedTarget);
    ASSERT_TRUE(killed.writing()) << killed.output().toStdString();
    killed.kill();
    const QStringList leftover = temporariesOf(killedTarget);
    ASSERT_EQ(leftover.size(), 1) << hidden().join(u' ').toStdString();

    vyxtest::WriterInTheMiddle running(folder() + u'/' + runningTarget);
    ASSERT_TRUE(running.writing()) << running.output().toStdString();
    // A writer of this process, and files that only look alike: another kind of file, a name
    // that is no temporary one, a finished archive.
    AtomicFile here(folder() + QStringLiteral("/Backup_121212_01022026.zip"));
    ASSERT_TRUE(here.open(QIODevice::WriteOnly));
    ASSERT_EQ(here.write("PK"), 2);
    for (const char *name : {".Kunden.csv.k3x9a", ".Backup_notiz.txt", "Backup_090909_01022026.zip"})
        env.writeFile(QStringLiteral("Sicherung/") + QString::fromLatin1(name), "bleibt");
    const QStringList before = hidden();

    EXPECT_EQ(RemoveAbandonedTemporaries(folder(), QStringLiteral("Backup_*.zip")), leftover);
    QStringList expected = before;
    expected.removeOne(leftover.first());
    EXPECT_EQ(hidden(), expected);
    EXPECT_EQ(temporariesOf(runningTarget).size(), 1);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Backup_090909_01022026.zip")));

    // The writer of this process finishes as if nothing had happened; the other one, killed
    // now, is cleaned up the next time.
    ASSERT_TRUE(here.commit()) << here.errorString().toStdString();
    running.kill();
    EXPECT_EQ(RemoveAbandonedTemporaries(folder(), QStringLiteral("Backup_*.zip")), temporariesOf(runningTarget));
    EXPECT_TRUE(temporariesOf(runningTarget).isEmpty());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Backup_121212_01022026.zip")));
}

// Files that only look like temporary files stay: a user's copies beside an archive, names
// with a suffix of a few letters. On a share whose locks stay on each machine a temporary file
// without a visible lock may be another station's writer at work: one changed lately stays,
// one left for hours goes.
TEST_F(AbandonedTemporaries, OnlyItsOwnGoAndOnAShareWithoutLocksOnlyOldOnes)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QStringList users = {QStringLiteral(".Backup_x.zip.bak"), QStringLiteral(".Backup_2024.zip.part"),
                               QStringLiteral(".Backup_x.zip.1"), QStringLiteral(".Backup_x.zip.k3x9a"),
                               QStringLiteral(".Backup_x.zip.bak.vyx-temp.txt")};
    for (const QString &name : users)
        env.writeFile(QStringLiteral("Sicherung/") + name, "meine Kopie");
    // The user's files are old; age alone never makes them go.
    const auto age = [this](const QString &name, qint64 seconds) {
        const timeval then[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(folder() + u'/' + name).constData(), then), 0);
    };
    for (const QString &name : users)
        age(name, 30 * 24 * 3600);

    vyxtest::WriterInTheMiddle killed(folder() + QStringLiteral("/Backup_101010_01022026.zip"));
    ASSERT_TRUE(killed.writing()) << killed.output().toStdString();
    killed.kill();
    const QStringList leftover = temporariesOf(QStringLiteral("Backup_101010_01022026.zip"));
    ASSERT_EQ(leftover.size(), 1);
    // Another station's writer at work: its temporary file, whose lock this machine never sees.
    const QString elsewhere = QStringLiteral(".Backup_111111_01022026.zip.a1b2c.vyx-temp");
    env.writeFile(QStringLiteral("Sicherung/") + elsewhere, "PK");

    platform::file::Internal::JudgeLocksForTesting([this](const QString &asked) -> std::optional<bool> {
        if (QDir(asked) == QDir(folder()))
            return false;
        return std::nullopt;
    });
    const auto judged = qScopeGuard([] { platform::file::Internal::JudgeLocksForTesting({}); });
    EXPECT_TRUE(RemoveAbandonedTemporaries(folder(), QStringLiteral("Backup_*.zip")).isEmpty())
        << "both may be writers of other stations";
    age(leftover.first(), 7 * 3600);
    age(elsewhere, 3600);
    EXPECT_EQ(RemoveAbandonedTemporaries(folder(), QStringLiteral("Backup_*.zip")), leftover);
    QStringList kept = users + QStringList{elsewhere};
    kept.sort();
    EXPECT_EQ(hidden(), kept);

    // Where locks work, an unlocked temporary file goes however young it is; the user's stay.
    platform::file::Internal::JudgeLocksForTesting({});
    EXPECT_EQ(RemoveAbandonedTemporaries(folder(), QStringLiteral("Backup_*.zip")), QStringList{elsewhere});
    QStringList own = users;
    own.sort();
    EXPECT_EQ(hidden(), own);
}

} // namespace

namespace {

// Which folders' locks reach every writer: told by the file system type and, for network
// shares, by the options they were mounted with, as /proc/self/mountinfo lists them.
TEST(SharedLocks, NetworkSharesWithLocalLocksAreToldByTheirMountOptions)
{
    const QByteArray mountinfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                 "40 22 0:52 / /srv/kasse rw,relatime shared:20 - nfs4 nas:/kasse rw,vers=4.2,local_lock=flock\n"
                                 "41 22 0:53 / /mnt/sicherung rw,relatime - cifs //nas/sicherung rw,vers=3.1.1,nobrl\n";
    using platform::file::Internal::LocksReachEveryWriterOn;
    using platform::file::Internal::MountOptions;
    EXPECT_TRUE(MountOptions(mountinfo, 0, 52).contains("local_lock=flock"));
    EXPECT_TRUE(MountOptions(mountinfo, 0, 53).contains("nobrl"));
    EXPECT_TRUE(MountOptions(mountinfo, 0, 53).contains("relatime")) << "the mount's own options too";
    EXPECT_TRUE(MountOptions(mountinfo, 9, 9).isEmpty());

    constexpr long nfs = 0x6969, smbfs = 0x517B, cifs = long(0xFF534D42), smb2 = long(0xFE534D42), ext4 = 0xEF53;
    const struct
    {
        long type;
        QStringList options;
        bool reach;
    } cases[] = {
        {nfs, {"rw", "vers=4.2", "local_lock=none"}, true},
        {nfs, {"rw", "local_lock=flock"}, false},
        {nfs, {"rw", "local_lock=all"}, false},
        {nfs, {"rw", "nolock"}, false},
        {cifs, {"rw", "vers=3.1.1"}, true},
        {cifs, {"rw", "nobrl"}, false},
        {smb2, {"nobrl"}, false},
        {smbfs, {}, false},
        {ext4, {"nobrl"}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocksReachEveryWriterOn(c.type, c.options), c.reach) << std::hex << c.type << " " << c.options.join(',').toStdString();
    EXPECT_TRUE(platform::file::LocksReachEveryWriter(QDir::tempPath())) << "a local disk";
}

} // namespace
