// The one routine that writes a file replacing another: the new content complete, with its
// permissions, or, whatever fails, the earlier file as it was, no temporary file left and the
// system's reason given.
#include <AtomicFile.h>
#include <AtomicFile_p.h>
#include <FileFailure.h>

#include "FileOwnership.h"
#include "FullDisk.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>
#include <vector>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using platform::file::AtomicFile;
using platform::file::ReplaceWithFile;
using platform::file::WriteFileAtomically;
using vyxtest::FileOwnership;
namespace Internal = platform::file::Internal;

namespace {

QString systemText(int number)
{
    return platform::file::SystemReason(number);
}

mode_t modeOf(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A new content larger than a page, so that a limit of one page cuts it.
QByteArray newContent()
{
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "Zeile " + QByteArray::number(i) + "\r\n";
    return bytes;
}

// The process's umask set while the object lives.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_former(::umask(mask)) {}
    ~Umask() { ::umask(m_former); }

private:
    mode_t m_former;
};

// The permissions of every temporary file an AtomicFile makes, in the moment it is made.
class TemporaryWatch
{
public:
    TemporaryWatch()
    {
        Internal::ObserveTemporaryForTesting([this](const QString &temporary) { m_modes.push_back(modeOf(temporary)); });
    }
    ~TemporaryWatch() { Internal::ObserveTemporaryForTesting({}); }

    const std::vector<mode_t> &modes() const { return m_modes; }

private:
    std::vector<mode_t> m_modes;
};

} // namespace

class AtomicFileTest : public vyxtest::TempFolderTest
{
};

// Written in pieces, a header rewritten after a seek back (as an archive does), a file that
// keeps its permissions as far as the folder's rule allows, a new file with those of the umask,
// a link that stays a link, and nothing left beside the files.
TEST_F(AtomicFileTest, ReplacesTheFileWithEveryByteWritten)
{
    const QString path = env.path(QStringLiteral("liste.csv"));
    env.writeFile(QStringLiteral("liste.csv"), "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        AtomicFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write("HEAD"), 4);
        ASSERT_EQ(out.write(newContent()), newContent().size());
        ASSERT_TRUE(out.seek(0));
        ASSERT_EQ(out.write("KOPF"), 4);
        ASSERT_TRUE(out.seek(out.size()));
        ASSERT_EQ(out.write("ENDE"), 4);
        EXPECT_EQ(out.size(), 4 + newContent().size() + 4);
        // Nothing reaches the file before the commit.
        QFile current(path);
        ASSERT_TRUE(current.open(QIODevice::ReadOnly));
        EXPECT_EQ(current.readAll(), "alt");
        ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "KOPF" + newContent() + "ENDE");
    // Kept, but outside a folder its group shares no more than the owner's.
    EXPECT_EQ(modeOf(path), 0600u);

    const QString fresh = env.path(QStringLiteral("neu.txt"));
    QString reason;
    ASSERT_TRUE(WriteFileAtomically(fresh, "neu", &reason)) << reason.toStdString();
    // Outside a folder its group shares a new file is the owner's alone.
    EXPECT_EQ(modeOf(fresh), 0600u & ~currentUmask());

    const QString secret = env.path(QStringLiteral("Installation.key"));
    ASSERT_TRUE(WriteFileAtomically(secret, "geheim", nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(modeOf(secret), 0600u);

    ASSERT_TRUE(QFile::link(path, env.path(QStringLiteral("verweis.csv"))));
    ASSERT_TRUE(WriteFileAtomically(env.path(QStringLiteral("verweis.csv")), "über den Verweis"));
    EXPECT_TRUE(QFileInfo(env.path(QStringLiteral("verweis.csv"))).isSymLink());
    QFile target(path);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "über den Verweis");

    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({"Installation.key", "liste.csv", "neu.txt", "verweis.csv"}));
}

