#pragma once

#include "platform_ado_export.h"

#include "Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace ado {

namespace detail { class RecordsetData; }

// One column of a recordset, seen on the recordset's current row. The object belongs to its
// recordset and stays valid while the recordset keeps the same columns (a Requery or a
// reopen with the same column list keeps it; a reopen with other columns replaces it).
class PLATFORM_ADO_EXPORT Field
{
public:
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    // The result column's name as Jet named it: the alias after AS, else the column name; a
    // name that two joined tables both deliver is qualified ("tbArtikel.EAN").
    const QString &Name() const;
    // The ADO type code (AdoConstants.h DataTypeEnum), from the declared column type; computed
    // columns take it from their values (whole number 3 or 20, real 5, text 202).
    int Type() const;
    // Declared size of text columns (VARCHAR(50) -> 50); 0 where none is declared.
    long DefinedSize() const;

    // The value on the current row, or the pending value while the row is being edited.
    // Throws 3021 without a current row and 3704 on a closed recordset.
    Variant Value() const;
    // Starts editing the current row (or fills the row of AddNew). The value is converted to the
    // column's type at once by German rules ("11,90" into a DOUBLE is 11.9); Null is allowed.
    // Throws 3421 when it does not convert, 6 when a whole number is out of the column's range,
    // 3251 when the set or the column cannot be updated. On the ODBC backend text assigned to a
    // date column goes to the server unchanged.
    void setValue(const Variant &value);
    Field &operator=(const Variant &value)
    {
        setValue(value);
        return *this;
    }
    // The value as read from the database, before the pending edit.
    Variant OriginalValue() const;

private:
    friend class Fields;
    friend class detail::RecordsetData;
    Field(detail::RecordsetData *data, int index) : m_data(data), m_index(index) {}

    detail::RecordsetData *m_data;
    int m_index;
};

// The columns of a recordset in SELECT order. Lookup by name ignores case and also accepts
// "table.column" for a column that only one table delivers.
class PLATFORM_ADO_EXPORT Fields
{
public:
    Fields(const Fields &) = delete;
    Fields &operator=(const Fields &) = delete;
    ~Fields();

    int Count() const { return int(m_fields.size()); }
    // Throws platform::Error 3265 when there is no such field.
    Field &Item(int index) const;
    Field &Item(const QString &name) const;
    Field &operator[](int index) const { return Item(index); }
    Field &operator[](const QString &name) const { return Item(name); }
    // The field's index, or -1; never throws.
    int indexOf(QStringView name) const;

    class const_iterator
    {
    public:
        using value_type = Field;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        Field &operator*() const { return **m_it; }
        Field *operator->() const { return m_it->get(); }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++m_it;
            return old;
        }
        friend bool operator==(const const_iterator &, const const_iterator &) = default;

    private:
        friend class Fields;
        explicit const_iterator(std::vector<std::unique_ptr<Field>>::const_iterator it) : m_it(it) {}
        std::vector<std::unique_ptr<Field>>::const_iterator m_it;
    };
    const_iterator begin() const { return const_iterator(m_fields.cbegin()); }
    const_iterator end() const { return const_iterator(m_fields.cend()); }

private:
    friend class detail::RecordsetData;
    explicit Fields(detail::RecordsetData *data) : m_data(data) {}

    detail::RecordsetData *m_data;
    std::vector<std::unique_ptr<Field>> m_fields;
};

} // namespace ado
