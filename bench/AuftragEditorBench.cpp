// The order editor on a company of 200,000 articles and 100,000 documents with 300,000 lines,
// DATEV on: opening a 300-line invoice (head, copy of its lines into Order.mdb, grid, totals),
// and Finish of it reopened (250 stock lines, 20 with serial numbers), the median of 20. Beside
// each, in the same run, the same rows read or written raw with prepared SQLite statements, one
// transaction per database. Before measuring, the plans of the statements of one opening and
// one Finish are printed; the counter "scans" counts those that scan tbArtikel, tbBuchung,
// tbBuchungDetail or tbArtikelSerienNummern of the main database (expected 0; the working
// table of Order.mdb holds the one document).
#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "orders/editor/frmAuftragDetail.h"
#include "shell/frmMDIMain.h"
#include "startup/TableRepairs.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <JetDialect.h>
#include <Recordset.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/QueryPlans.h"
#include "support/RawDatabase.h"
#include "support/RegisterBench.h"
#include "support/UpgradedCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Measures the order editor's open and Finish of one long invoice against hand-written SQLite work
// on the same database files. A shared Company fills the databases and sets the application's
// globals. openInvoice() then drives the real editor through gAuftragDetail, while Raw repeats the
// reads and writes on its own two connections. Each benchmark first makes one untimed pass with
// statement capturing on to print plans, then times the pairs. Both sides write the same tables,
// so one side has to have ended its transaction before the other begins.
constexpr int Articles = 200000;
constexpr int Documents = 100000;
constexpr int Lines = 300;      // of the invoice
constexpr int StockLines = 250; // the first ones
constexpr int Serials = 20;     // the first stock lines
// The last document is the invoice. fill() leaves it out of the three-line documents and gives it
// its own lines, so moving this number means changing the line generator as well.
constexpr int Invoice = Documents; // its BuchungID and number

using benchsupport::exec;
using benchsupport::NoteMessages;
using benchsupport::openRaw;

