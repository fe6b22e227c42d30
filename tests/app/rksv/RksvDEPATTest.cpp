/*
 * Tests how a register obtains its signature unit, starts it and reports what went wrong. The
 * set-up points the company folder at a temporary one, so the unit file, Config.ini and the
 * register's journal database are made there. Some tests wrap the real software unit in one whose
 * steps return scripted codes, others work on the files themselves by damaging, replacing or
 * locking them. In each case the register id is set first, then Initialize runs, and its result is
 * read together with ErrorMessage.
 */
#include "FileOwnership.h"
#include "ScriptedSignatureUnit.h"
#include "TestEnvironment.h"
#include "common/Globals.h"
#include "rksv/RksvDEPAT.h"
#include "startup/ProfileAccess.h"

#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <RksvCrypto.h>
#include <SoftwareSignatureUnit.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using mdlDezuzorurodu50::ReadProfile;
using rksvtest::ScriptedSignatureUnit;
using platform::signature::SoftwareSignatureUnit;
namespace RksvCrypto = platform::signature::RksvCrypto;

namespace {

// The id becomes part of file names and of the key in Config.ini, and it has no underscore, which
// a register id may not contain.
const QString KassenId = QStringLiteral("KASSE-01");

// VYX_SCHEMA_DIR comes from the build. A file that cannot be read gives an empty text, so the
// database made from it would have no tables.
QString schema(const char *name)
{
    QFile file(QStringLiteral(VYX_SCHEMA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class RksvDEPATTest : public vyxtest::TempFolderTest
{
protected:
    // The company path ends in a slash because file names are appended to it directly.
    RksvDEPATTest()
    {
        gFirmenPath = env.path(QStringLiteral("Firma/"));
        QDir().mkpath(gFirmenPath);
        gSystem = platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
    }
    // Both are global and would otherwise point into a folder that no longer exists.
    ~RksvDEPATTest() override
    {
        gFirmenPath.clear();
        gSystem.reset();
    }

    QString configIni() const { return gFirmenPath + QStringLiteral("Config.ini"); }
    // Asked of RksvDEPAT itself, so the tests do not repeat its rule for the name.
    QString unitFile() const { return RksvDEPAT::SoftwareUnitFile(KassenId); }

    // A DEP of the register holding one record: the register has a chain.
    void depWithRecord() const
    {
        // Without this database a first start makes a new unit, as another test here shows; with a
        // record in it a lost unit must not be replaced.
        const QString path = gFirmenPath + QStringLiteral("dbDEP_") + KassenId + QStringLiteral(".mdb");
        ado::createDatabase(path, schema("dep.sql"));
        auto connection = std::make_shared<ado::Connection>(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
        connection->Open();
        connection->Execute(QStringLiteral("INSERT INTO tbDEP (RSVK_KassenID, RSVK_BelegNr, RSVK_BelegTyp) "
                                           "VALUES (?, 1, 'SB')"),
                            {KassenId});
        connection->Close();
    }

    // A unit whose steps the test scripts, around the register's software unit.
    std::unique_ptr<RksvDEPAT> scriptedUnit(ScriptedSignatureUnit **scripted)
    {
        // The function runs when the unit is needed, not here, so the caller's pointer is set only
        // after Initialize and has to outlive that call. RksvDEPAT owns the unit; the pointer is
        // valid just as long as the returned object lives.
        auto unit = std::make_unique<RksvDEPAT>([scripted](const QString &kassenId) {
            QString failure;
            auto inner = RksvDEPAT::RegisterSoftwareUnit(kassenId, true, &failure);
            auto made = std::make_unique<ScriptedSignatureUnit>(std::move(inner));
            *scripted = made.get();
            return made;
        });
        unit->setKassenID(KassenId);
        return unit;
    }
};

} // namespace

TEST_F(RksvDEPATTest, InitializeRunsTheFourStepsAndNamesTheFirstFailure)
{
    // An empty step with code 0 is the run in which nothing fails. In the others the named step
    // returns the code, and asked lists the steps up to and including it, since the first failure
    // ends the start.
    struct Case
    {
        const char *step;
        int code;
        const char *message; // empty: no text
        QStringList asked;
    };
    // The full order of a start. The shorter lists are its beginnings, for example mid(0, 2) for a
    // failure in Initialize.
    const QStringList all = {"CheckSoftware", "Initialize", "CheckCard", "LoadInfo"};
    const QStringList toInit = all.mid(0, 2);
    const QStringList toCard = all.mid(0, 3);
    // Each step has its own prefix in the message, and the same code means something else in each
    // step. Some codes fail without any text, such as 1 from CheckSoftware, 7 from Initialize and
    // 9 from LoadInfo. An exception counts as a failure too, and its own text follows the prefix.
    const Case cases[] = {
        {"", 0, "", all},
        {"CheckSoftware", 1, "", {"CheckSoftware"}},
        {"CheckSoftware", 2, "DEPAT.CheckSoftware() - Registry Einträge des a.sign Client fehlen.", {"CheckSoftware"}},
        {"CheckSoftware", 3,
         "DEPAT.CheckSoftware() - a.sign Client Version ist nicht ausreichend. Bitte aktualisieren Sie die benötigte "
         "a.sign Client Software.",
         {"CheckSoftware"}},
        {"CheckSoftware", 4, "DEPAT.CheckSoftware() - a.sign Client konnte nicht geladen werden.", {"CheckSoftware"}},
        {"CheckSoftware", 5, "DEPAT.CheckSoftware() - a.sign Client - Allgemeiner Fehler.", {"CheckSoftware"}},
        {"CheckSoftware", ScriptedSignatureUnit::Throws, "DEPAT.CheckSoftware() - Der Kartenleser antwortet nicht.",
         {"CheckSoftware"}},
        {"Initialize", 1, "DEPAT.InitObject() - a.sign Client konnte nicht geladen werden.", toInit},
        {"Initialize", 2, "DEPAT.InitObject() - a.sign Client DLL ist falsch oder Funktione fehlen.", toInit},
        {"Initialize", 3,
         "DEPAT.InitObject() - a.sign Client kann nicht initialisiert werden oder wurde schon initialisiert.", toInit},
        {"Initialize", 7, "", toInit},
        {"Initialize", ScriptedSignatureUnit::Throws, "DEPAT.InitObject() - Der Kartenleser antwortet nicht.", toInit},
        {"CheckCard", 1, "DEPAT.CheckKarte() - Es wurde keine aktivierte RKSV Chip Karte gefunden.", toCard},
        {"CheckCard", 2, "DEPAT.CheckKarte() - Es wurde keine RKSV Chip Karte in den Kartenleser eingelegt.", toCard},
        {"CheckCard", ScriptedSignatureUnit::Throws, "DEPAT.CheckKarte() - Der Kartenleser antwortet nicht.", toCard},
        {"LoadInfo", 1, "DEPAT.LoadInfo() - a.sign Client nicht initialisiert.", all},
        {"LoadInfo", 2, "DEPAT.LoadInfo() - Fehler im a.sign Client.", all},
        {"LoadInfo", 9, "", all},
        {"LoadInfo", ScriptedSignatureUnit::Throws, "DEPAT.LoadInfo() - Der Kartenleser antwortet nicht.", all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.code));
        ScriptedSignatureUnit *scripted = nullptr;
        RksvDEPAT unit([&scripted, &c](const QString &kassenId) {
            QString failure;
            auto made = std::make_unique<ScriptedSignatureUnit>(RksvDEPAT::RegisterSoftwareUnit(kassenId, true, &failure));
            // With no step named nothing is scripted, and the software unit inside has to pass all
            // four steps on its own.
            if (*c.step)
                made->script(QString::fromLatin1(c.step), c.code);
            scripted = made.get();
            return made;
        });
        unit.setKassenID(KassenId);
        EXPECT_EQ(unit.Initialize(), c.code == 0);
        EXPECT_EQ(unit.ErrorMessage(), QString::fromUtf8(c.message));
        // Would stay null if the function that makes the unit was not called, and the log is read
        // through it next.
        ASSERT_NE(scripted, nullptr);
        EXPECT_EQ(scripted->log(), c.asked);
    }
}

TEST_F(RksvDEPATTest, CheckKarteLaterKeepsAnEarlierTextForAnUnknownCode)
{
    ScriptedSignatureUnit *scripted = nullptr;
    auto unit = scriptedUnit(&scripted);
    // Has to come first, because the scripted pointer is set only during the start.
    ASSERT_TRUE(unit->Initialize());
    EXPECT_TRUE(unit->CheckKarte());

    // The code is changed on the running unit, as if the card was pulled out after a good start.
    scripted->script(QStringLiteral("CheckCard"), 2);
    EXPECT_FALSE(unit->CheckKarte());
    const QString pulled = QStringLiteral("DEPAT.CheckKarte() - Es wurde keine RKSV Chip Karte in den Kartenleser eingelegt.");
    EXPECT_EQ(unit->ErrorMessage(), pulled);
    // Code 4 has no text of its own. The check still fails, but the message of the earlier failure
    // stays, whereas a fresh object would have an empty one.
    scripted->script(QStringLiteral("CheckCard"), 4);
    EXPECT_FALSE(unit->CheckKarte());
    EXPECT_EQ(unit->ErrorMessage(), pulled);
}

TEST_F(RksvDEPATTest, FirstStartMakesTheRegistersSoftwareUnitAndLaterStartsUseIt)
{
    QString serial;
    {
        // The block ends the first object before the second start, so that one has to get
        // everything from the files.
        RksvDEPAT unit;
        unit.setKassenID(KassenId);
        ASSERT_TRUE(unit.Initialize()) << unit.ErrorMessage().toStdString();
        ASSERT_TRUE(QFileInfo::exists(unitFile()));
        serial = unit.GetSerialNumber();
        EXPECT_FALSE(serial.isEmpty());
        EXPECT_TRUE(unit.GetAnbieter().contains(QStringLiteral("AT0")));
        EXPECT_EQ(unit.Unit()->ZdaId(), QStringLiteral("AT0"));
    }
    // The unit's password lies in Config.ini under the register's id, and only in protected form.
    const QString stored = ReadProfile(QStringLiteral("RKSV"), QStringLiteral("Signatur_KASSE-01"), configIni());
    EXPECT_TRUE(InstallationSecret::IsProtected(stored));
    // Opens the file without RksvDEPAT. Code 0 shows that the stored password, once revealed,
    // belongs to this very file.
    SoftwareSignatureUnit direct(unitFile(), InstallationSecret::Reveal(stored));
    EXPECT_EQ(direct.CheckCard(), 0);

    RksvDEPAT again;
    again.setKassenID(KassenId);
    ASSERT_TRUE(again.Initialize()) << again.ErrorMessage().toStdString();
    EXPECT_EQ(again.GetSerialNumber(), serial);
    // The same serial number and an unchanged entry show that the second start made no new unit
    // and wrote no new password.
    EXPECT_EQ(ReadProfile(QStringLiteral("RKSV"), QStringLiteral("Signatur_KASSE-01"), configIni()), stored);
}

// A second cashier account of the shop whose files the first one made for itself alone: the
// installation key or the signature unit that it cannot read is named with the system's
// reason, not taken for a missing card.
TEST_F(RksvDEPATTest, AKeyOrUnitTheAccountCannotReadIsNamedWithTheReason)
{
    // Changing the owner of files and acting as another user both need root, so the test is
    // skipped for other accounts.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another account";
    {
        // A first start makes the installation key and the unit, which the rounds below then lock
        // in turn.
        RksvDEPAT unit;
        unit.setKassenID(KassenId);
        ASSERT_TRUE(unit.Initialize()) << unit.ErrorMessage().toStdString();
    }
    const QString key = InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    const vyxtest::PassableFolders passable(env.root());
    // The folders that lead to both open to the other account as the shop's shared folder is:
    // the data root the test made is its account's alone, and only the files are to decide.
    for (const QString &file : {key, unitFile()}) {
        // Walks from the file's folder up to the test's root, leaving the root itself out. Each
        // parent path is shorter than the one before, so comparing lengths ends the loop.
        for (QString folder = QFileInfo(file).absolutePath(); folder.size() > env.root().size();
             folder = QFileInfo(folder).absolutePath())
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0) << folder.toStdString();
    }
    // The other account below is 64102 in group 64100. The file's group is the same, but mode 0600
    // gives a group nothing, so reading fails.
    const vyxtest::FileOwnership owner{64101, 64100, 0600};
    const struct
    {
        QString file;
        QString message;
    } cases[] = {
        {key, QStringLiteral("Die Schlüsseldatei '%1' kann nicht gelesen werden: Keine Berechtigung (Permission denied).")},
        {unitFile(), QStringLiteral("Die Datei '%1' der Signatureinheit kann nicht gelesen werden: Keine Berechtigung "
                                    "(Permission denied).")},
    };
    // Both the group's, as the first account makes them in the shop's shared folder; then the
    // one under test its maker's alone, as an older build made it.
    const vyxtest::FileOwnership shared{0, 64100, 0660};
    // Each round opens both files to the group first and then locks one, so the message can only
    // stem from the file under test.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(vyxtest::setOwnership(key, shared));
        ASSERT_TRUE(vyxtest::setOwnership(unitFile(), shared));
        ASSERT_TRUE(vyxtest::setOwnership(c.file, owner));
        {
            // Lasts to the end of the block, so the ownership is read and changed again as root
            // afterwards.
            const vyxtest::ActingAs other(64102, 64100, {64100});
            ASSERT_TRUE(other.isActive());
            RksvDEPAT unit;
            unit.setKassenID(KassenId);
            EXPECT_FALSE(unit.Initialize());
            // The prefix is that of Initialize itself, not of one of its four steps.
            EXPECT_EQ(unit.ErrorMessage(), QStringLiteral("DEPAT.Initialize() - ") + c.message.arg(c.file));
        }
        EXPECT_EQ(vyxtest::ownershipOf(c.file), owner) << "the file it could not read stays as it was";
    }
    // Readable by the group, the other account's register starts.
    ASSERT_TRUE(vyxtest::setOwnership(key, shared));
    ASSERT_TRUE(vyxtest::setOwnership(unitFile(), shared));
    const vyxtest::ActingAs other(64102, 64100, {64100});
    RksvDEPAT unit;
    unit.setKassenID(KassenId);
    EXPECT_TRUE(unit.Initialize()) << unit.ErrorMessage().toStdString();
}

// A FIFO put under the unit's name (or a link to a unit elsewhere): the register's start does not
// wait on it, holding the company's databases, but names it at once and leaves it where it is.
TEST_F(RksvDEPATTest, AUnitThatIsNoPlainFileIsNamedAtOnce)
{
    {
        // A real unit is made first, so the link below leads to a good file with a fitting
        // password and can only be refused for being a link.
        RksvDEPAT unit;
        unit.setKassenID(KassenId);
        ASSERT_TRUE(unit.Initialize()) << unit.ErrorMessage().toStdString();
    }
    const QString elsewhere = env.path(QStringLiteral("anderswo.p12"));
    ASSERT_TRUE(QFile::copy(unitFile(), elsewhere));
    const struct
    {
        const char *what;
        // Puts the object under the unit's name and tells whether that worked, so a failed
        // preparation is not taken for a result.
        std::function<bool()> plant;
        QString message;
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(unitFile()).constData(), 0600) == 0; },
         QStringLiteral("Die Datei '%1' der Signatureinheit ist keine gewöhnliche Datei und wird daher nicht verwendet.")},
        {"link", [&] { return QFile::link(elsewhere, unitFile()); },
         QStringLiteral("Die Datei '%1' der Signatureinheit kann nicht gelesen werden: sie ist eine Verknüpfung.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the unit or what the round before put there. Removing a link leaves the file
        // it leads to, so the copy stays.
        ASSERT_TRUE(QFile::remove(unitFile()));
        ASSERT_TRUE(c.plant());
        // In a process of its own: a start that waited would meet the alarm instead of hanging the suite.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child's alarm ends it after 30 seconds if the start blocks. It then dies by a
        // signal, so the check of a normal exit with code 0 fails in the parent.
        if (child == 0) {
            ::alarm(30);
            RksvDEPAT unit;
            unit.setKassenID(KassenId);
            // A failed expectation in the child would not reach the parent, so the verdict travels
            // as the exit code and the message goes to stderr. Leaving through _exit also skips
            // the clean-up of the fixture, whose folder the parent still uses.
            const bool refused = !unit.Initialize()
                                 && unit.ErrorMessage() == QStringLiteral("DEPAT.Initialize() - ") + c.message.arg(unitFile());
            if (!refused)
                std::fprintf(stderr, "%s\n", unit.ErrorMessage().toUtf8().constData());
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // lstat looks at the link itself; stat would follow it and report the plain file behind
        // it.
        struct stat planted{};
        ASSERT_EQ(::lstat(QFile::encodeName(unitFile()).constData(), &planted), 0) << "left where it is";
        EXPECT_EQ(S_ISFIFO(planted.st_mode) || S_ISLNK(planted.st_mode), true);
    }
}

TEST_F(RksvDEPATTest, NoNewUnitInsideAChain)
{
    struct Case
    {
        const char *name;
        // Runs after the old unit file was removed. The case of the lost file therefore has
        // nothing to arrange.
        std::function<void(const QString &unitFile)> arrange;
        const char *message;
    };
    const Case cases[] = {
        // The unit's own reason, naming its file, not a card reader's.
        {"unit file lost", [](const QString &) {}, "DEPAT.CheckKarte() - Die Datei '%1' der Signatureinheit fehlt."},
        {"unit file damaged",
         [](const QString &unitFile) {
             QFile file(unitFile);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("damaged");
         },
         "DEPAT.CheckKarte() - Die Datei '%1' der Signatureinheit ist beschädigt oder passt nicht zum gespeicherten "
         "Kennwort."},
        {"password lost",
         [](const QString &unitFile) {
             // Makes an intact unit with a password the register has not stored. Create returns an
             // empty text on success.
             ASSERT_EQ(SoftwareSignatureUnit::Create(unitFile, QStringLiteral("anders"), KassenId), QString());
         },
         "DEPAT.CheckKarte() - Die Datei '%1' der Signatureinheit ist beschädigt oder passt nicht zum gespeicherten "
         "Kennwort."},
    };
    // Once is enough, as the rounds only touch the unit file.
    depWithRecord();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(unitFile());
        c.arrange(unitFile());
        // Remembered before the start: a lost file must not come back as a new unit, and a damaged
        // or foreign one must not be removed.
        const bool existed = QFileInfo::exists(unitFile());
        RksvDEPAT unit;
        unit.setKassenID(KassenId);
        EXPECT_FALSE(unit.Initialize());
        EXPECT_EQ(unit.ErrorMessage(), QString::fromUtf8(c.message).arg(unitFile()));
        EXPECT_EQ(QFileInfo::exists(unitFile()), existed);
    }
}

