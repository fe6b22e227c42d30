// The article window's bulk changes in a second station that is killed at random moments:
// afterwards the change is there whole or not at all, and the database is sound.
#include "ArtikelWindowFixture.h"
#include "ScriptedDialogs.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "common/Protokolle.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <TreeView.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

// Runs a bulk VAT change or a bulk delete in a second process, kills it after a random number of
// statements and checks from this process that the database holds the whole change or none of it.
// The two station modes are registered while the program's globals are initialised, so they exist
// before a station looks one up by name. A first run without a kill reports its statement count in
// a "DONE" line, and this count bounds the random kill points of the five runs that follow. The
// constant is the number of articles in the VAT test, used both to fill the table and to judge the
// result.
constexpr int Artikel = 2000;

// The station's part: the article window loaded on the company, then the VAT change 19 → 20
// with the gross prices kept, timed.
const bool vatModeAdded = firmatest::AddStationMode(QStringLiteral("vat"), [](int killAfter) {
    gSettingsConnection = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath,
                                                                 QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Settings));
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7;
    frmMDIMain main;
    // Allocated with new because main becomes its parent and deletes it when the lambda ends.
    auto *window = new ArtikelDouble(main);
    window->setParent(&main);
    window->Form_Load();
    // Supplies the answer of the rate dialog: old rate, new rate, and whether the gross prices are
    // kept.
    window->steuerResult = std::make_tuple(19.0, 20.0, true);
    firmatest::StationSay("CHANGING");
    // Armed only after the window has loaded, so the kill falls into the change itself and the
    // count reported by DONE leaves out the loading.
    firmatest::KillAfterStatements(killAfter);
    window->ChangeSteuerSatz();
    firmatest::StationSay("DONE " + QByteArray::number(firmatest::StatementsCounted()));
});

// The station's part of the delete: the 100 articles of the group "Weg" selected in the grid
// and deleted with the question answered Yes.
const bool deleteModeAdded = firmatest::AddStationMode(QStringLiteral("delete"), [](int killAfter) {
    gSettingsConnection = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath,
                                                                 QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Settings));
    frmMDIMain main;
    auto *window = new ArtikelDouble(main);
    window->setParent(&main);
    window->Form_Load();
    // Setting the selected item and calling the click handler are both done here, so the grid
    // shows the group "Weg" before SelectAll. The article "Bleibt" is in another group and stays
    // out of the selection.
    for (platform::ui::TreeNode *node : window->tvwGruppe()->nodes()) {
        if (node->text() == QLatin1String("Weg")) {
            window->tvwGruppe()->setSelectedItem(node);
            window->tvwGruppe_NodeClick(node);
        }
    }
    window->sevArtikel()->SelectAll();
    vyxtest::ScriptedDialogs dialogs;
    // Part of the question's text is enough, and it is queued before the tool click that raises
    // it.
    dialogs.expectMessage(QStringLiteral("ausgewählten Artikel wirklich löschen"), platform::ui::vbYes);
    firmatest::StationSay("DELETING");
    firmatest::KillAfterStatements(killAfter);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteArtikel"));
    firmatest::StationSay("DONE " + QByteArray::number(firmatest::StatementsCounted()));
});

class ArtikelKillTest : public ArtikelWindowTest
{
protected:
    void prepare()
    {
        // The price protocol is emptied too, because expectWhole reads zero protocol rows as "not
        // changed".
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelPreisProtokoll;"));
        ado::TransactionGuard transaction(*gConnection);
        // Article 21, for example, gets the EAN 00000021 and lands in "Gruppe 1"; the remainder
        // spreads the articles over twenty groups.
        for (int i = 1; i <= Artikel; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, SteuerSatz, "
                                                "VKPreis1, VKPreis2, VKPreis3, EKPreis) VALUES (?, ?, ?, 'Stück', 19, 10, 20, 30, 4);"),
                                 {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Gruppe %1").arg(i % 20),
                                  QStringLiteral("Artikel %1").arg(i)});
        // The rows must be committed before a station starts, since another process does not see
        // an open transaction.
        transaction.commit();
        // A run that got through leaves 20 in this setting, so it is put back for the next one.
        setConfig(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz"), QStringLiteral("19"));
    }

    // Every article at the old rate with its prices and no protocol row, or every one at the
    // new rate with the recomputed prices and one row each.
    void expectWhole()
    {
        const int alt = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE SteuerSatz=19 AND VKPreis1=10;"));
        // The gross price stays the same: 10 at 19% is 11.90, and 11.90 / 1.2 gives the new net
        // price of about 9.9167. The small tolerance allows for floating-point rounding.
        const int neu = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE SteuerSatz=20 AND ABS(VKPreis1 - 11.9 / 1.2) < 1e-9;"));
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;"));
        // A split such as 1200 new and 800 old articles fits neither side and fails, and so does a
        // complete change with a missing protocol row.
        EXPECT_TRUE((alt == Artikel && rows == 0) || (neu == Artikel && rows == Artikel))
            << alt << " old, " << neu << " new, " << rows << " protocol rows";
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }

