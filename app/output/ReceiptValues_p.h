#pragma once

#include "common/FieldRoutines.h"

#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Variant.h>

#include <QString>

// How the receipt fills read a row: every column null-safe (a Null number is 0, a Null text
// or date empty), dates and times in the receipts' fixed forms whatever the locale.
namespace ReceiptValues {

inline ado::Variant value(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column)));
}

inline QString text(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(value(rs, column));
}

inline Currency money(const ado::Recordset &rs, const char *column)
{
    return value(rs, column).toCurrency();
}

// A value that holds no date: Null, Empty or a blank text.
inline bool noDate(const ado::Variant &v)
{
    return v.isNull() || v.isEmpty() || (v.type() == ado::VarType::String && v.toString().trimmed().isEmpty());
}

// "dd.mm.yyyy"; empty for no date.
inline QString DateText(const ado::Variant &v)
{
    return noDate(v) ? QString() : GermanFormat::formatDate(v.toDate());
}

// "hh:mm:ss" of a time value or a time text; empty for none.
inline QString TimeText(const ado::Variant &v)
{
    return noDate(v) ? QString() : GermanFormat::formatTime(v.toTime());
}

} // namespace ReceiptValues
