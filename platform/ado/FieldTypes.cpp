/*
 * Translates between database cells and Variants, steered by the ADO type code of a column. The
 * code comes from a declared type name or an ODBC type number. Reading goes from an encoded or
 * decoded cell through one helper per storage kind (text, whole number, real, money) and is
 * lenient: what does not fit the column comes back in a wider or plainer form. Writing through
 * cellForColumn is strict and throws 6 or 3421 instead. Parameters have no column type, so their
 * cell follows from the Variant's own type. The functions share no mutable state.
 */
#include "FieldTypes.h"

#include "AdoConstants.h"
#include "Error.h"
#include "Errors.h"
#include "GermanFormat.h"
#include "VariantText.h"

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace ado::detail {

namespace {

struct TypeName
{
    const char *name;
    int type;
};

// Declared type names, upper case, without size.
constexpr TypeName DeclaredTypes[] = {
    {"COUNTER", adInteger},       {"AUTOINCREMENT", adInteger}, {"IDENTITY", adInteger},
    {"LONG", adInteger},          {"INT", adInteger},           {"INTEGER", adInteger},
    {"INTEGER4", adInteger},      {"LONG INTEGER", adInteger},  {"MEDIUMINT", adInteger},
    {"SHORT", adSmallInt},        {"SMALLINT", adSmallInt},     {"INTEGER2", adSmallInt},
    {"BYTE", adUnsignedTinyInt},  {"TINYINT", adUnsignedTinyInt}, {"INTEGER1", adUnsignedTinyInt},
    {"BIGINT", adBigInt},         {"INTEGER8", adBigInt},
    {"SINGLE", adSingle},         {"REAL", adSingle},           {"FLOAT4", adSingle},
    {"DOUBLE", adDouble},         {"FLOAT", adDouble},          {"FLOAT8", adDouble},
    {"DOUBLE PRECISION", adDouble}, {"NUMBER", adDouble},
    {"CURRENCY", adCurrency},     {"MONEY", adCurrency},        {"SMALLMONEY", adCurrency},
    {"DECIMAL", adNumeric},       {"NUMERIC", adNumeric},       {"DEC", adNumeric},
    {"BIT", adBoolean},           {"YESNO", adBoolean},         {"BOOLEAN", adBoolean},
    {"LOGICAL", adBoolean},
    {"DATETIME", adDate},         {"DATE", adDate},             {"TIME", adDate},
    {"TIMESTAMP", adDate},        {"SMALLDATETIME", adDate},    {"DATETIME2", adDate},
    {"VARCHAR", adVarWChar},      {"TEXT", adVarWChar},         {"CHAR", adVarWChar},
    {"NVARCHAR", adVarWChar},     {"NCHAR", adVarWChar},        {"CHARACTER", adVarWChar},
    {"CHARACTER VARYING", adVarWChar}, {"STRING", adVarWChar},  {"ALPHANUMERIC", adVarWChar},
    {"MEMO", adLongVarWChar},     {"LONGTEXT", adLongVarWChar}, {"LONGCHAR", adLongVarWChar},
    {"NOTE", adLongVarWChar},     {"NTEXT", adLongVarWChar},    {"CLOB", adLongVarWChar},
    {"GUID", adGUID},             {"UNIQUEIDENTIFIER", adGUID},
    {"BINARY", adBinary},         {"VARBINARY", adVarBinary},   {"LONGBINARY", adLongVarBinary},
    {"OLEOBJECT", adLongVarBinary}, {"IMAGE", adLongVarBinary}, {"BLOB", adLongVarBinary},
};

[[noreturn]] void throwConversion(const Variant &value)
{
    // Stays empty when the value cannot even be written as text; the caller must still get 3421
    // and not the error raised by toString().
    QString shown;
    try {
        shown = value.toString();
    } catch (const platform::Error &) {
    }
    throw platform::Error(ErrorNumber::ConversionError, QStringLiteral("ADODB.Field"),
                          QStringLiteral("Datentypkonvertierungsfehler: der Wert '%1' passt nicht zum Typ des Feldes.")
                              .arg(shown));
}

[[noreturn]] void throwRange(qint64 value)
{
    throw platform::Error(ErrorNumber::Overflow, QStringLiteral("ADODB.Field"),
                          QStringLiteral("Überlauf: der Wert %1 liegt außerhalb des Wertebereichs des Feldes.").arg(value));
}

// Guards writing only; reading widens instead. 40000 for adSmallInt exceeds 32767 and throws 6.
// adBigInt needs no case, because every qint64 fits it.
void checkRange(qint64 v, int type)
{
    switch (type) {
    case adSmallInt:
        if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
            throwRange(v);
        break;
    case adInteger:
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            throwRange(v);
        break;
    case adUnsignedTinyInt:
        if (v < 0 || v > 255)
            throwRange(v);
        break;
    case adTinyInt:
        if (v < -128 || v > 127)
            throwRange(v);
        break;
    default:
        break;
    }
}

// Both one-byte types map to Byte, which wholeValue accepts only for 0 to 255, so a -5 in an
// adTinyInt column is read as a LongLong.
VarType wholeKind(int type)
{
    switch (type) {
    case adSmallInt:
        return VarType::Integer;
    case adTinyInt:
    case adUnsignedTinyInt:
        return VarType::Byte;
    case adBigInt:
        return VarType::LongLong;
    default:
        return VarType::Long;
    }
}

// Picks the narrowest Variant kind the column type allows, then tests the value against that kind.
// In an adUnsignedTinyInt column 200 becomes a Byte, while 300 fails the test and is returned as
// LongLong 300.
Variant wholeValue(qint64 v, int type)
{
    const VarType kind = wholeKind(type);
    switch (kind) {
    case VarType::Byte:
        if (v >= 0 && v <= 255)
            return Variant::whole(v, kind);
        break;
    case VarType::Integer:
        if (v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max())
            return Variant::whole(v, kind);
        break;
    case VarType::Long:
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return Variant::whole(v, kind);
        break;
    default:
        break;
    }
    // A value stored by someone else beyond the declared range still reads.
    return Variant::whole(v, VarType::LongLong);
}

// Date text that does not parse is returned as plain text, so a caller reading a date column must
// be ready for a String. A Boolean column recognises just the exact texts -1, 1 and 0; anything
// else also stays text.
Variant textValue(const char *data, size_t size, int type)
{
    const QString text = QString::fromUtf8(data, qsizetype(size));
    if (isDateType(type)) {
        if (auto date = Internal::parseStoredDate(text))
            return Variant(*date);
        return Variant(text);
    }
    if (type == adBoolean) {
        if (text == u"-1" || text == u"1")
            return Variant(true);
        if (text == u"0")
            return Variant(false);
    }
    return Variant(text);
}

// The column type decides what the stored integer means: 5 reads as the text "5" in a text column,
// True in a Boolean one, 5.0 in a Double one, and a day serial in a date column. The text test
// comes first because isTextType covers several codes at once.
Variant intValue(qint64 v, int type)
{
    if (isTextType(type))
        return Variant(GermanFormat::CStr(v));
    switch (type) {
    case adBoolean:
        return Variant(v != 0);
    case adDouble:
    case adSingle:
    case adNumeric:
    case adDecimal:
        return Variant(double(v));
    case adCurrency:
        return Variant(Currency::fromWhole(v));
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
        return Variant(Internal::dateFromSerial(double(v)));
    default:
        return wholeValue(v, type);
    }
}

// Counterpart of intValue for cells stored as floating point. Infinite or fractional values in
// whole-number columns are kept as Double, so reading loses nothing.
Variant realValue(double v, int type)
{
    if (isTextType(type))
        return Variant(GermanFormat::CStr(v));
    switch (type) {
    case adBoolean:
        return Variant(v != 0.0);
    case adCurrency:
        // Ties at the fourth decimal go to the even digit: 0.03125 becomes 0.0312.
        return Variant(Currency::fromDouble(v, RoundingMode::HalfEven));
    case adInteger:
    case adSmallInt:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBigInt:
        // Below 9.0e15, just under 2^53, a double holds whole numbers exactly, so the cast cannot
        // change the value. 3.0 in an adInteger column becomes Long 3; 3.5 stays a Double.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
            return wholeValue(qint64(v), type);
        return Variant(v);
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
        return Variant(Internal::dateFromSerial(v));
    default:
        return Variant(v);
    }
}

// raw is the amount multiplied by Currency::Scale. adEmpty, a column without a declared type,
// keeps the Currency so that no decimals pass through a double.
Variant moneyValue(qint64 raw, int type)
{
    const Currency money = Currency::fromRaw(raw);
    switch (type) {
    case adDouble:
    case adSingle:
    case adNumeric:
    case adDecimal:
        return Variant(money.toDouble());
    case adCurrency:
    case adEmpty:
        return Variant(money);
    default:
        // Whole amounts take the integer path, so 12.00 in an adInteger column reads as Long 12;
        // 12.50 goes on as a real and stays 12.5.
        if (raw % Currency::Scale == 0)
            return intValue(raw / Currency::Scale, type);
        return realValue(money.toDouble(), type);
    }
}

QString upperTrimmed(QStringView text)
{
    return text.trimmed().toString().toUpper();
}

} // namespace

// Normalises the name, looks it up in the table and only then guesses from parts of it. For
// "varchar(50)" the name becomes VARCHAR and the size text 50, giving adVarWChar with size 50. The
// size is set to 0 first, so it is defined on every return path; a null pointer means the caller
// does not want it.
int adoTypeFromDeclared(QStringView declared, long *size)
{
    if (size)
        *size = 0;
    QString decl = upperTrimmed(declared);
    if (decl.isEmpty())
        return adEmpty;
    // "VARCHAR(50)", "DECIMAL(18, 4)", "FLOAT(53)": the size in brackets.
    QString sizeText;
    const qsizetype open = decl.indexOf(u'(');
    if (open >= 0) {
        // Without a closing bracket the length is -1, which makes mid() take everything up to the
        // end.
        const qsizetype close = decl.indexOf(u')', open);
        sizeText = decl.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
        decl = decl.left(open).trimmed();
    }
    decl = decl.simplified();
    // "INT NOT NULL"-like remnants are not part of a declared type in SQLite, but "UNSIGNED BIG INT" is.
    if (decl.startsWith(u"UNSIGNED "))
        decl = decl.mid(9);
    // Must follow the removal of UNSIGNED: "UNSIGNED BIG INT" becomes "BIG INT" and then BIGINT,
    // which the table knows. Otherwise the INT rule below would report adInteger.
    if (decl == u"BIG INT")
        decl = QStringLiteral("BIGINT");
    for (const TypeName &t : DeclaredTypes) {
        if (decl == QLatin1String(t.name)) {
            int type = t.type;
            if (type == adVarWChar) {
                // VARCHAR(MAX) has no fixed limit, so it counts as a long type and its size stays
                // 0.
                if (sizeText == u"MAX")
                    return adLongVarWChar;
                bool ok = false;
                const long n = sizeText.toLong(&ok);
                // A text type without a readable number in brackets is given 255, so a bare TEXT
                // reports 255 and VARCHAR(50) reports 50.
                if (size)
                    *size = ok ? n : 255;
            }
            return type;
        }
    }
    // Anything else by SQLite's affinity rules.
    if (decl.contains(u"INT"))
        return adInteger;
    // The order of these tests matters, as in SQLite: INT wins over the rest, so a name holding
    // both INT and CHAR is an integer.
    if (decl.contains(u"CHAR") || decl.contains(u"CLOB") || decl.contains(u"TEXT"))
        return adLongVarWChar;
    if (decl.contains(u"BLOB"))
        return adLongVarBinary;
    if (decl.contains(u"REAL") || decl.contains(u"FLOA") || decl.contains(u"DOUB"))
        return adDouble;
    return adNumeric;
}

// The type number alone cannot tell money from other decimals, so the driver's type name is tested
// first; "smallmoney" also contains MONEY. Unknown numbers are treated as Unicode text.
int adoTypeFromOdbc(int sqlType, QStringView typeName)
{
    const QString name = upperTrimmed(typeName);
    if (name.contains(u"MONEY"))
        return adCurrency;
    switch (sqlType) {
    case SQL_INTEGER:
        return adInteger;
    case SQL_SMALLINT:
        return adSmallInt;
    // SQL Server's tinyint runs from 0 to 255, hence the unsigned code.
    case SQL_TINYINT:
        return adUnsignedTinyInt;
    case SQL_BIGINT:
        return adBigInt;
    case SQL_REAL:
        return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return adDouble;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return adNumeric;
    case SQL_BIT:
        return adBoolean;
    // Date, time and timestamp each have an ODBC 3 and an older ODBC 2 number; both are accepted.
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return adDBTimeStamp;
    case SQL_CHAR:
        return adChar;
    case SQL_VARCHAR:
        return adVarChar;
    case SQL_LONGVARCHAR:
        return adLongVarChar;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return adVarWChar;
    case SQL_WLONGVARCHAR:
        return adLongVarWChar;
    case SQL_GUID:
        return adGUID;
    case SQL_BINARY:
        return adBinary;
    case SQL_VARBINARY:
        return adVarBinary;
    case SQL_LONGVARBINARY:
        return adLongVarBinary;
    default:
        return adVarWChar;
    }
}

bool isWholeNumberType(int type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBigInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adUnsignedBigInt:
        return true;
    default:
        return false;
    }
}

