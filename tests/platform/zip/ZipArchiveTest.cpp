/*
 * Exercises packing, adding, listing, inspecting, checking and unpacking of ZIP archives with real
 * files in a temporary folder. Many tests pack the small company folder laid out by the fixture,
 * then change the archive or the options and compare the status code, the message and what lies on
 * disk afterwards. Archives that the packer would not write itself are built directly with libzip
 * or altered in their bytes. Inspection goes by headers and directory while the check and the
 * unpacking read contents, so several tests put the same archive through more than one of them.
 */
#include <ZipArchive.h>

#include "FullDisk.h"
#include "TestEnvironment.h"
#include "ZipSurgery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cstring>

using namespace platform::zip;

namespace {

// Incompressible content, so that a byte in the middle of the archive lies inside its data.
QByteArray noise(int size)
{
    // The start value below is fixed, so the same size gives the same bytes each time. The round
    // trip relies on this when it calls noise(200000) again to compare the restored file.
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char &c : bytes) {
        // A 32-bit xorshift step: bits shifted out of the quint32 are dropped, and the low byte
        // becomes the next content byte. The state must not start at 0, since shifting and XOR
        // would keep it there.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker text instead of an empty array, so a comparison
    // does not mistake a missing file for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

ZipOptions withPassword(const QString &password)
{
    ZipOptions options;
    options.password = password;
    return options;
}

// An archive written by hand, as an outside tool could write it, with the given entry names.
void writeRawArchive(const QString &path, const QList<QByteArray> &names)
{
    // The ASSERT macros return from this helper alone, which is why it has to be void; the calling
    // test runs on after a failure here.
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // libzip does not copy the buffer and reads it no earlier than in zip_close, so the content
    // must outlive the loop. The last argument 0 of zip_source_buffer leaves the ownership here.
    static const char content[] = "payload";
    for (const QByteArray &name : names) {
        // The terminating null is left out, so each entry holds 7 bytes, whatever its name says
        // about being a file or a folder.
        zip_source_t *source = zip_source_buffer(archive, content, sizeof content - 1, 0);
        // ZIP_FL_ENC_RAW stores the name bytes as given, which the odd names of the tests need.
        // Once added, the source belongs to the archive and must not be freed here.
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW), 0) << name.constData();
    }
    // Until this call nothing has been written to disk, so its result decides whether the archive
    // exists at all.
    ASSERT_EQ(zip_close(archive), 0);
}

// Lays out a company folder that covers the cases the tests need: a large file, small ones in
// nested folders, a name with an umlaut, a lock file and a folder without content.
class ZipArchiveTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        // By far the largest file, and it does not shrink when packed, so its data covers the
        // middle of the archive, where the damage test changes a byte.
        env.writeFile("company/dbVyxKasse50.mdb", noise(200000));
        env.writeFile("company/Def.ini", "[GLOBAL]\r\nPWD=\r\n");
        env.writeFile("company/PictureArtikel/Käse.png", "png-bytes");
        env.writeFile("company/Formulare/Rechnung/Rechnung.lst", "{}");
        env.writeFile("company/dbVyxKasse50.ldb", "lock");
        // An empty folder has no file that would bring it back, so it returns after unpacking just
        // if the archive has an entry for the folder itself.
        QDir().mkpath(env.path("company/PDF"));
    }
    // SetUp does not create the "out" folder, so a test that writes to this path makes it first.
    QString archive() const { return env.path("out/Backup_120000_01012025.zip"); }
};

TEST_F(ZipArchiveTest, FolderRoundTripKeepsRelativePathsEmptyFoldersAndEncryption)
{
    QDir().mkpath(env.path("out"));
    ZipOptions options = withPassword(Constants::DefaultArchivePassword);
    options.excludeMasks = {QStringLiteral("*.ldb")};
    // Starting at -1 shows a callback that was never called; 100 must be the last value reported,
    // not merely one of them.
    int lastPercent = -1;
    options.progress = [&](int percent, const QString &) { lastPercent = percent; };
    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*.*", true, options).ok());
    EXPECT_EQ(lastPercent, 100);

    const auto entries = ListEntries(archive());
    ASSERT_TRUE(entries.has_value());
    QStringList files;
    for (const ZipEntryInfo &entry : *entries) {
        if (!entry.isDirectory) {
            files.append(entry.name);
            EXPECT_TRUE(entry.encrypted) << entry.name.toStdString();
        }
    }
    // The sort goes by character code, so capitals come before small letters and
    // "dbVyxKasse50.mdb" stands last in the expected list.
    files.sort();
    EXPECT_EQ(files, (QStringList{"Def.ini", "Formulare/Rechnung/Rechnung.lst", "PictureArtikel/Käse.png",
                                  "dbVyxKasse50.mdb"}));
    // The count includes folder entries: it must equal the length of the whole listing, not the
    // four files picked out above.
    EXPECT_EQ(EntryCount(archive()), int(entries->size()));

    ASSERT_TRUE(Extract(archive(), env.path("restored"), "*.*", options).ok());
    EXPECT_EQ(readAll(env.path("restored/dbVyxKasse50.mdb")), noise(200000));
    EXPECT_EQ(readAll(env.path("restored/PictureArtikel/Käse.png")), "png-bytes");
    EXPECT_TRUE(QFileInfo(env.path("restored/PDF")).isDir());
    EXPECT_FALSE(QFile::exists(env.path("restored/dbVyxKasse50.ldb")));
}

