// Order documents and other processes: a save, a credit note's save and a copy's creation
// killed right after a statement drawn at random, two stations creating invoices at once, and
// creation and save on the ODBC path.
#include "AuftragFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "startup/CompanyDatabases.h"

#include <CaptionEdit.h>
#include <CApplication.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <StatementProbe.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>

#include <gtest/gtest.h>

namespace auftragtest {
namespace {

using vyxtest::whenModalOpens;

// The station's side: the order databases and rights as the program has them at a station.
void openOrderDatabases()
{
    using namespace mdlDezuzorurodu50;
    // Both files come from gFirmenPath, so a station works on the settings and working lines of
    // whichever folder that global names when this runs. The main database is not opened here;
    // gConnection has to be open already.
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Settings));
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Order));
    // With each right granted, no missing right can change the path a station takes through the
    // editor.
    gRechte.fill(true);
}

// Row IDs can't be written into the tests: prepare() deletes and inserts the documents again
// before each run. Code and number stay the same, so both the station and the test find a document
// by these.
qint32 idOf(const char *code, qint32 belegNr)
{
    return gConnection
        ->Execute(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp=? AND BelegNr=?;"),
                  {QString::fromLatin1(code), belegNr})
        ->Fields(0)
        .Value()
        .toInt();
}

// Finishes the editor on a stored document, reopened, with the changes made on page 1; the
// kill is armed just before Finish.
void saveKilled(int killAfter, qint32 buchungID, const QList<qint32> &quellen,
                const std::function<void(ado::Recordset &)> &aendern)
{
    // The arguments are evaluated before this line runs, so the idOf() calls of the modes happen
    // while the order databases are still closed. That works because idOf() uses gConnection
    // alone.
    openOrderDatabases();
    vyxtest::ScriptedDialogs dialogs;
    AuftragDokumentTest::uebergeben(buchungID, false);
    // For the invoice this holds the delivery note that the save has to mark; the credit note
    // passes an empty list.
    gAuftragDetail.SourceBuchungIDs = quellen;
    const auto editor = AuftragDokumentTest::laden();
    editor->mainWizard_NextClick(0);
    aendern(*editor->WorkingLines());
    editor->mainWizard_NextClick(1);
    firmatest::StationSay("SAVING");
    // Loading and paging lie before this point, so statement 1 belongs to Finish and the numbers
    // drawn by the test fall on the save itself. Arming earlier would spend kills on statements
    // that store nothing of the document.
    firmatest::KillAfterStatements(killAfter);
    editor->mainWizard_FinishClick();
    // The count is taken before the probe is replaced by an empty one. A killed station doesn't
    // get this far, so its output has no DONE or FAILED line.
    const int statements = firmatest::StatementsCounted();
    ado::Internal::SetStatementProbe({});
    // The test reads the number after "DONE " through statementsOf(). A save that ended without
    // bOK says FAILED instead, which gives a span of 0 and stops the test.
    firmatest::StationSay((gAuftragDetail.bOK ? "DONE " : "FAILED ") + QByteArray::number(statements));
}

void setSerie(ado::Recordset &rs, const QString &ean, const QString &serie)
{
    // Sets the number on each line with this EAN, not just on the first. Without a matching line
    // nothing changes and nothing is reported.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(QStringLiteral("EAN")).Value().toString() == ean) {
            rs.Fields(QStringLiteral("SerienNummer")).setValue(serie);
            rs.Update();
        }
    }
}

