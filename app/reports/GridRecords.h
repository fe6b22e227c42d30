#pragma once

#include "reports/PrintoutOutput.h"

#include <functional>

namespace ado { class Recordset; }
namespace platform::ui { class DataGrid; }

// The records of a printout: the recordset bound to a window's grid, walked from the grid's
// first row (which puts the recordset on its first record); each record's fields declared by
// the window's routine.
class GridRecords final : public PrintoutRecords
{
public:
    using DefineFields = std::function<void(print::ReportEngine &engine, const ado::Recordset &record)>;
    GridRecords(platform::ui::DataGrid &grid, ado::Recordset &records, DefineFields defineFields);

    void moveFirst() override;
    bool atEnd() const override;
    long long position() const override;
    long long count() const override;
    void moveNext() override;
    void defineFields(print::ReportEngine &engine) override;

private:
    platform::ui::DataGrid &m_grid;
    ado::Recordset &m_records;
    DefineFields m_defineFields;
};
