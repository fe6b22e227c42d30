// Sale entry at the register on 200,000 and on 20,000 articles (EAN-13, PLU, one to three scan
// codes, names of three words), five in-store articles, 500 running promotions and a sale that
// already holds 50 lines:
// - a scan to its sale line (cmdEnter_Click until the line is saved, grid and total refreshed
//   and the display lines written) for an EAN, a PLU, a code found only through a scan code and
//   an in-store code, beside a raw keyed SQLite lookup of the EAN: the medians of both sides
//   (median_ms, raw_median_ms, median_ratio) and, at 200,000 articles, the median against the
//   same kind's at 20,000 (growth);
// - the scan of an article that carries a deposit (its line and the deposit line after it),
//   with 50 and with 200 lines in the sale, beside the same raw lookup (BM_ScanPfand);
// - the commit of one sale line in Order.mdb as the program opens it and as it opened it before
//   (every commit waiting for the disk), each beside a raw SQLite insert of the same line;
// - the article search dialog (cmdSearch_Click until the hits are bound and the first row's
//   details shown) for a word naming about 100 articles, an EAN, and a word naming about
//   10,000, beside a raw SQLite query with the search's plain conditions.
#include "articles/ArtikelAbfragen.h"
#include "articles/ArtikelSuchIndex.h"
#include "articles/frmArtikelSearch.h"
#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "register/frmKasse.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <JetDialect.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

const char *const CommonWords[] = {"Apfel", "Birne", "Brot", "Milch", "Kaese", "Wurst", "Saft", "Tomate", "Gurke",
                                   "Zucker", "Mehl", "Salz", "Honig", "Butter", "Joghurt", "Sahne", "Quark", "Nudel",
                                   "Reis", "Kaffee"};
const char *const Sizes[] = {"klein", "gross", "bio", "fein", "extra", "mild", "hell"};
constexpr int RareWords = 2000;

// Five-letter words of consonant and vowel, none inside another word of the names.
std::vector<QString> rareWords()
{
    const QString consonants = QStringLiteral("bdfgklmnprstvz");
    const QString vowels = QStringLiteral("aeiou");
    std::vector<QString> words;
    for (int n = 0; int(words.size()) < RareWords; ++n) {
        int k = n * 7919 + 13;
        QString w;
        for (int pos = 0; pos < 5; ++pos) {
            const QString &set = pos % 2 == 0 ? consonants : vowels;
            w += set[k % set.size()];
            k /= int(set.size());
        }
        bool clash = std::find(words.begin(), words.end(), w) != words.end();
        for (const char *common : CommonWords)
            clash = clash || QString::fromLatin1(common).toLower().contains(w);
        for (const char *size : Sizes)
            clash = clash || QString::fromLatin1(size).contains(w);
        if (!clash)
            words.push_back(w);
    }
    return words;
}

