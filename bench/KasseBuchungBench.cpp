// Posting a register sale on a company of 200,000 articles and 100,000 receipts, 500 of them in
// the station's open till period, DATEV on: a sale of 20 lines (14 stock articles, two of them
// with serial numbers, two promotions, a subtotal, a return of a line of an older receipt, a
// sold and a redeemed voucher) posted by AddBuchung with its Order.mdb marker and the journal's
// reload, and the sale lines and marker deleted afterwards as the wait form does; paid in cash,
// and by card with the card operation's row. A further benchmark posts the same sale signed by
// the Austrian register's unit (a DEP of 100,000 records, the move into it included) beside the
// posting without it. Beside the cash and card postings, in the same run, the same reads and
// writes raw with prepared SQLite statements (the checks of the return and the serial numbers,
// the card reversals' tables and the card operation's row included), one transaction per
// database as the posting uses them; both on WAL with synchronous=FULL. The median of 200
// postings is reported.
// In the same run 100 postings with 500 receipts in the open period and 100 with 5,000 (older
// receipts of the station moved into it, the journal loaded again) take turns:
// period_growth is the median with 5,000 over the median with 500. The same for voiding a line
// of the open sale, a total discount and parking it: void_growth, discount_growth, park_growth.
//
// Before measuring, every statement one posting runs is captured through SQLite's trace hook
// and its query plan printed; the counter "scans" counts the statements whose plan scans
// tbArtikel, tbBuchung or tbBuchungDetail (expected 0).
//
// Also the same sale posted with two open stock-takings of all articles, beside it posted with
// no stock-taking database.
#include "common/Globals.h"
#include "output/Kassiervorgang.h"
#include "register/KartenRueckzahlung.h"
#include "register/KartenVorgang.h"
#include "register/frmKasse.h"
#include "register/frmKasseRabatt.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "startup/TableRepairs.h"
#include "common/BuchungSignatur.h"
#include "rksv/RksvDEPAT.h"

#include <CColor.h>
#include <CaptionEdit.h>
#include <CSystem.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <DialogSeam.h>
#include <JetDialect.h>
#include <Recordset.h>
#include <RksvCrypto.h>
#include <TransactionGuard.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "support/PairedBenchmark.h"
#include "support/QueryPlans.h"
#include "support/RawDatabase.h"
#include "support/RegisterBench.h"
#include "support/UpgradedCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int Articles = 200000;
constexpr int Receipts = 100000;
constexpr int OpenReceipts = 500;
constexpr int GrownPeriod = 5000;       // receipts in the open period for period_growth
constexpr int SnArticle1 = 1001;  // stock articles with serial numbers
constexpr int SnArticle2 = 1002;
constexpr int PromoArticle1 = 3001;
constexpr int PromoArticle2 = 3002;
constexpr int ReturnArticle = 5001;
constexpr int SoldVoucherBase = 100000;     // sold vouchers: stored blocked, released by the posting
constexpr int RedeemedVoucherBase = 200000; // redeemed vouchers: unblocked, blocked by the posting
constexpr int Vouchers = 2000;              // of each kind, more than the runs need
constexpr int FreeSerials = 2000;           // serial number pairs, one for each sale of a run
constexpr int ReturnOrigins = 2000;         // sold lines of 100 pieces the returns take back, one a sale

using benchsupport::exec;
using benchsupport::NoteMessages;
using benchsupport::openRaw;

std::string ean(int article)
{
    char text[20];
    std::snprintf(text, sizeof text, "4%012d", article);
    return text;
}

// ---- The company ---------------------------------------------------------------------------------

struct Company
{
    Company()
    {
        folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        order = folder + QStringLiteral("Order.mdb");
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        station = gSystem->ComputerName().toStdString();
        benchsupport::CreateCompanyDatabases(folder);
        benchsupport::UpgradeMainDatabase(main);
        fill();
        benchsupport::StatementCapture::Install();
        static NoteMessages messages;
        platform::ui::SetDialogProvider(&messages);

        gFirmenPath = folder;
        gShowKassenMeldungToMsgBox = true;
        gShowWechselGeldDialog = false;
        gBeepAtSoundKarte = false;
        gLogoutAfterBuchung = false;
        gUseGutscheinServer = false;
        connections = {benchsupport::OpenDatabase(main), benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb")),
                       benchsupport::OpenDatabase(order)};
        gConnection = connections[0];
        gSettingsConnection = connections[1];
        gOrderConnection = connections[2];
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        mdlDezuzorurodu50::AddDatevKonten();
        // The kept card reversals' tables and the card operations' table, as the program's start
        // makes them.
        KartenRueckzahlung::HauptTabelleAnlegen(*gConnection);
        KartenRueckzahlung::abgleichen();
        KartenVorgang::TabelleAnlegen(*gOrderConnection);
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE PersonalNr=1;"), gConnection, ado::adOpenStatic,
                    ado::adLockReadOnly);
        window = std::make_unique<frmMDIMain>();
        kasse = benchsupport::OpenRegister(*window);
        if (!kasse->RS_KassenAbschluss || kasse->RS_KassenAbschluss->Eof())
            throw std::runtime_error("the register found no open till period");

