/*
 * Rewrites Jet SQL as SQLite SQL, going from tokens straight to text without a syntax tree.
 * translate() lets statements through that need no change and sends the others to a handler chosen
 * by their first word. translateQuery walks the clauses and calls parseExpr, which descends
 * through one method per precedence level and returns finished SQL with a shape, such as Number or
 * String, that callers decide by. They share the cursor m_pos over m_tokens, while m_dmlTable and
 * m_insertColumns carry the target of an INSERT or UPDATE to where its values are written.
 * Constructs without a counterpart throw platform::Error.
 */
#include "JetTranslator.h"

#include "JetInternal.h"
#include "JetValues.h"

#include <Error.h>
#include <GermanFormat.h>

#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <mutex>

namespace ado::jet::Internal {

namespace {

constexpr long ErrSyntax = -2147217900; // the provider's "error in SQL statement"

// Begins with a blank so that it can be put directly behind a closing parenthesis.
const QString CollateText = QStringLiteral(" COLLATE ") + QLatin1String(TextCollation);

// Statements of SQLite's own that the program's layers send; they pass unchanged.
bool isSqliteOnlyStatement(const QString &word)
{
    // Tested against the first word of a statement only, so a column named End or Release
    // elsewhere is not affected.
    static const QSet<QString> words = {
        QStringLiteral("PRAGMA"),  QStringLiteral("BEGIN"),   QStringLiteral("COMMIT"),
        QStringLiteral("END"),     QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"),
        QStringLiteral("RELEASE"), QStringLiteral("VACUUM"),  QStringLiteral("ANALYZE"),
        QStringLiteral("REINDEX"), QStringLiteral("ATTACH"),  QStringLiteral("DETACH"),
        QStringLiteral("EXPLAIN"),
    };
    return words.contains(word.toUpper());
}

// Words that structure a query rather than stand in an expression.
const QSet<QString> &clauseWords()
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),    QStringLiteral("WHERE"),   QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("ORDER"),   QStringLiteral("INTO"),    QStringLiteral("INSERT"),
        QStringLiteral("VALUES"), QStringLiteral("UPDATE"),  QStringLiteral("SET"),     QStringLiteral("DELETE"),
        QStringLiteral("AS"),     QStringLiteral("INNER"),   QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),
        QStringLiteral("FULL"),   QStringLiteral("OUTER"),   QStringLiteral("CROSS"),   QStringLiteral("NATURAL"),
        QStringLiteral("JOIN"),   QStringLiteral("ON"),      QStringLiteral("USING"),   QStringLiteral("ASC"),
        QStringLiteral("DESC"),   QStringLiteral("UNION"),   QStringLiteral("EXCEPT"),  QStringLiteral("INTERSECT"),
        QStringLiteral("ALL"),    QStringLiteral("LIMIT"),   QStringLiteral("OFFSET"),  QStringLiteral("NULLS"),
        QStringLiteral("FIRST"),  QStringLiteral("LAST"),    QStringLiteral("DEFAULT"), QStringLiteral("OR"),
        QStringLiteral("REPLACE"), QStringLiteral("IGNORE"), QStringLiteral("WITH"),    QStringLiteral("RECURSIVE"),
        QStringLiteral("IN"),     QStringLiteral("DISTINCT"),
    };
    return words;
}

// Clause words that are also Jet functions when a '(' follows: Left(…), First(…).
bool isFunctionName(const Token &t)
{
    // Callers test for the '(' themselves; without it LEFT and RIGHT belong to a join and FIRST
    // and LAST to NULLS.
    return t.isWord(u"LEFT") || t.isWord(u"RIGHT") || t.isWord(u"FIRST") || t.isWord(u"LAST") || t.isWord(u"REPLACE");
}

// The upper-case spelling of a clause word, or a null string; without allocating for the
// names and values that make up most words.
QString clauseWordOf(const Token &t)
{
    // The limit matches the buffer below. The longest clause words, such as RECURSIVE and
    // INTERSECT, have nine letters, so nothing longer can match. Raise both together if a longer
    // word is added.
    if (t.kind != TokenKind::Word || t.text.size() > 12)
        return QString();
    char16_t buffer[12];
    for (qsizetype i = 0; i < t.text.size(); ++i) {
        const char16_t c = t.text[i].unicode();
        // The clause words are plain ASCII, so a word with an umlaut can be given up at its first
        // such letter.
        if (c >= 0x80)
            return QString();
        buffer[i] = c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
    }
    // Wraps the stack buffer without copying it, so this string must not leave the function. The
    // return value is the set's own string instead, which stays alive.
    const QString upper = QString::fromRawData(reinterpret_cast<const QChar *>(buffer), t.text.size());
    const auto it = clauseWords().constFind(upper);
    return it == clauseWords().cend() ? QString() : *it;
}

// Joins pieces with one blank, except after an opening parenthesis and before a lone comma or
// closing one: "a", "," and "b" give "a, b". An empty piece adds nothing, not even the blank.
void append(QString &out, const QString &piece)
{
    if (piece.isEmpty())
        return;
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('(')) && piece != QLatin1String(",")
        && piece != QLatin1String(")"))
        out += QLatin1Char(' ');
    out += piece;
}

} // namespace

JetTranslator::JetTranslator(sqlite3 *db, const DateSettings &settings)
    : m_db(db)
    , m_settings(settings)
{
}

QStringList JetTranslator::translate(const QString &sql)
{
    // The source text is kept beside the tokens because error messages and passed-through
    // statements are cut from it by token offsets.
    m_sql = sql;
    m_tokens = tokenize(sql);
    m_pos = 0;
    m_out.clear();
    // Here the text goes out exactly as it came, with comments, spacing and a closing semicolon.
    if (isPlainQuery()) {
        m_out.append(sql);
        return m_out;
    }
    while (peek().kind != TokenKind::End) {
        // Skips separators, so stray or doubled semicolons yield no empty statements: "a;;b" gives
        // two entries.
        if (acceptOp(u";"))
            continue;
        translateStatement();
        // A handler must have consumed its whole statement; leftover tokens are an error rather
        // than the start of another statement.
        if (!atStatementEnd())
            syntaxError();
    }
    return m_out;
}

