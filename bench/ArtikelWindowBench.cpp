// The article window on 200,000 articles in 500 product groups, one of them holding 100,000,
// with the shipped column catalogue tbFieldsArtikel and a stored sort on Bezeichnung: opening
// the big group (columns kept, query, bind, stored sort, first page painted) beside a raw SQLite
// read of the same rows and columns, opening the window (columns, tree, a first group of 200),
// "Alle Warengruppen", a page of scrolling with the row formatting, the VAT change over all
// articles with its protocol rows, and deleting 1,000 selected articles with their supplier,
// serial-number and promotion rows. The big group is measured once more beside a raw read in
// the stored sort's order (sorted_ratio).
#include "articles/frmArtikel.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <JetDialect.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include "support/ArtikelStamm.h"
#include "support/CompanyFiles.h"
#include "support/Dialogs.h"
#include "support/PairedBenchmark.h"
#include "support/RawRead.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using benchsupport::exec;

const QString BigGroup = QString::fromLatin1(benchsupport::BigArticleGroup);

// The window with the VAT dialog answered: 19 → 20 and back, gross prices kept.
class BenchArtikel : public frmArtikel
{
public:
    using frmArtikel::frmArtikel;
    double from = 19;
    double to = 20;

protected:
    bool ShowSteuerSaetze(double &SteuerSatz, double &SteuerSatzNeu, bool &ChangeVKPreis) override
    {
        SteuerSatz = from;
        SteuerSatzNeu = to;
        ChangeVKPreis = true;
        return true;
    }
};

struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        // Half the articles in one group, the other half in 499 groups of about 200; the
        // first group in the tree's order is a small one.
        exec(main, benchsupport::TwoHundredThousandArticles);
        exec(main, "INSERT INTO tbFirmenDaten (Firma1, VKBrutto, EnabledBestand) VALUES ('Bench', 1, -1);"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');");
        exec(folder + QStringLiteral("Settings.mdb"), "UPDATE tbFieldsArtikel SET Sort=1 WHERE FieldName='Bezeichnung';");
        QFile config(folder + QStringLiteral("Config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[ARTIKEL]\nAutosizePicture=1\nAktDetailView=Lieferant\n");
        config.close();

        gFirmenPath = folder;
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gColor = std::make_shared<VyxUtils::CColor>();
        gConnection = benchsupport::OpenDatabase(main);
        gSettingsConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Settings.mdb"));
        gOrderConnection = benchsupport::OpenDatabase(folder + QStringLiteral("Order.mdb"));
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                           ado::adLockOptimistic);
        gUser = std::make_shared<ado::Recordset>();
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly);

        window = std::make_unique<frmMDIMain>();
        artikel = open();
        grid = artikel->sevArtikel();

        const auto rows = gSettingsConnection->Execute(QStringLiteral("SELECT FieldName FROM tbFieldsArtikel ORDER BY Pos ASC;"));
        QStringList names;
        for (; !rows->Eof(); rows->MoveNext())
            names << rows->Fields(0).Value().toString();
        columns = names.join(QStringLiteral(", "));
    }

    BenchArtikel *open()
    {
        auto *made = new BenchArtikel(*window);
        made->resize(1600, 1000);
        made->show();
        made->Form_Load();
        QCoreApplication::processEvents();
        made->sevArtikel()->view()->repaint();
        return made;
    }

    void select(const QString &text)
    {
        for (platform::ui::TreeNode *node : artikel->tvwGruppe()->nodes()) {
            if (node->text() == text) {
                artikel->tvwGruppe()->setSelectedItem(node);
                artikel->tvwGruppe_NodeClick(node);
                break;
            }
        }
        QCoreApplication::processEvents();
        grid->view()->repaint();
    }

    QTemporaryDir dir;
    QString main;
    QString columns;
    std::unique_ptr<frmMDIMain> window;
    BenchArtikel *artikel = nullptr;
    platform::ui::DataGrid *grid = nullptr;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

