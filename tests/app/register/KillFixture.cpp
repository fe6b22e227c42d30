/*
 * Kills a second station process at chosen SQL statements while it books, and checks that the
 * databases then hold nothing of the booking or all of it once. RunKilledCommand and the sale
 * helpers run inside the station and report through marker lines; the KillTest methods start the
 * station, read those lines and compare row dumps of the databases. Both sides work on the same
 * folders, so the test closes its connections before the prepared copy is put back and reopens
 * them when the station is gone. keepPrepared has to run before anything that restores.
 */
#include "KillFixture.h"

#include "StationProcess.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "output/frmWaitForm.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "startup/ProgramSettings.h"

#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <StatementProbe.h>

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>

namespace registertest {

namespace {

// Every message answered with its default button, every chooser cancelled; each one reported.
class DefaultAnswers final : public platform::ui::DialogProvider
{
public:
    DefaultAnswers() { platform::ui::SetDialogProvider(this); }
    // Leaves no provider behind rather than the former one, so two of these must not overlap.
    ~DefaultAnswers() override { platform::ui::SetDialogProvider(nullptr); }
    DefaultAnswers(const DefaultAnswers &) = delete;
    DefaultAnswers &operator=(const DefaultAnswers &) = delete;

    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        // simplified() folds line breaks into blanks. The message stays on one line behind its MSG
        // prefix and cannot be taken for a marker, which is looked for at the start of a line.
        firmatest::StationSay(("MSG " + request.title + ": " + request.text).simplified().toUtf8());
        if (request.kind == platform::ui::DialogRequest::Kind::Message)
            return {platform::ui::DefaultAnswerOf(request.style), QString()};
        return {platform::ui::vbCancel, QString()};
    }
};

// Spelling out null keeps it apart from an empty string in the comparison.
QString text(const ado::Variant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

// One line per row: the table's tag and its values joined by '|'.
void rowsOf(ado::Connection &connection, const QString &tag, const QString &sql, QStringList &out)
{
    const auto rows = connection.Execute(sql);
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        QString line = tag;
        // An article 1000 with a stock of 5 becomes "Bestand|1000|5".
        for (int i = 0; i < rows->Fields().Count(); ++i)
            line += QLatin1Char('|') + text(rows->Fields(i).Value());
        out << line;
    }
}

// The folder without its trailing separator.
QString folder(const QString &path)
{
    return QDir::cleanPath(path);
}

} // namespace

// Prepares the station's globals and register, then runs the command with the kill armed. A
// killAfter of 0 lets it reach the STATEMENTS line, whose number tells the test how many kill
// points there are.
void RunKilledCommand(int killAfter, const std::function<void(KasseDouble &kasse)> &command)
{
    using namespace mdlDezuzorurodu50;
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Settings));
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Order));
    LoadFinanceConfig();
    gRechte.fill(true);
    gShowWechselGeldDialog = false;
    gShowKassenMeldungToMsgBox = false;
    gBeepAtSoundKarte = false;
    gLogoutAfterBuchung = false;
    gSetMousePos = false;
    gTSEActive = false;
    gAskPLZ = false;
    gShowTotalDialog = false;
    gAskForGutschein = false;
    gMaxBetragValue = 9999;
    gUseGutscheinServer = false;
    gKasseLoaded = false;
    // Declared before the main form and so destroyed after it, which leaves messages during the
    // form's teardown with an answer.
    DefaultAnswers answers;
    frmMDIMain main;
    auto *kasse = new KasseDouble(main);
    // The main form owns the register from here on and deletes it, so there is no delete below.
    kasse->setParent(&main);
    kasse->hide();
    kasse->passThrough = true;
    kasse->Form_Load();

    firmatest::StationSay("START");
    // Armed only now, so that opening the databases and loading the register are not among the
    // kill points.
    firmatest::KillAfterStatements(killAfter);
    command(*kasse);
    // Read before the probe is removed. After that, statements run while the forms are torn down
    // neither count nor kill.
    const int statements = firmatest::StatementsCounted();
    ado::Internal::SetStatementProbe({});
    firmatest::StationSay("STATEMENTS " + QByteArray::number(statements));
}

