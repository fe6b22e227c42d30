// Deposits, withdrawals, withdrawals to the bank and Z closings booked by a second station that
// is killed at random moments: afterwards every till period is either open and untouched or
// closed whole with the figures of its receipts, every receipt has its line, the receipt
// numbers are unique and below the circle, and the database is sound.
#include "RegisterFixture.h"
#include "ModalDriver.h"
#include "StationProcess.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/KassenAbschlussFigures.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

constexpr int Kills = 100;

// The station's register: devices off, nothing printed, the sign-off of the closing left out
// (the station opens the next period itself).
class StationKasse : public frmKasse
{
public:
    using frmKasse::frmKasse;

protected:
    // The fixed answers of these overrides keep devices and further dialogs out of the station,
    // where nobody could attend to them.
    qint32 JornalPrinterDialog() override { return 0; }
    KassenSchnittErgebnis TerminalKassenSchnitt() override { return KassenSchnittErgebnis::KeinTerminal; }
    bool AbschlussDrucken(qint32, bool, bool) override { return false; }
    void AbschlussAbmelden() override {}
};

// Every question of the station answered with Yes (the bank withdrawal before the closing).
class JaSager final : public platform::ui::DialogProvider
{
public:
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &) override
    {
        platform::ui::DialogAnswer answer;
        answer.button = platform::ui::vbYes;
        return answer;
    }
};

// Returns a driver that fills in a movement dialog and confirms it. It captures by value, because
// it runs after this function has returned.
std::function<void(QWidget *)> buchen(const QString &betrag, std::function<void()> danach = {})
{
    return [=](QWidget *dialog) {
        auto *bezeichnung = dialog->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevBezeichnung"));
        // The description is filled in only where the dialog lets it be edited.
        if (bezeichnung->isEnabled())
            bezeichnung->setText(QStringLiteral("Bewegung"));
        dialog->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevBetrag"))->setText(betrag);
        // This has to run before the click: OK may lead straight into the next modal dialog, and
        // the driver for that one must already be waiting.
        if (danach)
            danach();
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    };
}

// A count of 1,00, taken with its difference on the error panel.
void zaehlen(QWidget *dialog)
{
    dialog->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevBestand"))->setText(QStringLiteral("1,00"));
    vyxtest::click(dialog, QStringLiteral("cmdOK"));
    // The panel shows up when the count differs from the expected amount, and a second button then
    // accepts the difference.
    if (dialog->findChild<platform::ui::Panel *>(QStringLiteral("sspErrorMsg"))->isVisible())
        vyxtest::click(dialog, QStringLiteral("cmdErrorOK"));
}

// Registers the station's side of the test under the name that start() is given below. The
// initialiser runs when the program loads, in the test process as well as in the station, and its
// result is checked by the test.
const bool modeAdded = firmatest::AddStationMode(QStringLiteral("kassen"), [](int killAfter) {
    using namespace mdlDezuzorurodu50;
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Settings));
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Order));
    gShowKassenMeldungToMsgBox = false;
    gBeepAtSoundKarte = false;
    gShowWechselGeldDialog = false;
    gRKSVActive = false;
    // No driver here answers a grant dialog, so the signed-in user holds all rights.
    gRechte.fill(true);
    JaSager ja;
    platform::ui::SetDialogProvider(&ja);
    frmMDIMain main;
    // The loop has no exit of its own: the station ends by its own kill or by that of the test.
    for (int cycle = 0;; ++cycle) {
        auto *kasse = new StationKasse(main);
        kasse->setParent(&main);
        kasse->Form_Load();
        // Counting starts after the first form is loaded, so opening the databases and that first
        // load are not hit. From the second cycle on, the load counts too.
        if (cycle == 0) {
            firmatest::StationSay("BOOKING");
            firmatest::KillAfterStatements(killAfter);
        }
        // The driver is set before the call, since the booking returns only when its modal dialog
        // has been closed.
        vyxtest::whenModalOpens(buchen(QStringLiteral("10,00")));
        kasse->KassenEinlage();
        vyxtest::whenModalOpens(buchen(QStringLiteral("3,00")));
        kasse->KassenEntnahme();
        // Two dialogs follow one another here: the withdrawal to the bank, reached through the Yes
        // of JaSager, and then the count. The first driver arms the second.
        vyxtest::whenModalOpens(buchen(QStringLiteral("2,00"), [] { vyxtest::whenModalOpens(zaehlen); }));
        kasse->KassenAbschluss(true);
        delete kasse;
        // The number is the running count since counting began, not that of this cycle alone.
        firmatest::StationSay("CYCLE " + QByteArray::number(firmatest::StatementsCounted()));
    }
});

