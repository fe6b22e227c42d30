// Parking and loading a 100-line sale in a second station that is killed at a random moment:
// afterwards every line is either in the open sale or parked, exactly once, and both databases
// are sound.
#include "RegisterFixture.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "register/frmKasse.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int Lines = 100;

// The station's part: the register loaded on the company, then the one command, timed.
void runRegister(void (frmKasse::*command)(), const QByteArray &marker)
{
    using namespace mdlDezuzorurodu50;
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Settings));
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Order));
    gShowKassenMeldungToMsgBox = false;
    gBeepAtSoundKarte = false;
    gShowWechselGeldDialog = false;
    frmMDIMain main;
    auto *kasse = new frmKasse(main);
    kasse->setParent(&main);
    kasse->Form_Load();
    QElapsedTimer timer;
    timer.start();
    firmatest::StationSay(marker);
    (kasse->*command)();
    firmatest::StationSay("DONE " + QByteArray::number(timer.elapsed()));
}

const bool modesAdded = firmatest::AddStationMode(QStringLiteral("park"), [](int) {
    runRegister(&frmKasse::cmdParken_Click, "PARKING");
}) && firmatest::AddStationMode(QStringLiteral("load"), [](int) { runRegister(&frmKasse::cmdLaden_Click, "LOADING"); });

class ParkenReliabilityTest : public registertest::RegisterTest
{
protected:
    static QStringList expected()
    {
        QStringList names;
        for (int i = 1; i <= Lines; ++i)
            names << QStringLiteral("Zeile %1").arg(i, 3, 10, QLatin1Char('0'));
        return names;
    }

    // The sale of 100 lines, open or parked as sale 1.
    static void prepare(bool parked)
    {
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellungTemp;"));
        const QString table = parked ? QStringLiteral("tbBestellungTemp") : QStringLiteral("tbBestellung");
        const QString extra = parked ? QStringLiteral(", GroupID, PersonalName") : QString();
        const QString extraValues = parked ? QStringLiteral(", 1, 'kasse7'") : QString();
        for (const QString &name : expected()) {
            gOrderConnection->Execute(QStringLiteral("INSERT INTO %1 (Datum, Zeit, KundenNr, EAN, Bezeichnung, BasisMenge, "
                                                     "Menge, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                                                     "GesamtPreisBrutto%2) VALUES (?, ?, 0, '1000', ?, 1, 1, 19, 1, 1.19, "
                                                     "1, 1.19%3);")
                                          .arg(table, extra, extraValues),
                                      {QDate::currentDate(), QTime::currentTime(), name});
        }
    }

    // Every line once, in the sale or parked; sound databases.
    static void expectWhole()
    {
        QStringList names;
        for (const char *table : {"tbBestellung", "tbBestellungTemp"}) {
            const auto rows = gOrderConnection->Execute(
                QStringLiteral("SELECT Bezeichnung FROM %1;").arg(QString::fromLatin1(table)));
            for (; !rows->Eof(); rows->MoveNext())
                names << rows->Fields(0).Value().toString();
        }
        names.sort();
        EXPECT_EQ(names, expected());
        for (ado::Connection *connection : {gOrderConnection.get(), gConnection.get()})
            EXPECT_EQ(value(*connection, QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }

    // Runs the mode once to its end: how long its command takes.
    static int duration(const QString &mode, bool parked)
    {
        prepare(parked);
        firmatest::StationProcess station;
        station.start(mode);
        EXPECT_TRUE(station.finish()) << station.output().constData();
        expectWhole();
        for (const QByteArray &line : station.output().split('\n')) {
            if (line.startsWith("DONE "))
                return line.mid(5).toInt();
        }
        ADD_FAILURE() << "no DONE: " << station.output().constData();
        return 0;
    }

    // Kills the station at random moments of the command.
    static void killAtRandom(const QString &mode, const QByteArray &marker, bool parked)
    {
        const int span = std::max(1, duration(mode, parked));
        const quint32 seed = QRandomGenerator::global()->generate();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " ms");
        QRandomGenerator random(seed);
        for (int run = 0; run < 6; ++run) {
            prepare(parked);
            firmatest::StationProcess station;
            station.start(mode);
            // The station reports when its command starts; the pause after that is the random
            // moment of the kill within the command, not a wait for the station. A kill that a
            // slow machine lets fall after the command's end still has to leave the sale whole.
            ASSERT_TRUE(station.waitFor(marker)) << station.output().constData();
            QThread::msleep(random.bounded(span + 1));
            station.kill();
            expectWhole();
        }
    }
};

TEST_F(ParkenReliabilityTest, ParkingKilledAtARandomMomentLosesAndDoublesNoLine)
{
    ASSERT_TRUE(modesAdded);
    killAtRandom(QStringLiteral("park"), "PARKING", false);
}

TEST_F(ParkenReliabilityTest, LoadingKilledAtARandomMomentLosesAndDoublesNoLine)
{
    killAtRandom(QStringLiteral("load"), "LOADING", true);
}

} // namespace