void BarZahlen(KasseDouble &kasse)
{
    // The wait form opens inside the click below and would hold it up, so its timer is fired by
    // hand.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        if (auto *wait = qobject_cast<frmWaitForm *>(dialog))
            wait->mainTimer_Timer();
    });
    kasse.cmdBar_Click();
    // A payment refused before it posts (a voucher used meanwhile) opens no wait form.
    vyxtest::dropWaitingModalDrivers();
}

// "Verkauf 12" gives 12. Text before or after the pattern, as in "Verkauf 12a", gives 0, and so
// does a number too large for an int.
int VerkaufNr(const QString &bezeichnung)
{
    static const QRegularExpression name(QStringLiteral("^Verkauf (\\d+)$"));
    const QRegularExpressionMatch match = name.match(bezeichnung);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// An empty table, or one without numbered sales, gives 0, so numbering starts at 1.
int HighestVerkauf(ado::Connection &connection, const QString &table)
{
    int top = 0;
    const auto rows = connection.Execute(QStringLiteral("SELECT Bezeichnung FROM %1;").arg(table));
    for (; rows && !rows->Eof(); rows->MoveNext())
        top = std::max(top, VerkaufNr(rows->Fields(0).Value().toString()));
    return top;
}

// Zero open lines is how the caller tells that a payment was posted.
qint64 OffeneZeilen()
{
    return gOrderConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBestellung;"))->Fields(0).Value().toLongLong();
}

// The quantity is fixed at 1, which is why the single price and the total price are bound to the
// same values. A negative amount makes a line that lowers the sum.
void Zeile(const QString &ean, const QString &bezeichnung, double netto, double brutto, double satz, bool lager)
{
    gOrderConnection->Execute(
        QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, SerienNummer, BasisMenge, Menge, Einheit, SteuerSatz, "
                       "EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager, KundenNr) "
                       "VALUES (?, ?, '', 1, 1, 'Stück', ?, ?, ?, ?, ?, ?, 0);"),
        {ean, bezeichnung, satz, netto, brutto, netto, brutto, lager ? -1 : 0});
}

// Posts sales with numbers of their own, so that a check can find a lost or doubled one. With
// sales at 0 it goes on until the process is killed or a sale stays open.
void VerkaufenNummeriert(KasseDouble &kasse, const QString &ean, int sales)
{
    const bool mitGutschein = gUseGutscheinServer;
    // Both tables count, as a killed run may have left its last number in a line not yet posted: 7
    // posted and 8 open make the next one 9.
    int next = std::max(HighestVerkauf(*gConnection, QStringLiteral("tbBuchungDetail")),
                        HighestVerkauf(*gOrderConnection, QStringLiteral("tbBestellung"))) + 1;
    for (int posted = 0; sales == 0 || posted < sales; ++posted) {
        const int before = firmatest::StatementsCounted();
        // Lines left open by a killed station are paid first, and no new sale is added to them.
        if (OffeneZeilen() == 0) {
            const int n = next++;
            Zeile(ean, QStringLiteral("Verkauf %1").arg(n), 1, 1.19, 19, true);
            if (mitGutschein) {
                ado::Connection server;
                server.Open(mdlDezuzorurodu50::GutscheinServerConnectionString());
                server.Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Bezeichnung, Betrag, IsGesperrt) "
                                              "VALUES (?, 'Gutschein', 1, 0);"),
                               {n});
                // The voucher takes 1.00 off the sale of 1.19, leaving 0.19 to pay. Its EAN
                // carries the number of the row just added on the server.
                Zeile(QStringLiteral("WGS%1").arg(n), QStringLiteral("Gutschein %1").arg(n), -1, -1, 0, false);
            }
        }
        kasse.LoadBestellungen();
        BarZahlen(kasse);
        // Lines still open mean that the payment was refused, as happens when the voucher was used
        // up by a payment killed halfway. The sale is then paid without it.
        if (OffeneZeilen() != 0 && mitGutschein) {
            firmatest::StationSay("VOUCHER DROPPED");
            gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE EAN LIKE 'WGS%';"));
            kasse.LoadBestellungen();
            BarZahlen(kasse);
        }
        // Returning here keeps an endless run from trying the same refused sale forever.
        if (OffeneZeilen() != 0) {
            firmatest::StationSay("NOT POSTED");
            return;
        }
        // The number includes preparing the lines as well as paying, and killPostingAtRandom uses
        // it to place its next kill.
        firmatest::StationSay("POSTED " + QByteArray::number(firmatest::StatementsCounted() - before));
    }
}