// Any new file (an export, a settings file) is made with its final mode: under the most permissive
// umask the temporary file is the owner's alone from the moment it exists, never open to others
// first and narrowed after; so is an older version's file that others could read once rewritten.
TEST_F(AtomicFileTest, ANewFileIsTheOwnersFromItsFirstMoment)
{
    const Umask permissive(0);
    const QString path = env.path(QStringLiteral("Kunden.csv"));
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a file others could read" : "new");
        if (replacing) {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        }
        TemporaryWatch watch;
        QString reason;
        ASSERT_TRUE(WriteFileAtomically(path, "Nr;Name\r\n", &reason)) << reason.toStdString();
        ASSERT_EQ(watch.modes().size(), 1u);
        EXPECT_EQ(watch.modes().front() & 077, 0u) << std::oct << watch.modes().front();
        EXPECT_EQ(modeOf(path), 0600u);
    }
}

// Whatever fails on the way, the earlier file stays byte for byte, no temporary file stays
// behind, and the reason is the system's. Each case runs through the streaming class and
// through the one-shot function.
TEST_F(AtomicFileTest, AFailureLeavesTheEarlierFileWhole)
{
    struct Case
    {
        const char *name;
        std::function<void(vyxtest::FullDisk &)> arrange; // before the write
        int expected;                                      // errno; 0: the disk's own
        const char *file = "liste.csv";                    // below the disk's root
    };
    const Case cases[] = {
        {"disk full", [](vyxtest::FullDisk &disk) { disk.fill(); }, 0},
        // The first write takes what fits, the rest of it fails.
        {"short write", [](vyxtest::FullDisk &disk) { disk.limitFileSize(4096); }, EFBIG},
        {"fsync fails", [](vyxtest::FullDisk &) { Internal::FailNextForTesting(Internal::Step::Flush, EIO); }, EIO},
        {"close fails", [](vyxtest::FullDisk &) { Internal::FailNextForTesting(Internal::Step::Close, EDQUOT); }, EDQUOT},
        {"rename fails", [](vyxtest::FullDisk &) { Internal::FailNextForTesting(Internal::Step::Rename, EXDEV); }, EXDEV},
        {"a write fails", [](vyxtest::FullDisk &) { Internal::FailNextForTesting(Internal::Step::Write, EIO); }, EIO},
        {"missing folder", [](vyxtest::FullDisk &) {}, ENOENT, "fehlt/liste.csv"},
    };
    for (const Case &c : cases) {
        for (const bool oneShot : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (oneShot ? " (one-shot)" : " (streaming)"));
            vyxtest::FullDisk disk;
            disk.write(QStringLiteral("liste.csv"), "Datum;Umsatz\r\n01.03.2024;11,90\r\n");
            const QStringList before = disk.files();
            c.arrange(disk);
            const int expected = c.expected ? c.expected : disk.expectedError();
            const QString path = disk.path(QString::fromLatin1(c.file));
            QString reason;
            bool ok = false;
            if (oneShot) {
                ok = WriteFileAtomically(path, newContent(), &reason);
            } else {
                AtomicFile out(path);
                ok = out.open(QIODevice::WriteOnly);
                // A failed write fails every later one too, and the commit.
                for (int i = 0; ok && i < 3; ++i)
                    out.write(newContent());
                ok = ok && out.commit();
                reason = out.errorString();
                if (!ok) {
                    EXPECT_EQ(out.systemError(), expected);
                }
            }
            disk.release();
            EXPECT_FALSE(ok);
            EXPECT_EQ(reason, systemText(expected)) << "made full by " << disk.how().toStdString();
            EXPECT_EQ(disk.read(QStringLiteral("liste.csv")), "Datum;Umsatz\r\n01.03.2024;11,90\r\n");
            EXPECT_EQ(disk.files(), before);
        }
    }
}

