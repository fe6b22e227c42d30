// One shop PC, a data root shared by the group of the shop's cashier accounts (root:shop 2770,
// umask 022): the company that one account made opens and books for the other, each station a
// process of its own running as its account, and an Austrian register signs on one chain
// whichever account works it.
#include "FirmaFixture.h"
#include "RksvReadyUnit.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "rksv/DEPAblage.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>
#include <GermanFormat.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include "FileOwnership.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTime>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Kasse1 = 64101;
constexpr uid_t Kasse2 = 64102;
constexpr gid_t Shop = 64100;

const QString KassenId = QStringLiteral("KASSE-LADEN");
const QString Key = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

// A cash sale of the register, signed in its transaction and moved into the DEP; its BuchungID.
qint32 signedSale(RksvDEPAT &unit, const char *brutto)
{
    ado::TransactionGuard guard(*gConnection);
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, Maschine, ZahlArt) "
                                        "VALUES (0, 'BN', ?, ?, ?, 'BAR')"),
                         {QDate::currentDate(), QTime::currentTime(), KassenId});
    const qint32 id = gConnection->Execute(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung"))->Fields(0).Value().toInt();
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, GesamtPreisBrutto) "
                                        "VALUES (?, '4711', 20, ?)"),
                         {id, *GermanFormat::parseCurrency(QString::fromLatin1(brutto))});
    const QString answer = unit.CreateBelegFromBuchung(id, false, QString(), QString());
    if (!answer.isEmpty())
        throw std::runtime_error("signing: " + answer.toStdString());
    guard.commit();
    unit.MoveOutbox();
    return id;
}

// The station's part: the register's unit readied as a start does, then a signed sale.
const bool modeAdded = firmatest::AddStationMode(QStringLiteral("shared-signed-sale"), [](int) {
    try {
        const std::shared_ptr<RksvDEPAT> unit = rksvtest::ReadyUnit(KassenId, Key);
        if (!unit->DEPIsOpen())
            throw std::runtime_error("DEP: " + unit->DEPFailure().toStdString());
        firmatest::StationSay("SIGNED " + QByteArray::number(signedSale(*unit, "2,40")));
    } catch (const std::exception &e) {
        firmatest::StationSay(QByteArray("FAILED ") + e.what());
    }
});

// The station's part for a kill: the company's databases open as the register holds them, a
// booking begun and left open until the process is killed.
const bool holdAdded = firmatest::AddStationMode(QStringLiteral("shared-hold"), [](int) {
    gSettingsConnection = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath, QStringLiteral("Settings.mdb"));
    gOrderConnection = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath, QStringLiteral("Order.mdb"));
    gConnection->BeginTrans();
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp) VALUES (99, 'BN');"));
    firmatest::StationSay("HOLDING");
    vyxtest::WaitForInputToClose();
});

class SharedCompanyTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as the shop's accounts";
        ASSERT_TRUE(modeAdded);
        m_umask = ::umask(022);
        passable = std::make_unique<vyxtest::PassableFolders>(env.root());
        // The data root, as the shop sets it up: the group's folder with the set-group-ID bit.
        for (const QString &folder : {env.commonAppData(), env.commonAppData() + QStringLiteral("/Vyx Group"),
                                      InstallationSettings::DataRoot()})
            ASSERT_TRUE(vyxtest::setOwnership(folder, {0, Shop, 02770})) << folder.toStdString();
        // The first cashier makes the company.
        const vyxtest::ActingAs kasse1(Kasse1, Shop, {Shop});
        ASSERT_TRUE(kasse1.isActive());
        FirmaTest::SetUp();
    }

    void TearDown() override
    {
        if (::geteuid() != 0)
            return;
        FirmaTest::TearDown();
        ::umask(m_umask);
    }

    // A station on the company as the account; its output once it ended.
    QByteArray station(uid_t account, const QString &mode, int count = 0)
    {
        firmatest::StationProcess process;
        process.setAccount(account, Shop);
        process.start(mode, count);
        EXPECT_TRUE(process.finish()) << mode.toStdString() << " as " << account << ": "
                                      << process.output().toStdString();
        return process.output();
    }

    // Every file and folder of the company: the group's, as the folder is.
    void expectTheGroups(const QStringList &files)
    {
        for (const QString &file : files) {
            const vyxtest::FileOwnership seen = vyxtest::ownershipOf(file);
            EXPECT_EQ(seen.gid, Shop) << file.toStdString();
            EXPECT_EQ(seen.mode, QFileInfo(file).isDir() ? mode_t(02770) : mode_t(0660))
                << file.toStdString() << ": 0" << std::oct << seen.mode;
        }
    }

    std::unique_ptr<vyxtest::PassableFolders> passable;