TEST_F(ZipArchiveTest, CheckTellsPasswordDamageAndMissingApart)
{
    QDir().mkpath(env.path("out"));
    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*", true, withPassword("geheim")).ok());
    const QString damaged = env.path("out/damaged.zip");
    QByteArray bytes = readAll(archive());
    // XOR with a value other than 0 is certain to change the byte, so the archive differs from the
    // sound one in exactly one place.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);
    env.writeFile("out/damaged.zip", bytes);
    env.writeFile("out/text.zip", "not an archive at all");

    struct Case
    {
        QString path;
        QString password;
        int expected;
    };
    // An empty password on an encrypted archive counts as a wrong one, not as damage. A file that
    // exists but is no archive counts as damaged, while a missing file gives the open error.
    const Case cases[] = {
        {archive(), "geheim", ZipOk},
        {archive(), "falsch", ZipErrorPassword},
        {archive(), "", ZipErrorPassword},
        {damaged, "geheim", ZipErrorDamaged},
        {env.path("out/text.zip"), "geheim", ZipErrorDamaged},
        {env.path("out/missing.zip"), "geheim", ZipErrorOpen},
    };
    for (const Case &c : cases) {
        const ZipStatus status = CheckArchive(c.path, c.password);
        EXPECT_EQ(status.code, c.expected) << c.path.toStdString() << " / " << c.password.toStdString();
        // The message is empty exactly when the check succeeded, so a failure cannot come without
        // a text.
        EXPECT_EQ(status.message.isEmpty(), c.expected == ZipOk);
    }
    // A negative count keeps an archive that cannot be opened apart from one with 0 entries.
    EXPECT_LT(EntryCount(env.path("out/missing.zip")), 0);
    EXPECT_EQ(Extract(archive(), env.path("wrong"), "*", withPassword("falsch")).code, ZipErrorPassword);
}

TEST_F(ZipArchiveTest, EntriesThatWouldLeaveTheTargetRefuseTheWholeArchive)
{
    // Each archive pairs a harmless entry with one that would land elsewhere: by a parent step, by
    // one behind a sub folder ("sub/../../" ends one level above the target), by an absolute path,
    // by a backslash separator or by a drive letter. The harmless entry comes first, so unpacking
    // that judged entry by entry would already have written it.
    const QList<QList<QByteArray>> archives = {
        {"ok.txt", "../escaped.txt"},
        {"ok.txt", "sub/../../escaped.txt"},
        {"ok.txt", "/tmp/absolute.txt"},
        {"ok.txt", "..\\escaped.txt"},
        {"ok.txt", "C:/escaped.txt"},
    };
    int n = 0;
    for (const QList<QByteArray> &names : archives) {
        const QString path = env.path(QStringLiteral("evil%1.zip").arg(++n));
        writeRawArchive(path, names);
        // The target lies one level down in "inner", so "../escaped.txt" would end up in the
        // numbered target folder, where the last check of the loop looks for it and which is still
        // inside the temporary folder.
        const QString target = env.path(QStringLiteral("target%1/inner").arg(n));
        const ZipStatus status = Extract(path, target, "*", {});
        EXPECT_EQ(status.code, ZipErrorUnsafeEntry) << names.last().constData();
        EXPECT_TRUE(status.message.contains(QString::fromUtf8(names.last()))) << status.message.toStdString();
        EXPECT_FALSE(QFile::exists(target + "/ok.txt")) << "nothing is written from a refused archive";
        EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("target%1/escaped.txt").arg(n))));
    }
}

