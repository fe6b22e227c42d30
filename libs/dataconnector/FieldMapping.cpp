/*
 * Turns the field catalogue and the file's column names into the mapping, and answers look-ups on
 * it. BuildMapping walks the recordset once and has preAssign choose each row's source;
 * AssignedSource and FieldNames only read the finished rows. An empty source stands for no
 * assignment throughout.
 */
#include "FieldMapping.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

namespace VyxDataConnector {

namespace {

// Only the column name is raised here, so namesUpper must already be upper case. The order of the
// columns decides, not that of the names: columns "Alias", "Feld" with names {"FELD", "ALIAS"}
// give "Alias".
QString preAssign(const QStringList &sourceColumns, const QStringList &namesUpper)
{
    for (const QString &column : sourceColumns) {
        if (namesUpper.contains(column.toUpper()))
            return column;
    }
    return QString();
}

} // namespace

Mapping BuildMapping(const std::shared_ptr<ado::Connection> &settings, const MappingRequest &request,
                     const QStringList &sourceColumns)
{
    if (!settings || settings->State() != ado::adStateOpen)
        throw platform::Error(3704, QStringLiteral("VyxDataConnector"),
                              QStringLiteral("Die Verbindung zur Einstellungsdatenbank ist nicht geöffnet."));
    std::shared_ptr<ado::Recordset> rs = settings->Execute(request.catalogueSql);
    Mapping rows;
    while (rs && !rs->Eof()) {
        const ado::Variant name = rs->Fields(QStringLiteral("FieldName")).Value();
        const ado::Variant alias = rs->Fields(QStringLiteral("Alias")).Value();
        const ado::Variant align = rs->Fields(QStringLiteral("Align")).Value();
        // Tested before leftOut is asked, so a Null in a row that would be dropped still ends the
        // whole build.
        if (name.isNull() || alias.isNull() || align.isNull())
            throw platform::Error(94, QStringLiteral("VyxDataConnector"),
                                  QStringLiteral("Der Feldkatalog enthält eine unvollständige Zeile."));
        MappingRow row;
        row.fieldName = name.toString();
        row.alias = alias.toString();
        row.align = align.toInt();
        const ado::Variant description = rs->Fields(QStringLiteral("Description")).Value();
        row.description = description.isNull() ? QStringLiteral("Keine Beschreibung vorhanden.") : description.toString();
        // Moves on before the leftOut test, whose continue would otherwise read the same record
        // forever.
        rs->MoveNext();
        if (request.leftOut && request.leftOut(row.fieldName))
            continue;
        row.source = preAssign(sourceColumns, {row.fieldName.toUpper(), row.alias.toUpper()});
        if (row.fieldName == request.keyField)
            rows.insert(rows.begin(), std::move(row));
        else
            rows.push_back(std::move(row));
    }
    for (const ExtraField &extra : request.extra) {
        MappingRow row = extra.row;
        // Replaces whatever source extra.row brought along, with the empty text when no column
        // matches.
        row.source = preAssign(sourceColumns, extra.names);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<QString> AssignedSource(const Mapping &mapping, const QString &field)
{
    for (const MappingRow &row : mapping) {
        // The first row of that name decides, even when its source is empty.
        if (row.fieldName == field) {
            if (row.source.isEmpty())
                return std::nullopt;
            return row.source;
        }
    }
    return std::nullopt;
}

QStringList FieldNames(const Mapping &mapping)
{
    QStringList names;
    names.reserve(qsizetype(mapping.size()));
    for (const MappingRow &row : mapping)
        names << row.fieldName;
    return names;
}

} // namespace VyxDataConnector
