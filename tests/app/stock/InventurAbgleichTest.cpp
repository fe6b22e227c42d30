/*
 * Runs the finish of a stock-taking, InventurAbgleich::Run, against a main and a stock-taking
 * database and checks what it leaves in both. The cases in Faelle are written into both databases
 * by prepare(), which is called before each run, so that repeated rounds in one test start alike.
 * Results are checked in two ways: value by value through master(), lager() and preis(), or as a
 * whole by comparing two snapshot() lists. The interrupted runs use the second way: a finish
 * stopped by an injected error or a killed process and then resumed must give the same snapshot as
 * one that ran through.
 */
#include "InventurFixture.h"
#include "StationProcess.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "stock/inventur/InventurAbgleich.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <StatementProbe.h>
#include <TransactionGuard.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

namespace inventurtest {
namespace {

using namespace InventurAbgleich;

// One article of the fixture: its master row (none when master is false) and its row in the
// stock-taking.
struct Fall
{
    const char *ean;
    bool master;
    double masterVE;
    // Stock in packing units of masterVE, whereas ist is in counted units. prepare() also writes
    // it to the stock-taking row as SollBestand.
    double masterIst;
    double masterEK;
    // False leaves the article to the option passed to Run; ist then has no effect on the expected
    // result.
    bool gezaehlt;
    double ist;       // counted, in the counted unit
    // With 0 the row brings its count only and the master keeps name, prices and VEMenge; with 1
    // it also brings EKPreis; with 2 the row is new or edited and brings name, prices and VEMenge.
    // prepare() names the rows with 2 "Neu ..." so that an adopted name can be told from the
    // master's "Fall ...".
    int geaendert;
    // Divides the count only where geaendert is 2, as in VEDIALOG: 24 / 12 = 2, although the
    // master has 6. For other rows the master's VEMenge divides.
    double rowVE;
    double rowEK;
    // The 99 of PRUEF must not turn up in the master, which keeps its 10.
    double rowVK1;
};

// The order matters: prepare() inserts the rows in this order and the batch test counts on it.
// With batches of two, NULL5 and GLEICH form the first batch, VE6 and UNGEZ the second, NEG and
// NEU the third. A case added in between shifts these batches.
const Fall Faelle[] = {
    {"NULL5", true, 1, 5, 4, true, 0, 0, 1, 4, 10},        // 0 on 5: Abgang 5
    {"GLEICH", true, 1, 4, 4, true, 4, 0, 1, 4, 10},       // equal: no protocol
    {"VE6", true, 6, 1, 4, true, 18, 0, 6, 4, 10},         // 18 / 6 = 3
    {"UNGEZ", true, 1, 7, 4, false, 0, 0, 1, 4, 10},       // by the option
    {"NEG", true, 1, -2, 4, false, 0, 0, 1, 4, 10},        // by the option: Zugang 2
    {"NEU", false, 0, 0, 0, true, 5, 2, 1, 3, 8},          // inserted
    {"NEUUNGEZ", false, 0, 0, 0, false, 0, 2, 1, 3, 8},    // never inserted
    {"FENSTER", true, 1, 2, 9, true, 2, 0, 1, 4, 10},      // the master's newer price stays
    {"EDIT", true, 1, 2, 4, true, 2, 2, 1, 5, 12},         // edited: prices with a protocol row
    {"PRUEF", true, 1, 2, 4, true, 2, 1, 1, 6, 99},        // checked price: EKPreis alone
    {"VEDIALOG", true, 6, 1, 4, true, 24, 2, 12, 4, 10},   // VEMenge edited: 24 / 12
};

// The rows about the uncounted article UNGEZ beside its master row.
const char *const DependentTables[] = {"tbArtikelLieferanten", "tbArtikelSerienNummern", "tbPreisAktionDetail",
                                       "tbArtikelWarenEingang", "tbArtikelWarenEingangSerienNummern"};

class InventurAbgleichTest : public InventurTest
{
protected:
    void TearDown() override
    {
        // The probe of a test captures local variables of its body by reference, and these are
        // gone once the body has ended. It is therefore taken out before the base class closes the
        // stock-taking connection and checks the files.
        ado::Internal::SetStatementProbe({});
        InventurTest::TearDown();
    }

