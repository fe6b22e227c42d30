#pragma once

#include "platform_ado_export.h"

#include <QList>
#include <QString>

namespace ado {

// Error numbers the layer raises. Callers test some of them (3021, 3265, 3704, 94); the others
// are distinct so that the error report shows what went wrong.
namespace ErrorNumber {
constexpr long Overflow = 6;                  // value outside the target's range
constexpr long TypeMismatch = 13;             // text that is not a number or date, and the like
constexpr long InvalidUseOfNull = 94;         // typed getter on a Null value
constexpr long InvalidArgument = 3001;        // argument of the wrong kind or out of range
constexpr long NoCurrentRecord = 3021;        // BOF/EOF or empty set
constexpr long DuplicateKey = 3022;           // unique index or primary key violated
constexpr long FileNotFound = 3024;           // database file missing (opening never creates)
constexpr long DatabaseCorrupt = 3049;        // the database file is damaged
constexpr long ReadOnlyDatabase = 3027;      // a writing statement on a connection opened with Mode=Read
constexpr long CannotOpenFile = 3051;         // no permission, folder not writable
constexpr long FieldTooSmall = 3163;          // text longer than the declared VARCHAR(n)
constexpr long ForeignKey = 3201;             // related record required / still referenced
constexpr long Locked = 3218;                 // the database stayed busy past the timeout
constexpr long OperationNotAllowed = 3219;    // call in the wrong state (no open transaction...)
constexpr long NotUpdatable = 3251;           // read-only set, or a column without base table
constexpr long ItemNotFound = 3265;           // field name or index not in the collection
constexpr long RequiredNull = 3314;           // NOT NULL column left Null
constexpr long UnrecognizedFormat = 3343;     // the file is not a database
constexpr long ConversionError = 3421;        // value not convertible to the column's type
constexpr long ObjectClosed = 3704;           // connection or recordset closed
constexpr long ObjectOpen = 3705;             // opening an object that is already open
constexpr long RowChanged = -2147217864;      // optimistic conflict: row changed or deleted meanwhile
constexpr long SqlError = -2147217900;        // SQL the database refused (syntax, unknown name)
constexpr long ProviderError = -2147467259;   // any other failure reported by the database
} // namespace ErrorNumber

// One entry of a connection's error collection: what ADO's Error object carried.
struct ErrorEntry
{
    long Number = 0;
    QString Source;
    QString Description;
    QString SQLState;   // the ODBC state ("08001"), empty on SQLite
    long NativeError = 0;
};

// The error collection of a connection. Every failure of the connection or of a recordset on it
// clears the collection, adds its entries and then throws platform::Error with the first entry.
// After a failed Open the caller reads Count()/Item(0) for its message, then calls Clear().
class PLATFORM_ADO_EXPORT Errors
{
public:
    int Count() const { return int(m_entries.size()); }
    // Throws platform::Error 3265 for an index outside 0..Count()-1.
    const ErrorEntry &Item(int index) const;
    const ErrorEntry &operator[](int index) const { return Item(index); }
    void Clear() { m_entries.clear(); }

    void append(const ErrorEntry &entry) { m_entries.append(entry); }
    QList<ErrorEntry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<ErrorEntry>::const_iterator end() const { return m_entries.cend(); }

private:
    QList<ErrorEntry> m_entries;
};

} // namespace ado