TEST_F(ZipArchiveTest, AddFilesTakesTheMaskReplacesEntriesAndKeepsBareNames)
{
    env.writeFile("firma/Config.ini", "[PATH]\r\n");
    env.writeFile("firma/OposConfig.ini", "[BonDrucker]\r\n");
    env.writeFile("firma/Order.mdb", "order");
    const QString konfig = env.path("Konfig_kasse1.zip");
    const ZipOptions options = withPassword("pw");
    // The archive does not exist yet, so this call creates it. The mask stands in the last part of
    // the path and takes both ini files but not Order.mdb.
    ASSERT_TRUE(AddFiles(konfig, env.path("firma/*.ini"), options).ok());
    ASSERT_TRUE(AddFiles(konfig, env.path("firma/Order.mdb"), options).ok());
    env.writeFile("firma/Config.ini", "[PATH]\r\nDatabase=/neu/\r\n");
    ASSERT_TRUE(AddFiles(konfig, env.path("firma/Config.ini"), options).ok());

    // Config.ini, OposConfig.ini and Order.mdb: adding Config.ini again replaced its entry, where
    // a second entry of that name would give 4.
    EXPECT_EQ(EntryCount(konfig), 3);
    ASSERT_TRUE(Extract(konfig, env.path("back"), "*.ini", options).ok());
    // The names carry no "firma/" in front, so the file lies directly in the target, with the
    // content added last.
    EXPECT_EQ(readAll(env.path("back/Config.ini")), "[PATH]\r\nDatabase=/neu/\r\n");
    EXPECT_TRUE(QFile::exists(env.path("back/OposConfig.ini")));
    EXPECT_FALSE(QFile::exists(env.path("back/Order.mdb"))) << "the mask limits what is unpacked";
    // A mask that matches no file is an error of its own rather than a success that adds nothing.
    EXPECT_EQ(AddFiles(konfig, env.path("firma/*.xyz"), options).code, ZipErrorNoFiles);
}

// The archive's comment says what the archive holds: written with the archive, read without
// the password, kept when files are added and replaced when the archive is written anew.
TEST_F(ZipArchiveTest, TheCommentIsWrittenWithTheArchiveAndReadWithoutItsPassword)
{
    QDir().mkpath(env.path("out"));
    ZipOptions options = withPassword("pw");
    // The umlaut and the line breaks have to survive unchanged, since the comment read back is
    // compared with this very text.
    options.comment = QStringLiteral("Firma=Käserei\nComputer=kasse1\n");
    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*.ini", false, options).ok());
    EXPECT_EQ(ArchiveComment(archive()), options.comment);

    env.writeFile("firma/Order.mdb", "order");
    // These options carry no comment. When adding, that means the existing one stays; when packing
    // anew below, the same empty option leaves the archive without one.
    ASSERT_TRUE(AddFiles(archive(), env.path("firma/Order.mdb"), withPassword("pw")).ok());
    EXPECT_EQ(ArchiveComment(archive()), options.comment) << "adding files keeps it";

    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*.ini", false, withPassword("pw")).ok());
    EXPECT_EQ(ArchiveComment(archive()), QString()) << "an archive written anew has only its own";
    // No value means that the archive could not be read, whereas an archive without a comment
    // gives an empty text.
    EXPECT_EQ(ArchiveComment(env.path("out/fehlt.zip")), std::nullopt);
}

TEST_F(ZipArchiveTest, ExtractReplacesExistingFiles)
{
    QDir().mkpath(env.path("out"));
    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*", true, withPassword("pw")).ok());
    // The old file is the longer one, so if it were overwritten without being cut off first, its
    // tail would remain and the comparison would fail.
    env.writeFile("target/Def.ini", "old content that is longer than the new one");
    ASSERT_TRUE(Extract(archive(), env.path("target"), "*", withPassword("pw")).ok());
    EXPECT_EQ(readAll(env.path("target/Def.ini")), "[GLOBAL]\r\nPWD=\r\n");
}

TEST_F(ZipArchiveTest, CancelledPackingLeavesTheOldArchive)
{
    QDir().mkpath(env.path("out"));
    env.writeFile("small/a.txt", "first");
    ASSERT_TRUE(CompressFolder(archive(), env.path("small"), "*", true, withPassword("pw")).ok());
    const QByteArray before = readAll(archive());

    ZipCancelFlag cancel;
    ZipOptions options = withPassword("pw");
    // The options hold just the address of the flag, so the flag has to live until the call
    // returns.
    options.cancel = &cancel;
    // Cancelling from the progress callback hits the packing while it is under way, rather than
    // before it starts.
    options.progress = [&](int, const QString &) { cancel.cancel(); };
    const ZipStatus status = CompressFolder(archive(), env.path("company"), "*", true, options);
    EXPECT_EQ(status.code, ZipErrorCancelled);
    EXPECT_EQ(readAll(archive()), before);

    // The flag is cleared and then set again before Extract is called, so the unpacking has to
    // notice it without any progress report and leave no a.txt behind.
    cancel.reset();
    ZipOptions unpack = withPassword("pw");
    unpack.cancel = &cancel;
    cancel.cancel();
    EXPECT_EQ(Extract(archive(), env.path("cancelled"), "*", unpack).code, ZipErrorCancelled);
    EXPECT_FALSE(QFile::exists(env.path("cancelled/a.txt")));
}

