/*
 * Passes field access and lookups on to the recordset's shared RecordsetData, using only the
 * column index a Field keeps. Column descriptions check that index against the current result and
 * fall back to empty text or 0, while values go straight through.
 */
#include "Field.h"

#include "Recordset_p.h"

namespace ado {

// A field outlives a Close of its recordset; it then has no column to describe.
const QString &Field::Name() const
{
    // Static because a reference to it is returned and must outlive the call.
    static const QString none;
    const auto &result = m_data->result;
    return m_index < result.columnCount() ? result.column(m_index).name : none;
}

int Field::Type() const
{
    const auto &result = m_data->result;
    return m_index < result.columnCount() ? result.column(m_index).type : 0;
}

long Field::DefinedSize() const
{
    const auto &result = m_data->result;
    return m_index < result.columnCount() ? result.column(m_index).definedSize : 0;
}

Variant Field::Value() const
{
    return m_data->value(m_index);
}

void Field::setValue(const Variant &value)
{
    m_data->setValue(m_index, value);
}

Variant Field::OriginalValue() const
{
    return m_data->originalValue(m_index);
}

Fields::~Fields() = default;

Field &Fields::Item(int index) const
{
    return m_data->field(index);
}

Field &Fields::Item(const QString &name) const
{
    return m_data->field(name);
}

int Fields::indexOf(QStringView name) const
{
    // A closed set answers -1 before any lookup.
    if (!m_data->open)
        return -1;
    return m_data->indexOf(name);
}

} // namespace ado
