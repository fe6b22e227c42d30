// What a member of the shop's group can plant in the data root the accounts share (root:shop
// 2770): leftovers it swaps for links while another account's start removes them, a restore's
// journal and staged settings that name a folder outside, links in place of the program's
// files, a lock held on the root. Each is tried as found, with the shop's accounts as processes
// of their own, and judged by the files of every account.
#include "StartupFixture.h"

#include "common/Globals.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyFolders.h"

#include <AtomicFile.h>
#include <InstallationSettings.h>
#include <ZipArchive.h>
#include <FolderSwap.h>
#include <Folders.h>
#include <ProfileString.h>

#include "FileOwnership.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace startuptest;

namespace {

// The number of files kasse1 keeps in its private folder.
constexpr int PlantedPrivateFiles = 40;

class PlantedFilesTest : public StartupTest
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as the shop's accounts";
        root = env.path(QStringLiteral("srv/kasse/"));
        home = env.path(QStringLiteral("home/kasse1/"));
        ASSERT_TRUE(QDir().mkpath(root));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("k1privat")));
        passable = std::make_unique<vyxtest::PassableFolders>(root);
        ASSERT_TRUE(vyxtest::setOwnership(root, {0, ShopAccounts::Shop, 02770}));
        for (int i = 0; i < PlantedPrivateFiles; ++i)
            writeOwned(home + QStringLiteral("k1privat/beleg%1.txt").arg(i), "privat", {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
        ASSERT_TRUE(vyxtest::setOwnership(home + QStringLiteral("k1privat"), {ShopAccounts::Kasse1, ShopAccounts::Shop, 0700}));
        ASSERT_TRUE(vyxtest::setOwnership(home, {ShopAccounts::Kasse1, ShopAccounts::Shop, 0700}));
    }

    void TearDown() override
    {
        if (swapper > 0) {
            ::kill(swapper, SIGKILL);
            ::waitpid(swapper, nullptr, 0);
        }
    }

    void writeOwned(const QString &path, const QByteArray &bytes, const vyxtest::FileOwnership &owner) const
    {
        env.writeFile(QDir(env.root()).relativeFilePath(path), bytes);
        ASSERT_TRUE(vyxtest::setOwnership(path, owner));
    }

    static int filesIn(const QString &folder)
    {
        return int(QDir(folder).entryList(QDir::Files | QDir::Hidden).size());
    }

    // Starts work as the account in a process of its own that runs until it is killed; returns
    // once the work said it runs (wrote a byte to ready).
    pid_t startAs(unsigned uid, const std::function<void(int ready)> &work)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            const gid_t shop = ShopAccounts::Shop;
            if (::setgroups(1, &shop) != 0 || ::setresgid(shop, shop, shop) != 0 || ::setresuid(uid, uid, uid) != 0)
                ::_exit(90);
            work(pipeFds[1]);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        char said = 0;
        const bool ready = child > 0 && ::read(pipeFds[0], &said, 1) == 1;
        ::close(pipeFds[0]);
        return ready ? child : -1;
    }

    // Starts kasse2 exchanging what stands at a with what stands at b, again and again, as the
    // swapper (killed at the end of the test at the latest).
    void exchangeAgainAndAgain(const QString &a, const QString &b)
    {
        const QByteArray first = QFile::encodeName(a);
        const QByteArray second = QFile::encodeName(b);
        swapper = startAs(ShopAccounts::Kasse2, [&](int ready) {
            for (bool told = false;; told = true) {
                ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE);
                if (!told && ::write(ready, "1", 1) != 1)
                    return;
            }
        });
    }

    QString root;
    QString home;
    std::unique_ptr<vyxtest::PassableFolders> passable;
    pid_t swapper = -1;
};

} // namespace

