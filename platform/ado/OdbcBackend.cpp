/*
 * Runs SQL over an ODBC connection and turns what comes back into the layer's own columns, encoded
 * rows and error entries. Binder carries the parameters, a statement handle lives for one call,
 * and fetchResult copies the whole result before that handle is freed. run can then tie result
 * columns to base tables and their primary keys, the form in which updateRow, deleteRow and
 * insertRow address a row. open comes first: it finds out whether the server is SQL Server, which
 * steers quoting, date order, savepoints, snapshots and identities. Transactions go by level: 1 is
 * the real one, higher ones are savepoints.
 */
#include "OdbcBackend.h"

#include "AdoConstants.h"
#include "Error.h"
#include "SqlText.h"
#include "StatementProbe.h"
#include "VariantText.h"


#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <deque>

namespace ado::detail {

namespace {

const QString &source()
{
    static const QString s = QStringLiteral("ODBC");
    return s;
}

// Text crosses the driver manager as UTF-8 through the narrow functions: the SQLite driver has
// no wide ones, and FreeTDS is told to use UTF-8 for its client side.
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// ODBC declares its text inputs non-const, so this takes a modifiable array; the reference also
// keeps a temporary from being passed. The pointer holds while the array lives unchanged, which is
// why callers keep the text in a local until the call is done.
SQLCHAR *sqlChars(QByteArray &bytes)
{
    return reinterpret_cast<SQLCHAR *>(bytes.data());
}

// Collects the handle's records, numbered from 1, until the driver has no further one; the list is
// empty when there is none. The records belong to the last call on the handle, so this must run
// before the next call on it and before it is freed.
QList<ErrorEntry> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QList<ErrorEntry> entries;
    for (SQLSMALLINT record = 1;; ++record) {
        // Five characters of state and the closing zero.
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        // A message longer than the buffer comes back cut with SQL_SUCCESS_WITH_INFO, which
        // SQL_SUCCEEDED lets pass, so a long text does not end the loop.
        const SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof(message), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        ErrorEntry e;
        e.SQLState = QString::fromLatin1(reinterpret_cast<const char *>(state));
        e.NativeError = native;
        e.Description = QString::fromUtf8(reinterpret_cast<const char *>(message));
        e.Source = source();
        const QString lower = e.Description.toLower();
        // SQL Server's numbers first, then the standard states.
        switch (native) {
        case 2601:
        case 2627:
            e.Number = ErrorNumber::DuplicateKey;
            break;
        case 515:
            e.Number = ErrorNumber::RequiredNull;
            break;
        case 547:
            e.Number = ErrorNumber::ForeignKey;
            break;
        case 8152:
        case 2628:
            e.Number = ErrorNumber::FieldTooSmall;
            break;
        case 241:
        case 242:
        case 245:
        case 8114:
            e.Number = ErrorNumber::ConversionError;
            break;
        default:
            // No known number: the state decides. Class 23 is a broken constraint without saying
            // which, so the message has to tell; with neither "null" nor "foreign" in it the entry
            // counts as a duplicate key.
            if (e.SQLState.startsWith(u"23")) {
                if (lower.contains(u"null"))
                    e.Number = ErrorNumber::RequiredNull;
                else if (lower.contains(u"foreign"))
                    e.Number = ErrorNumber::ForeignKey;
                else
                    e.Number = ErrorNumber::DuplicateKey;
            } else if (e.SQLState.startsWith(u"42") || e.SQLState == u"37000") {
                e.Number = ErrorNumber::SqlError;
            } else if (e.SQLState == u"22001") {
                // Must be asked before class 22 as a whole, which would take 22001 for a
                // conversion error.
                e.Number = ErrorNumber::FieldTooSmall;
            } else if (e.SQLState.startsWith(u"22") || e.SQLState == u"07006") {
                e.Number = ErrorNumber::ConversionError;
            } else if (e.SQLState == u"HYT00" || e.SQLState == u"40001") {
                e.Number = ErrorNumber::Locked;
            } else if (lower.contains(u"unique constraint") || lower.contains(u"duplicate")) {
                // Reached by states that say nothing exact, such as HY000: the wording of the
                // message is all that is left to go by.
                e.Number = ErrorNumber::DuplicateKey;
            } else if (lower.contains(u"not null constraint")) {
                e.Number = ErrorNumber::RequiredNull;
            } else {
                e.Number = ErrorNumber::ProviderError;
            }
        }
        entries.append(e);
    }
    return entries;
}

// Parameters and cells bound to a statement; the buffers live until it has run.
struct Binder
{
    // The defaults describe a NULL or a text; each add function changes what its type needs. cType
    // tells bind which member holds the value.
    struct Slot
    {
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN size = 1;
        SQLSMALLINT digits = 0;
        // Read by the driver at execution, like the value itself: a byte count for text and blobs,
        // SQL_NULL_DATA for NULL, left 0 for fixed-size types.
        SQLLEN indicator = 0;
        qint64 whole = 0;
        double real = 0.0;
        unsigned char bit = 0;
        SQL_TIMESTAMP_STRUCT stamp{};
        SQL_DATE_STRUCT day{};
        QByteArray bytes;
    };
    // A deque, because bind hands out addresses of members: emplace_back leaves existing elements
    // where they are, while a vector could move them.
    std::deque<Slot> items;
    // A day alone (a date at midnight) goes as a date rather than a timestamp: for drivers of
    // databases that keep dates as text in the stored forms (SQLite's), where a day is
    // "YYYY-MM-DD" and a timestamp parameter would not compare equal to it.
    bool daysAsDates = false;

