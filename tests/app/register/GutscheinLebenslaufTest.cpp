// The life of a voucher through the register and its postings: sold, given, paid out and
// redeemed; a second redemption from a sale written meanwhile; the voucher server unreachable.
// Once on the main database, once on a voucher database on the ODBC path.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::SaleTest;

class GutscheinLebenslaufTest : public SaleTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gUseGutscheinServer = false;
        gConnection->Execute(QStringLiteral("DELETE FROM tbGutscheine;"));
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=-1, GS_SteuerSatz=0, DatevActive=0;"));
        gFirmenDaten->Requery();
        if (GetParam())
            useServer();
    }
    void TearDown() override
    {
        mdlDezuzorurodu50::CloseGutscheinServer();
        gUseGutscheinServer = false;
        if (!previousDriver.isEmpty())
            ado::Connection::setSqlServerDriver(previousDriver);
        SaleTest::TearDown();
    }

    // A voucher database of its own, reached as the voucher server.
    void useServer()
    {
        if (!QFileInfo::exists(SqliteOdbcDriver))
            GTEST_SKIP() << "no SQLite ODBC driver";
        const QString path = env.path(QStringLiteral("server/dbGutscheine.db"));
        createGutscheinDatabase(path);
        previousDriver = ado::Connection::sqlServerDriver();
        useGutscheinServer(path);
    }
    // The voucher table in use, read afresh.
    ado::Variant spalte(qint32 id, const char *column)
    {
        if (!gUseGutscheinServer)
            return value(QStringLiteral("SELECT %1 FROM tbGutscheine WHERE GutscheinID=?;").arg(QLatin1String(column)), {id});
        ado::Connection server;
        server.Open(mdlDezuzorurodu50::GutscheinServerConnectionString());
        return value(server, QStringLiteral("SELECT %1 FROM tbGutscheine WHERE GutscheinID=?;").arg(QLatin1String(column)), {id});
    }
    bool einloesbar(qint32 id) { return !spalte(id, "IsGesperrt").toBool(); }

    static void speichern(const char *betrag)
    {
        vyxtest::whenModalOpens([betrag](QWidget *dialog) {
            if (betrag)
                vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QString::fromLatin1(betrag));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
    // Posts the open sale in cash; its BuchungID.
    qint32 buchen() { return kasse->bucheBar(); }

    QString previousDriver;
};

TEST_P(GutscheinLebenslaufTest, SoldGivenPaidOutAndRedeemed)
{
    // Sold: blocked until its sale is posted.
    speichern("30");
    ASSERT_EQ(kasse->AddGutschein(false, Currency(), false, true, false), 1);
    EXPECT_FALSE(einloesbar(1));
    ASSERT_NE(buchen(), 0);
    EXPECT_TRUE(einloesbar(1));

    // Given: redeemable at once. Paid out: blocked until the payout's sale is posted.
    speichern("15");
    ASSERT_EQ(kasse->AddGutschein(true, Currency(), false, true, false), 2);
    EXPECT_TRUE(einloesbar(2));
    speichern(nullptr);
    ASSERT_EQ(kasse->AddGutschein(true, Currency::fromWhole(5), false, false, true), 3);
    EXPECT_FALSE(einloesbar(3));

    // Redeemed: both vouchers in one sale, one of them typed with leading zeros.
    enter(QStringLiteral("wgs1"));
    enter(QStringLiteral("WGS0002"));
    ASSERT_EQ(lineCount(), 2);
    ASSERT_NE(buchen(), 0);
    for (const qint32 id : {1, 2}) {
        EXPECT_FALSE(einloesbar(id)) << id;
        EXPECT_EQ(spalte(id, "RetoureDatum").toDate(), QDate::currentDate()) << id;
    }
    kasse->messages.clear();
    EXPECT_FALSE(kasse->LoadGutschein(QStringLiteral("WGS1")));
    EXPECT_EQ(kasse->messages, QStringList{"Dieser Gutschein ist gesperrt."});

    // A sale that still holds the redemption of voucher 1 (parked before it was redeemed and
    // loaded again) is refused at posting, as redeemed, and stays open.
    registertest::ArtikelDaten brot;
    brot.ean = QStringLiteral("4000000000017");
    artikel(brot);
    enter(QStringLiteral("4000000000017"));
    gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, SerienNummer, BasisMenge, Menge, "
                                             "Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                                             "GesamtPreisBrutto, IsNegativBuchung, KundenNr) VALUES ('WGS1', 'Gutschein', "
                                             "'1', 1, 1, 'Stück', 0, -30, -30, -30, -30, -1, 0);"));
    const int zeilen = lineCount();
    kasse->messages.clear();
    EXPECT_EQ(buchen(), 0);
    EXPECT_TRUE(kasse->messages.contains(QStringLiteral("Gutschein WGS1 ist bereits eingelöst.")));
    EXPECT_EQ(lineCount(), zeilen);
}

TEST_P(GutscheinLebenslaufTest, AVoucherDeletedAfterItsEntryDoesNotPay)
{
    // A gift voucher of 15,00 redeemed against a sale of 23,80; deleted where the vouchers live
    // before the sale is paid.
    speichern("15");
    ASSERT_EQ(kasse->AddGutschein(true, Currency(), false, true, false), 1);
    registertest::ArtikelDaten brot;
    brot.ean = QStringLiteral("4000000000017");
    brot.vk1 = 20;
    artikel(brot);
    enter(QStringLiteral("4000000000017"));
    enter(QStringLiteral("WGS1"));
    ASSERT_EQ(lineCount(), 2);
    if (gUseGutscheinServer) {
        ado::Connection server;
        server.Open(mdlDezuzorurodu50::GutscheinServerConnectionString());
        server.Execute(QStringLiteral("DELETE FROM tbGutscheine WHERE GutscheinID=1;"));
    } else {
        gConnection->Execute(QStringLiteral("DELETE FROM tbGutscheine WHERE GutscheinID=1;"));
    }
    kasse->messages.clear();
    EXPECT_EQ(buchen(), 0);
    EXPECT_TRUE(kasse->messages.contains(QStringLiteral("Gutschein WGS1 konnte nicht gefunden werden.")))
        << kasse->messages.join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(), 0);
    EXPECT_EQ(lineCount(), 2);
}

TEST_P(GutscheinLebenslaufTest, AnUnreachableServerIssuesAndRedeemsNothing)
{
    if (!GetParam())
        GTEST_SKIP() << "the main database is always reachable";
    gGutscheinSQLDatabaseName = env.path(QStringLiteral("fehlt/ordner/keine.db"));
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Im Moment konnte keine Verbindung mit dem Gutschein Server hergestellt werden."),
                          platform::ui::vbOK);
    EXPECT_EQ(kasse->AddGutschein(false, Currency(), false, true, false), 0);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Im Moment konnte keine Verbindung mit dem Gutschein Server hergestellt werden."),
                          platform::ui::vbOK);
    EXPECT_FALSE(kasse->LoadGutschein(QStringLiteral("WGS1")));
    EXPECT_EQ(lineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Datenbank, GutscheinLebenslaufTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("GutscheinServer") : std::string("Hauptdatenbank");
                         });

} // namespace
