// What a writer killed in the middle of a file leaves (its hidden temporary file) is removed by
// the next clean-up of that kind of file; what a writer still at work holds stays.
#include <AtomicFile.h>

#include "TestEnvironment.h"
#include "WriterInTheMiddle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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
                                                  + QStringLiteral("\\.[0-9a-z]+$")));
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

} // namespace
