#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace ado { class Field; class Recordset; }
namespace platform::ui { class DataGrid; }
namespace print { class ReportEngine; }

// A report result as print fields: a result grid's column becomes a field of the type its
// values have (text, numeric or Boolean; columns of any other kind give none), a value the
// text the old runtime's conversion gives it (decimal comma, "Wahr"/"Falsch", "dd.mm.yyyy",
// "hh:mm:ss"), a Null 0 in numeric columns and an empty text in the others. The report
// window and the register's reports print through it.
namespace ErgebnisFelder {

// The engine's field type for a grid column's value kind; 0: no field.
int FieldType(int valueKind);

// The printable columns of a grid, in column order: key (the result field's name) and type.
std::vector<std::pair<QString, int>> Columns(const platform::ui::DataGrid &grid);

// Declares one field per printable column with the first row's text as its sample (empty
// when the grid has no row).
void DeclareSamples(print::ReportEngine &engine, const platform::ui::DataGrid &grid);

// Declares the current record's values of the columns.
void DeclareRecord(print::ReportEngine &engine, const ado::Recordset &result,
                   const std::vector<std::pair<QString, int>> &columns);

} // namespace ErgebnisFelder