// QFile::copy does not overwrite, so a file already in the target makes this throw. The callers
// therefore remove the target folder first.
void KillTest::copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(path, target))
            throw std::runtime_error("cannot copy " + path.toStdString());
    }
}

// Dumps the tables a booking touches as text lines. The lists are compared as a whole, order
// included, hence the ORDER BY clauses. A new column must not hold a moment of the run, or equal
// bookings would differ.
QStringList KillTest::zustand()
{
    QStringList out;
    ado::Connection &main = *gConnection;
    rowsOf(main, QStringLiteral("NK_BN"), QStringLiteral("SELECT NK_BN FROM tbFirmenDaten;"), out);
    // The day a payment came in: an invoice paid at the register keeps the moment, which differs
    // from run to run.
    rowsOf(main, QStringLiteral("Buchung"),
           QStringLiteral("SELECT BuchungID, BelegNr, BelegTyp, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, "
                          "IsStorniert, StornoGrund, IsVerbucht, FORMAT(ZahlungEingang, 'dd.mm.yyyy') FROM tbBuchung "
                          "ORDER BY BuchungID;"),
           out);
    rowsOf(main, QStringLiteral("Detail"),
           QStringLiteral("SELECT BuchungID, EAN, SerienNummer, Menge, BasisMenge, GesamtPreisBrutto, Datev_Umsatz "
                          "FROM tbBuchungDetail ORDER BY ID;"),
           out);
    rowsOf(main, QStringLiteral("Bestand"), QStringLiteral("SELECT EAN, IstBestand FROM tbArtikel ORDER BY EAN;"), out);
    rowsOf(main, QStringLiteral("LagerProtokoll"),
           QStringLiteral("SELECT EAN, Aktion, Menge, OldBestand, NewBestand FROM tbArtikelLagerProtokoll ORDER BY ID;"),
           out);
    rowsOf(main, QStringLiteral("Aktion"), QStringLiteral("SELECT ID, Menge, Erloes FROM tbPreisAktionDetail ORDER BY ID;"),
           out);
    rowsOf(main, QStringLiteral("SN"),
           QStringLiteral("SELECT EAN, ArtikelSN, VKDatum, BelegTyp, BelegNr FROM tbArtikelSerienNummern ORDER BY ID;"),
           out);
    rowsOf(main, QStringLiteral("Gutschein"),
           QStringLiteral("SELECT GutscheinID, Betrag, IsGesperrt, RetoureDatum FROM tbGutscheine ORDER BY GutscheinID;"),
           out);
    rowsOf(*gOrderConnection, QStringLiteral("Verkauf"),
           QStringLiteral("SELECT EAN, Menge, GesamtPreisBrutto FROM tbBestellung ORDER BY BestellID;"), out);
    rowsOf(*gOrderConnection, QStringLiteral("Kassiervorgang"),
           QStringLiteral("SELECT BuchungID, BelegNr FROM tbKassiervorgang;"), out);
    return out;
}

// Closes the company so that no database is copied while this process has it open, and leaves it
// closed for the caller to reopen.
void KillTest::keepPrepared()
{
    closeCompany();
    m_kept = env.path(QStringLiteral("kept"));
    QDir(m_kept).removeRecursively();
    copyFolder(folder(gFirmenPath), m_kept + QStringLiteral("/firma"));
    copyFolder(folder(gDatabasePath), m_kept + QStringLiteral("/db"));
}

