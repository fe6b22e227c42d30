// A signed sale of an Austrian register killed in a second station after each of its
// statements, the move of its records into the DEP included. Opened again as the next start
// opens it, the booking and its signed record are both there or both absent, the DEP opens
// with its chain intact and nothing left in the outbox, and every database is sound.
#include "KillFixture.h"

#include "RksvVerifier.h"
#include "ModalDriver.h"
#include "StationProcess.h"

#include "RksvReadyUnit.h"
#include "RksvSaleLine.h"
#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "rksv/DEPAblage.h"
#include "rksv/RksvDEPAT.h"
#include "startup/CompanyDatabases.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Currency.h>
#include <Recordset.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

const QString KassenId = QStringLiteral("KASSE-KILL");
const QString Key = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
const QString LoopArtikel = QStringLiteral("4001");

std::shared_ptr<RksvDEPAT> readyUnit()
{
    return rksvtest::ReadyUnit(KassenId, Key);
}

// The installation key the test's company protects its unit password with, handed to the
// station, whose test program has a data root of its own.
constexpr const char *KeyVariable = "VYX_RKSV_KILL_INSTALLATION_KEY";

QString installationKey()
{
    return InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
}

void typeAndConfirm(QWidget *dialog, const char *field, const QString &text)
{
    vyxtest::control<platform::ui::CaptionEdit>(dialog, QString::fromLatin1(field))->setText(text);
    vyxtest::click(dialog, QStringLiteral("cmdOK"));
}

// A register command of the station with the register's unit ready as a start makes it; the
// posted move into the DEP runs before the station ends.
void runSigned(int k, const std::function<void(registertest::KasseDouble &)> &command)
{
    QDir().mkpath(InstallationSettings::DataRoot());
    QFile::remove(installationKey());
    if (!QFile::copy(qEnvironmentVariable(KeyVariable), installationKey()))
        throw std::runtime_error("cannot take over the installation key");
    const std::shared_ptr<RksvDEPAT> unit = readyUnit();
    if (!unit->DEPIsOpen())
        throw std::runtime_error("DEP: " + unit->DEPFailure().toStdString());
    unit->setActive(true);
    gRKSVActive = true;
    gDEPAT = unit;
    mdlDezuzorurodu50::SetBuchungSignatur(unit);
    registertest::RunKilledCommand(k, [&command](registertest::KasseDouble &kasse) {
        command(kasse);
        QCoreApplication::processEvents();
    });
    mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
    gDEPAT.reset();
}

// The signed cash sale; the cancellation of the journal's receipt with a reason; invoice 10
// paid in cash.
const bool modeAdded =
    firmatest::AddStationMode(QStringLiteral("kill-rksv-sale"), [](int k) { runSigned(k, registertest::BarZahlen); })
    && firmatest::AddStationMode(QStringLiteral("kill-rksv-storno"), [](int k) {
           runSigned(k, [](registertest::KasseDouble &kasse) {
               vyxtest::whenModalOpens(
                   [](QWidget *dialog) { typeAndConfirm(dialog, "sevStornoText", QStringLiteral("Test")); });
               kasse.cmdJornalStorno_Click();
           });
       })
    && firmatest::AddStationMode(QStringLiteral("kill-rksv-rechnung"), [](int k) {
           runSigned(k, [](registertest::KasseDouble &kasse) {
               gOpos = std::make_shared<VyxOposDllExt::CApplication>();
               vyxtest::whenModalOpens([](QWidget *dialog) {
                   vyxtest::whenModalOpens([](QWidget *next) { vyxtest::click(next, QStringLiteral("cmdBar")); });
                   typeAndConfirm(dialog, "sevEingabe", QStringLiteral("10"));
               });
               kasse.RechnungToKasse();
           });
       })
    && firmatest::AddStationMode(QStringLiteral("kill-rksv-einlage"), [](int k) {
           runSigned(k, [](registertest::KasseDouble &kasse) {
               vyxtest::whenModalOpens([](QWidget *dialog) {
                   auto *bezeichnung = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"));
                   if (bezeichnung->isEnabled())
                       bezeichnung->setText(QStringLiteral("Wechselgeld"));
                   typeAndConfirm(dialog, "sevBetrag", QStringLiteral("100,00"));
               });
               kasse.KassenEinlage();
           });
       })
    // Numbered sales of the loop article posted without end, until the kill.
    && firmatest::AddStationMode(QStringLiteral("kill-rksv-loop"), [](int k) {
           runSigned(k, [](registertest::KasseDouble &kasse) { registertest::VerkaufenNummeriert(kasse, LoopArtikel, 0); });
       });

