/*
 * Turns a result grid's columns into print fields. FieldType decides which kinds are printable,
 * and Columns collects key and type of those columns. DeclareSamples takes the texts from the
 * grid's first row, DeclareRecord from the recordset; passing it the list from Columns for the
 * same grid keeps names and types equal in both.
 */
#include "ErgebnisFelder.h"

#include "common/FieldRoutines.h"

#include <DataGrid.h>
#include <Field.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>

namespace ErgebnisFelder {

int FieldType(int valueKind)
{
    namespace Grid = platform::ui::Grid;
    switch (valueKind) {
    case Grid::KindText:
    case Grid::KindDate:
    case Grid::KindTime:
    case Grid::KindDateTime:
        return print::Constants::TypeText;
    case Grid::KindNumber:
    case Grid::KindCurrency:
        return print::Constants::TypeNumber;
    case Grid::KindBoolean:
        return print::Constants::TypeBoolean;
    default:
        return 0;
    }
}

std::vector<std::pair<QString, int>> Columns(const platform::ui::DataGrid &grid)
{
    std::vector<std::pair<QString, int>> columns;
    for (int i = 1; i <= grid.columnCount(); ++i) {
        const platform::ui::GridColumn *column = grid.Column(i);
        // Type 0 reads as false here, which drops the column. Grid columns count from 1.
        if (const int type = FieldType(column->valueKind()))
            columns.emplace_back(column->key(), type);
    }
    return columns;
}

void DeclareSamples(print::ReportEngine &engine, const platform::ui::DataGrid &grid)
{
    for (const auto &[key, type] : Columns(grid))
        engine.declareField(key, grid.rowCount() > 0 ? grid.CellText(1, key) : QString(), type);
}

void DeclareRecord(print::ReportEngine &engine, const ado::Recordset &result,
                   const std::vector<std::pair<QString, int>> &columns)
{
    // The grid column's key is also the recordset's field name, so every key in the list must
    // exist in the result.
    for (const auto &[key, type] : columns)
        engine.declareField(key, mdlDezuzorurodu50::GetFieldValue(result.Fields(key)).toString(), type);
}

} // namespace ErgebnisFelder
