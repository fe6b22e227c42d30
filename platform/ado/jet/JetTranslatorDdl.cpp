// Jet's DDL on SQLite: CREATE TABLE with Jet's types kept as the declared types, ALTER TABLE
// forms SQLite lacks done by rebuilding the table, SELECT … INTO keeping the declared types.

#include "JetTranslator.h"

#include "JetInternal.h"
#include "JetValues.h"

#include <Error.h>

#include <sqlite3.h>

namespace ado::jet::Internal {

namespace {

// This number also goes with failures where the SQL itself is well formed: no open database, a
// table that foreign keys point at, or a SELECT that SQLite refuses to prepare.
constexpr long ErrSyntax = -2147217900;
constexpr long ErrNoSuchObject = -2147217865; // the provider's "object not found"

// rebuildTable appends this to the stored table name for its working copy and begins by dropping
// any table of that name, so no real table may carry the suffix.
const QString RebuildSuffix = QStringLiteral("__jet_rebuild");

// SQLite keeps CURRENT_TIMESTAMP in UTC and with a time at midnight; Jet's NOW() is local time
// in the stored form, so midnight is a bare day. Only built-in functions, so that any SQLite
// connection can insert into the table.
const QString NowDefault = QStringLiteral(
    "(CASE WHEN time('now','localtime') = '00:00:00' THEN date('now','localtime') ELSE datetime('now','localtime') END)");

// Tells a table constraint from a column definition by its first word. CREATE TABLE, ALTER TABLE
// ADD, the reader of stored tables and the final sorting in rebuildTable rely on the same test, so
// a new kind of table constraint has to be added here.
bool isConstraintStart(const Token &t)
{
    return t.isWord(u"CONSTRAINT") || t.isWord(u"PRIMARY") || t.isWord(u"UNIQUE") || t.isWord(u"FOREIGN")
           || t.isWord(u"CHECK");
}

// Reduces a declared type to its upper-case base name by stopping at the first character that is
// no letter, digit or underscore: "varchar(50)" gives "VARCHAR", and an empty type gives an empty
// key.
QString typeKey(const QString &type)
{
    QString base;
    for (QChar c : type) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            break;
        base += c.toUpper();
    }
    return base;
}

[[noreturn]] void failDdl(long number, const QString &text)
{
    throw platform::Error(number, errorSource(), text);
}

// --- Reading a stored CREATE TABLE ---------------------------------------------------------

struct StoredPart
{
    enum Kind { Type, PrimaryKey, NotNull, Null, Unique, Check, Default, Collate, References, Other };
    Kind kind;
    QString text;
};

// One comma-separated entry of a stored CREATE TABLE, either a column or a table constraint. The
// pieces are cut verbatim from the stored SQL, so an entry that the ALTER does not touch goes into
// the new table exactly as it was written.
struct StoredItem
{
    QString text;
    bool constraint = false;
    QString column;               // raw name of a column item
    QString type;                 // its declared type text
    // In source order, each with its CONSTRAINT name in front if it had one. Stays empty for a
    // table constraint, which is kept as text alone.
    QList<StoredPart> parts;      // its column constraints
};

struct StoredTable
{
    // The spelling found in sqlite_master, which may differ in case from the one in the ALTER
    // statement. Later look-ups by exact name, such as those in sqlite_sequence, depend on this
    // spelling.
    QString name;
    QList<StoredItem> items;
    QString tail; // WITHOUT ROWID, STRICT
};

// Marks where a column's type ends and where one column constraint gives way to the next. The
// caller must pass an index inside the list. NULL and NOT match on their own here, so
// parseStoredColumn has to sort out the places where they belong to a longer clause.
bool isColumnConstraintStart(const QList<Token> &tokens, qsizetype i)
{
    const Token &t = tokens[i];
    return t.isWord(u"CONSTRAINT") || t.isWord(u"PRIMARY") || t.isWord(u"NOT") || t.isWord(u"NULL")
           || t.isWord(u"UNIQUE") || t.isWord(u"CHECK") || t.isWord(u"DEFAULT") || t.isWord(u"COLLATE")
           || t.isWord(u"REFERENCES") || t.isWord(u"GENERATED") || t.isWord(u"AS");
}

// Expects i at an opening parenthesis and returns the index just behind its partner. For the
// tokens ( 10 , 2 ) at indexes 5 to 9 the result is 10. If the group is not closed before end, the
// result is end, which stops the callers' loops.
qsizetype skipParens(const QList<Token> &tokens, qsizetype i, qsizetype end)
{
    int depth = 0;
    for (; i < end; ++i) {
        if (tokens[i].isOp(u"("))
            ++depth;
        else if (tokens[i].isOp(u")") && --depth == 0)
            return i + 1;
    }
    return end;
}

void parseStoredColumn(const QString &sql, const QList<Token> &tokens, qsizetype begin, qsizetype end, StoredItem &item)
{
    item.column = tokens[begin].text;
    qsizetype i = begin + 1;
    const qsizetype typeBegin = i;
    // The type is whatever stands between the name and the first constraint word. Parentheses are
    // jumped as a block, so their contents cannot be taken for a constraint. A column without a
    // type leaves item.type empty.
    while (i < end && !isColumnConstraintStart(tokens, i))
        i = tokens[i].isOp(u"(") ? skipParens(tokens, i, end) : i + 1;
    if (i > typeBegin)
        item.type = sql.mid(tokens[typeBegin].begin, tokens[i - 1].end - tokens[typeBegin].begin);
    QString pendingName;
    while (i < end) {
        const qsizetype start = i;
        StoredPart::Kind kind = StoredPart::Other;
        const Token &t = tokens[i++];
        // A constraint name is held back and put in front of the part that follows. "CONSTRAINT ck
        // CHECK (a > 0)" thus becomes one Check part, and name and rule are later kept or dropped
        // together.
        if (t.isWord(u"CONSTRAINT")) {
            if (i < end)
                ++i;
            pendingName = sql.mid(tokens[start].begin, tokens[i - 1].end - tokens[start].begin) + QLatin1Char(' ');
            continue;
        }
        // A default has a fixed extent and needs its own branch: a parenthesised group, a sign
        // with the token after it, or one single token. For "DEFAULT -1 NOT NULL" two tokens are
        // taken and NOT NULL starts the next part. The std::min keeps a sign at the very end from
        // running past the column.
        if (t.isWord(u"DEFAULT")) {
            kind = StoredPart::Default;
            if (i < end && tokens[i].isOp(u"("))
                i = skipParens(tokens, i, end);
            else if (i < end && (tokens[i].isOp(u"-") || tokens[i].isOp(u"+")))
                i = std::min(i + 2, end);
            else if (i < end)
                ++i;
        } else {
            if (t.isWord(u"PRIMARY"))
                kind = StoredPart::PrimaryKey;
            else if (t.isWord(u"NOT") && i < end && tokens[i].isWord(u"NULL"))
                kind = StoredPart::NotNull, ++i;
            else if (t.isWord(u"NULL"))
                kind = StoredPart::Null;
            else if (t.isWord(u"UNIQUE"))
                kind = StoredPart::Unique;
            else if (t.isWord(u"CHECK"))
                kind = StoredPart::Check;
            else if (t.isWord(u"COLLATE"))
                kind = StoredPart::Collate;
            else if (t.isWord(u"REFERENCES"))
                kind = StoredPart::References;
            // The other constraints run until the next one starts, because their length varies.
            // Parenthesised groups are jumped, so an expression such as CHECK (a IS NOT NULL) is
            // not split at its own NOT or NULL.
            while (i < end) {
                if (tokens[i].isOp(u"(")) {
                    i = skipParens(tokens, i, end);
                    continue;
                }
                // Two words need a look at their neighbour. The NULL in "ON DELETE SET NULL" still
                // belongs to the foreign key, and NOT begins a new part just when NULL follows, so
                // "NOT DEFERRABLE" stays with its REFERENCES.
                const bool setNull = tokens[i].isWord(u"NULL") && tokens[i - 1].isWord(u"SET");
                const bool notNullStart = tokens[i].isWord(u"NOT") && i + 1 < end && tokens[i + 1].isWord(u"NULL");
                if (!setNull && (notNullStart || (!tokens[i].isWord(u"NOT") && isColumnConstraintStart(tokens, i))))
                    break;
                ++i;
            }
        }
        item.parts.append({kind, pendingName + sql.mid(tokens[start].begin, tokens[i - 1].end - tokens[start].begin)});
        pendingName.clear();
    }
}

// Finds the table without regard to ASCII case and splits its stored CREATE TABLE text into
// entries and the options behind the closing parenthesis. It reads the schema as it stands during
// translation; statements collected in m_out have not run by then.
StoredTable readStoredTable(sqlite3 *db, const QString &table)
{
    StoredTable stored;
    sqlite3_stmt *stmt = nullptr;
    QString sql;
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                           -1, &stmt, nullptr)
        == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            stored.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        }
    }
    sqlite3_finalize(stmt);
    // An empty text stands for both a failed prepare and a missing row, so either is reported as a
    // table that was not found. Views do not match, because the query asks for type 'table'.
    if (sql.isEmpty())
        failDdl(ErrNoSuchObject, QStringLiteral("Die Tabelle »%1« wurde nicht gefunden.").arg(table));

    const QList<Token> tokens = tokenize(sql, true);
    qsizetype open = 0;
    while (open < tokens.size() && !tokens[open].isOp(u"("))
        ++open;
    int depth = 0;
    qsizetype itemBegin = open + 1;
    // The scan starts on the opening parenthesis itself, which raises depth to 1. An entry ends at
    // a comma or closing parenthesis on that level; the comma in DECIMAL(10,2) lies at depth 2 and
    // does not split.
    for (qsizetype i = open; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.isOp(u"(")) {
            ++depth;
            continue;
        }
        if (!(t.isOp(u")") && depth == 1) && !(t.isOp(u",") && depth == 1)) {
            if (t.isOp(u")"))
                --depth;
            continue;
        }
        StoredItem item;
        item.text = sql.mid(tokens[itemBegin].begin, tokens[i - 1].end - tokens[itemBegin].begin);
        item.constraint = isConstraintStart(tokens[itemBegin]);
        if (!item.constraint)
            parseStoredColumn(sql, tokens, itemBegin, i, item);
        stored.items.append(item);
        itemBegin = i + 1;
        if (t.isOp(u")")) {
            // What follows the outer parenthesis is kept as text, so that a rebuilt WITHOUT ROWID
            // or STRICT table remains one. It is empty for an ordinary table.
            stored.tail = sql.mid(t.end).trimmed();
            break;
        }
    }
    return stored;
}

