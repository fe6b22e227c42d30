#include "reports/KassenListenLeiste.h"

#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/frmDatumBetween.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"

#include <CColor.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <Splitter.h>

#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <string_view>
#include <vector>

using mdlDezuzorurodu50::Internal::PassOver;

namespace KassenListenLeiste {

namespace {

void addBand(platform::ui::CommandBar *bar, const char *key, const char *caption, int kind,
             std::initializer_list<const char *> tools)
{
    platform::ui::CommandBand *band = bar->AddBand(key, QString::fromUtf8(caption), kind);
    for (const char *tool : tools)
        band->AddTool(tool);
}

} // namespace

QHBoxLayout *BuildFrame(QWidget *window, platform::ui::CommandBar *&bar, platform::ui::Splitter *&splitter)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar = new platform::ui::CommandBar(window);
    bar->setObjectName(QStringLiteral("mainToolBar"));
    layout->addWidget(bar);
    auto *row = new QHBoxLayout;
    layout->addLayout(row, 1);
    splitter = new platform::ui::Splitter(Qt::Vertical, window);
    splitter->setObjectName(QStringLiteral("mainSplitter"));
    row->addWidget(splitter, 1);
    return row;
}

platform::ui::DataGrid *AddGrid(platform::ui::Splitter *splitter, const char *name, const char *pane, const QString &caption,
                                bool columnSort)
{
    auto *grid = new platform::ui::DataGrid(splitter);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setCaption(caption);
    grid->setShowCaption(true);
    grid->setGridLines(true);
    grid->setAllowEdit(false);
    grid->setAllowDelete(false);
    grid->setAllowColumnSort(columnSort);
    grid->setGridFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    grid->setCaptionBold(true);
    splitter->AddPane(QString::fromLatin1(pane), QString(), grid);
    return grid;
}

const ToolText RecordTools[4] = {
    {"DatabaseFirst", "Erster Datensatz", "Erster", "Bewegt den Cursor zum ersten Datensatz"},
    {"DatabasePrevious", "einen Datensatz zurück", "Zurück", "Bewegt den Cursor zum vorherigen Datensatz"},
    {"DatabaseNext", "Nächster Datensatz", "Nächster", "Bewegt den Cursor zum nächsten Datensatz"},
    {"DatabaseLast", "Letzter Datensatz", "Letzter", "Bewegt den Cursor zum letzten Datensatz"},
};

void BuildBands(platform::ui::CommandBar *bar, std::span<const ToolText> tools, std::span<const Band> bands)
{
    std::vector<ToolText> all(tools.begin(), tools.end());
    all.insert(all.end(), std::begin(RecordTools), std::end(RecordTools));
    for (const ToolText &t : all) {
        platform::ui::CommandTool *tool = bar->AddTool(t.name, QString::fromUtf8(t.caption));
        tool->setToolTip(QString::fromUtf8(t.tip));
        tool->setDescription(QString::fromUtf8(t.description));
    }
    for (const ToolText &t : tools) {
        for (const auto &[menu, popup] : {std::pair{"mnuFile", "popFile"}, std::pair{"mnuView", "popView"}}) {
            if (std::string_view(t.name) == menu)
                bar->Tools(menu)->setSubBand(popup);
        }
    }
    for (const Band &b : bands)
        addBand(bar, b.key, b.caption, b.kind, b.tools);
}