// The invoice carried from delivery note 5, reopened: a changed quantity and serial number, a
// deleted and a new stock line, the delivery note marked.
const bool invoiceModeAdded = firmatest::AddStationMode(QStringLiteral("auftrag-rechnung"), [](int killAfter) {
    saveKilled(killAfter, idOf("RG", 7), {idOf("LS", 5)}, [](ado::Recordset &rs) {
        // Against the state from prepare(), A1 goes from 2 to 3 pieces and from SN-1 to SN-2. The
        // save thus has to release one serial number, sell another and correct the stock, which
        // gives a kill several places to fall between.
        AuftragDokumentTest::setMenge(rs, QStringLiteral("A1"), 3);
        setSerie(rs, QStringLiteral("A1"), QStringLiteral("SN-2"));
        AuftragDokumentTest::loeschen(rs, QStringLiteral("A2"));
        rs.AddNew();
        // The amounts agree with each other: 4 pieces for 40.0 net, plus 19 % (7.6), make 47.6
        // gross. IsNew is set as on a line accepted in the editor, since this one has no stored
        // counterpart.
        for (const auto &[column, wert] : {std::pair<const char *, ado::Variant>{"Pos", 3}, {"EAN", QStringLiteral("A3")},
                                           {"Bezeichnung", QStringLiteral("Artikel A3")}, {"Menge", 4.0},
                                           {"SteuerSatz", 19.0}, {"GesamtPreis", 40.0}, {"GesamtPreisBrutto", 47.6},
                                           {"IsLager", true}, {"IsNew", true}})
            rs.Fields(QString::fromLatin1(column)).setValue(wert);
        rs.Update();
    });
});

// The credit note of invoice 8, saved before, reopened: one line less (its serial number is
// sold again) and a changed quantity.
const bool creditModeAdded = firmatest::AddStationMode(QStringLiteral("auftrag-gutschrift"), [](int killAfter) {
    saveKilled(killAfter, idOf("GS", 3), {}, [](ado::Recordset &rs) {
        // Dropping A1 takes back the return of SN-5, so that number has to count as sold once
        // more. A2 goes from 3 returned pieces to 2.
        AuftragDokumentTest::loeschen(rs, QStringLiteral("A1"));
        AuftragDokumentTest::setMenge(rs, QStringLiteral("A2"), 2);
    });
});

// A copy of invoice 9, finished unchanged in the editor.
const bool copyModeAdded = firmatest::AddStationMode(QStringLiteral("auftrag-kopie"), [](int killAfter) {
    openOrderDatabases();
    vyxtest::ScriptedDialogs dialogs;
    // The handler has to be in place before CopyAuftrag() is called: the editor opens modally
    // inside that call, and the call goes on only when the editor has closed.
    whenModalOpens([](QWidget *dialog) {
        auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
        editor->mainWizard_NextClick(0);
        editor->mainWizard_NextClick(1);
        editor->mainWizard_FinishClick();
    });
    firmatest::StationSay("COPYING");
    // Armed before the copy is created, unlike in saveKilled(). The span therefore covers the
    // creation of the document and the loading of the editor as well as Finish.
    firmatest::KillAfterStatements(killAfter);
    // idOf() runs after the arming, so its look-up falls into the span too; a kill there has to
    // leave no copy at all.
    const qint32 id = mdlDezuzorurodu50::CopyAuftrag(AuftragDokumentTest::kopf(idOf("RG", 9)));
    const int statements = firmatest::StatementsCounted();
    ado::Internal::SetStatementProbe({});
    firmatest::StationSay((id != 0 ? "DONE " : "FAILED ") + QByteArray::number(statements));
});

// count new invoices for customer 17, each with one line, finished in the editor.
const bool invoicesModeAdded = firmatest::AddStationMode(QStringLiteral("auftrag-rechnungen"), [](int count) {
    // The number given to start() is a count of invoices here, not a statement to die at. No kill
    // is armed in this mode.
    openOrderDatabases();
    vyxtest::ScriptedDialogs dialogs;
    firmatest::StationSay("READY");
    int made = 0;
    for (int i = 0; i < count; ++i) {
        // Registered anew in each round, as each AddNewAuftrag() call opens an editor of its own.
        whenModalOpens([](QWidget *dialog) {
            auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
            editor->mainWizard_NextClick(0);
            AuftragDokumentTest::neueZeile(*editor, QStringLiteral("A1"), 1, 10);
            editor->mainWizard_NextClick(1);
            editor->mainWizard_FinishClick();
        });
        // An invoice counts when it got an ID and its editor also ended with bOK. A document
        // created but not saved lowers the number in the MADE line, and the test then misses "MADE
        // 50".
        if (mdlDezuzorurodu50::AddNewAuftrag(1, 17) != 0 && gAuftragDetail.bOK)
            ++made;
    }
    firmatest::StationSay("MADE " + QByteArray::number(made));
});