    // The fixture afresh: master rows, dependent rows of UNGEZ, the protocols empty, and one
    // stock-taking with extra uncounted rows so that batches of two reach a third batch.
    int prepare(int extra = 0)
    {
        ado::Connection &main = *gConnection;
        ado::TransactionGuard transaction(main);
        // These tables are emptied completely, demo rows included, so the tests can compare plain
        // row counts. tbArtikel below loses only the articles of this fixture.
        for (const char *table : {"tbArtikelLagerProtokoll", "tbArtikelPreisProtokoll", "tbArtikelLieferanten",
                                  "tbArtikelSerienNummern", "tbPreisAktionDetail", "tbArtikelWarenEingang",
                                  "tbArtikelWarenEingangSerienNummern"})
            main.Execute(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
        // The 'Neu %' names come from the finish itself, which inserts NEU and renames EDIT and
        // VEDIALOG. Left over from an earlier round, NEU would already have a master row and no
        // longer test the insertion.
        main.Execute(QStringLiteral("DELETE FROM tbArtikel WHERE Bezeichnung LIKE 'Fall %' OR Bezeichnung LIKE 'Neu %' "
                                    "OR EAN LIKE 'X%';"));
        for (const Fall &f : Faelle) {
            if (!f.master)
                continue;
            main.Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, SteuerSatz, "
                                        "EKPreis, VKPreis1, VKPreis2, VKPreis3, IstBestand, IsLager) "
                                        "VALUES (?, 'Bücher', ?, 'Stück', ?, 7, ?, 10, 10, 10, ?, -1);"),
                         {QString::fromLatin1(f.ean), QStringLiteral("Fall ") + QString::fromLatin1(f.ean), f.masterVE,
                          f.masterEK, f.masterIst});
        }
        // The padded number gives X00000, X00001 and so on. The same EANs are used for the
        // stock-taking rows below, so each extra row there finds its master row.
        for (int i = 0; i < extra; ++i)
            main.Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, VEMenge, IstBestand, IsLager) "
                                        "VALUES (?, 'Fall extra', 1, 1, -1);"),
                         {QStringLiteral("X%1").arg(i, 5, 10, QLatin1Char('0'))});
        main.Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr) VALUES (1, 'UNGEZ', 'B');"));
        main.Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN) VALUES ('UNGEZ', 'S1');"));
        main.Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN) VALUES (1, 'UNGEZ');"));
        // A goods receipt posted in an earlier period, with its serial number.
        main.Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, Einheit, "
                                    "IstBestand, IsVerbucht, EingangDatum, BuchungsDatum) VALUES ('alt', 'UNGEZ', "
                                    "'Fall UNGEZ', 3, 'Stück', 7, -1, '2020-03-02 10:00:00', '2020-03-02 10:05:00');"));
        // The receipt inserted just before is the only one in the emptied table, so MAX(EingangID)
        // is its ID.
        main.Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingangSerienNummern (EingangID, EAN, SerienNummer) "
                                    "SELECT MAX(EingangID), 'UNGEZ', 'W1' FROM tbArtikelWarenEingang;"));
        // Modul is 'Kasse', not 'Inventur', so lager() passes over this row while the first test
        // can check that the finish left it in place.
        main.Execute(QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Maschine, Modul, PersonalName, EAN, Aktion, Einheit) "
                                    "VALUES ('alt', 'Kasse', 'x', 'UNGEZ', 'Lagerabgang', 'Stück');"));
        transaction.commit();

        // All stock-takings go, not just the last one. Queries on tbInventur and tbArtikel without
        // an InventurID, here and in the station mode, rely on there being exactly one.
        gInventurConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        gInventurConnection->Execute(QStringLiteral("DELETE FROM tbInventur;"));
        const int id = addInventur(QStringLiteral("Abgleich"), false);
        ado::TransactionGuard rows(*gInventurConnection);
        for (const Fall &f : Faelle) {
            gInventurConnection->Execute(
                QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, "
                               "SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, SollBestand, IstBestand, IsGezaehlt, "
                               "Geaendert) VALUES (?, ?, 'Bücher', ?, 'Stück', ?, 7, ?, ?, 10, 10, ?, ?, ?, ?);"),
                {id, QString::fromLatin1(f.ean),
                 (f.geaendert == 2 ? QStringLiteral("Neu ") : QStringLiteral("Fall ")) + QString::fromLatin1(f.ean),
                 f.rowVE, f.rowEK, f.rowVK1, f.masterIst, f.ist, f.gezaehlt, f.geaendert});
        }
        // Even numbers are counted, odd ones not, and the count runs through 0, 1, 2. Against a
        // stock of 1, X00000 falls to 0, X00002 rises to 2 and X00004 stays at 1, while X00001 and
        // X00003 follow the option.
        for (int i = 0; i < extra; ++i)
            gInventurConnection->Execute(
                QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN, Bezeichnung, VEMenge, SollBestand, IstBestand, "
                               "IsGezaehlt, Geaendert) VALUES (?, ?, 'Fall extra', 1, 1, ?, ?, 0);"),
                {id, QStringLiteral("X%1").arg(i, 5, 10, QLatin1Char('0')), i % 3, i % 2 == 0});
        rows.commit();
        return id;
    }

    // Both databases as the comparison sees them: master rows, protocols without Datum and
    // ID, dependent rows, the stock-taking's state and marks.
    QStringList snapshot(int id)
    {
        QStringList lines;
        const auto read = [&](ado::Connection &c, const QString &sql) {
            const auto rows = c.Execute(sql);
            for (; rows && !rows->Eof(); rows->MoveNext()) {
                QStringList cells;
                for (int i = 0; i < rows->Fields().Count(); ++i)
                    cells << mdlDezuzorurodu50::TextOf(rows->Fields(i).Value());
                lines << cells.join(QLatin1Char('|'));
            }
        };
        read(*gConnection, QStringLiteral("SELECT EAN, Bezeichnung, IstBestand, IsLager+0, VEMenge, EKPreis, VKPreis1, PLU "
                                          "FROM tbArtikel WHERE Bezeichnung LIKE 'Fall %' OR Bezeichnung LIKE 'Neu %' "
                                          "ORDER BY EAN;"));
        read(*gConnection, QStringLiteral("SELECT EAN, Modul, Aktion, Menge, Einheit, OldBestand, NewBestand "
                                          "FROM tbArtikelLagerProtokoll ORDER BY EAN, Aktion, Menge;"));
        read(*gConnection, QStringLiteral("SELECT EAN, Modul, EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, SteuerSatz "
                                          "FROM tbArtikelPreisProtokoll ORDER BY EAN;"));
        for (const char *table : DependentTables)
            read(*gConnection, QStringLiteral("SELECT '%1', COUNT(*) FROM %1;").arg(QLatin1String(table)));
        read(*gInventurConnection, QStringLiteral("SELECT IsFinish, AbgleichOption FROM tbInventur WHERE InventurID=%1;").arg(id));
        read(*gInventurConnection, QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsAbgeglichen<>0;"));
        return lines;
    }

    // Gives the columns joined with '|', or nullopt when the master has no such article, which
    // keeps a deleted row apart from one with empty cells. The column list goes into the SQL text
    // as it stands; only the EAN is bound.
    static std::optional<QString> master(const char *ean, const char *columns)
    {
        const auto rows = gConnection->Execute(QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN=?;").arg(QLatin1String(columns)),
                                               {QString::fromLatin1(ean)});
        if (!rows || rows->Eof())
            return std::nullopt;
        QStringList cells;
        for (int i = 0; i < rows->Fields().Count(); ++i)
            cells << mdlDezuzorurodu50::TextOf(rows->Fields(i).Value());
        return cells.join(QLatin1Char('|'));
    }
    // Gives the stock corrections of the finish as text, for example "Lagerkorrektur Abgang 5 (5 →
    // 0)". The quantity is positive and Aktion tells the direction: from -2 to 0 is a Zugang of 2.
    // The query has no order, which is enough while a case expects one row at most.
    static QStringList lager(const char *ean)
    {
        QStringList rows;
        const auto protocol = gConnection->Execute(
            QStringLiteral("SELECT Aktion, Menge, OldBestand, NewBestand FROM tbArtikelLagerProtokoll WHERE EAN=? "
                           "AND Modul='Inventur';"),
            {QString::fromLatin1(ean)});
        for (; !protocol->Eof(); protocol->MoveNext())
            rows << QStringLiteral("%1 %2 (%3 → %4)")
                        .arg(protocol->Fields(0).Value().toString(), protocol->Fields(1).Value().toString(),
                             protocol->Fields(2).Value().toString(), protocol->Fields(3).Value().toString());
        return rows;
    }
    // Counts every price protocol row of the article, whatever its Modul; prepare() has emptied
    // the table before.
    int preis(const char *ean)
    {
        return mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EAN=?;"), {QString::fromLatin1(ean)});
    }
};

