/*
 * Splits SQL text into tokens and judges statements by them, without a full grammar. tokenize()
 * drops comments and gives strings and quoted names kinds of their own, so the functions built on
 * it cannot take a word inside them for a keyword or a ';' there for the end of a statement. A
 * token holds a position and a length, not text, so the helpers must be given the same text it was
 * made from. Apart from constant word lists nothing is kept between calls; each function tokenizes
 * its input afresh.
 */
#include "SqlText.h"

namespace ado::detail::SqlText {

namespace {

// '@' and '$' start a word, so a name like @id stays one token. A digit does not; tokenize() tests
// for numbers first.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'@' || c == u'$';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'@';
}

// Compares Word tokens alone: a quoted name such as [From] never counts as the keyword FROM.
bool wordIs(QStringView sql, const Token &t, QLatin1StringView word)
{
    return t.kind == Token::Word && sql.mid(t.start, t.length).compare(word, Qt::CaseInsensitive) == 0;
}

bool isAnyWord(QStringView sql, const Token &t, std::initializer_list<const char *> words)
{
    if (t.kind != Token::Word)
        return false;
    for (const char *w : words)
        if (wordIs(sql, t, QLatin1StringView(w)))
            return true;
    return false;
}

bool isPunct(QStringView sql, const Token &t, QChar c)
{
    return t.kind == Token::Punct && sql[t.start] == c;
}

// Cuts one delimiter off each end: [Order Details] becomes Order Details. The size test keeps a
// lone opening quote at the end of the text from giving a negative length.
QString unquoted(QStringView sql, const Token &t)
{
    const QStringView text = sql.mid(t.start, t.length);
    if (t.kind == Token::QuotedName && text.size() >= 2)
        return text.mid(1, text.size() - 2).toString();
    return text.toString();
}

} // namespace

// Every character outside white space and comments lands in exactly one token, in text order. What
// no branch recognises stays a one-character Punct.
std::vector<Token> tokenize(QStringView sql)
{
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Returns the position after the closing quote, or the end of the text if there is none. With
    // `doubled`, two closing quotes in a row are content: in 'it''s' the pair at 3 and 4 is
    // stepped over and the quote at 6 closes, giving length 7.
    auto scanQuoted = [&](QChar close, bool doubled) {
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == close) {
                if (doubled && j + 1 < n && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // Stops at the newline, which the white space test then skips.
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            // An unclosed comment takes the rest of the text.
            i = end < 0 ? n : end + 2;
            continue;
        }
        Token t{Token::Punct, i, 1};
        if (c == u'\'') {
            t.kind = Token::String;
            t.length = scanQuoted(u'\'', true) - i;
        } else if (c == u'"') {
            t.kind = Token::QuotedName;
            t.length = scanQuoted(u'"', true) - i;
        } else if (c == u'[') {
            t.kind = Token::QuotedName;
            t.length = scanQuoted(u']', false) - i;
        } else if (c == u'`') {
            t.kind = Token::QuotedName;
            t.length = scanQuoted(u'`', true) - i;
        } else if (c == u'#' && i + 1 < n && sql[i + 1].isDigit()) {
            // A date such as #3/5/2027# needs a digit after the first '#' and the second on the
            // same line. Otherwise the '#' stays a Punct and scanning goes on right after it.
            const qsizetype end = sql.indexOf(u'#', i + 1);
            const qsizetype line = sql.indexOf(u'\n', i + 1);
            if (end > 0 && (line < 0 || end < line)) {
                t.kind = Token::Date;
                t.length = end + 1 - i;
            }
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (sql[j].isDigit() || sql[j] == u'.'))
                ++j;
            // The exponent is taken only if a digit follows it: 1.5e-3 is one number of length 6,
            // while 12em gives the number 12 and the word em.
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit())
                        ++j;
                }
            }
            t.kind = Token::Number;
            t.length = j - i;
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            t.kind = Token::Word;
            t.length = j - i;
        }
        tokens.push_back(t);
        // i moves only here, since the branches and scanQuoted() measure from the token's start.
        // The length is at least 1, so the loop ends.
        i = t.start + t.length;
    }
    return tokens;
}