TEST_F(RksvDEPATTest, ARegisterIdWithTheFieldSeparatorIsRefused)
{
    // The second id is empty and is refused with the same opening words as the one with the
    // underscore.
    for (const QString &id : {QStringLiteral("KASSE_01"), QString()}) {
        SCOPED_TRACE(id.toStdString());
        RksvDEPAT unit;
        unit.setKassenID(id);
        EXPECT_FALSE(unit.Initialize());
        EXPECT_TRUE(unit.ErrorMessage().startsWith(QStringLiteral("DEPAT.Initialize() - Die RKSV-KassenID")));
        // The refusal comes before a unit file is made, so the folder holds none.
        EXPECT_TRUE(QDir(gFirmenPath).entryList({QStringLiteral("*.p12")}).isEmpty());
        // Without a started unit there is no serial number to return, and the call throws instead
        // of giving an empty text.
        EXPECT_THROW(unit.GetSerialNumber(), platform::Error);
    }
}

TEST_F(RksvDEPATTest, TheKeyIsOnlyWhatWasHandedIn)
{
    RksvDEPAT unit;
    // The key is read before and after the checksum, to show that neither call makes one up. That
    // Config.ini does not exist afterwards shows that nothing was stored either.
    EXPECT_EQ(unit.GetAesKey(), QString());
    EXPECT_EQ(unit.GetAESKeyCheckSum(), QString());
    EXPECT_EQ(unit.GetAesKey(), QString());
    EXPECT_FALSE(QFileInfo::exists(configIni()));

    const QString key = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    // No register id and no start are needed for this; the key and its checksum work on the object
    // alone.
    unit.SetAesKey(key);
    EXPECT_EQ(unit.GetAesKey(), key);
    EXPECT_EQ(unit.GetAESKeyCheckSum(), QStringLiteral("kF8o"));
}