QString scanCode(int article, int index)
{
    return QStringLiteral("2%1").arg(qint64(article) * 3 + index, 12, 10, QLatin1Char('0'));
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// A company of the program's own schema with its articles, written once per size outside every
// measurement, and the register opened on it.
struct Company
{
    explicit Company(int articles)
        : count(articles)
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        {
            // The columns of the steps to 11 and 12, as the company has them after its start.
            auto setup = benchsupport::OpenDatabase(main);
            setup->Execute(QStringLiteral("ALTER TABLE tbArtikel ADD ScanCodes MEMO NULL;"));
            setup->Execute(QStringLiteral("ALTER TABLE tbArtikel ADD [CleanUp] BIT 0;"));
            setup->Close();
        }
        fill(folder);
        QFile config(folder + QStringLiteral("Config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[KASSE]\nAktRegisterView=SWTASTEN\n[ARTIKEL]\nViewPictureInKasse=1\n");
        config.close();

        activate();
        ArtikelSuchIndex::Einrichten(*connections[0]);
        window = std::make_unique<frmMDIMain>();
        kasse = benchsupport::OpenRegister(*window);
    }

    void fill(const QString &folder)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(main.toUtf8().constData(), &db);
        ado::jet::InstallSqliteExtensions(db);
        exec(db, "BEGIN");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, SteuerSatz, "
                           "VKPreis1, EKPreis, IsRabatt, ScanCodes) VALUES (?, ?, ?, ?, 1, 'Stück', 1, 19, ?, ?, -1, ?)",
                           -1, &insert, nullptr);
        const std::vector<QString> rare = rareWords();
        for (int i = 1; i <= count; ++i) {
            QStringList codes;
            for (int j = 0; j <= i % 3; ++j)
                codes << scanCode(i, j);
            const QByteArray values[] = {
                QStringLiteral("4%1").arg(i, 12, 10, QLatin1Char('0')).toUtf8(),
                QByteArray::number(i),
                QStringLiteral("Gruppe %1").arg(i % 500, 3, 10, QLatin1Char('0')).toUtf8(),
                (QString::fromLatin1(CommonWords[i % 20]) + QLatin1Char(' ') + rare[std::size_t(i * 7919 % int(rare.size()) % (count / 100))]
                 + QLatin1Char(' ') + QString::fromLatin1(Sizes[i % 7])).toUtf8(),
                (QLatin1Char('#') + codes.join(QLatin1Char('#'))).toUtf8(),
            };
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_text(insert, c + 1, values[c].constData(), int(values[c].size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 5, (i % 997) / 10.0 + 0.1);
            sqlite3_bind_double(insert, 6, (i % 613) / 10.0);
            sqlite3_bind_text(insert, 7, values[4].constData(), int(values[4].size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        // Five in-store articles, 500 promotions running today.
        exec(db, "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Menge, Einheit, VEMenge, SteuerSatz, EKPreis, "
                 "IsRabatt, ScanCodes) VALUES ('@@21', 'Theke', 'Wurst', 1, 'kg', 1, 7, 5, -1, ''), "
                 "('@@22', 'Theke', 'Kaese', 1, 'kg', 1, 7, 5, -1, ''), ('@@23', 'Theke', 'Fisch', 1, 'kg', 1, 7, 5, -1, ''), "
                 "('@@24', 'Theke', 'Salat', 1, 'kg', 1, 7, 5, -1, ''), ('@@25', 'Theke', 'Brot', 1, 'kg', 1, 7, 5, -1, '')");
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                 "INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) SELECT i, 'Aktion ' || i, date('now', '-1 day'), "
                 "date('now', '+1 day') FROM n");
        const QByteArray details = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                                  "i < 500) INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) "
                                                  "SELECT i, printf('4%012d', i * %1 + 7), 1.5 FROM n")
                                       .arg(count / 500 - 1)
                                       .toUtf8();
        exec(db, details.constData());
        exec(db, "INSERT INTO tbFirmenDaten (Firma1, VKBrutto, SPVersion) VALUES ('Bench', 1, 13)");
        // The article of the deposit scans carries a deposit of 0,25 net.
        const QByteArray pfand = QStringLiteral("UPDATE tbArtikel SET IsPfand=-1, PfandVKPreis=0.25, PfandBezeichnung="
                                                "'Pfand', PfandKonto='', PfandSteuerSatz=19 WHERE EAN='%1'")
                                     .arg(ean(pfandArticle()))
                                     .toUtf8();
        exec(db, pfand.constData());
        exec(db, "COMMIT");
        sqlite3_close(db);

        // The sale already holds 50 lines.
        sqlite3 *order = nullptr;
        sqlite3_open((folder + QStringLiteral("Order.mdb")).toUtf8().constData(), &order);
        ado::jet::InstallSqliteExtensions(order);
        exec(order, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                    "INSERT INTO tbBestellung (Datum, Zeit, KundenNr, EAN, WarenGruppe, Bezeichnung, BasisMenge, Menge, "
                    "Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsRabatt, "
                    "OriginalPreis, AktionID) SELECT date('now'), time('now'), 0, printf('4%012d', i), 'Gruppe', "
                    "'Zeile ' || i, 1, 1, 'Stück', 19, 1, 1.19, 1, 1.19, -1, 1, 0 FROM n");
        sqlite3_close(order);
    }

    // The program's globals on this company's databases.
    void activate()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        gFirmenPath = folder;
        if (!gSystem)
            gSystem = std::make_shared<VyxUtils::CSystem>();
        if (!gColor)
            gColor = std::make_shared<VyxUtils::CColor>();
        gShowKassenMeldungToMsgBox = false;
        gBeepAtSoundKarte = false;
        gSearchWildCard = QStringLiteral("%");
        if (connections.empty()) {
            // Order.mdb as the program opens it.
            connections = {benchsupport::OpenDatabase(main),
                           benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb")),
                           mdlDezuzorurodu50::OpenCompanyDatabase(folder, QStringLiteral("Order.mdb"))};
            firmenDaten = std::make_shared<ado::Recordset>();
            firmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), connections[0], ado::adOpenDynamic,
                              ado::adLockOptimistic);
        }
        gConnection = connections[0];
        gSettingsConnection = connections[1];
        gOrderConnection = connections[2];
        gFirmenDaten = firmenDaten;
    }

    // One scan of code into a sale of saleLines lines: Enter until the line (and, for an
    // article with a deposit, its deposit line) is in the sale. Outside the measurement the
    // sale is brought to saleLines lines before (copies of its first lines added, lines beyond
    // them taken out) and the scan's lines are taken out after.
    double scan(const QString &code, int saleLines = 50, int added = 1)
    {
        const auto count = [] {
            return gOrderConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBestellung;"))->Fields(0).Value().toInt();
        };
        if (count() != saleLines) {
            gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE BestellID >= (SELECT MIN(BestellID) "
                                                     "FROM tbBestellung) + ?;"),
                                      {saleLines});
            for (int have = count(); have < saleLines; have = count())
                gOrderConnection->Execute(
                    QStringLiteral("INSERT INTO tbBestellung (Datum, Zeit, KundenNr, EAN, WarenGruppe, Bezeichnung, "
                                   "BasisMenge, Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                                   "GesamtPreisBrutto, IsRabatt, OriginalPreis, AktionID) SELECT Datum, Zeit, KundenNr, "
                                   "EAN, WarenGruppe, Bezeichnung, BasisMenge, Menge, Einheit, SteuerSatz, EinzelPreis, "
                                   "EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsRabatt, OriginalPreis, AktionID "
                                   "FROM tbBestellung ORDER BY BestellID LIMIT ?;"),
                    {saleLines - have});
            kasse->LoadBestellungen();
        }
        const ado::Variant last =
            gOrderConnection->Execute(QStringLiteral("SELECT MAX(BestellID) FROM tbBestellung;"))->Fields(0).Value();
        kasse->findChild<QLineEdit *>(QStringLiteral("txtInput"))->setText(code);
        const double seconds = benchsupport::Seconds([this] { kasse->cmdEnter_Click(); });
        if (kasse->RS_Bestellung->RecordCount() != saleLines + added)
            throw std::runtime_error("the scan added another number of lines than it should: " + code.toStdString());
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE BestellID > ?;"), {last});
        kasse->LoadBestellungen();
        return seconds;
    }

    static QString ean(int article) { return QStringLiteral("4%1").arg(article, 12, 10, QLatin1Char('0')); }
    // The article that carries a deposit.
    int pfandArticle() const { return count / 2 + 18; }

    int count;
    QTemporaryDir dir;
    QString main;
    std::vector<std::shared_ptr<ado::Connection>> connections;
    std::shared_ptr<ado::Recordset> firmenDaten;
    std::unique_ptr<frmMDIMain> window;
    frmKasse *kasse = nullptr;
};