// Collects the CREATE statements that DROP TABLE will take away with the table. Indexes that
// SQLite makes itself for UNIQUE and PRIMARY KEY have no sql; they are skipped because the new
// CREATE TABLE brings them back. Sorting by type puts indexes before triggers.
QStringList readAttachedSql(sqlite3 *db, const QString &table)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ?1 "
                           "AND sql IS NOT NULL ORDER BY type, rowid",
                           -1, &stmt, nullptr)
        == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
    }
    sqlite3_finalize(stmt);
    return out;
}

// Runs a query whose first column answers yes or no. No row, NULL, zero and a statement that
// cannot be prepared all give false. A null arg means that the SQL has no parameter, and nothing
// is bound.
bool queryFlag(sqlite3 *db, const char *sql, const QString &arg = QString())
{
    sqlite3_stmt *stmt = nullptr;
    bool result = false;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray a = arg.toUtf8();
        if (!arg.isNull())
            sqlite3_bind_text(stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        result = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
    }
    sqlite3_finalize(stmt);
    return result;
}

} // namespace

// --- Column definitions --------------------------------------------------------------------

QString JetTranslator::ColumnDef::head() const
{
    // Must stay an exact prefix of what sql() returns: rebuildTable cuts the full definition at
    // this length to insert the constraints it keeps.
    QString out = quoteIdent(name);
    // SQLite takes only numbers as sizes; VARCHAR(MAX) keeps its name as a quoted type name.
    if (type.contains(QLatin1String("(MAX)")))
        out += QStringLiteral(" \"") + type + QLatin1Char('"');
    else if (!type.isEmpty())
        out += QLatin1Char(' ') + type;
    return out;
}