// A single SELECT or DELETE in which nothing is Jet's own (no [names], "strings", #dates#, &,
// /, Jet functions, True/False, ...) reads the same in SQLite and passes unchanged. Most of the
// statements the program sends per row are of this kind, so this check keeps them cheap.
bool JetTranslator::isPlainQuery() const
{
    // The list always holds at least its End token, so first() is valid for empty text as well.
    // INSERT and UPDATE are left out because numbers written to Yes/No columns may need changing.
    if (!m_tokens.first().isWord(u"SELECT") && !m_tokens.first().isWord(u"DELETE"))
        return false;
    // Words that need rewriting or refusing wherever they stand. A column that happens to bear
    // such a name only costs the full translation; the check may err in that direction but not in
    // the other.
    static const char16_t *const jetWords[] = {u"TRUE", u"FALSE", u"MOD", u"TOP", u"DISTINCTROW", u"INTO",
                                               u"PARAMETERS", u"TRANSFORM", u"XOR", u"EQV", u"IMP", u"IN"};
    static const char16_t *const plainCalls[] = {u"COUNT", u"SUM", u"MIN", u"MAX", u"AVG"};
    // With the quote as date mark, a string starting with a digit may be a date and has to go
    // through parsePrimary.
    const bool quoteDates = m_settings.wildCard == QLatin1String("'");
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        const Token &t = m_tokens[i];
        switch (t.kind) {
        case TokenKind::End:
            return true;
        case TokenKind::Identifier:
        case TokenKind::DqString:
        case TokenKind::Date:
            return false;
        case TokenKind::String:
            // A '*' may be a Jet wildcard behind LIKE, which parseComparison has to see in order
            // to refuse it.
            if (t.text.contains(QLatin1Char('*')) || (quoteDates && !t.text.isEmpty() && t.text[0].isDigit()))
                return false;
            break;
        case TokenKind::Op:
            // Reading i + 1 is valid here and below, since the last token is End and returns
            // above. A semicolon is plain only as the very last token; a second statement takes
            // the full way.
            if (t.isOp(u";"))
                return m_tokens[i + 1].kind == TokenKind::End;
            if (t.isOp(u"&") || t.isOp(u"+") || t.isOp(u"/") || t.isOp(u"\\") || t.isOp(u"^") || t.isOp(u"!")
                || t.isOp(u"||"))
                return false;
            break;
        case TokenKind::Word: {
            // Keywords may stand before a parenthesis without being calls, as in AND (a = 1).
            // Left( and First( are calls although they are clause words too, hence the exclusion.
            const bool keyword = (!clauseWordOf(t).isNull() && !isFunctionName(t)) || t.isWord(u"AND")
                                 || t.isWord(u"OR") || t.isWord(u"NOT") || t.isWord(u"EXISTS");
            if (m_tokens[i + 1].isOp(u"(") && !keyword) {
                // These five aggregates read the same in both dialects. Any other name before '('
                // goes the full way, where parseFunction maps or refuses it.
                bool plain = false;
                for (const char16_t *w : plainCalls)
                    plain = plain || t.isWord(QStringView(w));
                if (!plain)
                    return false;
            }
            for (const char16_t *w : jetWords) {
                if (t.isWord(QStringView(w)))
                    return false;
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// --- Tokens --------------------------------------------------------------------------------

const Token &JetTranslator::peek(int ahead) const
{
    // Looking past the end yields the End token again, so callers can peek ahead without checking
    // bounds.
    const qsizetype i = std::min<qsizetype>(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[i];
}

const Token &JetTranslator::next()
{
    const Token &t = peek();
    // The cursor never moves beyond End, so loops that wait for End or ';' cannot run off the
    // list. The returned reference stays valid after the step, because m_tokens does not change
    // while a text is being translated; callers rely on that.
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return t;
}

bool JetTranslator::atStatementEnd() const
{
    return peek().kind == TokenKind::End || peek().isOp(u";");
}

bool JetTranslator::acceptWord(QStringView word)
{
    if (!peek().isWord(word))
        return false;
    next();
    return true;
}

bool JetTranslator::acceptOp(QStringView op)
{
    if (!peek().isOp(op))
        return false;
    next();
    return true;
}

void JetTranslator::expectWord(QStringView word)
{
    if (!acceptWord(word))
        syntaxError();
}

void JetTranslator::expectOp(QStringView op)
{
    if (!acceptOp(op))
        syntaxError();
}

void JetTranslator::syntaxError() const
{
    const Token &t = peek();
    // The message quotes the raw source, so a name appears with its brackets and a string with its
    // quotes, which the token's text no longer has.
    const QString where = t.kind == TokenKind::End ? QStringLiteral("am Ende der Anweisung")
                                                   : QStringLiteral("bei »%1«").arg(m_sql.mid(t.begin, t.end - t.begin));
    throw platform::Error(ErrSyntax, errorSource(), QStringLiteral("Syntaxfehler in der SQL-Anweisung %1.").arg(where));
}

void JetTranslator::unsupported(const QString &what)
{
    throw platform::Error(ErrSyntax, errorSource(),
                          QStringLiteral("%1 wird von der eingebetteten Datenbank nicht unterstützt.").arg(what));
}

// --- Statements ----------------------------------------------------------------------------

void JetTranslator::translateStatement()
{
    // The order of the tests matters: SELECT … INTO has to be caught before the general SELECT,
    // because translateQuery takes INTO for the target of an INSERT.
    const Token &first = peek();
    if (first.kind == TokenKind::Word) {
        const QString word = first.text.toUpper();
        if (isSqliteOnlyStatement(word))
            return passThrough();
        if (word == QLatin1String("SELECT") && hasTopLevelInto())
            return translateSelectInto();
        if (word == QLatin1String("SELECT") || word == QLatin1String("INSERT") || word == QLatin1String("UPDATE")
            || word == QLatin1String("DELETE") || word == QLatin1String("WITH")) {
            m_out.append(translateQuery(false));
            return;
        }
        if (word == QLatin1String("CREATE"))
            return translateCreate();
        if (word == QLatin1String("ALTER"))
            return translateAlter();
        if (word == QLatin1String("DROP"))
            return translateDrop();
        if (word == QLatin1String("PARAMETERS"))
            unsupported(QStringLiteral("Eine PARAMETERS-Deklaration"));
        if (word == QLatin1String("TRANSFORM"))
            unsupported(QStringLiteral("Eine Kreuztabellenabfrage (TRANSFORM … PIVOT)"));
        unsupported(QStringLiteral("Die Anweisung »%1«").arg(first.text));
    }
    // A query may start with a parenthesis, as in (SELECT …) UNION …; the clause loop reads that
    // as an expression holding a subquery.
    if (first.isOp(u"(")) {
        m_out.append(translateQuery(false));
        return;
    }
    syntaxError();
}

void JetTranslator::passThrough()
{
    // Copies the source between two token offsets instead of joining tokens, so spacing and
    // quoting inside the statement survive. The closing semicolon is left out.
    const qsizetype begin = peek().begin;
    while (!atStatementEnd())
        next();
    m_out.append(m_sql.mid(begin, peek().begin - begin).trimmed());
}

bool JetTranslator::hasTopLevelInto() const
{
    // Counts parentheses so that only the outer SELECT is judged. INTO stands before FROM, so the
    // search gives up at the first outer FROM and does not scan the rest of a long query.
    int depth = 0;
    for (qsizetype i = m_pos; i < m_tokens.size(); ++i) {
        const Token &t = m_tokens[i];
        if (t.kind == TokenKind::End || (depth == 0 && t.isOp(u";")))
            return false;
        if (t.isOp(u"("))
            ++depth;
        else if (t.isOp(u")"))
            --depth;
        else if (depth == 0 && t.isWord(u"FROM"))
            return false;
        else if (depth == 0 && t.isWord(u"INTO"))
            return true;
    }
    return false;
}

// The clause loop: keywords pass (upper-cased), names are quoted for SQLite, and everything
// else is read as an expression and rewritten. Ends at the statement's end or, for a
// subquery, before its closing parenthesis.
QString JetTranslator::translateQuery(bool untilParen)
{
    enum class Clause { None, SelectList, From, Where, GroupBy, Having, OrderBy, Other };
    // The clause decides two things below: whether '(' opens a join or an expression, and whether
    // a computed value gets the collation. A subquery runs in its own call and so has its own
    // clause and limit.
    Clause clause = Clause::None;
    QString out;
    QString limit;
    for (;;) {
        const Token &t = peek();
        if (t.kind == TokenKind::End || t.isOp(u";"))
            break;
        // Only looked at, not consumed: the caller that read the opening parenthesis expects the
        // closing one. Without an open one it is an error.
        if (t.isOp(u")")) {
            if (untilParen)
                break;
            syntaxError();
        }
        if (t.isOp(u",")) {
            next();
            append(out, QStringLiteral(","));
            continue;
        }
        const QString upper = clauseWordOf(t);
        // A function name before '(' falls through to parseExpr, so LEFT JOIN is a join but
        // Left(a, 2) a call.
        if (!upper.isNull() && !(peek(1).isOp(u"(") && isFunctionName(t))) {
            next();
            if (upper == QLatin1String("SELECT")) {
                append(out, upper);
                clause = Clause::SelectList;
                if (acceptWord(u"DISTINCT"))
                    append(out, QStringLiteral("DISTINCT"));
                else if (acceptWord(u"ALL"))
                    append(out, QStringLiteral("ALL"));
                else
                    acceptWord(u"DISTINCTROW"); // one row per table row: what a plain SELECT gives
                if (acceptWord(u"TOP")) {
                    if (peek().kind != TokenKind::Number)
                        syntaxError();
                    // Held back until the whole query is written, because SQLite takes the count
                    // at the end: SELECT TOP 5 a FROM t ORDER BY b becomes SELECT a FROM t ORDER
                    // BY b LIMIT 5.
                    limit = next().text;
                    if (peek().isWord(u"PERCENT"))
                        unsupported(QStringLiteral("SELECT TOP … PERCENT"));
                }
            } else if (upper == QLatin1String("FROM")) {
                append(out, upper);
                clause = Clause::From;
            } else if (upper == QLatin1String("WHERE")) {
                append(out, upper);
                clause = Clause::Where;
            } else if (upper == QLatin1String("GROUP") || upper == QLatin1String("ORDER")) {
                expectWord(u"BY");
                append(out, upper + QStringLiteral(" BY"));
                clause = upper == QLatin1String("GROUP") ? Clause::GroupBy : Clause::OrderBy;
            } else if (upper == QLatin1String("HAVING")) {
                append(out, upper);
                clause = Clause::Having;
            } else if (upper == QLatin1String("INSERT")) {
                append(out, upper);
                clause = Clause::Other;
            } else if (upper == QLatin1String("INTO")) {
                // Remembered for VALUES, which looks up the declared type of each column in this
                // table.
                m_dmlTable = parseTableName();
                append(out, QStringLiteral("INTO ") + m_dmlTable.sql);
                // Cleared first, or an INSERT without a column list would pair its values with the
                // columns of an earlier one.
                m_insertColumns.clear();
                // A parenthesis directly before SELECT holds the source query, not column names,
                // and is left for the loop to read.
                if (peek().isOp(u"(") && !peek(1).isWord(u"SELECT")) {
                    next();
                    QStringList cols;
                    do {
                        const Name col = parseName();
                        m_insertColumns.append(col.raw);
                        cols.append(col.sql);
                    } while (acceptOp(u","));
                    expectOp(u")");
                    append(out, QStringLiteral("(") + cols.join(QStringLiteral(", ")) + QStringLiteral(")"));
                }
                clause = Clause::Other;
            } else if (upper == QLatin1String("VALUES")) {
                append(out, upper);
                QStringList rows;
                do {
                    expectOp(u"(");
                    QStringList values;
                    do {
                        const Expr e = parseExpr();
                        const qsizetype index = values.size();
                        // Values pair with columns by position, and every row starts again at
                        // index 0. Without a column list the index is never below the size, so the
                        // values go out as written.
                        values.append(index < m_insertColumns.size()
                                          ? normalizedBoolean(m_dmlTable.raw, m_insertColumns[index], e)
                                          : e.sql);
                    } while (acceptOp(u","));
                    expectOp(u")");
                    rows.append(QStringLiteral("(") + values.join(QStringLiteral(", ")) + QStringLiteral(")"));
                } while (acceptOp(u","));
                append(out, rows.join(QStringLiteral(", ")));
                clause = Clause::Other;
            } else if (upper == QLatin1String("UPDATE")) {
                m_dmlTable = parseTableName();
                // Checked right behind the table name, so that a joined update is refused by name
                // instead of failing later as a puzzling syntax error.
                if (peek().isWord(u"INNER") || peek().isWord(u"LEFT") || peek().isWord(u"RIGHT")
                    || peek().isWord(u"JOIN") || peek().isOp(u","))
                    unsupported(QStringLiteral("UPDATE über mehrere Tabellen"));
                append(out, QStringLiteral("UPDATE ") + m_dmlTable.sql);
                clause = Clause::Other;
            } else if (upper == QLatin1String("SET")) {
                append(out, upper);
                QStringList assignments;
                do {
                    const Name col = parseName();
                    // Raw and quoted names move together: the raw one asks the schema, the quoted
                    // one is written. For Kunden.Aktiv = 1 the loop ends with Aktiv in both.
                    QString colRaw = col.raw;
                    QString colSql = col.sql;
                    while (acceptOp(u".")) { // table.column: SQLite names the column alone
                        const Name part = parseName();
                        colRaw = part.raw;
                        colSql = part.sql;
                    }
                    expectOp(u"=");
                    const Expr e = parseExpr();
                    assignments.append(colSql + QStringLiteral(" = ") + normalizedBoolean(m_dmlTable.raw, colRaw, e));
                } while (acceptOp(u","));
                append(out, assignments.join(QStringLiteral(", ")));
                clause = Clause::Other;
            } else if (upper == QLatin1String("DELETE")) {
                append(out, upper);
                // Jet's "DELETE * FROM t" and "DELETE t.* FROM t" name what SQLite implies.
                while (!atStatementEnd() && !peek().isWord(u"FROM"))
                    next();
                clause = Clause::Other;
            } else if (upper == QLatin1String("AS")) {
                // Jet allows an alias in quotes; whatever its kind, it is written as an
                // identifier, so AS 'Summe' becomes a name and not a string.
                const Token &alias = next();
                if (alias.kind != TokenKind::Word && alias.kind != TokenKind::Identifier
                    && alias.kind != TokenKind::String && alias.kind != TokenKind::DqString)
                    syntaxError();
                append(out, QStringLiteral("AS ") + quoteIdent(alias.text));
            } else if (upper == QLatin1String("IN")) {
                // parseComparison consumes the IN of a condition, so one that arrives here stands
                // outside an expression, as in FROM t IN 'file'.
                unsupported(QStringLiteral("Der Zugriff auf eine andere Datenbank mit IN"));
            } else {
                // After JOIN a parenthesis may hold another join or a subquery; after ON it
                // belongs to the condition. Resetting the clause keeps ON (a.x = b.x) away from
                // the FROM branch below.
                append(out, upper);
                if (upper == QLatin1String("JOIN"))
                    clause = Clause::From;
                else if (upper == QLatin1String("ON") || upper == QLatin1String("LIMIT")
                         || upper == QLatin1String("OFFSET"))
                    clause = Clause::Other;
            }
            continue;
        }
        // A joined pair such as (a INNER JOIN b ON a.x = b.x) is no expression, so its content
        // goes through the clause loop again.
        if (t.isOp(u"(") && clause == Clause::From) {
            next();
            const QString inner = translateQuery(true);
            expectOp(u")");
            append(out, QStringLiteral("(") + inner + QStringLiteral(")"));
            continue;
        }
        Expr e = parseExpr();
        // Shape Other means computed: a & b under ORDER BY becomes (jet_concat(a, b)) with the
        // collation behind it. The parentheses are needed because COLLATE binds tighter than the
        // operators and would otherwise reach only the last operand. Numbers are not affected, as
        // a collation only compares text.
        if (e.shape == Expr::Other) {
            const bool aliased = clause == Clause::SelectList && peek().isWord(u"AS");
            // Jet compares text without regard to case everywhere; columns carry the collation,
            // computed text gets it here where it is grouped, ordered or named.
            if (aliased || clause == Clause::GroupBy || clause == Clause::OrderBy)
                e.sql = QStringLiteral("(") + e.sql + QStringLiteral(")") + CollateText;
        }
        // Two expressions in a row are simply written one after the other, which is how a table
        // with a bare alias, FROM Kunden k, gets through without a rule of its own.
        append(out, e.sql);
    }
    if (!limit.isEmpty())
        append(out, QStringLiteral("LIMIT ") + limit);
    return out;
}

// --- Expressions ---------------------------------------------------------------------------

JetTranslator::Expr JetTranslator::parseExpr()
{
    // The level that binds loosest; each one below reads its operands from the next tighter one.
    // The parts are joined as text without added parentheses, which holds as long as SQLite ranks
    // the written operators alike. Parentheses in the source are kept by parsePrimary.
    Expr left = parseAnd();
    while (peek().isWord(u"OR") || peek().isWord(u"XOR") || peek().isWord(u"EQV") || peek().isWord(u"IMP")) {
        // XOR, EQV and IMP are read only to name them in the error; otherwise they would be taken
        // for a name following the expression.
        if (!peek().isWord(u"OR"))
            unsupported(QStringLiteral("Der Operator %1").arg(peek().text.toUpper()));
        next();
        const Expr right = parseAnd();
        left = {left.sql + QStringLiteral(" OR ") + right.sql, Expr::Other, {}};
    }
    return left;
}

JetTranslator::Expr JetTranslator::parseAnd()
{
    Expr left = parseNot();
    while (acceptWord(u"AND")) {
        const Expr right = parseNot();
        left = {left.sql + QStringLiteral(" AND ") + right.sql, Expr::Other, {}};
    }
    return left;
}

JetTranslator::Expr JetTranslator::parseNot()
{
    if (acceptWord(u"NOT")) {
        // Calls itself for NOT NOT a, and otherwise takes a whole comparison, so NOT a = b negates
        // the comparison and not a.
        const Expr inner = parseNot();
        return {QStringLiteral("NOT ") + inner.sql, Expr::Other, {}};
    }
    return parseComparison();
}

JetTranslator::Expr JetTranslator::parseComparison()
{
    Expr left = parseConcat();
    for (;;) {
        const Token &t = peek();
        QString op;
        if (t.kind == TokenKind::Op
            && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<")
                || t.text == QLatin1String(">") || t.text == QLatin1String("<=") || t.text == QLatin1String(">=")
                || t.text == QLatin1String("!=") || t.text == QLatin1String("=="))) {
            next();
            const Expr right = parseConcat();
            // `t` still refers to the operator although the cursor has moved on, since next()
            // leaves the token list alone.
            left = {left.sql + QLatin1Char(' ') + t.text + QLatin1Char(' ') + right.sql, Expr::Other, {}};
            continue;
        }
        bool negated = false;
        // NOT is consumed only if one of these three words follows. Otherwise it stays where it is
        // and the comparison ends before it.
        if (t.isWord(u"NOT") && (peek(1).isWord(u"LIKE") || peek(1).isWord(u"BETWEEN") || peek(1).isWord(u"IN"))) {
            next();
            negated = true;
        }
        const QString notText = negated ? QStringLiteral(" NOT") : QString();
        if (acceptWord(u"LIKE")) {
            const Expr pattern = parseConcat();
            // Only a literal pattern can be judged here. 'Mei*' is refused with advice, while
            // 'a*b%' passes, because its % shows that the star is meant as a character.
            if (pattern.shape == Expr::String && pattern.literal.contains(QLatin1Char('*'))
                && !pattern.literal.contains(QLatin1Char('%')))
                unsupported(QStringLiteral("Der Platzhalter * in LIKE (bitte % verwenden)"));
            QString sql = left.sql + notText + QStringLiteral(" LIKE ") + pattern.sql;
            if (acceptWord(u"ESCAPE"))
                sql += QStringLiteral(" ESCAPE ") + parseConcat().sql;
            left = {sql, Expr::Other, {}};
        } else if (acceptWord(u"BETWEEN")) {
            // The bounds are read one level below the comparisons, so the AND between them is not
            // taken for a logical one: a BETWEEN 1 AND 5 AND b leaves the second AND to parseAnd.
            const Expr low = parseConcat();
            expectWord(u"AND");
            const Expr high = parseConcat();
            left = {left.sql + notText + QStringLiteral(" BETWEEN ") + low.sql + QStringLiteral(" AND ") + high.sql,
                    Expr::Other, {}};
        } else if (acceptWord(u"IN")) {
            // A string instead of a parenthesis is Jet's way of naming another database file.
            if (peek().kind == TokenKind::String || peek().kind == TokenKind::DqString)
                unsupported(QStringLiteral("Der Zugriff auf eine andere Datenbank mit IN"));
            left = {left.sql + notText + QStringLiteral(" IN ") + parseInList(), Expr::Other, {}};
        } else if (!negated && acceptWord(u"IS")) {
            // Both forms are kept for right sides other than NULL too; SQLite compares any two
            // values with IS.
            const bool isNot = acceptWord(u"NOT");
            const Expr right = parseConcat();
            left = {left.sql + (isNot ? QStringLiteral(" IS NOT ") : QStringLiteral(" IS ")) + right.sql,
                    Expr::Other, {}};
        } else if (!negated && (t.isWord(u"GLOB") || t.isWord(u"REGEXP") || t.isWord(u"MATCH"))) {
            next();
            const Expr right = parseConcat();
            left = {left.sql + QLatin1Char(' ') + t.text.toUpper() + QLatin1Char(' ') + right.sql, Expr::Other, {}};
        } else {
            if (negated)
                syntaxError();
            return left;
        }
    }
}

QString JetTranslator::parseInList()
{
    expectOp(u"(");
    if (peek().isWord(u"SELECT") || peek().isWord(u"WITH")) {
        const QString sub = translateQuery(true);
        expectOp(u")");
        return QStringLiteral("(") + sub + QStringLiteral(")");
    }
    QStringList items;
    // An empty list is let through as (), which SQLite accepts and treats as containing nothing.
    if (!peek().isOp(u")")) {
        do {
            items.append(parseExpr().sql);
        } while (acceptOp(u","));
    }
    expectOp(u")");
    return QStringLiteral("(") + items.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// `a & b & c` becomes one call that treats Null as empty text and writes numbers the German way.
JetTranslator::Expr JetTranslator::parseConcat()
{
    // & binds looser than + and tighter than comparisons, so a & b + c joins a with the sum.
    // Without an & the operand goes back unchanged and keeps its shape.
    Expr first = parseAdditive();
    if (!peek().isOp(u"&"))
        return first;
    QStringList parts{first.sql};
    while (acceptOp(u"&"))
        parts.append(parseAdditive().sql);
    return {QStringLiteral("jet_concat(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")"), Expr::Other, {}};
}

JetTranslator::Expr JetTranslator::parseAdditive()
{
    Expr left = parseMod();
    while (peek().isOp(u"+") || peek().isOp(u"-")) {
        const QString op = next().text;
        const Expr right = parseMod();
        // Jet's + joins two texts ("EAN LIKE ? + '%'"); SQLite's only adds. Where text may meet
        // text, the sum is left to a function that decides by the values.
        if (op == QLatin1String("+") && (mayBeText(left) || mayBeText(right)))
            left = {QStringLiteral("jet_add(%1, %2)").arg(left.sql, right.sql), Expr::String, {}};
        else
            left = {left.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + right.sql, Expr::Other, {}};
    }
    return left;
}

bool JetTranslator::mayBeText(const Expr &e)
{
    // A parameter's type is unknown until it is bound, so it counts as possible text; it is
    // recognised by the first character of its SQL. EAN LIKE ? + '%' thus becomes EAN LIKE
    // jet_add(?, '%').
    return e.shape == Expr::String || e.sql.startsWith(QLatin1Char('?')) || e.sql.startsWith(QLatin1Char(':'))
           || e.sql.startsWith(QLatin1Char('@'));
}

JetTranslator::Expr JetTranslator::parseMod()
{
    Expr left = parseIntDiv();
    while (acceptWord(u"MOD")) {
        const Expr right = parseIntDiv();
        left = {left.sql + QStringLiteral(" % ") + right.sql, Expr::Other, {}};
    }
    return left;
}

JetTranslator::Expr JetTranslator::parseIntDiv()
{
    Expr left = parseMultiplicative();
    while (acceptOp(u"\\")) {
        const Expr right = parseMultiplicative();
        left = {QStringLiteral("jet_intdiv(%1, %2)").arg(left.sql, right.sql), Expr::Other, {}};
    }
    return left;
}

JetTranslator::Expr JetTranslator::parseMultiplicative()
{
    Expr left = parsePower();
    while (peek().isOp(u"*") || peek().isOp(u"/") || peek().isOp(u"%")) {
        const QString op = next().text;
        const Expr right = parsePower();
        // Casting the left side is enough to make SQLite divide in floating point: 7 / 2 gives 3.5
        // instead of 3. In a chain the cast takes in all that was read so far, so a * b / c casts
        // the product.
        if (op == QLatin1String("/")) // Jet divides in floating point, also two whole numbers
            left = {QStringLiteral("CAST(%1 AS REAL) / %2").arg(left.sql, right.sql), Expr::Other, {}};
        else
            left = {left.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + right.sql, Expr::Other, {}};
    }
    return left;
}

JetTranslator::Expr JetTranslator::parsePower()
{
    Expr left = parsePipe();
    while (acceptOp(u"^")) {
        // Groups from the left: 2 ^ 3 ^ 2 becomes jet_pow(jet_pow(2, 3), 2), which is 64 and not
        // 512.
        const Expr right = parsePipe();
        left = {QStringLiteral("jet_pow(%1, %2)").arg(left.sql, right.sql), Expr::Other, {}};
    }
    return left;
}

JetTranslator::Expr JetTranslator::parsePipe()
{
    Expr left = parseUnary();
    while (acceptOp(u"||")) {
        const Expr right = parseUnary();
        left = {left.sql + QStringLiteral(" || ") + right.sql, Expr::Other, {}};
    }
    return left;
}

JetTranslator::Expr JetTranslator::parseUnary()
{
    if (peek().isOp(u"-") || peek().isOp(u"+") || peek().isOp(u"~")) {
        const QString op = next().text;
        const Expr inner = parseUnary();
        // A leading plus has no effect, so it is dropped and the shape of the operand is kept.
        if (op == QLatin1String("+"))
            return inner;
        // The blank between two equal signs matters: - -1 written as --1 would start a comment in
        // SQLite and swallow the rest of the line.
        const QString sql = op + (inner.sql.startsWith(op) ? QStringLiteral(" ") : QString()) + inner.sql;
        // A negative number stays a Number with its sign in the literal, so that normalizedBoolean
        // recognises -1 as already normal.
        if (op == QLatin1String("-") && inner.shape == Expr::Number)
            return {sql, Expr::Number, QLatin1Char('-') + inner.literal};
        return {sql, Expr::Other, {}};
    }
    return parsePostfix();
}

JetTranslator::Expr JetTranslator::parsePostfix()
{
    Expr e = parsePrimary();
    // COLLATE binds tighter than all the operators above, so it applies to the single operand just
    // read.
    while (acceptWord(u"COLLATE")) {
        const Token &name = next();
        if (name.kind != TokenKind::Word && name.kind != TokenKind::Identifier)
            syntaxError();
        e = {e.sql + QStringLiteral(" COLLATE ") + quoteIdent(name.text), Expr::Other, {}};
    }
    return e;
}

JetTranslator::Expr JetTranslator::parsePrimary()
{
    const Token &t = peek();
    switch (t.kind) {
    case TokenKind::Number:
        next();
        return {t.text, Expr::Number, t.text};
    case TokenKind::String: {
        next();
        // Where the quote is also the date mark, only the shape of the text tells a date from a
        // string. A text of that shape that names no real day, such as '31.02.2024', makes
        // dateLiteral throw.
        if (m_settings.wildCard == QLatin1String("'") && looksLikeConfiguredDate(t.text))
            return {quoteString(dateLiteral(t.text)), Expr::String, t.text};
        return {quoteString(t.text), Expr::String, t.text};
    }
    case TokenKind::DqString:
        next();
        // Written in single quotes, because SQLite reads double quotes as a name first.
        return {quoteString(t.text), Expr::String, t.text};
    case TokenKind::Date:
        next();
        return {quoteString(dateLiteral(t.text)), Expr::String, t.text};
    case TokenKind::Parameter:
        next();
        // Passes with its own spelling, ?, ?3 or :name, so the order and the names for binding
        // stay as the caller knows them.
        return {t.text, Expr::Other, {}};
    case TokenKind::Identifier:
        return parseNamePath();
    case TokenKind::Op:
        if (t.isOp(u"(")) {
            next();
            if (peek().isWord(u"SELECT") || peek().isWord(u"WITH")) {
                const QString sub = translateQuery(true);
                expectOp(u")");
                return {QStringLiteral("(") + sub + QStringLiteral(")"), Expr::Other, {}};
            }
            QList<Expr> items;
            do {
                items.append(parseExpr());
            } while (acceptOp(u","));
            expectOp(u")");
            // A single value keeps its shape and literal through the parentheses, so SET Aktiv =
            // (1) is still recognised as a number. Several values form a row value, which has no
            // shape of its own.
            if (items.size() == 1)
                return {QStringLiteral("(") + items[0].sql + QStringLiteral(")"), items[0].shape, items[0].literal};
            QStringList parts;
            for (const Expr &e : std::as_const(items))
                parts.append(e.sql);
            return {QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")"), Expr::Other, {}};
        }
        // A star where an operand is expected means all columns, as in SELECT * or COUNT(*);
        // between two operands parseMultiplicative takes it before it gets here.
        if (t.isOp(u"*")) {
            next();
            return {QStringLiteral("*"), Expr::Star, {}};
        }
        syntaxError();
    case TokenKind::Word: {
        if (t.isWord(u"NULL")) {
            next();
            return {QStringLiteral("NULL"), Expr::Null, {}};
        }
        // Jet's truth values become numbers, so a = True turns into a = -1, matching what
        // normalizedBoolean stores.
        if (t.isWord(u"TRUE")) {
            next();
            return {QStringLiteral("-1"), Expr::Number, QStringLiteral("-1")};
        }
        if (t.isWord(u"FALSE")) {
            next();
            return {QStringLiteral("0"), Expr::Number, QStringLiteral("0")};
        }
        if (t.isWord(u"EXISTS")) {
            next();
            expectOp(u"(");
            const QString sub = translateQuery(true);
            expectOp(u")");
            return {QStringLiteral("EXISTS (") + sub + QStringLiteral(")"), Expr::Other, {}};
        }
        if (t.isWord(u"CASE")) {
            next();
            QString sql = QStringLiteral("CASE");
            // The operand behind CASE is optional; when WHEN follows directly, each branch holds a
            // condition instead of a value to compare with.
            if (!peek().isWord(u"WHEN"))
                sql += QLatin1Char(' ') + parseExpr().sql;
            while (acceptWord(u"WHEN")) {
                sql += QStringLiteral(" WHEN ") + parseExpr().sql;
                expectWord(u"THEN");
                sql += QStringLiteral(" THEN ") + parseExpr().sql;
            }
            if (acceptWord(u"ELSE"))
                sql += QStringLiteral(" ELSE ") + parseExpr().sql;
            expectWord(u"END");
            return {sql + QStringLiteral(" END"), Expr::Other, {}};
        }
        if (t.isWord(u"CAST") && peek(1).isOp(u"(")) {
            next();
            next();
            const Expr inner = parseExpr();
            expectWord(u"AS");
            QStringList type;
            while (!peek().isOp(u")") && !atStatementEnd())
                type.append(next().text);
            expectOp(u")");
            return {QStringLiteral("CAST(%1 AS %2)").arg(inner.sql, type.join(QLatin1Char(' '))), Expr::Other, {}};
        }
        // Tested before the clause words below, since Left( and First( would be rejected there as
        // misplaced keywords.
        if (peek(1).isOp(u"(")) {
            next();
            return parseFunction(t.text);
        }
        // A structural word where an operand is due means that the operand is missing, as in WHERE
        // ORDER BY a. A column of that name still works in brackets, because [Order] is an
        // Identifier and not a Word.
        if (!clauseWordOf(t).isNull() || t.isWord(u"AND") || t.isWord(u"NOT") || t.isWord(u"LIKE")
            || t.isWord(u"BETWEEN") || t.isWord(u"IS"))
            syntaxError();
        return parseNamePath();
    }
    default:
        syntaxError();
    }
}

JetTranslator::Expr JetTranslator::parseNamePath()
{
    QStringList parts;
    const Token &first = next();
    // Each part is quoted on its own later; quoting [Kunden.Name] as a whole would name one column
    // with a dot in it.
    if (first.kind == TokenKind::Identifier)
        parts = first.text.split(QLatin1Char('.')); // [table.column] names the column of a table
    else
        parts.append(first.text);
    // Jet also separates table and column with '!'; both come out as a dot, so Kunden!Name becomes
    // Kunden.Name.
    while (peek().isOp(u".") || peek().isOp(u"!")) {
        next();
        if (acceptOp(u"*")) {
            parts.append(QStringLiteral("*"));
            break;
        }
        const Token &part = next();
        if (part.kind != TokenKind::Word && part.kind != TokenKind::Identifier)
            syntaxError();
        parts.append(part.kind == TokenKind::Identifier ? part.text.split(QLatin1Char('.')) : QStringList{part.text});
    }
    QStringList quoted;
    for (const QString &p : std::as_const(parts))
        quoted.append(quoteIdent(p));
    // Star and Column are kept apart from Other, so translateQuery puts no collation behind t.* or
    // a bare column.
    return {quoted.join(QLatin1Char('.')), parts.last() == QLatin1String("*") ? Expr::Star : Expr::Column, {}};
}

namespace {

// A name may have several rows for different argument counts, as instr has: with two arguments the
// call gets the start position 1 put in front. A placeholder is a single digit, so a template
// reaches nine arguments at most.
struct JetFunction
{
    const char *jet;    // lower case, without a trailing '$'
    // Both bounds are inclusive; parseFunction goes on to the next row when the count does not
    // fit.
    int minArgs;
    int maxArgs;
    const char *sqlite; // the call, %1.. the arguments, or a plain function name
};

// Jet's functions with what SQLite runs for them.
const JetFunction JetFunctions[] = {
    {"date", 0, 0, "jet_date()"},
    {"now", 0, 0, "jet_now()"},
    {"time", 0, 0, "jet_time()"},
    {"getdate", 0, 0, "jet_now()"},
    {"iif", 3, 3, "CASE WHEN %1 THEN %2 ELSE %3 END"},
    {"isnull", 1, 1, "(CASE WHEN (%1) IS NULL THEN -1 ELSE 0 END)"},
    {"trim", 1, 1, "jet_trim(%1, 0)"},
    {"ltrim", 1, 1, "jet_trim(%1, 1)"},
    {"rtrim", 1, 1, "jet_trim(%1, 2)"},
    {"left", 2, 2, "jet_left"},
    {"right", 2, 2, "jet_right"},
    {"mid", 2, 3, "jet_mid"},
    {"ucase", 1, 1, "jet_case(%1, 1)"},
    {"lcase", 1, 1, "jet_case(%1, 0)"},
    {"len", 1, 1, "jet_len"},
    {"instr", 2, 2, "jet_instr(1, %1, %2)"},
    {"instr", 3, 3, "jet_instr"},
    {"year", 1, 1, "jet_datepart('y', %1)"},
    {"month", 1, 1, "jet_datepart('m', %1)"},
    {"day", 1, 1, "jet_datepart('d', %1)"},
    {"hour", 1, 1, "jet_datepart('h', %1)"},
    {"minute", 1, 1, "jet_datepart('n', %1)"},
    {"second", 1, 1, "jet_datepart('s', %1)"},
    {"weekday", 1, 1, "jet_datepart('w', %1)"},
    {"format", 1, 2, "jet_format"},
    {"ccur", 1, 1, "jet_ccur"},
    {"cdbl", 1, 1, "jet_cdbl"},
    {"csng", 1, 1, "jet_cdbl"},
    {"clng", 1, 1, "jet_clng(%1, 32)"},
    {"cint", 1, 1, "jet_clng(%1, 16)"},
    {"cstr", 1, 1, "jet_cstr"},
    {"cbool", 1, 1, "jet_cbool"},
    {"cdate", 1, 1, "jet_cdate"},
    {"datevalue", 1, 1, "jet_cdate"},
    {"timevalue", 1, 1, "jet_timevalue"},
    {"dateadd", 3, 3, "jet_dateadd"},
    {"datediff", 3, 3, "jet_datediff"},          // weeks start on Sunday
    {"datepart", 2, 2, "jet_dateinterval"},
    {"dateserial", 3, 3, "jet_serial(%1, %2, %3, 0)"},
    {"timeserial", 3, 3, "jet_serial(%1, %2, %3, 1)"},
    {"isnumeric", 1, 1, "jet_isnumeric"},
    {"isdate", 1, 1, "jet_isdate"},
    {"val", 1, 1, "jet_val"},
    {"int", 1, 1, "jet_whole(%1, 0)"},
    {"fix", 1, 1, "jet_whole(%1, 1)"},
    {"sgn", 1, 1, "jet_whole(%1, 2)"},
    {"round", 1, 2, "jet_round"},
    {"abs", 1, 1, "abs"},
    {"sqr", 1, 1, "sqrt"},
    {"log", 1, 1, "ln"},
    {"exp", 1, 1, "exp"},
    {"atn", 1, 1, "atan"},
    {"first", 1, 1, "jet_first"},
    {"last", 1, 1, "jet_last"},
    {"sum", 1, 1, "SUM"},
    {"avg", 1, 1, "AVG"},
    {"min", 1, 99, "MIN"},
    {"max", 1, 99, "MAX"},
    {"count", 1, 1, "COUNT"},
};

// Jet functions whose names SQLite uses for something else; they must not slip through.
const char *const Refused[] = {"hex", "oct", "nz", "stdev", "stdevp", "var", "varp", "choose", "switch",
                               "dlookup", "dsum", "dcount", "strcomp", "strconv", "space", "string"};

} // namespace

JetTranslator::Expr JetTranslator::parseFunction(const QString &name)
{
    expectOp(u"(");
    QString lower = name.toLower();
    // Left$ and Left share one row.
    if (lower.endsWith(QLatin1Char('$')))
        lower.chop(1);
    QStringList args;
    QString distinct;
    if (acceptWord(u"DISTINCT"))
        distinct = QStringLiteral("DISTINCT ");
    // A call without arguments is allowed here; the table then decides whether the count is right.
    if (!peek().isOp(u")")) {
        do {
            args.append(parseExpr().sql);
        } while (acceptOp(u","));
    }
    expectOp(u")");
    const int argc = int(args.size());

    // Tells an unknown name from a known one with the wrong number of arguments, because the two
    // lead to different errors below.
    bool nameKnown = false;
    for (const JetFunction &f : JetFunctions) {
        if (lower != QLatin1String(f.jet))
            continue;
        nameKnown = true;
        if (argc < f.minArgs || argc > f.maxArgs)
            continue;
        const QString target = QLatin1String(f.sqlite);
        QString sql;
        // With a '%' or '(' the entry is a complete template; otherwise it is a bare name that
        // takes all arguments in order. Len(a) becomes jet_len(a), UCase(a) becomes jet_case(a,
        // 1). DISTINCT is written in the second form, as in COUNT(DISTINCT a).
        if (target.contains(QLatin1Char('%')) || target.contains(QLatin1Char('('))) {
            // One pass, so that an argument's own text is never substituted again.
            for (qsizetype i = 0; i < target.size(); ++i) {
                if (target[i] == QLatin1Char('%') && i + 1 < target.size() && target[i + 1].isDigit()) {
                    // The digit counts from 1 and the list from 0. A string argument containing %2
                    // stays as it is, since only the template is scanned.
                    sql += args.value(target[i + 1].digitValue() - 1);
                    ++i;
                } else {
                    sql += target[i];
                }
            }
        } else {
            sql = target + QLatin1Char('(') + distinct + args.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return {sql, Expr::Other, {}};
    }
    // DATE(x) and TIME(x) with arguments are SQLite's own and pass as they are.
    for (const char *refused : Refused) {
        // Has to come before the look into SQLite's functions: hex, for one, exists there with
        // another meaning and would give wrong results silently.
        if (lower == QLatin1String(refused))
            unsupported(QStringLiteral("Die Funktion »%1«").arg(name));
    }
    // Only names missing from the table get here, replace among them. They keep the spelling of
    // the source, as SQLite ignores case in function names.
    if (!nameKnown && isSqliteFunction(lower))
        return {name + QLatin1Char('(') + distinct + args.join(QStringLiteral(", ")) + QLatin1Char(')'), Expr::Other, {}};
    // Left(a) ends here with the error about the argument count, while date('now', '+1 day') goes
    // on to SQLite's own date below.
    if (nameKnown && lower != QLatin1String("date") && lower != QLatin1String("time"))
        throw platform::Error(ErrSyntax, errorSource(),
                              QStringLiteral("Falsche Anzahl von Argumenten für die Funktion »%1«.").arg(name));
    if (nameKnown)
        return {lower + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')'), Expr::Other, {}};
    unsupported(QStringLiteral("Die Funktion »%1«").arg(name));
}

bool JetTranslator::isSqliteFunction(const QString &name) const
{
    // The list is shared by all translators in the process and read once, from the first
    // connection that needs it. Functions registered after that are not seen. If the query fails,
    // the set stays empty and the next call tries again.
    static std::mutex mutex;
    static QSet<QString> names;
    std::lock_guard<std::mutex> lock(mutex);
    if (names.isEmpty() && m_db) {
        sqlite3_stmt *stmt = nullptr;
        // SQLite's table-valued functions (json_each, ...) stand in a FROM clause like a call.
        if (sqlite3_prepare_v2(m_db,
                               "SELECT lower(name) FROM pragma_function_list UNION SELECT lower(name) FROM "
                               "pragma_module_list",
                               -1, &stmt, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                names.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
        }
        sqlite3_finalize(stmt);
    }
    return names.contains(name);
}

// --- Names and literals --------------------------------------------------------------------

JetTranslator::Name JetTranslator::parseName()
{
    const Token &t = next();
    if (t.kind != TokenKind::Word && t.kind != TokenKind::Identifier)
        syntaxError();
    // The quoted form goes into the output; the raw one is for looking up the schema, where quotes
    // would be part of the name.
    return {quoteIdent(t.text), t.text};
}

JetTranslator::Name JetTranslator::parseTableName()
{
    Name name = parseName();
    while (acceptOp(u".")) { // schema.table
        const Name part = parseName();
        // The output keeps the whole path, while raw ends as the last part alone: main.Kunden is
        // written in full but looked up as Kunden.
        name.sql += QLatin1Char('.') + part.sql;
        name.raw = part.raw;
    }
    return name;
}

QString JetTranslator::quoteIdent(const QString &name)
{
    // The star of t.* comes through here as a part of the path and would become a column called *
    // if quoted.
    if (name == QLatin1String("*"))
        return name;
    bool plain = !name.isEmpty() && !name[0].isDigit();
    // Collects the name as bytes for the keyword check. A name longer than this buffer is quoted
    // without asking, which is correct too, so no long name can overrun it.
    char latin[64];
    for (qsizetype i = 0; plain && i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        plain = i < qsizetype(sizeof latin) && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'
                                                || (c >= '0' && c <= '9'));
        if (plain)
            latin[i] = char(c);
    }
    // Kunden stays bare, while Order as a keyword and Straße as non-ASCII get quotes. The length
    // is passed along because the buffer has no terminator.
    if (plain && !sqlite3_keyword_check(latin, int(name.size())))
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString JetTranslator::quoteString(const QString &text)
{
    QString quoted = text;
    // Doubling keeps a quote inside the literal: O'Brien becomes 'O''Brien'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

namespace {

// The order of day, month and year in a DatumFormat such as "dd.mm.yyyy" or "yyyy.mm.dd".
QString dateOrder(const QString &format)
{
    QString order;
    for (QChar c : format.toLower()) {
        // Only the first occurrence of each letter counts, so "dd.mm.yyyy" gives dmy and
        // "yyyy.mm.dd" gives ymd. A format lacking one of the three falls back to dmy, so callers
        // may index 0 to 2.
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

} // namespace

// A date literal in the connection's DatumFormat order, with any of . / - or the configured
// separator between the parts, optionally followed by a time; or ISO; or a time alone.
QString JetTranslator::dateLiteral(const QString &text) const
{
    // Throws and never returns a value; the return type only lets callers write `return
    // invalid()`.
    auto invalid = [&text]() -> QString {
        throw platform::Error(ErrSyntax, errorSource(),
                              QStringLiteral("Ungültiges Datum in der SQL-Anweisung: »%1«.").arg(text));
    };
    QString datePart = text.trimmed();
    QString timePart;
    // The first blank separates date and time. Without one, a colon marks a time alone, and the
    // date part stays empty.
    const qsizetype blank = datePart.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        timePart = datePart.mid(blank + 1).trimmed();
        datePart = datePart.left(blank);
    } else if (datePart.contains(QLatin1Char(':'))) {
        timePart = datePart;
        datePart.clear();
    }
    // For a time alone the date fields keep their defaults and hasDate stays false.
    StoredDate value;
    if (!datePart.isEmpty()) {
        QString separators = QStringLiteral("./-");
        separators += m_settings.trennZeichen;
        QStringList parts;
        QString current;
        for (QChar c : std::as_const(datePart)) {
            if (c.isDigit()) {
                // Digits gather until a separator closes the part. A separator with no digits
                // before it is invalid, which rules out a leading or doubled one; a trailing one
                // leaves the last part empty and fails below.
                current += c;
            } else if (separators.contains(c) && !current.isEmpty()) {
                parts.append(current);
                current.clear();
            } else {
                return invalid();
            }
        }
        parts.append(current);
        if (parts.size() != 3 || parts.last().isEmpty())
            return invalid();
        // Four digits in front can only be a year, so 2024-03-01 is read as ISO whatever the
        // configured order. Otherwise the order decides: 1/2/2024 is the first of February under
        // dmy.
        QString order = parts[0].size() == 4 ? QStringLiteral("ymd") : dateOrder(m_settings.datumFormat);
        int day = 0;
        int month = 0;
        int year = 0;
        for (int i = 0; i < 3; ++i) {
            // Years of one or two digits are completed around 30: 29 becomes 2029 and 30 becomes
            // 1930. Longer ones are taken as written.
            const int v = parts[i].toInt();
            if (order[i] == QLatin1Char('d'))
                day = v;
            else if (order[i] == QLatin1Char('m'))
                month = v;
            else
                year = parts[i].size() <= 2 ? (v < 30 ? 2000 + v : 1900 + v) : v;
        }
        // Catches days that the calendar lacks, such as 31.02., as well as parts put in the wrong
        // order like month 24.
        if (!QDate::isValid(year, month, day))
            return invalid();
        value.year = year;
        value.month = month;
        value.day = day;
        value.hasDate = true;
    }
    if (!timePart.isEmpty()) {
        const std::optional<QTime> time = GermanFormat::parseTime(timePart);
        if (!time)
            return invalid();
        value.hour = time->hour();
        value.minute = time->minute();
        value.second = time->second();
        value.hasTime = true;
    }
    return QString::fromLatin1(storedDateText(value));
}

// With "'" as DatumWildCard a date literal looks like text: it is taken as a date only when it
// has exactly the configured shape, digits in DatumFormat order joined by DatumTrennZeichen.
bool JetTranslator::looksLikeConfiguredDate(const QString &text) const
{
    const QString sep = m_settings.trennZeichen.isEmpty() ? QStringLiteral(".") : m_settings.trennZeichen;
    const QString order = dateOrder(m_settings.datumFormat);
    QString pattern = QStringLiteral("^");
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            pattern += QRegularExpression::escape(sep);
        // The year needs all four digits, which keeps version-like text such as '1.2.24' a string.
        // For dd.mm.yyyy and a dot, '24.12.2023' and '24.12.2023 14:30' match.
        pattern += order[i] == QLatin1Char('y') ? QStringLiteral("\\d{4}") : QStringLiteral("\\d{1,2}");
    }
    pattern += QStringLiteral("( \\d{1,2}:\\d{2}(:\\d{2})?)?$");
    static std::mutex mutex;
    static QHash<QString, QRegularExpression> compiled;
    // Held until the match is done, not just for the lookup, because `it` points into the shared
    // hash and an insert from another thread could move its entries. Patterns are compiled once
    // per format and separator.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(pattern, QRegularExpression(pattern));
    return it->match(text).hasMatch();
}

bool JetTranslator::isBooleanColumn(const QString &table, const QString &column)
{
    if (!m_db || table.isEmpty() || column.isEmpty())
        return false;
    // From here on the translation depends on the table's declared type and not on the SQL text
    // alone.
    m_cacheable = false;
    const char *declared = nullptr;
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    // A null database name makes SQLite search all attached databases. An unknown table or column
    // is no error here; it counts as not boolean, and the value is written unchanged.
    if (sqlite3_table_column_metadata(m_db, nullptr, t.constData(), c.constData(), &declared, nullptr, nullptr,
                                      nullptr, nullptr)
        != SQLITE_OK)
        return false;
    return declared && IsBooleanType(QString::fromUtf8(declared));
}

// Jet's truth is -1: a non-zero number written into a Yes/No column is stored as -1, so that
// later tests with =-1 and <>0 agree.
QString JetTranslator::normalizedBoolean(const QString &table, const QString &column, const Expr &value)
{
    // Text, parameters and computed values pass unchanged; only a number written in the statement
    // itself is known now.
    if (value.shape != Expr::Number)
        return value.sql;
    bool ok = false;
    const double v = value.literal.toDouble(&ok);
    // 0 and -1 are already normal. Leaving early spares the schema lookup and leaves m_cacheable
    // untouched, so only numbers such as 1 reach isBooleanColumn: SET Aktiv = 1 becomes Aktiv = -1
    // in a Yes/No column and stays 1 elsewhere.
    if (!ok || v == 0.0 || v == -1.0)
        return value.sql;
    return isBooleanColumn(table, column) ? QStringLiteral("-1") : value.sql;
}

} // namespace ado::jet::Internal