// kasse2 leaves staging folders each holding a folder it swaps, again and again, with a link to
// kasse1's private folder: kasse1's starts leave another account's folders alone, an
// administrator's run removes them without following a link, and no file of kasse1's goes.
TEST_F(PlantedFilesTest, LeftoversSwappedForALinkLeadNoRemovalIntoAnotherAccountsFolder)
{
    constexpr int Planted = 6;
    const auto planted = [this](int n) { return QFile::encodeName(root + QStringLiteral(".entpacken-x%1").arg(n)); };
    const QByteArray privateFolder = QFile::encodeName(home + QStringLiteral("k1privat"));
    ASSERT_EQ(asAccount(ShopAccounts::Kasse2, [&] {
        for (int n = 1; n <= Planted; ++n) {
            if (::mkdir(planted(n).constData(), 0755) != 0 || ::mkdir((planted(n) + "/d").constData(), 0755) != 0
                || ::symlink(privateFolder.constData(), (planted(n) + "/l").constData()) != 0)
                ::_exit(1);
            QFile file(QFile::decodeName(planted(n) + "/d/eigenes.txt"));
            if (!file.open(QIODevice::WriteOnly))
                ::_exit(1);
        }
    }), 0);
    swapper = startAs(ShopAccounts::Kasse2, [&](int ready) {
        for (bool told = false;; told = true) {
            for (int n = 1; n <= Planted; ++n)
                ::renameat2(AT_FDCWD, (planted(n) + "/d").constData(), AT_FDCWD, (planted(n) + "/l").constData(),
                            RENAME_EXCHANGE);
            if (!told && ::write(ready, "1", 1) != 1)
                return;
        }
    });
    ASSERT_GT(swapper, 0);

    for (int start = 0; start < 3; ++start)
        EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] { platform::file::RemoveStagingLeftovers(root); }), 0);
    for (int n = 1; n <= Planted; ++n)
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(planted(n)))) << "another account's folder stays: " << n;
    EXPECT_EQ(filesIn(home + QStringLiteral("k1privat")), PlantedPrivateFiles);

    for (int run = 0; run < 3; ++run)
        platform::file::RemoveStagingLeftovers(root);
    EXPECT_EQ(filesIn(home + QStringLiteral("k1privat")), PlantedPrivateFiles) << "no link followed";
}

// kasse2 plants a restore's journal naming a sticky folder outside the root where kasse1 keeps
// files, that folder's staging name, and a staged Config.ini naming it: kasse1's start names the
// journal and deletes nothing there, every time.
TEST_F(PlantedFilesTest, AJournalWhoseFolderOnlyAPlantedStagedConfigNamesIsLeftAlone)
{
    const QString sticky = env.path(QStringLiteral("tmp/geteilt"));
    ASSERT_TRUE(QDir().mkpath(sticky + QStringLiteral("/k1privat")));
    writeOwned(sticky + QStringLiteral("/k1-beleg.txt"), "Beleg", {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
    writeOwned(sticky + QStringLiteral("/k1privat/beleg.txt"), "Beleg", {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
    ASSERT_TRUE(vyxtest::setOwnership(sticky + QStringLiteral("/k1privat"), {ShopAccounts::Kasse1, ShopAccounts::Shop, 0700}));
    ASSERT_TRUE(vyxtest::setOwnership(sticky, {0, 0, 01777}));
    const vyxtest::PassableFolders passableSticky(sticky);
    const QString journal = root + QStringLiteral(".Wiederherstellung_Laden-abc12.ini");
    ASSERT_EQ(asAccount(ShopAccounts::Kasse2, [&] {
        const QString staged = root + QStringLiteral(".entpacken-Laden-abc12");
        QFile config(staged + QStringLiteral("/Config.ini"));
        QFile text(journal);
        if (!QDir().mkpath(staged) || !QDir().mkpath(sticky + QStringLiteral("/.entpacken-abc12"))
            || !config.open(QIODevice::WriteOnly) || !text.open(QIODevice::WriteOnly))
            ::_exit(1);
        config.write(QStringLiteral("[PATH]\nDatabase=%1/\n").arg(sticky).toUtf8());
        text.write(QStringLiteral("[Eintrag]\nArt=Daten\nFirma=Laden\n[Tausch]\nKennung=.wiederhergestellt-abc12\nOrdner=1\n"
                                  "Ordner1=%1\nOrdner1Staging=%1/.entpacken-abc12\nOrdner1Vorher=%2/.vorher-geteilt-abc12\n"
                                  "Ordner1Vorhanden=1\nOrdner1Einzeln=1\n")
                       .arg(sticky, QFileInfo(sticky).absolutePath())
                       .toUtf8());
    }), 0);

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
            const QStringList said = CompanyArchives::FinishInterruptedRestores(root);
            for (const QString &line : said)
                std::fprintf(stderr, "%s\n", line.toUtf8().constData());
            ::_exit(said.size() == 1 && said[0].contains(QStringLiteral("beschreibt keine Wiederherstellung")) ? 0 : 1);
        }), 0);
        EXPECT_TRUE(QFileInfo::exists(sticky + QStringLiteral("/k1-beleg.txt")));
        EXPECT_TRUE(QFileInfo::exists(sticky + QStringLiteral("/k1privat/beleg.txt")));
        EXPECT_TRUE(QFileInfo::exists(journal)) << "left alone";
    }
}