QString JetTranslator::ColumnDef::sql() const
{
    QString out = head();
    // AUTOINCREMENT is written just together with PRIMARY KEY, because SQLite accepts it nowhere
    // else. translateCreateTable therefore marks the counter column as the key before it asks for
    // this text.
    if (primaryKey)
        out += counter ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
    if (notNull)
        out += QStringLiteral(" NOT NULL");
    // An explicit default wins, so "BIT DEFAULT -1" is not overridden by the Yes/No fallback
    // below.
    if (!defaultSql.isEmpty())
        out += QLatin1Char(' ') + defaultSql;
    else if (IsBooleanType(type))
        out += QStringLiteral(" DEFAULT 0"); // a Jet Yes/No field reads No until set
    if (unique)
        out += QStringLiteral(" UNIQUE");
    if (!references.isEmpty())
        out += QLatin1Char(' ') + references;
    if (!check.isEmpty())
        out += QLatin1Char(' ') + check;
    // Text columns carry their collation in the declaration, so comparisons, keys and indexes on
    // them follow it without the queries having to name it. Other types get no COLLATE, even if
    // BINARY was asked for.
    if (IsTextType(type))
        out += QStringLiteral(" COLLATE ") + (binary ? QStringLiteral("BINARY") : QLatin1String(TextCollation));
    return out;
}

// Jet type names are kept as the declared type, so that the layer reads Jet's type back. A few
// synonyms are stored under another Jet name of the same type, where SQLite would otherwise
// give the column numeric affinity and turn text such as "0815" into a number.
QString JetTranslator::parseTypeName(QString &baseName)
{
    // The first word alone decides for most types, but some names continue. DOUBLE PRECISION is
    // stored as DOUBLE, CHARACTER VARYING as VARCHAR, and NATIONAL CHAR VARYING(20) comes out as
    // NVARCHAR(20).
    const Token &t = next();
    if (t.kind != TokenKind::Word && t.kind != TokenKind::Identifier)
        syntaxError();
    QString base = t.text.toUpper();
    if (base == QLatin1String("DOUBLE")) {
        acceptWord(u"PRECISION");
    } else if (base == QLatin1String("CHARACTER") && acceptWord(u"VARYING")) {
        base = QStringLiteral("VARCHAR");
    } else if (base == QLatin1String("NATIONAL")) {
        if (!acceptWord(u"CHARACTER"))
            acceptWord(u"CHAR");
        base = acceptWord(u"VARYING") ? QStringLiteral("NVARCHAR") : QStringLiteral("NCHAR");
    }
    QString args;
    if (peek().isOp(u"(")) {
        next();
        QStringList parts;
        // Arguments are upper-cased and joined again without blanks: "decimal(10, 2)" becomes
        // "DECIMAL(10,2)" and "varchar(max)" becomes "VARCHAR(MAX)", which is the spelling head()
        // looks for.
        while (!peek().isOp(u")")) {
            const Token &a = next();
            if (a.kind == TokenKind::End)
                syntaxError();
            if (!a.isOp(u","))
                parts.append(a.text.toUpper());
        }
        next();
        args = QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
        if (base == QLatin1String("AUTOINCREMENT") || base == QLatin1String("COUNTER")
            || base == QLatin1String("IDENTITY")) {
            // SQLite's AUTOINCREMENT counts in steps of one and offers no setting for it, so
            // another increment is refused rather than silently changed.
            if (parts.size() > 1 && parts[1] != QLatin1String("1"))
                unsupported(QStringLiteral("Ein Zähler mit einer Schrittweite ungleich 1"));
            baseName = base;
            // A counter returns its start value packed behind a bar, COUNTER(100,1) as
            // "INTEGER|100", which parseColumnDef takes apart again. The bar form must not reach
            // the SQL text.
            return QStringLiteral("INTEGER|") + (parts.isEmpty() ? QStringLiteral("1") : parts[0]);
        }
    }
    baseName = base;
    if (base == QLatin1String("AUTOINCREMENT") || base == QLatin1String("COUNTER") || base == QLatin1String("IDENTITY"))
        return QStringLiteral("INTEGER|1");
    // TEXT without a size is treated as the long text type, while TEXT(50) falls through and keeps
    // its size.
    if (base == QLatin1String("MEMO") || base == QLatin1String("NOTE") || base == QLatin1String("LONGCHAR")
        || base == QLatin1String("NTEXT") || (base == QLatin1String("TEXT") && args.isEmpty()))
        return QStringLiteral("LONGTEXT");
    if (base == QLatin1String("STRING") || base == QLatin1String("ALPHANUMERIC"))
        return QStringLiteral("TEXT") + args;
    return base + args;
}

// Turns a Jet default into SQLite's form and reports through constant whether it is a plain
// literal. That matters in translateAlter: SQLite refuses ADD COLUMN with an expression in
// parentheses as default when rows exist, so such a column takes the way through rebuildTable.
QString JetTranslator::parseDefaultValue(bool &constant)
{
    constant = true;
    const Token &t = peek();
    // A sign must be followed by a number. The minus is glued to it and a plus is dropped, so "+5"
    // gives 5.
    if (t.isOp(u"-") || t.isOp(u"+")) {
        next();
        if (peek().kind != TokenKind::Number)
            syntaxError();
        return (t.text == QLatin1String("-") ? QStringLiteral("-") : QString()) + next().text;
    }
    switch (t.kind) {
    case TokenKind::Number:
        return next().text;
    case TokenKind::String:
    // Double quotes delimit a string here, not a name. Writing it back through quoteString
    // prevents SQLite from reading it as an identifier.
    case TokenKind::DqString:
        return quoteString(next().text);
    case TokenKind::Date:
        return quoteString(dateLiteral(next().text));
    case TokenKind::Word: {
        const QString upper = t.text.toUpper();
        if (upper == QLatin1String("NULL")) {
            next();
            return QStringLiteral("NULL");
        }
        // Jet stores Yes as -1, not 1, and the default has to match the values that comparisons
        // with True look for.
        if (upper == QLatin1String("TRUE") || upper == QLatin1String("YES") || upper == QLatin1String("ON")) {
            next();
            return QStringLiteral("-1");
        }
        if (upper == QLatin1String("FALSE") || upper == QLatin1String("NO") || upper == QLatin1String("OFF")) {
            next();
            return QStringLiteral("0");
        }
        // Function calls are recognised by an empty pair of parentheses directly behind the word,
        // hence the look-ahead by two tokens. A bare word that is none of the constants above is a
        // syntax error.
        if (peek(1).isOp(u"(") && peek(2).isOp(u")")) {
            next();
            next();
            next();
            constant = false;
            if (upper == QLatin1String("NOW") || upper == QLatin1String("GETDATE"))
                return NowDefault;
            if (upper == QLatin1String("DATE"))
                return QStringLiteral("(date('now','localtime'))");
            if (upper == QLatin1String("TIME"))
                return QStringLiteral("(time('now','localtime'))");
            unsupported(QStringLiteral("Die Funktion »%1« als Vorgabewert").arg(t.text));
        }
        syntaxError();
    }
    case TokenKind::Op:
        if (t.isOp(u"(")) {
            next();
            // A parenthesised default is run through the expression parser, so Jet functions and
            // operators inside it are translated too. The parentheses are written again because
            // SQLite demands them around an expression default. It counts as not constant even if
            // it holds a mere number.
            const Expr e = parseExpr();
            expectOp(u")");
            constant = false;
            return QStringLiteral("(") + e.sql + QStringLiteral(")");
        }
        syntaxError();
    default:
        syntaxError();
    }
}