// Made on first use per size and released while the application still runs.
Company &company(int articles)
{
    static std::map<int, Company *> made;
    Company *&instance = made[articles];
    if (!instance) {
        instance = new Company(articles);
        if (made.size() == 1)
            qAddPostRoutine([] {
                for (auto &entry : made)
                    delete entry.second;
            });
    }
    instance->activate();
    return *instance;
}

// A prepared statement of the SQLite C API on the company's main database, every value of its
// rows read.
class RawQuery
{
public:
    RawQuery(const Company &c, const QByteArray &sql)
        : m_sql(sql)
    {
        sqlite3_open_v2(c.main.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        ado::jet::InstallSqliteExtensions(m_db);
    }
    ~RawQuery() { sqlite3_close(m_db); }

    double operator()(const std::vector<QByteArray> &params) const
    {
        return benchsupport::Seconds([&] {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr);
            for (std::size_t i = 0; i < params.size(); ++i)
                sqlite3_bind_text(statement, int(i + 1), params[i].constData(), int(params[i].size()), SQLITE_STATIC);
            const int count = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < count; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
            }
            sqlite3_finalize(statement);
        });
    }

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
};

enum Kind { ByEan, ByPlu, ByScanCode, InStore };

// A scan of each kind against the raw keyed lookup of the article's EAN.
void BM_Scan(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    const int article = c.count / 2 + 17;
    QString code;
    switch (Kind(state.range(1))) {
    case ByEan:
        code = c.ean(article);
        break;
    case ByPlu:
        code = QString::number(article);
        break;
    case ByScanCode:
        code = scanCode(article, 0);
        break;
    case InStore:
        code = QStringLiteral("2100000012345");
        break;
    }
    const RawQuery raw(c, "SELECT * FROM tbArtikel WHERE EAN=?");
    const QByteArray ean = c.ean(article).toUtf8();
    benchsupport::PairedMedians(state, [&] { return c.scan(code); }, [&] { return raw({ean}); });
    // The runs at 20,000 articles come first; each kind's median there is the measure of growth.
    static std::map<long, double> at20000;
    const double ms = state.counters["median_ms"].value;
    if (state.range(0) == 20000)
        at20000[long(state.range(1))] = ms;
    else if (const auto small = at20000.find(long(state.range(1))); small != at20000.end() && small->second > 0)
        state.counters["growth"] = ms / small->second;
}
BENCHMARK(BM_Scan)
    ->ArgNames({"articles", "kind"})
    ->ArgsProduct({{20000, 200000}, {ByEan, ByPlu, ByScanCode, InStore}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseManualTime();

// A scan of the article with a deposit, its line and its deposit line, into a sale of 50 and of
// 200 lines, against the raw keyed lookup of the article's EAN.
void BM_ScanPfand(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    const int saleLines = int(state.range(1));
    const QString code = c.ean(c.pfandArticle());
    const RawQuery raw(c, "SELECT * FROM tbArtikel WHERE EAN=?");
    const QByteArray ean = code.toUtf8();
    benchsupport::PairedMedians(state, [&] { return c.scan(code, saleLines, 2); }, [&] { return raw({ean}); });
}
BENCHMARK(BM_ScanPfand)
    ->ArgNames({"articles", "lines"})
    ->ArgsProduct({{200000}, {50, 200}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseManualTime();

// One sale line committed in Order.mdb through the sale's recordset, with the connection's
// synchronous mode as the program sets it (1) or as every commit waiting for the disk (2),
// beside the same line inserted through a prepared raw statement at the same mode.
void BM_OrderLine(benchmark::State &state)
{
    Company &c = company(20000);
    const int mode = int(state.range(0));
    gOrderConnection->Execute(QStringLiteral("PRAGMA synchronous=%1;").arg(mode));
    sqlite3 *db = nullptr;
    sqlite3_open((c.dir.path() + QStringLiteral("/Order.mdb")).toUtf8().constData(), &db);
    ado::jet::InstallSqliteExtensions(db);
    exec(db, QByteArray("PRAGMA synchronous=" + QByteArray::number(mode)).constData());
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tbBestellung (Datum, Zeit, KundenNr, EAN, Bezeichnung, BasisMenge, Menge, SteuerSatz, "
                       "EinzelPreis, GesamtPreisBrutto) VALUES (date('now'), time('now'), 0, '4000000000017', 'Roh', 1, 1, 19, "
                       "1, 1.19)",
                       -1, &insert, nullptr);
    ado::Recordset &rs = *c.kasse->RS_Bestellung;
    benchsupport::PairedMedians(
        state,
        [&] {
            return benchsupport::Seconds([&] {
                rs.AddNew();
                rs.Fields(QStringLiteral("EAN")).setValue(QStringLiteral("4000000000017"));
                rs.Fields(QStringLiteral("Bezeichnung")).setValue(QStringLiteral("Zeile"));
                rs.Fields(QStringLiteral("GesamtPreisBrutto")).setValue(1.19);
                rs.Update();
            });
        },
        [&] {
            return benchsupport::Seconds([&] {
                sqlite3_step(insert);
                sqlite3_reset(insert);
            });
        });
    sqlite3_finalize(insert);
    sqlite3_close(db);
    gOrderConnection->Execute(QStringLiteral("PRAGMA synchronous=1;"));
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE BestellID > (SELECT MIN(BestellID) + 49 "
                                             "FROM tbBestellung);"));
    c.kasse->LoadBestellungen();
}
BENCHMARK(BM_OrderLine)->ArgName("synchronous")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(50)->UseManualTime();

// The search dialog against a raw query with the search's plain conditions.
void BM_Search(benchmark::State &state)
{
    Company &c = company(200000);
    QString term;
    switch (state.range(0)) {
    case 0:
        term = rareWords()[std::size_t(42)];
        break;
    case 1:
        term = c.ean(4711);
        break;
    default:
        term = QStringLiteral("Birne");
        break;
    }
    const ArtikelAbfragen::Abfrage plain = ArtikelAbfragen::NachSuchbegriffSchlicht(term, QStringLiteral("%"));
    const RawQuery raw(c, plain.sql.toUtf8());
    std::vector<QByteArray> params;
    for (const ado::Variant &p : plain.params)
        params.push_back(p.toString().toUtf8());
    frmArtikelSearch dialog(c.window.get());
    auto *field = dialog.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevSuchBegriff"));
    auto *grid = dialog.findChild<platform::ui::DataGrid *>(QStringLiteral("sevResult"));
    benchsupport::Paired(
        state,
        [&] {
            field->setText(term);
            return benchsupport::Seconds([&] { dialog.cmdSearch_Click(); });
        },
        [&] { return raw(params); });
    state.counters["hits"] = double(grid->rowCount());
}
BENCHMARK(BM_Search)
    ->ArgName("term")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

} // namespace