class RksvKillTest : public registertest::KillTest
{
protected:
    void SetUp() override
    {
        KillTest::SetUp();
        ASSERT_TRUE(modeAdded);
        gUseGutscheinServer = false;
        const std::shared_ptr<RksvDEPAT> unit = readyUnit();
        ASSERT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
        ASSERT_EQ(unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")), QString());
        qputenv(KeyVariable, installationKey().toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv(KeyVariable);
        KillTest::TearDown();
    }

    // The next start: the unit readied and its DEP opened must find the chain intact and the
    // outbox moved; every booking has its signed record and every record its booking.
    void reopen() override
    {
        KillTest::reopen();
        const std::shared_ptr<RksvDEPAT> unit = readyUnit();
        ASSERT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
        EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbDEPAusgang;")).toInt(), 0);
        const QList<DEPSatz> records = unit->Records();
        ASSERT_FALSE(records.isEmpty());
        // Each booking has its records once: a sale one, its cancellation one more, an invoice
        // one once paid at the register; no record lacks its booking.
        std::map<qint32, int> signedRecords;
        for (qsizetype i = 1; i < records.size(); ++i)
            ++signedRecords[records[i].BuchungID];
        std::map<qint32, int> expected;
        qint64 counter = 0;
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT BuchungID, BelegTyp, IsVerbucht, IsStorniert, Brutto, ZahlArt FROM tbBuchung "
                           "ORDER BY BuchungID;"));
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const bool invoice = rows->Fields(1).Value().toString() == QLatin1String("RG");
            const bool voided = !rows->Fields(3).Value().isNull() && rows->Fields(3).Value().toInt() != 0;
            const int count = (invoice ? (rows->Fields(2).Value().toInt() != 0 ? 1 : 0) : 1) + (voided ? 1 : 0);
            if (count > 0)
                expected[rows->Fields(0).Value().toInt()] = count;
            // A withdrawal lowers the counter; a voided booking nets to nothing; an invoice paid
            // at the register counts what its payment took, its head to the cent.
            if (invoice && !voided && rows->Fields(2).Value().toInt() != 0) {
                counter += Currency::fromDouble(rows->Fields(4).Value().toDouble(), RoundingMode::HalfAwayFromZero)
                               .roundedTo(2, RoundingMode::HalfAwayFromZero)
                               .raw()
                           / 100;
            } else if (!invoice && !voided) {
                const qint64 cents = qRound64(rows->Fields(4).Value().toDouble() * 100);
                counter += rows->Fields(5).Value().toString().toUpper() == QLatin1String("ENTNAHME") ? -cents : cents;
            }
        }
        EXPECT_EQ(signedRecords, expected);
        EXPECT_EQ(unit->UmsatzZaehler(), counter);
        for (const auto &[buchungId, count] : expected)
            EXPECT_TRUE(unit->LoadRSVKInfoFromBuchungID(buchungId, KassenId, QStringLiteral("BB"))) << buchungId;
        QStringList chain;
        for (const DEPSatz &satz : records)
            chain << satz.DEPCode;
        chains.push_back({chain, Key});
        certificate = unit->Unit()->Certificate();
        const auto dep = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath, DEPAblage::FileName(KassenId));
        EXPECT_EQ(value(*dep, QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }

    // Every chain a start found, for the independent verifier.
    std::vector<rksvtest::VerifierInput> chains;
    QString certificate;

    // A station posting signed sales one after another, killed right after a statement drawn
    // at random and started again, `kills` times: each start finds every booking with its
    // records once, no record without its booking and the counter right (see reopen), and the
    // receipts numbered without gap or repeat.
    void killPostingLoop(int kills)
    {
        registertest::ArtikelDaten a;
        a.ean = LoopArtikel;
        a.lager = true;
        a.istBestand = 100000;
        artikel(a);
        closeCompany();
        int receipts = 0;
        killPostingAtRandom(QStringLiteral("kill-rksv-loop"), kills, [&](const QByteArray &output) {
            EXPECT_TRUE(output.contains("KILL")) << output.constData();
            // No record marked for a failed unit.
            EXPECT_FALSE(output.contains("MSG RKSV")) << output.constData();
            reopen();
            QList<int> belege;
            const auto heads = gConnection->Execute(QStringLiteral("SELECT BelegNr FROM tbBuchung ORDER BY BelegNr;"));
            for (; !heads->Eof(); heads->MoveNext())
                belege << heads->Fields(0).Value().toInt();
            receipts = int(belege.size());
            for (int i = 0; i < receipts; ++i)
                EXPECT_EQ(belege[i], i + 1) << "receipt numbers with a gap or a repeat";
            closeCompany();
        });
        std::cout << kills << " kills, " << receipts << " signed sales\n";
        EXPECT_GT(receipts, kills / 4);
        // The last start's chain holds every record the loop signed.
        ASSERT_FALSE(chains.empty());
        chains.erase(chains.begin(), chains.end() - 1);
        verifyChains();
    }

    // Every chain the kills left passes the independent check.
    void verifyChains()
    {
        const QStringList said = rksvtest::RunVerifier(env.path(QString()), KassenId, certificate, chains);
        ASSERT_EQ(said.size(), qsizetype(chains.size())) << said.join(QLatin1Char('|')).toStdString();
        for (qsizetype i = 0; i < said.size(); ++i)
            EXPECT_EQ(said.at(i), QStringLiteral("ok %1").arg(chains[size_t(i)].records.size())) << "start " << i;
    }
};