// GUID columns count as text, so a number found in one is turned into text on reading.
bool isTextType(int type)
{
    switch (type) {
    case adVarWChar:
    case adLongVarWChar:
    case adVarChar:
    case adLongVarChar:
    case adChar:
    case adBSTR:
    case adGUID:
        return true;
    default:
        return false;
    }
}

bool isLongType(int type)
{
    return type == adLongVarWChar || type == adLongVarChar || type == adLongVarBinary;
}

bool isDateType(int type)
{
    return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp;
}

// Reads the cell's tag byte first. Text takes a short cut past RowCodec::decode; the other kinds
// are decoded into a Cell and share valueFromCell.
Variant valueFromEncoded(const char *p, int type)
{
    switch (quint8(*p)) {
    case RowEncoder::TagNull:
        return Variant::null();
    case RowEncoder::TagText: {
        // Decoded in place: no intermediate copy of the bytes.
        size_t size = 0;
        int shift = 0;
        const char *q = p + 1;
        for (;;) {
            // The length is stored in groups of seven bits, lowest first, with the top bit set
            // while more follow. Bytes C8 01 give 72 + (1 << 7) = 200. When the loop ends, q
            // stands on the first text byte.
            const quint8 b = quint8(*q++);
            size |= size_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
            shift += 7;
        }
        return textValue(q, size, type);
    }
    default:
        return valueFromCell(RowCodec::decode(p), type);
    }
}