// kasse2 puts a link to kasse1's private file where the company selection file stands: kasse1's
// start writes its choice neither into that file nor over the link, and a settings file written
// whole is refused there the same way.
TEST_F(PlantedFilesTest, ALinkInPlaceOfTheCompanySelectionLeadsNoWriteIntoAnotherAccountsFile)
{
    const QString privateFile = home + QStringLiteral("notizen.ini");
    writeOwned(privateFile, "[Privat]\nGeheim=1\n", {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
    ASSERT_EQ(asAccount(ShopAccounts::Kasse2, [&] {
        if (!QFile::link(privateFile, root + QStringLiteral("Firmen.ini"))
            || !QFile::link(privateFile, root + QStringLiteral("Ports.ini")))
            ::_exit(1);
    }), 0);
    EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
        gBasePath = root;
        gSelectFirma.Firma = QStringLiteral("Laden");
        mdlDezuzorurodu50::WriteCompanyChoice();
        QString reason;
        const bool written = platform::file::WriteFileAtomically(root + QStringLiteral("Ports.ini"), "[Ports]\n", &reason);
        ::_exit(!written && reason.contains(root + QStringLiteral("Ports.ini")) ? 0 : 1);
    }), 0);
    QFile file(privateFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Privat]\nGeheim=1\n"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("Firmen.ini")).isSymLink()) << "named, not replaced";
}

// kasse2 takes a lock on the data root folder and keeps it: kasse1's start waits for it a few
// seconds at most, writes nothing then and goes on; once the lock is gone the choice is written.
TEST_F(PlantedFilesTest, ALockHeldOnTheDataRootKeepsNoStartWaiting)
{
    swapper = startAs(ShopAccounts::Kasse2, [&](int ready) {
        const int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
        if (folder < 0 || ::flock(folder, LOCK_EX) != 0 || ::write(ready, "1", 1) != 1)
            return;
        for (;;)
            ::pause();
    });
    ASSERT_GT(swapper, 0);
    const auto choose = [this] {
        return asAccount(ShopAccounts::Kasse1, [&] {
            gBasePath = root;
            gSelectFirma.Firma = QStringLiteral("Laden");
            mdlDezuzorurodu50::WriteCompanyChoice();
        });
    };
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(choose(), 0);
    EXPECT_LT(waited.elapsed(), 30000);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("Firmen.ini")));

    ::kill(swapper, SIGKILL);
    ::waitpid(std::exchange(swapper, -1), nullptr, 0);
    EXPECT_EQ(choose(), 0);
    EXPECT_EQ(platform::ini::ReadProfileString(QStringLiteral("GLOBAL"), QStringLiteral("DefaultFirma"),
                                               root + QStringLiteral("Firmen.ini")),
              QStringLiteral("Laden"));
}