// A backup onto a full disk, packed anew or added to: the earlier archive stays byte for byte
// and can still be unpacked, the failure is reported with its reason, and no half archive
// is left beside it.
TEST_F(ZipArchiveTest, AFullDiskLeavesTheEarlierArchiveWhole)
{
    vyxtest::FullDisk disk;
    const QString name = QStringLiteral("Backup_120000_01012025.zip");
    const QString backup = disk.path(name);
    env.writeFile("small/a.txt", "first");
    ASSERT_TRUE(CompressFolder(backup, env.path("small"), "*", true, withPassword("pw")).ok());
    const QByteArray before = disk.read(name);
    // The disk is filled after the first archive is complete, and both failing calls lie between
    // fill and release. Their results are kept and judged once there is space again.
    disk.fill();
    const ZipStatus packed = CompressFolder(backup, env.path("company"), "*", true, withPassword("pw"));
    const ZipStatus added = AddFiles(backup, env.path("company/Def.ini"), withPassword("pw"));
    disk.release();

    // How the disk is made full depends on the machine, so the expected reason is built from the
    // error number that belongs to that way instead of from a fixed text.
    const QString reason = QString::fromLocal8Bit(std::strerror(disk.expectedError()));
    for (const ZipStatus &status : {packed, added}) {
        EXPECT_EQ(status.code, ZipErrorWrite) << "made full by " << disk.how().toStdString();
        EXPECT_TRUE(status.message.startsWith(QStringLiteral("Das Archiv %1 konnte nicht geschrieben werden").arg(name)))
            << status.message.toStdString();
        EXPECT_TRUE(status.message.contains(reason)) << status.message.toStdString();
    }
    EXPECT_EQ(disk.read(name), before);
    // The backup is the sole file left on the disk, so a partly written archive under another name
    // would show up here.
    EXPECT_EQ(disk.files(), QStringList{name});
    ASSERT_TRUE(Extract(backup, env.path("back"), "*", withPassword("pw")).ok());
    EXPECT_EQ(readAll(env.path("back/a.txt")), "first");
}

// An archive that declares more unpacked than its limits allow, or than the target's disk has
// free, is refused before anything is written; the inspection that tells so reads headers only,
// and tells a wrong password and a truncated archive apart.
TEST_F(ZipArchiveTest, AnArchiveBeyondItsLimitsOrTheFreeSpaceIsRefusedBeforeAnythingIsUnpacked)
{
    QDir().mkpath(env.path("out"));
    env.writeFile("bomb/nullen.bin", QByteArray(65 * 1024 * 1024 + 1, '\0'));
    const QString bomb = env.path("out/Backup_bombe.zip");
    ASSERT_TRUE(CompressFolder(bomb, env.path("bomb"), "*", true, withPassword("pw")).ok());
    // 65 MiB end up in less than 1 MiB, a ratio above 65, so the size of the archive on disk says
    // little about what it unpacks to.
    ASSERT_LT(QFileInfo(bomb).size(), 1024 * 1024);

    ZipOptions bySize = withPassword("pw");
    // The content is 1 MiB and 1 byte above this limit.
    bySize.maxUnpackedBytes = 64 * 1024 * 1024;
    ZipOptions byRatio = withPassword("pw");
    // With a ratio of 200 the 68157441 bytes would have to take up about 340787 bytes packed in
    // order to pass; zeros take far less.
    byRatio.maxRatio = 200;
    for (const ZipOptions &limits : {bySize, byRatio}) {
        // The declared size is reported even when the archive is refused, so a caller can still
        // name it.
        qint64 declared = 0;
        const ZipStatus inspected = InspectArchive(bomb, "pw", limits, &declared);
        EXPECT_EQ(inspected.code, ZipErrorTooLarge) << inspected.message.toStdString();
        EXPECT_EQ(declared, 65 * 1024 * 1024 + 1);
        const ZipStatus unpacked = Extract(bomb, env.path("ziel"), "*", limits);
        EXPECT_EQ(unpacked.code, ZipErrorTooLarge);
        // The message gives the size in units of 1024 * 1024 bytes with a decimal comma: 68157441
        // bytes become "65,0 MB".
        EXPECT_TRUE(unpacked.message.contains("65,0 MB")) << unpacked.message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(env.path("ziel"))) << "nothing is written";
    }
    EXPECT_TRUE(InspectArchive(bomb, "pw").ok()) << "without limits it is a sound archive";

    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*", true, withPassword("pw")).ok());
    EXPECT_EQ(InspectArchive(archive(), "falsch").code, ZipErrorPassword);
    // A ZIP file keeps its directory at the end, so the first half alone has lost it and cannot be
    // read as an archive.
    env.writeFile("out/kurz.zip", readAll(archive()).left(int(QFileInfo(archive()).size() / 2)));
    const ZipStatus truncated = InspectArchive(env.path("out/kurz.zip"), "pw");
    EXPECT_EQ(truncated.code, ZipErrorDamaged);
    EXPECT_TRUE(truncated.message.contains("beschädigt")) << truncated.message.toStdString();

    vyxtest::FullDisk disk;
    disk.fill();
    // The expected code below needs a file system that really has no space left. Where the disk is
    // made full in another way the test ends as skipped, after the checks above have run.
    if (disk.expectedError() != ENOSPC)
        GTEST_SKIP() << "a full disk needs a tmpfs, made full by " << disk.how().toStdString();
    const ZipStatus full = Extract(archive(), disk.path("ziel"), "*", withPassword("pw"));
    disk.release();
    // Packing onto a full disk gave the write error; unpacking has its own code, because the
    // declared size is compared with the free space beforehand.
    EXPECT_EQ(full.code, ZipErrorDiskFull);
    EXPECT_TRUE(full.message.startsWith("Datenträger voll")) << full.message.toStdString();
    EXPECT_EQ(disk.files(), QStringList());
}

