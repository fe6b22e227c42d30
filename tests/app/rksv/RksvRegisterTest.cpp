// The register's own posting on an Austrian company made from the templates: each booking is
// signed inside its transaction through the signing interface, and a booking whose signing
// fails is not made.
#include "SaleFixture.h"
#include "shell/frmMDIMain.h"
#include "RksvSaleLine.h"
#include "ScriptedSignatureUnit.h"
#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "rksv/RksvDEPAT.h"

#include <Connection.h>
#include <Recordset.h>
#include <RksvCrypto.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using registertest::SaleTest;
namespace RksvCrypto = platform::signature::RksvCrypto;

class RksvRegisterTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gUseGutscheinServer = false;
        unit = std::make_shared<RksvDEPAT>([this](const QString &kassenId) {
            QString failure;
            auto inner = std::make_unique<rksvtest::ScriptedSignatureUnit>(
                RksvDEPAT::RegisterSoftwareUnit(kassenId, true, &failure));
            scripted = inner.get();
            return inner;
        });
        unit->setKassenID(station());
        unit->setSteuerSatz_Null(0);
        unit->setSteuerSatz_Normal(20);
        unit->setSteuerSatz_Ermaessigt1(10);
        unit->setSteuerSatz_Ermaessigt2(13);
        unit->setSteuerSatz_Besonders(19);
        unit->SetAesKey(RksvCrypto::GenerateAesKey());
        ASSERT_TRUE(unit->Initialize()) << unit->ErrorMessage().toStdString();
        unit->OpenDEP();
        ASSERT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
        ASSERT_EQ(unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")), QString());
        unit->setActive(true);
        gRKSVActive = true;
        gDEPAT = unit;
        mdlDezuzorurodu50::SetBuchungSignatur(unit);
    }
    void TearDown() override
    {
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        gRKSVActive = false;
        gDEPAT.reset();
        unit.reset();
        SaleTest::TearDown();
    }
    qint32 buchen(double brutto)
    {
        kasse->LoadBestellungen();
        const Currency total = Currency::fromDouble(brutto, RoundingMode::HalfAwayFromZero);
        return kasse->AddBuchung(QStringLiteral("bar"), QString(), QString(), total, total, Currency());
    }

    std::shared_ptr<RksvDEPAT> unit;
    rksvtest::ScriptedSignatureUnit *scripted = nullptr;
};

} // namespace

TEST_F(RksvRegisterTest, ASaleIsSignedWithItsBookingAndAnUnmappedRateFailsIt)
{
    rksvtest::SaleLine("4001", 12.50, 20);
    rksvtest::SaleLine("4002", 3.00, 10);
    const qint32 id = buchen(15.50);
    ASSERT_GT(id, 0);
    QCoreApplication::processEvents(); // the posted move into the DEP
    QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.last().BuchungID, id);
    EXPECT_EQ(records.last().Umsatz, 1550);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbDEPAusgang")).toInt(), 0);
    EXPECT_TRUE(unit->LoadRSVKInfoFromBuchungID(id, station(), QStringLiteral("BB")));
    EXPECT_EQ(unit->RSVK_Info_BelegNr(), QStringLiteral("2"));

    // A rate in no slot: the register reports the signing's answer, the booking is not made
    // and its number is not used.
    const qint64 buchungen = value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung")).toLongLong();
    const qint32 nk = value(*gConnection, QStringLiteral("SELECT NK_BN FROM tbFirmenDaten")).toInt();
    rksvtest::SaleLine("4003", 7.00, 7);
    dialogs.expectMessage(QStringLiteral("ist keinem RKSV-Steuersatz zugeordnet"));
    EXPECT_EQ(buchen(7.00), 0);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung")).toLongLong(), buchungen);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT NK_BN FROM tbFirmenDaten")).toInt(), nk);
    EXPECT_EQ(unit->Records().size(), 2);
}

TEST_F(RksvRegisterTest, ACardPulledBetweenTheSaleGateAndItsSignatureBooksTheSaleWithTheFailureMarker)
{
    // The gate finds the card; it is gone when the booking is signed.
    rksvtest::SaleLine("4001", 12.50, 20);
    scripted->setSigning(rksvtest::ScriptedSignatureUnit::Signing::Throw);
    dialogs.expectMessage(QStringLiteral("RKSV Sicherheitseinrichtung"),
                          QStringLiteral("\"Sicherheitseinrichtung ausgefallen\""), platform::ui::vbOK);
    const qint32 id = buchen(12.50);
    ASSERT_GT(id, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(scripted->log().contains(QStringLiteral("CheckCard")));
    const QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.last().BuchungID, id);
    EXPECT_TRUE(RksvCrypto::IsFailedSignature(records.last().DEPCode));
    EXPECT_EQ(records.last().Umsatz, 1250);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbDEPAusgang")).toInt(), 0);
}
