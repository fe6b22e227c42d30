// What the program makes in a data root: in one that the shop's accounts share through their
// group (root:shop, 2770) every file and folder is the group's too, secrets and archives
// included but never others'; in one of a single account everything is the owner's alone,
// whatever the umask. Each kind made the way the program makes it, and none of them opens for
// an account of another group.
#include "StartupFixture.h"

#include "common/Globals.h"
#include "common/PictureFile.h"
#include "rksv/DEPAblage.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyDatabases.h"
#include "startup/CompanyFolders.h"
#include "startup/ProfileAccess.h"

#include <AtomicFile.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Folders.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <SoftwareSignatureUnit.h>
#include <SpecialFolders.h>

#include "FileOwnership.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>

#include <map>
#include <tuple>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace startuptest;
using namespace mdlDezuzorurodu50;

namespace {

constexpr gid_t Shop = 64100;
// An account of the machine outside the shop, in a group of its own.
constexpr uid_t Outsider = 64200;
constexpr gid_t OutsiderGroup = 64201;

enum class Kind { Folder, File, Secret, Archive };

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return "folder";
    case Kind::File:
        return "file";
    case Kind::Secret:
        return "secret";
    case Kind::Archive:
        return "archive";
    }
    return "?";
}

// What each kind gets, under any umask, in a folder of one account and in one the group shares.
mode_t expected(Kind kind, bool shared)
{
    switch (kind) {
    case Kind::Folder:
        return shared ? 02770 : 0700;
    case Kind::File:
        return shared ? 0660 : 0600;
    case Kind::Secret:
    case Kind::Archive:
        return shared ? 0660 : 0600;
    }
    return 0;
}