// Holds the filled company folder, the main window and two raw connections to the files that
// gConnection and gOrderConnection also have open. Most of its work is setting globals that the
// editor reads, so it must exist before openInvoice() is called.
struct Company
{
    Company()
    {
        folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        order = folder + QStringLiteral("Order.mdb");
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        benchsupport::CreateCompanyDatabases(folder);
        benchsupport::UpgradeMainDatabase(main);
        // Runs before the application's connections are opened, and closes its own handle at the
        // end, so the bulk insert shares the file with no other connection made here.
        fill();
        benchsupport::StatementCapture::Install();
        // Static, so the address handed to SetDialogProvider stays valid after this constructor
        // returns.
        static NoteMessages messages;
        platform::ui::SetDialogProvider(&messages);

        gFirmenPath = folder;
        gDatabasePath = folder;
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(order);
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        mdlDezuzorurodu50::AddDatevKonten();
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE PersonalNr=1;"), gConnection, ado::adOpenStatic,
                    ado::adLockReadOnly);
        gRechte.fill(true);
        window = std::make_unique<frmMDIMain>();
        // Separate handles, so the raw side bypasses the ado layer. SQLite allows one writer per
        // file, which is why the raw transactions need the editor's to be finished.
        rawMain = openRaw(main);
        rawOrder = openRaw(order);
    }

    ~Company()
    {
        // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is still open on the
        // handle. A Raw must therefore be destroyed before the Company; it is a local of the
        // benchmark functions for that reason.
        sqlite3_close(rawMain);
        sqlite3_close(rawOrder);
    }

    // Generates all rows inside SQLite with recursive counters and one transaction, which avoids a
    // commit per statement. The formulas depend on one another: article numbers, customer number
    // and serial numbers have to match across the inserts.
    void fill()
    {
        sqlite3 *db = openRaw(main);
        // An unfinished statement head: the caller appends the upper bound and the closing
        // bracket, and n then yields 1 up to that bound.
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        exec(db, "BEGIN");
        // Article i gets the number '4' plus i padded to twelve digits, so i = 1007 becomes
        // 4000000001007. Later inserts rebuild the same string to hit existing articles. A stock
        // of 1,000,000 leaves ample room for repeated bookings.
        exec(db, n + std::to_string(Articles) +
                     ") INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, SteuerSatz, "
                     "VKPreis1, EKPreis, SollBestand, IstBestand, IsLager, IsRabatt, IsSNAngabe, Konto) SELECT "
                     "printf('4%012d', i), i, printf('Gruppe %03d', i % 500), 'Artikel ' || i, 1, 'Stück', 1, "
                     "CASE WHEN i % 3 = 0 THEN 7 ELSE 19 END, 1 + (i % 997) / 10.0, (i % 613) / 10.0, 0, 1000000, -1, "
                     "-1, 0, '' FROM n");
        // Customer 17 is repeated in the document heads, in openInvoice() and in the DATEV values
        // of Raw's insertLine, so the number has to change in all of them together.
        exec(db, "INSERT INTO tbKunden (KundenNr, Name, Strasse, PLZ, Ort, ZahlArt, ZahlZiel, IsSteuerBar, PreisGruppe) "
                 "VALUES (17, 'Kern', 'Am Markt 2', '30159', 'Hannover', 'Rechnung', 14, -1, 1)");
        exec(db, "DELETE FROM tbZahlArten; INSERT INTO tbZahlArten (ZahlArt, ZahlungsBedingung) VALUES ('Rechnung', "
                 "'Zahlbar bis #DATUM# ohne Abzug.')");
        exec(db, n + std::to_string(Documents) +
                     ") INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, "
                     "KundenNr, Name, Strasse, PLZ, Ort, Brutto, Netto, Ust, ZahlArt, ZahlungBis, IsSteuerBar, PreisGruppe, "
                     "KundenRabatt, IsGedruckt, IsInBeleg, IsStorniert) SELECT i, i, CASE i % 4 WHEN 0 THEN 'AG' WHEN 1 "
                     "THEN 'LS' ELSE 'RG' END, date('now', '-' || (i % 700) || ' days'), '12:00:00', 1, 'Bench', 17, "
                     "'Kern', 'Am Markt 2', '30159', 'Hannover', 11.9, 10, 1.9, 'Rechnung', date('now'), -1, 1, 0, 0, '', "
                     "0 FROM n");
        // The type follows i % 4, and 100000 % 4 is 0, which made this document an 'AG'. It has to
        // be an 'RG' to be opened as the invoice.
        exec(db, "UPDATE tbBuchung SET BelegTyp='RG' WHERE BuchungID=" + std::to_string(Invoice));
        // Integer division puts three lines on each document: i = 1, 2, 3 give BuchungID 1, and
        // the last i, 299997, gives 99999. The invoice, 100000, gets none here. Pos runs 2, 3, 1
        // within a document, so insertion order is not position order.
        exec(db, n + std::to_string((Documents - 1) * 3) +
                     ") INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, BasisMenge, "
                     "Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager) "
                     "SELECT (i + 2) / 3, date('now'), '12:00:00', (i % 3) + 1, printf('4%012d', i % 200000 + 1), "
                     "'Gruppe', 'Zeile', 1, 1, 'Stück', 19, 2, 2.38, 2, 2.38, -1 FROM n");
        exec(db, n + std::to_string(Lines) +
                     ") INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, SerienNummer, "
                     "BasisMenge, Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, "
                     "IsLager, Rabatt, OriginalPreis, AktionID) SELECT " + std::to_string(Invoice) +
                     ", date('now'), '12:00:00', i, printf('4%012d', 1000 + i * 7), 'Gruppe', 'Artikel ' || i, CASE WHEN i <= " +
                     std::to_string(Serials) + " THEN 'S' || i ELSE '' END, 1, 1 + i % 3, 'Stück', CASE WHEN i % 3 = 0 "
                     "THEN 7 ELSE 19 END, 1.5, 1.79, 1.5 * (1 + i % 3), 1.79 * (1 + i % 3), CASE WHEN i <= " +
                     std::to_string(StockLines) + " THEN -1 ELSE 0 END, 0, 1.5, 0 FROM n");
        // Background volume for the serial-number lookup: ten numbers for each of the articles
        // 10000 to 14999. None of these articles is on the invoice, so the rows cannot match one
        // of its lines.
        exec(db, n + "50000) INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr) "
                     "SELECT printf('4%012d', i % 5000 + 10000), 'SN' || i, date('now', '-60 days'), date('now', "
                     "'-30 days'), 'RG', i FROM n");
        // The counterparts of the invoice's first lines: same article formula and same 'S' || i,
        // already marked as sold on this invoice. Finish looks them up by article and number.
        exec(db, n + std::to_string(Serials) +
                     ") INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr) SELECT "
                     "printf('4%012d', 1000 + i * 7), 'S' || i, date('now', '-60 days'), date('now'), 'RG', " +
                     std::to_string(Invoice) + " FROM n");
        exec(db, "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench')");
        exec(db, "UPDATE tbFirmenDaten SET DatevActive=-1, DatevKonto='1000', VKBrutto=0");
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

    // Declared first and so destroyed last: the raw handles are closed in the destructor body and
    // the window goes before the folder is removed.
    QTemporaryDir dir;
    QString folder;
    QString main;
    QString order;
    std::unique_ptr<frmMDIMain> window;
    sqlite3 *rawMain = nullptr;
    sqlite3 *rawOrder = nullptr;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// ---- Ours ----------------------------------------------------------------------------------------

// The invoice handed to the editor as OpenAuftrag hands it over, and the editor loaded.
std::unique_ptr<frmAuftragDetail> openInvoice()
{
    // A fresh record drops what the previous editor left behind, so requireSaved() does not read
    // an old bOK. The record is global, so two editors open at once would share it.
    gAuftragDetail = AuftragDetailRecord{};
    gAuftragDetail.rsAuftrag = std::make_shared<ado::Recordset>();
    gAuftragDetail.rsAuftrag->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection,
                                   ado::adOpenStatic, ado::adLockOptimistic, {Invoice});
    gAuftragDetail.nBelegTyp = 1;
    gAuftragDetail.nKundenNr = 17;
    auto editor = std::make_unique<frmAuftragDetail>();
    editor->Form_Load();
    return editor;
}