TEST_F(InventurAbgleichTest, CountsPricesAndTheOptionsReachTheMaster)
{
    // The counted articles come out alike under every option.
    const struct
    {
        const char *ean;
        const char *master; // IstBestand|EKPreis|VKPreis1|VEMenge|Bezeichnung
        QStringList lager;
        int preis;
    } counted[] = {
        {"NULL5", "0|4|10|1|Fall NULL5", {"Lagerkorrektur Abgang 5 (5 → 0)"}, 0},
        {"GLEICH", "4|4|10|1|Fall GLEICH", {}, 0},
        {"VE6", "3|4|10|6|Fall VE6", {"Lagerkorrektur Zugang 2 (1 → 3)"}, 0},
        {"FENSTER", "2|9|10|1|Fall FENSTER", {}, 0},
        {"EDIT", "2|5|12|1|Neu EDIT", {}, 1},
        {"PRUEF", "2|6|10|1|Fall PRUEF", {}, 1},
        {"VEDIALOG", "2|4|10|12|Neu VEDIALOG", {"Lagerkorrektur Zugang 1 (1 → 2)"}, 0},
    };
    // The uncounted ones by option: master row (IstBestand|IsLager) or none, and protocol.
    const struct
    {
        int option;
        std::optional<QString> ungez;
        QStringList ungezLager;
        std::optional<QString> neg;
        QStringList negLager;
    } options[] = {
        {KeineAktion, QStringLiteral("7|-1"), {}, QStringLiteral("-2|-1"), {}},
        {LagerAus, QStringLiteral("0|0"), {"Lagerkorrektur Abgang 7 (7 → 0)"}, QStringLiteral("0|0"),
         {"Lagerkorrektur Zugang 2 (-2 → 0)"}},
        {BestandNull, QStringLiteral("0|-1"), {"Lagerkorrektur Abgang 7 (7 → 0)"}, QStringLiteral("0|-1"),
         {"Lagerkorrektur Zugang 2 (-2 → 0)"}},
        {Loeschen, std::nullopt, {}, std::nullopt, {}},
    };
    for (const auto &o : options) {
        SCOPED_TRACE("option " + std::to_string(o.option));
        const int id = prepare();
        EXPECT_TRUE(MissingVEMenge(id).isEmpty());
        // The namespace is needed: testing::Test has a member of its own named Run, which hides
        // the function brought in by the using directive.
        InventurAbgleich::Run(id, o.option);
        for (const auto &c : counted) {
            SCOPED_TRACE(c.ean);
            EXPECT_EQ(master(c.ean, "IstBestand, EKPreis, VKPreis1, VEMenge, Bezeichnung"), QString::fromUtf8(c.master));
            EXPECT_EQ(lager(c.ean), c.lager);
            EXPECT_EQ(preis(c.ean), c.preis);
        }
        EXPECT_EQ(master("UNGEZ", "IstBestand, IsLager+0"), o.ungez);
        EXPECT_EQ(lager("UNGEZ"), o.ungezLager);
        EXPECT_EQ(master("NEG", "IstBestand, IsLager+0"), o.neg);
        EXPECT_EQ(lager("NEG"), o.negLager);
        // The three empty cells at the end are PLU, FileName and Konto, which the finish has no
        // values for in the stock-taking row.
        EXPECT_EQ(master("NEU", "IstBestand, IsLager+0, PLU, FileName, Konto"), QStringLiteral("5|-1|||"));
        EXPECT_EQ(lager("NEU"), QStringList{QStringLiteral("Lagerkorrektur Zugang 5 (0 → 5)")});
        EXPECT_EQ(master("NEUUNGEZ", "EAN"), std::nullopt);
        // Option 3 deletes the article row alone: the posted goods receipt of a closed period, its
        // serial number, the other rows about the article and the protocols stay.
        for (const char *table : DependentTables)
            EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EAN='UNGEZ';").arg(QLatin1String(table))), 1)
                << table;
        EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE EAN='UNGEZ' AND IsVerbucht<>0 "
                                           "AND Menge=3;")),
                  1);
        EXPECT_EQ(mainCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE EAN='UNGEZ' AND Modul='Kasse';")),
                  1);
        EXPECT_EQ(inventurText(QStringLiteral("SELECT IsFinish & '|' & AbgleichOption FROM tbInventur WHERE InventurID=?;"), {id}),
                  QStringLiteral("-1|%1").arg(o.option));
        // Rows that change nothing in the master, such as GLEICH and NEUUNGEZ, are marked as well;
        // a row left at 0 would count as still to be done.
        EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsAbgeglichen=0;")), 0);
        // New, edited and deleted articles are found as the search structure's triggers would
        // have kept them, and the triggers keep it in step after the finish.
        expectArtikelSucheAsItsTriggersKeepIt();
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Neu nach der Inventur', "
                                            "ScanCodes='#nachinventur1#' WHERE EAN='NEU';"));
        expectArtikelSucheAsItsTriggersKeepIt();
    }
}

