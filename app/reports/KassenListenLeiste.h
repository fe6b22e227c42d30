#pragma once

#include <QString>

#include <initializer_list>
#include <memory>
#include <span>

class ListenGrid;
class QWidget;
namespace ado { class Recordset; }

namespace platform::ui {
class CommandBar;
class DataGrid;
class Splitter;
} // namespace platform::ui

// What the two register lists (the finished closings and the journal) share of their frame:
// the toolbar with its bands, the colours, and which output tools a list offers.
namespace KassenListenLeiste {

struct ToolText
{
    const char *name;
    const char *caption;
    const char *tip;
    const char *description;
};

// The tools with their texts (the menu titles mnuFile and mnuView among them), the menu bar,
// the bands "Standard", "Datei" and "Ansicht", and the empty band "Buchungen" where the list
// has one.
void Build(platform::ui::CommandBar *bar, std::span<const ToolText> tools, bool buchungenBand);

// Toolbar, grids and splitter in the colours of gColor; a failing step is skipped.
void Colour(platform::ui::CommandBar *bar, platform::ui::Splitter *splitter,
            std::initializer_list<platform::ui::DataGrid *> grids);

// Saving, page setup, print, mail and preview with rows; the reprint with rows in the
// Austrian mode only. The other tools stay as they are.
void UpdateOutputTools(platform::ui::CommandBar *bar, bool rows);

// Titles the list's grid "<title> - Zeitraum <von> bis <bis>" and loads the rows of the whole
// days von to bis (both "dd.mm.yyyy"): the condition's two "?" take the first day and the day
// after the last. Throws platform::Error; the window reports it under its own name.
void LoadZeitraum(ListenGrid &liste, const std::shared_ptr<ado::Recordset> &recordset, const QString &title,
                  const QString &von, const QString &bis, const QString &condition, int cursorType, int lockType);

// The period dialog over owner, preset with von and bis ("dd.mm.yyyy"); on OK both take the
// chosen days and true is returned, else they stay.
bool ChooseZeitraum(QWidget *owner, QString &von, QString &bis);

} // namespace KassenListenLeiste