TEST_F(RksvKillTest, ASignedSaleKilledAfterEachStatement)
{
    rksvtest::SaleLine("4001", 12.50, 20);
    rksvtest::SaleLine("4002", 3.00, 10);
    keepPrepared();
    killAfterEveryStatement(QStringLiteral("kill-rksv-sale"), [this](const QStringList &) {
        EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(), 1);
        EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);
    });
    verifyChains();
}

TEST_F(RksvKillTest, ASignedCancellationKilledAfterEachStatement)
{
    rksvtest::SaleLine("4001", 12.50, 20);
    rksvtest::SaleLine("4002", 3.00, 10);
    keepPrepared();
    // The signed sale made in the station, kept as the state every cancellation starts from.
    ASSERT_GT(runStation(QStringLiteral("kill-rksv-sale"), 0), 0);
    keepPrepared();
    killAfterEveryStatement(QStringLiteral("kill-rksv-storno"), [this](const QStringList &) {
        EXPECT_TRUE(value(*gConnection, QStringLiteral("SELECT IsStorniert FROM tbBuchung;")).toBool());
    });
    verifyChains();
}

TEST_F(RksvKillTest, AnInvoicePaidAtTheRegisterKilledAfterEachStatement)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Name, Brutto, IsGedruckt, IsVerbucht, "
                                        "IsStorniert, AbschlussID, Maschine) VALUES (10, 'RG', 'Meier', 119.995, -1, 0, 0, "
                                        "0, 'BUERO');"));
    keepPrepared();
    killAfterEveryStatement(QStringLiteral("kill-rksv-rechnung"), [this](const QStringList &) {
        EXPECT_TRUE(value(*gConnection, QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BelegNr=10;")).toBool());
    });
    verifyChains();
}

TEST_F(RksvKillTest, ASignedDepositKilledAfterEachStatement)
{
    keepPrepared();
    killAfterEveryStatement(QStringLiteral("kill-rksv-einlage"), [this](const QStringList &) {
        EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT ZahlArt || '|' || Brutto FROM tbBuchung;")).toString(),
                  QStringLiteral("EINLAGE|100.0"));
    });
    verifyChains();
}

// 100 kills of a posting loop, in two halves that can run side by side.
TEST_F(RksvKillTest, SignedSalesPostedInALoopKilledAtRandomMomentsFirstHalf)
{
    killPostingLoop(50);
}

TEST_F(RksvKillTest, SignedSalesPostedInALoopKilledAtRandomMomentsSecondHalf)
{
    killPostingLoop(50);
}

} // namespace