// An archive is judged by what it unpacks: an entry that inflates to more (or less) than it
// declares is damaged, refused and what was unpacked of it goes; a plain entry among encrypted
// ones is refused; the packing ratio holds for small archives too; and an archive that keeps
// what exists never replaces a file of its name.
TEST_F(ZipArchiveTest, AnArchiveIsJudgedByWhatItUnpacks)
{
    QDir().mkpath(env.path("out"));
    env.writeFile("bomb/a_erst.ini", "[GLOBAL]\r\n");
    env.writeFile("bomb/b_nullen.bin", QByteArray(3 * 1024 * 1024, '\0'));
    const QString bomb = env.path("out/Backup_klein.zip");
    ASSERT_TRUE(CompressFolder(bomb, env.path("bomb"), "*", true, withPassword("pw")).ok());
    // The entry really holds 3 * 1024 * 1024 = 3145728 bytes. The first value declares far too
    // little, the second exactly one byte too many, so a comparison that looked just for an excess
    // would miss one of them.
    for (const quint32 declared : {1000u, 3u * 1024 * 1024 + 1}) {
        SCOPED_TRACE(declared);
        // The declared size is altered while the packed data stays as it is. That is why the
        // inspection, which does not inflate, still passes and the check and the unpacking do not.
        ASSERT_TRUE(vyxtest::DeclareEntrySize(bomb, "b_nullen.bin", declared));
        EXPECT_TRUE(InspectArchive(bomb, "pw").ok()) << "its directory alone tells nothing";
        const ZipStatus checked = CheckArchive(bomb, "pw");
        EXPECT_EQ(checked.code, ZipErrorDamaged) << checked.message.toStdString();
        EXPECT_TRUE(checked.message.contains(QStringLiteral("gibt %1 Bytes an").arg(declared))) << checked.message.toStdString();
        const ZipStatus unpacked = Extract(bomb, env.path("ziel"), "*", withPassword("pw"));
        EXPECT_EQ(unpacked.code, ZipErrorDamaged) << unpacked.message.toStdString();
        // The listing must be empty, so the sound a_erst.ini may not stay behind either, even if
        // it was unpacked before the damaged entry was reached.
        EXPECT_EQ(QDir(env.path("ziel")).entryList(QDir::Files | QDir::Hidden), QStringList()) << "what it unpacked is gone";
    }
    // Packed tighter than any company's data, though far below the old floor of 64 MiB.
    ASSERT_TRUE(vyxtest::DeclareEntrySize(bomb, "b_nullen.bin", 3 * 1024 * 1024));
    // With the true size declared again the same archive unpacks, which shows that the failures
    // above came from the declaration alone.
    ASSERT_TRUE(Extract(bomb, env.path("ziel"), "*", withPassword("pw")).ok());
    ZipOptions byRatio = withPassword("pw");
    // At this ratio 3145728 bytes would need about 15728 packed bytes, which the zeros do not
    // reach.
    byRatio.maxRatio = 200;
    EXPECT_EQ(InspectArchive(bomb, "pw", byRatio).code, ZipErrorTooLarge);
    EXPECT_EQ(Extract(bomb, env.path("ziel2"), "*", byRatio).code, ZipErrorTooLarge);

    // A plain entry put among the encrypted ones of an archive written with the password.
    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*", true, withPassword("pw")).ok());
    env.writeFile("fremd/Zusatz.ini", "[PATH]\r\n");
    // Empty options carry no password, so this entry is stored in plain while those already in the
    // archive stay encrypted.
    ASSERT_TRUE(AddFiles(archive(), env.path("fremd/*.ini"), ZipOptions{}).ok());
    // The list is built before the loop starts, so the three calls have run by the first
    // comparison. They must agree in code and message, whichever of them a caller uses first.
    for (const ZipStatus &status : {InspectArchive(archive(), "pw"), CheckArchive(archive(), "pw"),
                                    Extract(archive(), env.path("ziel3"), "*", withPassword("pw"))}) {
        EXPECT_EQ(status.code, ZipErrorPassword) << status.message.toStdString();
        EXPECT_TRUE(status.message.contains("unverschlüsselten Eintrag \"Zusatz.ini\"")) << status.message.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(env.path("ziel3/Zusatz.ini")));

    // An archive that keeps what exists leaves another's file of its name as it is.
    const QByteArray other = readAll(bomb);
    ZipOptions keeping = withPassword("pw");
    keeping.keepExisting = true;
    EXPECT_EQ(CompressFolder(bomb, env.path("company"), "*", true, keeping).code, ZipErrorExists);
    EXPECT_EQ(readAll(bomb), other);
    // The same options do not hinder packing under a name that is still free.
    EXPECT_TRUE(CompressFolder(env.path("out/neu.zip"), env.path("company"), "*", true, keeping).ok());
}