// prepare() builds the same starting state before each run, and zustand() turns the state into
// text without IDs or times. That is what makes texts from separate runs comparable: the one after
// a kill has to equal the one before the save or the one after a complete save.
class AuftragStationTest : public AuftragDokumentTest
{
protected:
    // Delivery note 5 and invoice 7 carried from it (SN-1 sold on it); invoice 8 with credit
    // note 3 saved before (SN-5 taken back); invoice 9 to copy.
    void prepare()
    {
        // Emptied rather than repaired, because the run before may have been killed halfway. The
        // count of five documents in the copy test also rests on this.
        for (const char *table : {"tbBuchung", "tbBuchungDetail", "tbArtikelSerienNummern", "tbArtikelLagerProtokoll"})
            gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        // The working lines live in the order database and can be left over from a killed station,
        // so they are cleared apart from the main tables.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        beleg(QStringLiteral("LS"), 5, {{QStringLiteral("A1"), 2, true, QStringLiteral("SN-1")}, {QStringLiteral("A2"), 1}});
        beleg(QStringLiteral("RG"), 7, {{QStringLiteral("A1"), 2, true, QStringLiteral("SN-1")}, {QStringLiteral("A2"), 1}},
              QStringLiteral("LS"));
        beleg(QStringLiteral("RG"), 8, {{QStringLiteral("A1"), 1, true, QStringLiteral("SN-5")}, {QStringLiteral("A2"), 3}});
        beleg(QStringLiteral("GS"), 3, {{QStringLiteral("A1"), 1, true, QStringLiteral("SN-5")}, {QStringLiteral("A2"), 3}},
              QStringLiteral("RG"));
        beleg(QStringLiteral("RG"), 9, {{QStringLiteral("A1"), 1}, {QStringLiteral("A3"), 2}});
        // The dates fill the placeholders in order: SN-1 gets its entry date and its sale date,
        // SN-2 and SN-5 get an entry date only. SN-2 is thus free for the changed invoice line,
        // and SN-5 is free because credit note 3 took it back.
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, "
                                            "BelegNr) VALUES ('A1', 'SN-1', ?, ?, 'RG', 7), ('A1', 'SN-2', ?, NULL, '', 0), "
                                            "('A1', 'SN-5', ?, NULL, '', 0);"),
                             {QDate(2026, 1, 1), QDate(2026, 11, 2), QDate(2026, 1, 1), QDate(2026, 1, 1)});
    }

    // What a save may change, without the clock's values and row IDs.
    QString zustand()
    {
        QStringList teile;
        // In SQLite a NULL joined with || makes the whole text NULL, and GROUP_CONCAT skips NULLs,
        // so without the inner COALESCE a row with an empty column would vanish from the
        // comparison. The sorted subqueries keep the order stable. The sale date is reduced to set
        // or not set: SN-1 reads "SN-1:RG7:0" after prepare().
        for (const char *sql :
             {"SELECT COALESCE(GROUP_CONCAT(x, ';'), '') FROM (SELECT BelegTyp || BelegNr || ':' || COALESCE(IsInBeleg, '') || ':' || "
              "COALESCE(Netto, '') || ':' || COALESCE(Brutto, '') AS x FROM tbBuchung ORDER BY BelegTyp, BelegNr);",
              "SELECT COALESCE(GROUP_CONCAT(x, ';'), '') FROM (SELECT h.BelegTyp || h.BelegNr || ':' || d.Pos || ':' || d.EAN || ':' || "
              "d.Menge || ':' || COALESCE(d.SerienNummer, '') AS x FROM tbBuchungDetail d JOIN tbBuchung h ON "
              "h.BuchungID=d.BuchungID ORDER BY h.BelegTyp, h.BelegNr, d.Pos);",
              "SELECT COALESCE(GROUP_CONCAT(EAN || ':' || IstBestand, ';'), '') FROM (SELECT EAN, IstBestand FROM tbArtikel ORDER BY EAN);",
              "SELECT COALESCE(GROUP_CONCAT(x, ';'), '') FROM (SELECT EAN || ':' || COUNT(*) AS x FROM tbArtikelLagerProtokoll GROUP BY "
              "EAN ORDER BY EAN);",
              "SELECT COALESCE(GROUP_CONCAT(x, ';'), '') FROM (SELECT ArtikelSN || ':' || COALESCE(BelegTyp, '') || BelegNr || ':' || "
              "(VKDatum IS NULL) AS x FROM tbArtikelSerienNummern ORDER BY ArtikelSN);"})
            teile << value(QString::fromLatin1(sql)).toString();
        return teile.join(QLatin1Char('\n'));
    }

    // Has SQLite check the main and the order database after a kill; "ok" is its answer when it
    // finds nothing wrong.
    void expectSound()
    {
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(value(*gOrderConnection, QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }

    // "DONE 42" gives 42. Without a DONE line the result is 0, which the callers refuse before
    // they draw a number from the span.
    static int statementsOf(firmatest::StationProcess &station)
    {
        for (const QByteArray &line : station.output().split('\n'))
            if (line.startsWith("DONE "))
                return line.mid(5).toInt();
        return 0;
    }
};

TEST_F(AuftragStationTest, SavesKilledAtARandomStatementLeaveTheDocumentAsBeforeOrAsAfter)
{
    ASSERT_TRUE(invoiceModeAdded && creditModeAdded);
    // The seed is drawn anew for each test run and printed with a failure, so the same sequence of
    // kill points can be repeated by putting it in here.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    struct Fall
    {
        const char *mode;
        const char *code;
        qint32 nr;
    } faelle[] = {{"auftrag-rechnung", "RG", 7}, {"auftrag-gutschrift", "GS", 3}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.mode);
        prepare();
        const QString vorher = zustand();
        int span = 0;
        {
            // The first run goes through without a kill. It supplies the number of statements to
            // draw from and, through zustand(), the state a complete save leaves.
            firmatest::StationProcess station;
            station.start(QLatin1String(f.mode));
            ASSERT_TRUE(station.finish(120000)) << station.output().constData();
            span = statementsOf(station);
            ASSERT_GT(span, 0) << station.output().constData();
        }
        const QString nachher = zustand();
        // If the save changed nothing that zustand() sees, both allowed states would be the same
        // and the check below would prove nothing.
        ASSERT_NE(vorher, nachher);
        for (int run = 0; run < 4; ++run) {
            prepare();
            // bounded(span) gives 0 to span - 1, so k runs from 1 to span. With a span of 60, a
            // drawn 0 kills after statement 1 and a drawn 59 after statement 60.
            const int k = 1 + int(random.bounded(quint32(span)));
            SCOPED_TRACE("killed after statement " + std::to_string(k) + " of " + std::to_string(span));
            firmatest::StationProcess station;
            station.start(QLatin1String(f.mode), k);
            ASSERT_TRUE(station.ended()) << station.output().constData();
            const QString jetzt = zustand();
            // A mixture, such as a corrected stock beside the old lines, equals neither text and
            // fails.
            EXPECT_TRUE(jetzt == vorher || jetzt == nachher) << jetzt.toStdString() << "\nbefore:\n"
                                                             << vorher.toStdString() << "\nafter:\n"
                                                             << nachher.toStdString();
            expectSound();
            // The next load copies the stored lines only.
            const qint32 id = value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp=? AND BelegNr=?;"),
                                    {QString::fromLatin1(f.code), f.nr})
                                  .toInt();
            uebergeben(id, false);
            const auto editor = laden();
            // The killed station may have left working lines behind. If the load kept them, the
            // editor would hold more lines than the document has stored.
            EXPECT_EQ(editor->WorkingLines()->RecordCount(),
                      anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}));
            editor->mainWizard_CloseClick();
        }
    }
}