class KassenReliabilityTest : public registertest::RegisterTest
{
protected:
    // The state every kill must leave.
    void expectSound()
    {
        // All periods are read, so a later run also checks again what earlier kills left behind.
        const auto perioden = gConnection->Execute(
            QStringLiteral("SELECT AbschlussID, IsAbschluss, EndDatum, EndZeit, PersonalName, SollBestand, IstBestand, "
                           "Differenz, BARBrutto, BARAnzahl, EinlagenAnzahl, Einlagen, EntnahmenAnzahl, Entnahmen, "
                           "StornosAnzahl, KundenAnzahl, KarteAnzahl, Kunden, Stornos, KarteBrutto, KarteNetto, BARNetto "
                           "FROM tbKassenAbschluss ORDER BY AbschlussID;"));
        for (; !perioden->Eof(); perioden->MoveNext()) {
            const auto f = [&perioden](const char *column) { return perioden->Fields(QString::fromLatin1(column)).Value(); };
            const qint32 id = f("AbschlussID").toInt();
            SCOPED_TRACE("period " + std::to_string(id));
            // An open period must not carry any closing figure. A kill between writing the figures
            // and setting IsAbschluss would show here, unless both went in together.
            if (f("IsAbschluss").toInt() == 0) {
                for (const char *column : {"EndDatum", "EndZeit", "SollBestand", "IstBestand", "Differenz"})
                    EXPECT_TRUE(f(column).isNull() || f(column).toDouble() == 0) << column << " of an open period";
                continue;
            }
            // A closed period must have all its columns filled, zero being allowed and null not.
            for (const char *column : {"EndDatum", "EndZeit", "PersonalName", "SollBestand", "IstBestand", "Differenz",
                                       "BARBrutto", "BARAnzahl", "EinlagenAnzahl", "Einlagen", "EntnahmenAnzahl",
                                       "Entnahmen", "StornosAnzahl", "KundenAnzahl", "KarteAnzahl", "Kunden", "Stornos",
                                       "KarteBrutto", "KarteNetto", "BARNetto"})
                EXPECT_FALSE(f(column).isNull()) << column << " of a closed period";
            // Works the figures out anew from the receipts into gKassenAbschluss, to be held
            // against the stored ones. The reference k names that global, so it shows the period
            // filled last. A failed assertion leaves only this method, which is why the test asks
            // HasFailure itself.
            ASSERT_TRUE(FillStruktur_KassenAbschluss(id, false));
            const KassenAbschlussRecord &k = gKassenAbschluss;
            EXPECT_EQ(f("EinlagenAnzahl").toInt(), k.EinlagenAnzahl);
            EXPECT_EQ(f("EntnahmenAnzahl").toInt(), k.EntnahmenAnzahl);
            EXPECT_EQ(f("Einlagen").toCurrency(), k.Einlagen);
            EXPECT_EQ(f("Entnahmen").toCurrency(), k.Entnahmen);
            EXPECT_EQ(f("BARBrutto").toCurrency(), k.BARBrutto);
            EXPECT_EQ(f("SollBestand").toCurrency(), k.SollBestand);
            // With 1.00 counted and 4.00 expected, the stored difference must be -3.00. Rounding
            // to two places removes the noise of the subtraction in double.
            EXPECT_DOUBLE_EQ(f("Differenz").toDouble(),
                             mdlDezuzorurodu50::RoundValue(f("IstBestand").toDouble() - f("SollBestand").toDouble(), 2));
        }
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE NOT EXISTS (SELECT 1 FROM tbBuchungDetail "
                                       "WHERE tbBuchungDetail.BuchungID=tbBuchung.BuchungID);"))
                      .toInt(),
                  0)
            << "a receipt without its line";
        // Numbers 12, 13, 13 would give 3 - 2 = 1. A null number would show as well, because
        // COUNT(DISTINCT) passes over nulls.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT BelegNr) FROM tbBuchung WHERE BelegTyp='BN';")).toInt(),
                  0)
            << "a receipt number twice";
        // NK_BN must stay above the highest number given out. COALESCE makes an empty table count
        // as 0 instead of null.
        EXPECT_LT(value(QStringLiteral("SELECT COALESCE(MAX(BelegNr), 0) FROM tbBuchung WHERE BelegTyp='BN';")).toInt(),
                  value(QStringLiteral("SELECT NK_BN FROM tbFirmenDaten;")).toInt());
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }
};

TEST_F(KassenReliabilityTest, MovementsAndClosingsKilledAtRandomMomentsLeaveWholePeriods)
{
    ASSERT_TRUE(modeAdded);
    // One cycle to its end tells how many statements a cycle runs.
    int span = 0;
    {
        firmatest::StationProcess station;
        station.start(QStringLiteral("kassen"));
        ASSERT_TRUE(station.waitFor("CYCLE ", 60000)) << station.output().constData();
        // The last such line wins. As the count runs on, a station that finished two cycles before
        // it was stopped gives the span of both.
        for (const QByteArray &line : station.output().split('\n')) {
            if (line.startsWith("CYCLE "))
                span = line.mid(6).toInt();
        }
        station.kill();
        expectSound();
        // At least one full cycle was run, so a closed period must exist. Without it the loop in
        // expectSound could pass without having checked one.
        EXPECT_GE(value(QStringLiteral("SELECT COUNT(*) FROM tbKassenAbschluss WHERE IsAbschluss<>0;")).toInt(), 1);
    }
    // The seed is shown with a failure, so that the same sequence of kills can be drawn again.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " statements");
    QRandomGenerator random(seed);
    // Nothing is restored between the runs: each station starts on what the killed one before it
    // left behind.
    for (int run = 0; run < Kills; ++run) {
        firmatest::StationProcess station;
        // The station kills itself right after a statement chosen at random within its first
        // cycle of bookings.
        station.start(QStringLiteral("kassen"), 1 + int(random.bounded(quint32(std::max(1, span)))));
        ASSERT_TRUE(station.ended()) << station.output().constData();
        expectSound();
        // Stopping at the first failure keeps the damaged state from being booked over by the next
        // station.
        if (HasFailure())
            break;
    }
    EXPECT_GE(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE ZahlArt='EINLAGE';")).toInt(), 1);
}

} // namespace