// Called with the word REFERENCES already consumed, from a column as well as from a FOREIGN KEY
// constraint. Without a column list the reference goes to the other table's primary key. ON DELETE
// and ON UPDATE may follow in either order.
QString JetTranslator::parseReferences()
{
    QString out = QStringLiteral("REFERENCES ") + parseTableName().sql;
    if (acceptOp(u"(")) {
        QStringList cols;
        do {
            cols.append(parseName().sql);
        } while (acceptOp(u","));
        expectOp(u")");
        out += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    while (peek().isWord(u"ON")) {
        next();
        const Token &event = next();
        if (!event.isWord(u"DELETE") && !event.isWord(u"UPDATE"))
            syntaxError();
        out += QStringLiteral(" ON ") + event.text.toUpper();
        if (acceptWord(u"CASCADE"))
            out += QStringLiteral(" CASCADE");
        else if (acceptWord(u"RESTRICT"))
            out += QStringLiteral(" RESTRICT");
        else if (acceptWord(u"NO")) {
            expectWord(u"ACTION");
            out += QStringLiteral(" NO ACTION");
        } else if (acceptWord(u"SET")) {
            if (acceptWord(u"NULL"))
                out += QStringLiteral(" SET NULL");
            else if (acceptWord(u"DEFAULT"))
                out += QStringLiteral(" SET DEFAULT");
            else
                syntaxError();
        } else {
            syntaxError();
        }
    }
    return out;
}

// Returns a parenthesised group, nested ones included, exactly as it stands in m_sql, using the
// character offsets of the tokens. The contents are therefore not translated: a CHECK condition
// reaches SQLite as it was written. Reaching the end of the text before the group closes is a
// syntax error.
QString JetTranslator::skipBalanced()
{
    const qsizetype begin = peek().begin;
    if (!peek().isOp(u"("))
        syntaxError();
    int depth = 0;
    do {
        const Token &t = next();
        if (t.kind == TokenKind::End)
            syntaxError();
        if (t.isOp(u"("))
            ++depth;
        else if (t.isOp(u")"))
            --depth;
    } while (depth > 0);
    return m_sql.mid(begin, m_tokens[m_pos - 1].end - begin);
}

// Reads name and type, then takes the column's clauses in any order up to a comma, a closing
// parenthesis or the end of the statement. The separator is left for the caller. If a clause such
// as DEFAULT is repeated, the last one counts.
JetTranslator::ColumnDef JetTranslator::parseColumnDef()
{
    ColumnDef def;
    def.name = parseName().raw;
    QString base;
    def.type = parseTypeName(base);
    if (def.type.startsWith(QLatin1String("INTEGER|"))) {
        def.counter = true;
        // Skips the eight characters of "INTEGER|", so "INTEGER|100" leaves a seed of 100.
        def.seed = def.type.mid(8).toInt();
        def.type = QStringLiteral("INTEGER");
    }
    for (;;) {
        const Token &t = peek();
        if (t.isOp(u",") || t.isOp(u")") || atStatementEnd())
            break;
        if (acceptWord(u"NOT")) {
            expectWord(u"NULL");
            def.notNull = true;
        } else if (acceptWord(u"NULL")) {
            // Remembered apart from the mere absence of NOT NULL: when a column is altered, an
            // explicit NULL lifts the old NOT NULL, while saying nothing keeps it.
            def.explicitNull = true;
        } else if (acceptWord(u"DEFAULT")) {
            def.defaultSql = QStringLiteral("DEFAULT ") + parseDefaultValue(def.constantDefault);
        } else if (acceptWord(u"PRIMARY")) {
            expectWord(u"KEY");
            def.primaryKey = true;
            // The direction is read and left out, because SQLite does not treat INTEGER PRIMARY
            // KEY DESC as the rowid.
            if (!acceptWord(u"ASC"))
                acceptWord(u"DESC");
            if (acceptWord(u"AUTOINCREMENT"))
                def.counter = true;
        } else if (acceptWord(u"UNIQUE")) {
            def.unique = true;
        } else if (acceptWord(u"CONSTRAINT")) {
            parseName(); // a name for the column constraint that follows; SQLite does not need it
        } else if (acceptWord(u"REFERENCES")) {
            def.references = parseReferences();
        } else if (acceptWord(u"CHECK")) {
            def.check = QStringLiteral("CHECK ") + skipBalanced();
        } else if (acceptWord(u"WITH")) {
            next(); // WITH COMPRESSION / WITH COMP: a storage hint of Jet's text columns
        } else if (acceptWord(u"COLLATE")) {
            // Text columns get the collation that compares as Jet did, unless BINARY is asked
            // for by name.
            def.binary = next().isWord(u"BINARY");
        } else if (t.kind == TokenKind::Number || ((t.isOp(u"-") || t.isOp(u"+")) && peek(1).kind == TokenKind::Number)) {
            // Jet's trailing default without the word DEFAULT: "BIT 0", "Long 16777215".
            def.defaultSql = QStringLiteral("DEFAULT ") + parseDefaultValue(def.constantDefault);
        } else {
            syntaxError();
        }
    }
    // PRIMARY KEY AUTOINCREMENT can turn a column of another type into a counter after its type
    // was read. SQLite accepts AUTOINCREMENT just on a column declared INTEGER, so "LONG PRIMARY
    // KEY AUTOINCREMENT" changes its type here.
    if (def.counter)
        def.type = QStringLiteral("INTEGER");
    return def;
}

// A default that any value of the type accepts, for NOT NULL columns added to a table that
// may already hold rows (SQLite needs one there; Jet did not).
QString JetTranslator::neutralDefault(const QString &type) const
{
    // The default has to fit the type, since the rows already present will show it. A date gets
    // Jet's day zero, 1899-12-30, instead of a number, and binary types an empty blob. Numbers and
    // Yes/No fields end at the 0 in the last line.
    if (IsTextType(type) || typeKey(type) == QLatin1String("GUID"))
        return QStringLiteral("DEFAULT ''");
    const QString key = typeKey(type);
    if (key == QLatin1String("DATETIME") || key == QLatin1String("DATE") || key == QLatin1String("TIMESTAMP"))
        return QStringLiteral("DEFAULT '1899-12-30'");
    if (key == QLatin1String("TIME"))
        return QStringLiteral("DEFAULT '00:00:00'");
    if (key.contains(QLatin1String("BINARY")) || key == QLatin1String("OLEOBJECT") || key == QLatin1String("IMAGE"))
        return QStringLiteral("DEFAULT X''");
    return QStringLiteral("DEFAULT 0");
}

// "(a, b DESC)" of a key or an index.
QString JetTranslator::parseIndexColumns()
{
    expectOp(u"(");
    QStringList cols;
    do {
        QString col = parseName().sql;
        if (acceptWord(u"ASC"))
            col += QStringLiteral(" ASC");
        else if (acceptWord(u"DESC"))
            col += QStringLiteral(" DESC");
        cols.append(col);
    } while (acceptOp(u","));
    expectOp(u")");
    return QStringLiteral("(") + cols.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Used for CREATE TABLE and for ALTER TABLE ADD. The wording it produces is relied on elsewhere:
// translateCreateTable searches for "PRIMARY KEY " followed directly by the column list, and
// translateAlter cuts a UNIQUE constraint at its parenthesis.
QString JetTranslator::tableConstraint()
{
    QString out;
    if (acceptWord(u"CONSTRAINT"))
        out = QStringLiteral("CONSTRAINT ") + parseName().sql + QLatin1Char(' ');
    if (acceptWord(u"PRIMARY")) {
        expectWord(u"KEY");
        out += QStringLiteral("PRIMARY KEY ") + parseIndexColumns();
    } else if (acceptWord(u"UNIQUE")) {
        out += QStringLiteral("UNIQUE ") + parseIndexColumns();
    } else if (acceptWord(u"FOREIGN")) {
        expectWord(u"KEY");
        out += QStringLiteral("FOREIGN KEY ") + parseIndexColumns();
        expectWord(u"REFERENCES");
        out += QLatin1Char(' ') + parseReferences();
    } else if (acceptWord(u"CHECK")) {
        out += QStringLiteral("CHECK ") + skipBalanced();
    } else {
        syntaxError();
    }
    return out;
}

// --- CREATE --------------------------------------------------------------------------------

void JetTranslator::translateCreate()
{
    // DDL is translated against the schema of the moment, so the result must not be stored and
    // used again for the same text.
    m_cacheable = false;
    const qsizetype begin = peek().begin;
    expectWord(u"CREATE");
    // Triggers and virtual tables are SQLite's own (derived structures such as a search index
    // kept by triggers). They pass unchanged, the rest of the text with them: a trigger's body
    // holds statements of its own, each ending with ';'.
    if (peek().isWord(u"TRIGGER") || peek().isWord(u"VIRTUAL")) {
        QString statement = m_sql.mid(begin).trimmed();
        // SQLite needs no semicolon behind END, and trailing ones are cut so that the entry in
        // m_out holds one bare statement. The tokens are then consumed to the end, or the
        // statement loop would try to translate the trigger's body.
        while (statement.endsWith(QLatin1Char(';')))
            statement.chop(1);
        m_out.append(statement);
        while (peek().kind != TokenKind::End)
            next();
        return;
    }
    if (acceptWord(u"TABLE") || ((acceptWord(u"TEMP") || acceptWord(u"TEMPORARY")) && acceptWord(u"TABLE")))
        return translateCreateTable();
    if (acceptWord(u"UNIQUE")) {
        expectWord(u"INDEX");
        return translateCreateIndex(true);
    }
    if (acceptWord(u"INDEX"))
        return translateCreateIndex(false);
    if (acceptWord(u"VIEW"))
        return translateCreateView();
    unsupported(QStringLiteral("Die Anweisung CREATE %1").arg(peek().text.toUpper()));
}

void JetTranslator::translateCreateTable()
{
    bool ifNotExists = false;
    if (acceptWord(u"IF")) {
        expectWord(u"NOT");
        expectWord(u"EXISTS");
        ifNotExists = true;
    }
    const Name table = parseTableName();
    expectOp(u"(");
    QList<ColumnDef> columns;
    QStringList constraints;
    do {
        if (isConstraintStart(peek()))
            constraints.append(tableConstraint());
        else
            columns.append(parseColumnDef());
    } while (acceptOp(u","));
    expectOp(u")");
    // A table kept in the order of its key alone (a derived lookup table of the search
    // structures); Jet has no such form.
    bool withoutRowid = false;
    if (acceptWord(u"WITHOUT")) {
        expectWord(u"ROWID");
        withoutRowid = true;
    }

    // SQLite counts only an INTEGER PRIMARY KEY up; Jet's counter becomes that key. A key Jet
    // put on other columns stays unique and required.
    int counters = 0;
    // Counted before anything is changed, since SQLite allows one primary key per table and the
    // counter needs it.
    for (const ColumnDef &c : std::as_const(columns))
        counters += c.counter ? 1 : 0;
    if (counters > 1)
        unsupported(QStringLiteral("Eine Tabelle mit mehr als einem Zähler"));
    int seed = 1;
    if (counters == 1) {
        QString counterName;
        for (ColumnDef &c : columns) {
            if (c.counter) {
                c.primaryKey = true;
                // NOT NULL is redundant here: an INTEGER PRIMARY KEY never holds NULL, and
                // inserting NULL into it asks for the next number.
                c.notNull = false;
                seed = c.seed;
                counterName = c.name;
            } else if (c.primaryKey) {
                c.primaryKey = false;
                c.unique = true;
                c.notNull = true;
            }
        }
        // A table-level key would now be the second one. If it names the counter alone it is
        // removed, as the column already says so. Otherwise the 11 characters "PRIMARY KEY" are
        // replaced and the column list stays: "CONSTRAINT pk PRIMARY KEY (a, b)" becomes
        // "CONSTRAINT pk UNIQUE (a, b)".
        for (QString &constraint : constraints) {
            const qsizetype at = constraint.indexOf(QLatin1String("PRIMARY KEY "));
            if (at < 0)
                continue;
            const QString cols = constraint.mid(at + 12);
            if (cols == QLatin1Char('(') + quoteIdent(counterName) + QLatin1Char(')'))
                constraint.clear();
            else
                constraint.replace(at, 11, QStringLiteral("UNIQUE"));
        }
        constraints.removeAll(QString());
    }
    QStringList items;
    for (const ColumnDef &c : std::as_const(columns))
        items.append(c.sql());
    items.append(constraints);
    m_out.append(QStringLiteral("CREATE TABLE ") + (ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString())
                 + table.sql + QStringLiteral(" (") + items.join(QStringLiteral(", ")) + QLatin1Char(')')
                 + (withoutRowid ? QStringLiteral(" WITHOUT ROWID") : QString()));
    // sqlite_sequence holds the last number given out, so a seed of 100 is entered as 99 and the
    // first row gets 100. The entry must come after CREATE TABLE, which creates sqlite_sequence if
    // this is the first AUTOINCREMENT table. A seed of 1 is SQLite's own start and needs no entry.
    if (seed > 1)
        m_out.append(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (%1, %2)")
                         .arg(quoteString(table.raw))
                         .arg(seed - 1));
}

void JetTranslator::translateCreateIndex(bool unique)
{
    const Name index = parseName();
    expectWord(u"ON");
    const Name table = parseTableName();
    const QString cols = parseIndexColumns();
    if (acceptWord(u"WITH")) {
        // PRIMARY cannot move the key of an existing SQLite table; the index keeps its
        // uniqueness. DISALLOW NULL and IGNORE NULL do not change what the index finds.
        do {
            if (acceptWord(u"PRIMARY"))
                unique = true;
            else if (acceptWord(u"DISALLOW") || acceptWord(u"IGNORE"))
                expectWord(u"NULL");
            else
                syntaxError();
        } while (acceptWord(u"AND") || acceptOp(u","));
    }
    // The four values go into one arg() call, which fills the places in a single pass. A percent
    // sign inside a name is then not taken for another placeholder, as it could be with chained
    // calls.
    m_out.append(QStringLiteral("CREATE %1INDEX %2 ON %3 %4")
                     .arg(unique ? QStringLiteral("UNIQUE ") : QString(), index.sql, table.sql, cols));
}

// The view's query goes through the same translation as a plain SELECT, so the text SQLite stores
// for the view is already in its own dialect.
void JetTranslator::translateCreateView()
{
    const Name view = parseTableName();
    expectWord(u"AS");
    m_out.append(QStringLiteral("CREATE VIEW ") + view.sql + QStringLiteral(" AS ") + translateQuery(false));
}

// --- DROP ----------------------------------------------------------------------------------

void JetTranslator::translateDrop()
{
    m_cacheable = false;
    expectWord(u"DROP");
    const Token &what = next();
    QString kind;
    if (what.isWord(u"TABLE"))
        kind = QStringLiteral("TABLE");
    else if (what.isWord(u"INDEX"))
        kind = QStringLiteral("INDEX");
    else if (what.isWord(u"VIEW"))
        kind = QStringLiteral("VIEW");
    else if (what.isWord(u"TRIGGER"))
        kind = QStringLiteral("TRIGGER");
    else
        unsupported(QStringLiteral("Die Anweisung DROP %1").arg(what.text.toUpper()));
    QString ifExists;
    if (acceptWord(u"IF")) {
        expectWord(u"EXISTS");
        ifExists = QStringLiteral("IF EXISTS ");
    }
    const Name name = parseTableName();
    if (kind == QLatin1String("INDEX") && acceptWord(u"ON"))
        parseTableName(); // Jet names the table; SQLite's index names are unique already
    m_out.append(QStringLiteral("DROP ") + kind + QLatin1Char(' ') + ifExists + name.sql);
}

// --- ALTER TABLE ---------------------------------------------------------------------------

void JetTranslator::translateAlter()
{
    m_cacheable = false;
    expectWord(u"ALTER");
    expectWord(u"TABLE");
    const Name table = parseTableName();
    if (acceptWord(u"ADD")) {
        if (isConstraintStart(peek())) {
            // The position is saved because tableConstraint consumes the tokens. The kind of
            // constraint then stands at that position, or two tokens later if CONSTRAINT and a
            // name come first.
            const qsizetype begin = m_pos;
            QString constraintName;
            if (peek().isWord(u"CONSTRAINT"))
                constraintName = peek(1).text;
            const QString constraint = tableConstraint();
            if (m_tokens[begin + (constraintName.isEmpty() ? 0 : 2)].isWord(u"UNIQUE")) {
                // A unique constraint is an index in SQLite; no rebuild needed.
                const qsizetype cols = constraint.indexOf(QLatin1Char('('));
                // An unnamed constraint gets an index name from the table and a hash of its text,
                // so that different column lists on one table normally lead to different names.
                const QString indexName = constraintName.isEmpty()
                                              ? table.raw + QStringLiteral("_unique_") + QString::number(qHash(constraint))
                                              : constraintName;
                m_out.append(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 %3")
                                 .arg(quoteIdent(indexName), table.sql, constraint.mid(cols)));
                return;
            }
            rebuildTable(table.raw, {}, {}, {constraint});
            return;
        }
        QList<ColumnDef> added;
        do {
            acceptWord(u"COLUMN");
            added.append(parseColumnDef());
        } while (acceptOp(u","));
        bool rebuild = false;
        // A NOT NULL column needs a value for the rows already there, in ADD COLUMN as well as in
        // the copy of a rebuild. One column that SQLite cannot add in place sends the whole list
        // through the rebuild, so the table is copied once and not per column.
        for (ColumnDef &c : added) {
            if (c.notNull && c.defaultSql.isEmpty())
                c.defaultSql = neutralDefault(c.type);
            rebuild = rebuild || c.primaryKey || c.unique || c.counter || !c.constantDefault;
        }
        if (rebuild)
            return rebuildTable(table.raw, added, {}, {});
        for (const ColumnDef &c : std::as_const(added))
            m_out.append(QStringLiteral("ALTER TABLE ") + table.sql + QStringLiteral(" ADD COLUMN ") + c.sql());
        return;
    }
    if (acceptWord(u"ALTER")) {
        // "ALTER COLUMN a …, b …" (each after the first may repeat "ALTER COLUMN") changes
        // several columns with one copy of the table.
        QList<ColumnDef> altered;
        do {
            acceptWord(u"ALTER");
            acceptWord(u"COLUMN");
            altered.append(parseColumnDef());
        } while (acceptOp(u","));
        return rebuildTable(table.raw, {}, altered, {});
    }
    if (acceptWord(u"DROP")) {
        if (acceptWord(u"CONSTRAINT")) {
            // The counterpart of ADD CONSTRAINT … UNIQUE above, which created an index under the
            // constraint's name.
            m_out.append(QStringLiteral("DROP INDEX ") + parseName().sql);
            return;
        }
        do {
            acceptWord(u"COLUMN");
            m_out.append(QStringLiteral("ALTER TABLE ") + table.sql + QStringLiteral(" DROP COLUMN ") + parseName().sql);
        } while (acceptOp(u","));
        return;
    }
    if (acceptWord(u"RENAME")) {
        if (acceptWord(u"TO")) {
            m_out.append(QStringLiteral("ALTER TABLE ") + table.sql + QStringLiteral(" RENAME TO ") + parseName().sql);
            return;
        }
        acceptWord(u"COLUMN");
        const Name from = parseName();
        expectWord(u"TO");
        const Name to = parseName();
        m_out.append(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(table.sql, from.sql, to.sql));
        return;
    }
    syntaxError();
}

// SQLite cannot change a column or add keys in place: a new table is created from the stored
// definition with the change, the rows are copied, the old table is dropped and the new one
// takes its name; indexes and triggers are created again and the counter keeps its position.
void JetTranslator::rebuildTable(const QString &table, const QList<ColumnDef> &added, const QList<ColumnDef> &altered,
                                 const QStringList &addedConstraints)
{
    if (!m_db)
        failDdl(ErrSyntax, QStringLiteral("Für ALTER TABLE wird eine geöffnete Datenbank benötigt."));
    StoredTable stored = readStoredTable(m_db, table);
    const QString name = stored.name;
    const QString rebuilt = name + RebuildSuffix;

    // Just the stored columns are copied. Added columns are missing from this list, so the INSERT
    // fills them with their defaults.
    QStringList oldColumns;
    for (const StoredItem &item : std::as_const(stored.items)) {
        if (!item.constraint)
            oldColumns.append(quoteIdent(item.column));
    }

    QStringList items;
    QList<bool> alteredFound(altered.size(), false);
    for (const StoredItem &item : std::as_const(stored.items)) {
        // A column named twice takes its last definition.
        qsizetype change = -1;
        for (qsizetype i = 0; !item.constraint && i < altered.size(); ++i) {
            if (item.column.compare(altered[i].name, Qt::CaseInsensitive) == 0) {
                change = i;
                alteredFound[i] = true;
            }
        }
        if (change < 0) {
            // Untouched entries are taken over as text, including clauses that this code has no
            // model for.
            items.append(item.text);
            continue;
        }
        // The new type and what the statement says; keys, checks, references and (unless given)
        // the default and the NOT NULL of the old column stay.
        ColumnDef merged = altered[change];
        // The stored spelling of the name stays, even if the ALTER statement writes it in another
        // case.
        merged.name = item.column;
        QStringList kept;
        bool oldNotNull = false;
        QString oldDefault;
        for (const StoredPart &part : item.parts) {
            switch (part.kind) {
            case StoredPart::PrimaryKey:
                if (!merged.primaryKey) {
                    // The old key moves to the new definition unless the statement sets one
                    // itself. Outside INTEGER it must lose AUTOINCREMENT: a counter altered to
                    // LONG keeps "PRIMARY KEY" alone, because SQLite would reject the rest.
                    QString pk = part.text;
                    if (merged.type != QLatin1String("INTEGER"))
                        pk.remove(QStringLiteral(" AUTOINCREMENT"), Qt::CaseInsensitive);
                    kept.append(pk);
                }
                break;
            case StoredPart::NotNull:
                oldNotNull = true;
                break;
            case StoredPart::Default:
                oldDefault = part.text;
                break;
            case StoredPart::Unique:
                if (!merged.unique)
                    kept.append(part.text);
                break;
            case StoredPart::Check:
            case StoredPart::References:
                kept.append(part.text);
                break;
            // The old collation is among the parts not carried over; sql() chooses one from the
            // new type, so a text column changed to a number does not keep a text collation.
            default:
                break;
            }
        }
        // What the statement says comes first, NOT NULL or NULL; if it says neither, the old state
        // is kept.
        if (!merged.notNull && !merged.explicitNull)
            merged.notNull = oldNotNull;
        if (merged.defaultSql.isEmpty())
            merged.defaultSql = oldDefault;
        QString def = merged.sql();
        if (!kept.isEmpty()) {
            // Keep SQLite's order: the key right after the type.
            const QString head = merged.head();
            // Splices the kept parts between head and the remainder. With the head "ID LONG", the
            // kept "PRIMARY KEY" and the remainder " NOT NULL" the result is "ID LONG PRIMARY KEY
            // NOT NULL". The remainder brings its own leading blank.
            def = head + QLatin1Char(' ') + kept.join(QLatin1Char(' ')) + def.mid(head.size());
        }
        items.append(def);
    }
    // A column to alter that matched nothing would otherwise be ignored without notice. The check
    // comes before any statement is added to m_out.
    if (const qsizetype missing = alteredFound.indexOf(false); missing >= 0)
        failDdl(ErrNoSuchObject,
                QStringLiteral("Die Spalte »%1« wurde in der Tabelle »%2« nicht gefunden.").arg(altered[missing].name, name));
    for (const ColumnDef &c : added)
        items.append(c.sql());
    // Table constraints after the columns, as SQLite wants them.
    QStringList columnItems;
    QStringList constraintItems;
    // Added columns were appended behind the stored constraints, so the mixed list is divided
    // again by the first word of each entry.
    for (const QString &item : std::as_const(items)) {
        const QList<Token> t = tokenize(item, true);
        (isConstraintStart(t.first()) ? constraintItems : columnItems).append(item);
    }
    constraintItems.append(addedConstraints);

    const QStringList attached = readAttachedSql(m_db, name);
    // Matters just while foreign keys are enforced on this connection. The query looks at every
    // table of the main schema including this one, so a key that points back into the same table
    // also prevents the rebuild.
    const bool referenced =
        queryFlag(m_db, "PRAGMA foreign_keys")
        && queryFlag(m_db,
                     "SELECT 1 FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
                     "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE LIMIT 1",
                     name);
    // Dropping a table that foreign keys point at would delete (or orphan) the rows that point
    // at it, and SQLite cannot switch the keys off inside the caller's transaction.
    if (referenced)
        failDdl(ErrSyntax, QStringLiteral("Die Tabelle »%1« kann nicht umgebaut werden, solange Fremdschlüssel "
                                          "auf sie verweisen.")
                               .arg(name));
    // Judged by the new definitions, not the old table. If the ALTER has taken AUTOINCREMENT away,
    // the new table has no counter to carry over and the sqlite_sequence steps are left out.
    const bool counter = (columnItems.join(QLatin1Char(' '))).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    QStringList out;
    // The order of these statements is fixed: clear a working table left behind, create, copy,
    // carry over the counter, drop, rename, and last restore what was attached. They are just
    // collected here and run later, so they should share one transaction; otherwise a failure
    // after the DROP leaves the data under the working name.
    out << QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdent(rebuilt);
    out << QStringLiteral("CREATE TABLE ") + quoteIdent(rebuilt) + QStringLiteral(" (")
               + (columnItems + constraintItems).join(QStringLiteral(", ")) + QLatin1Char(')')
               + (stored.tail.isEmpty() ? QString() : QLatin1Char(' ') + stored.tail);
    // The rows keep their rowids: what is kept beside a table (the search structures) finds a row
    // by it, and a table without an INTEGER key would number its rows afresh, closing the gaps.
    const bool rowids = !stored.tail.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    const QString copied = (rowids ? QStringList{QStringLiteral("rowid")} + oldColumns : oldColumns).join(QStringLiteral(", "));
    out << QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoteIdent(rebuilt), copied, quoteIdent(name));
    if (counter && queryFlag(m_db, "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")) {
        const QString oldName = quoteString(name);
        const QString newName = quoteString(rebuilt);
        // Copying the rows sets the new counter to the highest number present, which may be lower
        // than the last one given out. With 50 given out and 40 the highest row left, the UPDATE
        // lifts it from 40 to 50, so deleted numbers are not used again.
        out << QStringLiteral("UPDATE sqlite_sequence SET seq = (SELECT MAX(seq) FROM sqlite_sequence WHERE name IN "
                              "(%1, %2)) WHERE name = %2")
                   .arg(oldName, newName);
        // Covers a new table that has no entry yet. Both steps must precede the DROP, which
        // deletes the old table's entry; the later RENAME moves the new entry to the final name.
        out << QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT %2, seq FROM sqlite_sequence WHERE "
                              "name = %1 AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = %2)")
                   .arg(oldName, newName);
    }
    out << QStringLiteral("DROP TABLE ") + quoteIdent(name);
    // Renaming with the legacy rules touches only the table itself, not views or triggers
    // elsewhere that name the old table (which would fail while it is gone).
    out << QStringLiteral("PRAGMA legacy_alter_table = ON");
    out << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(rebuilt), quoteIdent(name));
    out << QStringLiteral("PRAGMA legacy_alter_table = OFF");
    // These statements name the original table, which exists again just after the rename, and
    // their index names are free since the old table was dropped. Coming after the copy, the
    // triggers do not fire for the copied rows.
    out << attached;
    m_out.append(out);
}