void Build(platform::ui::CommandBar *bar, std::span<const ToolText> tools, bool buchungenBand)
{
    const Band bands[] = {
        {"mnuDefault", "", 0, {"mnuFile", "mnuView"}},
        {"tbDefault", "Standard", 1,
         {"FileSaveAs", "FilePrint", "FileEMail", "FilePreview", "ViewZeitraum", "DatabaseFirst", "DatabasePrevious",
          "DatabaseNext", "DatabaseLast", "ViewRefresh"}},
        {"popFile", "Datei", 2,
         {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview", "FilePrintBeleg", "FileExit"}},
        {"popBuchung", "Buchungen", 2, {}},
        {"popView", "Ansicht", 2, {"ViewZeitraum", "ViewListe", "ViewRefresh"}},
    };
    std::vector<Band> chosen;
    for (const Band &b : bands) {
        if (buchungenBand || std::string_view(b.key) != "popBuchung")
            chosen.push_back(b);
    }
    BuildBands(bar, tools, chosen);
}

void Colour(platform::ui::CommandBar *bar, platform::ui::Splitter *splitter,
            std::initializer_list<platform::ui::DataGrid *> grids)
{
    if (!gColor)
        return;
    PassOver([&] { bar->setBackColor(gColor->PanelBackColor()); });
    PassOver([&] { bar->setForeColor(gColor->ButtonForeColor()); });
    PassOver([&] { bar->setBackColor2(gColor->BackColor()); });
    for (platform::ui::DataGrid *grid : grids)
        PassOver([&] { gColor->SetSevDataGridColor(grid); });
    PassOver([&] { splitter->setBackColor(gColor->BackColor()); });
}

void UpdateOutputTools(platform::ui::CommandBar *bar, bool rows)
{
    for (const char *tool : {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview"})
        PassOver([&] { bar->Tools(tool)->setEnabled(rows); });
    PassOver([&] { bar->Tools(QStringLiteral("FilePrintBeleg"))->setEnabled(rows && gRKSVActive); });
}

void LoadZeitraum(ListenGrid &liste, const std::shared_ptr<ado::Recordset> &recordset, const QString &title,
                  const QString &von, const QString &bis, const QString &condition, int cursorType, int lockType)
{
    liste.grid()->setCaption(title + QStringLiteral(" - Zeitraum ") + von + QStringLiteral(" bis ") + bis);
    const QString form = QStringLiteral("dd.MM.yyyy");
    const QDate ersterTag = QDate::fromString(von, form);
    const QDate nachLetztemTag = QDate::fromString(bis, form).addDays(1);
    liste.Load(recordset, condition, {ado::Variant(ersterTag), ado::Variant(nachLetztemTag)}, cursorType, lockType);
}

void MonatBisHeute(QString &von, QString &bis)
{
    const QDate today = QDate::currentDate();
    von = QDate(today.year(), today.month(), 1).toString(QStringLiteral("dd.MM.yyyy"));
    bis = today.toString(QStringLiteral("dd.MM.yyyy"));
}

bool ChooseZeitraum(QWidget *owner, QString &von, QString &bis)
{
    const QString form = QStringLiteral("dd.MM.yyyy");
    gDatumBetween.bOK = false;
    gDatumBetween.DatumVon = QDate::fromString(von, form);
    gDatumBetween.DatumBis = QDate::fromString(bis, form);
    {
        frmDatumBetween dialog(owner);
        dialog.exec();
    }
    if (!gDatumBetween.bOK)
        return false;
    von = gDatumBetween.DatumVon.toString(form);
    bis = gDatumBetween.DatumBis.toString(form);
    return true;
}

void RunCommand(const QString &tool, platform::ui::DataGrid *grid, QWidget *owner, const Commands &commands)
{
    if (tool == QLatin1String("FileSaveAs")) {
        commands.save();
    } else if (tool == QLatin1String("FilePageSetup")) {
        if (CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), owner))
            commands.pageSetup();
    } else if (tool == QLatin1String("FilePrint") || tool == QLatin1String("FilePreview")
               || tool == QLatin1String("FileEMail")) {
        commands.print(tool == QLatin1String("FilePrint") ? 0 : tool == QLatin1String("FilePreview") ? 1 : 2);
        grid->MoveFirst();
    } else if (tool == QLatin1String("FilePrintBeleg")) {
        commands.printBeleg();
    } else if (tool == QLatin1String("FileExit")) {
        commands.exit();
    } else if (tool == QLatin1String("ViewZeitraum")) {
        commands.zeitraum();
    } else if (tool == QLatin1String("ViewListe")) {
        commands.liste();
    } else if (tool == QLatin1String("ViewRefresh")) {
        commands.refresh();
    } else {
        MoveRecord(grid, tool);
    }
}

bool MoveRecord(platform::ui::DataGrid *grid, const QString &tool)
{
    if (tool == QLatin1String("DatabaseFirst"))
        grid->MoveFirst();
    else if (tool == QLatin1String("DatabasePrevious"))
        grid->MovePrevious();
    else if (tool == QLatin1String("DatabaseNext"))
        grid->MoveNext();
    else if (tool == QLatin1String("DatabaseLast"))
        grid->MoveLast();
    else
        return false;
    return true;
}

} // namespace KassenListenLeiste