        rawMain = openRaw(main);
        rawOrder = openRaw(order);
        for (sqlite3 *db : {rawMain, rawOrder})
            exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA temp_store=MEMORY;");
    }

    ~Company()
    {
        sqlite3_close(rawMain);
        sqlite3_close(rawOrder);
    }

    // The articles, receipts, till periods, serial numbers, promotions and vouchers, in one
    // transaction of bulk statements.
    void fill()
    {
        sqlite3 *db = openRaw(main);
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        const std::string s = "'" + station + "'";
        exec(db, "BEGIN");
        exec(db, n + std::to_string(Articles) +
                     ") INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, SteuerSatz, "
                     "VKPreis1, EKPreis, SollBestand, IstBestand, IsLager, IsRabatt, IsSNAngabe, Konto) SELECT "
                     "printf('4%012d', i), i, printf('Gruppe %03d', i % 500), 'Artikel ' || i, 1, 'Stück', "
                     "CASE WHEN i % 10 = 0 THEN 6 ELSE 1 END, CASE WHEN i % 3 = 0 THEN 7 ELSE 19 END, "
                     "1 + (i % 997) / 10.0, (i % 613) / 10.0, 0, 1000000, -1, -1, 0, '' FROM n");
        exec(db, "UPDATE tbArtikel SET IsSNAngabe=-1 WHERE EAN IN ('" + ean(SnArticle1) + "', '" + ean(SnArticle2) + "')");
        // Closed periods of this and another station, and the open one of this station.
        exec(db, "INSERT INTO tbKassenAbschluss (AbschlussID, IsAbschluss, Maschine, PersonalNr, PersonalName, StartDatum, "
                 "StartZeit, WechselGeld) VALUES (1, -1, " + s + ", 1, 'Bench', date('now', '-400 days'), '08:00:00', 0), "
                 "(2, -1, 'KASSE2', 1, 'Bench', date('now', '-400 days'), '08:00:00', 0), "
                 "(3, 0, " + s + ", 1, 'Bench', date('now'), '08:00:00', 100)");
        exec(db, n + std::to_string(Receipts) +
                     ") INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, "
                     "Maschine, KundenNr, Name, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, IsVerbucht, AbschlussID, "
                     "IsStorniert) SELECT i, i, 'BN', date('now', '-' || ((" + std::to_string(Receipts) +
                     " - i) / 250) || ' days'), '12:00:00', 1, 'Bench', CASE WHEN i % 2 = 0 THEN 'KASSE2' ELSE " + s +
                     " END, 0, 'Standardkunde', 11.9, 10, 1.9, 20, 8.1, 'BAR', -1, CASE WHEN i > " +
                     std::to_string(Receipts - OpenReceipts) + " THEN 3 WHEN i % 2 = 0 THEN 2 ELSE 1 END, 0 FROM n");
        exec(db, "UPDATE tbBuchung SET Maschine=" + s + " WHERE AbschlussID=3");
        // Five lines a receipt.
        exec(db, n + std::to_string(Receipts * 5) +
                     ") INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, BasisMenge, "
                     "Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager) "
                     "SELECT (i + 4) / 5, date('now'), '12:00:00', 0, printf('4%012d', i % 200000 + 1), 'Gruppe', 'Zeile', "
                     "1, 1, 'Stück', 19, 2, 2.38, 2, 2.38, -1 FROM n");
        // The sold lines the sales' returns take back: 100 pieces of 9,99 each on an older
        // receipt, one line for each sale of a run.
        exec(db, n + std::to_string(ReturnOrigins) +
                     ") INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, BasisMenge, "
                     "Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager) "
                     "SELECT i, date('now', '-30 days'), '12:00:00', 5, '" + ean(ReturnArticle) + "', 'Gruppe', 'Zeile', 1, "
                     "100, 'Stück', 19, 9.99 / 1.19, 9.99, 999 / 1.19, 999, -1 FROM n");
        // Serial numbers: 50,000 sold ones of other articles, and free ones for every posting.
        exec(db, n + "50000) INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, VKDatum, BelegTyp, BelegNr) SELECT "
                     "printf('4%012d', i % 5000 + 10000), 'SN' || i, date('now', '-30 days'), 'BN', i FROM n");
        exec(db, n + std::to_string(2 * FreeSerials) +
                     ") INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, BelegTyp, BelegNr) SELECT CASE WHEN i % 2 = 0 "
                     "THEN '" + ean(SnArticle1) + "' ELSE '" + ean(SnArticle2) + "' END, 'F' || i, '', 0 FROM n");
        // 500 promotions running today, two of them on the sale's articles.
        exec(db, n + "500) INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) SELECT i, 'Aktion ' || i, "
                     "date('now', '-1 day'), date('now', '+1 day') FROM n");
        exec(db, n + "500) INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) SELECT i, printf('4%012d', "
                     "i * 397 + 7), 1.5 FROM n");
        exec(db, "UPDATE tbPreisAktionDetail SET EAN='" + ean(PromoArticle1) + "' WHERE AktionID=1");
        exec(db, "UPDATE tbPreisAktionDetail SET EAN='" + ean(PromoArticle2) + "' WHERE AktionID=2");
        // 50,000 old vouchers, the sold ones stored blocked, the redeemable ones free.
        exec(db, n + "50000) INSERT INTO tbGutscheine (GutscheinID, Bezeichnung, Datum, Betrag, IsGesperrt) SELECT i, "
                     "'Gutschein', date('now', '-100 days'), 20, CASE WHEN i % 3 = 0 THEN -1 ELSE 0 END FROM n");
        for (const int base : {SoldVoucherBase, RedeemedVoucherBase})
            exec(db, n + std::to_string(Vouchers) + ") INSERT INTO tbGutscheine (GutscheinID, Bezeichnung, Datum, Betrag, "
                                                     "IsGesperrt) SELECT " + std::to_string(base) +
                         " + i, 'Gutschein', date('now'), 10, " + (base == SoldVoucherBase ? "-1" : "0") + " FROM n");
        exec(db, "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench')");
        exec(db, "UPDATE tbFirmenDaten SET NK_BN=" + std::to_string(Receipts + 1) + ", DatevActive=-1, DatevKonto='1000'");
        exec(db, "COMMIT");
        sqlite3_stmt *origins = nullptr;
        sqlite3_prepare_v2(db, ("SELECT ID FROM tbBuchungDetail WHERE EAN='" + ean(ReturnArticle) + "' AND Menge=100 ORDER BY ID")
                                   .c_str(),
                           -1, &origins, nullptr);
        while (sqlite3_step(origins) == SQLITE_ROW)
            returnOrigins.push_back(sqlite3_column_int64(origins, 0));
        sqlite3_finalize(origins);
        sqlite3_close(db);
        if (returnOrigins.size() != std::size_t(ReturnOrigins))
            throw std::runtime_error("the returns' sold lines are missing");
    }

    // The 20 lines of sale number k (its vouchers, serial numbers and the sold line its return
    // takes back its own) into tbBestellung.
    void writeSale(int k)
    {
        std::string sql = "INSERT INTO tbBestellung (Datum, Zeit, KundenNr, EAN, WarenGruppe, Bezeichnung, SerienNummer, "
                          "BasisMenge, Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                          "GesamtPreisBrutto, IsLager, IsPreisAktion, IsRabatt, OriginalPreis, AktionID, RetourDetailID) VALUES ";
        const auto line = [&](const std::string &code, const std::string &sn, double menge, double steuer, double brutto,
                              bool lager, int aktion, sqlite3_int64 herkunft = 0) {
            const double netto = brutto / (1 + steuer / 100);
            char text[640];
            std::snprintf(text, sizeof text,
                          "(date('now'), time('now'), 0, '%s', 'Gruppe', 'Zeile', '%s', 1, %g, 'Stück', %g, %.4f, %.2f, "
                          "%.4f, %.2f, %d, %d, -1, %.2f, %d, %s),",
                          code.c_str(), sn.c_str(), menge, steuer, netto / (menge == 0 ? 1 : menge), brutto / (menge == 0 ? 1 : menge),
                          netto, brutto, lager ? -1 : 0, aktion != 0 ? -1 : 0, brutto, aktion,
                          herkunft != 0 ? std::to_string(herkunft).c_str() : "NULL");
            sql += text;
        };
        for (int i = 0; i < 12; ++i)
            line(ean(20000 + (k * 12 + i) % 150000), "", 1 + i % 3, i % 3 == 0 ? 7 : 19, 1.19 * (1 + i % 3), true, 0);
        line(ean(SnArticle1), "F" + std::to_string(2 * (k % FreeSerials) + 2), 1, 19, 99.00, true, 0);
        line(ean(SnArticle2), "F" + std::to_string(2 * (k % FreeSerials) + 1), 1, 19, 149.00, true, 0);
        line(ean(PromoArticle1), "", 2, 19, 3.57, false, 1);
        line(ean(PromoArticle2), "", 1, 19, 1.79, false, 2);
        line("ZWS", "", 1, 0, 258.44, false, 0);
        line(ean(ReturnArticle), "", -1, 19, -9.99, true, 0, returnOrigins[std::size_t(k % ReturnOrigins)]);
        line("WGS" + std::to_string(SoldVoucherBase + 1 + k % Vouchers), "", 1, 0, 10.00, false, 0);
        line("WGS" + std::to_string(RedeemedVoucherBase + 1 + k % Vouchers), "", 1, 0, -10.00, false, 0);
        sql.back() = ';';
        exec(rawOrder, sql);
    }

    QTemporaryDir dir;
    QString folder;
    QString main;
    QString order;
    std::string station;
    std::vector<std::shared_ptr<ado::Connection>> connections;
    std::vector<sqlite3_int64> returnOrigins;
    std::unique_ptr<frmMDIMain> window;
    frmKasse *kasse = nullptr;
    sqlite3 *rawMain = nullptr;
    sqlite3 *rawOrder = nullptr;
};

