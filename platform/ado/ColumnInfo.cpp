#include "ColumnInfo.h"

#include <QHash>

namespace ado::detail {

void applyJetNames(std::vector<ColumnInfo> &columns)
{
    QHash<QString, int> seen;
    seen.reserve(qsizetype(columns.size()));
    for (const ColumnInfo &col : columns)
        ++seen[col.label.toLower()];
    for (ColumnInfo &col : columns) {
        col.name = col.label;
        if (col.baseTable.isEmpty() || col.label.compare(col.baseColumn, Qt::CaseInsensitive) != 0)
            continue;
        if (seen.value(col.label.toLower()) > 1)
            col.name = col.baseTable + u'.' + col.baseColumn;
    }
}

} // namespace ado::detail
