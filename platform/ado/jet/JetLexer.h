#pragma once

#include <QList>
#include <QString>

namespace ado::jet::Internal {

enum class TokenKind {
    Word,        // a bare name or keyword; a trailing '$' (Left$) is kept
    Identifier,  // [name], `name`, or "name" in SQLite's quoting
    String,      // 'text' (text holds the content with '' undone)
    DqString,    // "text" in Jet's quoting: a string literal
    Date,        // #...#: text holds what stands between the hashes
    Number,
    Parameter,   // ?, :name, @name
    Op,          // punctuation and operators, text holds them
    End
};

struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;
    qsizetype begin = 0; // offsets into the statement text
    qsizetype end = 0;

    bool is(TokenKind k, QStringView t) const { return kind == k && text == t; }
    bool isOp(QStringView t) const { return kind == TokenKind::Op && text == t; }
    // A bare word, compared without regard to case.
    bool isWord(QStringView w) const
    {
        return kind == TokenKind::Word && text.size() == w.size() && text.compare(w, Qt::CaseInsensitive) == 0;
    }
};

// Splits SQL into tokens, dropping blanks and comments; the list ends with an End token.
// sqliteQuoting reads "name" as an identifier (stored SQLite DDL) instead of Jet's string.
// Throws platform::Error on an unterminated string, name or date.
QList<Token> tokenize(const QString &sql, bool sqliteQuoting = false);

} // namespace ado::jet::Internal