// kasse2 exchanges, again and again, a folder of kasse1's in the data root with a link to
// kasse1's home, which holds a folder of the same name: kasse1's swaps of the company folder
// there (by exchange and by moving aside, committed and put back) and its narrowing of the
// folder's rights move, rename, remove and narrow nothing in the home, whichever the link is at
// each moment.
TEST_F(PlantedFilesTest, AFolderOnTheWaySwappedForALinkLeadsNoMoveOrNarrowingIntoAnotherFolder)
{
    // What stands below folder, each entry with its mode.
    const auto snapshot = [](const QString &folder) {
        QStringList seen;
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            struct stat info{};
            ::lstat(QFile::encodeName(path).constData(), &info);
            seen << QDir(folder).relativeFilePath(path) + QLatin1Char(' ') + QString::number(info.st_mode, 8);
        }
        seen.sort();
        return seen;
    };
    for (int i = 0; i < 3; ++i)
        writeOwned(home + QStringLiteral("Laden/daten%1.txt").arg(i), "eigen", {ShopAccounts::Kasse1, ShopAccounts::Shop, 0644});
    ASSERT_TRUE(vyxtest::setOwnership(home + QStringLiteral("Laden"), {ShopAccounts::Kasse1, ShopAccounts::Shop, 0755}));
    const QStringList before = snapshot(home);
    const QString folder = root + QStringLiteral("F");
    ASSERT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
        QFile file(folder + QStringLiteral("/Laden/daten.txt"));
        if (!platform::file::MakeFolder(folder + QStringLiteral("/Laden")) || !file.open(QIODevice::WriteOnly))
            ::_exit(1);
        ::chmod(QFile::encodeName(file.fileName()).constData(), 0664);
    }), 0);
    const QByteArray link = QFile::encodeName(root + QStringLiteral("L"));
    ASSERT_EQ(asAccount(ShopAccounts::Kasse2, [&] {
        if (!QFile::link(home.chopped(1), QFile::decodeName(link)))
            ::_exit(1);
    }), 0);
    exchangeAgainAndAgain(folder, QFile::decodeName(link));
    ASSERT_GT(swapper, 0);

    EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
        int committed = 0;
        for (int round = 0; round < 200; ++round) {
            platform::file::Internal::ExchangeFoldersForTesting(round % 2 == 0);
            platform::file::FolderSwap swap(root, QStringLiteral(".Wiederherstellung_Laden"),
                                            {{folder + QStringLiteral("/Laden"), QStringLiteral("Daten"), false}}, {});
            QString reason;
            if (!swap.begin(&reason))
                continue;
            QFile staged(swap.stage(0) + QStringLiteral("/daten.txt"));
            if (staged.open(QIODevice::WriteOnly))
                staged.close();
            // Every third one is put back before it is moved in.
            if (round % 3 != 2 && swap.seal(&reason) && swap.commit(&reason))
                ++committed;
            platform::file::MakePrivate(folder, true, round % 2 == 0);
        }
        platform::file::FinishInterruptedSwaps(root, QStringLiteral(".Wiederherstellung_*.ini"));
        std::fprintf(stderr, "%d swaps committed\n", committed);
    }), 0);
    ::kill(swapper, SIGKILL);
    ::waitpid(std::exchange(swapper, -1), nullptr, 0);

    EXPECT_EQ(snapshot(home), before) << "nothing moved, removed, made or narrowed in kasse1's home";
}

