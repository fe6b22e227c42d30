// Stock-taking on the article master of the list-window benchmark (200,000 articles in 500
// groups, one of 100,000), each figure with a raw baseline measured in the same run where there
// is one: the wizard's copy of every article (raw: INSERT ... SELECT across the two files); the
// window's opening, "Alle Warengruppen" and the group of 100,000 (query, bind, stored sort,
// first page painted; raw: a read of the same rows and columns in the same order); one count
// in that group (find, book, refresh); the book stock taken again over 200,000 rows; and the
// finish of 200,000 rows, 190,000 counted (half of them differing from the book stock, 1,000
// with a changed price) and 10,000 uncounted, under option 2 (raw: the same updates and
// protocol inserts as prepared statements in one transaction).
#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "stock/inventur/InventurAbgleich.h"
#include "stock/inventur/frmInventur.h"
#include "stock/inventur/frmInventurAssistent.h"

#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <JetDialect.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

#include "support/AnswerMessages.h"
#include "support/ArtikelStamm.h"
#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RawRead.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

using benchsupport::exec;

// Drives the program's own stock-taking forms on one generated company and times them. The
// benchmarks share a single Company, whose files, global connections and open window stay in place
// from one to the next, so their order matters: BM_WizardCopy empties the stock-taking database,
// the window benchmarks then work on one copy of all articles made on first need, and BM_Finish
// closes the window and rewrites stocks and prices at the end. Figures with a baseline go through
// Paired, which takes one lambda for the program and one for plain SQLite; each returns its own
// seconds, so preparation stays off the clock.
const QString BigGroup = QString::fromLatin1(benchsupport::BigArticleGroup);

// The columns the wizard copies from the article master.
const char *const CopiedColumns = "EAN, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, Menge, Einheit, "
                                  "VEMenge, VEEinheit, SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3";

// The generated company that the benchmarks of this file work on. Its constructor fills the
// program's globals, so two of them at once would overwrite each other's paths and connections.
struct Company
{
    // The order of steps matters: the main database files are written first, then the global paths
    // are set, then the connections are opened, then the recordsets that read through them, and
    // the main window is built after all of these.
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        exec(main, benchsupport::TwoHundredThousandArticles);
        // The flags IsLager and EnabledBestand get -1, which is how Jet stores True.
        exec(main, "UPDATE tbArtikel SET IsLager=-1;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto, EnabledBestand) VALUES ('Bench', 1, -1);"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');");
        // Stores a sort on Bezeichnung in the column catalogue. The raw read in BM_OpenBigGroup
        // orders by the same column for that reason; if one changes, the other must follow, or the
        // two sides no longer do the same work.
        exec(folder + QStringLiteral("Settings.mdb"), "UPDATE tbFieldsInventur SET Sort=1 WHERE FieldName='Bezeichnung';");

        gFirmenPath = folder;
        gDatabasePath = folder;
        gInventurPath = folder + QStringLiteral("Inventur/");
        QDir().mkpath(gInventurPath);
        inventur = gInventurPath + QStringLiteral("dbVyxInventur.mdb");
        // The stock-taking file has to exist under gInventurPath before OpenInventurDB is called
        // below.
        ado::createDatabase(inventur, benchsupport::SchemaText("inventur.sql"));
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Order.mdb"));
        // OpenInventurDB takes no arguments and so relies on the globals set above. The copies and
        // counts below read through gInventurConnection, so a failed open ends the run here
        // instead of yielding figures without meaning.
        if (!mdlDezuzorurodu50::OpenInventurDB())
            throw std::runtime_error("the stock-taking database did not open");
        gInventurActive = true;
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        window = std::make_unique<frmMDIMain>();

        // Reads the field names in Pos order and joins them into a SELECT list, so that the raw
        // read fetches the columns the catalogue lists for the window.
        const auto rows = gSettingsConnection->Execute(QStringLiteral("SELECT FieldName FROM tbFieldsInventur ORDER BY Pos ASC;"));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        columns = names.join(QStringLiteral(", "));
    }