// The last step, flushing the folder after the rename: the new file is in place (nothing can
// bring the old one back), and the failure is still reported, since the name may not survive
// a crash. A file system that cannot flush folders is no failure.
TEST_F(AtomicFileTest, AFolderThatCannotBeFlushedIsReportedAfterTheReplacement)
{
    const QString path = env.path(QStringLiteral("Config.ini"));
    env.writeFile(QStringLiteral("Config.ini"), "[A]\r\nK=1\r\n");
    Internal::FailNextForTesting(Internal::Step::FlushFolder, EIO);
    QString reason;
    EXPECT_FALSE(WriteFileAtomically(path, "[A]\r\nK=2\r\n", &reason));
    EXPECT_EQ(reason, systemText(EIO));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[A]\r\nK=2\r\n");

    Internal::FailNextForTesting(Internal::Step::FlushFolder, EINVAL);
    EXPECT_TRUE(WriteFileAtomically(path, "[A]\r\nK=3\r\n", &reason));
}

// What is not a file to be replaced: a folder, a file the user may not change, a mode that
// reads. Nothing is written, and the reason is given.
TEST_F(AtomicFileTest, WhatCannotBeReplacedIsRefused)
{
    QDir().mkpath(env.path(QStringLiteral("ordner")));
    AtomicFile folder(env.path(QStringLiteral("ordner")));
    EXPECT_FALSE(folder.open(QIODevice::WriteOnly));
    EXPECT_EQ(folder.errorString(), systemText(EISDIR));

    AtomicFile reading(env.path(QStringLiteral("x.txt")));
    EXPECT_FALSE(reading.open(QIODevice::ReadWrite));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("x.txt"))));

    if (::geteuid() != 0) { // root may change every file
        env.writeFile(QStringLiteral("fest.txt"), "fest");
        ASSERT_EQ(::chmod(QFile::encodeName(env.path(QStringLiteral("fest.txt"))).constData(), 0444), 0);
        QString reason;
        EXPECT_FALSE(WriteFileAtomically(env.path(QStringLiteral("fest.txt")), "neu", &reason));
        EXPECT_EQ(reason, systemText(EACCES));
    }
    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
              ::geteuid() != 0 ? 1 : 0);
}