TEST_F(RksvDEPATTest, TimeStampIsLocalWithoutZone)
{
    RksvDEPAT unit;
    // Single digits are padded with zeros, so 5 January at 7:08:09 becomes "2026-01-05T07:08:09".
    EXPECT_EQ(unit.GetDateTime(QDate(2026, 1, 5), QTime(7, 8, 9)), QStringLiteral("2026-01-05T07:08:09"));
    // The last second of the year would show a shift to another time zone as a changed date.
    EXPECT_EQ(unit.GetDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), QStringLiteral("2025-12-31T23:59:59"));
}

TEST_F(RksvDEPATTest, TheUnitIsFinalizedOnceAtTheEnd)
{
    ScriptedSignatureUnit *scripted = nullptr;
    std::shared_ptr<const QStringList> log;
    {
        auto unit = scriptedUnit(&scripted);
        ASSERT_TRUE(unit->Initialize());
        // The scripted pointer dangles once the block ends, so the log is held by shared ownership
        // to be read after that.
        log = scripted->sharedLog();
        EXPECT_FALSE(log->contains(QStringLiteral("Finalize")));
    }
    // Exactly one entry: the end of the object finalizes the unit, and nothing on the way out does
    // it again.
    EXPECT_EQ(log->count(QStringLiteral("Finalize")), 1);
}
