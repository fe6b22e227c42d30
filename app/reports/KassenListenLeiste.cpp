/*
 * Gives list windows a common toolbar, period selection and command handling. Build, or BuildBands
 * with a window's own bands, sets up the bar; UpdateOutputTools switches the output commands by
 * whether there are rows; RunCommand sends a click to the window's callbacks or to the shared list
 * routines. The period travels as two texts in the form dd.MM.yyyy, which LoadZeitraum turns into
 * query parameters.
 */
#include "reports/KassenListenLeiste.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenFrame.h"
#include "common/ListenGrid.h"
#include "common/ListenTools.h"
#include "common/PassOver_p.h"
#include "common/frmDatumBetween.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Error.h>
#include <DataGrid.h>
#include <Splitter.h>

#include <QDate>

#include <algorithm>
#include <string_view>
#include <vector>

using mdlDezuzorurodu50::Internal::PassOver;

namespace KassenListenLeiste {

platform::ui::DataGrid *AddGrid(platform::ui::Splitter *splitter, const char *name, const char *pane, const QString &caption,
                                bool columnSort)
{
    platform::ui::DataGrid *grid = ListenFrame::AddReadGrid(splitter, QString::fromLatin1(name), caption, columnSort);
    grid->setCaptionBold(true);
    splitter->AddPane(QString::fromLatin1(pane), QString(), grid);
    return grid;
}

// Tools are added before the bands, because the bands refer to them by name.
void BuildBands(platform::ui::CommandBar *bar, std::span<const platform::ui::CommandToolRow> tools,
                std::span<const platform::ui::CommandBandRow> bands)
{
    platform::ui::AddCommandTools(bar, nullptr, tools);
    platform::ui::AddCommandTools(bar, nullptr, ListenTools::DatabaseTools);
    for (const platform::ui::CommandToolRow &t : tools) {
        for (const auto &[menu, popup] : {std::pair{"mnuFile", "popFile"}, std::pair{"mnuView", "popView"}}) {
            // Only menus present in the window's own tool list get their popup, so the bar is
            // never asked for a menu that the window does not have.
            if (std::string_view(t.name) == menu)
                bar->Tools(menu)->setSubBand(popup);
        }
    }
    platform::ui::AddCommandBands(bar, bands);
}

void Build(platform::ui::CommandBar *bar, std::span<const platform::ui::CommandToolRow> tools, bool buchungenBand)
{
    const platform::ui::CommandBandRow bands[] = {
        {"mnuDefault", "", 0, {"mnuFile", "mnuView"}},
        {"tbDefault", "Standard", 1,
         {"FileSaveAs", "FilePrint", "FileEMail", "FilePreview", "ViewZeitraum", "DatabaseFirst", "DatabasePrevious",
          "DatabaseNext", "DatabaseLast", "ViewRefresh"}},
        {"popFile", "Datei", 2,
         {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview", "FilePrintBeleg", "FileExit"}},
        {"popBuchung", "Buchungen", 2, {}},
        {"popView", "Ansicht", 2, {"ViewZeitraum", "ViewListe", "ViewRefresh"}},
    };
    std::vector<platform::ui::CommandBandRow> chosen;
    // Without buchungenBand the popBuchung band is left out; the others keep their order.
    for (const platform::ui::CommandBandRow &b : bands) {
        if (buchungenBand || std::string_view(b.key) != "popBuchung")
            chosen.push_back(b);
    }
    BuildBands(bar, tools, chosen);
}

void UpdateOutputTools(platform::ui::CommandBar *bar, bool rows)
{
    for (const char *tool : {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview"})
        PassOver([&] { bar->Tools(tool)->setEnabled(rows); });
    // Printing a receipt needs gRKSVActive in addition to rows.
    PassOver([&] { bar->Tools(QStringLiteral("FilePrintBeleg"))->setEnabled(rows && gRKSVActive); });
}

void LoadZeitraum(ListenGrid &liste, const std::shared_ptr<ado::Recordset> &recordset, const QString &title,
                  const QString &von, const QString &bis, const QString &condition, int cursorType, int lockType)
{
    liste.grid()->setCaption(title + QStringLiteral(" - Zeitraum ") + von + QStringLiteral(" bis ") + bis);
    const QString form = QStringLiteral("dd.MM.yyyy");
    const QDate ersterTag = QDate::fromString(von, form);
    const QDate nachLetztemTag = QDate::fromString(bis, form).addDays(1);
    ado::ParameterList params;
    // One pair of dates for every two question marks in the condition: four give two pairs, in the
    // order first day, day after the last. With none there is still one pair.
    for (qsizetype pair = std::max<qsizetype>(condition.count(u'?') / 2, 1); pair > 0; --pair) {
        params.push_back(ado::Variant(ersterTag));
        params.push_back(ado::Variant(nachLetztemTag));
    }
    liste.Load(recordset, condition, params, cursorType, lockType);
}

void MonatBisHeute(QString &von, QString &bis)
{
    const QDate today = QDate::currentDate();
    von = QDate(today.year(), today.month(), 1).toString(QStringLiteral("dd.MM.yyyy"));
    bis = today.toString(QStringLiteral("dd.MM.yyyy"));
}

// Passes the period through the shared gDatumBetween record. The strings change only when the
// dialog was confirmed; after a cancel the caller keeps its old period.
bool ChooseZeitraum(QWidget *owner, QString &von, QString &bis)
{
    const QString form = QStringLiteral("dd.MM.yyyy");
    // Cleared first, or a True left from an earlier use would pass for a confirmation.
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

void RunCommand(platform::ui::CommandTool *command, QWidget *window, ListenGrid &liste, const Commands &commands)
{
    if (!command)
        return;
    // The name is copied before the command runs, since the error message below still needs it
    // afterwards.
    const QString tool = command->name();
    platform::ui::DataGrid *grid = liste.grid();
    try {
        if (tool == QLatin1String("FileSaveAs")) {
            commands.save();
        } else if (tool == QLatin1String("FilePageSetup")) {
            if (CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), window))
                commands.pageSetup();
        } else if (tool == QLatin1String("FilePrint") || tool == QLatin1String("FilePreview")
                   || tool == QLatin1String("FileEMail")) {
            // The callback gets the output as a number: 0 print, 1 preview, 2 e-mail.
            commands.print(tool == QLatin1String("FilePrint") ? 0 : tool == QLatin1String("FilePreview") ? 1 : 2);
            // Printing may have moved the current record, as GridRecords does, so the list goes
            // back to its first row.
            grid->MoveFirst();
        } else if (tool == QLatin1String("FilePrintBeleg")) {
            commands.printBeleg();
        } else if (tool == QLatin1String("FileExit")) {
            frmMDIMain::UnloadForm(window);
        } else if (tool == QLatin1String("ViewZeitraum")) {
            commands.zeitraum();
        } else if (tool == QLatin1String("ViewListe")) {
            liste.EditListe(window);
        } else if (tool == QLatin1String("ViewRefresh")) {
            commands.refresh();
        } else {
            // Whatever no branch above knows is taken as a record movement, among them the
            // Database tools of the standard band.
            ListenFenster::MoveRecord(grid, tool);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, window->objectName() + QStringLiteral(".mainToolbar_Click - ") + tool);
    }
}

} // namespace KassenListenLeiste
