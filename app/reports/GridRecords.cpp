/*
 * Steps a printout through a grid's recordset: the start is reached through the grid, everything
 * else goes to the recordset directly.
 */
#include "GridRecords.h"

#include <DataGrid.h>
#include <Recordset.h>

GridRecords::GridRecords(platform::ui::DataGrid &grid, ado::Recordset &records, DefineFields defineFields)
    : m_grid(grid)
    , m_records(records)
    , m_defineFields(std::move(defineFields))
{
}

void GridRecords::moveFirst()
{
    m_grid.MoveFirst();
}

bool GridRecords::atEnd() const
{
    return m_records.Eof();
}

long long GridRecords::position() const
{
    return m_records.AbsolutePosition();
}

long long GridRecords::count() const
{
    return m_records.RecordCount();
}

void GridRecords::moveNext()
{
    m_records.MoveNext();
}

void GridRecords::defineFields(print::ReportEngine &engine)
{
    // The routine gets the recordset itself and reads whichever record it stands on.
    m_defineFields(engine, m_records);
}
