#pragma once

#include <Variant.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace ado { class ForwardReader; }

namespace Transfer {

// How one column of a copied row gets its value.
enum class ColumnRule {
    Source,        // the source value as it stands, a Null included
    TextOrEmpty,   // the source value; a Null becomes the empty text (text columns of a head)
    Flag,          // the source value as a Boolean; a Null becomes False
    TseText,       // with the TSE columns the source text (Null as empty), else the empty text
    TseCounter,    // with the TSE columns the source number (Null as 0), else 0
    Stock,         // with "Lagerbestände übernehmen" the source value, else 0
    Fixed,         // the column's fixed value
    PanelColor,    // the panel background colour of the current colour scheme
    IfPresent,     // the source value where the source has the column, else the column's default
    Secret,        // a stored secret: a hash as it stands, a clear value (an older company's) hashed
};

struct CopyColumn
{
    const char *name;
    ColumnRule rule = ColumnRule::Source;
    ado::Variant fixed = {};
};

// The columns one row copy writes into its table, in the order of its list. A column the list
// leaves out (a key left to the database, a column kept at its default) is not written.
struct RowCopySpec
{
    const char *routine;   // the row copy's name, for reports
    const char *table;
    std::vector<CopyColumn> columns;
};

// What the run's options give the rules.
struct CopyOptions
{
    bool withTse = false;       // the source has the TSE columns (schema version 13 or later)
    bool withStock = false;     // "Lagerbestände übernehmen"
    qint64 panelColor = 0;      // the current scheme's panel background colour
};

// The INSERT of one table's row copy and the values of a source reader's current row for it,
// every value bound: no value enters the SQL text. Made once per table and run, it works out
// from the reader's columns which values it reads and which columns the source lacks.
class RowCopy
{
public:
    // Throws platform::Error 3265 when the source lacks a column the list needs.
    RowCopy(const RowCopySpec &spec, const ado::ForwardReader &source, const CopyOptions &options);

    const QString &statement() const { return m_statement; }
    // The INSERT of that many rows at once: their values one row after the other.
    QString statement(int rows) const;
    int columnCount() const { return int(m_bound.size()); }
    // Appends the values of the reader's current row, in the statement's order.
    void appendValues(const ado::ForwardReader &source, ado::ParameterList &values) const;

private:
    struct Bound
    {
        ColumnRule rule;
        int sourceIndex;   // -1: the value does not come from the source
        ado::Variant fixed;
    };
    std::vector<Bound> m_bound;
    QString m_statement;
    QString m_rowMarks;   // "(?, ?, ...)"
};

} // namespace Transfer