TEST_F(InventurAbgleichTest, CountsWithoutAPackingQuantityRefuseTheFinishAndWriteNothing)
{
    const int id = prepare();
    // GLEICH is not edited, so the master's VEMenge is the divisor and has to be spoiled there.
    // NEU and EDIT are divided by the row's own VEMenge, which the next statement sets to NULL;
    // both 0 and NULL count as missing.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VEMenge=0 WHERE EAN='GLEICH';"));
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VEMenge=NULL WHERE EAN IN ('NEU', 'EDIT', 'FENSTER');"));
    const QStringList missing = MissingVEMenge(id);
    EXPECT_EQ(missing, (QStringList{QStringLiteral("GLEICH – Fall GLEICH"), QStringLiteral("NEU – Neu NEU"),
                                    QStringLiteral("EDIT – Neu EDIT")}))
        << "FENSTER divides by the master's packing quantity";
    // Twelve entries are two more than the message lists: 0 to 9 appear, 10 and 11 are summed up
    // as "2 weitere".
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QString::number(i);
    const QString message = MissingVEMengeMessage(many);
    EXPECT_TRUE(message.contains(QStringLiteral("\r\n9\r\n… und 2 weitere")));
    EXPECT_FALSE(message.contains(QStringLiteral("\r\n10\r\n")));

    // Met inside a batch anyway, the batch goes back in both files.
    const QStringList before = snapshot(id);
    // A batch of 100 takes in all eleven rows, so the articles handled before the bad one must be
    // undone too.
    EXPECT_THROW(InventurAbgleich::Run(id, BestandNull, {}, 100), platform::Error);
    QStringList after = snapshot(id);
    // takeAt() removes the state line while checking it. What is left must equal the earlier
    // snapshot without its own state line, including the last line with the number of marks.
    EXPECT_EQ(after.takeAt(after.size() - 2), QStringLiteral("Falsch|2")) << "the finish is begun, with its option";
    QStringList expected = before;
    expected.removeAt(expected.size() - 2);
    EXPECT_EQ(after, expected);
}

