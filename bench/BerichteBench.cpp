// The report window running a report of 100,000 result rows (8 columns of tbBuchungDetail in a
// company of 500,000 lines, no placeholders) up to the first page of the grid painted, guard
// included, beside a raw SQLite read of the same statement; and the list of finished closings
// opening a period of 100,000 closings with a stored sort, beside a raw read of the same rows
// and columns; the register journal alike on 100,000 receipts (its TSE columns included), and
// the lines of a receipt loaded on a row change in a table of 2,000,000 lines; and a result of
// 10,000 rows printed to PDF through the report window's printout, beside the report engine
// alone writing the same rows through the same template. The DATEV export window on a month of 200,000
// active lines beside a raw read of the statement it runs, and beside itself on a copy of the
// company with four more years of lines; its CSV beside a plain writer of the
// same bytes over that statement; the GoBD view of posted
// documents opened on the month's 90,000 receipts and re-read on activation; the journal's CSV
// of the day's receipts, and the sqlite3 shell's CSV of the DATEV lines reported beside; the GoBD
// view of article protocols on 200,000 articles, a group of 100,000 and an article with 120,000
// protocol rows. The query plans of every statement these windows run are printed, with the
// count of those that scan the receipts, their lines or a protocol table.
#include "common/Globals.h"
#include "reports/frmBerichte.h"
#include "reports/frmDatevExport.h"
#include "reports/frmGoBDArtikelProtokoll.h"
#include "reports/frmGoBDBuchung.h"
#include "reports/frmKassenAbschluesse.h"
#include "reports/frmKassenJornal.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Engine.h>
#include <EngineDialogs.h>
#include <Field.h>
#include <JetDialect.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <PrinterBackend.h>
#include <Recordset.h>
#include <Template.h>
#include <TemplateFiles.h>
#include <TreeView.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/AnswerMessages.h"
#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/QueryPlans.h"
#include "support/RegisterBench.h"
#include "support/UpgradedCompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using benchsupport::exec;

const char *const ReportSql = "SELECT BuchungID, Datum, EAN, Bezeichnung, Menge, SteuerSatz, EinzelPreisBrutto, "
                              "GesamtPreisBrutto FROM tbBuchungDetail WHERE BuchungID <= 20000";
// The printed report: the same columns of the first 2,000 receipts, 10,000 rows. Its name sorts
// after the run's report, which the window selects first.
const char *const PrintSql = "SELECT BuchungID, Datum, EAN, Bezeichnung, Menge, SteuerSatz, EinzelPreisBrutto, "
                             "GesamtPreisBrutto FROM tbBuchungDetail WHERE BuchungID <= 2000";
const char *const PrintName = "ZEHNTAUSEND";
const char *const Columns[] = {"BuchungID", "Datum", "EAN", "Bezeichnung", "Menge", "SteuerSatz", "EinzelPreisBrutto",
                               "GesamtPreisBrutto"};

// Receipt lines i = first..last, five to a receipt (BuchungID (i + 4) / 5).
QByteArray detailLines(int first, int last)
{
    return "WITH RECURSIVE n(i) AS (SELECT " + QByteArray::number(first) + " UNION ALL SELECT i + 1 FROM n WHERE i < "
           + QByteArray::number(last)
           + ") INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, Menge, "
             "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto) "
             "SELECT (i + 4) / 5, date('2026-01-01', '+' || (i % 300) || ' days'), '12:00:00', i % 5, "
             "printf('%013d', i % 20000), 'Gruppe ' || (i % 50), 'Artikel ' || (i % 20000), 1 + i % 3, 19, "
             "1, 1.19, 1 + i % 3, 1.19 * (1 + i % 3) FROM n;";
}

struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        // The schema a new company ends with: the templates lifted by the program's upgrade.
        gFirmenPath = folder;
        benchsupport::CreateCompanyDatabases(folder);
        benchsupport::UpgradeMainDatabase(main);
        // 100,000 receipts of five lines each; the report takes the first 20,000 receipts.
        // The company's indexes only: the plans printed are those of a company.
        exec(main, (detailLines(1, 500000) + "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbKassenAbschluss (IsAbschluss, Maschine, PersonalName, StartDatum, StartZeit, EndDatum, "
                   "EndZeit, WechselGeld, BARBrutto, BARNetto, KarteBrutto, KarteNetto, Entnahmen, Einlagen, Stornos, "
                   "SollBestand, IstBestand, Differenz, Kunden) "
                   "SELECT -1, 'Kasse' || (i % 5), 'Bench', date('2025-01-01'), '08:00:00', date('2025-01-01'), "
                   "'18:00:00', 50, i % 997, (i % 997) / 1.19, i % 311, (i % 311) / 1.19, 0, 0, 0, 150, 150, 0, 10 FROM n;"
                   "UPDATE tbFirmenDaten SET VKBrutto=1;"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');")
                      .constData());
        exec(main, QStringLiteral("INSERT INTO tbBerichte (Name, Beschreibung, SQLCode) VALUES ('UMSATZ', 'Zeilen', '%1');")
                       .arg(QString::fromLatin1(ReportSql))
                       .toUtf8()
                       .constData());
        exec(main, QStringLiteral("INSERT INTO tbBerichte (Name, Beschreibung, SQLCode) VALUES ('%1', 'Druck', '%2');")
                       .arg(QString::fromLatin1(PrintName), QString::fromLatin1(PrintSql))
                       .toUtf8()
                       .constData());
        exec(folder + QStringLiteral("Settings.mdb"),
             "UPDATE tbFieldsKassenAbschluss SET Sort=2 WHERE FieldName='BARBrutto';");
        // 100,000 receipts of one day with their TSE columns, and their hidden rows in the
        // journal's catalogue.
        QByteArray tseRows;
        for (const char *column : {"TSE_SerienNummer", "TSE_Signatur", "TSE_ZeitFormat", "TSE_HashAlgorithmus",
                                   "TSE_PublicKey", "TSE_Start", "TSE_Stop", "TSE_TransaktionNummer", "TSE_SignaturCount"})
            tseRows += QByteArray("INSERT INTO tbFieldsJornal (FieldName, Alias, Pos, Visible, LockEdit, Button, Align, "
                                  "Width, Description, Sort, Intern, Typ) VALUES ('")
                       + column + "', '" + column + "', -1, 0, -1, 0, 0, 1000, '', 0, -1, 1);";
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalName, Maschine, Brutto, Netto, "
                   "Ust, Gegeben, RueckGeld, ZahlArt, AbschlussID, IsStorniert, IsGedruckt, TSE_SerienNummer, "
                   "TSE_Signatur, TSE_TransaktionNummer, TSE_SignaturCount) "
                   "SELECT i, i, CASE WHEN i % 10 = 0 THEN 'RG' ELSE 'BN' END, date('2025-02-01'), '12:00:00', 'Bench', "
                   "'Kasse' || (i % 5), i % 997, (i % 997) / 1.19, (i % 997) - (i % 997) / 1.19, 1000, 1000 - i % 997, "
                   "CASE WHEN i % 3 = 0 THEN 'KARTE' ELSE 'BAR' END, 0, 0, -1, 'SN-4711', printf('sig%020d', i), i, i "
                   "FROM n;");
        exec(folder + QStringLiteral("Settings.mdb"),
             (tseRows + "UPDATE tbFieldsJornal SET Sort=2 WHERE FieldName='Brutto';").constData());
        // February: two DATEV lines for each of the 100,000 receipts, spread over the month.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, EAN, Bezeichnung, GesamtPreis, GesamtPreisBrutto, "
                   "SteuerSatz, Datev_IsActiv, Datev_Umsatz, Datev_SH, Datev_BelegNr, Datev_BelegTyp, Datev_KontoNr, "
                   "Datev_DebitorNr, Datev_ErloesKonto, Datev_GegenKonto, Datev_SachKonto, Datev_KostenStelle) "
                   "SELECT (i + 1) / 2, date('2025-02-01', '+' || (i % 28) || ' days'), '12:00:00', 'D' || i, "
                   "'Artikel ' || (i % 20000), 1, 1.19, 19, -1, (i % 997) * 1.019, 'H', (i + 1) / 2, 'BN', '1600', '0', "
                   "'8400', '', '', '' FROM n;");
        // 200,000 articles in 500 groups, "Gruppe 000" holding 100,000 of them; its first article
        // with 100,000 stock and 20,000 price protocol rows in February.
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, SteuerSatz, EKPreis, VKPreis1, VKPreis2, "
                   "VKPreis3, Einheit, IstBestand) "
                   "SELECT printf('A%012d', i), i, CASE WHEN i <= 100000 THEN 'Gruppe 000' ELSE printf('Gruppe %03d', "
                   "1 + i % 499) END, 'Artikel ' || i, 19, 1, 2, 3, 4, 'Stk', i % 50 FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tbArtikelLagerProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, Aktion, "
                   "Menge, Einheit, OldBestand, NewBestand) "
                   "SELECT datetime('2025-02-01', '+' || (i % 2419200) || ' seconds'), 'Kasse1', 'Kasse', 1, 'Bench', "
                   "'A000000000001', 'Verkauf', 1, 'Stk', i, i - 1 FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                   "INSERT INTO tbArtikelPreisProtokoll (Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, EKPreis_Old, "
                   "EKPreis, VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3, SteuerSatz) "
                   "SELECT datetime('2025-02-01', '+' || (i * 120) || ' seconds'), 'Kasse1', 'Artikel', 1, 'Bench', "
                   "'A000000000001', 1, 1, 2, 2, 3, 3, 4, 4, 19 FROM n;");

        gFormularPath = folder + QStringLiteral("Formulare/");
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gReportAutoPreview = false;
        benchsupport::StatementCapture::Install();
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Order.mdb"));
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        window = std::make_unique<frmMDIMain>();

        const auto rows =
            gSettingsConnection->Execute(QStringLiteral("SELECT FieldName FROM tbFieldsKassenAbschluss ORDER BY Pos ASC;"));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        abschlussColumns = names.join(QStringLiteral(", "));
        names.clear();
        const auto jornal = gSettingsConnection->Execute(QStringLiteral("SELECT FieldName FROM tbFieldsJornal ORDER BY Pos ASC;"));
        for (; !jornal->Eof(); jornal->MoveNext())
            names << jornal->Fields(0).Value().toString();
        jornalColumns = names.join(QStringLiteral(", "));
    }

    QTemporaryDir dir;
    QString main;
    QString abschlussColumns;
    QString jornalColumns;
    std::unique_ptr<frmMDIMain> window;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// A statement read whole with the SQLite C API.