    // Runs the change once without a kill, checks that it really took place, and returns the
    // number of statements it needed.
    int statementCount()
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
        // ADD_FAILURE records the failure and goes on, whereas the ASSERT macros cannot be used in
        // a function that returns a value. The caller raises the 0 to 1.
        ADD_FAILURE() << "no DONE: " << station.output().constData();
        return 0;
    }
};

// 100 articles with supplier, serial-number and promotion rows, and one article elsewhere.
class ArtikelDeleteKillTest : public ArtikelWindowTest
{
protected:
    void prepare()
    {
        // Clearing all four tables restores the full starting state, whether the previous run
        // deleted everything or nothing.
        for (const char *table : {"tbArtikel", "tbArtikelLieferanten", "tbArtikelSerienNummern", "tbPreisAktionDetail"})
            gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
        ado::TransactionGuard transaction(*gConnection);
        for (int i = 1; i <= 100; ++i) {
            // Gives W001 to W100. The leading W is what the checks select by, and "Bleibt" does
            // not match it.
            const QString ean = QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0'));
            artikel(ean, QStringLiteral("Weg"));
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr) VALUES (1, ?, 'B');"), {ean});
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, BelegNr) VALUES (?, 'S', 0);"), {ean});
            gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (EAN) VALUES (?);"), {ean});
        }
        artikel(QStringLiteral("Bleibt"), QStringLiteral("Andere"));
        transaction.commit();
    }

    void expectWhole()
    {
        QList<int> counts;
        // arg() replaces only %1; the percent sign before the quote has no digit after it and
        // stays as the LIKE wildcard.
        for (const char *table : {"tbArtikel", "tbArtikelLieferanten", "tbArtikelSerienNummern", "tbPreisAktionDetail"})
            counts << count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EAN LIKE 'W%';").arg(QString::fromLatin1(table)));
        // The four tables must agree: articles gone but supplier rows still there would be a
        // half-done delete.
        EXPECT_TRUE(counts == (QList<int>{100, 100, 100, 100}) || counts == (QList<int>{0, 0, 0, 0}))
            << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3];
        // The article outside the group must survive in either outcome.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN='Bleibt';")), 1);
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }
};

TEST_F(ArtikelDeleteKillTest, ADeleteKilledAtARandomMomentIsWholeOrNotThere)
{
    ASSERT_TRUE(deleteModeAdded);
    prepare();
    // Stays at 1 if no DONE line is found, so the random range below is never empty.
    int span = 1;
    {
        firmatest::StationProcess station;
        station.start(QStringLiteral("delete"));
        ASSERT_TRUE(station.finish(120000)) << station.output().constData();
        // expectWhole would also accept an untouched table, so this run has to prove separately
        // that the delete works at all.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN LIKE 'W%';")), 0);
        expectWhole();
        for (const QByteArray &line : station.output().split('\n'))
            if (line.startsWith("DONE "))
                span = std::max(1, line.mid(5).toInt());
    }
    // The seed appears in the trace of a failure, so the same kill points can be drawn again.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " statements");
    QRandomGenerator random(seed);
    for (int run = 0; run < 5; ++run) {
        prepare();
        firmatest::StationProcess station;
        // The station kills itself right after a statement chosen at random within the work.
        station.start(QStringLiteral("delete"), 1 + int(random.bounded(quint32(span))));
        // The kill point lies between 1 and span, because bounded() gives 0 to span - 1. A killed
        // station does not finish normally, so only its end is required here.
        ASSERT_TRUE(station.ended()) << station.output().constData();
        expectWhole();
    }
}

TEST_F(ArtikelKillTest, AVatChangeKilledAtARandomMomentIsWholeOrNotThere)
{
    ASSERT_TRUE(vatModeAdded);
    // The uninterrupted run comes first: it shows that the change works and supplies the upper
    // limit for the kill points.
    const int span = std::max(1, statementCount());
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " statements");
    QRandomGenerator random(seed);
    for (int run = 0; run < 5; ++run) {
        // The earlier run may have left either outcome behind, so the old rates and prices are set
        // up again each time.
        prepare();
        firmatest::StationProcess station;
        // The station kills itself right after a statement chosen at random within the work.
        station.start(QStringLiteral("vat"), 1 + int(random.bounded(quint32(span))));
        ASSERT_TRUE(station.ended()) << station.output().constData();
        expectWhole();
    }
}

} // namespace
} // namespace artikeltest
