#pragma once

#include "platform_ui_export.h"

#include <Variant.h>

#include <QString>

#include <functional>

namespace platform::ui {

class DataGrid;

// Settings and calls of the data grid that a few windows need beside the grid's own
// interface.
namespace GridHooks {

// The export writes the column's numbers as money: rounded to the cent, halves away from
// zero, as a money value of the file kind (the text kinds "11,90", no grouping, no sign
// of its own). A Null stays empty.
PLATFORM_UI_EXPORT void SetExportCents(DataGrid &grid, const QString &key);
// The export writes the column's value as value gives it from the stored one and the row
// (1-based), before any rounding to the cent: a column the window shows converted (a net
// price shown gross) is exported as it is shown, so that the file holds what its header names.
using ExportValue = std::function<ado::Variant(int row, const ado::Variant &stored)>;
PLATFORM_UI_EXPORT void SetExportValue(DataGrid &grid, const QString &key, ExportValue value);
// The CSV export writes every record on one line: a CR or LF inside a text becomes a blank,
// as the text kind always does.
PLATFORM_UI_EXPORT void SetExportOneLine(DataGrid &grid, bool on);

// An editor still open on a cell is closed with its text written, as if the user had left
// the cell (BeforeUpdate may still refuse it). False when no editor was open.
PLATFORM_UI_EXPORT bool CommitOpenEdit(DataGrid &grid);

} // namespace GridHooks

} // namespace platform::ui