    void addText(const QByteArray &text)
    {
        Slot &s = items.emplace_back();
        s.bytes = text;
        s.indicator = SQLLEN(text.size());
        // Drivers may refuse a declared size of 0, so an empty text goes as size 1 with indicator
        // 0, which keeps it an empty text and not NULL. Sizes count UTF-8 bytes: "ß" is 2.
        s.size = SQLULEN(qMax<qsizetype>(text.size(), 1));
        // 8000 bytes is the most a plain varchar(n) takes on SQL Server; longer text goes as a
        // long one.
        s.sqlType = text.size() > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
    }
    void addNull()
    {
        Slot &s = items.emplace_back();
        s.indicator = SQL_NULL_DATA;
    }
    void addWhole(qint64 v)
    {
        Slot &s = items.emplace_back();
        s.cType = SQL_C_SBIGINT;
        // The smaller of the two types that fits: 2147483647 goes as INTEGER with 10 digits,
        // 2147483648 as BIGINT with 19.
        s.sqlType = (v >= -2147483648LL && v <= 2147483647LL) ? SQL_INTEGER : SQL_BIGINT;
        s.whole = v;
        s.size = s.sqlType == SQL_INTEGER ? 10 : 19;
    }
    void addReal(double v)
    {
        Slot &s = items.emplace_back();
        s.cType = SQL_C_DOUBLE;
        s.sqlType = SQL_DOUBLE;
        s.real = v;
        s.size = 15;
    }
    void addBit(bool v)
    {
        Slot &s = items.emplace_back();
        s.cType = SQL_C_BIT;
        s.sqlType = SQL_BIT;
        s.bit = v ? 1 : 0;
        s.size = 1;
    }
    // Money is a count of ten-thousandths and goes out as decimal text, so no binary fraction
    // touches it: 123456 becomes "12.3456".
    void addMoney(qint64 raw)
    {
        Slot &s = items.emplace_back();
        const qint64 whole = raw / Currency::Scale;
        qint64 fraction = raw % Currency::Scale;
        if (fraction < 0)
            fraction = -fraction;
        // Division cuts toward zero, so between -1 and 0 the whole part loses the sign and it is
        // put back: -5000 gives whole 0 and fraction 5000, sent as "-0.5000". The padding keeps
        // leading zeros: 12 becomes "0.0012".
        s.bytes = (raw < 0 && whole == 0 ? QByteArray("-") : QByteArray()) + QByteArray::number(whole) + '.'
            + QByteArray::number(fraction).rightJustified(4, '0');
        s.indicator = SQLLEN(s.bytes.size());
        s.sqlType = SQL_DECIMAL;
        s.size = 19;
        s.digits = 4;
    }
    // Carries whole seconds: the fraction of the stamp stays 0, and 19 is the length of
    // "YYYY-MM-DD hh:mm:ss".
    void addTimestamp(const LocalDateTime &v)
    {
        Slot &s = items.emplace_back();
        s.cType = SQL_C_TYPE_TIMESTAMP;
        s.sqlType = SQL_TYPE_TIMESTAMP;
        s.stamp.year = SQLSMALLINT(v.date.year());
        s.stamp.month = SQLUSMALLINT(v.date.month());
        s.stamp.day = SQLUSMALLINT(v.date.day());
        s.stamp.hour = SQLUSMALLINT(v.time.hour());
        s.stamp.minute = SQLUSMALLINT(v.time.minute());
        s.stamp.second = SQLUSMALLINT(v.time.second());
        s.size = 19;
    }
    void addDay(const QDate &v)
    {
        Slot &s = items.emplace_back();
        s.cType = SQL_C_TYPE_DATE;
        s.sqlType = SQL_TYPE_DATE;
        s.day.year = SQLSMALLINT(v.year());
        s.day.month = SQLUSMALLINT(v.month());
        s.day.day = SQLUSMALLINT(v.day());
        s.size = 10;
    }
    void addDate(const LocalDateTime &v)
    {
        // 1899-12-30 is the zero day of automation dates, the one a bare time of day carries.
        // Midnight on it is therefore taken as a time and goes as a timestamp.
        if (daysAsDates && v.time == QTime(0, 0) && v.date != QDate(1899, 12, 30))
            addDay(v.date);
        else
            addTimestamp(v);
    }
    void addBlob(const QByteArray &data)
    {
        Slot &s = items.emplace_back();
        s.cType = SQL_C_BINARY;
        s.sqlType = SQL_LONGVARBINARY;
        s.bytes = data;
        s.indicator = SQLLEN(data.size());
        s.size = SQLULEN(qMax<qsizetype>(data.size(), 1));
    }

    // Empty and Null both arrive as SQL NULL. The order of the calls must be that of the
    // placeholders, since bind numbers the slots as they stand.
    void add(const Variant &v)
    {
        switch (v.type()) {
        case VarType::Empty:
        case VarType::Null:
            addNull();
            break;
        case VarType::Boolean:
            addBit(v.toBool());
            break;
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        case VarType::Byte:
            addWhole(v.toLongLong());
            break;
        case VarType::Double:
            addReal(v.toDouble());
            break;
        case VarType::Currency:
            addMoney(v.toCurrency().raw());
            break;
        case VarType::Date:
            addDate(v.toLocalDateTime());
            break;
        case VarType::String:
            addText(utf8(v.toString()));
            break;
        }
    }

    void add(const Cell &c)
    {
        switch (c.kind) {
        case Cell::Null:
            addNull();
            break;
        case Cell::Int:
            addWhole(c.i);
            break;
        case Cell::Double:
            addReal(c.d);
            break;
        case Cell::Money:
            addMoney(c.i);
            break;
        case Cell::Text:
            addText(c.bytes);
            break;
        case Cell::Timestamp:
            // Text that does not parse as a stored date is sent as it stands and left to the
            // server to judge.
            if (const auto date = Internal::parseStoredDate(QString::fromUtf8(c.bytes)))
                addTimestamp(*date);
            else
                addText(c.bytes);
            break;
        case Cell::Blob:
            addBlob(c.bytes);
            break;
        }
    }

    // Binds the slots to the markers from 1 on and stops at the first refusal. The driver keeps
    // the addresses and reads them at execution, so the Binder must outlive SQLExecute and must
    // not change in between.
    SQLRETURN bind(SQLHSTMT stmt)
    {
        SQLUSMALLINT index = 1;
        for (Slot &s : items) {
            SQLPOINTER value = nullptr;
            SQLLEN bufferLength = 0;
            switch (s.cType) {
            case SQL_C_SBIGINT:
                value = &s.whole;
                break;
            case SQL_C_DOUBLE:
                value = &s.real;
                break;
            case SQL_C_BIT:
                value = &s.bit;
                break;
            case SQL_C_TYPE_TIMESTAMP:
                value = &s.stamp;
                break;
            case SQL_C_TYPE_DATE:
                value = &s.day;
                break;
            default:
                // Text, money, blobs and NULL; for NULL the indicator decides and the buffer does
                // not matter.
                value = s.bytes.data();
                bufferLength = SQLLEN(s.bytes.size());
                break;
            }
            const SQLRETURN rc = SQLBindParameter(stmt, index++, SQL_PARAM_INPUT, s.cType, s.sqlType, s.size, s.digits,
                                                  value, bufferLength, &s.indicator);
            if (!SQL_SUCCEEDED(rc))
                return rc;
        }
        return SQL_SUCCESS;
    }
};

// Money as text ("-12.3456") to ten-thousandths, exactly.
std::optional<qint64> parseMoneyText(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The sign is taken off first and put back at the end, since a whole part of "-0" would lose
    // it: "-0.5" gives units 0, parts 5000 and raw -5000.
    const bool negative = t.startsWith('-');
    const QByteArray digits = negative || t.startsWith('+') ? t.mid(1) : t;
    const qsizetype dot = digits.indexOf('.');
    const QByteArray whole = dot < 0 ? digits : digits.left(dot);
    QByteArray fraction = dot < 0 ? QByteArray() : digits.mid(dot + 1);
    bool ok = true;
    // A missing whole part counts as 0, so ".5" is 5000. A part that is no number gives no result,
    // and fetchResult then keeps the value as text.
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Filled or cut to four digits: "5" becomes 5000, and "99999" becomes 9999 without rounding.
    fraction = fraction.left(4).leftJustified(4, '0');
    const qint64 parts = fraction.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const qint64 raw = units * Currency::Scale + parts;
    return negative ? -raw : raw;
}

} // namespace

