#pragma once

#include "vyxdataconnector_export.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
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
// field count, or that are no text in the file's encoding, are kept in skipped.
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
    int undecodable = 0;   // of skipped, the records that are no text in the file's encoding
    QString encoding;      // the encoding the file was read in
    bool encodingJudged = false;   // judged from the text, which could be read another way

    int columnIndex(const QString &name) const { return int(columns.indexOf(name)); }
};

// The target fields of the preview rows of one preparation, in the preview's column order;
// the rows share one.
struct VYXDATACONNECTOR_EXPORT PreviewFields
{
    explicit PreviewFields(QStringList fieldNames);

    // The field's place in the rows' cells, or -1 when the preview does not offer it.
    int placeOf(const QString &field) const { return places.value(field, -1); }

    QStringList names;
    QHash<QString, int> places;
};

// A row's cells: n empty texts, held without room to spare (a list grown by resize keeps a
// quarter more, which a preview of many rows pays for in every row).
VYXDATACONNECTOR_EXPORT QStringList EmptyCells(qsizetype n);

// One prepared record: a cell for every field of its preview (empty where the preparation
// wrote none) and the file line it comes from. defaults holds the fields no file column
// feeds, with the text the preparation wrote for them.
struct VYXDATACONNECTOR_EXPORT PreviewRow
{
    int line = 0;
    std::shared_ptr<const PreviewFields> fields;
    QStringList cells;   // by place in fields
    QHash<QString, QString> defaults;

    // Empty for a field the preview does not offer.
    QString cell(const QString &field) const;
    bool offers(const QString &field) const { return fields && fields->placeOf(field) >= 0; }
    // Sets the cell of an offered field; others are passed over.
    void put(const QString &field, const QString &text);
};

// A preview row the import refuses; what() is the reason for the list.
class VYXDATACONNECTOR_EXPORT RowRefused : public std::runtime_error
{
public:
    explicit RowRefused(const QString &reason);
    QString reason() const;
};

} // namespace VyxDataConnector