// Every rewrite leaves the file as shared as it was: its permissions, its group and, where the
// writer may set it, its owner (a start under sudo leaves the shop user's files his). A group
// the writer cannot give loses its permissions rather than pass them to the writer's own
// group. Each case runs through the writing routine and through the replacement by a file
// another writer made (the database compaction's copy); the temporary file is its owner's
// alone when it is made. Files of other users need root.
TEST_F(AtomicFileTest, ARewriteKeepsPermissionsGroupAndOwner)
{
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 65534;
    constexpr gid_t Users = 100;
    struct Writer
    {
        uid_t uid;
        gid_t gid;
        std::vector<gid_t> groups;
    };
    struct Case
    {
        const char *name;
        FileOwnership before;
        std::optional<Writer> writer; // none: this process as it runs
        FileOwnership after;
        mode_t replacedMode;       // what a complete file that replaces it keeps: the file's own
        bool sharedFolder = false; // the folder is the group Users' (set-group-ID, group-writable)
    };
    const uid_t me = ::geteuid();
    const gid_t myGroup = ::getegid();
    // A rewrite keeps the permissions, but never more than the folder's rule: outside a folder
    // its group shares the owner's alone, as an older version's 0640 or 0664 was not.
    const Case cases[] = {
        {"the owner's alone", {me, myGroup, 0600}, {}, {me, myGroup, 0600}, 0600},
        {"open to the group outside a folder it shares", {me, myGroup, 0640}, {}, {me, myGroup, 0600}, 0640},
        {"shared with the group in its folder", {me, Users, 0660}, {}, {me, Users, 0660}, 0660, true},
        {"root rewrites the shop user's file", {Nobody, Users, 0660}, {}, {Nobody, Users, 0660}, 0660, true},
        {"root rewrites the shop user's secret", {Nobody, NoGroup, 0600}, {}, {Nobody, NoGroup, 0600}, 0600},
        // In an older shared folder open to others for reading (2775), a rewrite takes their
        // rights away; a complete file put in its place keeps the file's own.
        {"a member of the group rewrites", {0, Users, 0664}, Writer{Nobody, NoGroup, {Users}}, {Nobody, Users, 0660},
         0664, true},
        {"the owner outside the file's group", {Nobody, Users, 0664}, Writer{Nobody, NoGroup, {}}, {Nobody, NoGroup, 0600},
         0604},
    };
    const bool root = me == 0;
    const vyxtest::PassableFolders passable(env.root()); // the writers reach the cases' folders
    int index = 0;
    for (const Case &c : cases) {
        const bool othersFiles = c.before.uid != me || c.before.gid != myGroup || c.writer || c.sharedFolder;
        if (othersFiles && !root)
            continue;
        for (const bool replacement : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replacement ? " (replaced by a complete file)" : " (written)"));
            const QString folder = env.path(QStringLiteral("fall%1").arg(++index));
            ASSERT_TRUE(QDir().mkpath(folder));
            if (c.sharedFolder) {
                ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), me, Users), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
            } else if (root) {
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
            }
            const QString path = folder + QStringLiteral("/Config.ini");
            env.writeFile(QStringLiteral("fall%1/Config.ini").arg(index), "[A]\r\nK=1\r\n");
            ASSERT_TRUE(setOwnership(path, c.before));
            TemporaryWatch watch;
            QString reason;
            bool ok = false;
            {
                std::optional<vyxtest::ActingAs> as;
                if (c.writer) {
                    as.emplace(c.writer->uid, c.writer->gid, c.writer->groups);
                    ASSERT_TRUE(as->isActive());
                }
                if (replacement) {
                    const QString complete = folder + QStringLiteral("/Config.ini.neu");
                    QFile made(complete);
                    ok = made.open(QIODevice::WriteOnly) && made.write("[A]\r\nK=2\r\n") == 10;
                    made.close();
                    ok = ok && ReplaceWithFile(complete, path, &reason);
                } else {
                    ok = WriteFileAtomically(path, "[A]\r\nK=2\r\n", &reason);
                }
            }
            ASSERT_TRUE(ok) << reason.toStdString();
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), "[A]\r\nK=2\r\n");
            FileOwnership expected = c.after;
            if (replacement)
                expected.mode = c.replacedMode;
            EXPECT_EQ(vyxtest::ownershipOf(path), expected);
            // The complete file of a replacement is the test's own, made under the umask; the
            // routine's own temporary file is the one that must stay private.
            if (!replacement) {
                for (const mode_t made : watch.modes())
                    EXPECT_EQ(made & 077, 0u) << std::oct << made;
            }
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.ini"});
        }
    }
}

// A secret (the installation key, the signature unit, the registration file) is its owner's
// alone from its first byte, whatever the umask would let through: the temporary file has no
// permission for the group or others when it is made, while it is written and when it takes
// the place of the file before, new or replacing a file that others could read.
TEST_F(AtomicFileTest, ASecretIsNeverOpenToOthersWhileItIsWritten)
{
    const Umask permissive(0);
    const QString path = env.path(QStringLiteral("Installation.key"));
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a readable file" : "new");
        if (replacing) {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        }
        TemporaryWatch watch;
        std::vector<mode_t> seen;
        const auto temporaryMode = [this] {
            const QStringList temporary =
                QDir(env.root()).entryList({QStringLiteral(".Installation.key.*")}, QDir::Files | QDir::Hidden);
            return temporary.size() == 1 ? modeOf(env.path(temporary.first())) : mode_t(07777);
        };
        AtomicFile out(path);
        ASSERT_TRUE(out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        seen.push_back(temporaryMode());
        ASSERT_EQ(out.write("geheimer Schlüssel"), qint64(qstrlen("geheimer Schlüssel")));
        seen.push_back(temporaryMode());
        ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
        seen.push_back(modeOf(path));
        ASSERT_EQ(watch.modes().size(), 1u);
        seen.push_back(watch.modes().front());
        for (const mode_t mode : seen)
            EXPECT_EQ(mode & 077, 0u) << std::oct << mode;
        EXPECT_EQ(modeOf(path), 0600u);
    }
}