// env and dbc are null whenever there is nothing to free, and connected says whether dbc also
// needs a disconnect; close relies on both.
class OdbcBackend::Private
{
public:
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    QString dbms;
    QChar quoteOpen = u'"';
    QChar quoteClose = u'"';
    DateSettings dates;
    // By lower-cased table name, filled by run as tables turn up. A table without a key, or one
    // whose key could not be read, is remembered as an empty list; entries last until close.
    QHash<QString, QStringList> primaryKeys;

    QString quote(const QString &name) const { return quoteName(name, quoteOpen, quoteClose); }
};

namespace {

// A statement handle freed when it goes out of scope.
class Statement
{
public:
    // A failed allocation leaves the null handle. ODBC calls on it return SQL_INVALID_HANDLE, so
    // the failure shows at the caller's first check instead of here.
    explicit Statement(SQLHDBC dbc)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt)))
            m_stmt = SQL_NULL_HSTMT;
    }
    ~Statement()
    {
        // Freeing the handle also closes its cursor and drops its bindings, which leaves the
        // connection free for the next statement.
        if (m_stmt != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    SQLHSTMT handle() const { return m_stmt; }

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

} // namespace

OdbcBackend::OdbcBackend(Errors &errors) : Backend(errors), d(std::make_unique<Private>()) {}

OdbcBackend::~OdbcBackend()
{
    close();
}

// Takes the letters d, m and y in the order they first appear: "dd.mm.yyyy" gives dmy,
// "yyyy-mm-dd" gives ymd. A format that lacks one of them falls back to dmy, so the statement
// names a full order.
QString OdbcBackend::dateFormatStatement(const DateSettings &settings)
{
    QString order;
    for (const QChar c : settings.datumFormat.toLower()) {
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    return QStringLiteral("SET DATEFORMAT ") + order;
}

void OdbcBackend::open(const ConnectionTarget &target, const DateSettings &settings)
{
    d->dates = settings;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d->env);
    // The version has to be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(d->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, d->env, &d->dbc);
    // In seconds; it has to be set ahead of the connect it limits.
    SQLSetConnectAttr(d->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    m_readOnly = target.readOnly;
    // For a driver the access mode is a hint it need not enforce; refuseWrite is what holds writes
    // back here.
    if (m_readOnly)
        SQLSetConnectAttr(d->dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    QString text = target.odbcString;
    // A connection string that names its own ClientCharset keeps it.
    if (target.sqlServerDriver && !text.contains(QLatin1String("ClientCharset"), Qt::CaseInsensitive))
        text += QStringLiteral("ClientCharset=UTF-8;");
    QByteArray bytes = utf8(text);
    SQLCHAR completed[1024] = {};
    SQLSMALLINT completedLength = 0;
    // SQL_DRIVER_NOPROMPT makes an incomplete string fail here instead of opening a dialog.
    const SQLRETURN rc = SQLDriverConnect(d->dbc, nullptr, sqlChars(bytes), SQLSMALLINT(bytes.size()), completed,
                                          sizeof(completed), &completedLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // Read before close frees the handle the records hang on.
        QList<ErrorEntry> entries = diagnostics(SQL_HANDLE_DBC, d->dbc);
        if (target.trusted) {
            ErrorEntry hint;
            hint.Number = ErrorNumber::ProviderError;
            hint.Source = source();
            hint.Description = QStringLiteral(
                "Die Anmeldung mit Windows-Authentifizierung (Trusted_Connection=Yes) ist gescheitert. Unter Linux "
                "braucht sie eine Kerberos-Anmeldung (kinit) und einen ODBC-Treiber mit Kerberos-Unterstützung; "
                "sonst bitte Benutzer und Kennwort des SQL Servers eintragen.");
            // In front, so that the readable cause comes ahead of the driver's own messages.
            entries.prepend(hint);
        }
        // A driver may fail without leaving a record; one entry is made up so that there is
        // something to report.
        if (entries.isEmpty()) {
            ErrorEntry e;
            e.Number = ErrorNumber::ProviderError;
            e.Source = source();
            e.Description = QStringLiteral("Die ODBC-Verbindung kann nicht hergestellt werden.");
            entries.append(e);
        }
        close();
        raise(m_errors, entries);
    }
    // Set before the first run, which refuses a connection not marked as connected.
    d->connected = true;
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLength = 0;
    SQLGetInfo(d->dbc, SQL_DBMS_NAME, name, sizeof(name), &nameLength);
    d->dbms = QString::fromUtf8(reinterpret_cast<const char *>(name));
    // Decided by what the server calls itself, not by the driver the target names.
    m_sqlServer = d->dbms.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive);
    if (m_sqlServer) {
        d->quoteOpen = u'[';
        d->quoteClose = u']';
        // The program writes dates into SQL text in the order of its date settings.
        QueryResult ignored;
        run(dateFormatStatement(d->dates), {}, false, ignored);
    } else {
        SQLCHAR quote[8] = {};
        SQLSMALLINT quoteLength = 0;
        // A blank as the answer means the server does not quote identifiers; the quote characters
        // set before then stay.
        if (SQL_SUCCEEDED(SQLGetInfo(d->dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof(quote), &quoteLength))
            && quote[0] != ' ' && quote[0] != 0) {
            d->quoteOpen = d->quoteClose = QChar::fromLatin1(char(quote[0]));
        }
    }
}

// May be called more than once and after a half-finished open, as each step looks at its own state
// first. ODBC asks for this order: disconnect, then the connection handle, then the environment it
// came from.
void OdbcBackend::close()
{
    if (d->connected) {
        SQLDisconnect(d->dbc);
        d->connected = false;
    }
    if (d->dbc != SQL_NULL_HDBC) {
        SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
        d->dbc = SQL_NULL_HDBC;
    }
    if (d->env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, d->env);
        d->env = SQL_NULL_HENV;
    }
    // Another database may be opened next, with other keys under the same table names.
    d->primaryKeys.clear();
}

void OdbcBackend::setDateSettings(const DateSettings &settings)
{
    d->dates = settings;
    // Without a connection there is nobody to tell; open sends the order of the settings it is
    // given.
    if (d->connected && m_sqlServer) {
        QueryResult ignored;
        run(dateFormatStatement(settings), {}, false, ignored);
    }
}

namespace {

// Reads the result of an executed statement into out.
void fetchResult(SQLHSTMT stmt, SQLSMALLINT columns, QueryResult &out)
{
    // Copies the whole result into out, so the statement can be freed afterwards. Failures leave
    // as a thrown list of entries, because no Errors is at hand here; the callers catch the list
    // and raise it.
    out.hasRows = true;
    auto described = std::make_shared<std::vector<ColumnInfo>>(size_t(columns));
    std::vector<ColumnInfo> &cols = *described;
    out.visibleCount = columns;
    out.tables.clear();
    out.rows.clear();
    // The driver's own type beside the mapped one: the date branch below needs it to tell a bare
    // time of day from a full date.
    std::vector<SQLSMALLINT> sqlTypes(static_cast<size_t>(columns));
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        ColumnInfo &col = cols[c - 1];
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        SQLDescribeCol(stmt, c, name, sizeof(name), &nameLength, &type, &size, &digits, &nullable);
        col.label = QString::fromUtf8(reinterpret_cast<const char *>(name));
        col.name = col.label;
        sqlTypes[c - 1] = type;
        // Optional facts: a driver that cannot name them yields an empty string, and run then
        // looks for the table itself.
        auto attribute = [&](SQLUSMALLINT field) {
            SQLCHAR text[256] = {};
            SQLSMALLINT length = 0;
            if (!SQL_SUCCEEDED(SQLColAttribute(stmt, c, field, text, sizeof(text), &length, nullptr)))
                return QString();
            return QString::fromUtf8(reinterpret_cast<const char *>(text));
        };
        col.declaredType = attribute(SQL_DESC_TYPE_NAME);
        col.baseTable = attribute(SQL_DESC_BASE_TABLE_NAME);
        col.baseColumn = attribute(SQL_DESC_BASE_COLUMN_NAME);
        // A driver may name the table but not the column; the label is then taken for the column's
        // name.
        if (col.baseColumn.isEmpty() && !col.baseTable.isEmpty())
            col.baseColumn = col.label;
        SQLLEN autoUnique = 0;
        if (SQL_SUCCEEDED(SQLColAttribute(stmt, c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique)))
            col.autoIncrement = autoUnique == SQL_TRUE;
        col.type = adoTypeFromOdbc(type, col.declaredType);
        // 8000 divides plain from long text: a varchar(50) gets definedSize 50, while size 0 (no
        // limit given) or one above 8000 marks the column as a long value.
        if (isTextType(col.type) && size > 0 && size < 8001)
            col.definedSize = long(size);
        col.longValue = isLongType(col.type) || (isTextType(col.type) && (size == 0 || size > 8000));
    }
    applyJetNames(cols);
    out.columns = described;
    RowEncoder encoder;
    QByteArray buffer;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw diagnostics(SQL_HANDLE_STMT, stmt);
        encoder.clear();
        // Read from left to right, since many drivers give SQLGetData no way back to an earlier
        // column.
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            const ColumnInfo &col = cols[c - 1];
            const SQLSMALLINT type = sqlTypes[c - 1];
            SQLLEN indicator = 0;
            if (isWholeNumberType(col.type) || col.type == adBoolean) {
                qint64 v = 0;
                if (!SQL_SUCCEEDED(SQLGetData(stmt, c, SQL_C_SBIGINT, &v, 0, &indicator)))
                    throw diagnostics(SQL_HANDLE_STMT, stmt);
                // A NULL leaves v at 0, so the indicator has to tell it from a real 0.
                if (indicator == SQL_NULL_DATA)
                    encoder.appendNull();
                else
                    encoder.appendInt(v);
            } else if (col.type == adDouble || col.type == adSingle || col.type == adNumeric || col.type == adDecimal) {
                double v = 0;
                if (!SQL_SUCCEEDED(SQLGetData(stmt, c, SQL_C_DOUBLE, &v, 0, &indicator)))
                    throw diagnostics(SQL_HANDLE_STMT, stmt);
                if (indicator == SQL_NULL_DATA)
                    encoder.appendNull();
                else
                    encoder.appendDouble(v);
            } else if (isDateType(col.type)) {
                SQL_TIMESTAMP_STRUCT ts{};
                if (!SQL_SUCCEEDED(SQLGetData(stmt, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof(ts), &indicator)))
                    throw diagnostics(SQL_HANDLE_STMT, stmt);
                if (indicator == SQL_NULL_DATA) {
                    encoder.appendNull();
                } else {
                    QDate day(ts.year, ts.month, ts.day);
                    // A bare time has no day of its own, and the conversion to a timestamp may
                    // supply today's. The zero day takes its place, so 14:30 is stored as 14:30 on
                    // 1899-12-30; a day that is no valid date is treated alike.
                    if (type == SQL_TYPE_TIME || type == SQL_TIME || !day.isValid() || ts.year == 0)
                        day = QDate(1899, 12, 30);
                    const QByteArray stored =
                        Internal::storedDateText(LocalDateTime{day, QTime(ts.hour, ts.minute, ts.second)}).toUtf8();
                    encoder.appendText(stored.constData(), size_t(stored.size()));
                }
            } else {
                const bool binary = col.type == adBinary || col.type == adVarBinary || col.type == adLongVarBinary;
                const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_CHAR;
                buffer.clear();
                char chunk[4096];
                bool isNull = false;
                // Long values arrive in pieces, SQL_SUCCESS marking the last one. A text of 5000
                // bytes comes as 4095 and then 905, a blob of that size as 4096 and 904.
                for (;;) {
                    const SQLRETURN r = SQLGetData(stmt, c, cType, chunk, sizeof(chunk), &indicator);
                    if (r == SQL_NO_DATA)
                        break;
                    if (!SQL_SUCCEEDED(r))
                        throw diagnostics(SQL_HANDLE_STMT, stmt);
                    if (indicator == SQL_NULL_DATA) {
                        isNull = true;
                        break;
                    }
                    // Text chunks end in a terminating zero that is not part of the value.
                    const qsizetype room = binary ? qsizetype(sizeof(chunk)) : qsizetype(sizeof(chunk)) - 1;
                    // The indicator counts what was left before this call, not what was delivered,
                    // so it is capped at the room in the chunk. SQL_NO_TOTAL means the driver does
                    // not know the rest, and the chunk is taken as full.
                    const qsizetype got = (indicator == SQL_NO_TOTAL || indicator > room) ? room : qsizetype(indicator);
                    buffer.append(chunk, got);
                    if (r == SQL_SUCCESS)
                        break;
                }
                if (isNull)
                    encoder.appendNull();
                else if (col.type == adCurrency) {
                    if (const auto raw = parseMoneyText(buffer))
                        encoder.appendMoney(*raw);
                    else
                        encoder.appendText(buffer.constData(), size_t(buffer.size()));
                } else if (binary)
                    encoder.appendBlob(buffer.constData(), size_t(buffer.size()));
                else
                    encoder.appendText(buffer.constData(), size_t(buffer.size()));
            }
        }
        out.rows.append(encoder);
    }
}

} // namespace