private:
    mode_t m_umask = 022;
};

TEST_F(SharedCompanyTest, TheCompanyOneAccountMadeBooksForBothAccounts)
{
    mdlDezuzorurodu50::CloseDatabases();
    EXPECT_TRUE(station(Kasse1, QStringLiteral("numbers"), 2).contains("BOOKED 4"));
    EXPECT_TRUE(station(Kasse2, QStringLiteral("numbers"), 2).contains("BOOKED 4"));
    EXPECT_TRUE(station(Kasse1, QStringLiteral("numbers"), 1).contains("BOOKED 2"));
    openCompanyDatabases();
    EXPECT_EQ(vyxtest::firstValue(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")), QStringLiteral("10"));
    EXPECT_EQ(vyxtest::ownershipOf(gFirmenPath + QStringLiteral("Config.ini")).uid, Kasse1);
    expectTheGroups({gFirmenPath, gDatabasePath, gFirmenPath + QStringLiteral("Config.ini"),
                     gFirmenPath + QStringLiteral("Settings.mdb"), gFirmenPath + QStringLiteral("Order.mdb"),
                     gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")});
}

// The second cashier's program killed with the company open (its lock files and write-ahead
// log left behind, its own): the first cashier opens the company and books.
TEST_F(SharedCompanyTest, ACompanyTheOtherAccountsKilledProgramHeldOpensAndBooks)
{
    ASSERT_TRUE(holdAdded);
    mdlDezuzorurodu50::CloseDatabases();
    {
        firmatest::StationProcess holder;
        holder.setAccount(Kasse2, Shop);
        holder.start(QStringLiteral("shared-hold"));
        ASSERT_TRUE(holder.waitFor("HOLDING")) << holder.output().toStdString();
        holder.kill();
    }
    for (const QString &lock : {gFirmenPath + QStringLiteral("Settings.ldb"), gFirmenPath + QStringLiteral("Order.ldb"),
                                gDatabasePath + QStringLiteral("dbVyxKasse50.ldb")})
        EXPECT_EQ(vyxtest::ownershipOf(lock), (vyxtest::FileOwnership{Kasse2, Shop, 0660})) << lock.toStdString();
    EXPECT_TRUE(station(Kasse1, QStringLiteral("numbers"), 1).contains("BOOKED 2"));
    openCompanyDatabases();
    EXPECT_EQ(vyxtest::firstValue(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")), QStringLiteral("2"))
        << "the killed booking is gone, the new ones are there";
}

TEST_F(SharedCompanyTest, AnAustrianRegisterSignsOnOneChainForBothAccounts)
{
    {
        // The first cashier's start: the register's unit, key and DEP made, the start receipt signed.
        const vyxtest::ActingAs kasse1(Kasse1, Shop, {Shop});
        const std::shared_ptr<RksvDEPAT> unit = rksvtest::ReadyUnit(KassenId, Key);
        ASSERT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
        ASSERT_EQ(unit->CreateStartBeleg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                         QStringLiteral("00:00:01")),
                  QString());
    }
    mdlDezuzorurodu50::CloseDatabases();
    const QByteArray first = station(Kasse1, QStringLiteral("shared-signed-sale"));
    const QByteArray second = station(Kasse2, QStringLiteral("shared-signed-sale"));
    const QByteArray third = station(Kasse1, QStringLiteral("shared-signed-sale"));
    for (const QByteArray *output : {&first, &second, &third})
        EXPECT_TRUE(output->contains("SIGNED ")) << output->toStdString();

    openCompanyDatabases();
    const std::shared_ptr<RksvDEPAT> unit = rksvtest::ReadyUnit(KassenId, Key);
    ASSERT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
    const QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 4) << "the start receipt and one sale of each station";
    for (qsizetype i = 1; i < records.size(); ++i)
        EXPECT_EQ(records[i].RsvkBelegNr, records[i - 1].RsvkBelegNr + 1);
    EXPECT_EQ(unit->UmsatzZaehler(), 3 * 240);
    const QString root = InstallationSettings::DataRoot();
    expectTheGroups({root + QLatin1String(InstallationSecret::Constants::KeyFileName),
                     RksvDEPAT::SoftwareUnitFile(KassenId), gFirmenPath + DEPAblage::FileName(KassenId),
                     gFirmenPath + QStringLiteral("Config.ini")});
}

} // namespace
