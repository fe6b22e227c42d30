/*
 * Gives result columns their field names and the case-insensitive hashes used to look them up;
 * equal hashes do not prove equal names.
 */
#include "ColumnInfo.h"

#include <QHash>

namespace ado::detail {

size_t foldedHash(QStringView name)
{
    size_t h = 1469598103934665603ULL;
    for (const QChar c : name) {
        h ^= c.toCaseFolded().unicode();
        h *= 1099511628211ULL;
    }
    return h;
}

void applyJetNames(std::vector<ColumnInfo> &columns)
{
    QHash<QString, int> seen;
    seen.reserve(qsizetype(columns.size()));
    // Labels are counted before renaming so the first duplicate is qualified too: ID from Kunden
    // and Orte becomes Kunden.ID and Orte.ID.
    for (const ColumnInfo &col : columns)
        ++seen[col.label.toLower()];
    for (ColumnInfo &col : columns) {
        col.name = col.label;
        col.nameHash = foldedHash(col.name);
        if (col.baseTable.isEmpty() || col.label.compare(col.baseColumn, Qt::CaseInsensitive) != 0)
            continue;
        if (seen.value(col.label.toLower()) > 1) {
            col.name = col.baseTable + u'.' + col.baseColumn;
            col.nameHash = foldedHash(col.name);
        }
    }

}

} // namespace ado::detail