// --- SELECT … INTO -------------------------------------------------------------------------

void JetTranslator::translateSelectInto()
{
    m_cacheable = false;
    const qsizetype begin = m_pos;
    qsizetype into = begin;
    int depth = 0;
    // Looks for INTO outside parentheses, so that a subquery's words do not count. The caller must
    // have made sure that there is one, for the loop ends nowhere else.
    for (;; ++into) {
        const Token &t = m_tokens[into];
        if (t.isOp(u"("))
            ++depth;
        else if (t.isOp(u")"))
            --depth;
        else if (depth == 0 && t.isWord(u"INTO"))
            break;
    }
    m_pos = into + 1;
    const Name target = parseTableName();
    if (peek().isWord(u"IN"))
        unsupported(QStringLiteral("SELECT … INTO in eine andere Datenbank"));
    const qsizetype restBegin = m_pos;
    qsizetype end = restBegin;
    while (m_tokens[end].kind != TokenKind::End && !m_tokens[end].isOp(u";"))
        ++end;

    // The query without "INTO target", translated as any other.
    QList<Token> query = m_tokens.mid(begin, into - begin) + m_tokens.mid(restBegin, end - restBegin);
    query.append(m_tokens.last());
    const QList<Token> saved = m_tokens;
    // translateQuery works on m_tokens and m_pos, so the shortened list takes their place for the
    // call. Afterwards the full list returns and m_pos is set to the semicolon or End behind the
    // statement, where the statement loop goes on.
    m_tokens = query;
    m_pos = 0;
    const QString select = translateQuery(false);
    m_tokens = saved;
    m_pos = end;

    if (!m_db)
        failDdl(ErrSyntax, QStringLiteral("Für SELECT … INTO wird eine geöffnete Datenbank benötigt."));
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = select.toUtf8();
    // The query is prepared to learn its result columns but is not stepped, so no rows are read
    // here. Tables it names must already exist at translation time.
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        // The message is copied before sqlite3_finalize, since a later call on the connection may
        // replace it.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        failDdl(ErrSyntax, message);
    }
    // The new table's columns carry the declared types of their sources, so that it reads
    // back as Jet's make-table query left it; counters become plain LONG columns.
    QStringList columns;
    QStringList used;
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        QString columnName = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *origin = sqlite3_column_origin_name(stmt, i);
        // A table cannot have two columns of one name. Selecting ID from a and then from b gives
        // ID and b.ID; the prefix is the real table name, not the alias used in the query. An
        // expression has no table and keeps its name.
        if (used.contains(columnName, Qt::CaseInsensitive) && table)
            columnName = QString::fromUtf8(table) + QLatin1Char('.') + columnName;
        used.append(columnName);
        // An expression has no declared type. SQLite returns null for it, the string is empty, and
        // the new column is declared without a type.
        QString type = QString::fromUtf8(sqlite3_column_decltype(stmt, i));
        int autoinc = 0;
        if (table && origin
            && sqlite3_table_column_metadata(m_db, sqlite3_column_database_name(stmt, i), table, origin, nullptr,
                                             nullptr, nullptr, nullptr, &autoinc)
                   == SQLITE_OK
            && autoinc)
            type = QStringLiteral("LONG");
        QString def = quoteIdent(columnName);
        if (!type.isEmpty())
            def += QLatin1Char(' ') + type;
        if (IsTextType(type))
            def += QStringLiteral(" COLLATE ") + QLatin1String(TextCollation);
        columns.append(def);
    }
    sqlite3_finalize(stmt);
    m_out.append(QStringLiteral("CREATE TABLE ") + target.sql + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                 + QLatin1Char(')'));
    // There is no column list, so values are assigned by position. The columns above must
    // therefore stay in the order of the SELECT.
    m_out.append(QStringLiteral("INSERT INTO ") + target.sql + QLatin1Char(' ') + select);
}

} // namespace ado::jet::Internal
