// Folders made where they are missing, or the system's reason why they cannot be.
#include <FileFailure.h>
#include <Folders.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

// Outside a folder its group shares every level made is the owner's alone, under any umask.
TEST_F(Folders, NewLevelsGetTheModeAskedUnderTheUmask)
{
    const mode_t mask = ::umask(022);
    const QString folder = env.path(QStringLiteral("privat/state"));
    EXPECT_TRUE(MakeFolder(folder, nullptr, 0700));
    EXPECT_TRUE(MakeFolder(env.path(QStringLiteral("eigen")), nullptr));
    ::umask(002);
    EXPECT_TRUE(MakeFolder(env.path(QStringLiteral("gruppe/unten")), nullptr));
    ::umask(mask);
    const auto modeOf = [](const QString &path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(env.path(QStringLiteral("privat"))), 0700u);
    EXPECT_EQ(modeOf(env.path(QStringLiteral("eigen"))), 0700u);
    EXPECT_EQ(modeOf(env.path(QStringLiteral("gruppe"))), 0700u);
    EXPECT_EQ(modeOf(env.path(QStringLiteral("gruppe/unten"))), 0700u);
}

// Files and folders an older version left open to others (umask 002) become the owner's alone,
// at and below the path; a folder its group shares stays so, with what is in it; links are left
// alone.
TEST_F(Folders, MakePrivateTakesOthersRightsFromWhatStandsBelow)
{
    const QString top = env.path(QStringLiteral("Laden"));
    ASSERT_TRUE(QDir().mkpath(top + QStringLiteral("/Inventur")));
    ASSERT_TRUE(QDir().mkpath(top + QStringLiteral("/Geteilt")));
    const QString sharedFile = top + QStringLiteral("/Geteilt/Notiz.txt");
    QFile(sharedFile).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(sharedFile).constData(), 0660), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(top + QStringLiteral("/Geteilt")).constData(), 02770), 0);
    const QStringList files = {top + QStringLiteral("/Config.ini"), top + QStringLiteral("/Inventur/dbVyxInventur.mdb")};
    for (const QString &file : files) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QString outside = env.path(QStringLiteral("fremd.txt"));
    QFile(outside).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(top + QStringLiteral("/link")).constData()), 0);
    for (const QString &path : files)
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    for (const QString &path : {top, top + QStringLiteral("/Inventur")})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0775), 0);
    platform::file::MakePrivate(top);
    const auto modeOf = [](const QString &path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    for (const QString &path : files)
        EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();
    EXPECT_EQ(modeOf(top), 0700u);
    EXPECT_EQ(modeOf(top + QStringLiteral("/Inventur")), 0700u);
    EXPECT_EQ(modeOf(outside), 0644u) << "a link's target is left alone";
    EXPECT_EQ(modeOf(top + QStringLiteral("/Geteilt")), 02770u);
    EXPECT_EQ(modeOf(sharedFile), 0660u);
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

// What a file or folder made in a folder gets: the group's rights where the folder is the
// group's to share (group-writable and set-group-ID, others not writing), else the owner's
// rights it was made with alone.
TEST_F(Folders, WhatIsMadeInAFolderItsGroupSharesIsTheGroupsToo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folders another group";
    constexpr gid_t Shop = 64100;
    const struct
    {
        mode_t folder;
        gid_t group;
        mode_t made;
        bool isFolder;
        mode_t expected;
    } cases[] = {
        {02770, Shop, 0644, false, 0660},  // the shop's data root: a file
        {02770, Shop, 0600, false, 0660},  // a secret: the group's, never others'
        {02770, Shop, 0755, true, 02770},  // a folder: the group's and set-group-ID
        {02770, Shop, 0700, true, 02770},
        {02775, Shop, 0644, false, 0660},  // others may list an older root: they get nothing made in it
        {02775, Shop, 0755, true, 02770},
        {0770, Shop, 0644, false, 0600},   // a new file would not get the folder's group
        {0770, 0, 0600, false, 0600},      // the process's own group: not set-group-ID, not shared
        {02777, Shop, 0644, false, 0600},  // everybody may write there: not shared by a group
        {03777, Shop, 0600, false, 0600},
        {02750, Shop, 0644, false, 0600},  // the group may not write there
        {0755, 0, 0644, false, 0600},      // a folder of one account
        {0755, 0, 0664, false, 0600},      // under the umask 002
        {0755, 0, 0775, true, 0700},
    };
    int index = 0;
    for (const auto &c : cases) {
        const QString folder = env.path(QStringLiteral("ordner%1").arg(index++));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);
        EXPECT_EQ(platform::file::SharedMode(folder, c.made, c.isFolder), unsigned(c.expected))
            << "0" << std::oct << c.folder << " group " << std::dec << c.group << ", made 0" << std::oct << c.made;
        // A new file is made with its final mode: what the umask lets through, by the same rule.
        for (const mode_t umask : {mode_t(0), mode_t(022), mode_t(077)}) {
            const mode_t before = ::umask(umask);
            EXPECT_EQ(platform::file::NewFileMode(folder), platform::file::SharedMode(folder, 0666 & ~umask))
                << "0" << std::oct << c.folder << " umask 0" << umask;
            ::umask(before);
        }
    }
}

// MakeFolder in the shop's data root: every level it makes is the group's.
TEST_F(Folders, FoldersMadeInASharedFolderAreTheGroupsAtEveryLevel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder another group";
    const QString root = env.path(QStringLiteral("geteilt"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_EQ(::chown(QFile::encodeName(root).constData(), 0, 64100), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 02770), 0);
    const mode_t before = ::umask(022);
    ASSERT_TRUE(MakeFolder(root + QStringLiteral("/Vyx Group/Tessaro/Laden")));
    ::umask(before);
    for (const char *level : {"/Vyx Group", "/Vyx Group/Tessaro", "/Vyx Group/Tessaro/Laden"}) {
        struct stat status{};
        ASSERT_EQ(::stat(QFile::encodeName(root + QLatin1String(level)).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode_t(02770)) << level;
        EXPECT_EQ(status.st_gid, gid_t(64100)) << level;
    }
}

} // namespace
