#pragma once

#include <CommandTable.h>

// Tool rows that several list windows have with the same texts, for their command tables.
namespace ListenTools {

// The menu titles of the master-data lists: "&Datei", "&Bearbeiten", "&Ansicht", "&Extras".
extern const platform::ui::CommandToolRow MenuTitles[4];
// Their record moves DataFirst ... DataLast, the caption as the tooltip.
extern const platform::ui::CommandToolRow DataTools[4];
// The end of their button row: the record moves and "Aktualisieren".
extern const platform::ui::CommandBandTool DataRowEnd[5];
// The record moves DatabaseFirst ... DatabaseLast of the order, promotion, report and register
// lists, with their short tooltips and status texts.
extern const platform::ui::CommandToolRow DatabaseTools[4];

} // namespace ListenTools