TEST_F(AuftragStationTest, ACopyKilledAtARandomStatementIsWholeOrNotThere)
{
    ASSERT_TRUE(copyModeAdded);
    prepare();
    int span = 0;
    {
        firmatest::StationProcess station;
        station.start(QStringLiteral("auftrag-kopie"));
        ASSERT_TRUE(station.finish(120000)) << station.output().constData();
        span = statementsOf(station);
        ASSERT_GT(span, 0) << station.output().constData();
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    // Articles and quantities in order of position, as one text. It holds no row IDs, so the text
    // of the copy can be compared with that of its source.
    const QString quelle = QStringLiteral("SELECT COALESCE(GROUP_CONCAT(EAN || ':' || Menge, ';'), '') FROM (SELECT EAN, Menge FROM "
                                          "tbBuchungDetail WHERE BuchungID=? ORDER BY Pos);");
    for (int run = 0; run < 5; ++run) {
        prepare();
        const int k = 1 + int(random.bounded(quint32(span)));
        SCOPED_TRACE("killed after statement " + std::to_string(k) + " of " + std::to_string(span));
        firmatest::StationProcess station;
        station.start(QStringLiteral("auftrag-kopie"), k);
        ASSERT_TRUE(station.ended()) << station.output().constData();
        // Invoice 9 has the highest number in prepare(), so an invoice above it must be the copy.
        const qint64 kopien = anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG' AND BelegNr>9;"));
        EXPECT_LE(kopien, 1);
        // Catches what the count above misses: a header left without a proper number would make
        // six documents while kopien is 0.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")), 5 + kopien);
        if (kopien == 1) {
            const qint32 kopie =
                value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='RG' AND BelegNr>9;")).toInt();
            EXPECT_EQ(value(quelle, {kopie}).toString(), value(quelle, {idOf("RG", 9)}).toString());
        }
        expectSound();
    }
}

TEST_F(AuftragStationTest, TwoStationsCreatingFiftyInvoicesEachGiveAHundredNumbers)
{
    ASSERT_TRUE(invoicesModeAdded);
    // The second station has a company folder of its own (settings, working lines) on the
    // same main database.
    const QString eigene = gFirmenPath;
    const QString andere = env.path(QStringLiteral("Station2/"));
    QDir().mkpath(andere);
    using namespace mdlDezuzorurodu50;
    // QFile::copy() doesn't overwrite and returns false if the target exists. The files are copied
    // before either station starts, so both begin with equal settings.
    for (const char *datei : {DatabaseFiles::Settings, DatabaseFiles::Order})
        ASSERT_TRUE(QFile::copy(eigene + QLatin1String(datei), andere + QLatin1String(datei)));
    firmatest::StationProcess erste;
    firmatest::StationProcess zweite;
    erste.start(QStringLiteral("auftrag-rechnungen"), 50);
    // The folder is switched just for the start of the second station and set back at once, before
    // an assertion can leave the test. The first station is not awaited in between, so both create
    // invoices at the same time.
    gFirmenPath = andere;
    zweite.start(QStringLiteral("auftrag-rechnungen"), 50);
    gFirmenPath = eigene;
    ASSERT_TRUE(erste.finish(240000)) << erste.output().constData();
    ASSERT_TRUE(zweite.finish(240000)) << zweite.output().constData();
    EXPECT_TRUE(erste.output().contains("MADE 50")) << erste.output().constData();
    EXPECT_TRUE(zweite.output().contains("MADE 50")) << zweite.output().constData();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")), 100);
    // A number given twice leaves 100 rows but only 99 distinct numbers, and a 0 is not counted
    // either. prepare() isn't called, so the totals rest on a fixture that starts without
    // invoices.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(DISTINCT BelegNr) FROM tbBuchung WHERE BelegTyp='RG' AND BelegNr>0;")),
              100);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d INNER JOIN tbBuchung h ON "
                                    "h.BuchungID=d.BuchungID WHERE h.BelegTyp='RG';")),
              100);
}