Variant valueFromCell(const Cell &cell, int type)
{
    switch (cell.kind) {
    case Cell::Null:
        return Variant::null();
    case Cell::Int:
        return intValue(cell.i, type);
    case Cell::Double:
        return realValue(cell.d, type);
    case Cell::Money:
        return moneyValue(cell.i, type);
    case Cell::Text:
    case Cell::Timestamp:
        return textValue(cell.bytes.constData(), size_t(cell.bytes.size()), type);
    // The column type plays no part here: the bytes are read as UTF-8, matching how cellForColumn
    // stores a String in a binary column.
    case Cell::Blob:
        return Variant(QString::fromUtf8(cell.bytes));
    }
    return Variant::null();
}

Cell cellForColumn(const Variant &value, int type, Target target)
{
    // Handled before the type switch, so Null and Empty never reach a conversion that might throw.
    // Whether the column allows Null is not decided here.
    if (value.isNull() || value.isEmpty())
        return Cell();
    try {
        switch (type) {
        case adBoolean: {
            const bool truth = value.toBool();
            // Bit columns on ODBC take 1, while SQLite columns hold Jet's -1, the same value
            // setParameterCell binds for True.
            return Cell::integer(truth ? (target == Target::Odbc ? 1 : -1) : 0);
        }
        case adSmallInt:
        case adInteger:
        case adTinyInt:
        case adUnsignedTinyInt:
        case adBigInt:
        case adUnsignedSmallInt:
        case adUnsignedInt:
        case adUnsignedBigInt: {
            qint64 v = 0;
            if (value.type() == VarType::Double) {
                const double d = value.toDouble();
                // The bound lies just under the qint64 limit of about 9.22e18 and is tested before
                // converting, since a double beyond the limit has no valid integer result. NaN is
                // caught too and reported with the lowest value.
                if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
                    throwRange(qint64(d > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min()));
                v = value.toLongLong();
            } else {
                v = value.toLongLong();
            }
            checkRange(v, type);
            return Cell::integer(v);
        }
        case adSingle:
        case adDouble:
        case adNumeric:
        case adDecimal:
            return Cell::real(value.toDouble());
        case adCurrency: {
            const Currency money = value.toCurrency();
            // ODBC gets the scaled integer, so the four decimals stay exact. For SQLite 12.00 is
            // stored as integer 12 and 12.50 as real 12.5; moneyless cells like these become
            // Currency again through intValue and realValue.
            if (target == Target::Odbc)
                return Cell::money(money.raw());
            if (money.raw() % Currency::Scale == 0)
                return Cell::integer(money.raw() / Currency::Scale);
            return Cell::real(money.toDouble());
        }
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp:
            if (target == Target::Odbc) {
                if (value.type() == VarType::String)
                    return Cell::text(value.toString());
                return Cell::timestamp(Internal::storedDateText(value.toLocalDateTime()));
            }
            return Cell::text(Internal::storedDateText(value.toLocalDateTime()));
        case adBinary:
        case adVarBinary:
        case adLongVarBinary:
            if (value.type() == VarType::String) {
                Cell c;
                c.kind = Cell::Blob;
                c.bytes = value.toString().toUtf8();
                return c;
            }
            return Cell::text(value.toString());
        case adEmpty:
            return parameterCell(value);
        default:
            return Cell::text(value.toString());
        }
    } catch (const platform::Error &e) {
        // Range errors thrown inside the try block must keep number 6; every other platform error
        // from a conversion is reported as 3421 with the value shown.
        if (e.number() == ErrorNumber::Overflow)
            throw;
        throwConversion(value);
    }
}

