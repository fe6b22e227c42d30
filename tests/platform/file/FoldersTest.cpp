// Folders made where they are missing, or the system's reason why they cannot be.
#include <FileFailure.h>
#include <Folders.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using platform::file::MakeFolder;

namespace {

QString systemText(int number)
{
    return platform::file::SystemReason(number);
}

class Folders : public vyxtest::TempFolderTest
{
};

TEST_F(Folders, MissingLevelsAreMadeAndWhatStandsInTheWayIsNamed)
{
    env.writeFile(QStringLiteral("Datei.txt"), "kein Ordner");
    struct Case
    {
        const char *folder;
        bool made;
        int reason; // errno of the refusal
    };
    const Case cases[] = {
        {"neu/unter/ordner", true, 0},
        {"neu/unter/ordner/", true, 0}, // made already, and with a trailing slash
        {"neu/../anders", true, 0},
        {"Datei.txt", false, ENOTDIR},
        {"Datei.txt/unter", false, ENOTDIR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = env.path(QString::fromLatin1(c.folder));
        QString reason;
        EXPECT_EQ(MakeFolder(folder, &reason), c.made);
        EXPECT_EQ(QFileInfo(folder).isDir(), c.made);
        EXPECT_EQ(reason, c.made ? QString() : systemText(c.reason));
    }
    QString reason;
    EXPECT_FALSE(MakeFolder(QString(), &reason));
    EXPECT_EQ(reason, systemText(ENOENT));
}

TEST_F(Folders, NewLevelsGetTheModeAskedUnderTheUmask)
{
    const mode_t mask = ::umask(022);
    const QString folder = env.path(QStringLiteral("privat/state"));
    EXPECT_TRUE(MakeFolder(folder, nullptr, 0700));
    EXPECT_TRUE(MakeFolder(env.path(QStringLiteral("geteilt")), nullptr));
    ::umask(mask);
    const auto modeOf = [](const QString &path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(env.path(QStringLiteral("privat"))), 0700u);
    EXPECT_EQ(modeOf(env.path(QStringLiteral("geteilt"))), 0755u);
}

// A folder the user may not write into refuses a new folder below it. Root may write
// everywhere, so there the case says nothing and is skipped.
TEST_F(Folders, AFolderThatMayNotBeWrittenRefusesWithItsReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    const QString locked = env.path(QStringLiteral("gesperrt"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    QString reason;
    EXPECT_FALSE(MakeFolder(locked + QStringLiteral("/neu"), &reason));
    EXPECT_EQ(reason, systemText(EACCES));
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

} // namespace
