#pragma once

#include <CommandTable.h>

#include <QString>

#include <functional>
#include <memory>
#include <span>

class ListenGrid;
class QWidget;
namespace ado { class Recordset; }

namespace platform::ui {
class CommandBar;
class CommandTool;
class DataGrid;
class Splitter;
} // namespace platform::ui

// What the register and audit lists (the finished closings, the journal, the DATEV and GoBD
// views) share beyond the list-window frame: the toolbar with its bands, the period, and which
// output tools a list offers.
namespace KassenListenLeiste {

// A list grid in a pane of the splitter, for reading (ListenFrame::AddReadGrid) with a bold
// caption.
platform::ui::DataGrid *AddGrid(platform::ui::Splitter *splitter, const char *name, const char *pane, const QString &caption,
                                bool columnSort);

// The tools with their texts, the record tools DatabaseFirst ... DatabaseLast
// (ListenTools::DatabaseTools) after them, the popup bands of the menu titles (mnuFile opens
// popFile, mnuView popView, where the list has them) and the bands in their order.
void BuildBands(platform::ui::CommandBar *bar, std::span<const platform::ui::CommandToolRow> tools,
                std::span<const platform::ui::CommandBandRow> bands);

// The tools with their texts (the menu titles mnuFile and mnuView among them), the menu bar,
// the bands "Standard", "Datei" and "Ansicht", and the empty band "Buchungen" where the list
// has one.
void Build(platform::ui::CommandBar *bar, std::span<const platform::ui::CommandToolRow> tools, bool buchungenBand);

// Saving, page setup, print, mail and preview with rows; the reprint with rows in the
// Austrian mode only. The other tools stay as they are.
void UpdateOutputTools(platform::ui::CommandBar *bar, bool rows);

// Titles the list's grid "<title> - Zeitraum <von> bis <bis>" and loads the rows of the whole
// days von to bis (both "dd.mm.yyyy"): each pair of "?" in the condition takes the first day
// and the day after the last. Throws platform::Error; the window reports it under its own name.
void LoadZeitraum(ListenGrid &liste, const std::shared_ptr<ado::Recordset> &recordset, const QString &title,
                  const QString &von, const QString &bis, const QString &condition, int cursorType, int lockType);

// The period a list opens on: the first day of the current month to today.
void MonatBisHeute(QString &von, QString &bis);

// The period dialog over owner on the two days ("dd.mm.yyyy"); on OK the days take the
// chosen dates and true is answered, on cancel both stay.
bool ChooseZeitraum(QWidget *owner, QString &von, QString &bis);

// The commands of a register list window's toolbar, by the tool's key.
struct Commands
{
    std::function<void()> save;          // FileSaveAs
    std::function<void()> pageSetup;     // FilePageSetup, after the right VorlagenEdit
    std::function<void(int)> print;      // FilePrint 0, FilePreview 1, FileEMail 2
    std::function<void()> printBeleg;    // FilePrintBeleg
    std::function<void()> zeitraum;      // ViewZeitraum
    std::function<void()> refresh;       // ViewRefresh
};
// Runs the command of the tool on the window's list: after a print, preview or mail the grid
// stands on its first row again; the record tools move it; FileExit closes the window and
// ViewListe opens the list's column dialog over it; a menu title does nothing. The template
// design asks the right VorlagenEdit ("Vorlagen bearbeiten...") over the window first. A
// failure is reported as "<window>.mainToolbar_Click - <tool>".
void RunCommand(platform::ui::CommandTool *tool, QWidget *window, ListenGrid &liste, const Commands &commands);

} // namespace KassenListenLeiste