void BM_OpenBigGroup(benchmark::State &state)
{
    Company &c = company();
    // The same columns and rows read with the SQLite C API.
    const benchsupport::RawRead raw(c.main, QStringLiteral("SELECT ") + c.columns + QStringLiteral(" FROM tbArtikel WHERE WarenGruppe=?"),
                                    {BigGroup});
    benchsupport::Paired(
        state, [&c] { return benchsupport::Seconds([&c] { c.select(BigGroup); }); }, [&raw] { return raw(); });
    state.counters["rows"] = double(c.grid->rowCount());
}
BENCHMARK(BM_OpenBigGroup)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The big group with its stored sort beside a raw read of the same rows in the same order
// (the column's collation sorting them): sorted_ratio is the window's time over that read's.
void BM_OpenBigGroupSorted(benchmark::State &state)
{
    Company &c = company();
    const benchsupport::RawRead raw(c.main,
                                    QStringLiteral("SELECT ") + c.columns
                                        + QStringLiteral(" FROM tbArtikel WHERE WarenGruppe=? ORDER BY Bezeichnung ASC"),
                                    {BigGroup});
    benchsupport::Paired(
        state, [&c] { return benchsupport::Seconds([&c] { c.select(BigGroup); }); }, [&raw] { return raw(); });
    state.counters["sorted_ratio"] = state.counters["ratio"].value;
    state.counters["rows"] = double(c.grid->rowCount());
}
BENCHMARK(BM_OpenBigGroupSorted)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_AllGroups(benchmark::State &state)
{
    Company &c = company();
    for (auto _ : state)
        c.select(QStringLiteral("Alle Warengruppen"));
    state.counters["rows"] = double(c.grid->rowCount());
}
BENCHMARK(BM_AllGroups)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening the window: columns, the tree of 500 groups and its first (small) group, painted.
void BM_OpenWindow(benchmark::State &state)
{
    Company &c = company();
    for (auto _ : state) {
        BenchArtikel *opened = c.open();
        state.PauseTiming();
        state.counters["rows"] = double(opened->sevArtikel()->rowCount());
        delete opened;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// One page down in the big group, the new rows formatted and painted.
void BM_ScrollPage(benchmark::State &state)
{
    Company &c = company();
    c.select(BigGroup);
    auto *view = qobject_cast<QAbstractScrollArea *>(c.grid->view());
    QScrollBar *bar = view ? view->verticalScrollBar() : nullptr;
    for (auto _ : state) {
        if (!bar)
            break;
        if (bar->value() >= bar->maximum() - bar->pageStep())
            bar->setValue(0);
        bar->setValue(bar->value() + bar->pageStep());
        c.grid->view()->repaint();
    }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->Iterations(50);

// The VAT change over every article at the rate (about 133,000) with one price row each.
void BM_VatChange(benchmark::State &state)
{
    Company &c = company();
    for (auto _ : state) {
        c.artikel->ChangeSteuerSatz();
        state.PauseTiming();
        std::swap(c.artikel->from, c.artikel->to);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;"))
                                        ->Fields(0)
                                        .Value()
                                        .toDouble());
}
BENCHMARK(BM_VatChange)->Unit(benchmark::kMillisecond)->Iterations(1);

// The delete question answered Yes, every other message OK.
class AnswerYes : public platform::ui::DialogProvider
{
public:
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        platform::ui::DialogAnswer answer;
        answer.button = platform::ui::ButtonsOf(request.style).contains(platform::ui::vbYes) ? platform::ui::vbYes
                                                                                              : platform::ui::vbOK;
        if (request.kind == platform::ui::DialogRequest::Kind::Message
            && request.text.startsWith(QStringLiteral("Die ausgewählten")))
            failures << request.text;
        return answer;
    }
    QStringList failures;
};

// 1,000 articles of their own group, each with a supplier, a serial-number and a promotion
// row, selected in the grid and deleted through the toolbar in one transaction.
void BM_Delete1000(benchmark::State &state)
{
    Company &c = company();
    AnswerYes answers;
    const benchsupport::AnsweredDialogs answered(answers);
    for (auto _ : state) {
        state.PauseTiming();
        exec(c.main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                     "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, SteuerSatz, VKPreis1) "
                     "SELECT printf('9%012d', i), 'Weg', 'Weg ' || i, 'Stück', 19, 1 FROM n;"
                     "INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr) "
                     "SELECT 1, EAN, 'B' FROM tbArtikel WHERE WarenGruppe='Weg';"
                     "INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, BelegNr) "
                     "SELECT EAN, 'S', 0 FROM tbArtikel WHERE WarenGruppe='Weg';"
                     "INSERT INTO tbPreisAktionDetail (EAN) SELECT EAN FROM tbArtikel WHERE WarenGruppe='Weg';");
        c.artikel->LoadWarenGruppen(true, QStringLiteral("Weg"));
        c.select(QStringLiteral("Weg"));
        c.grid->SelectAll();
        const int selected = c.grid->selectedCount();
        state.ResumeTiming();
        c.artikel->mainToolBar()->ClickTool(QStringLiteral("EditDeleteArtikel"));
        state.PauseTiming();
        state.counters["rows"] = selected;
        const double left = gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE WarenGruppe='Weg';"))
                                ->Fields(0)
                                .Value()
                                .toDouble();
        if (left != 0 || !answers.failures.isEmpty())
            state.SkipWithError("the delete left articles");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