void OdbcBackend::refuseWrite(const QString &sql)
{
    // An empty text stands for the layer's own row changes, which count as writes without being
    // looked at. On a writable connection nothing is checked.
    if (m_readOnly && (sql.isEmpty() || !SqlText::onlyReads(sql)))
        raise(m_errors, ErrorNumber::ReadOnlyDatabase, source(),
              QStringLiteral("Die Datenbank ist nur zum Lesen geöffnet; die Anweisung würde sie ändern."));
}

void OdbcBackend::run(const QString &sql, const ParameterList &params, bool forUpdate, QueryResult &out)
{
    if (!d->connected)
        raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
    refuseWrite(sql);
    // Declared outside the statement's block, so the buffers still exist while a handle holds
    // their addresses.
    Binder binder;
    binder.daysAsDates = !m_sqlServer;
    for (const Variant &p : params)
        binder.add(p);
    // columns and rows are not touched here: after a statement without a result they are what out
    // held before, so hasRows must be asked first.
    out.hasRows = false;
    out.changes = 0;
    {
        // The inner block frees the handle, and with it the cursor, before the key lookups below
        // open statements of their own on this connection; a driver may allow one active result at
        // a time.
        Statement stmt(d->dbc);
        QByteArray text = utf8(sql);
        SQLRETURN rc;
        // Without parameters the text goes out directly. That matters for SET statements, whose
        // effect SQL Server can undo at the end of a prepared one.
        if (binder.items.empty()) {
            rc = SQLExecDirect(stmt.handle(), sqlChars(text), SQLINTEGER(text.size()));
        } else {
            rc = SQLPrepare(stmt.handle(), sqlChars(text), SQLINTEGER(text.size()));
            if (SQL_SUCCEEDED(rc))
                rc = binder.bind(stmt.handle());
            if (SQL_SUCCEEDED(rc))
                rc = SQLExecute(stmt.handle());
        }
        // SQL_NO_DATA is what an UPDATE or DELETE that met no row returns; it is no error.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            raise(m_errors, diagnostics(SQL_HANDLE_STMT, stmt.handle()));
        // A batch may first report row counts; the rows come with the first result that has columns.
        for (;;) {
            SQLSMALLINT columns = 0;
            SQLNumResultCols(stmt.handle(), &columns);
            if (columns > 0) {
                try {
                    fetchResult(stmt.handle(), columns, out);
                } catch (const QList<ErrorEntry> &entries) {
                    raise(m_errors, entries);
                }
                // One result is enough: what a batch gives after it is not read.
                break;
            }
            SQLLEN count = 0;
            // A count of -1 means the driver does not know it, so just the positive ones are
            // added.
            if (SQL_SUCCEEDED(SQLRowCount(stmt.handle(), &count)) && count > 0)
                out.changes += count;
            const SQLRETURN more = SQLMoreResults(stmt.handle());
            if (more == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(more))
                raise(m_errors, diagnostics(SQL_HANDLE_STMT, stmt.handle()));
        }
    }
    statementRan(sql);
    if (!out.hasRows || !forUpdate)
        return;
    // Each table of the result is keyed by its primary key, when all its columns are in the result.
    auto mapped = std::make_shared<std::vector<ColumnInfo>>(*out.columns);
    bool baseNamesGiven = false;
    for (const ColumnInfo &col : *mapped)
        baseNamesGiven = baseNamesGiven || !col.baseTable.isEmpty();
    // The driver's own base names come first; the text of the statement is consulted when it gave
    // none at all.
    if (!baseNamesGiven)
        mapSingleTable(sql, *mapped);
    // Links columns to their tables: the first column of a table adds it to out.tables, later ones
    // find it there by name, ignoring case. A column without a base table, such as an expression,
    // is passed over.
    for (int c = 0; c < out.visibleCount; ++c) {
        ColumnInfo &col = (*mapped)[size_t(c)];
        if (col.baseTable.isEmpty())
            continue;
        int tableIndex = -1;
        for (size_t t = 0; t < out.tables.size(); ++t)
            if (out.tables[t].name.compare(col.baseTable, Qt::CaseInsensitive) == 0)
                tableIndex = int(t);
        if (tableIndex < 0) {
            // Asked of the server once per table while connected; a key changed there later is not
            // noticed until close.
            if (!d->primaryKeys.contains(col.baseTable.toLower())) {
                QStringList keys;
                Statement keyStmt(d->dbc);
                QByteArray table = utf8(col.baseTable);
                if (SQL_SUCCEEDED(SQLPrimaryKeys(keyStmt.handle(), nullptr, 0, nullptr, 0, sqlChars(table),
                                                 SQLSMALLINT(table.size())))) {
                    while (SQL_SUCCEEDED(SQLFetch(keyStmt.handle()))) {
                        SQLCHAR name[256] = {};
                        SQLLEN length = 0;
                        // Field 4 of the SQLPrimaryKeys result is the column name.
                        SQLGetData(keyStmt.handle(), 4, SQL_C_CHAR, name, sizeof(name), &length);
                        keys.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
                    }
                }
                d->primaryKeys.insert(col.baseTable.toLower(), keys);
            }
            const QStringList keys = d->primaryKeys.value(col.baseTable.toLower());
            BaseTable table;
            table.name = col.baseTable;
            // Finds the place of each key column in the result by its base name, so one renamed
            // with AS is still met. keyColumns and keyNames grow in step.
            for (const QString &key : keys) {
                for (int k = 0; k < out.visibleCount; ++k) {
                    const ColumnInfo &kc = (*mapped)[size_t(k)];
                    if (kc.baseTable.compare(col.baseTable, Qt::CaseInsensitive) == 0
                        && kc.baseColumn.compare(key, Qt::CaseInsensitive) == 0) {
                        table.keyColumns.push_back(k);
                        table.keyNames.append(kc.baseColumn);
                        break;
                    }
                }
            }
            // With a key of two columns and one of them selected, keyColumns has 1 entry against
            // 2, and both lists are emptied.
            if (keys.isEmpty() || table.keyColumns.size() != size_t(keys.size())) {
                // Without its whole key a row cannot be told apart: the table's columns stay read-only.
                table.keyColumns.clear();
                table.keyNames.clear();
            }
            // Added even without a key, so that the table's further columns find it and the
            // matching is not repeated.
            out.tables.push_back(table);
            tableIndex = int(out.tables.size()) - 1;
        }
        if (!out.tables[size_t(tableIndex)].keyColumns.empty())
            col.table = tableIndex;
    }
    // The description is shared, so it was worked on as a copy and is exchanged here once
    // complete.
    out.columns = mapped;
}