    // The raw copy of every article into a new stock-taking; its InventurID.
    qint64 rawCopy()
    {
        // The header row comes first because the article rows need its InventurID.
        exec(inventur, "INSERT INTO tbInventur (Bezeichnung, Datum, IsFinish) VALUES ('Roh', '2026-12-01', 0);");
        // Nothing else adds a stock-taking between the insert and this query, so the highest
        // InventurID is the new one.
        const qint64 id = gInventurConnection->Execute(QStringLiteral("SELECT MAX(InventurID) FROM tbInventur;"))
                              ->Fields(0)
                              .Value()
                              .toLongLong();
        // The first arg call fills %1 and %2 together, and arg(id) then takes the remaining %3.
        // The master's IstBestand becomes the SollBestand of the copy, while the counted stock and
        // the three flags start at 0. An article with 23 in stock thus arrives with SollBestand 23
        // and IstBestand 0. Rows whose EAN starts with '@@' are left out.
        exec(inventur, QStringLiteral("ATTACH DATABASE '%1' AS m; INSERT INTO tbArtikel (InventurID, %2, SollBestand, "
                                      "IstBestand, IsGezaehlt, IsAbgeglichen, Geaendert) SELECT %3, %2, IstBestand, 0, 0, "
                                      "0, 0 FROM m.tbArtikel WHERE substr(EAN, 1, 2)<>'@@'; DETACH DATABASE m;")
                           .arg(main, QString::fromLatin1(CopiedColumns))
                           .arg(id)
                           .toUtf8()
                           .constData());
        return id;
    }

    // VACUUM rebuilds the file without the freed pages, so the next copy does not start on space
    // left by the last one. The member id is not touched: a caller that empties the database must
    // also set it to 0, as BM_WizardCopy does.
    void removeStockTakings() { exec(inventur, "DELETE FROM tbArtikel; DELETE FROM tbInventur; VACUUM;"); }

    // The one stock-taking of all articles the window benchmarks work on.
    qint64 stockTaking()
    {
        // 0 means that no copy has been made yet. The copy is made on first need, so a benchmark
        // also works when it is run alone through a filter.
        if (id == 0)
            id = rawCopy();
        return id;
    }

    // Makes a new window on the shared stock-taking and returns once its first page is painted.
    // gInventur must name the stock-taking before Form_Load runs. The caller owns the result:
    // BM_OpenWindow deletes it at once, while shown() keeps it.
    frmInventur *open()
    {
        gInventur = {};
        gInventur.InventurID = qint32(stockTaking());
        gInventur.Bezeichnung = QStringLiteral("Roh");
        auto *made = new frmInventur(*window);
        made->resize(1600, 1000);
        made->show();
        made->Form_Load();
        QCoreApplication::processEvents();
        // repaint() paints before it returns, where update() would only queue the work, so the
        // painting falls inside the caller's timing.
        made->sevArtikel()->view()->repaint();
        return made;
    }

    // The window open on the stock-taking, made once.
    frmInventur *shown()
    {
        if (!opened)
            opened = open();
        return opened;
    }

    // Chooses a group as a user would: marks the first tree node with this text, calls the click
    // handler directly, then paints the list. If no node has the text, the selection stays as it
    // was and only the painting happens.
    void select(const QString &text)
    {
        // The first call opens the window here, so timed callers call shown() beforehand to keep
        // that cost out of their figure.
        frmInventur *w = shown();
        for (platform::ui::TreeNode *node : w->tvwGruppe()->nodes()) {
            if (node->text() == text) {
                w->tvwGruppe()->setSelectedItem(node);
                w->tvwGruppe_NodeClick(node);
                break;
            }
        }
        QCoreApplication::processEvents();
        w->sevArtikel()->view()->repaint();
    }

    // Declared first and therefore destroyed last, so the main window is gone before the folder
    // with the databases is removed.
    QTemporaryDir dir;
    QString main;
    QString inventur;
    QString columns;
    // InventurID of the shared stock-taking, or 0 while there is none.
    qint64 id = 0;
    std::unique_ptr<frmMDIMain> window;
    // The window kept by shown(), or null. BM_Finish deletes it and must clear the pointer as
    // well.
    frmInventur *opened = nullptr;
};