// kasse2 links notiz.ini and reg.ini in the company folder to kasse1's private files (0600 in
// its 0700 home), and swaps a settings file of its own with a third such link again and again:
// none of kasse1's backups packs what a link points to, whichever the name is at each moment;
// a backup either holds the company's own files or fails, named.
TEST_F(PlantedFilesTest, NoBackupPacksWhatALinkInTheCompanyFolderPointsTo)
{
    const QString company = root + QStringLiteral("Laden/");
    const QString database = root + QStringLiteral("Firmen/Laden/");
    const QString backups = root + QStringLiteral("Laden_Backup/");
    for (const char *name : {"notiz.ini", "reg.ini", "kasse.ini"})
        writeOwned(home + QLatin1String(name), "[Privat]\nGeheim=kasse1\n", {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
    ASSERT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
        if (!platform::file::MakeFolder(company) || !platform::file::MakeFolder(database) || !platform::file::MakeFolder(backups)
            || !platform::file::WriteFileAtomically(company + QStringLiteral("Config.ini"), "[GLOBAL]\r\nFirma=Laden\r\n")
            || !platform::file::WriteFileAtomically(database + QStringLiteral("Bestand.txt"), "Bestand"))
            ::_exit(1);
    }), 0);
    ASSERT_EQ(asAccount(ShopAccounts::Kasse2, [&] {
        if (!QFile::link(home + QStringLiteral("notiz.ini"), company + QStringLiteral("notiz.ini"))
            || !QFile::link(home + QStringLiteral("reg.ini"), company + QStringLiteral("reg.ini"))
            || !QFile::link(home + QStringLiteral("kasse.ini"), company + QStringLiteral(".wechsel"))
            || !platform::file::WriteFileAtomically(company + QStringLiteral("wechsel.ini"), "[Eigen]\r\n"))
            ::_exit(1);
    }), 0);
    exchangeAgainAndAgain(company + QStringLiteral("wechsel.ini"), company + QStringLiteral(".wechsel"));
    ASSERT_GT(swapper, 0);

    constexpr int Backups = 20;
    for (int n = 1; n <= Backups; ++n) {
        const QString archive = backups + QStringLiteral("Backup_%1.zip").arg(n);
        EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
            const platform::zip::ZipStatus written = CompanyArchives::WriteDataArchive(archive, database, {}, company);
            if (!written)
                std::fprintf(stderr, "%s\n", written.message.toUtf8().constData());
            ::_exit(written || written.code == platform::zip::ZipErrorWrite || written.code == platform::zip::ZipErrorOpen ? 0 : 1);
        }), 0);
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(std::exchange(swapper, -1), nullptr, 0);

    int written = 0;
    for (int n = 1; n <= Backups; ++n) {
        SCOPED_TRACE(n);
        const QString archive = backups + QStringLiteral("Backup_%1.zip").arg(n);
        if (!QFileInfo::exists(archive))
            continue;
        ++written;
        const auto entries = platform::zip::ListEntries(archive);
        ASSERT_TRUE(entries.has_value());
        QStringList names;
        for (const platform::zip::ZipEntryInfo &entry : *entries)
            names << entry.name;
        EXPECT_FALSE(names.contains(QStringLiteral(".Firmenordner/notiz.ini"))) << names.join(' ').toStdString();
        EXPECT_FALSE(names.contains(QStringLiteral(".Firmenordner/reg.ini"))) << names.join(' ').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral(".Firmenordner/Config.ini"))) << names.join(' ').toStdString();
        const QString unpacked = env.path(QStringLiteral("entpackt%1/").arg(n));
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        ASSERT_TRUE(platform::zip::Extract(archive, unpacked, QStringLiteral("*"), options));
        QDirIterator files(unpacked, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains("Geheim")) << file.fileName().toStdString();
        }
    }
    EXPECT_GT(written, 0) << "some backups are written";
    for (const char *name : {"notiz.ini", "reg.ini", "kasse.ini"})
        EXPECT_EQ(vyxtest::ownershipOf(home + QLatin1String(name)), (vyxtest::FileOwnership{ShopAccounts::Kasse1, ShopAccounts::Shop, 0600}));
}

