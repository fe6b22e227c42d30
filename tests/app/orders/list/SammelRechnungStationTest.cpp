// Two stations billing the same delivery notes in collective invoices at the same time: every
// note is billed once, every invoice has a number of its own, and a refused invoice leaves
// nothing behind.
#include "AuftragListeFixture.h"

#include "StationProcess.h"

#include "common/Globals.h"
#include "common/BelegInhalt.h"
#include "orders/AuftragRoutinen.h"
#include "orders/list/SammelRechnungRoutinen.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace auftraglistetest {
namespace {

// The station's side: once the test writes a line to its input, one invoice for each of the
// notes 1 to |count|, each note on its own, by ascending numbers (count > 0) or descending ones;
// each invoice is then finished as the editor's save finishes it: the note checked as copied
// and marked in one transaction, or the invoice removed again. Which station takes which note
// is left to the database's write lock.
const bool sammelModeAdded = firmatest::AddStationMode(QStringLiteral("sammelrechnungen"), [](int count) {
    firmatest::StationSay("READY");
    char start[8] = {};
    if (!std::fgets(start, sizeof start, stdin))
        return;
    int made = 0;
    int refused = 0;
    for (int step = 0; step < std::abs(count); ++step) {
        const qint32 nr = count > 0 ? step + 1 : -count - step;
        try {
            const qint32 id = gConnection
                                  ->Execute(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='LS' AND BelegNr=?;"),
                                            {nr})
                                  ->Fields(0)
                                  .Value()
                                  .toInt();
            QList<mdlDezuzorurodu50::BelegZeilen> kopiert;
            const auto head =
                SammelRechnungRoutinen::ErstelleRechnung(17, {id}, QStringLiteral("Lieferschein %1").arg(nr), nullptr, &kopiert);
            if (!head) {
                ++refused;
                continue;
            }
            const qint32 rechnung = head->Fields(QStringLiteral("BuchungID")).Value().toInt();
            bool markiert = false;
            {
                ado::TransactionGuard transaction(*gConnection);
                const auto quellen = mdlDezuzorurodu50::LeseQuellen({id}, kopiert);
                if (mdlDezuzorurodu50::QuellenGeaendert(quellen).isEmpty()) {
                    mdlDezuzorurodu50::MarkiereQuellen(
                        quellen, QStringLiteral("RG") + head->Fields(QStringLiteral("BelegNr")).Value().toString());
                    transaction.commit();
                    markiert = true;
                }
            }
            if (markiert) {
                ++made;
            } else {
                mdlDezuzorurodu50::VerwerfeNeuenBeleg(rechnung, {});
                ++refused;
            }
        } catch (const std::exception &e) {
            firmatest::StationSay(QByteArray("FAILED ") + e.what());
        }
    }
    firmatest::StationSay("MADE " + QByteArray::number(made) + " REFUSED " + QByteArray::number(refused));
});

class SammelStationTest : public AuftragListeTest
{
};

TEST_F(SammelStationTest, TwoStationsBillingTheSameNotesGiveEachNoteOneInvoiceWithANumberOfItsOwn)
{
    ASSERT_TRUE(sammelModeAdded);
    constexpr int Notes = 60;
    for (int nr = 1; nr <= Notes; ++nr)
        dokument(QStringLiteral("LS"), nr, QDate::currentDate(), false, false, false, QString(), {{QStringLiteral("A1"), 1}});
    // An invoice made before: the numbers go on from it.
    dokument(QStringLiteral("RG"), 40, QDate::currentDate(), false, false, false, QString(), {{QStringLiteral("A2"), 1}});

    firmatest::StationProcess erste;
    firmatest::StationProcess zweite;
    erste.start(QStringLiteral("sammelrechnungen"), Notes);
    zweite.start(QStringLiteral("sammelrechnungen"), -Notes);
    ASSERT_TRUE(erste.waitFor("READY")) << erste.output().constData();
    ASSERT_TRUE(zweite.waitFor("READY")) << zweite.output().constData();
    erste.send("los");
    zweite.send("los");
    ASSERT_TRUE(erste.finish(120000)) << erste.output().constData();
    ASSERT_TRUE(zweite.finish(120000)) << zweite.output().constData();

    // Each station tried every note; between them each note was billed once.
    int made = 0;
    int refused = 0;
    for (firmatest::StationProcess *station : {&erste, &zweite}) {
        const QByteArray output = station->output();
        EXPECT_FALSE(output.contains("FAILED")) << output.constData();
        const qsizetype at = output.indexOf("MADE ");
        ASSERT_GE(at, 0) << output.constData();
        const QList<QByteArray> words = output.mid(at).split('\n').first().split(' ');
        ASSERT_EQ(words.size(), 4) << output.constData();
        made += words[1].toInt();
        refused += words[3].toInt();
    }
    EXPECT_EQ(made, Notes);
    EXPECT_EQ(refused, Notes);

    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")), Notes + 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(DISTINCT BelegNr) FROM tbBuchung WHERE BelegTyp='RG';")), Notes + 1);
    // The numbers go on from the invoice before. A refused invoice gives its number back only
    // while no later one was drawn: where the other station drew one in between, the refused
    // number stays a gap, one at most for each refusal (the first numbers too).
    const qint64 ersteNummer =
        anzahl(QStringLiteral("SELECT MIN(BelegNr) FROM tbBuchung WHERE BelegTyp='RG' AND SourceBelegTyp='SR';"));
    EXPECT_GE(ersteNummer, 41);
    EXPECT_LE(ersteNummer, 41 + refused);
    EXPECT_LE(anzahl(QStringLiteral("SELECT MAX(BelegNr) FROM tbBuchung WHERE BelegTyp='RG' AND SourceBelegTyp='SR';")),
              40 + Notes + refused);
    // Each note names an invoice of its own, and that invoice holds the note's one line.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(DISTINCT rg.BuchungID) FROM tbBuchung ls JOIN tbBuchung rg ON "
                                    "rg.BelegTyp='RG' AND ls.IsInBeleg='RG' || rg.BelegNr WHERE ls.BelegTyp='LS';")),
              Notes);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung rg WHERE rg.BelegTyp='RG' AND 1 <> "
                                    "(SELECT COUNT(*) FROM tbBuchungDetail d WHERE d.BuchungID=rg.BuchungID);")),
              0);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
}

} // namespace
} // namespace auftraglistetest