class RawRead
{
public:
    RawRead(const Company &c, const QByteArray &sql)
        : m_sql(sql)
    {
        sqlite3_open_v2(c.main.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        ado::jet::InstallSqliteExtensions(m_db);
    }
    ~RawRead() { sqlite3_close(m_db); }

    double operator()() const
    {
        return benchsupport::Seconds([this] {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + m_sql.toStdString());
            const int count = sqlite3_column_count(statement);
            m_rows = 0;
            while (sqlite3_step(statement) == SQLITE_ROW) {
                ++m_rows;
                for (int i = 0; i < count; ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            }
            sqlite3_finalize(statement);
        });
    }

    // The rows of the last read.
    int rows() const { return m_rows; }

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
    mutable int m_rows = 0;
};

void BM_RunBericht(benchmark::State &state)
{
    Company &c = company();
    auto *opened = new frmBerichte(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->Form_Load();
    opened->LoadBerichte();
    QCoreApplication::processEvents();
    const RawRead raw(c, QByteArray(ReportSql));
    int rows = 0;
    benchsupport::Paired(
        state,
        [opened, &rows] {
            const double seconds = benchsupport::Seconds([opened] {
                opened->RunBericht();
                QCoreApplication::processEvents();
                opened->sevResult()->view()->repaint();
            });
            rows = opened->sevResult()->rowCount();
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
    delete opened;
}
BENCHMARK(BM_RunBericht)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_OpenKassenAbschluesse(benchmark::State &state)
{
    Company &c = company();
    const RawRead raw(c, (QStringLiteral("SELECT ") + c.abschlussColumns
                          + QStringLiteral(" FROM tbKassenAbschluss WHERE IsAbschluss<>0 AND EndDatum >= '2025-01-01' "
                                           "AND EndDatum < '2025-01-02' ORDER BY BARBrutto DESC"))
                             .toUtf8());
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            frmKassenAbschluesse *opened = nullptr;
            const double seconds = benchsupport::Seconds([&c, &opened] {
                opened = new frmKassenAbschluesse(*c.window);
                opened->resize(1600, 1000);
                opened->show();
                opened->Form_Load();
                opened->szDatumVon = opened->szDatumBis = QStringLiteral("01.01.2025");
                opened->LoadAbschluesse();
                QCoreApplication::processEvents();
                opened->sevAbschluss()->view()->repaint();
            });
            rows = opened->sevAbschluss()->rowCount();
            delete opened;
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenKassenAbschluesse)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The journal's window as its load will open it: colours, columns, the receipts of the day.
frmKassenJornal *openJornal(Company &c)
{
    auto *opened = new frmKassenJornal(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->InitGUI();
    opened->szDatumVon = opened->szDatumBis = QStringLiteral("01.02.2025");
    opened->LoadSQLJornalFieldList();
    opened->LoadBuchungen();
    QCoreApplication::processEvents();
    opened->sevBuchung()->view()->repaint();
    return opened;
}

void BM_OpenKassenJornal(benchmark::State &state)
{
    Company &c = company();
    const RawRead raw(c, (QStringLiteral("SELECT ") + c.jornalColumns
                          + QStringLiteral(" FROM tbBuchung WHERE ((BelegTyp='BN') OR (BelegTyp='RG' AND (ZahlArt='BAR' "
                                           "OR ZahlArt='KARTE'))) AND Datum >= '2025-02-01' AND Datum < '2025-02-02' "
                                           "ORDER BY Brutto DESC"))
                             .toUtf8());
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            frmKassenJornal *opened = nullptr;
            const double seconds = benchsupport::Seconds([&c, &opened] { opened = openJornal(c); });
            rows = opened->sevBuchung()->rowCount();
            delete opened;
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenKassenJornal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The lines of the next receipt, as the row change loads them, beside a raw read of its lines.
// A list template of the eight result columns, one line per row, a title with the page number.
print::Template resultList()
{
    using namespace print;
    Template t = NewTemplate(TemplateKind::List);
    TemplateObject title;
    title.x = 15;
    title.y = 15;
    title.width = 180;
    title.height = 8;
    title.text = QStringLiteral("{Titel} - Seite {#Seite} von {#Seiten}");
    t.objects = {title};
    TableSpec &tb = t.table;
    tb.x = 15;
    tb.y = 30;
    tb.width = 180;
    tb.height = 245;
    TableRow line;
    for (const char *column : Columns) {
        const QString name = QString::fromLatin1(column);
        tb.columns.push_back({name, 22.5, Align::Left});
        tb.header.cells.push_back(TableCell(name));
        line.cells.push_back(TableCell(QLatin1Char('{') + name + QLatin1Char('}')));
    }
    tb.header.font.bold = true;
    tb.lines = {line};
    return t;
}

// The engine's windows as a user answers them: the output dialog with a PDF file.
class PdfFileOutput final : public print::EngineDialogs
{
public:
    explicit PdfFileOutput(QString path)
        : m_path(std::move(path))
    {
        print::SetEngineDialogs(this);
    }
    ~PdfFileOutput() override { print::SetEngineDialogs(nullptr); }

    bool chooseOutput(QWidget *, const QString &, print::OutputChoice &choice) override
    {
        choice.destination = print::Constants::DestinationFile;
        choice.pdfPath = m_path;
        ++chosen;
        return true;
    }
    std::unique_ptr<print::ProgressBox> openProgressBox(QWidget *, const QString &) override
    {
        return std::make_unique<Box>();
    }
    void showPreview(QWidget *, const QString &, const print::PageSource &, const print::PreviewActions &) override {}
    void openDesigner(QWidget *, print::DesignerRequest &) override {}
    std::unique_ptr<QObject> showWaitBox(QWidget *, const QString &) override { return std::make_unique<QObject>(); }

    int chosen = 0;

private:
    class Box final : public print::ProgressBox
    {
    public:
        void setProgress(const QString &, int) override {}
        bool cancelled() const override { return false; }
    };
    QString m_path;
};

// The result's 10,000 rows printed to PDF through the window's printout, beside the engine alone
// writing the same rows, as texts read beforehand, through the same template to PDF.
void BM_PrintResultToPdf(benchmark::State &state)
{
    Company &c = company();
    const QString folder = c.dir.path() + QStringLiteral("/Druck/");
    QDir().mkpath(folder);
    QDir().mkpath(gFormularPath + QStringLiteral("Berichte"));
    const QString templatePath = gFormularPath + QStringLiteral("Berichte/") + QString::fromLatin1(PrintName) + QStringLiteral(".lst");
    print::SaveTemplateFile(templatePath, resultList());

    auto *opened = new frmBerichte(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->Form_Load();
    opened->LoadBerichte();
    for (platform::ui::TreeNode *node : opened->tvwBericht()->nodes()) {
        if (node->text() == QLatin1String(PrintName)) {
            opened->tvwBericht()->setSelectedItem(node);
            opened->tvwBericht_NodeClick(node);
        }
    }
    opened->RunBericht();
    QCoreApplication::processEvents();

    // The raw side's rows, read once.
    std::vector<std::array<QString, 8>> rows;
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(c.main.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, PrintSql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::array<QString, 8> row;
            for (int i = 0; i < 8; ++i)
                row[size_t(i)] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)))
                                     .replace(QLatin1Char('.'), QLatin1Char(','));
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    const QString ours = folder + QStringLiteral("Bericht.pdf");
    PdfFileOutput output(ours);
    // A printer is installed (a file sink), as a printout to the printer needs one before the
    // output dialog offers the file.
    print::FileSinkPrinterBackend printers(folder + QStringLiteral("Drucker"), {QStringLiteral("Büro")}, QStringLiteral("Büro"));
    print::SetPrinterBackend(&printers);
    benchsupport::AnswerMessages answers;
    print::Engine engine;
    qint64 bytes = 0;
    benchsupport::Paired(
        state,
        [opened, &ours, &bytes] {
            QFile::remove(ours);
            const double seconds = benchsupport::Seconds([opened] { opened->PrintResult(0); });
            bytes = QFileInfo(ours).size();
            return seconds;
        },
        [&] {
            using namespace print::Constants;
            return benchsupport::Seconds([&] {
                engine.startJob(ProjectList, templatePath, ModeExport);
                engine.setExportOption(ExportKindExport, QStringLiteral("PDF"), QStringLiteral("Export.File"),
                                       QStringLiteral("Roh.pdf"));
                engine.setExportOption(ExportKindExport, QStringLiteral("PDF"), QStringLiteral("Export.Path"), folder);
                engine.setJobOptionText(OptionExportModule, QStringLiteral("PDF"));
                engine.declareVariable(QStringLiteral("Titel"), QString::fromLatin1(PrintName), TypeText);
                engine.printPage();
                for (const std::array<QString, 8> &row : rows) {
                    for (size_t i = 0; i < row.size(); ++i)
                        engine.declareField(QString::fromLatin1(Columns[i]), row[i], i == 3 || i == 2 ? TypeText : TypeNumber);
                    print::PrintLineWithPageBreak(engine);
                }
                engine.endJob(0);
            });
        });
    state.counters["rows"] = double(rows.size());
    state.counters["result_rows"] = opened->sevResult()->rowCount();
    state.counters["pdf_kB"] = double(bytes) / 1024.0;
    print::SetPrinterBackend(nullptr);
    if (bytes == 0)
        state.SkipWithError(QStringLiteral("the printout wrote no PDF (%1 rows, %2 outputs chosen): %3 %4")
                                .arg(opened->sevResult()->rowCount())
                                .arg(output.chosen)
                                .arg(answers.messages.join(u' '), c.window->mainLabel().lastError())
                                .toUtf8()
                                .constData());
    delete opened;
}
BENCHMARK(BM_PrintResultToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Runs last: the detail table grows to 2,000,000 lines first (the report run above reads it at
// 500,000).
void BM_LoadBuchungDetail(benchmark::State &state)
{
    Company &c = company();
    static const bool grown = [&c] {
        exec(c.main, detailLines(500001, 2000000).constData());
        return true;
    }();
    frmKassenJornal *opened = openJornal(c);
    int row = 1;
    int lines = 0;
    benchsupport::Paired(
        state,
        [opened, &row, &lines] {
            opened->sevBuchung()->setRow(++row);
            const double seconds = benchsupport::Seconds([opened] {
                opened->LoadBuchungDetail();
                QCoreApplication::processEvents();
                opened->sevDetail()->view()->repaint();
            });
            lines = opened->sevDetail()->rowCount();
            return seconds;
        },
        [&c, opened] {
            const QByteArray sql = "SELECT EAN, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, SerienNummer, Menge, Einheit, "
                                   "SteuerSatz, EinzelPreisBrutto, GesamtPreisBrutto FROM tbBuchungDetail WHERE BuchungID="
                                   + opened->RS_Jornal->Fields(QStringLiteral("BuchungID")).Value().toString().toUtf8();
            return RawRead(c, sql)();
        });
    state.counters["lines"] = lines;
    state.counters["table_lines"] = grown ? 2000000 : 0;
    delete opened;
}
BENCHMARK(BM_LoadBuchungDetail)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// The journal's CSV of the day's receipts as its export writes it (every catalogue column but
// BuchungID), beside a raw read of the same rows and columns.
void BM_JornalCsv(benchmark::State &state)
{
    Company &c = company();
    frmKassenJornal *opened = openJornal(c);
    const QString path = c.dir.filePath(QStringLiteral("jornal.csv"));
    QStringList keys = c.jornalColumns.split(QStringLiteral(", "));
    keys.removeAll(QStringLiteral("BuchungID"));
    const RawRead raw(c, (QStringLiteral("SELECT ") + keys.join(QStringLiteral(", "))
                          + QStringLiteral(" FROM tbBuchung WHERE ((BelegTyp='BN') OR (BelegTyp='RG' AND (ZahlArt='BAR' "
                                           "OR ZahlArt='KARTE'))) AND Datum >= '2025-02-01' AND Datum < '2025-02-02' "
                                           "ORDER BY Brutto DESC"))
                             .toUtf8());
    qint64 bytes = 0;
    benchsupport::Paired(
        state,
        [opened, &path, &keys, &bytes] {
            const double seconds = benchsupport::Seconds([opened, &path, &keys] {
                QString columns = keys.join(QLatin1Char(','));
                opened->sevBuchung()->Export(path, 1, columns, 2, 0, 0, QStringLiteral("\""), QStringLiteral(";"));
            });
            bytes = QFile(path).size();
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = opened->sevBuchung()->rowCount();
    state.counters["bytes"] = double(bytes);
    delete opened;
}
BENCHMARK(BM_JornalCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

frmDatevExport *openDatev(Company &c)
{
    auto *opened = new frmDatevExport(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->Form_Load();
    opened->szDatumVon = QStringLiteral("01.02.2025");
    opened->szDatumBis = QStringLiteral("28.02.2025");
    opened->LoadDatevBuchungen();
    QCoreApplication::processEvents();
    opened->sevDatev()->view()->repaint();
    return opened;
}

// The statement the DATEV window reads its bookings of February with, as SQLite ran it (its
// values in place of its parameters): the raw sides read the same rows by the same statement.
QByteArray datevStatement(Company &c)
{
    static const QByteArray statement = [&c] {
        benchsupport::StatementCapture::statements.clear();
        benchsupport::StatementCapture::expanded = true;
        benchsupport::StatementCapture::capturing = true;
        delete openDatev(c);
        benchsupport::StatementCapture::capturing = false;
        benchsupport::StatementCapture::expanded = false;
        // The last one: the window's load reads the current month before the period is set.
        QByteArray last;
        for (const auto &[file, sql] : benchsupport::StatementCapture::statements) {
            if (QByteArray::fromStdString(sql).trimmed().startsWith("SELECT") && sql.find("Datev_Umsatz") != std::string::npos)
                last = QByteArray::fromStdString(sql);
        }
        if (last.isEmpty())
            throw std::runtime_error("the DATEV window ran no statement of its bookings");
        return last;
    }();
    return statement;
}

void BM_OpenDatevExport(benchmark::State &state)
{
    Company &c = company();
    const RawRead raw(c, datevStatement(c));
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            frmDatevExport *opened = nullptr;
            const double seconds = benchsupport::Seconds([&c, &opened] { opened = openDatev(c); });
            rows = opened->sevDatev()->rowCount();
            delete opened;
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
    if (raw.rows() != rows)
        state.SkipWithError("the raw read gave other rows than the window");
}
BENCHMARK(BM_OpenDatevExport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The DATEV window on February 2025 in a copy of the company with four more years of active
// lines before it (400,000 receipts of 2021 to 2024 with two lines each, one in a hundred
// cancelled a week later), beside the same window on the company itself: the window costs what
// its month holds, not the company's history (the goal: ratio at most 1.2).
void BM_DatevMonthOfFiveYears(benchmark::State &state)
{
    Company &c = company();
    static std::shared_ptr<ado::Connection> fiveYears = [&c] {
        const QString path = c.dir.filePath(QStringLiteral("FuenfJahre.mdb"));
        exec(c.main, QStringLiteral("VACUUM INTO '%1';").arg(path).toUtf8().constData());
        exec(path, "BEGIN;"
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399999) "
                   "INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalName, Maschine, Brutto, "
                   "Netto, Ust, ZahlArt, AbschlussID, IsStorniert, StornoDatum, StornoZeit) "
                   "SELECT 200001 + i, 200001 + i, 'BN', date('2021-01-01', '+' || (i * 1400 / 400000) || ' days'), "
                   "'12:00:00', 'Bench', 'Kasse' || (i % 5), i % 997, (i % 997) / 1.19, (i % 997) - (i % 997) / 1.19, "
                   "'BAR', 0, CASE WHEN i % 100 = 0 THEN -1 ELSE 0 END, CASE WHEN i % 100 = 0 THEN "
                   "date('2021-01-08', '+' || (i * 1400 / 400000) || ' days') END, "
                   "CASE WHEN i % 100 = 0 THEN '13:00:00' END FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 799999) "
                   "INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, EAN, Bezeichnung, GesamtPreis, "
                   "GesamtPreisBrutto, SteuerSatz, Datev_IsActiv, Datev_Umsatz, Datev_SH, Datev_BelegNr, "
                   "Datev_BelegTyp, Datev_KontoNr, Datev_DebitorNr, Datev_ErloesKonto, Datev_GegenKonto, "
                   "Datev_SachKonto, Datev_KostenStelle) "
                   "SELECT b.BuchungID, b.Datum, '12:00:00', 'D' || i, 'Artikel ' || (i % 20000), 1, 1.19, 19, -1, "
                   "(i % 997) * 1.019, 'H', b.BelegNr, 'BN', '1600', '0', '8400', '', '', '' "
                   "FROM n JOIN tbBuchung b ON b.BuchungID = 200001 + i / 2;"
                   "COMMIT;");
        return benchsupport::OpenDatabase(path);
    }();
    int rows = 0;
    int rowsOfOneYear = 0;
    const auto open = [&c](int &count) {
        frmDatevExport *opened = nullptr;
        const double seconds = benchsupport::Seconds([&c, &opened] { opened = openDatev(c); });
        count = opened->sevDatev()->rowCount();
        delete opened;
        return seconds;
    };
    benchsupport::Paired(
        state,
        [&] {
            std::swap(gConnection, fiveYears);
            const double seconds = open(rows);
            std::swap(gConnection, fiveYears);
            return seconds;
        },
        [&] { return open(rowsOfOneYear); });
    state.counters["rows"] = rows;
    if (rows != rowsOfOneYear || rows == 0)
        state.SkipWithError("the month's bookings differ between the companies");
}
BENCHMARK(BM_DatevMonthOfFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The CSV the export command writes once the save dialog is confirmed, beside a plain writer
// of the same bytes over a raw read of the same lines.
void BM_DatevCsv(benchmark::State &state)
{
    Company &c = company();
    frmDatevExport *opened = openDatev(c);
    const QString ours = c.dir.filePath(QStringLiteral("datev.csv"));
    const QString plain = c.dir.filePath(QStringLiteral("plain.csv"));
    sqlite3 *db = nullptr;
    sqlite3_open_v2(c.main.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::jet::InstallSqliteExtensions(db);
    const QByteArray sql = datevStatement(c);
    qint64 bytes = 0;
    benchsupport::Paired(
        state,
        [opened, &ours, &bytes] {
            const double seconds = benchsupport::Seconds([opened, &ours] {
                QString columns = QStringLiteral("Datum,Zeit,Buchungstext,BelegNr,Belegart,Umsatz,SH,KontoNr,DebitorNr,"
                                                 "Ertragkonto,Gegenkonto,Sachkonto,Kostenstelle");
                opened->sevDatev()->Export(ours, 1, columns, 1, 0, 0, QStringLiteral("\""), QStringLiteral(";"));
            });
            bytes = QFile(ours).size();
            return seconds;
        },
        [db, &sql, &plain] {
            return benchsupport::Seconds([db, &sql, &plain] {
                QByteArray out = "\"Datum\";\"Zeit\";\"Buchungstext\";\"BelegNr\";\"Belegart\";\"Umsatz\";\"SH\";"
                                 "\"KontoNr\";\"DebitorNr\";\"Ertragkonto\";\"Gegenkonto\";\"Sachkonto\";\"Kostenstelle\"\r\n";
                sqlite3_stmt *statement = nullptr;
                sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    for (int i = 0; i < 13; ++i) {
                        if (i > 0)
                            out += ';';
                        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                        if (i == 0) {
                            // The day as the grid shows it: "2025-02-01" -> "01.02.2025".
                            const QByteArray day(text ? text : "");
                            out += day.size() >= 10 ? day.mid(8, 2) + '.' + day.mid(5, 2) + '.' + day.left(4) : day;
                        } else if (i == 5) {
                            out += QByteArray::number(std::round(sqlite3_column_double(statement, i) * 100) / 100, 'f', 2)
                                       .replace('.', ',');
                        } else if (i >= 2) {
                            out += '"' + QByteArray(text ? text : "").replace('"', "\"\"") + '"';
                        } else {
                            out += text ? text : "";
                        }
                    }
                    out += "\r\n";
                }
                sqlite3_finalize(statement);
                QFile file(plain);
                file.open(QIODevice::WriteOnly);
                file.write(out);
            });
        });
    state.counters["bytes"] = double(bytes);
    // Reported beside: the sqlite3 shell's CSV of the same columns and lines.
    state.counters["sqlite3_csv_ms"] =
        1000 * benchsupport::SqliteShellCsv(c.main, sql, c.dir.filePath(QStringLiteral("shell.csv")));
    sqlite3_close(db);
    delete opened;
}
BENCHMARK(BM_DatevCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

frmGoBDBuchung *openGoBD(Company &c)
{
    auto *opened = new frmGoBDBuchung(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->Form_Load();
    opened->m_szDatumVon = QStringLiteral("01.02.2025");
    opened->m_szDatumBis = QStringLiteral("28.02.2025");
    opened->LoadBuchungen();
    QCoreApplication::processEvents();
    opened->sevBuchung()->view()->repaint();
    return opened;
}

const char *const GoBDList =
    "SELECT BuchungID, AbschlussID, BelegNr, BelegTyp, Datum, Zeit, PersonalName, Maschine, KundenNr, Anrede, Name, "
    "Vorname, Firma, Zusatz, Strasse, PLZ, Ort, Land, KundenRabatt, UstID, IsSteuerBar, Netto, Brutto, Ust, ZahlArt, "
    "ZahlungEingang, IsVerbucht, IsStorniert, StornoGrund, TSE_SerienNummer, TSE_TransaktionNummer, TSE_SignaturCount, "
    "TSE_Start, TSE_Stop, TSE_Signatur FROM tbBuchung WHERE BelegTyp='BN' AND Datum >= '2025-02-01' AND "
    "Datum < '2025-03-01' ORDER BY BelegNr";

void BM_OpenGoBDBuchung(benchmark::State &state)
{
    Company &c = company();
    const RawRead raw(c, GoBDList);
    int rows = 0;
    benchsupport::Paired(
        state,
        [&c, &rows] {
            frmGoBDBuchung *opened = nullptr;
            const double seconds = benchsupport::Seconds([&c, &opened] { opened = openGoBD(c); });
            rows = opened->sevBuchung()->rowCount();
            delete opened;
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenGoBDBuchung)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_ActivateGoBDBuchung(benchmark::State &state)
{
    Company &c = company();
    frmGoBDBuchung *opened = openGoBD(c);
    const RawRead raw(c, GoBDList);
    benchsupport::Paired(
        state,
        [opened] {
            return benchsupport::Seconds([opened] {
                opened->Form_Activate();
                QCoreApplication::processEvents();
                opened->sevBuchung()->view()->repaint();
            });
        },
        [&raw] { return raw(); });
    delete opened;
}
BENCHMARK(BM_ActivateGoBDBuchung)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The GoBD view of article protocols: the group of 100,000 articles selected up to its first
// painted page, beside a raw read of the same rows and columns; then the move to the article
// with 100,000 stock and 20,000 price protocol rows, both protocols loaded, beside raw reads of
// the two protocols.
frmGoBDArtikelProtokoll *openArtikelProtokoll(Company &c)
{
    auto *opened = new frmGoBDArtikelProtokoll(*c.window);
    opened->resize(1600, 1000);
    opened->show();
    opened->Form_Load();
    opened->m_szDatumVon = QStringLiteral("01.02.2025");
    opened->m_szDatumBis = QStringLiteral("01.03.2025");
    return opened;
}

void selectGroup(frmGoBDArtikelProtokoll *opened, const QString &group)
{
    for (platform::ui::TreeNode *node : opened->tvwGruppe()->nodes()) {
        if (node->text() == group) {
            opened->tvwGruppe()->setSelectedItem(node);
            break;
        }
    }
    opened->tvwGruppe_NodeClick(opened->tvwGruppe()->selectedItem());
    QCoreApplication::processEvents();
    opened->sevArtikel()->view()->repaint();
}

void BM_ArtikelProtokollGruppe(benchmark::State &state)
{
    Company &c = company();
    frmGoBDArtikelProtokoll *opened = openArtikelProtokoll(c);
    const RawRead raw(c, "SELECT EAN, PLU, WarenGruppe, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, SteuerSatz, EKPreis, "
                         "VKPreis1, VKPreis2, VKPreis3, Einheit, IstBestand FROM tbArtikel WHERE WarenGruppe='Gruppe 000'");
    int rows = 0;
    benchsupport::Paired(
        state,
        [opened, &rows] {
            selectGroup(opened, QStringLiteral("Gruppe 001"));
            const double seconds = benchsupport::Seconds([opened] { selectGroup(opened, QStringLiteral("Gruppe 000")); });
            rows = opened->sevArtikel()->rowCount();
            return seconds;
        },
        [&raw] { return raw(); });
    state.counters["rows"] = rows;
    delete opened;
}
BENCHMARK(BM_ArtikelProtokollGruppe)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_ArtikelProtokollArtikel(benchmark::State &state)
{
    Company &c = company();
    frmGoBDArtikelProtokoll *opened = openArtikelProtokoll(c);
    selectGroup(opened, QStringLiteral("Gruppe 000"));
    const QByteArray where = " WHERE (EAN='A000000000001') AND (Datum >= '2025-02-01') AND (Datum < '2025-03-01') "
                             "ORDER BY ID DESC";
    const RawRead lager(c, "SELECT ID, Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, Aktion, Menge, Einheit, "
                           "OldBestand, NewBestand FROM tbArtikelLagerProtokoll" + where);
    const RawRead preis(c, "SELECT ID, Datum, Maschine, Modul, PersonalNr, PersonalName, EAN, EKPreis_Old, EKPreis, "
                           "VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3 FROM "
                           "tbArtikelPreisProtokoll" + where);
    int stock = 0;
    int prices = 0;
    benchsupport::Paired(
        state,
        [opened, &stock, &prices] {
            const double seconds = benchsupport::Seconds([opened] {
                opened->sevArtikel()->setRow(1);
                opened->sevArtikel_RowChange();
                QCoreApplication::processEvents();
                opened->sevLagerProtokoll()->view()->repaint();
            });
            stock = opened->sevLagerProtokoll()->rowCount();
            prices = opened->sevPreisProtokoll()->rowCount();
            return seconds;
        },
        [&lager, &preis] { return lager() + preis(); });
    state.counters["stock_rows"] = stock;
    state.counters["price_rows"] = prices;
    delete opened;
}
BENCHMARK(BM_ArtikelProtokollArtikel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The plans of what the journal, both GoBD views and the DATEV export run when opened, on a row
// change, an activation and a group and article choice; "scans" counts the statements whose
// plan scans tbBuchung, tbBuchungDetail or a protocol table (the goal: none).
void BM_QueryPlans(benchmark::State &state)
{
    Company &c = company();
    benchsupport::StatementCapture::statements.clear();
    benchsupport::StatementCapture::capturing = true;
    frmKassenJornal *jornal = openJornal(c);
    jornal->sevBuchung()->setRow(2);
    jornal->LoadBuchungDetail();
    delete jornal;
    delete openDatev(c);
    frmGoBDBuchung *gobd = openGoBD(c);
    gobd->sevBuchung()->setRow(2);
    gobd->sevBuchung_RowChange();
    gobd->Form_Activate();
    delete gobd;
    frmGoBDArtikelProtokoll *protokoll = openArtikelProtokoll(c);
    selectGroup(protokoll, QStringLiteral("Gruppe 000"));
    protokoll->sevArtikel()->setRow(1);
    protokoll->sevArtikel_RowChange();
    delete protokoll;
    benchsupport::StatementCapture::capturing = false;
    static const QRegularExpression bigScan(
        QStringLiteral("^SCAN (tbBuchung|tbBuchungDetail|tbArtikelLagerProtokoll|tbArtikelPreisProtokoll|tbProtokoll)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const int scans = benchsupport::PrintCapturedPlans("the journal, GoBD and DATEV windows", bigScan,
                                                       QStringLiteral("dbVyxKasse50.mdb"));
    for (auto _ : state)
        state.SetIterationTime(0);
    state.counters["scans"] = scans;
}
BENCHMARK(BM_QueryPlans)->Iterations(1)->UseManualTime();

} // namespace
