/*
 * Reads a column in two guarded steps: first the value and then, only when that gave nothing
 * usable, the column's type, which picks the replacement. The pointer form settles the missing
 * field itself and hands the rest to the reference form.
 */
#include "FeldWert.h"

#include <AdoConstants.h>
#include <Field.h>

#include <optional>

namespace VyxRegeln {

namespace {

bool isNumericOrBoolean(int type)
{
    switch (type) {
    case ado::adTinyInt:
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adBigInt:
    case ado::adUnsignedTinyInt:
    case ado::adUnsignedSmallInt:
    case ado::adUnsignedInt:
    case ado::adUnsignedBigInt:
    case ado::adSingle:
    case ado::adDouble:
    case ado::adCurrency:
    case ado::adDecimal:
    case ado::adNumeric:
    case ado::adBoolean:
        return true;
    default:
        return false;
    }
}

} // namespace

ado::Variant GetFieldValue(const ado::Field &field)
{
    std::optional<ado::Variant> value;
    try {
        value = field.Value();
    } catch (...) {
        // A row deleted meanwhile: the field counts as Null.
    }
    if (value && !value->isNull())
        return *value;
    try {
        return isNumericOrBoolean(field.Type()) ? ado::Variant(0) : ado::Variant(QString());
    } catch (...) {
        // If the type cannot be read either, the answer is the number 0, even for a text column.
        return ado::Variant(0);
    }
}

ado::Variant GetFieldValue(const ado::Field *field)
{
    if (!field)
        return ado::Variant(0);
    return GetFieldValue(*field);
}

} // namespace VyxRegeln