Company &company()
{
    static Company *instance = nullptr;
    if (!instance) {
        instance = new Company();
        qAddPostRoutine([] { delete instance; });
    }
    return *instance;
}

// ---- Our posting ---------------------------------------------------------------------------------

int gSale = 0;

// AddBuchung and the wait form's deletion of the sale lines with the marker. Paid by card, the
// card operation's row is written first, as the payment writes it before the terminal is asked,
// and the finish removes it.
void post(Company &c, bool card = false)
{
    if (card)
        KartenVorgang::Beginnen(KartenVorgang::Art::Zahlung, 0, 0, Currency());
    const qint32 id = card ? c.kasse->AddBuchung(QStringLiteral("karte"), QStringLiteral("EC-Karte"), QString(), Currency(),
                                                 Currency(), Currency())
                           : c.kasse->AddBuchung(QStringLiteral("bar"), QString(), QString(), Currency(), Currency(), Currency());
    if (id == 0)
        throw std::runtime_error("the posting failed: " + NoteMessages::shown);
    Kassiervorgang::Finish();
}

double ours(Company &c, bool card = false)
{
    c.writeSale(gSale++);
    return benchsupport::Seconds([&] { post(c, card); });
}

// ---- The raw baseline ----------------------------------------------------------------------------

class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement &text(int i, const std::string &v)
    {
        sqlite3_bind_text(m_statement, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &number(int i, double v)
    {
        sqlite3_bind_double(m_statement, i, v);
        return *this;
    }
    Statement &integer(int i, sqlite3_int64 v)
    {
        sqlite3_bind_int64(m_statement, i, v);
        return *this;
    }
    // Steps through every row, calling row for each; then resets.
    template<typename Row>
    void run(Row &&row)
    {
        int rc;
        while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW)
            row(m_statement);
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    }
    void run()
    {
        run([](sqlite3_stmt *) {});
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// The reads and writes of the posting, as prepared statements: paid by card, the card
// operation's row first in a transaction of Order.mdb of its own; the sale read and the kept card
// reversals of both databases; in one main transaction the tables known, the number drawn, head
// and lines, the DATEV accounts, each return line's sold line, receipt and returns posted and
// open, each serial number's row checked and marked, stock with its protocol, promotion counters
// and vouchers, the head's totals, the marker in Order.mdb; the posted head read back for the
// journal; then lines, marker and card operation deleted in one Order.mdb transaction.
struct Raw
{
    explicit Raw(Company &c)
        : company(c)
        , cardBegin(c.rawOrder, "INSERT INTO tbKartenVorgang (Art, BuchungID, BelegNr, Betrag, Datum) VALUES "
                                "('ZAHLUNG', 0, 0, 0, ?)")
        , clearCard(c.rawOrder, "DELETE FROM tbKartenVorgang")
        , lines(c.rawOrder, "SELECT EAN, SerienNummer, Menge, SteuerSatz, GesamtPreis, GesamtPreisBrutto, IsLager, "
                            "IsPreisAktion, AktionID, BasisMenge, WarenGruppe, Bezeichnung, Einheit, EinzelPreis, "
                            "EinzelPreisBrutto, RetourDetailID, BestellID FROM tbBestellung ORDER BY BestellID")
        , reversalsOrder(c.rawOrder, "SELECT BuchungID FROM tbKartenStorno")
        , tables(c.rawMain, "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                            "ORDER BY lower(name)")
        , reversalsMain(c.rawMain, "SELECT BuchungID FROM tbKartenStorno")
        , accounts(c.rawMain, "SELECT ErtragKonto, SachKonto, GegenKonto, KostenStelle FROM tbDatevKonten WHERE KontoID=?")
        , soldLine(c.rawMain, "SELECT d.Menge, b.BelegNr, b.IsStorniert, b.BuchungID, d.GesamtPreisBrutto, d.BasisMenge, "
                              "d.EinzelPreisBrutto, d.GesamtPreis, d.SteuerSatz FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                              "ON b.BuchungID=d.BuchungID WHERE d.ID=?")
        , returnsPosted(c.rawMain, "SELECT SUM(-d.Menge), SUM(-d.GesamtPreisBrutto), SUM(-d.GesamtPreis) FROM tbBuchungDetail d "
                                   "INNER JOIN tbBuchung b ON b.BuchungID=d.BuchungID WHERE d.RetourDetailID=? AND d.Menge<0 "
                                   "AND (b.IsStorniert=0 OR b.IsStorniert IS NULL)")
        , returnsOpen(c.rawOrder, "SELECT SUM(-Menge), SUM(-GesamtPreisBrutto), SUM(-GesamtPreis) FROM tbBestellung WHERE "
                                  "RetourDetailID=? AND Menge<0 AND BestellID<>?")
        , returnsParked(c.rawOrder, "SELECT SUM(-Menge), SUM(-GesamtPreisBrutto), SUM(-GesamtPreis) FROM tbBestellungTemp "
                                    "WHERE RetourDetailID=? AND Menge<0")
        , serialRow(c.rawMain, "SELECT ID, BelegNr, BelegTyp FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? ORDER BY ID")
        , number(c.rawMain, "SELECT NK_BN FROM tbFirmenDaten")
        , nextNumber(c.rawMain, "UPDATE tbFirmenDaten SET NK_BN=?")
        , head(c.rawMain, "INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, LieferDatum, PersonalNr, PersonalName, "
                          "Maschine, KundenNr, Name, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, IsVerbucht, "
                          "AbschlussID, IsStorniert, ZahlungBis, ZahlungEingang, TSE_Signatur) VALUES (?, 'BN', ?, ?, ?, 0, "
                          "'', ?, 0, 'Standardkunde', 0, 0, 0, 0, 0, ?8, -1, 3, 0, ?6, ?7, '-')")
        , detail(c.rawMain, "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, BasisMenge, EAN, WarenGruppe, "
                            "Bezeichnung, SerienNummer, Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, "
                            "GesamtPreis, GesamtPreisBrutto, IsLager, IsPreisAktion, AktionID, Datev_IsActiv, Datev_Umsatz, "
                            "Datev_BelegNr, Datev_KontoNr, Datev_ErloesKonto, RetourDetailID) VALUES (?, ?, ?, 0, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, ?, ?, '1000', '8400', ?)")
        , article(c.rawMain, "SELECT VEMenge, Einheit, IstBestand FROM tbArtikel WHERE EAN=?")
        , stock(c.rawMain, "UPDATE tbArtikel SET IstBestand=? WHERE EAN=?")
        , protocol(c.rawMain, "INSERT INTO tbArtikelLagerProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, "
                              "Aktion, Menge, Einheit, OldBestand, NewBestand) VALUES (?, ?, 'Kasse', 0, '', ?, 'Abgang', ?, "
                              "?, ?, ?)")
        , serial(c.rawMain, "UPDATE tbArtikelSerienNummern SET VKDatum=?, BelegTyp='BN', BelegNr=? WHERE ID=? AND "
                            "(BelegNr IS NULL OR BelegNr=0)")
        , promotion(c.rawMain, "UPDATE tbPreisAktionDetail SET Menge=COALESCE(Menge, 0) + ?, Erloes=COALESCE(Erloes, 0) + ? "
                               "WHERE AktionID=? AND EAN=?")
        , voucher(c.rawMain, "UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=? WHERE GutscheinID=?")
        , totals(c.rawMain, "UPDATE tbBuchung SET Brutto=?, Netto=?, Ust=? WHERE BuchungID=?")
        , marker(c.rawOrder, "INSERT INTO tbKassiervorgang (BuchungID, BelegNr, Maschine) VALUES (?, ?, ?)")
        , postedHead(c.rawMain, "SELECT * FROM tbBuchung WHERE BuchungID=?")
        , clearLines(c.rawOrder, "DELETE FROM tbBestellung")
        , clearMarker(c.rawOrder, "DELETE FROM tbKassiervorgang")
        , clearCardPayment(c.rawOrder, "DELETE FROM tbKartenVorgang WHERE Art='ZAHLUNG'")
    {
    }

    double operator()(bool card = false)
    {
        company.writeSale(gSale++);
        return benchsupport::Seconds([&] { post(card); });
    }

    void post(bool card)
    {
        sqlite3 *db = company.rawMain;
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        const std::string now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString();
        if (card) {
            exec(company.rawOrder, "BEGIN IMMEDIATE");
            clearCard.run();
            cardBegin.text(1, today + " " + now).run();
            exec(company.rawOrder, "COMMIT");
        }
        reversalsOrder.run();
        exec(db, "BEGIN IMMEDIATE");
        tables.run();
        reversalsMain.run();
        // The checks of the lines before anything is written: each return line's sold line, its
        // receipt and the returns of it posted, open and parked; each serial number's row.
        lines.run([&](sqlite3_stmt *s) {
            const sqlite3_int64 herkunft = sqlite3_column_int64(s, 15);
            if (herkunft != 0) {
                soldLine.integer(1, herkunft).run();
                returnsPosted.integer(1, herkunft).run();
                returnsOpen.integer(1, herkunft).integer(2, sqlite3_column_int64(s, 16)).run();
                returnsParked.integer(1, herkunft).run();
            }
            const unsigned char *sn = sqlite3_column_text(s, 1);
            if (sn && *sn)
                serialRow.text(1, reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                    .text(2, reinterpret_cast<const char *>(sn))
                    .run();
        });
        sqlite3_int64 belegNr = 0;
        number.run([&](sqlite3_stmt *s) { belegNr = sqlite3_column_int64(s, 0); });
        nextNumber.integer(1, belegNr + 1).run();
        head.integer(1, belegNr).text(2, today).text(3, now).text(4, today).text(5, company.station).text(6, today).text(7, today)
            .text(8, card ? "KARTE" : "BAR").run();
        const sqlite3_int64 buchungID = sqlite3_last_insert_rowid(db);
        accounts.integer(1, 1000).run();
        double brutto = 0;
        lines.run([&](sqlite3_stmt *s) {
            const auto col = [s](int i) {
                const unsigned char *t = sqlite3_column_text(s, i);
                return std::string(t ? reinterpret_cast<const char *>(t) : "");
            };
            const std::string code = col(0);
            const std::string sn = col(1);
            const double menge = sqlite3_column_double(s, 2);
            const double lineBrutto = sqlite3_column_double(s, 5);
            if (code != "ZWS")
                brutto += lineBrutto;
            detail.integer(1, buchungID).text(2, today).text(3, now).number(4, sqlite3_column_double(s, 9)).text(5, code)
                .text(6, col(10)).text(7, col(11)).text(8, sn).number(9, menge).text(10, col(12))
                .number(11, sqlite3_column_double(s, 3)).number(12, sqlite3_column_double(s, 13))
                .number(13, sqlite3_column_double(s, 14)).number(14, sqlite3_column_double(s, 4)).number(15, lineBrutto)
                .integer(16, sqlite3_column_int(s, 6)).integer(17, sqlite3_column_int(s, 7)).integer(18, sqlite3_column_int(s, 8))
                .number(19, lineBrutto).text(20, std::to_string(belegNr));
            if (sqlite3_column_type(s, 15) != SQLITE_NULL)
                detail.integer(21, sqlite3_column_int64(s, 15));
            detail.run();
            if (sqlite3_column_int(s, 7) != 0)
                promotion.number(1, menge).number(2, sqlite3_column_double(s, 4)).integer(3, sqlite3_column_int(s, 8))
                    .text(4, code).run();
            if (code.rfind("WGS", 0) == 0)
                voucher.integer(1, lineBrutto < 0 ? -1 : 0).text(2, today).integer(3, std::stoi(code.substr(3))).run();
            if (!sn.empty()) {
                sqlite3_int64 id = 0;
                serialRow.text(1, code).text(2, sn).run([&id](sqlite3_stmt *row) {
                    if (id == 0)
                        id = sqlite3_column_int64(row, 0);
                });
                serial.text(1, today).integer(2, belegNr).integer(3, id).run();
            }
            if (sqlite3_column_int(s, 6) != 0 && menge != 0) {
                double ve = 1;
                double bestand = 0;
                std::string einheit;
                article.text(1, code).run([&](sqlite3_stmt *a) {
                    ve = sqlite3_column_double(a, 0);
                    einheit = reinterpret_cast<const char *>(sqlite3_column_text(a, 1));
                    bestand = sqlite3_column_double(a, 2);
                });
                const double neu = bestand - menge * (ve > 0 ? ve : 1);
                stock.number(1, neu).text(2, code).run();
                protocol.text(1, today).text(2, company.station).text(3, code).number(4, menge).text(5, einheit)
                    .number(6, bestand).number(7, neu).run();
            }
        });
        totals.number(1, brutto).number(2, brutto / 1.19).number(3, brutto - brutto / 1.19).integer(4, buchungID).run();
        exec(company.rawOrder, "BEGIN IMMEDIATE");
        clearMarker.run();
        marker.integer(1, buchungID).integer(2, belegNr).text(3, company.station).run();
        exec(company.rawOrder, "COMMIT");
        exec(db, "COMMIT");
        postedHead.integer(1, buchungID).run();
        exec(company.rawOrder, "BEGIN IMMEDIATE");
        clearLines.run();
        clearMarker.run();
        clearCardPayment.run();
        exec(company.rawOrder, "COMMIT");
    }

    Company &company;
    Statement cardBegin, clearCard, lines, reversalsOrder, tables, reversalsMain, accounts, soldLine, returnsPosted, returnsOpen,
        returnsParked, serialRow, number, nextNumber, head, detail, article, stock, protocol, serial, promotion, voucher, totals,
        marker, postedHead, clearLines, clearMarker, clearCardPayment;
};

// ---- Query plans ---------------------------------------------------------------------------------

// The plans of the statements one posting runs, printed; the number of statements whose plan
// scans one of the big tables.
int printPlans(Company &c)
{
    c.writeSale(gSale++);
    benchsupport::StatementCapture::statements.clear();
    benchsupport::StatementCapture::capturing = true;
    post(c);
    benchsupport::StatementCapture::capturing = false;

    return benchsupport::PrintCapturedPlans("one posting",
                                            QRegularExpression(QStringLiteral("^SCAN (tbArtikel|tbBuchung|tbBuchungDetail)\\b"),
                                                               QRegularExpression::CaseInsensitiveOption));
}

// The receipts that grow the open period to GrownPeriod: the newest older receipts below
// the period, as BuchungIDs from first to last.
std::pair<int, int> periodGrowth(Company &c)
{
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(c.rawMain, "SELECT COUNT(*) FROM tbBuchung WHERE AbschlussID=3", -1, &count, nullptr);
    sqlite3_step(count);
    const int have = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return {Receipts - OpenReceipts - (GrownPeriod - have) + 1, Receipts - OpenReceipts};
}

// Those receipts moved into the open period (grown) or back into their closed periods as the
// fill left them, and the journal loaded as the register does at its start.
void setPeriod(Company &c, std::pair<int, int> moved, bool grown)
{
    const std::string range = " WHERE BuchungID BETWEEN " + std::to_string(moved.first) + " AND " + std::to_string(moved.second);
    if (grown)
        exec(c.rawMain, "UPDATE tbBuchung SET AbschlussID=3, Maschine='" + c.station + "'" + range);
    else
        exec(c.rawMain, "UPDATE tbBuchung SET AbschlussID=CASE WHEN BuchungID % 2 = 0 THEN 2 ELSE 1 END, Maschine=CASE WHEN "
                        "BuchungID % 2 = 0 THEN 'KASSE2' ELSE '" + c.station + "' END" + range);
    c.kasse->LoadKasseBuchungen();
}

void BM_Posting(benchmark::State &state)
{
    Company &c = company();
    const int scans = printPlans(c);
    Raw raw(c);
    benchsupport::PairedMedians(state, [&] { return ours(c); }, [&] { return raw(); });
    state.counters["scans"] = scans;

    // The period's growth: 100 postings with the open period at its 500-odd receipts and 100
    // with 5,000, one after the other, so that both meet the same load of the machine.
    const std::pair<int, int> moved = periodGrowth(c);
    std::vector<double> small;
    std::vector<double> grown;
    for (int i = 0; i <= 100; ++i) {
        for (const bool large : {false, true}) {
            setPeriod(c, moved, large);
            if (large)
                state.counters["period_receipts"] = double(c.kasse->RS_KasseBuchung->RecordCount());
            const double seconds = ours(c);
            if (i > 0) // the first round warms both
                (large ? grown : small).push_back(seconds);
        }
    }
    setPeriod(c, moved, false);
    const double median = benchsupport::Median(small);
    state.counters["period_median_ms"] = benchsupport::Median(grown) * 1000.0;
    state.counters["period_growth"] = median > 0 ? benchsupport::Median(grown) / median : 0.0;

    // The register's other paths on the open sale, each with 500 and 5,000 receipts in the
    // period: voiding a line, a total discount and parking.
    gRechte.fill(true);
    const auto frisch = [&c] {
        exec(c.rawOrder, "DELETE FROM tbBestellung; DELETE FROM tbBestellungTemp;");
        c.writeSale(gSale++);
        c.kasse->LoadBestellungenNachBuchung();
    };
    const auto wachstum = [&](const char *name, const std::function<void()> &schritt) {
        std::vector<double> klein;
        std::vector<double> gross;
        for (int i = 0; i <= 30; ++i) {
            for (const bool large : {false, true}) {
                setPeriod(c, moved, large);
                // The period's move is the benchmark's own bulk write: its log is folded into
                // the database first, so that the path's first write does not pay for it.
                exec(c.rawMain, "PRAGMA wal_checkpoint(TRUNCATE)");
                frisch();
                const double seconds = benchsupport::Seconds(schritt);
                if (i > 0)
                    (large ? gross : klein).push_back(seconds);
            }
        }
        setPeriod(c, moved, false);
        const double m = benchsupport::Median(klein);
        state.counters[std::string(name) + "_median_ms"] = benchsupport::Median(gross) * 1000.0;
        state.counters[std::string(name) + "_growth"] = m > 0 ? benchsupport::Median(gross) / m : 0.0;
    };
    wachstum("void", [&c] {
        c.kasse->RS_Bestellung->MoveFirst();
        c.kasse->cmdStorno_Click();
    });
    wachstum("discount", [&c] {
        // The discount dialog answered with 10 % as soon as it opens.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<frmKasseRabatt *>(QApplication::activeModalWidget())) {
                dialog->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevRabatt"))->setText(QStringLiteral("10"));
                dialog->cmdOK_Click();
            }
        });
        c.kasse->SetGesamtRabatt();
    });
    wachstum("park", [&c] { c.kasse->cmdParken_Click(); });
    exec(c.rawOrder, "DELETE FROM tbBestellung; DELETE FROM tbBestellungTemp;");
    c.kasse->LoadBestellungenNachBuchung();
}
BENCHMARK(BM_Posting)->Unit(benchmark::kMillisecond)->Iterations(200)->UseManualTime();

// The same sale paid by card: the card operation's row written before the posting and removed
// by the finish, beside the raw side paid by card.
void BM_PostingCard(benchmark::State &state)
{
    Company &c = company();
    Raw raw(c);
    benchsupport::PairedMedians(state, [&] { return ours(c, true); }, [&] { return raw(true); });
}
BENCHMARK(BM_PostingCard)->Unit(benchmark::kMillisecond)->Iterations(100)->UseManualTime();

// The same sale posted while two stock-takings of all 200,000 articles are open (half of their
// rows counted, so the mirror moves both the book stock and the count), beside the sale with no
// stock-taking database open.
void BM_PostingWithTwoStockTakings(benchmark::State &state)
{
    Company &c = company();
    gInventurPath = c.folder + QStringLiteral("Inventur/");
    QDir().mkpath(gInventurPath);
    const QString path = gInventurPath + QStringLiteral("dbVyxInventur.mdb");
    QFile::remove(path);
    ado::createDatabase(path, benchsupport::SchemaText("inventur.sql"));
    {
        sqlite3 *db = openRaw(path);
        exec(db, "ATTACH DATABASE '" + c.main.toStdString() + "' AS m");
        for (const char *id : {"1", "2"}) {
            exec(db, std::string("INSERT INTO tbInventur (InventurID, Bezeichnung, Datum, IsFinish) VALUES (") + id
                         + ", 'Offen', date('now'), 0)");
            exec(db, std::string("INSERT INTO tbArtikel (InventurID, EAN, WarenGruppe, Bezeichnung, VEMenge, SollBestand, "
                                 "IstBestand, IsGezaehlt, IsAbgeglichen, Geaendert) SELECT ")
                         + id + ", EAN, WarenGruppe, Bezeichnung, VEMenge, IstBestand, 0, CASE WHEN PLU % 2 = 0 THEN -1 "
                                "ELSE 0 END, 0, 0 FROM m.tbArtikel");
        }
        sqlite3_close(db);
    }
    if (!mdlDezuzorurodu50::OpenInventurDB())
        throw std::runtime_error("the stock-taking database did not open");
    const std::shared_ptr<ado::Connection> inventur = gInventurConnection;
    std::vector<double> withTimes;
    std::vector<double> withoutTimes;
    benchsupport::Paired(
        state,
        [&] {
            gInventurConnection = inventur;
            withTimes.push_back(ours(c));
            return withTimes.back();
        },
        [&] {
            gInventurConnection.reset();
            withoutTimes.push_back(ours(c));
            return withoutTimes.back();
        });
    gInventurConnection.reset();
    state.counters["median_ms"] = benchsupport::Median(withTimes) * 1000.0;
    state.counters["without_median_ms"] = benchsupport::Median(withoutTimes) * 1000.0;
}
BENCHMARK(BM_PostingWithTwoStockTakings)->Unit(benchmark::kMillisecond)->Iterations(50)->UseManualTime();

// ---- The posting with the Austrian signature unit -----------------------------------------------

// The station's RKSV unit (software unit, a DEP of 100,000 records, the slots covering the
// company's rates), installed as the register's signing.
std::shared_ptr<RksvDEPAT> rksvUnit(Company &c)
{
    gAppPath = c.folder + QStringLiteral("Programm/");
    QDir().mkpath(gAppPath);
    QFile schema(QStringLiteral(VYX_SCHEMA_DIR "/dep.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("no DEP schema");
    ado::createDatabase(gAppPath + QStringLiteral("dbDEPTemplate.mdb"), QString::fromUtf8(schema.readAll()));
    auto unit = std::make_shared<RksvDEPAT>();
    unit->setKassenID(QString::fromStdString(c.station));
    unit->setSteuerSatz_Normal(19);
    unit->setSteuerSatz_Ermaessigt1(7);
    unit->setSteuerSatz_Ermaessigt2(13);
    unit->setSteuerSatz_Besonders(10);
    unit->SetAesKey(platform::signature::RksvCrypto::GenerateAesKey());
    if (!unit->Initialize())
        throw std::runtime_error("unit: " + unit->ErrorMessage().toStdString());
    unit->OpenDEP();
    if (!unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")).isEmpty())
        throw std::runtime_error("no start receipt");
    const QString code = unit->Records().value(0).DEPCode;
    ado::Connection &dep = *unit->DEPConnection();
    ado::TransactionGuard guard(dep);
    for (int i = 2; i <= 100000; ++i)
        dep.Execute(QStringLiteral("INSERT INTO tbDEP (Datum, Zeit, BelegNr, BuchungID, RSVK_BelegTyp, RSVK_BelegMonat, "
                                   "RSVK_BelegJahr, RSVK_KassenID, RSVK_BelegNr, RSVK_DEPCode, RSVK_Betrag_Normal, "
                                   "RSVK_Betrag_Ermaessigt1, RSVK_Betrag_Ermaessigt2, RSVK_Betrag_Null, "
                                   "RSVK_Betrag_Besonders, RSVK_Umsatz) VALUES (?, ?, 0, 0, 'BB', ?, ?, ?, ?, ?, 0, 0, 0, "
                                   "0, 0, 0)"),
                    {QDate::currentDate(), QTime(9, 0), QDate::currentDate().month(), QDate::currentDate().year(),
                     unit->KassenID(), i, code});
    guard.commit();
    unit->setActive(true);
    return unit;
}

// The same posting with the signing and the move of its records into the DEP, beside the
// posting without the unit, in the same run.
void BM_PostingRksv(benchmark::State &state)
{
    Company &c = company();
    const std::shared_ptr<RksvDEPAT> unit = rksvUnit(c);
    const auto posting = [&c](const std::shared_ptr<RksvDEPAT> &signing) {
        mdlDezuzorurodu50::SetBuchungSignatur(signing);
        c.writeSale(gSale++);
        return benchsupport::Seconds([&] {
            post(c);
            QCoreApplication::processEvents(); // the posted move of the records into the DEP
        });
    };
    benchsupport::PairedMedians(state, [&] { return posting(unit); }, [&] { return posting(nullptr); });
    mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
    state.counters["records"] = double(unit->Records().size());
}
BENCHMARK(BM_PostingRksv)->Unit(benchmark::kMillisecond)->Iterations(100)->UseManualTime();

} // namespace
