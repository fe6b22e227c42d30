// The article window's VAT rate change in a second station that is killed at random moments:
// afterwards the change is there whole or not at all, and the database is sound.
#include "ArtikelWindowFixture.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

constexpr int Artikel = 2000;

// The station's part: the article window loaded on the company, then the VAT change 19 → 20
// with the gross prices kept, timed.
const bool vatModeAdded = firmatest::AddStationMode(QStringLiteral("vat"), [](int) {
    gSettingsConnection = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath,
                                                                 QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Settings));
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7;
    frmMDIMain main;
    auto *window = new ArtikelDouble(main);
    window->setParent(&main);
    window->Form_Load();
    window->steuerResult = std::make_tuple(19.0, 20.0, true);
    QElapsedTimer timer;
    timer.start();
    firmatest::StationSay("CHANGING");
    window->ChangeSteuerSatz();
    firmatest::StationSay("DONE " + QByteArray::number(timer.elapsed()));
});

class ArtikelKillTest : public ArtikelWindowTest
{
protected:
    void prepare()
    {
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelPreisProtokoll;"));
        ado::TransactionGuard transaction(*gConnection);
        for (int i = 1; i <= Artikel; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, SteuerSatz, "
                                                "VKPreis1, VKPreis2, VKPreis3, EKPreis) VALUES (?, ?, ?, 'Stück', 19, 10, 20, 30, 4);"),
                                 {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Gruppe %1").arg(i % 20),
                                  QStringLiteral("Artikel %1").arg(i)});
        transaction.commit();
        setConfig(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz"), QStringLiteral("19"));
    }

    // Every article at the old rate with its prices and no protocol row, or every one at the
    // new rate with the recomputed prices and one row each.
    void expectWhole()
    {
        const int alt = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE SteuerSatz=19 AND VKPreis1=10;"));
        const int neu = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE SteuerSatz=20 AND ABS(VKPreis1 - 11.9 / 1.2) < 1e-9;"));
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;"));
        EXPECT_TRUE((alt == Artikel && rows == 0) || (neu == Artikel && rows == Artikel))
            << alt << " old, " << neu << " new, " << rows << " protocol rows";
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }

    int duration()
    {
        prepare();
        firmatest::StationProcess station;
        station.start(QStringLiteral("vat"));
        EXPECT_TRUE(station.finish(120000)) << station.output().constData();
        expectWhole();
        EXPECT_EQ(config(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz")), QStringLiteral("20"));
        for (const QByteArray &line : station.output().split('\n')) {
            if (line.startsWith("DONE "))
                return line.mid(5).toInt();
        }
        ADD_FAILURE() << "no DONE: " << station.output().constData();
        return 0;
    }
};

TEST_F(ArtikelKillTest, AVatChangeKilledAtARandomMomentIsWholeOrNotThere)
{
    ASSERT_TRUE(vatModeAdded);
    const int span = std::max(1, duration());
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " ms");
    QRandomGenerator random(seed);
    for (int run = 0; run < 5; ++run) {
        prepare();
        firmatest::StationProcess station;
        station.start(QStringLiteral("vat"));
        // The station reports when the change starts; the pause after that is the random
        // moment of the kill within the change, not a wait for the station.
        ASSERT_TRUE(station.waitFor("CHANGING")) << station.output().constData();
        QThread::msleep(random.bounded(span + 1));
        station.kill();
        expectWhole();
    }
}

} // namespace
} // namespace artikeltest