// Throws when the last Finish did not report success, so that a save that broke off early is not
// reported as a fast one.
void requireSaved()
{
    if (!gAuftragDetail.bOK)
        throw std::runtime_error("the save failed: " + NoteMessages::shown);
}

// ---- Raw -----------------------------------------------------------------------------------------

class Statement
{
public:
    // The persistent flag tells SQLite that the statement will be kept and reused many times. When
    // preparing fails the constructor throws; no destructor runs then, and none is needed, since
    // SQLite leaves the pointer null.
    Statement(sqlite3 *db, const std::string &sql)
    {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
    }
    ~Statement() { sqlite3_finalize(m_s); }
    // A copy would finalize the same statement twice. Deleting these also rules out moving, so Raw
    // has to construct its statements in place.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_s; }
    // Parameters count from 1, while result columns count from 0. Bindings survive the reset in
    // rows(), so a parameter that is not bound again keeps its value from the previous run.
    Statement &integer(int i, sqlite3_int64 v) { sqlite3_bind_int64(m_s, i, v); return *this; }
    Statement &number(int i, double v) { sqlite3_bind_double(m_s, i, v); return *this; }
    Statement &text(int i, const std::string &v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, since callers often pass a
        // temporary string.
        sqlite3_bind_text(m_s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Calls row for each result row and then resets the statement, which makes it ready for new
    // bindings and ends its read. The callback may run other statements but not this same one,
    // because the inner reset would disturb the outer loop.
    template <typename Row>
    void rows(Row &&row)
    {
        while (sqlite3_step(m_s) == SQLITE_ROW)
            row(m_s);
        sqlite3_reset(m_s);
    }
    void run() { rows([](sqlite3_stmt *) {}); }

private:
    sqlite3_stmt *m_s = nullptr;
};

// The one source of column order for the reads and inserts of document lines. The fixed positions
// in finish() count in this list: 1 is the article number, 8 the serial number, 11 the quantity
// and 19 the stock flag. A change to ZeilenSpalten shifts them.
std::string columnList()
{
    std::string list;
    for (const char *column : mdlDezuzorurodu50::ZeilenSpalten)
        list += std::string(list.empty() ? "" : ", ") + column;
    return list;
}

// Gives "?, ?, ?" for 3 and an empty string for 0.
std::string placeholders(std::size_t count)
{
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += i == 0 ? "?" : ", ?";
    return list;
}

// SQLite returns a null pointer for NULL, which must not be used to build a std::string, so NULL
// becomes empty text. The copy also outlives the next step of the statement.
std::string textOf(sqlite3_stmt *s, int i)
{
    const unsigned char *t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char *>(t) : std::string();
}

// Copies a value of column from of s to parameter to of target, as it is.
void bindAs(sqlite3_stmt *target, int to, sqlite3_stmt *s, int from)
{
    // Keeps type and NULL, which a detour through text or double would lose.
    sqlite3_bind_value(target, to, sqlite3_column_value(s, from));
}

// Prepares all statements on construction, outside the timed parts, so the measured time is
// binding, stepping and committing. The members that belong to Order.mdb are clearWork, copy, work
// and workLines; the others run on the main database.
struct Raw
{
    // Two layouts matter here. The query of stored puts ID in front, so its columns sit one place
    // higher than in workLines. In insertLine, parameter 1 is the document, 2 to N + 1 are the N
    // line columns, and N + 2 to N + 7 are the DATEV values that are not literals.
    explicit Raw(Company &c)
        : company(c),
          head(c.rawMain, "SELECT * FROM tbBuchung WHERE BuchungID=?"),
          stored(c.rawMain, "SELECT ID, " + columnList() + " FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos, ID"),
          clearWork(c.rawOrder, "DELETE FROM tbBuchungDetail"),
          copy(c.rawOrder, "INSERT INTO tbBuchungDetail (" + columnList() + ", IsNew) VALUES (" +
                               placeholders(mdlDezuzorurodu50::ZeilenSpalten.size()) + ", 0)"),
          work(c.rawOrder, "SELECT * FROM tbBuchungDetail ORDER BY Pos"),
          workLines(c.rawOrder, "SELECT " + columnList() + " FROM tbBuchungDetail ORDER BY Pos"),
          saveHead(c.rawMain, "UPDATE tbBuchung SET Datum=date('now'), Zeit=time('now'), PersonalNr=1, "
                              "PersonalName='bench', Name=?, Brutto=?, Netto=?, Ust=?, ZahlungsBedingung=?, "
                              "ZahlungBis=? WHERE BuchungID=?"),
          article(c.rawMain, "SELECT VEMenge, IstBestand, Einheit, Konto FROM tbArtikel WHERE EAN=?"),
          stock(c.rawMain, "UPDATE tbArtikel SET IstBestand=? WHERE EAN=?"),
          protocol(c.rawMain, "INSERT INTO tbArtikelLagerProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, "
                              "Aktion, Menge, Einheit, OldBestand, NewBestand) VALUES (datetime('now'), 'KASSE1', "
                              "'Auftrag', 1, 'bench', ?, ?, ?, ?, ?, ?)"),
          deleteLines(c.rawMain, "DELETE FROM tbBuchungDetail WHERE BuchungID=?"),
          datev(c.rawMain, "SELECT ErtragKonto, SachKonto, GegenKonto, KostenStelle FROM tbDatevKonten WHERE KontoID=?"),
          insertLine(c.rawMain, "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, " + columnList() +
                                    ", Datev_IsActiv, Datev_IsExported, Datev_Umsatz, Datev_SH, Datev_BelegNr, "
                                    "Datev_BelegTyp, Datev_KontoNr, Datev_DebitorNr, Datev_ErloesKonto, Datev_GegenKonto, "
                                    "Datev_SachKonto, Datev_KostenStelle) VALUES (?, date('now'), time('now'), " +
                                    placeholders(mdlDezuzorurodu50::ZeilenSpalten.size()) +
                                    ", -1, 0, ?, 'H', ?, 'RG', '17', '17', ?, ?, ?, ?)"),
          serial(c.rawMain, "SELECT ID FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? ORDER BY ID"),
          sell(c.rawMain, "UPDATE tbArtikelSerienNummern SET VKDatum=date('now'), BelegTyp='RG', BelegNr=? WHERE ID=?")
    {
    }

    // The head and the stored lines read, copied into the working table and read back with
    // the totals per rate.
    double open()
    {
        return benchsupport::Seconds([this] { copyLines(); });
    }

    // Timed when called from open(), but only preparation when called from finish(), which needs
    // filled working lines.
    void copyLines()
    {
        // DoNotOptimize keeps the compiler from dropping a read whose result is not used.
        head.integer(1, Invoice).rows([](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_int64(s, 0)); });
        exec(company.rawOrder, "BEGIN IMMEDIATE");
        // An earlier open() leaves its lines in the working table, so it is emptied before the
        // copy, in the same transaction.
        clearWork.run();
        const int columns = int(mdlDezuzorurodu50::ZeilenSpalten.size());
        stored.integer(1, Invoice).rows([&](sqlite3_stmt *s) {
            // Both sides use i + 1 for different reasons: parameters start at 1, and column 0 of
            // stored is the ID, which is not copied.
            for (int i = 0; i < columns; ++i)
                bindAs(copy.get(), i + 1, s, i + 1);
            copy.run();
        });
        exec(company.rawOrder, "COMMIT");
        double netto[2] = {0, 0};
        work.rows([&](sqlite3_stmt *s) {
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            // Slot 0 collects rate 7 and slot 1 any other rate. The positions 14 and 18 count in
            // SELECT *, hence in the table's own column order, not in that of columnList().
            netto[sqlite3_column_double(s, 14) == 7 ? 0 : 1] += sqlite3_column_double(s, 18);
        });
        benchmark::DoNotOptimize(netto);
    }

    // What Finish writes: the head, the take-back and new booking of the stock lines with their
    // protocol rows, the lines with their DATEV columns, the serial numbers; then the working
    // lines emptied.
    double finish()
    {
        // Outside the timed lambda: the editor's lines are likewise loaded before its Finish is
        // timed.
        copyLines();
        return benchsupport::Seconds([this] {
            const std::string nr = std::to_string(Invoice);
            exec(company.rawMain, "BEGIN IMMEDIATE");
            saveHead.text(1, "Kern").number(2, 500).number(3, 420).number(4, 80).text(5, "Zahlbar ohne Abzug.")
                .text(6, "2027-01-01").integer(7, Invoice).run();
            const auto move = [this](const std::string &ean, double menge, const char *aktion) {
                double ve = 1;
                double bestand = 0;
                std::string einheit;
                article.text(1, ean).rows([&](sqlite3_stmt *a) {
                    ve = sqlite3_column_double(a, 0);
                    bestand = sqlite3_column_double(a, 1);
                    einheit = textOf(a, 2);
                });
                const double neu = bestand + menge * ve;
                stock.number(1, neu).text(2, ean).run();
                protocol.text(1, ean).text(2, aktion).number(3, menge).text(4, einheit).number(5, bestand).number(6, neu)
                    .run();
            };
            // The take-back works from the lines as stored, so it has to come before deleteLines
            // removes them. Positions 20, 2 and 12 are the list positions 19, 1 and 11, moved by
            // the leading ID.
            stored.integer(1, Invoice).rows([&](sqlite3_stmt *s) {
                if (sqlite3_column_int(s, 20) != 0)
                    move(textOf(s, 2), sqlite3_column_double(s, 12), "Storno");
            });
            deleteLines.integer(1, Invoice).run();
            const int columns = int(mdlDezuzorurodu50::ZeilenSpalten.size());
            // Reads from Order.mdb while inserting into the main database, so the loop does not
            // meet its own inserts.
            workLines.rows([&](sqlite3_stmt *s) {
                const std::string ean = textOf(s, 1);
                // This read and the next are made for their cost; the account values bound below
                // are constants.
                article.text(1, ean).rows([](sqlite3_stmt *a) { benchmark::DoNotOptimize(sqlite3_column_text(a, 3)); });
                datev.integer(1, 1).rows([](sqlite3_stmt *d) { benchmark::DoNotOptimize(sqlite3_column_text(d, 0)); });
                insertLine.integer(1, Invoice);
                // Parameter 1 is taken by the document, so column 0 goes to parameter 2.
                for (int i = 0; i < columns; ++i)
                    bindAs(insertLine.get(), i + 2, s, i);
                insertLine.number(columns + 2, sqlite3_column_double(s, 18)).text(columns + 3, nr)
                    .text(columns + 4, "8400").text(columns + 5, "").text(columns + 6, "1000").text(columns + 7, "")
                    .run();
                const std::string sn = textOf(s, 8);
                if (!sn.empty()) {
                    sqlite3_int64 id = 0;
                    serial.text(1, ean).text(2, sn).rows([&](sqlite3_stmt *r) {
                        // Keeps the first match, which is the lowest ID because of the ORDER BY; 0
                        // means that none has been taken yet.
                        if (id == 0)
                            id = sqlite3_column_int64(r, 0);
                    });
                    sell.integer(1, Invoice).integer(2, id).run();
                }
                // The minus takes the quantity out of stock, the counterpart of the "Storno"
                // booking above.
                if (sqlite3_column_int(s, 19) != 0)
                    move(ean, -sqlite3_column_double(s, 11), "Auftrag");
            });
            exec(company.rawMain, "COMMIT");
            // The working lines are emptied after the main database has committed, so they are
            // still there as long as the document is not stored.
            exec(company.rawOrder, "BEGIN IMMEDIATE");
            clearWork.run();
            exec(company.rawOrder, "COMMIT");
        });
    }

    Company &company;
    Statement head, stored, clearWork, copy, work, workLines, saveHead, article, stock, protocol, deleteLines, datev,
        insertLine, serial, sell;
};

// Matches plan rows that begin with SCAN and name one of the four big tables in full. The word
// boundary keeps tbArtikel from matching tbArtikelLagerProtokoll; index lookups appear as SEARCH
// and do not count.
const QRegularExpression &bigScan()
{
    static const QRegularExpression scan(
        QStringLiteral("^SCAN (tbArtikel|tbBuchung|tbBuchungDetail|tbArtikelSerienNummern)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return scan;
}

void BM_OpenInvoice(benchmark::State &state)
{
    Company &c = company();
    // The list is static and shared by both benchmarks, so statements of an earlier capture have
    // to go first.
    benchsupport::StatementCapture::statements.clear();
    benchsupport::StatementCapture::capturing = true;
    openInvoice()->mainWizard_CloseClick();
    benchsupport::StatementCapture::capturing = false;
    const int scans = benchsupport::PrintCapturedPlans("opening the invoice", bigScan(), QStringLiteral("dbVyxKasse50.mdb"));
    Raw raw(c);
    int rows = 0;
    benchsupport::Paired(
        state,
        [&] {
            // Declared outside the timed lambda, so that counting the lines, closing the editor
            // and destroying it stay out of the measured time.
            std::unique_ptr<frmAuftragDetail> editor;
            const double seconds = benchsupport::Seconds([&] { editor = openInvoice(); });
            rows = editor->WorkingLines()->RecordCount();
            // Closed before the raw side runs, because both use the same working table.
            editor->mainWizard_CloseClick();
            return seconds;
        },
        [&] { return raw.open(); });
    state.counters["lines"] = rows;
    state.counters["scans"] = scans;
}
// With UseManualTime the report takes the seconds measured around the work itself, not the
// duration of the whole iteration with its closing and preparation.
BENCHMARK(BM_OpenInvoice)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

void BM_FinishInvoice(benchmark::State &state)
{
    Company &c = company();
    // Ours: reopened, through the pages, Finish timed.
    const auto ours = [] {
        // Each run saves the invoice and the next one reopens it, so the editor goes through the
        // take-back of the previous booking every time.
        const auto editor = openInvoice();
        editor->mainWizard_NextClick(0);
        editor->mainWizard_NextClick(1);
        const double seconds = benchsupport::Seconds([&] { editor->mainWizard_FinishClick(); });
        // Checked after the clock has stopped, so the check costs no measured time and a failed
        // save yields no result.
        requireSaved();
        return seconds;
    };
    {
        // The block ends this editor's life before measuring starts. Capturing is switched on just
        // before Finish, so the statements of opening and paging are not among the plans.
        const auto editor = openInvoice();
        editor->mainWizard_NextClick(0);
        editor->mainWizard_NextClick(1);
        benchsupport::StatementCapture::statements.clear();
        benchsupport::StatementCapture::capturing = true;
        editor->mainWizard_FinishClick();
        benchsupport::StatementCapture::capturing = false;
        requireSaved();
    }
    const int scans = benchsupport::PrintCapturedPlans("Finish of the invoice", bigScan(), QStringLiteral("dbVyxKasse50.mdb"));
    Raw raw(c);
    benchsupport::PairedMedians(state, [&] { return ours(); }, [&] { return raw.finish(); });
    state.counters["scans"] = scans;
}
BENCHMARK(BM_FinishInvoice)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

} // namespace