// A statement runs from the start of its first token to the end of its last. Comments between them
// are kept; the ';' and comments around it are dropped, and empty statements yield nothing.
QStringList splitScript(QStringView script)
{
    QStringList statements;
    const std::vector<Token> tokens = tokenize(script);
    qsizetype begin = -1;
    qsizetype end = -1;
    // A trigger's body holds statements of its own: from its BEGIN to the matching END (CASE
    // expressions inside end with END as well) a ';' ends nothing.
    bool creates = false;
    bool trigger = false;
    // Depth of open BEGIN and CASE words in a trigger. For BEGIN, CASE, END, END it goes 1, 2, 1,
    // 0, and the next ';' splits again. A BEGIN that starts a statement of its own is not counted,
    // as `trigger` is false there.
    int body = 0;
    auto flush = [&] {
        if (begin >= 0)
            statements.append(script.mid(begin, end - begin).toString());
        begin = -1;
        creates = trigger = false;
        body = 0;
    };
    for (const Token &t : tokens) {
        if (t.kind == Token::Punct && script[t.start] == u';' && body == 0) {
            flush();
            continue;
        }
        if (t.kind == Token::Word) {
            // A negative begin marks the statement's first token, so this test must come before
            // begin is set below.
            if (begin < 0)
                creates = wordIs(script, t, QLatin1StringView("CREATE"));
            else if (creates && body == 0 && wordIs(script, t, QLatin1StringView("TRIGGER")))
                trigger = true;
            else if (trigger && (body > 0 || wordIs(script, t, QLatin1StringView("BEGIN"))))
                body += isAnyWord(script, t, {"BEGIN", "CASE"}) ? 1 : wordIs(script, t, QLatin1StringView("END")) ? -1 : 0;
        }
        if (begin < 0)
            begin = t.start;
        end = t.start + t.length;
    }
    // The last statement may have no ';'.
    flush();
    return statements;
}

// Opening brackets are passed over, so "(SELECT 1)" gives SELECT. Any other token before the first
// word, or an empty text, gives an empty string.
QString firstKeyword(QStringView sql)
{
    const std::vector<Token> tokens = tokenize(sql);
    for (const Token &t : tokens) {
        if (t.kind == Token::Word)
            return sql.mid(t.start, t.length).toString().toUpper();
        if (!(t.kind == Token::Punct && sql[t.start] == u'('))
            return QString();
    }
    return QString();
}

// Errs towards false: a listed word anywhere is enough, so a SELECT that calls replace() is
// refused too. INTO is listed for SELECT ... INTO, and the scan also covers a WITH that leads into
// an INSERT.
bool onlyReads(QStringView sql)
{
    static const QStringList writing = {
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),  QStringLiteral("MERGE"),
        QStringLiteral("INTO"),   QStringLiteral("CREATE"),   QStringLiteral("ALTER"),   QStringLiteral("DROP"),
        QStringLiteral("TRUNCATE"), QStringLiteral("EXEC"),   QStringLiteral("EXECUTE"), QStringLiteral("GRANT"),
        QStringLiteral("ATTACH"), QStringLiteral("REPLACE"),  QStringLiteral("PRAGMA")};
    const QString first = firstKeyword(sql);
    if (first == u"SET")
        return splitScript(sql).size() == 1;
    if (first != u"SELECT" && first != u"WITH")
        return false;
    if (splitScript(sql).size() != 1)
        return false;
    for (const Token &t : tokenize(sql))
        if (t.kind == Token::Word && writing.contains(sql.mid(t.start, t.length).toString(), Qt::CaseInsensitive))
            return false;
    return true;
}

