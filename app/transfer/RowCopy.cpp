/*
 * Turns a column list into an INSERT and supplies the values for it row by row. The constructor
 * settles once, from the reader's columns and the options, whether a column is read, fixed or left
 * out; appendValues then works by index alone. The names in the statement and the entries of
 * m_bound grow together, and this shared order is what matches each value to its question mark.
 */
#include "RowCopy.h"

#include <Error.h>
#include <Errors.h>
#include <ForwardReader.h>

#include "startup/SecretHash.h"

namespace Transfer {

RowCopy::RowCopy(const RowCopySpec &spec, const ado::ForwardReader &source, const CopyOptions &options)
{
    QStringList names;
    for (const CopyColumn &column : spec.columns) {
        const QString name = QString::fromLatin1(column.name);
        // Starts as a value not read from the source; the cases below set an index where one is
        // read.
        Bound bound{column.rule, -1, column.fixed};
        switch (column.rule) {
        case ColumnRule::Fixed:
            break;
        case ColumnRule::PanelColor:
            bound.rule = ColumnRule::Fixed;
            bound.fixed = ado::Variant(options.panelColor);
            break;
        case ColumnRule::TseText:
        case ColumnRule::TseCounter:
            // A source before the TSE columns has none to read: the fixed empty values go in.
            if (!options.withTse) {
                bound.rule = ColumnRule::Fixed;
                bound.fixed = column.rule == ColumnRule::TseText ? ado::Variant(QString()) : ado::Variant(qint64(0));
                break;
            }
            // With the TSE columns present they are looked up like any other column, and a missing
            // one is an error.
            [[fallthrough]];
        default:
            bound.sourceIndex = source.indexOf(name);
            // Leaving before both appends keeps names and m_bound equally long; the target column
            // gets its default.
            if (bound.sourceIndex < 0 && column.rule == ColumnRule::IfPresent)
                continue;
            if (bound.sourceIndex < 0)
                throw platform::Error(ado::ErrorNumber::ItemNotFound, QString::fromLatin1(spec.routine),
                                      QStringLiteral("Die Spalte '%1' fehlt in der Tabelle %2 der ausgewählten Firma.")
                                          .arg(name, QString::fromLatin1(spec.table)));
            // Comes after the lookup, so a stock column must exist in the source even when its
            // value is replaced by 0.
            if (column.rule == ColumnRule::Stock && !options.withStock) {
                bound.rule = ColumnRule::Fixed;
                bound.fixed = ado::Variant(0.0);
                bound.sourceIndex = -1;
            }
            break;
        }
        names.append(name);
        m_bound.push_back(std::move(bound));
    }
    QStringList marks;
    marks.fill(QStringLiteral("?"), names.size());
    m_rowMarks = u'(' + marks.join(QStringLiteral(", ")) + u')';
    // Table and column names go into the SQL text itself, so they must stay constants of the spec.
    m_statement = QStringLiteral("INSERT INTO %1 (%2) VALUES %3;")
                      .arg(QString::fromLatin1(spec.table), names.join(QStringLiteral(", ")), m_rowMarks);
}

QString RowCopy::statement(int rows) const
{
    // Zero or fewer rows also give the one-row statement. For two columns and three rows the text
    // ends in VALUES (?, ?), (?, ?), (?, ?);
    if (rows <= 1)
        return m_statement;
    QString text = m_statement;
    text.chop(1);   // the ';'
    text.reserve(text.size() + (m_rowMarks.size() + 2) * rows);
    for (int i = 1; i < rows; ++i)
        text += QStringLiteral(", ") + m_rowMarks;
    return text + u';';
}

// Appends without clearing, which lets RunDriver gather several rows in one list. The reader must
// have the column order of the one given to the constructor, as the indexes come from there.
void RowCopy::appendValues(const ado::ForwardReader &source, ado::ParameterList &params) const
{
    params.reserve(params.size() + m_bound.size());
    for (const Bound &bound : m_bound) {
        if (bound.sourceIndex < 0) {
            params.push_back(bound.fixed);
            continue;
        }
        ado::Variant value = source.value(bound.sourceIndex);
        switch (bound.rule) {
        case ColumnRule::TextOrEmpty:
        case ColumnRule::TseText:
            if (value.isNull() || value.isEmpty())
                value = ado::Variant(QString());
            break;
        case ColumnRule::Flag:
            value = ado::Variant(!(value.isNull() || value.isEmpty()) && value.toBool());
            break;
        case ColumnRule::TseCounter:
            value = value.isNull() || value.isEmpty() ? ado::Variant(qint64(0)) : ado::Variant(value.toLongLong());
            break;
        case ColumnRule::Secret:
            // A Null, empty or blank secret passes unchanged and is not hashed. Spaces around a
            // clear value are dropped first, so " 4711 " gives the hash of "4711".
            if (!value.isNull() && !value.isEmpty()) {
                const QString text = value.toString().trimmed();
                if (!text.isEmpty() && !SecretHash::IsHash(text))
                    value = ado::Variant(SecretHash::Hash(text));
            }
            break;
        default:
            break;
        }
        params.push_back(std::move(value));
    }
}


} // namespace Transfer