Cell parameterCell(const Variant &value)
{
    Cell cell;
    setParameterCell(cell, value);
    return cell;
}

// Writes the kind and the one member that belongs to it. The other members keep what an earlier
// value left there, so a reader of the cell must go by kind first.
void setParameterCell(Cell &cell, const Variant &value)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        cell.kind = Cell::Null;
        return;
    case VarType::Boolean:
        cell.kind = Cell::Int;
        // True has to be -1 to compare equal to the Booleans cellForColumn stores in SQLite.
        cell.i = value.toBool() ? -1 : 0;
        return;
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
        cell.kind = Cell::Int;
        cell.i = value.toLongLong();
        return;
    case VarType::Double:
        cell.kind = Cell::Double;
        cell.d = value.toDouble();
        return;
    case VarType::Currency: {
        const Currency money = value.toCurrency();
        if (money.raw() % Currency::Scale == 0) {
            cell.kind = Cell::Int;
            cell.i = money.raw() / Currency::Scale;
        } else {
            cell.kind = Cell::Double;
            cell.d = money.toDouble();
        }
        return;
    }
    case VarType::Date:
        // Uses the same text form as stored dates, so a comparison in SQL sees matching strings.
        cell.setText(Internal::storedDateText(value.toLocalDateTime()));
        return;
    case VarType::String:
        cell.setText(value.toString());
        return;
    }
    cell.kind = Cell::Null;
}

} // namespace ado::detail