// Every early return comes before the shape is touched, so a refused statement gets it as
// default-constructed.
SelectShape analyzeSelect(QStringView sql)
{
    SelectShape shape;
    const std::vector<Token> tokens = tokenize(sql);
    if (tokens.empty() || !wordIs(sql, tokens[0], QLatin1StringView("SELECT")))
        return shape;
    size_t i = 1;
    if (i < tokens.size() && isAnyWord(sql, tokens[i], {"DISTINCT"}))
        return shape;
    int depth = 0;
    // 0 can mean "not found" because token 0 is SELECT.
    size_t fromIndex = 0;
    for (; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (isPunct(sql, t, u'(')) {
            ++depth;
            continue;
        }
        if (isPunct(sql, t, u')')) {
            --depth;
            continue;
        }
        // Skips bracketed parts, so the FROM of a subquery in the column list is not taken for the
        // statement's own.
        if (depth != 0)
            continue;
        // The bracket must follow: a column merely named Count is no aggregate.
        if (isAnyWord(sql, t, {"COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT"}) && i + 1 < tokens.size()
            && isPunct(sql, tokens[i + 1], u'(')) {
            return shape;
        }
        if (wordIs(sql, t, QLatin1StringView("FROM"))) {
            fromIndex = i;
            break;
        }
    }
    if (fromIndex == 0)
        return shape;
    // The rest of the statement must not group or combine.
    depth = 0;
    // Words inside brackets belong to a subquery and do not count.
    for (size_t j = fromIndex + 1; j < tokens.size(); ++j) {
        const Token &t = tokens[j];
        if (isPunct(sql, t, u'('))
            ++depth;
        else if (isPunct(sql, t, u')'))
            --depth;
        else if (depth == 0 && isAnyWord(sql, t, {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WINDOW"}))
            return shape;
    }

    // Table references of the FROM clause.
    QHash<QString, int> seen;
    // Maps each table, by lower-case name without quotes, to what its columns are qualified with.
    // "FROM dbo.Orders AS o LEFT JOIN Customers ON ..." gives orders -> o and customers ->
    // Customers.
    size_t j = fromIndex + 1;
    auto clauseEnd = [&](const Token &t) {
        return isAnyWord(sql, t, {"WHERE", "GROUP", "ORDER", "LIMIT", "HAVING", "WINDOW"}) || isPunct(sql, t, u';');
    };
    auto isJoinWord = [&](const Token &t) {
        return isAnyWord(sql, t, {"INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "JOIN"});
    };
    while (j < tokens.size() && !clauseEnd(tokens[j])) {
        while (j < tokens.size() && (isJoinWord(tokens[j]) || isPunct(sql, tokens[j], u',')))
            ++j;
        if (j >= tokens.size() || clauseEnd(tokens[j]))
            break;
        if (isPunct(sql, tokens[j], u'(')) {
            // A subquery or bracketed join: its tables are not taken apart here.
            int d = 0;
            // The first pass counts the opening bracket, so the loop ends just past its partner.
            do {
                if (isPunct(sql, tokens[j], u'('))
                    ++d;
                else if (isPunct(sql, tokens[j], u')'))
                    --d;
                ++j;
            } while (j < tokens.size() && d > 0);
        } else if (tokens[j].kind == Token::Word || tokens[j].kind == Token::QuotedName) {
            Token nameToken = tokens[j];
            ++j;
            if (j + 1 < tokens.size() && isPunct(sql, tokens[j], u'.')
                && (tokens[j + 1].kind == Token::Word || tokens[j + 1].kind == Token::QuotedName)) {
                nameToken = tokens[j + 1];
                j += 2;
            }
            // Without an alias the name itself qualifies, with its quotes kept, so that it can
            // stand in SQL text as it is.
            QString qualifier = sql.mid(nameToken.start, nameToken.length).toString();
            if (j < tokens.size() && wordIs(sql, tokens[j], QLatin1StringView("AS")))
                ++j;
            // An alias may come without AS, so words that can follow a table must be ruled out;
            // otherwise "Customers ON" would make ON the alias.
            if (j < tokens.size() && (tokens[j].kind == Token::QuotedName || tokens[j].kind == Token::Word)
                && !clauseEnd(tokens[j]) && !isJoinWord(tokens[j])
                && !isAnyWord(sql, tokens[j], {"ON", "USING", "INDEXED", "NOT"})) {
                qualifier = sql.mid(tokens[j].start, tokens[j].length).toString();
                ++j;
            }
            const QString key = unquoted(sql, nameToken).toLower();
            // A table named twice has no single qualifier: for "Staff a JOIN Staff b" the entry a
            // is replaced by an empty one.
            if (++seen[key] > 1)
                shape.qualifiers.insert(key, QString());
            else
                shape.qualifiers.insert(key, qualifier);
        } else {
            // Steps over an unexpected token, so that the loop moves on.
            ++j;
        }
        // Skip the join condition up to the next table reference.
        int d = 0;
        // A comma inside brackets, as in f(a, b), does not end the condition.
        while (j < tokens.size()) {
            const Token &t = tokens[j];
            if (isPunct(sql, t, u'('))
                ++d;
            else if (isPunct(sql, t, u')'))
                --d;
            else if (d == 0 && (clauseEnd(t) || isJoinWord(t) || isPunct(sql, t, u',')))
                break;
            ++j;
        }
    }
    shape.simple = true;
    // A character position in sql, not a token index: 9 for "SELECT a FROM t".
    shape.fromPosition = tokens[fromIndex].start;
    return shape;
}

// Stricter at the start than onlyReads(): WITH or a leading bracket is refused. One ';' may stand
// as the last token, so "SELECT 1;" passes and "SELECT 1;;" does not.
bool userStatementIsSelect(QStringView sql)
{
    const std::vector<Token> tokens = tokenize(sql);
    if (tokens.empty() || !wordIs(sql, tokens.front(), QLatin1StringView("SELECT")))
        return false;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (isPunct(sql, tokens[i], u';') && i + 1 != tokens.size())
            return false;
    return true;
}

// Returns the first listed word in upper case, or an empty string if there is none. Position does
// not matter: an unquoted column named Save is reported, [Save] is not.
QString serverWriteWord(QStringView sql)
{
    static const std::initializer_list<const char *> words = {
        "INSERT", "UPDATE", "DELETE", "MERGE", "INTO", "CREATE", "ALTER", "DROP", "TRUNCATE", "EXEC",
        "EXECUTE", "GRANT", "REVOKE", "DENY", "BEGIN", "COMMIT", "ROLLBACK", "SAVE", "SET", "DECLARE",
        "USE", "BACKUP", "RESTORE", "DBCC", "BULK", "OPENROWSET", "OPENDATASOURCE", "OPENQUERY", "OPENXML",
        "WAITFOR", "KILL", "SHUTDOWN", "RECONFIGURE"};
    for (const Token &t : tokenize(sql))
        if (isAnyWord(sql, t, words))
            return sql.mid(t.start, t.length).toString().toUpper();
    return QString();
}

// Narrower than a Word token: '$' and '@' are refused. Letters are Unicode letters, so "Größe"
// passes.
bool isPlainName(QStringView name)
{
    if (name.isEmpty() || name[0].isDigit())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

} // namespace ado::detail::SqlText