void OdbcBackend::mapSingleTable(const QString &sql, std::vector<ColumnInfo> &columns)
{
    // SQL Server names a result column's table only in browse mode. For a plain one-table
    // SELECT the table is in the text, and a column that carries a name of that table is that
    // column.
    const SqlText::SelectShape shape = SqlText::analyzeSelect(sql);
    // With joins or anything else that is not one plain table, the columns stay without a base
    // table.
    if (!shape.simple || shape.qualifiers.size() != 1)
        return;
    const QString key = shape.qualifiers.cbegin().key();
    QString table = shape.qualifiers.cbegin().value();
    if (table.isEmpty())
        return;
    // Both [Orders] and "Orders" become Orders, the bare name SQLColumns expects.
    if ((table.startsWith(u'[') && table.endsWith(u']')) || (table.startsWith(u'"') && table.endsWith(u'"')))
        table = table.mid(1, table.size() - 2);
    if (table.compare(key, Qt::CaseInsensitive) != 0)
        table = key;   // an alias: the table's own name is the key
    QStringList names;
    {
        Statement stmt(d->dbc);
        QByteArray tableName = utf8(table);
        if (!SQL_SUCCEEDED(SQLColumns(stmt.handle(), nullptr, 0, nullptr, 0, sqlChars(tableName),
                                      SQLSMALLINT(tableName.size()), nullptr, 0)))
            return;
        while (SQL_SUCCEEDED(SQLFetch(stmt.handle()))) {
            SQLCHAR name[256] = {};
            SQLLEN length = 0;
            SQLGetData(stmt.handle(), 4, SQL_C_CHAR, name, sizeof(name), &length);
            names.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
        }
    }
    // A label that meets no column, such as that of an expression, leaves baseTable empty.
    // baseColumn takes the table's own spelling rather than the label's.
    for (ColumnInfo &col : columns) {
        for (const QString &name : std::as_const(names)) {
            if (name.compare(col.label, Qt::CaseInsensitive) == 0) {
                col.baseTable = table;
                col.baseColumn = name;
                break;
            }
        }
    }
}

