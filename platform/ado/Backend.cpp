/*
 * Turns database failures into exceptions and builds the quoted SQL text for inserts and column
 * lists. Both forms of raise end in the list form, which fills the shared error collection before
 * throwing, so a handler can read all entries there although the exception carries just the first.
 */
#include "Backend.h"

#include "Error.h"

namespace ado::detail {

// The empty case calls the other overload, which comes back here with one entry, so the recursion
// stops after one round.
[[noreturn]] void raise(Errors &errors, const QList<ErrorEntry> &entries)
{
    // A driver may refuse a call without leaving a diagnostic record (an invalid statement
    // handle, a connection gone): still a failure, reported with a text of its own.
    if (entries.isEmpty())
        raise(errors, ErrorNumber::ProviderError, QStringLiteral("ADODB.Connection"),
              QStringLiteral("Die Datenbank hat den Vorgang ohne Fehlerbeschreibung abgelehnt."));
    errors.Clear();
    for (const ErrorEntry &e : entries)
        errors.append(e);
    const ErrorEntry &first = entries.first();
    throw platform::Error(first.Number, first.Source, first.Description);
}

[[noreturn]] void raise(Errors &errors, long number, const QString &src, const QString &description)
{
    ErrorEntry entry;
    entry.Number = number;
    entry.Source = src;
    entry.Description = description;
    raise(errors, QList<ErrorEntry>{entry});
}

// With [ and ] as delimiters, a]b becomes [a]]b], so a name cannot end its own quoting early.
QString quoteName(const QString &name, QChar open, QChar close)
{
    QString quoted = name;
    quoted.replace(close, QString(2, close));
    return open + quoted + close;
}

// The placeholders follow the order of writes, so the values must be bound in that same order.
QString insertStatement(const QString &table, const std::vector<ColumnWrite> &writes, QChar open, QChar close)
{
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(table, open, close);
    if (writes.empty())
        return sql + QStringLiteral(" DEFAULT VALUES");
    QString names;
    QString marks;
    for (const ColumnWrite &w : writes) {
        if (!names.isEmpty()) {
            names += QStringLiteral(", ");
            marks += QStringLiteral(", ");
        }
        names += quoteName(*w.column, open, close);
        marks += u'?';
    }
    return sql + QStringLiteral(" (") + names + QStringLiteral(") VALUES (") + marks + u')';
}

QString nameList(const QStringList &names, QChar open, QChar close)
{
    QString list;
    for (const QString &name : names) {
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        list += quoteName(name, open, close);
    }
    return list;
}

} // namespace ado::detail
