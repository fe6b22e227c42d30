/*
 * Reads a query once from start to end, holding a single row at a time. The constructor opens the
 * cursor and already fetches the first row, so a caller can read values at once and calls MoveNext
 * before each further row. A null row pointer marks the end. After every fetch locateCells records
 * where each cell starts, and value decodes a cell only when asked.
 */
#include "ForwardReader.h"

#include "Backend.h"
#include "Connection.h"
#include "Connection_p.h"
#include "Error.h"

namespace ado {

namespace {

const QString &source()
{
    static const QString s = QStringLiteral("ADODB.Recordset");
    return s;
}

} // namespace

ForwardReader::ForwardReader(const std::shared_ptr<Connection> &connection, const QString &sql,
                             const ParameterList &params)
    : m_connection(connection)
{
    if (!m_connection)
        throw platform::Error(ErrorNumber::ObjectClosed, source(),
                              QStringLiteral("Der Vorgang ist für ein geschlossenes Objekt nicht zulässig."));
    detail::ConnectionData &data = detail::ConnectionData::of(*m_connection);
    m_cursor = data.requireOpen(source()).openCursor(sql, params);
    m_columns = &m_cursor->columns();
    m_row = m_cursor->next();
    // An empty result starts at the end, with position 0.
    m_position = m_row ? 1 : 0;
    locateCells();
}

ForwardReader::~ForwardReader() = default;

void ForwardReader::MoveNext()
{
    detail::ConnectionData &data = detail::ConnectionData::of(*m_connection);
    if (!m_row)
        detail::raise(data.errors, ErrorNumber::NoCurrentRecord, source(),
                      QStringLiteral("Der aktuelle Datensatz ist am Ende der Datensätze."));
    m_row = m_cursor->next();
    // Also counts the step past the last row, but AbsolutePosition then returns -3, ADO's
    // end-of-file position, instead of the count.
    ++m_position;
    locateCells();
}

long ForwardReader::AbsolutePosition() const
{
    return m_row ? m_position : -3;
}

int ForwardReader::columnCount() const
{
    return int(m_columns->size());
}

QString ForwardReader::name(int column) const
{
    if (column < 0 || column >= columnCount())
        throw platform::Error(ErrorNumber::ItemNotFound, source(),
                              QStringLiteral("Das Element wurde in der Auflistung nicht gefunden."));
    return (*m_columns)[size_t(column)].name;
}

int ForwardReader::indexOf(QStringView name) const
{
    // With duplicate names the leftmost column wins.
    for (int c = 0; c < columnCount(); ++c)
        if (QStringView((*m_columns)[size_t(c)].name).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

Variant ForwardReader::value(int column) const
{
    // Must come before the cell access: at the end m_cells still holds pointers from the previous
    // row.
    if (!m_row)
        detail::raise(detail::ConnectionData::of(*m_connection).errors, ErrorNumber::NoCurrentRecord, source(),
                      QStringLiteral("Der aktuelle Datensatz ist am Ende der Datensätze."));
    if (column < 0 || column >= columnCount())
        throw platform::Error(ErrorNumber::ItemNotFound, source(),
                              QStringLiteral("Das Element wurde in der Auflistung nicht gefunden."));
    return detail::valueFromEncoded(m_cells[size_t(column)], (*m_columns)[size_t(column)].type);
}

// Cells vary in length, so each start is found by stepping over the one before it. The pointers
// refer into the current row and must be renewed after each fetch.
void ForwardReader::locateCells()
{
    m_cells.resize(m_columns->size());
    if (!m_row)
        return;
    const char *p = m_row;
    for (size_t c = 0; c < m_cells.size(); ++c) {
        m_cells[c] = p;
        p = detail::RowCodec::next(p);
    }
}

} // namespace ado