void OdbcBackend::runUserQuery(const QString &sql, QueryResult &out, int level)
{
    // The text reaches the server unchanged: a word that could write refuses it before it is
    // sent, and what runs is rolled back after the fetch.
    const QString word = SqlText::serverWriteWord(sql);
    if (!word.isEmpty())
        raise(m_errors, ErrorNumber::ReadOnlyDatabase, source(),
              QString::fromUtf8(UserQueryWritesText) + u'\n'
                  + QStringLiteral("Das Wort '%1' ist in einem Bericht nicht erlaubt.").arg(word));
    // One level above the caller's: with no transaction open (level 0) this starts a real one;
    // inside one (level 1) it sets savepoint vyx_tx_2, so undoing the query leaves the caller's
    // own changes alone.
    begin(level + 1);
    try {
        run(sql, {}, false, out);
    } catch (const platform::Error &) {
        // The rollback can write to the same m_errors, so the query's own errors are saved and put
        // back. A failing rollback is swallowed, because the first error is the one to tell.
        Errors kept = m_errors;
        try {
            rollback(level + 1);
        } catch (const platform::Error &) {
        }
        m_errors = kept;
        throw;
    }
    rollback(level + 1);
}

void OdbcBackend::tables(QueryResult &out)
{
    if (!d->connected)
        raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
    Statement stmt(d->dbc);
    // Limits the listing to plain tables; views and system tables are kinds of their own.
    QByteArray kind("TABLE");
    if (!SQL_SUCCEEDED(SQLTables(stmt.handle(), nullptr, 0, nullptr, 0, nullptr, 0, sqlChars(kind), SQL_NTS)))
        raise(m_errors, diagnostics(SQL_HANDLE_STMT, stmt.handle()));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.handle(), &columns);
    try {
        fetchResult(stmt.handle(), columns, out);
    } catch (const QList<ErrorEntry> &entries) {
        raise(m_errors, entries);
    }
    auto renamed = std::make_shared<std::vector<ColumnInfo>>(*out.columns);
    // ODBC 3 names these columns TABLE_CAT and TABLE_SCHEM; an ADO schema recordset calls them
    // TABLE_CATALOG and TABLE_SCHEMA.
    for (ColumnInfo &col : *renamed) {
        if (col.label.compare(u"TABLE_CAT", Qt::CaseInsensitive) == 0)
            col.label = QStringLiteral("TABLE_CATALOG");
        else if (col.label.compare(u"TABLE_SCHEM", Qt::CaseInsensitive) == 0)
            col.label = QStringLiteral("TABLE_SCHEMA");
        // A catalog listing is nothing to write back to, so the link to a base table is cut.
        col.baseTable.clear();
    }
    // Once more, because fetchResult ran it over the old labels.
    applyJetNames(*renamed);
    out.columns = renamed;
}

void OdbcBackend::begin(int level)
{
    if (level <= 1) {
        // ODBC has no call to begin: with autocommit off the next statement opens the transaction,
        // which then lasts until SQLEndTran.
        const SQLRETURN rc =
            SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        if (!SQL_SUCCEEDED(rc))
            raise(m_errors, diagnostics(SQL_HANDLE_DBC, d->dbc));
        statementRan(QStringLiteral("BEGIN TRANSACTION"));
        return;
    }
    QueryResult ignored;
    run(m_sqlServer ? QStringLiteral("SAVE TRANSACTION vyx_tx_%1").arg(level) : QStringLiteral("SAVEPOINT vyx_tx_%1").arg(level),
        {}, false, ignored);
}