TEST_F(InventurAbgleichTest, AFailureInTheThirdBatchStopsAndTheResumedFinishEndsAsAnUninterruptedOne)
{
    int id = prepare(4);
    InventurAbgleich::Run(id, LagerAus, {}, 2);
    const QStringList uninterrupted = snapshot(id);

    id = prepare(4);
    int marks = 0;
    // The condition stops at the first false part, so marks counts only the UPDATE statements that
    // name IsAbgeglichen. Each batch runs one of them, and the third throws before its batch is
    // complete.
    ado::Internal::SetStatementProbe([&](const QString &sql) {
        if (sql.startsWith(QLatin1String("UPDATE")) && sql.contains(QLatin1String("IsAbgeglichen")) && ++marks == 3)
            throw platform::Error(3022, QStringLiteral("test"), QStringLiteral("injected"));
    });
    std::vector<int> seen;
    EXPECT_THROW(InventurAbgleich::Run(id, LagerAus, [&](int done, int) { seen.push_back(done); }, 2), platform::Error);
    ado::Internal::SetStatementProbe({});
    // Progress is reported once at the start and then after each finished batch of two, so the
    // failed third batch adds no 6.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(inventurCount(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsAbgeglichen<>0;")), 4);
    EXPECT_EQ(StoredOption(id), std::optional<int>(LagerAus));
    EXPECT_EQ(master("NULL5", "IstBestand"), QStringLiteral("0")) << "the first batch stays applied";
    EXPECT_EQ(master("NEG", "IstBestand"), QStringLiteral("-2")) << "the third batch is not";

    expectArtikelSucheAsItsTriggersKeepIt(); // the failed batch took its structure rows back with it

    // Without the stored LagerAus, the KeineAktion passed here would leave NEG at -2, and the
    // snapshot would differ from the uninterrupted one.
    InventurAbgleich::Run(id, KeineAktion, {}, 2); // the stored option wins
    EXPECT_EQ(snapshot(id), uninterrupted);
    expectArtikelSucheAsItsTriggersKeepIt();
}

