#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Reading SQL text just far enough for what the layer itself must know: where statements end,
// what kind a statement is, and where a SELECT's FROM clause and tables are.
namespace ado::detail::SqlText {

struct Token
{
    enum Kind { Word, QuotedName, String, Number, Punct, Date };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

// Tokens of Jet or SQLite SQL: quoted text ('..' with '' doubled, ".."), names in [..] or `..`,
// #date# literals, numbers, words and single punctuation; comments and blanks are skipped.
std::vector<Token> tokenize(QStringView sql);

// The statements of a script separated by ';' outside quotes and comments; empty statements
// and comment-only ones are dropped.
QStringList splitScript(QStringView script);

// The first word of a statement, upper case ("SELECT", "CREATE", ...).
QString firstKeyword(QStringView sql);

// A statement that only reads: a SELECT (or WITH ... SELECT) without INTO and without a writing
// clause, or a SET of a session option. What a read-only connection lets through to a database
// that does not refuse writes itself.
bool onlyReads(QStringView sql);

// A SELECT whose rows map one to one onto the rows of its tables: one SELECT without DISTINCT,
// GROUP BY, HAVING, aggregates or compound parts. For such a statement the position of its
// top-level FROM and, per table of the FROM clause (lower-case name), the text that qualifies
// its columns (the alias, else the name as written); a table named twice maps to an empty text.
struct SelectShape
{
    bool simple = false;
    qsizetype fromPosition = -1;
    QHash<QString, QString> qualifiers;
};
SelectShape analyzeSelect(QStringView sql);

// Statements the user wrote himself (stored reports) may only read. userStatementIsSelect: the
// text is one statement whose first word, after blanks and comments, is SELECT (a ';' may end
// it, followed by blanks or comments only). serverWriteWord: the first word outside literals,
// comments and quoted names that could change data, schema, rights or the session on SQL Server
// (upper case), empty when there is none.
bool userStatementIsSelect(QStringView sql);
QString serverWriteWord(QStringView sql);

// A plain identifier (letters, digits, '_', not starting with a digit).
bool isPlainName(QStringView name);

} // namespace ado::detail::SqlText