// The company must be closed when this is called. The live folders are removed completely, so
// files a killed station added do not survive beside the restored ones.
void KillTest::restorePrepared()
{
    for (const QString &path : {folder(gFirmenPath), folder(gDatabasePath)})
        QDir(path).removeRecursively();
    copyFolder(m_kept + QStringLiteral("/firma"), folder(gFirmenPath));
    copyFolder(m_kept + QStringLiteral("/db"), folder(gDatabasePath));
}

void KillTest::reopen()
{
    reopenCompany();
    for (ado::Connection *connection : {gConnection.get(), gOrderConnection.get()})
        EXPECT_EQ(value(*connection, QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
}

// Runs the mode once on freshly restored data and leaves the company open for the caller to
// inspect. The statement count is returned for killAfter 0; a killed run returns 0.
int KillTest::runStation(const QString &mode, int killAfter)
{
    restorePrepared();
    int statements = 0;
    {
        firmatest::StationProcess station;
        station.start(mode, killAfter);
        const bool ended = station.finish(120000);
        const QByteArray output = station.output();
        // Gives the rest of the first line that begins with the marker. Without such a line the
        // result is empty and toInt makes it 0, which the check on statements then reports.
        const auto said = [&output](const QByteArray &marker) {
            for (const QByteArray &line : output.split('\n')) {
                if (line.startsWith(marker))
                    return line.mid(marker.size());
            }
            return QByteArray();
        };
        if (killAfter == 0) {
            EXPECT_TRUE(ended) << output.constData();
            statements = said("STATEMENTS ").toInt();
            EXPECT_GT(statements, 0) << output.constData();
        } else {
            // A run to be killed must not finish normally, and it must have announced the kill. A
            // crash of another kind would lack the KILL line and fail the next check.
            EXPECT_FALSE(ended) << "statement " << killAfter << ": " << output.constData();
            EXPECT_TRUE(output.startsWith("KILL") || output.contains("\nKILL"))
                << "statement " << killAfter << ": " << output.constData();
        }
    }
    reopen();
    return statements;
}

// Takes the state by the same restore and reopen as the killed runs, so whatever reopening itself
// changes is in both sides of the comparison.
QStringList KillTest::stateBefore()
{
    restorePrepared();
    reopen();
    const QStringList state = zustand();
    closeCompany();
    return state;
}

// Returns 0 for untouched, 1 for done once, 2 + i for the allowed state i in between, and -1 with
// a failure reported for anything else.
int KillTest::which(const QStringList &state, const QStringList &before, const QStringList &after,
                    const QList<QStringList> &between, const std::string &what)
{
    if (state == before)
        return 0;
    if (state == after)
        return 1;
    if (const qsizetype i = between.indexOf(state); i >= 0)
        return 2 + int(i);
    // Keeps the lines that are missing from the other list, so that a failure shows the differing
    // rows and not two full dumps.
    const auto without = [](const QStringList &lines, const QStringList &others) {
        QStringList rest;
        for (const QString &line : lines) {
            if (!others.contains(line))
                rest << line;
        }
        return rest.join(QLatin1Char('\n')).toStdString();
    };
    ADD_FAILURE() << what << ": neither untouched nor done once.\nrows not there before:\n" << without(state, before)
                  << "\nrows not in the state done once:\n" << without(state, after)
                  << "\nrows of the state done once missing:\n" << without(after, state);
    return -1;
}

// Runs the mode once to its end to learn the state done once and the number of statements, then
// once for each statement with the kill right after it. The company must have been kept by
// keepPrepared.
int KillTest::killAfterEveryStatement(const QString &mode, const std::function<void(const QStringList &before)> &done,
                                      const QList<QStringList> &between)
{
    const QStringList before = stateBefore();
    const int statements = runStation(mode, 0);
    const QStringList after = zustand();
    EXPECT_NE(before, after);
    // Called while the company is still open on the result of the complete run, so the caller can
    // check that the booking itself is right.
    done(before);
    closeCompany();
    // One counter for each value that which() can return apart from -1: with one state in between
    // there are three.
    std::vector<int> seen(2 + size_t(between.size()), 0);
    for (int k = 1; k <= statements && !HasFailure(); ++k) {
        runStation(mode, k);
        const int state = which(zustand(), before, after, between, "killed after statement " + std::to_string(k));
        if (state >= 0)
            ++seen[size_t(state)];
        closeCompany();
    }
    std::cout << mode.toStdString() << ": " << statements << " statements, kills leaving it untouched " << seen[0]
              << ", done once " << seen[1];
    // Index 2 is printed as "in between (1)".
    for (size_t i = 2; i < seen.size(); ++i)
        std::cout << ", in between (" << i - 1 << ") " << seen[i];
    std::cout << "\n";
    // Early kills leave nothing, late ones the booking done.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    return statements;
}

// Kills a station that posts sale after sale. Nothing is restored between the runs, so each
// station has to cope with what the killed one left; judging the databases is up to check.
void KillTest::killPostingAtRandom(const QString &mode, int runs,
                                   const std::function<void(const QByteArray &output)> &check)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    int posting = 150; // statements of the last posting seen
    for (int run = 0; run < runs && !HasFailure(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        QByteArray output;
        {
            firmatest::StationProcess station;
            // With 150 statements to a posting, the kill falls on 1 to 150 or, half of the time,
            // on 151 to 300, and so reaches into the second sale too.
            const quint32 killAfter =
                1 + random.bounded(quint32(posting)) + (random.bounded(2) == 1 ? quint32(posting) : 0);
            station.start(mode, int(killAfter));
            ASSERT_TRUE(station.ended()) << station.output().constData();
            output = station.output();
        }
        for (const QByteArray &line : output.split('\n')) {
            // The length of the last posting replaces the estimate; at least 1 keeps the random
            // range valid.
            if (line.startsWith("POSTED "))
                posting = std::max(1, line.mid(7).toInt());
        }
        EXPECT_FALSE(output.contains("NOT POSTED")) << output.constData();
        check(output);
    }
}

// Like killAfterEveryStatement, but with a limited number of kills drawn at random, for bookings
// with too many statements to try them all.
void KillTest::killAtRandomMoments(const QString &mode, int kills)
{
    const QStringList before = stateBefore();
    // stateBefore has opened the databases, so the complete run starts from the kept copy again.
    restorePrepared();
    int span = 0;
    {
        firmatest::StationProcess station;
        station.start(mode);
        ASSERT_TRUE(station.finish(120000)) << station.output().constData();
        for (const QByteArray &line : station.output().split('\n')) {
            if (line.startsWith("STATEMENTS "))
                span = line.mid(11).toInt();
        }
    }
    reopen();
    const QStringList after = zustand();
    closeCompany();
    // If both states were equal, each kill would count as untouched and the test would prove
    // nothing.
    ASSERT_NE(before, after);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " statements");
    QRandomGenerator random(seed);
    int seen[2] = {0, 0};
    for (int run = 0; run < kills && !HasFailure(); ++run) {
        restorePrepared();
        {
            firmatest::StationProcess station;
            // The station kills itself right after a statement chosen at random within the
            // booking.
            station.start(mode, 1 + int(random.bounded(quint32(std::max(1, span)))));
            ASSERT_TRUE(station.ended()) << station.output().constData();
        }
        reopen();
        const int state = which(zustand(), before, after, {}, "killed at random, run " + std::to_string(run));
        if (state >= 0)
            ++seen[state];
        closeCompany();
    }
    // The two counts are only printed, because random kills may by chance miss one of the
    // outcomes.
    std::cout << "random kills: " << seen[0] << " untouched, " << seen[1] << " done once\n";
}

} // namespace registertest