// The station's part: the finish of the stock-taking with the given kill moment; the option
// comes from the test's environment through the stock-taking row.
const bool finishModeAdded = firmatest::AddStationMode(QStringLiteral("inventur-finish"), [](int killAfter) {
    openInventurOfStation();
    const auto row = gInventurConnection->Execute(QStringLiteral("SELECT InventurID, Bezeichnung FROM tbInventur;"));
    const qint32 id = qint32(row->Fields(0).Value().toLongLong());
    // A station is started with just a mode name and a number of statements, so the test leaves
    // the option as text in Bezeichnung, a column that snapshot() does not read.
    const int option = row->Fields(1).Value().toString().toInt();
    firmatest::StationSay("FINISHING");
    // Set after the databases are open and the option is read, so the number covers the statements
    // of the finish. The test passes 0 for a run that is to reach its end.
    firmatest::KillAfterStatements(killAfter);
    InventurAbgleich::Run(id, option, {}, 250);
    firmatest::StationSay("DONE " + QByteArray::number(firmatest::StatementsCounted()));
});

TEST_F(InventurAbgleichTest, AFinishKilledAtRandomMomentsAndResumedInAFreshProcessEndsAsAnUninterruptedOne)
{
    ASSERT_TRUE(finishModeAdded);
    // The seed is printed with each failure, as the kill moments are drawn from it and from the
    // measured span.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (const int option : {LagerAus, Loeschen}) {
        SCOPED_TRACE("option " + std::to_string(option) + ", seed " + std::to_string(seed));
        const auto prepared = [&] {
            // The cases and the extra articles make 5000 rows together, which is 20 batches at the
            // station's batch size of 250, so a random moment can fall within a batch or between
            // two.
            const int id = prepare(5000 - int(std::size(Faelle)));
            gInventurConnection->Execute(QStringLiteral("UPDATE tbInventur SET Bezeichnung=?;"), {QString::number(option)});
            return id;
        };
        const auto station = [&](int killAfter) {
            firmatest::StationProcess process;
            process.start(QStringLiteral("inventur-finish"), killAfter);
            EXPECT_TRUE(killAfter ? process.ended() : process.finish(120000)) << process.output().constData();
            return process.output();
        };
        int id = prepared();
        // The uninterrupted run reports its number of statements after "DONE ", and this bounds
        // the kill moments. At least 1 keeps the range for bounded() from being empty.
        int span = 1;
        for (const QByteArray &line : station(0).split('\n'))
            if (line.startsWith("DONE "))
                span = std::max(1, line.mid(5).toInt());
        const QStringList uninterrupted = snapshot(id);
        for (int run = 0; run < 2; ++run) {
            id = prepared();
            // bounded() leaves out its upper limit, so the moment lies between 1 and span: with a
            // span of 400, from 1 to 400. The 1 added also avoids 0, which would mean no kill.
            station(1 + int(random.bounded(quint32(span))));
            // The second process gets nothing from the first but the database files, so the rest
            // of the finish must follow from the marks and the option stored there.
            station(0);
            EXPECT_EQ(snapshot(id), uninterrupted);
            EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(inventurText(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        }
    }
}

} // namespace
} // namespace inventurtest
