#pragma once

#include "JetDialect.h"
#include "JetLexer.h"

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace ado::jet::Internal {

// Translates one text of Jet SQL (one or more statements) into SQLite statements. Queries and
// data statements are rewritten token by token with a small expression parser; DDL is rebuilt
// from the schema read through the connection. Throws platform::Error on SQL it cannot take.
class JetTranslator
{
public:
    JetTranslator(sqlite3 *db, const DateSettings &settings);

    QStringList translate(const QString &sql);
    // False when the result depends on the schema of the connection (DDL, Yes/No columns
    // looked up), so that it must not be reused for the same text.
    bool cacheable() const { return m_cacheable; }

private:
    struct Expr
    {
        enum Shape { Other, Column, Number, String, Null, Star };
        QString sql;
        Shape shape = Other;
        QString literal; // the value of a Number or String
    };
    struct Name
    {
        QString sql;  // as SQLite reads it
        QString raw;  // the plain name, for schema look-ups
    };

    // Statements
    bool isPlainQuery() const;
    void translateStatement();
    QString translateQuery(bool untilParen);
    void passThrough();
    bool hasTopLevelInto() const;

    // Expressions, from the loosest binding to the tightest
    Expr parseExpr();
    Expr parseAnd();
    Expr parseNot();
    Expr parseComparison();
    Expr parseConcat();
    Expr parseAdditive();
    static bool mayBeText(const Expr &e);
    Expr parseMod();
    Expr parseIntDiv();
    Expr parseMultiplicative();
    Expr parsePower();
    Expr parsePipe();
    Expr parseUnary();
    Expr parsePostfix();
    Expr parsePrimary();
    Expr parseFunction(const QString &name);
    Expr parseNamePath();
    QString parseInList();

    // Names and literals
    Name parseName();
    Name parseTableName();
    static QString quoteIdent(const QString &name);
    static QString quoteString(const QString &text);
    QString dateLiteral(const QString &text) const;
    bool looksLikeConfiguredDate(const QString &text) const;
    bool isBooleanColumn(const QString &table, const QString &column);
    QString normalizedBoolean(const QString &table, const QString &column, const Expr &value);
    bool isSqliteFunction(const QString &name) const;

    // DDL
    void translateCreate();
    void translateCreateTable();
    void translateCreateIndex(bool unique);
    void translateCreateView();
    void translateAlter();
    void translateDrop();
    void translateSelectInto();

    // A column definition read from Jet DDL, written back in SQLite's.
    struct ColumnDef
    {
        QString name;
        QString type;          // the declared type as it will be stored ("VARCHAR(50)", "LONG")
        QString defaultSql;    // "DEFAULT …" or empty
        QString references;    // "REFERENCES …" or empty
        QString check;         // "CHECK (…)" or empty
        bool counter = false;  // Jet's AUTOINCREMENT / COUNTER
        int seed = 1;
        bool primaryKey = false;
        bool notNull = false;
        bool explicitNull = false;
        bool unique = false;
        bool constantDefault = true;
        // COLLATE BINARY written out: the column compares byte by byte instead of as Jet did
        // (a derived key whose writers store it already lower-cased); Jet itself has no COLLATE.
        bool binary = false;
        QString head() const; // name and type
        QString sql() const;
    };
    ColumnDef parseColumnDef();
    QString parseTypeName(QString &baseName);
    QString parseDefaultValue(bool &constant);
    QString parseReferences();
    QString tableConstraint();
    QString parseIndexColumns();
    QString skipBalanced();
    QString neutralDefault(const QString &type) const;
    void rebuildTable(const QString &table, const QList<ColumnDef> &added, const QList<ColumnDef> &altered,
                      const QStringList &addedConstraints);

    // Tokens
    const Token &peek(int ahead = 0) const;
    const Token &next();
    bool atStatementEnd() const;
    bool acceptWord(QStringView word);
    bool acceptOp(QStringView op);
    void expectWord(QStringView word);
    void expectOp(QStringView op);
    [[noreturn]] void syntaxError() const;
    [[noreturn]] static void unsupported(const QString &what);

    sqlite3 *m_db;
    DateSettings m_settings;
    QString m_sql;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    QStringList m_out;
    bool m_cacheable = true;

    // Statement state used by the clause loop
    Name m_dmlTable;
    QStringList m_insertColumns;
};

} // namespace ado::jet::Internal