// What an archive made elsewhere carries that the program never packs (a database's log, a
// lock, in any letter case and in any folder) is left out when it is unpacked; an archive of
// plain entries is refused where every archive is meant to be encrypted.
TEST_F(ZipArchiveTest, WhatIsNeverPackedIsNeverUnpackedAndAPlainArchiveIsRefusedWhereEncryptionIsMeant)
{
    QDir().mkpath(env.path("out"));
    env.writeFile("fremd/dbVyxKasse50.mdb", "books");
    env.writeFile("fremd/dbVyxKasse50.mdb-wal", "log");
    // Capitals here against the small letters of "*-shm" below: the masks have to match regardless
    // of case.
    env.writeFile("fremd/DBVYXKASSE50.MDB-SHM", "index");
    env.writeFile("fremd/.Firmenordner/dbDEP_vm.mdb-journal", "journal");
    env.writeFile("fremd/.Firmenordner/dbDEP_vm.mdb", "dep");
    // The file's own name matches no mask; it is left out because the folder it lies in matches
    // "*.ldb".
    env.writeFile("fremd/lauf.ldb/inhalt.txt", "in a folder left out");
    const QString packed = env.path("out/Backup_fremd.zip");
    // Packed without exclusions on purpose, so that the archive really holds the entries which the
    // unpacking has to leave out.
    ASSERT_TRUE(CompressFolder(packed, env.path("fremd"), "*", true, withPassword("pw")).ok());
    ZipOptions options = withPassword("pw");
    options.excludeMasks = {QStringLiteral("*.ldb"), QStringLiteral("*-wal"), QStringLiteral("*-shm"),
                            QStringLiteral("*-journal")};
    ASSERT_TRUE(Extract(packed, env.path("ziel"), "*", options).ok());
    QStringList unpacked;
    // Without QDir::Hidden the walk would pass over ".Firmenordner" and miss what was unpacked
    // there. Cutting off the target's length plus 1 removes the slash as well.
    for (QDirIterator it(env.path("ziel"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        unpacked << it.next().mid(env.path("ziel").size() + 1);
    unpacked.sort();
    EXPECT_EQ(unpacked, (QStringList{".Firmenordner/dbDEP_vm.mdb", "dbVyxKasse50.mdb"}));

    const QString plain = env.path("out/Backup_offen.zip");
    ASSERT_TRUE(CompressFolder(plain, env.path("fremd"), "*", true, ZipOptions{}).ok());
    ZipOptions encryptedOnly = withPassword("pw");
    // A password alone does not demand encryption: the inspection further down accepts the same
    // plain archive with "pw" and without this option.
    encryptedOnly.encryptedOnly = true;
    for (const ZipStatus &status : {InspectArchive(plain, "pw", encryptedOnly), Extract(plain, env.path("ziel2"), "*", encryptedOnly)}) {
        EXPECT_EQ(status.code, ZipErrorPassword) << status.message.toStdString();
        EXPECT_TRUE(status.message.contains("ist nicht verschlüsselt")) << status.message.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(env.path("ziel2")));
    EXPECT_TRUE(InspectArchive(plain, "pw").ok()) << "a plain archive is still read where nothing else is meant";
    EXPECT_TRUE(InspectArchive(packed, "pw", encryptedOnly).ok());
}

TEST(ZipMask, MatchesLikeTheOldComponent)
{
    struct Case
    {
        const char *name;
        const char *masks;
        bool expected;
    };
    // "*.*" also takes names without a dot, such as README. "Bericht.*" wants the dot right after
    // the word, so BerichtX.sql fails, and "*.ini" must match up to the end of the name. A
    // semicolon separates masks, of which one has to match.
    const Case cases[] = {
        {"Config.ini", "*.ini", true},   {"config.INI", "*.ini", true},  {"Config.ini.bak", "*.ini", false},
        {"Bericht.sql", "Bericht.*", true}, {"BerichtX.sql", "Bericht.*", false},
        {"a.txt", "*.*", true},          {"README", "*.*", true},        {"a.lst", "*.sql;*.lst", true},
        {"a.dsc", "*.sql; *.lst", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.masks), c.expected) << c.name << " ~ " << c.masks;
}

} // namespace

// What an archive holds that is no file or folder of a backup: a symbolic link entry (as a Unix
// packer stores "Formulare" linked to /etc), more entries than the options allow, and an entry
// whose AES strength byte was altered. Each is refused before anything is written, the link and
// the entries named, the altered entry as damage rather than as missing encryption.
TEST_F(ZipArchiveTest, LinksTooManyEntriesAndAnAlteredStrengthAreRefusedBeforeAnythingIsWritten)
{
    const QString linked = env.path("link.zip");
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(linked).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        static const char ok[] = "payload";
        static const char target[] = "/etc";
        // The modes are octal Unix file modes: 0100644 is a regular file and 0120777 a symbolic
        // link, whose content is the path it points to.
        for (const auto &[name, content, size, mode] :
             {std::tuple{"ok.txt", ok, sizeof ok - 1, 0100644u}, std::tuple{"Formulare", target, sizeof target - 1, 0120777u}}) {
            const zip_int64_t index = zip_file_add(zip, name, zip_source_buffer(zip, content, size, 0), 0);
            ASSERT_GE(index, 0);
            // A ZIP entry marked as made on Unix keeps its file mode in the upper 16 bits of the
            // external attributes, hence the shift.
            ASSERT_EQ(zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16), 0);
            // Both entries are encrypted with the password used below, so neither a wrong password
            // nor missing encryption can be the reason for the refusal.
            ASSERT_EQ(zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_AES_256, "geheim"), 0);
        }
        ASSERT_EQ(zip_close(zip), 0);
    }
    const ZipStatus unpacked = Extract(linked, env.path("linked"), "*", withPassword("geheim"));
    EXPECT_EQ(unpacked.code, ZipErrorUnsafeEntry);
    EXPECT_TRUE(unpacked.message.contains("\"Formulare\"")) << unpacked.message.toStdString();
    // The regular file stands before the link in the archive and still may not have been written.
    EXPECT_FALSE(QFileInfo::exists(env.path("linked/ok.txt")));
    EXPECT_EQ(InspectArchive(linked, "geheim", {}).code, ZipErrorUnsafeEntry);

    const QString crowded = env.path("crowded.zip");
    QList<QByteArray> names;
    for (int i = 0; i < 9; ++i)
        names << QByteArray("entry") + QByteArray::number(i);
    writeRawArchive(crowded, names);
    ZipOptions few;
    // The limit is inclusive: nine entries are refused at 8 and accepted at 9.
    few.maxEntries = 8;
    EXPECT_EQ(InspectArchive(crowded, QString(), few).code, ZipErrorTooLarge);
    EXPECT_EQ(Extract(crowded, env.path("crowded"), "*", few).code, ZipErrorTooLarge);
    EXPECT_FALSE(QFileInfo::exists(env.path("crowded/entry0")));
    few.maxEntries = 9;
    EXPECT_EQ(InspectArchive(crowded, QString(), few).code, ZipOk);

    // Opened only as far as asked: the entries after the first are judged by the directory, and a
    // check of one entry by name reads that one alone.
    const QString mixed = env.path("mixed.zip");
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(mixed).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        static const char content[] = "payload";
        // The two entries have different passwords, so "geheim" fails as soon as the second one is
        // opened. The result thus shows which entries a call really opened.
        for (const auto &[name, password] : {std::pair{"first.txt", "geheim"}, std::pair{"second.txt", "anders"}}) {
            const zip_int64_t index = zip_file_add(zip, name, zip_source_buffer(zip, content, sizeof content - 1, 0), 0);
            ASSERT_GE(index, 0);
            ASSERT_EQ(zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_AES_256, password), 0);
        }
        ASSERT_EQ(zip_close(zip), 0);
    }
    ZipOptions first;
    // With one entry opened, the second is not tried with the password and the archive passes;
    // with default options the same archive gives the password error.
    first.openAtMost = 1;
    EXPECT_EQ(InspectArchive(mixed, "geheim", first).code, ZipOk);
    EXPECT_EQ(InspectArchive(mixed, "geheim", {}).code, ZipErrorPassword);
    // The third argument names the entry to check. Without it both are read and "anders" is needed
    // for the second.
    EXPECT_EQ(CheckArchive(mixed, "geheim", "first.txt").code, ZipOk);
    EXPECT_EQ(CheckArchive(mixed, "geheim").code, ZipErrorPassword);

    // The AES extra field (0x9901, 7 bytes: version, "AE", strength, method) with strength 4.
    QDir().mkpath(env.path("out"));
    ASSERT_TRUE(CompressFolder(archive(), env.path("company"), "*", true, withPassword("geheim")).ok());
    QByteArray bytes = readAll(archive());
    int altered = 0;
    // The field's number and length are stored low byte first, so 0x9901 and 7 appear as 01 99 07
    // 00. From the hit on, the version lies at +4, "AE" at +6 and the strength at +8.
    for (qsizetype at = bytes.indexOf(QByteArray("\x01\x99\x07\x00", 4)); at >= 0;
         at = bytes.indexOf(QByteArray("\x01\x99\x07\x00", 4), at + 4)) {
        // The four bytes could also turn up by chance in encrypted data; asking for "AE" at its
        // place keeps such a hit from being altered.
        if (bytes.mid(at + 6, 2) == "AE") {
            // WinZip AES defines the strengths 1 to 3 for 128, 192 and 256 bits, so 4 names no key
            // length at all.
            bytes[at + 8] = char(4);
            ++altered;
        }
    }
    // Makes sure that the pattern was found; otherwise the file written next would be the sound
    // archive.
    ASSERT_GT(altered, 0);
    env.writeFile("out/altered.zip", bytes);
    const ZipStatus inspected = InspectArchive(env.path("out/altered.zip"), "geheim", {});
    // The password is right and the entries are still marked as encrypted, so the altered field
    // itself has to be reported.
    EXPECT_EQ(inspected.code, ZipErrorDamaged) << inspected.message.toStdString();
    EXPECT_TRUE(inspected.message.contains("beschädigt")) << inspected.message.toStdString();
}