// Every benchmark gets its Company here, so the 200,000 articles are written once and changes made
// by one benchmark are seen by those that follow.
Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// A control by its name, and its index in an array.
QWidget *control(const QWidget *root, const char *name, int index = -1)
{
    // A negative index looks the widget up by name alone; 0 and above pick one element of a
    // control array.
    return index < 0 ? root->findChild<QWidget *>(QLatin1String(name)) : platform::ui::FindControl(root, QLatin1String(name), index);
}

// Gives null if the named child is missing or is no CaptionEdit. Callers use the result without a
// test, so the name must exist on the form.
platform::ui::CaptionEdit *edit(const QWidget *root, const char *name)
{
    return qobject_cast<platform::ui::CaptionEdit *>(control(root, name));
}

// A control that is not found, or is not a button, is passed over silently. In BM_WizardCopy the
// check of the row count brings such a miss to light.
void click(const QWidget *root, const char *name, int index = -1)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control(root, name, index)))
        button->click();
}

// The wizard's copy of all 200,000 articles, beside INSERT ... SELECT across the two files.
void BM_WizardCopy(benchmark::State &state)
{
    Company &c = company();
    // Starts from an empty database and forgets the shared copy with it. If id kept its old value,
    // stockTaking() would hand out the number of a deleted stock-taking.
    c.removeStockTakings();
    c.id = 0;
    benchsupport::AnswerMessages answers;
    qint64 copied = 0;
    benchsupport::Paired(
        state,
        [&] {
            // Clears what an earlier run left in gInventur before the wizard is built.
            gInventur = {};
            frmInventurAssistent wizard;
            click(&wizard, "optInventur", 0);
            click(&wizard, "cmdNext");
            edit(&wizard, "sevInventurName")->setText(QStringLiteral("Bench"));
            click(&wizard, "optLagerArtikel", 1);
            click(&wizard, "cmdNext");
            // Only the last click is timed; walking through the pages and filling in the name
            // happen before the clock starts.
            const double seconds = benchsupport::Seconds([&wizard] { click(&wizard, "cmdFinish"); });
            // The count covers the whole table, which is right only because the table was empty
            // before this run. It must be taken before the rows are removed again.
            copied = gInventurConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;"))->Fields(0).Value().toLongLong();
            c.removeStockTakings();
            return seconds;
        },
        [&c] {
            const double seconds = benchsupport::Seconds([&c] { c.rawCopy(); });
            c.removeStockTakings();
            return seconds;
        });
    state.counters["rows"] = double(copied);
    // A message raised on the way or any other number of rows marks the benchmark as failed, so a
    // partial copy cannot pass for a fast one.
    if (!answers.messages.isEmpty() || copied != 200000)
        state.SkipWithError(("the copy failed: " + answers.messages.join(u' ')).toUtf8().constData());
}
BENCHMARK(BM_WizardCopy)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

