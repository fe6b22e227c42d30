#pragma once

#include "RowStore.h"
#include "Variant.h"

#include <QStringView>

namespace ado::detail {

// ADO type code of a declared column type (Jet names as the SQLite schema keeps them, or T-SQL
// names); `size` receives the declared text size. An empty declaration (a computed column)
// gives adEmpty: the caller derives the type from the values.
int adoTypeFromDeclared(QStringView declared, long *size = nullptr);

// ADO type code of an ODBC column (SQL type number and the driver's type name).
int adoTypeFromOdbc(int sqlType, QStringView typeName);

bool isWholeNumberType(int type);
bool isTextType(int type);
bool isLongType(int type);    // MEMO, long binary: not compared by the optimistic check
bool isDateType(int type);

// The value of an encoded cell (RowCodec) as a column of the given ADO type reads it:
// -1/0 of a BIT column is a Boolean, the text of a DATETIME column a date, a CURRENCY number a
// Currency rounded to four decimals. Values that do not fit their column come as they are.
Variant valueFromEncoded(const char *cell, int type);
Variant valueFromCell(const Cell &cell, int type);

// Converts a value for storing in a column of the given type, with German rules for text:
// Booleans become -1/0 (any non-zero is -1; on ODBC bit columns 1/0), dates the stored ISO form,
// Currency is rounded to four decimals. Null and Empty become Null. Throws platform::Error 3421
// when the value does not convert and 6 when a whole number does not fit the column.
// On ODBC text goes into date columns unchanged (the server reads it in its date order).
enum class Target { Sqlite, Odbc };
Cell cellForColumn(const Variant &value, int type, Target target);

// A "?" parameter as bound to SQLite: Boolean True is -1, dates the stored ISO form.
Cell parameterCell(const Variant &value);
// The same into a cell that may hold a text already: its buffer is written again.
void setParameterCell(Cell &cell, const Variant &value);

} // namespace ado::detail