// Entries whose names end with "\" (as some Windows packers write a folder): the list, the review
// and the unpacking take them as folders alike. Carrying data (16 bytes under "Config.ini\"), the
// archive is damaged for each of them and nothing is unpacked; without data, they are folders.
TEST_F(ZipArchiveTest, AnEntryEndingWithABackslashIsAFolderForEveryReading)
{
    QDir().mkpath(env.path("out"));
    const QString withData = env.path("out/ordner_mit_daten.zip");
    // The helper gives each name the same 7 bytes of content, the two ending with a backslash
    // included, which makes them folders with data.
    writeRawArchive(withData, {"a.ini", "Formulare\\", "Config.ini\\"});
    const auto listed = ListEntries(withData);
    ASSERT_TRUE(listed);
    QStringList folders;
    for (const ZipEntryInfo &entry : *listed)
        if (entry.isDirectory)
            folders << entry.name;
    // The listing keeps the names as stored, with the backslash, and in the order of the archive.
    EXPECT_EQ(folders, (QStringList{"Formulare\\", "Config.ini\\"}));
    for (const ZipStatus &status : {InspectArchive(withData, QString()), CheckArchive(withData, QString()),
                                    Extract(withData, env.path("ziel"), "*", ZipOptions{})}) {
        EXPECT_EQ(status.code, ZipErrorDamaged) << status.message.toStdString();
        // The message names "Formulare\", the first of the two in the archive. The three calls
        // must report the same entry in the same words.
        EXPECT_TRUE(status.message.contains("den Ordner \"Formulare\\\" mit Daten")) << status.message.toStdString();
    }
    // a.ini is sound and stands first, yet it may not be written either, so the refusal comes
    // before the unpacking begins.
    EXPECT_FALSE(QFileInfo::exists(env.path("ziel/a.ini")));
    EXPECT_FALSE(QFileInfo::exists(env.path("ziel/Formulare")));

    const QString empty = env.path("out/ordner.zip");
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(empty).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        static const char content[] = "payload";
        ASSERT_GE(zip_file_add(zip, "a.ini", zip_source_buffer(zip, content, sizeof content - 1, 0), 0), 0);
        // The same folder name with a length of 0: without data the entry is no contradiction, and
        // the archive passes the three calls below.
        ASSERT_GE(zip_file_add(zip, "Formulare\\", zip_source_buffer(zip, content, 0, 0), ZIP_FL_ENC_RAW), 0);
        ASSERT_EQ(zip_close(zip), 0);
    }
    EXPECT_TRUE(InspectArchive(empty, QString()).ok());
    EXPECT_TRUE(CheckArchive(empty, QString()).ok());
    ASSERT_TRUE(Extract(empty, env.path("ziel2"), "*", ZipOptions{}).ok());
    // On disk the folder is called "Formulare"; the backslash marks the kind of entry and does not
    // become part of the name.
    EXPECT_TRUE(QFileInfo(env.path("ziel2/Formulare")).isDir());
    EXPECT_TRUE(QFileInfo(env.path("ziel2/a.ini")).isFile());
}
