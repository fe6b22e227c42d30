// Folders replaced by one swap: whole or not at all, also when the swap is killed at any of its
// steps and the next start puts right what it left.
#include <FolderSwap.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::file::FolderSwap;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FolderSwapTest : public vyxtest::TempFolderTest
{
protected:
    ~FolderSwapTest() override
    {
        platform::file::Internal::ExchangeFoldersForTesting(true);
    }

    QString root() const { return env.path(QStringLiteral("Daten")) + u'/'; }
    QString data() const { return root() + QStringLiteral("Laden"); }
    QString settings() const { return root() + QStringLiteral("Einstellungen"); }

    void write(const QString &path, const QByteArray &bytes) const { env.writeFile(QDir(env.root()).relativeFilePath(path), bytes); }

    // Everything a swap makes besides the folders it replaces.
    QStringList leftovers() const
    {
        QStringList found;
        QDirIterator it(root(), {QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QList<FolderSwap::Folder> both() const
    {
        return {{data(), QStringLiteral("Daten"), false}, {settings(), QStringLiteral("Einstellungen"), false}};
    }

    // The old contents: data() with "alt" in Kunden.mdb and Bilder/logo.png, settings() with Config.ini.
    void makeOld() const
    {
        write(data() + QStringLiteral("/Kunden.mdb"), "alt");
        write(data() + QStringLiteral("/Bilder/logo.png"), "logo");
        write(settings() + QStringLiteral("/Config.ini"), "[alt]");
    }

    // Runs one swap of both folders that fills each stage with its new content; false when any
    // step failed.
    bool swapBoth(const std::function<void(const QString &)> &reached = {}) const
    {
        FolderSwap swap(root(), QStringLiteral(".Tausch_Laden"), both(), {{QStringLiteral("Firma"), QStringLiteral("Laden")}});
        swap.observeSteps(reached);
        QString reason;
        if (!swap.begin(&reason))
            return false;
        write(swap.stage(0) + QStringLiteral("/Kunden.mdb"), "neu");
        write(swap.stage(1) + QStringLiteral("/Config.ini"), "[neu]");
        return swap.seal(&reason) && swap.commit(&reason);
    }

    void expectOld() const
    {
        EXPECT_EQ(bytesOf(data() + QStringLiteral("/Kunden.mdb")), "alt");
        EXPECT_EQ(bytesOf(data() + QStringLiteral("/Bilder/logo.png")), "logo");
        EXPECT_EQ(bytesOf(settings() + QStringLiteral("/Config.ini")), "[alt]");
    }
    void expectNew() const
    {
        EXPECT_EQ(bytesOf(data() + QStringLiteral("/Kunden.mdb")), "neu");
        EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/Bilder")));
        EXPECT_EQ(bytesOf(settings() + QStringLiteral("/Config.ini")), "[neu]");
    }
};

// Runs work in a child process that stops itself when it reaches step, as a kill there would;
// true when it stopped so.
bool killedAt(const QString &step, const std::function<void(const std::function<void(const QString &)> &)> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        work([step](const QString &reached) {
            if (reached == step)
                ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(FolderSwapTest, BothFoldersAreReplacedWholeAndNothingStaysBehind)
{
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanged" : "moved aside first");
        platform::file::Internal::ExchangeFoldersForTesting(exchange);
        QDir(root()).removeRecursively();
        makeOld();
        QStringList steps;
        ASSERT_TRUE(swapBoth([&steps](const QString &step) { steps << step; }));
        expectNew();
        EXPECT_EQ(leftovers(), QStringList());
        const QStringList expected = exchange ? QStringList{"Journal", "Daten", "Einstellungen"}
                                              : QStringList{"Journal", "Daten beiseite", "Daten", "Einstellungen beiseite",
                                                            "Einstellungen"};
        EXPECT_EQ(steps, expected);
        EXPECT_TRUE(platform::file::FinishInterruptedSwaps(root(), QStringLiteral(".Tausch_*.ini")).isEmpty());
    }
}

// A folder that is missing is made; a swap given up before commit() leaves everything as it was.
TEST_F(FolderSwapTest, ASwapGivenUpLeavesTheFoldersAsTheyWere)
{
    makeOld();
    QDir(settings()).removeRecursively();
    {
        FolderSwap swap(root(), QStringLiteral(".Tausch_Laden"), both(), {});
        QString reason;
        ASSERT_TRUE(swap.begin(&reason)) << reason.toStdString();
        write(swap.stage(0) + QStringLiteral("/Kunden.mdb"), "neu");
        ASSERT_TRUE(swap.seal(&reason)) << reason.toStdString();
    }
    EXPECT_EQ(bytesOf(data() + QStringLiteral("/Kunden.mdb")), "alt");
    EXPECT_FALSE(QFileInfo::exists(settings()));
    EXPECT_EQ(leftovers(), QStringList());
}

// Two folders of which one holds the other, or the same folder twice, are refused before anything
// is written, and nothing waits for a lock of its own.
TEST_F(FolderSwapTest, FoldersThatHoldEachOtherAreRefusedBeforeAnythingIsWritten)
{
    makeOld();
    const QList<QList<FolderSwap::Folder>> refused = {
        {{data(), QStringLiteral("Daten")}, {data(), QStringLiteral("Einstellungen")}},
        {{data() + QStringLiteral("/Bilder"), QStringLiteral("Daten")}, {data(), QStringLiteral("Einstellungen")}},
    };
    for (const auto &folders : refused) {
        FolderSwap swap(root(), QStringLiteral(".Tausch_Laden"), folders, {});
        QString reason;
        EXPECT_FALSE(swap.begin(&reason));
        EXPECT_TRUE(reason.contains(QStringLiteral("liegt im Ordner"))) << reason.toStdString();
        EXPECT_EQ(leftovers(), QStringList());
        expectOld();
    }
}

// Killed at each step in a child process: the next start finds both folders as they were, or
// both new, and says which; the journal is the caller's record.
TEST_F(FolderSwapTest, ASwapKilledAtAnyStepIsPutRightByTheNextStart)
{
    const struct
    {
        const char *step;
        bool exchange;
        bool completed;
    } cases[] = {
        {"Journal", true, false},         {"Daten", true, false},
        {"Einstellungen", true, true},    {"Daten beiseite", false, false},
        {"Einstellungen beiseite", false, false}, {"Einstellungen", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.exchange ? " exchanged" : " moved aside"));
        platform::file::Internal::ExchangeFoldersForTesting(c.exchange);
        QDir(root()).removeRecursively();
        makeOld();
        ASSERT_TRUE(killedAt(QString::fromUtf8(c.step), [this](const auto &reached) { swapBoth(reached); }));
        const QList<platform::file::SwapOutcome> outcomes =
            platform::file::FinishInterruptedSwaps(root(), QStringLiteral(".Tausch_*.ini"));
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes[0].completed, c.completed);
        EXPECT_TRUE(outcomes[0].lastExisted);
        EXPECT_EQ(outcomes[0].record.value(QStringLiteral("Firma")), QStringLiteral("Laden"));
        if (c.completed)
            expectNew();
        else
            expectOld();
        EXPECT_EQ(leftovers(), QStringList());
    }
}

// The next start's putting right killed too, after it set aside what the swap moved in and had
// begun to delete it (its mark already gone): the start after that still finds everything as it
// was, whether the folders were there before or not.
TEST_F(FolderSwapTest, APuttingRightKilledMidwayIsPutRightByTheStartAfter)
{
    const auto finish = [this] { return platform::file::FinishInterruptedSwaps(root(), QStringLiteral(".Tausch_*.ini")); };
    for (const bool existed : {true, false}) {
        for (const bool exchange : {true, false}) {
            SCOPED_TRACE(std::string(existed ? "over old folders" : "new folders") + (exchange ? ", exchanged" : ", moved aside"));
            platform::file::Internal::ExchangeFoldersForTesting(exchange);
            QDir(root()).removeRecursively();
            QDir().mkpath(root());
            if (existed)
                makeOld();
            ASSERT_TRUE(killedAt(QStringLiteral("Daten"), [this](const auto &reached) { swapBoth(reached); }));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                platform::file::Internal::ObserveRepairForTesting([](const QString &step) {
                    if (step == QLatin1String("verwerfen"))
                        ::raise(SIGKILL);
                });
                finish();
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the putting right was killed";
            // What a deletion in directory order may have done by then: the mark and a file gone.
            const QStringList aside = QDir(root()).entryList({QStringLiteral(".entpacken-Laden-*-verworfen")}, QDir::Dirs | QDir::Hidden);
            ASSERT_EQ(aside.size(), 1);
            for (const QString &mark : QDir(root() + aside[0]).entryList({QStringLiteral(".wiederhergestellt-*")}, QDir::Files | QDir::Hidden))
                ASSERT_TRUE(QFile::remove(root() + aside[0] + u'/' + mark));
            ASSERT_TRUE(QFile::remove(root() + aside[0] + QStringLiteral("/Kunden.mdb")));

            const QList<platform::file::SwapOutcome> outcomes = finish();
            ASSERT_EQ(outcomes.size(), 1);
            EXPECT_FALSE(outcomes[0].completed);
            if (existed) {
                expectOld();
            } else {
                EXPECT_FALSE(QFileInfo::exists(data()));
                EXPECT_FALSE(QFileInfo::exists(settings()));
            }
            EXPECT_EQ(leftovers(), QStringList());
        }
    }
}

// An empty folder staged inside itself (nothing can be made beside it) takes the new entries one
// by one; killed before the mark moved in, it is empty again.
TEST_F(FolderSwapTest, AFolderStagedInsideItselfIsFilledWholeOrLeftEmpty)
{
    ASSERT_TRUE(QDir().mkpath(data()));
    const auto swapInside = [this](const std::function<void(const QString &)> &reached) {
        FolderSwap swap(root(), QStringLiteral(".Tausch_Laden"), {{data(), QStringLiteral("Daten"), true}}, {});
        swap.observeSteps(reached);
        QString reason;
        if (!swap.begin(&reason))
            return false;
        EXPECT_TRUE(swap.stage(0).startsWith(data() + u'/'));
        write(swap.stage(0) + QStringLiteral("/Kunden.mdb"), "neu");
        write(swap.stage(0) + QStringLiteral("/Bilder/logo.png"), "logo");
        if (!swap.seal(&reason))
            return false;
        if (reached)
            reached(QStringLiteral("versiegelt"));
        return swap.commit(&reason);
    };
    ASSERT_TRUE(killedAt(QStringLiteral("versiegelt"), swapInside));
    ASSERT_EQ(platform::file::FinishInterruptedSwaps(root(), QStringLiteral(".Tausch_*.ini")).size(), 1);
    EXPECT_TRUE(QDir(data()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    ASSERT_TRUE(swapInside({}));
    EXPECT_EQ(bytesOf(data() + QStringLiteral("/Kunden.mdb")), "neu");
    EXPECT_EQ(bytesOf(data() + QStringLiteral("/Bilder/logo.png")), "logo");
    EXPECT_EQ(leftovers(), QStringList());
}

// What a stage lacks comes from the folder it replaces by a second link, never a copy; what the
// caller names stays behind, and a folder of both gets what the stage's lacks.
TEST_F(FolderSwapTest, TheRestOfTheFolderIsLinkedIntoTheStage)
{
    makeOld();
    write(data() + QStringLiteral("/Kunden.mdb-wal"), "log");
    write(data() + QStringLiteral("/Bilder/neu.png"), "neu");
    const QString stage = root() + QStringLiteral(".entpacken-Laden-test");
    write(stage + QStringLiteral("/Kunden.mdb"), "neu");
    write(stage + QStringLiteral("/Bilder/neu.png"), "aus dem Archiv");
    QString reason;
    ASSERT_TRUE(platform::file::TakeTheRest(data(), stage, [](const QString &name) { return name.endsWith(QLatin1String("-wal")); },
                                            &reason))
        << reason.toStdString();
    EXPECT_EQ(bytesOf(stage + QStringLiteral("/Kunden.mdb")), "neu");
    EXPECT_EQ(bytesOf(stage + QStringLiteral("/Bilder/neu.png")), "aus dem Archiv");
    EXPECT_EQ(bytesOf(stage + QStringLiteral("/Bilder/logo.png")), "logo");
    EXPECT_FALSE(QFileInfo::exists(stage + QStringLiteral("/Kunden.mdb-wal")));
    struct stat original{};
    struct stat linked{};
    ASSERT_EQ(::stat(QFile::encodeName(data() + QStringLiteral("/Bilder/logo.png")).constData(), &original), 0);
    ASSERT_EQ(::stat(QFile::encodeName(stage + QStringLiteral("/Bilder/logo.png")).constData(), &linked), 0);
    EXPECT_EQ(original.st_ino, linked.st_ino);
}

// A journal the swap did not write (damaged, or planted by another account) decides nothing: one
// that names a folder outside, names other staging names or another mark than its own name
// derives, counts beyond what it holds or is too large to be one is left alone, named, and
// nothing it names is touched.
TEST_F(FolderSwapTest, AJournalThatIsNotTheSwapsOwnIsLeftAloneAndNamed)
{
    const QString outside = env.path(QStringLiteral("Fremd"));
    const QString victim = env.path(QStringLiteral("Fremd/Kasse.mdb"));
    const QString journal = root() + QStringLiteral(".Tausch_Laden-k3x9a.ini");
    const QString own = root() + QStringLiteral(".entpacken-Laden-k3x9a");
    const QString ownBefore = root() + QStringLiteral(".vorher-Laden-k3x9a");
    const auto folderOf = [](const QString &path, const QString &stage, const QString &before, const char *inside) {
        return QStringLiteral("[Tausch]\nKennung=.wiederhergestellt-k3x9a\nOrdner=1\nOrdner1=%1\nOrdner1Staging=%2\n"
                              "Ordner1Vorher=%3\nOrdner1Vorhanden=1\nOrdner1Einzeln=%4\n")
            .arg(path, stage, before, QLatin1String(inside))
            .toUtf8();
    };
    const struct
    {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"a folder outside, staged inside itself",
         folderOf(outside, outside + QStringLiteral("/.entpacken-k3x9a"), env.path(QStringLiteral(".vorher-Fremd-k3x9a")), "1")},
        {"done, with staging and before folders outside",
         folderOf(data(), outside, outside, "0") + "Abgeschlossen=1\n"},
        {"a mark that leads out",
         QByteArray(folderOf(data(), own, ownBefore, "0"))
             .replace(".wiederhergestellt-k3x9a", "../../Fremd/Kasse.mdb")
             + "Abgeschlossen=1\n"},
        {"two billion folders", "[Tausch]\nKennung=.wiederhergestellt-k3x9a\nOrdner=2000000000\n"},
        {"more folders than it names", QByteArray(folderOf(data(), own, ownBefore, "0")).replace("Ordner=1", "Ordner=2")},
        {"a relative path", folderOf(QStringLiteral("../Fremd"), own, ownBefore, "0")},
        {"larger than any journal", folderOf(data(), own, ownBefore, "0") + QByteArray(100 * 1024, '#')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root()).removeRecursively();
        QDir(outside).removeRecursively();
        makeOld();
        write(victim, "Kasse");
        write(own + QStringLiteral("/Kunden.mdb"), "neu");
        write(ownBefore + QStringLiteral("/Kunden.mdb"), "davor");
        write(journal, c.text);
        const QList<platform::file::SwapOutcome> outcomes =
            platform::file::FinishInterruptedSwaps(root(), QStringLiteral(".Tausch_*.ini"));
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_FALSE(outcomes[0].refused.isEmpty());
        EXPECT_EQ(outcomes[0].journal, journal);
        EXPECT_TRUE(QFileInfo::exists(journal)) << "left alone";
        EXPECT_EQ(bytesOf(victim), "Kasse");
        expectOld();
        EXPECT_EQ(bytesOf(own + QStringLiteral("/Kunden.mdb")), "neu") << "a stage a journal names stays";
        EXPECT_EQ(bytesOf(ownBefore + QStringLiteral("/Kunden.mdb")), "davor");
    }
}

// A putting right that fails at a step keeps its journal and every folder it names, the stage
// that holds the only copy of the old folder too; once the step can be taken, the start after
// puts everything back.
TEST_F(FolderSwapTest, APuttingRightThatFailsKeepsTheJournalAndTheStageUntilEveryStepSucceeded)
{
    platform::file::Internal::ExchangeFoldersForTesting(true);
    makeOld();
    ASSERT_TRUE(killedAt(QStringLiteral("Daten"), [this](const auto &reached) { swapBoth(reached); }));
    const QStringList journals = QDir(root()).entryList({QStringLiteral(".Tausch_*.ini")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(journals.size(), 1);
    const QStringList stages = QDir(root()).entryList({QStringLiteral(".entpacken-Laden-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(stages.size(), 1);
    const QString stage = root() + stages[0];
    EXPECT_EQ(bytesOf(stage + QStringLiteral("/Kunden.mdb")), "alt") << "the exchange put the old folder there";
    // What the new folder must be set aside under cannot be cleared (no folder stands there).
    const QString blocked = stage + QStringLiteral("-verworfen");
    write(blocked, "im Weg");

    const QList<platform::file::SwapOutcome> failed = platform::file::FinishInterruptedSwaps(root(), QStringLiteral(".Tausch_*.ini"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].refused.isEmpty());
    EXPECT_EQ(failed[0].failed, blocked);
    EXPECT_TRUE(QFileInfo::exists(root() + journals[0]));
    EXPECT_EQ(bytesOf(stage + QStringLiteral("/Kunden.mdb")), "alt");
    EXPECT_TRUE(platform::file::RemoveStagingLeftovers(
                    root(), platform::file::StagesOfJournals(root(), QStringLiteral(".Tausch_*.ini")))
                    .isEmpty());
    EXPECT_EQ(bytesOf(stage + QStringLiteral("/Kunden.mdb")), "alt");

    ASSERT_TRUE(QFile::remove(blocked));
    const QList<platform::file::SwapOutcome> outcomes = platform::file::FinishInterruptedSwaps(root(), QStringLiteral(".Tausch_*.ini"));
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes[0].failed.isEmpty());
    EXPECT_FALSE(outcomes[0].completed);
    expectOld();
    EXPECT_EQ(leftovers(), QStringList());
}

// A staging folder whose work still runs stays; one that a kill left goes.
TEST_F(FolderSwapTest, OnlyAStagingFolderThatNobodyHoldsIsRemoved)
{
    const QString killed = root() + QStringLiteral(".entpacken-k3x9a");
    const QString running = root() + QStringLiteral(".entpacken-live");
    write(killed + QStringLiteral("/Kunden.mdb"), "Kopie");
    write(running + QStringLiteral("/Kunden.mdb"), "Kopie");
    {
        const platform::file::WorkLock working(running);
        EXPECT_EQ(platform::file::RemoveStagingLeftovers(root()), QStringList{".entpacken-k3x9a"});
        EXPECT_TRUE(QFileInfo::exists(running));
    }
    EXPECT_EQ(platform::file::RemoveStagingLeftovers(root()), QStringList{".entpacken-live"});
    EXPECT_EQ(leftovers(), QStringList());
}

// Only a folder under a staging name is a stage: a plain file or a link of that name is left
// alone and never reported as removed, start after start; a stage a journal's suffix keeps
// stays; a stage's lock that is a FIFO keeps nobody waiting and goes with its stage.
TEST_F(FolderSwapTest, OnlyFoldersUnderStagingNamesAreRemovedAndReported)
{
    const QString file = root() + QStringLiteral(".entpacken-datei");
    const QString link = root() + QStringLiteral(".entpacken-link");
    const QString kept = root() + QStringLiteral(".entpacken-Laden-k3x9a-verworfen");
    const QString killed = root() + QStringLiteral(".entpacken-Laden-z7");
    write(file, "Notiz");
    write(kept + QStringLiteral("/Kunden.mdb"), "Kopie");
    write(killed + QStringLiteral("/Kunden.mdb"), "Kopie");
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_EQ(::mkfifo(QFile::encodeName(killed + QStringLiteral(".lock")).constData(), 0644), 0);
    EXPECT_EQ(platform::file::RemoveStagingLeftovers(root(), {QStringLiteral("-k3x9a")}),
              QStringList{QStringLiteral(".entpacken-Laden-z7")});
    for (int start = 0; start < 2; ++start)
        EXPECT_EQ(platform::file::RemoveStagingLeftovers(root(), {QStringLiteral("-k3x9a")}), QStringList());
    EXPECT_EQ(bytesOf(file), "Notiz");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(kept + QStringLiteral("/Kunden.mdb")), "Kopie");
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(killed + QStringLiteral(".lock")));
}

// A folder that holds another file system (a share mounted in it) is never emptied below it: the
// clean-up removes what is on its own file system and leaves the share with what leads to it.
TEST_F(FolderSwapTest, NothingBelowAnotherFileSystemIsDeleted)
{
    makeOld();
    const QByteArray share = QFile::encodeName(data() + QStringLiteral("/Bilder/Netz"));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(share)));
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", share.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
        GTEST_SKIP() << "needs the right to mount a tmpfs";
    const auto unmount = qScopeGuard([&share] { ::umount2(share.constData(), MNT_DETACH); });
    write(QFile::decodeName(share) + QStringLiteral("/neu.jpg"), "Bild");
    EXPECT_EQ(platform::file::MountBelow(data()), QFile::decodeName(share));
    EXPECT_EQ(platform::file::MountBelow(QFile::decodeName(share)), QString());

    EXPECT_FALSE(platform::file::RemoveTree(data()));
    EXPECT_EQ(bytesOf(QFile::decodeName(share) + QStringLiteral("/neu.jpg")), "Bild");
    EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/Kunden.mdb")));
    EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/Bilder/logo.png")));
}

} // namespace