// kasse2 moves the company folder aside and puts a folder of its own in its place (2755, every
// file back but Config.ini, which links to kasse1's private file), or puts a link to kasse1's
// home there: kasse1's saving of the settings is refused, named, and kasse1's files stay byte for
// byte.
TEST_F(PlantedFilesTest, AFolderOrLinkOfAnotherAccountsOnTheWayLeadsNoWriteIntoAPrivateFile)
{
    const QString company = root + QStringLiteral("Laden");
    const QByteArray privateBytes = "[Privat]\nGeheim=kasse1-Notizen\n";
    writeOwned(home + QStringLiteral("k1config.ini"), privateBytes, {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
    writeOwned(home + QStringLiteral("Config.ini"), privateBytes, {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
    const struct
    {
        const char *what;
        std::function<bool()> plant;
        QString refused;
    } cases[] = {
        {"a folder of kasse2's own with a link inside",
         [&] {
             return ::rename(QFile::encodeName(company).constData(), QFile::encodeName(company + QStringLiteral(".alt")).constData()) == 0
                    && ::mkdir(QFile::encodeName(company).constData(), 02755) == 0
                    && QFile::copy(company + QStringLiteral(".alt/Artikel.ini"), company + QStringLiteral("/Artikel.ini"))
                    && QFile::link(home + QStringLiteral("k1config.ini"), company + QStringLiteral("/Config.ini"));
         },
         company + QStringLiteral("/Config.ini")},
        {"a link in place of the folder",
         [&] {
             return ::rename(QFile::encodeName(company).constData(), QFile::encodeName(company + QStringLiteral(".alt")).constData()) == 0
                    && QFile::link(home.chopped(1), company);
         },
         company},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(company + QStringLiteral(".alt")).removeRecursively();
        QFile::remove(company);
        QDir(company).removeRecursively();
        ASSERT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
            if (!platform::file::MakeFolder(company)
                || !platform::file::WriteFileAtomically(company + QStringLiteral("/Config.ini"), "[GLOBAL]\r\nFirma=Laden\r\n")
                || !platform::file::WriteFileAtomically(company + QStringLiteral("/Artikel.ini"), "[Artikel]\r\n"))
                ::_exit(1);
        }), 0);
        ASSERT_EQ(asAccount(ShopAccounts::Kasse2, [&] { ::_exit(c.plant() ? 0 : 1); }), 0);
        EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
            const bool written = platform::ini::WriteProfileStrings(
                {{QStringLiteral("GLOBAL"), QStringLiteral("Firma"), QStringLiteral("Laden")},
                 {QStringLiteral("PATH"), QStringLiteral("Database"), root + QStringLiteral("Firmen/Laden/")}},
                company + QStringLiteral("/Config.ini"));
            ::_exit(written ? 1 : 0);
        }), 0);
        for (const char *name : {"k1config.ini", "Config.ini"}) {
            QFile file(home + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), privateBytes) << name;
            EXPECT_EQ(vyxtest::ownershipOf(file.fileName()), (vyxtest::FileOwnership{ShopAccounts::Kasse1, ShopAccounts::Shop, 0600}));
        }
        EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
            QString said;
            const QString target = platform::file::WriteTargetOf(company + QStringLiteral("/Config.ini"), &said);
            ::_exit(target.isEmpty() && said.contains(c.refused) ? 0 : 1);
        }), 0);
    }
}

// kasse2 exchanges the company folder with a link to kasse1's home again and again while kasse1
// saves its settings there: whichever the name is at each moment, nothing is written, made or
// replaced in the home.
TEST_F(PlantedFilesTest, ACompanyFolderSwappedForALinkWhileItIsWrittenLeadsNoWriteElsewhere)
{
    const QString company = root + QStringLiteral("Laden");
    const QByteArray privateBytes = "[GLOBAL]\nGeheim=kasse1\n";
    writeOwned(home + QStringLiteral("Config.ini"), privateBytes, {ShopAccounts::Kasse1, ShopAccounts::Shop, 0600});
    const auto snapshot = [this] {
        QStringList seen;
        QDirIterator entries(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            seen << QDir(home).relativeFilePath(path) + QLatin1Char(' ') + QString::number(entries.fileInfo().size());
        }
        seen.sort();
        return seen;
    };
    const QStringList before = snapshot();
    ASSERT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
        if (!platform::file::MakeFolder(company)
            || !platform::file::WriteFileAtomically(company + QStringLiteral("/Config.ini"), "[GLOBAL]\r\n"))
            ::_exit(1);
    }), 0);
    const QString link = root + QStringLiteral("L");
    ASSERT_EQ(asAccount(ShopAccounts::Kasse2, [&] { ::_exit(QFile::link(home.chopped(1), link) ? 0 : 1); }), 0);
    exchangeAgainAndAgain(company, link);
    ASSERT_GT(swapper, 0);
    EXPECT_EQ(asAccount(ShopAccounts::Kasse1, [&] {
        int written = 0;
        for (int round = 0; round < 300; ++round)
            written += platform::ini::WriteProfileString(QStringLiteral("GLOBAL"), QStringLiteral("Runde"),
                                                         QString::number(round), company + QStringLiteral("/Config.ini"));
        std::fprintf(stderr, "%d of 300 saves written\n", written);
    }), 0);
    ::kill(swapper, SIGKILL);
    ::waitpid(std::exchange(swapper, -1), nullptr, 0);

    EXPECT_EQ(snapshot(), before) << "nothing written, made or replaced in kasse1's home";
    QFile file(home + QStringLiteral("Config.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), privateBytes);
}
