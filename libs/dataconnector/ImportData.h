#pragma once

#include "vyxdataconnector_export.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace VyxDataConnector {

// A file line (or preview row) that is not imported, with the reason the user reads on the
// last page as "Zeile <line>: <reason>".
struct RowFailure
{
    int line = 0;
    QString reason;
};

// The import file as the wizards show it on page 1: the column names of its first line and
// one row per data record with the number of the file line it starts on. Records with a wrong
// field count are kept in skipped.
struct SourceData
{
    struct Row
    {
        int line = 0;
        QStringList cells;   // one per column, in column order
    };
    QStringList columns;
    std::vector<Row> rows;
    std::vector<RowFailure> skipped;

    int columnIndex(const QString &name) const { return int(columns.indexOf(name)); }
};

// One prepared record: its cells by target field and the file line it comes from. defaults
// holds the fields no file column feeds, with the text the preparation wrote for them.
struct PreviewRow
{
    int line = 0;
    QHash<QString, QString> cells;
    QHash<QString, QString> defaults;

    QString cell(const QString &field) const { return cells.value(field); }
};

// A preview row the import refuses; what() is the reason for the list.
class VYXDATACONNECTOR_EXPORT RowRefused : public std::runtime_error
{
public:
    explicit RowRefused(const QString &reason);
    QString reason() const;
};

} // namespace VyxDataConnector
