/*
 * Cuts SQL text into a flat token list in one left-to-right scan, choosing the branch by the first
 * character of each token. Keywords are not told apart from names here; the parser that reads the
 * list decides by context. Quoting is already undone in a token's text, while begin and end still
 * point at the raw source, so a caller can quote the original spelling. An unclosed quote, bracket
 * or date throws at once.
 */
#include "JetLexer.h"

#include "JetInternal.h"

#include <Error.h>

namespace ado::jet::Internal {

namespace {

constexpr long ErrSyntax = -2147217900; // the provider's "error in SQL statement"

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// ASCII digits alone, unlike isWordChar, which takes other scripts' digits too, so number tokens
// hold nothing but 0 to 9.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

[[noreturn]] void unterminated(const QString &what)
{
    throw platform::Error(ErrSyntax, errorSource(),
                          QStringLiteral("Syntaxfehler in der SQL-Anweisung: %1 ist nicht abgeschlossen.").arg(what));
}

// Reads a quoted run starting at `i` (on the opening quote); a doubled quote stands for one.
QString readQuoted(const QString &sql, qsizetype &i, QChar quote, const QString &what)
{
    QString out;
    // For 'O''Brien' the first round adds O and one quote and resumes behind the pair; the second
    // adds Brien. On return `i` stands just past the closing quote, where the scan goes on.
    qsizetype j = i + 1;
    for (;;) {
        const qsizetype k = sql.indexOf(quote, j);
        if (k < 0)
            unterminated(what);
        out += QStringView(sql).mid(j, k - j);
        if (k + 1 < sql.size() && sql[k + 1] == quote) {
            out += quote;
            j = k + 2;
            continue;
        }
        i = k + 1;
        return out;
    }
}

} // namespace

QList<Token> tokenize(const QString &sql, bool sqliteQuoting)
{
    QList<Token> tokens;
    tokens.reserve(sql.size() / 4 + 4);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // Stops on the line break, which the blank branch then consumes; a comment on the last
            // line ends with the text.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment swallows the rest of the text without an error, unlike an
            // unclosed string.
            i = end < 0 ? n : end + 2;
            continue;
        }
        Token t;
        t.begin = i;
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            // At most one '$' joins the word, and only at its end, so Left$( gives Left$ and then
            // the parenthesis.
            if (j < n && sql[j] == QLatin1Char('$'))
                ++j;
            t.kind = TokenKind::Word;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(sql[i + 1]))) {
            qsizetype j = i;
            while (j < n && isDigit(sql[j]))
                ++j;
            if (j < n && sql[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && isDigit(sql[j]))
                    ++j;
            }
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-')))
                    ++k;
                // The exponent counts only if a digit follows: 1e5 and 1E-3 are one number, while
                // 1e becomes the number 1 and the word e.
                if (k < n && isDigit(sql[k])) {
                    while (k < n && isDigit(sql[k]))
                        ++k;
                    j = k;
                }
            }
            t.kind = TokenKind::Number;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'')) {
            t.kind = TokenKind::String;
            t.text = readQuoted(sql, i, c, QStringLiteral("Eine Zeichenfolge"));
        } else if (c == QLatin1Char('"')) {
            t.kind = sqliteQuoting ? TokenKind::Identifier : TokenKind::DqString;
            t.text = readQuoted(sql, i, c, QStringLiteral("Eine Zeichenfolge"));
        } else if (c == QLatin1Char('[')) {
            // The name ends at the first ']'; brackets have no doubling rule as quotes do.
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                unterminated(QStringLiteral("Ein Name in eckigen Klammern"));
            t.kind = TokenKind::Identifier;
            t.text = sql.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == QLatin1Char('`')) {
            t.kind = TokenKind::Identifier;
            t.text = readQuoted(sql, i, c, QStringLiteral("Ein Name"));
        } else if (c == QLatin1Char('#')) {
            const qsizetype end = sql.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                unterminated(QStringLiteral("Ein Datum zwischen #"));
            t.kind = TokenKind::Date;
            t.text = sql.mid(i + 1, end - i - 1).trimmed();
            i = end + 1;
        } else if (c == QLatin1Char('?')) {
            t.kind = TokenKind::Parameter;
            t.text = QStringLiteral("?");
            ++i;
            // Digits directly behind belong to the parameter, so ?12 stays one token.
            while (i < n && isDigit(sql[i]))
                t.text += sql[i++];
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && isWordStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            t.kind = TokenKind::Parameter;
            t.text = sql.mid(i, j - i);
            i = j;
        } else {
            static const char *const twoChar[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
            t.kind = TokenKind::Op;
            t.text = QString(c);
            if (i + 1 < n) {
                // Pairs are tried before the single character, or <= would fall apart into < and
                // =. A character with no other meaning also becomes an Op, so rejecting it is left
                // to the parser.
                const QString pair = sql.mid(i, 2);
                for (const char *op : twoChar) {
                    if (pair == QLatin1String(op)) {
                        t.text = pair;
                        break;
                    }
                }
            }
            i += t.text.size();
        }
        t.end = i;
        tokens.append(std::move(t));
    }
    // Readers may look one token past a real one because this End token closes the list, even for
    // empty text. Its offsets equal the text length, so a slice up to it reaches the end.
    Token end;
    end.begin = end.end = n;
    tokens.append(end);
    return tokens;
}

} // namespace ado::jet::Internal