// Whether the outsider can open path (list a folder; read or write a file), the folders that
// lead to it made passable for the moment, so that only path's own mode decides. Needs root.
bool outsiderOpens(const QString &path)
{
    const vyxtest::PassableFolders passable(QFileInfo(path).absolutePath());
    const vyxtest::ActingAs outsider(Outsider, OutsiderGroup, {OutsiderGroup});
    if (!outsider.isActive()) {
        ADD_FAILURE() << "cannot act as another account";
        return true;
    }
    const QByteArray native = QFile::encodeName(path);
    if (QFileInfo(path).isDir()) {
        DIR *listing = ::opendir(native.constData());
        if (listing)
            ::closedir(listing);
        return listing != nullptr;
    }
    for (const int flags : {O_RDONLY, O_WRONLY}) {
        const int fd = ::open(native.constData(), flags | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

class SharedFoldersTest : public StartupTest, public ::testing::WithParamInterface<std::tuple<bool, mode_t>>
{
protected:
    SharedFoldersTest() : m_umask(::umask(std::get<1>(GetParam()))) {}
    ~SharedFoldersTest() override
    {
        ::umask(m_umask);
        qputenv(platform::win::EnvironmentNames::CommonAppData, QFile::encodeName(env.commonAppData()));
    }

    // Everything the program makes in a data root below base: the data root itself, a company
    // from its templates with its folders, settings, databases (and their -wal, -shm and lock
    // files while open), stock-taking database, DEP, exports, the installation key, a signature
    // unit, a registration file, the backup and settings archives. Kind of each, by path below
    // base.
    std::map<QString, Kind> makeEverything(const QString &base)
    {
        std::map<QString, Kind> made;
        qputenv(platform::win::EnvironmentNames::CommonAppData, QFile::encodeName(base));
        const QString root = InstallationSettings::DataRoot();
        const auto relative = [&base](const QString &path) { return QDir(base).relativeFilePath(path); };
        EXPECT_TRUE(platform::file::MakeFolder(root));
        made[relative(QFileInfo(root).absolutePath())] = Kind::Folder; // "Vyx Group"
        made[relative(root)] = Kind::Folder;

        gBasePath = root;
        gFirmenPath = root + QStringLiteral("Laden/");
        gDatabasePath = root + QStringLiteral("Firmen/Laden/");
        EXPECT_TRUE(CompanyArchives::UnpackInto(gAppPath + QStringLiteral("DefConfig.zip"), gFirmenPath, {}));
        EXPECT_TRUE(CompanyArchives::UnpackInto(gAppPath + QStringLiteral("DefDB.zip"), gDatabasePath, {}));
        made[relative(gFirmenPath)] = Kind::Folder;
        made[relative(root + QStringLiteral("Firmen"))] = Kind::Folder;
        made[relative(gDatabasePath)] = Kind::Folder;
        for (const char *file : {"Config.ini", "OposConfig.ini", "Settings.mdb", "Order.mdb"})
            made[relative(gFirmenPath + QLatin1String(file))] = Kind::File;
        made[relative(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"))] = Kind::File;

        WriteProfile(QStringLiteral("GLOBAL"), QStringLiteral("DefaultFirma"), QStringLiteral("Laden"),
                     root + QStringLiteral("Firmen.ini"));
        made[QStringLiteral("Vyx Group/Vyx Group Tessaro 6.0/Firmen.ini")] = Kind::File;
        MakeFormularFolders(gDatabasePath + QStringLiteral("Formulare/"));
        made[relative(gDatabasePath + QStringLiteral("Formulare"))] = Kind::Folder;
        made[relative(gDatabasePath + QStringLiteral("Formulare/Rechnung"))] = Kind::Folder;

        gInventurPath = gDatabasePath + QStringLiteral("Inventur/");
        EXPECT_TRUE(platform::file::MakeFolder(gInventurPath));
        EXPECT_TRUE(CreateInventurDB());
        made[relative(gInventurPath)] = Kind::Folder;
        made[relative(gInventurPath + QStringLiteral("dbVyxInventur.mdb"))] = Kind::File;
        ado::createDatabase(gDatabasePath + QStringLiteral("Neu.mdb"), QStringLiteral("CREATE TABLE t (x LONG);"));
        made[relative(gDatabasePath + QStringLiteral("Neu.mdb"))] = Kind::File;

        {
            DEPAblage dep(QStringLiteral("K1"));
            EXPECT_EQ(dep.Open(), QString());
        }
        made[relative(gFirmenPath + QStringLiteral("dbDEP_K1.mdb"))] = Kind::File;

        // While open: the write-ahead log, its index and the lock file, beside each database.
        openCompanyDatabases();
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1 = 'Laden';"));
        for (const char *suffix : {"-wal", "-shm"})
            made[relative(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb") + QLatin1String(suffix))] = Kind::File;
        made[relative(gDatabasePath + QStringLiteral("dbVyxKasse50.ldb"))] = Kind::File;
        made[relative(gFirmenPath + QStringLiteral("Order.ldb"))] = Kind::File;
        const std::map<QString, Kind> whileOpen = made;
        m_seenOpen.clear();
        m_outsiderOpenedWhileOpen.clear();
        for (const auto &[path, kind] : whileOpen) {
            m_seenOpen[path] = vyxtest::ownershipOf(base + QLatin1Char('/') + path);
            if (::geteuid() == 0 && outsiderOpens(base + QLatin1Char('/') + path))
                m_outsiderOpenedWhileOpen.push_back(path);
        }
        CloseDatabases();

        EXPECT_TRUE(platform::file::WriteFileAtomically(gFirmenPath + QStringLiteral("Artikel.csv"), "EAN;Text\r\n"));
        made[relative(gFirmenPath + QStringLiteral("Artikel.csv"))] = Kind::File;
        // A picture the user chose, copied into the company's picture folder (made on the way).
        const QString chosen = env.path(QStringLiteral("Bild.png"));
        QImage(4, 4, QImage::Format_RGB32).save(chosen);
        EXPECT_EQ(TakePictureIntoFolder(gDatabasePath + QStringLiteral("PictureArtikel/"), chosen), QStringLiteral("Bild.png"));
        made[relative(gDatabasePath + QStringLiteral("PictureArtikel"))] = Kind::Folder;
        made[relative(gDatabasePath + QStringLiteral("PictureArtikel/Bild.png"))] = Kind::File;

        InstallationSecret::Protect(QStringLiteral("Kennwort"));
        made[relative(root + QLatin1String(InstallationSecret::Constants::KeyFileName))] = Kind::Secret;
        EXPECT_EQ(platform::signature::SoftwareSignatureUnit::Create(gFirmenPath + QStringLiteral("Signatur_K1.p12"),
                                                                     QStringLiteral("geheim"), QStringLiteral("K1")),
                  QString());
        made[relative(gFirmenPath + QStringLiteral("Signatur_K1.p12"))] = Kind::Secret;
        // The registration data for FinanzOnline, written as the DEP window writes it.
        EXPECT_TRUE(platform::file::WriteFileAtomically(gFirmenPath + QStringLiteral("Registrierung.txt"), "AES",
                                                        nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        made[relative(gFirmenPath + QStringLiteral("Registrierung.txt"))] = Kind::Secret;

        const QString backup = root + QStringLiteral("Laden_Backup/");
        EXPECT_TRUE(platform::file::MakeFolder(backup));
        made[relative(root + QStringLiteral("Laden_Backup"))] = Kind::Folder;
        EXPECT_TRUE(CompanyArchives::WriteDataArchive(backup + QStringLiteral("Backup_1.zip"), gDatabasePath, {}, gFirmenPath));
        EXPECT_TRUE(CompanyArchives::AddSystemFiles(backup + QStringLiteral("Konfig_PC.zip"), gFirmenPath,
                                                    QStringLiteral("*.ini"), {}));
        made[relative(backup + QStringLiteral("Backup_1.zip"))] = Kind::Archive;
        made[relative(backup + QStringLiteral("Konfig_PC.zip"))] = Kind::Archive;
        // A restore: the files unpacked into a new company folder.
        EXPECT_TRUE(CompanyArchives::UnpackInto(backup + QStringLiteral("Konfig_PC.zip"),
                                                root + QStringLiteral("Wieder/"), {}));
        made[relative(root + QStringLiteral("Wieder"))] = Kind::Folder;
        made[relative(root + QStringLiteral("Wieder/Config.ini"))] = Kind::File;
        // The company wizard's restore of the backup as a new company.
        const platform::zip::ZipStatus restored = CompanyArchives::RestoreCompany(backup + QStringLiteral("Backup_1.zip"),
                                                                       root + QStringLiteral("Firmen/Zurueck/"),
                                                                       root + QStringLiteral("Zurueck/"), {});
        EXPECT_TRUE(restored) << restored.message.toStdString();
        made[relative(root + QStringLiteral("Zurueck"))] = Kind::Folder;
        made[relative(root + QStringLiteral("Firmen/Zurueck"))] = Kind::Folder;
        made[relative(root + QStringLiteral("Zurueck/Config.ini"))] = Kind::File;
        made[relative(root + QStringLiteral("Firmen/Zurueck/dbVyxKasse50.mdb"))] = Kind::File;
        made[relative(root + QStringLiteral("Zurueck/Signatur_K1.p12"))] = Kind::Secret;
        return made;
    }

    // The folder the data root lies in: one of a single account, or one the group shares.
    // Empty when it cannot be made so.
    QString baseFolder(bool shared)
    {
        const QString base = env.path(shared ? QStringLiteral("geteilt") : QStringLiteral("privat"));
        if (!QDir().mkpath(base) || (shared && !vyxtest::setOwnership(base, {0, Shop, 02770})))
            return QString();
        return base;
    }

    std::map<QString, vyxtest::FileOwnership> m_seenOpen;
    QStringList m_outsiderOpenedWhileOpen;

private:
    mode_t m_umask;
};

TEST_P(SharedFoldersTest, EveryKindOfFileIsTheGroupsInASharedFolderAndTheOwnersElsewhere)
{
    const bool shared = std::get<0>(GetParam());
    const QString base = baseFolder(shared);
    ASSERT_FALSE(base.isEmpty());
    const std::map<QString, Kind> made = makeEverything(base);
    for (const auto &[path, kind] : made) {
        const auto seen = m_seenOpen.count(path) ? m_seenOpen.at(path) : vyxtest::ownershipOf(base + QLatin1Char('/') + path);
        EXPECT_EQ(seen.mode, expected(kind, shared))
            << kindName(kind) << " " << path.toStdString() << ": 0" << std::oct << seen.mode;
        if (shared) {
            EXPECT_EQ(seen.gid, Shop) << path.toStdString();
        }
    }
}

// The account "fremd" of the machine, of no group of the shop, opens nothing the program made,
// in a folder of one account or in one the group shares, while the databases are open or after.
TEST_P(SharedFoldersTest, AnAccountOfAnotherGroupOpensNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another account";
    const bool shared = std::get<0>(GetParam());
    const QString base = baseFolder(shared);
    ASSERT_FALSE(base.isEmpty());
    const std::map<QString, Kind> made = makeEverything(base);
    EXPECT_EQ(m_outsiderOpenedWhileOpen, QStringList());
    QStringList opened;
    for (const auto &[path, kind] : made) {
        const QString full = base + QLatin1Char('/') + path;
        if (QFileInfo::exists(full) && outsiderOpens(full))
            opened << path;
    }
    EXPECT_EQ(opened, QStringList());
}

// Everything below folder (links left alone) given owner, group and the modes an older version
// made: folders and files open to others for reading, the key too.
static void makeAsAnOlderVersionDid(const QString &folder, uid_t owner, gid_t group, bool shared)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{folder};
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        const mode_t mode = info.isDir() ? (shared ? 02775 : 0755) : (shared ? 0664 : 0644);
        ASSERT_TRUE(vyxtest::setOwnership(path, {owner, group, mode})) << path.toStdString();
    }
}

// A data root as an older version left it, open to others for reading (in a root the group
// shares: 2775, files 0664, the key 0644), started by the first cashier: after the start the
// account of another group reads neither the books (the staff's PIN hashes), the settings, the
// backups nor the key, and gets nothing of the logs the open databases make. In a root the group
// shares the group keeps its rights; a file of the other cashier's stays as it is until that
// cashier's own start, which closes it too.
TEST_P(SharedFoldersTest, AnOlderRootOpenToOthersIsClosedToThemAtTheStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    const bool shared = std::get<0>(GetParam());
    const QString base = baseFolder(shared);
    ASSERT_FALSE(base.isEmpty());
    makeEverything(base);
    const QString root = InstallationSettings::DataRoot();
    const QString company = root + QStringLiteral("Laden/");
    const QString database = root + QStringLiteral("Firmen/Laden/");
    const QString inventory = database + QStringLiteral("Inventur/dbVyxInventur.mdb");
    // Nothing of the test's own way of making it: the company starts as an older version left it.
    QFile::remove(company + QStringLiteral("Config.ini.lock"));
    gSystem->WriteProfileString("GLOBAL", "DateiRechte", QString(), company + QStringLiteral("Config.ini"));
    gSystem->WriteProfileString("PATH", "Database", database, company + QStringLiteral("Config.ini"));
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", root + QStringLiteral("Firmen.ini"));
    const vyxtest::PassableFolders passable(base);
    makeAsAnOlderVersionDid(QFileInfo(QDir::cleanPath(root)).absolutePath(), ShopAccounts::Kasse1, Shop, shared);
    const QString key = root + QLatin1String(InstallationSecret::Constants::KeyFileName);
    ASSERT_TRUE(vyxtest::setOwnership(key, {ShopAccounts::Kasse1, Shop, 0644}));
    if (shared) {
        ASSERT_TRUE(vyxtest::setOwnership(inventory, {ShopAccounts::Kasse2, Shop, 0664}));
    }

    QStringList companions;
    {
        const vyxtest::ActingAs kasse1(ShopAccounts::Kasse1, Shop, {Shop});
        ASSERT_TRUE(kasse1.isActive());
        MakeDataRootPrivate();
        ASSERT_TRUE(LoadFirmen());
        openCompanyDatabases();
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1 = 'Laden';"));
        gInventurConnection = OpenCompanyDatabase(gInventurPath, QStringLiteral("dbVyxInventur.mdb"));
        gInventurConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    }
    // The logs and their indexes the first cashier's program made, while they are open: also
    // beside the other cashier's database, which keeps its older mode for now.
    for (const QString &file : {database + QStringLiteral("dbVyxKasse50.mdb"), company + QStringLiteral("Order.mdb"),
                                inventory}) {
        for (const char *suffix : {"-wal", "-shm"}) {
            const QString companion = file + QLatin1String(suffix);
            ASSERT_TRUE(QFileInfo::exists(companion)) << companion.toStdString();
            EXPECT_EQ(vyxtest::ownershipOf(companion).mode, shared ? 0660u : 0600u) << companion.toStdString();
            EXPECT_FALSE(outsiderOpens(companion)) << companion.toStdString();
        }
    }
    CloseDatabases();
    gInventurConnection.reset();

    const QString backups = root + QStringLiteral("Laden_Backup/");
    const struct
    {
        QString path;
        mode_t mode; // in a root of one account; in one the group shares the group's rights stay
    } closed[] = {
        {root, 0700},
        {key, 0600},
        {root + QStringLiteral("Firmen.ini"), 0600},
        {company, 0700},
        {company + QStringLiteral("Config.ini"), 0600},
        {company + QStringLiteral("Settings.mdb"), 0600},
        {company + QStringLiteral("Order.mdb"), 0600},
        {database + QStringLiteral("dbVyxKasse50.mdb"), 0600},
        {backups, 0700},
        {backups + QStringLiteral("Backup_1.zip"), 0600},
        {backups + QStringLiteral("Konfig_PC.zip"), 0600},
    };
    for (const auto &c : closed) {
        const mode_t expectedMode = !shared ? c.mode : c.path == key ? 0640 : c.mode == 0700 ? 02770 : 0660;
        EXPECT_EQ(vyxtest::ownershipOf(c.path).mode, expectedMode) << c.path.toStdString();
        EXPECT_FALSE(outsiderOpens(c.path)) << c.path.toStdString();
    }
    if (!shared)
        return;
    // The other cashier's file: not this account's to change, so the company's files are not yet
    // all closed; that cashier's start closes it.
    EXPECT_EQ(vyxtest::ownershipOf(inventory).mode, 0664u);
    EXPECT_NE(ReadProfile("GLOBAL", "DateiRechte", company + QStringLiteral("Config.ini")), QStringLiteral("privat"));
    {
        const vyxtest::ActingAs kasse2(ShopAccounts::Kasse2, Shop, {Shop});
        ASSERT_TRUE(kasse2.isActive());
        MakeDataRootPrivate();
        ASSERT_TRUE(LoadFirmen());
    }
    EXPECT_EQ(vyxtest::ownershipOf(inventory).mode, 0660u);
    EXPECT_FALSE(outsiderOpens(inventory));
    EXPECT_EQ(ReadProfile("GLOBAL", "DateiRechte", company + QStringLiteral("Config.ini")), QStringLiteral("privat"));
}

INSTANTIATE_TEST_SUITE_P(Folders, SharedFoldersTest, ::testing::Combine(::testing::Bool(), ::testing::Values(022, 002)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, mode_t>> &info) {
                             return std::string(std::get<0>(info.param) ? "SharedByTheGroup" : "OfOneAccount")
                                    + (std::get<1>(info.param) == 022 ? "Umask022" : "Umask002");
                         });

} // namespace