void OdbcBackend::commit(int level)
{
    if (level <= 1) {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_COMMIT);
        if (!SQL_SUCCEEDED(rc))
            raise(m_errors, diagnostics(SQL_HANDLE_DBC, d->dbc));
        // Back to one transaction per statement. A failed commit raises before this line, so
        // autocommit stays off and rollback(1) can still be called.
        SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        statementRan(QStringLiteral("COMMIT"));
        return;
    }
    // SQL Server has no release of a savepoint: its work simply belongs to the outer transaction,
    // so there is nothing to run.
    if (!m_sqlServer) {
        QueryResult ignored;
        run(QStringLiteral("RELEASE vyx_tx_%1").arg(level), {}, false, ignored);
    }
}

Cell OdbcBackend::scalar(const QString &sql)
{
    QueryResult result;
    run(sql, {}, false, result);
    // No result or no row gives a NULL cell; otherwise the first cell of the first row is decoded.
    if (!result.hasRows || result.rows.count() == 0)
        return Cell();
    return RowCodec::decode(result.rows.row(0));
}

// The level has to be set before the transaction starts, since SQL Server does not let a running
// one switch to SNAPSHOT. On other servers just the transaction is begun, and the emptied level
// makes endSnapshotLevel do nothing.
void OdbcBackend::beginSnapshot()
{
    m_levelBeforeSnapshot.clear();
    if (m_sqlServer) {
        // sys.dm_exec_sessions: 1 read uncommitted, 2 read committed, 3 repeatable read,
        // 4 serializable, 5 snapshot.
        static const char *const levels[] = {"READ COMMITTED", "READ UNCOMMITTED", "READ COMMITTED",
                                             "REPEATABLE READ", "SERIALIZABLE", "SNAPSHOT"};
        const Cell before = scalar(QStringLiteral(
            "SELECT transaction_isolation_level FROM sys.dm_exec_sessions WHERE session_id = @@SPID"));
        // An answer that is no number or out of range is taken as 2, READ COMMITTED, the server's
        // default; index 0 maps to the same text.
        const qint64 index = before.kind == Cell::Int ? before.i : 2;
        m_levelBeforeSnapshot = QString::fromLatin1(levels[index >= 0 && index <= 5 ? index : 2]);
        const Cell allowed =
            scalar(QStringLiteral("SELECT snapshot_isolation_state FROM sys.databases WHERE database_id = DB_ID()"));
        // State 1 means the database allows snapshots. Otherwise SERIALIZABLE serves: it holds its
        // locks to the end, so the rows read stay as they are, at the price of writers waiting.
        const bool snapshot = allowed.kind == Cell::Int && allowed.i == 1;
        QueryResult ignored;
        run(snapshot ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL SNAPSHOT")
                     : QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"),
            {}, false, ignored);
    }
    try {
        begin(1);
    } catch (const platform::Error &) {
        // The level belongs to the session and outlives a failed begin, so it is put back before
        // the error goes on.
        endSnapshotLevel();
        throw;
    }
}

void OdbcBackend::endSnapshot()
{
    // The old level is restored on both ways out, after the commit was tried.
    try {
        commit(1);
    } catch (const platform::Error &) {
        endSnapshotLevel();
        throw;
    }
    endSnapshotLevel();
}

void OdbcBackend::endSnapshotLevel()
{
    if (m_levelBeforeSnapshot.isEmpty())
        return;
    // Emptied before the statement runs, so a failure here is not repeated by a second call.
    const QString level = std::exchange(m_levelBeforeSnapshot, QString());
    QueryResult ignored;
    run(QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + level, {}, false, ignored);
}

void OdbcBackend::rollback(int level)
{
    if (level <= 1) {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_ROLLBACK);
        SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        if (!SQL_SUCCEEDED(rc))
            raise(m_errors, diagnostics(SQL_HANDLE_DBC, d->dbc));
        statementRan(QStringLiteral("ROLLBACK"));
        return;
    }
    QueryResult ignored;
    // ROLLBACK TO undoes the work but leaves the savepoint standing, so RELEASE has to take it
    // away; SQL Server knows no such second step.
    if (m_sqlServer) {
        run(QStringLiteral("ROLLBACK TRANSACTION vyx_tx_%1").arg(level), {}, false, ignored);
    } else {
        run(QStringLiteral("ROLLBACK TO vyx_tx_%1").arg(level), {}, false, ignored);
        run(QStringLiteral("RELEASE vyx_tx_%1").arg(level), {}, false, ignored);
    }
}

namespace {

// Runs a statement of the layer's own with bound cells; returns the rows it changed.
qint64 runCells(SQLHDBC dbc, Errors &errors, const QString &sql, const std::vector<Cell> &cells, QueryResult *rows)
{
    // Leaves the read-only check and the mapping to tables to its callers. rows may be null, and a
    // result is then left unread. As in run, the Binder is declared ahead of the statement that
    // holds its addresses.
    Binder binder;
    for (const Cell &c : cells)
        binder.add(c);
    Statement stmt(dbc);
    QByteArray text = utf8(sql);
    SQLRETURN rc = SQLPrepare(stmt.handle(), sqlChars(text), SQLINTEGER(text.size()));
    if (SQL_SUCCEEDED(rc))
        rc = binder.bind(stmt.handle());
    if (SQL_SUCCEEDED(rc))
        rc = SQLExecute(stmt.handle());
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        raise(errors, diagnostics(SQL_HANDLE_STMT, stmt.handle()));
    qint64 changed = 0;
    for (;;) {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt.handle(), &columns);
        if (columns > 0) {
            if (rows) {
                try {
                    fetchResult(stmt.handle(), columns, *rows);
                } catch (const QList<ErrorEntry> &entries) {
                    raise(errors, entries);
                }
            }
            break;
        }
        SQLLEN count = 0;
        if (SQL_SUCCEEDED(SQLRowCount(stmt.handle(), &count)) && count > 0)
            changed += count;
        const SQLRETURN more = SQLMoreResults(stmt.handle());
        if (more == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(more))
            raise(errors, diagnostics(SQL_HANDLE_STMT, stmt.handle()));
    }
    statementRan(sql);
    return changed;
}

} // namespace

