// The backends' common way of walking a result: the rows held in memory.
#include "Backend.h"

namespace ado::detail {

namespace {

// The rows of a result held in memory.
class HeldCursor final : public RowCursor
{
public:
    explicit HeldCursor(QueryResult &&result) : m_result(std::move(result)) {}
    const std::vector<ColumnInfo> &columns() const override { return *m_result.columns; }
    const char *next() override
    {
        if (m_next >= m_result.rows.count())
            return nullptr;
        return m_result.rows.row(m_next++);
    }

private:
    QueryResult m_result;
    long m_next = 0;
};

} // namespace

std::unique_ptr<RowCursor> Backend::openCursor(const QString &sql, const ParameterList &params)
{
    QueryResult result;
    run(sql, params, false, result);
    if (!result.hasRows)
        raise(m_errors, ErrorNumber::InvalidArgument, QStringLiteral("ADODB.Recordset"),
              QStringLiteral("Die SQL-Anweisung liefert keine Datensätze."));
    return std::make_unique<HeldCursor>(std::move(result));
}

} // namespace ado::detail