TEST_F(AuftragStationTest, CreationAndSaveOnTheOdbcPathWriteDateValues)
{
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    if (!QFileInfo::exists(driver))
        GTEST_SKIP() << "no SQLite ODBC driver";
    // The program's SQL functions and collation loaded into the driver's SQLite.
    const auto nativ = gConnection;
    gConnection = std::make_shared<ado::Connection>();
    gConnection->Open(QStringLiteral("Driver=%1;Database=%2;LoadExt=%3;")
                          .arg(driver, nativ->databasePath(), gAppPath + QStringLiteral("VyxJetSqlite.so")));
    // Without this check a connection that came up on another backend would let the test pass
    // without touching ODBC.
    ASSERT_EQ(gConnection->backend(), ado::Connection::Backend::Odbc);
    // Puts the native connection back even when an assertion leaves the test early. nativ is
    // declared before the guard and so still exists when the guard runs.
    const auto zurueck = qScopeGuard([&] {
        gConnection->Close();
        gConnection = nativ;
    });

    // A new invoice with a delivery date, then reopened and saved again with a new one.
    const QDate heute = QDate::currentDate();
    qint32 id = 0;
    // The ID is read from the open editor, because the code after it needs the row while
    // AddNewAuftrag() is checked only for a result other than 0.
    whenModalOpens([&id](QWidget *dialog) {
        auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
        id = editor->BuchungID();
        vyxtest::control<platform::ui::CaptionEdit>(editor, QStringLiteral("sevLieferDatum"))
            ->setText(QStringLiteral("05.03.2027"));
        editor->mainWizard_NextClick(0);
        neueZeile(*editor, QStringLiteral("A1"), 2, 10);
        editor->mainWizard_NextClick(1);
        editor->mainWizard_FinishClick();
    });
    ASSERT_NE(mdlDezuzorurodu50::AddNewAuftrag(1, 17), 0);
    ASSERT_TRUE(gAuftragDetail.bOK);
    uebergeben(id, false);
    {
        const auto editor = laden();
        // Day and month differ on purpose of the check below: 06.03.2027 has to come back as 6
        // March; exchanged, it would be 3 June. The second save also replaces a date that is
        // already stored.
        vyxtest::control<platform::ui::CaptionEdit>(editor.get(), QStringLiteral("sevLieferDatum"))
            ->setText(QStringLiteral("06.03.2027"));
        zurLetztenSeite(*editor);
        editor->mainWizard_FinishClick();
        ASSERT_TRUE(gAuftragDetail.bOK);
    }
    // Read back on the native connection: dates stored as the data layer stores dates.
    const auto datum = [&nativ, id](const char *column) {
        return nativ->Execute(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QLatin1String(column)), {id})
            ->Fields(0)
            .Value()
            .toDate();
    };
    EXPECT_EQ(datum("Datum"), heute);
    EXPECT_EQ(datum("LieferDatum"), QDate(2027, 3, 6));
    // Checks that a readable date was written, not which one.
    EXPECT_TRUE(datum("ZahlungBis").isValid());
    // Read back through the driver as well, and the lines' dates.
    EXPECT_EQ(gConnection->Execute(QStringLiteral("SELECT LieferDatum FROM tbBuchung WHERE BuchungID=?;"), {id})
                  ->Fields(0)
                  .Value()
                  .toDate(),
              QDate(2027, 3, 6));
    EXPECT_EQ(nativ->Execute(QStringLiteral("SELECT Datum FROM tbBuchungDetail WHERE BuchungID=?;"), {id})
                  ->Fields(0)
                  .Value()
                  .toDate(),
              heute);
}

} // namespace
} // namespace auftragtest
