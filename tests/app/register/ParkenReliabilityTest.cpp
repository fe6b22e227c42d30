// Parking and loading a 100-line sale in a second station that is killed right after a statement
// drawn at random within the command: afterwards every line is either in the open sale or parked,
// exactly once, and both databases are sound.
#include "RegisterFixture.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "register/frmKasse.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

constexpr int Lines = 100;

// The station's part: the register loaded on the company, then the one command, which kills the
// station right after its killAfter-th statement (0: runs to its end and tells how many it ran).
void runRegister(void (frmKasse::*command)(), int killAfter)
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
    firmatest::KillAfterStatements(killAfter);
    (kasse->*command)();
    firmatest::StationSay("DONE " + QByteArray::number(firmatest::StatementsCounted()));
}

const bool modesAdded = firmatest::AddStationMode(QStringLiteral("park"), [](int killAfter) {
    runRegister(&frmKasse::cmdParken_Click, killAfter);
}) && firmatest::AddStationMode(QStringLiteral("load"), [](int killAfter) {
    runRegister(&frmKasse::cmdLaden_Click, killAfter);
});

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

    // Runs the mode once to its end: how many statements its command runs.
    static int statements(const QString &mode, bool parked)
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

    // Kills the station right after statements drawn at random within the command.
    static void killAtRandom(const QString &mode, bool parked)
    {
        const int span = statements(mode, parked);
        ASSERT_GT(span, 0);
        const quint32 seed = QRandomGenerator::global()->generate();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(span) + " statements");
        QRandomGenerator random(seed);
        for (int run = 0; run < 6; ++run) {
            prepare(parked);
            const int killAfter = 1 + int(random.bounded(quint32(span)));
            SCOPED_TRACE("killed after statement " + std::to_string(killAfter));
            firmatest::StationProcess station;
            station.start(mode, killAfter);
            ASSERT_TRUE(station.ended()) << station.output().constData();
            ASSERT_TRUE(station.output().contains("KILL")) << station.output().constData();
            expectWhole();
        }
    }
};

TEST_F(ParkenReliabilityTest, ParkingKilledAtARandomStatementLosesAndDoublesNoLine)
{
    ASSERT_TRUE(modesAdded);
    killAtRandom(QStringLiteral("park"), false);
}

TEST_F(ParkenReliabilityTest, LoadingKilledAtARandomStatementLosesAndDoublesNoLine)
{
    killAtRandom(QStringLiteral("load"), true);
}

} // namespace