// For a column a and a key id this gives UPDATE [t] SET [a] = ? WHERE [id] = ? AND [a] = ?, the
// last part where checkOriginal is set. It returns the rows changed: 0 means the row is gone or a
// checked column was changed since it was read. Without writes or key names the SQL would be
// incomplete, so callers must give both.
qint64 OdbcBackend::updateRow(const BaseTable &table, const std::vector<Cell> &key,
                              const std::vector<ColumnWrite> &writes)
{
    refuseWrite(QString());
    QString sql = QStringLiteral("UPDATE ") + d->quote(table.name) + QStringLiteral(" SET ");
    // Filled in the order the markers appear in the text: new values, key, original values.
    // Whoever reorders one must reorder the other.
    std::vector<Cell> cells;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += d->quote(*writes[i].column) + QStringLiteral(" = ?");
        cells.push_back(*writes[i].value);
    }
    sql += QStringLiteral(" WHERE ");
    for (int k = 0; k < table.keyNames.size(); ++k) {
        if (k)
            sql += QStringLiteral(" AND ");
        sql += d->quote(table.keyNames[k]) + QStringLiteral(" = ?");
        // at throws when the key has fewer cells than the table has key names, before anything is
        // sent.
        cells.push_back(key.at(size_t(k)));
    }
    for (const ColumnWrite &w : writes) {
        if (!w.checkOriginal)
            continue;
        if (w.original.isNull()) {
            // A comparison with NULL by "=" matches no row, so a NULL original is asked for by IS
            // NULL and adds no cell.
            sql += QStringLiteral(" AND ") + d->quote(*w.column) + QStringLiteral(" IS NULL");
        } else {
            sql += QStringLiteral(" AND ") + d->quote(*w.column) + QStringLiteral(" = ?");
            cells.push_back(w.original);
        }
    }
    return runCells(d->dbc, m_errors, sql, cells, nullptr);
}

// key is bound as it comes, so it must hold one cell per key name in the same order. Original
// values are not compared: the row goes even if someone changed it meanwhile. Returns 0 when it
// was already gone.
qint64 OdbcBackend::deleteRow(const BaseTable &table, const std::vector<Cell> &key)
{
    refuseWrite(QString());
    QString sql = QStringLiteral("DELETE FROM ") + d->quote(table.name) + QStringLiteral(" WHERE ");
    for (int k = 0; k < table.keyNames.size(); ++k) {
        if (k)
            sql += QStringLiteral(" AND ");
        sql += d->quote(table.keyNames[k]) + QStringLiteral(" = ?");
    }
    return runCells(d->dbc, m_errors, sql, key, nullptr);
}

// Inserts, works out the new row's key and reads the row back, so that defaults and values the
// server set show. readBackFound is false when the key stays unknown, readColumns is empty or the
// select does not give exactly one row; the insert itself has gone through by then.
void OdbcBackend::insertRow(const BaseTable &table, const std::vector<ColumnWrite> &writes,
                            const QStringList &readColumns, RowEncoder &readBack, bool &readBackFound,
                            std::vector<Cell> &key)
{
    refuseWrite(QString());
    const QString sql = insertStatement(table.name, writes, d->quoteOpen, d->quoteClose);
    // Relies on insertStatement placing one marker per write, in the order of writes.
    std::vector<Cell> cells;
    for (const ColumnWrite &w : writes)
        cells.push_back(*w.value);
    // The key a key column was given, else the identity the server assigned.
    key.assign(size_t(table.keyNames.size()), Cell());
    bool needIdentity = false;
    for (int k = 0; k < table.keyNames.size(); ++k) {
        bool given = false;
        for (const ColumnWrite &w : writes) {
            // A key column written as NULL counts as not given, so the assigned identity is looked
            // up for it.
            if (w.column->compare(table.keyNames[k], Qt::CaseInsensitive) == 0 && !w.value->isNull()) {
                key[size_t(k)] = *w.value;
                given = true;
            }
        }
        needIdentity = needIdentity || !given;
    }
    Cell identity;
    if (needIdentity && m_sqlServer) {
        // SCOPE_IDENTITY() sees only the identity of its own batch.
        QueryResult rows;
        // runCells passes over the insert's row count and fetches the SELECT's row as the first
        // result with columns.
        runCells(d->dbc, m_errors, sql + QStringLiteral("; SELECT SCOPE_IDENTITY()"), cells, &rows);
        if (rows.rows.count() == 1)
            identity = RowCodec::decode(rows.rows.row(0));
    } else {
        runCells(d->dbc, m_errors, sql, cells, nullptr);
        if (needIdentity) {
            QueryResult rows;
            const QString last = d->dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)
                ? QStringLiteral("SELECT last_insert_rowid()")
                : QStringLiteral("SELECT @@IDENTITY");
            // A statement of its own, so it has to follow the insert on the same connection with
            // no other insert in between.
            runCells(d->dbc, m_errors, last, {}, &rows);
            if (rows.rows.count() == 1)
                identity = RowCodec::decode(rows.rows.row(0));
        }
    }
    // SCOPE_IDENTITY() is numeric, which fetchResult reads as a double: 42.0 becomes the integer
    // 42. The text "42" and money of 420000 ten-thousandths come to the same.
    if (identity.kind == Cell::Double)
        identity = Cell::integer(qint64(identity.d));
    else if (identity.kind == Cell::Text)
        identity = Cell::integer(identity.bytes.toLongLong());
    else if (identity.kind == Cell::Money)
        identity = Cell::integer(identity.i / Currency::Scale);
    // Cells the caller gave stay. Where the server assigned no identity, the NULL remains and the
    // row is not read back.
    for (Cell &k : key)
        if (k.isNull())
            k = identity;
    readBack.clear();
    readBackFound = false;
    // A table without key names has an empty key; neither that nor a NULL inside the key can
    // address a row.
    bool keyKnown = !key.empty();
    for (const Cell &k : key)
        keyKnown = keyKnown && !k.isNull();
    if (!keyKnown || readColumns.isEmpty())
        return;
    QString select = QStringLiteral("SELECT ") + nameList(readColumns, d->quoteOpen, d->quoteClose)
        + QStringLiteral(" FROM ") + d->quote(table.name) + QStringLiteral(" WHERE ");
    for (int k = 0; k < table.keyNames.size(); ++k) {
        if (k)
            select += QStringLiteral(" AND ");
        select += d->quote(table.keyNames[k]) + QStringLiteral(" = ?");
    }
    QueryResult row;
    runCells(d->dbc, m_errors, select, key, &row);
    if (row.rows.count() != 1)
        return;
    // The row is a run of encoded cells: each is copied as it stands, and next steps over it. The
    // select names readColumns in order, so readBack holds them in that order.
    const char *p = row.rows.row(0);
    for (int i = 0; i < readColumns.size(); ++i) {
        readBack.appendEncoded(p);
        p = RowCodec::next(p);
    }
    readBackFound = true;
}

} // namespace ado::detail