// Opening the window: columns, the tree of 500 groups and its first (small) group, painted.
void BM_OpenWindow(benchmark::State &state)
{
    Company &c = company();
    // Makes the copy before the loop; otherwise the first iteration would include it.
    c.stockTaking();
    for (auto _ : state) {
        frmInventur *opened = c.open();
        // Reading the row count and destroying the window are not part of opening it, so the clock
        // stands still for both.
        state.PauseTiming();
        state.counters["rows"] = double(opened->sevArtikel()->rowCount());
        delete opened;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenBigGroup(benchmark::State &state)
{
    Company &c = company();
    // The bound values follow the two question marks in order: the InventurID, then the group.
    // Calling stockTaking() here also creates the copy if no earlier benchmark did.
    const benchsupport::RawRead raw(c.inventur,
                                    QStringLiteral("SELECT ") + c.columns
                                        + QStringLiteral(" FROM tbArtikel WHERE InventurID=? AND WarenGruppe=? "
                                                         "ORDER BY Bezeichnung"),
                                    {QVariant(c.stockTaking()), BigGroup});
    // Opens the window ahead of the timing, since select() would otherwise do so inside the first
    // measurement.
    c.shown();
    benchsupport::Paired(
        state, [&c] { return benchsupport::Seconds([&c] { c.select(BigGroup); }); }, [&raw] { return raw(); });
    state.counters["rows"] = double(c.shown()->sevArtikel()->rowCount());
}
BENCHMARK(BM_OpenBigGroup)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_AllGroups(benchmark::State &state)
{
    Company &c = company();
    c.shown();
    for (auto _ : state)
        c.select(QStringLiteral("Alle Warengruppen"));
    state.counters["rows"] = double(c.shown()->sevArtikel()->rowCount());
}
BENCHMARK(BM_AllGroups)->Unit(benchmark::kMillisecond)->Iterations(5);

// One count in the group of 100,000: the code typed and found, the quantity booked, the row
// shown again.
void BM_OneCount(benchmark::State &state)
{
    Company &c = company();
    // Loads the big group before the loop, so finding the code and refreshing the list are
    // measured against the long list but loading it is not.
    c.select(BigGroup);
    frmInventur *w = c.shown();
    platform::ui::CaptionEdit *ean = edit(w, "sevEAN");
    platform::ui::CaptionEdit *anzahl = edit(w, "sevAnzahl");
    benchsupport::AnswerMessages answers;
    int i = 0;
    for (auto _ : state) {
        // Builds a 13-character code: a 4 and an even number padded to 12 digits. The first pass
        // has i = 1, so 2 * (1 + 1) = 4 gives 4000000000004; the fiftieth gives 4000000000102.
        // Each of the 50 iterations therefore counts a different article.
        ean->setText(QStringLiteral("4%1").arg(2 * (++i % 1000 + 1), 12, 10, QLatin1Char('0')));
        int key = 13;
        // 13 is the Enter key, which completes the entry in the field. The variable is set again
        // before the second handler, so that one gets 13 whatever the first did with it.
        w->sevEAN_KeyPress(key);
        anzahl->setText(QStringLiteral("1"));
        key = 13;
        w->sevAnzahl_KeyPress(key);
        QCoreApplication::processEvents();
        w->sevArtikel()->view()->repaint();
    }
    if (!answers.messages.isEmpty())
        state.SkipWithError(answers.messages.join(u' ').toUtf8().constData());
    state.counters["counted"] = double(
        gInventurConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsGezaehlt<>0;"))->Fields(0).Value().toLongLong());
}
BENCHMARK(BM_OneCount)->Unit(benchmark::kMillisecond)->Iterations(50);

// The book stock of all 200,000 rows taken again from the article master.
void BM_RefreshSollBestand(benchmark::State &state)
{
    Company &c = company();
    // Fetched before the loop, so that opening the window is not timed.
    frmInventur *w = c.shown();
    benchsupport::AnswerMessages answers;
    for (auto _ : state)
        w->RefreshSollBestandFromArtikel();
    if (!answers.messages.isEmpty())
        state.SkipWithError(answers.messages.join(u' ').toUtf8().constData());
}
BENCHMARK(BM_RefreshSollBestand)->Unit(benchmark::kMillisecond)->Iterations(2);

// One row of the finish as the raw baseline writes it.
struct Row
{
    // An own copy of the text: the pointer SQLite returns is valid only until the next step, and
    // the inserts below bind this buffer without copying it.
    QByteArray ean;
    double oldBestand;
    // The counted stock, or 0 for an article that was not counted.
    double newBestand;
    // True if the price was changed; it chooses the UPDATE statement and whether a price protocol
    // row is written.
    bool price;
    double oldEK;
    double newEK;
};

// The finish of 200,000 rows under option 2, beside the same updates and protocol inserts as
// prepared statements in one transaction. Runs last: it changes the master.
void BM_Finish(benchmark::State &state)
{
    Company &c = company();
    // The pointer is cleared with the delete, so a later shown() would open a new window instead
    // of returning a destroyed one.
    if (c.opened) {
        delete c.opened;
        c.opened = nullptr;
    }
    const qint64 id = c.stockTaking();
    benchsupport::AnswerMessages answers;
    std::vector<Row> rows;
    rows.reserve(200000);
    // Puts both databases into the same starting state before each finish and collects in rows
    // what the raw side has to write.
    const auto prepare = [&] {
        // The remainders of ID deal out the cases. ID 20 is uncounted; ID 22 is counted and equal
        // to the book stock; ID 23 is counted with one more; ID 201 is counted with one more and a
        // purchase price raised by 1. Multiples of 20 are even and the changed prices fall on odd
        // IDs, so no uncounted row differs or has a new price. Clearing IsAbgeglichen, IsFinish
        // and AbgleichOption opens the stock-taking again.
        exec(c.inventur, QStringLiteral("UPDATE tbArtikel SET IsGezaehlt=CASE WHEN ID % 20 = 0 THEN 0 ELSE -1 END, "
                                        "IstBestand=CASE WHEN ID % 2 = 0 THEN SollBestand ELSE SollBestand + 1 END, "
                                        "Geaendert=CASE WHEN ID % 200 = 1 THEN 1 ELSE 0 END, "
                                        "EKPreis=CASE WHEN ID % 200 = 1 THEN EKPreis + 1 ELSE EKPreis END, IsAbgeglichen=0 "
                                        "WHERE InventurID=%1; UPDATE tbInventur SET IsFinish=0, AbgleichOption=NULL;")
                             .arg(id)
                             .toUtf8()
                             .constData());
        // Derives the master's stock from the article code: 4000000000123 loses its first digit,
        // leaving 123, and 123 % 50 = 23. Emptying the protocols makes the later count cover one
        // finish only.
        exec(c.main, "UPDATE tbArtikel SET IstBestand=CAST(substr(EAN, 2) AS INTEGER) % 50, IsLager=-1; DELETE FROM tbArtikelLagerProtokoll; "
                     "DELETE FROM tbArtikelPreisProtokoll;");
        // Keeps the reserved capacity, so refilling does not allocate the vector again.
        rows.clear();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(c.inventur.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // The join compares EAN texts, whose collation belongs to the data layer and has to be
        // registered on a plain SQLite handle first.
        ado::jet::InstallSqliteExtensions(db);
        sqlite3_exec(db, ("ATTACH DATABASE '" + c.main.toUtf8() + "' AS m;").constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt *statement = nullptr;
        // Pairs the master's old values with the new ones. Uncounted rows get 0, the result
        // expected from the option BestandNull. There is no filter on InventurID, so the file may
        // hold only the one shared stock-taking.
        sqlite3_prepare_v2(db,
                           "SELECT i.EAN, a.IstBestand, CASE WHEN i.IsGezaehlt<>0 THEN i.IstBestand ELSE 0 END, "
                           "i.Geaendert, a.EKPreis, i.EKPreis FROM tbArtikel i JOIN m.tbArtikel a ON a.EAN=i.EAN",
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.push_back({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))),
                            sqlite3_column_double(statement, 1), sqlite3_column_double(statement, 2),
                            sqlite3_column_int(statement, 3) != 0, sqlite3_column_double(statement, 4),
                            sqlite3_column_double(statement, 5)});
        sqlite3_finalize(statement);
        sqlite3_close(db);
    };
    qint64 protocol = 0;
    benchsupport::Paired(
        state,
        [&] {
            prepare();
            // Only the run itself is timed; prepare() before it and the protocol count after it
            // are not.
            const double seconds = benchsupport::Seconds(
                [id] { InventurAbgleich::Run(qint32(id), InventurAbgleich::BestandNull); });
            protocol = gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll;"))
                           ->Fields(0)
                           .Value()
                           .toLongLong();
            return seconds;
        },
        [&] {
            sqlite3 *db = nullptr;
            sqlite3_open(c.main.toUtf8().constData(), &db);
            ado::jet::InstallSqliteExtensions(db);
            // The clock covers everything from BEGIN to COMMIT, including preparing the statements
            // and writing the transaction to disk.
            const double seconds = benchsupport::Seconds([&] {
                sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
                sqlite3_stmt *stock = nullptr;
                sqlite3_stmt *price = nullptr;
                sqlite3_stmt *stockRow = nullptr;
                sqlite3_stmt *priceRow = nullptr;
                sqlite3_prepare_v2(db, "UPDATE tbArtikel SET IstBestand=? WHERE EAN=?", -1, &stock, nullptr);
                sqlite3_prepare_v2(db, "UPDATE tbArtikel SET EKPreis=?, IstBestand=? WHERE EAN=?", -1, &price, nullptr);
                sqlite3_prepare_v2(db,
                                   "INSERT INTO tbArtikelLagerProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, "
                                   "EAN, Aktion, Menge, Einheit, OldBestand, NewBestand) VALUES (datetime('now'), 'Bench', "
                                   "'Inventur', 1, 'Bench', ?, ?, ?, 'Stück', ?, ?)",
                                   -1, &stockRow, nullptr);
                sqlite3_prepare_v2(db,
                                   "INSERT INTO tbArtikelPreisProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, "
                                   "EAN, EKPreis_Old, EKPreis) VALUES (datetime('now'), 'Bench', 'Inventur', 1, 'Bench', ?, ?, ?)",
                                   -1, &priceRow, nullptr);
                for (const Row &r : rows) {
                    sqlite3_stmt *update = r.price ? price : stock;
                    // The position shifts with the statement chosen. With a price the parameters
                    // are EKPreis 1, IstBestand 2, EAN 3; without one they are IstBestand 1, EAN
                    // 2.
                    int at = 1;
                    if (r.price)
                        sqlite3_bind_double(update, at++, r.newEK);
                    sqlite3_bind_double(update, at++, r.newBestand);
                    // SQLITE_STATIC avoids a copy and is allowed because rows keeps the text
                    // unchanged until the statement has run.
                    sqlite3_bind_text(update, at, r.ean.constData(), int(r.ean.size()), SQLITE_STATIC);
                    sqlite3_step(update);
                    // A statement must be reset before it can be bound again for the next row. The
                    // old bindings survive the reset, but each parameter is overwritten before the
                    // next step.
                    sqlite3_reset(update);
                    // An unchanged stock is still written to the article but leaves no protocol
                    // row.
                    if (r.newBestand != r.oldBestand) {
                        const bool zugang = r.newBestand > r.oldBestand;
                        sqlite3_bind_text(stockRow, 1, r.ean.constData(), int(r.ean.size()), SQLITE_STATIC);
                        sqlite3_bind_text(stockRow, 2, zugang ? "Lagerkorrektur Zugang" : "Lagerkorrektur Abgang", -1,
                                          SQLITE_STATIC);
                        // The quantity is logged as a positive number and the text gives the
                        // direction: 23 to 24 is a Zugang of 1, 23 to 0 an Abgang of 23.
                        sqlite3_bind_double(stockRow, 3, zugang ? r.newBestand - r.oldBestand : r.oldBestand - r.newBestand);
                        sqlite3_bind_double(stockRow, 4, r.oldBestand);
                        sqlite3_bind_double(stockRow, 5, r.newBestand);
                        sqlite3_step(stockRow);
                        sqlite3_reset(stockRow);
                    }
                    if (r.price) {
                        sqlite3_bind_text(priceRow, 1, r.ean.constData(), int(r.ean.size()), SQLITE_STATIC);
                        sqlite3_bind_double(priceRow, 2, r.oldEK);
                        sqlite3_bind_double(priceRow, 3, r.newEK);
                        sqlite3_step(priceRow);
                        sqlite3_reset(priceRow);
                    }
                }
                // The statements are finalized before the COMMIT and before the handle is closed;
                // sqlite3_close refuses a connection that still has statements.
                for (sqlite3_stmt *s : {stock, price, stockRow, priceRow})
                    sqlite3_finalize(s);
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            });
            sqlite3_close(db);
            return seconds;
        });
    state.counters["rows"] = double(rows.size());
    state.counters["stock_protocol_rows"] = double(protocol);
    if (!answers.messages.isEmpty())
        state.SkipWithError(answers.messages.join(u' ').toUtf8().constData());
}
BENCHMARK(BM_Finish)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
