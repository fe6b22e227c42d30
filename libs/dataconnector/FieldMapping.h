#pragma once

#include "ImportData.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ado {
class Connection;
}

namespace VyxDataConnector {

// One row of the mapping grid: a target field, its display name and description, the
// alignment of its preview column and the source column assigned to it (empty: none).
struct MappingRow
{
    QString fieldName;
    QString alias;
    QString description;
    int align = 0;
    QString source;
};

// A field the wizard adds after the catalogue's rows, pre-assigned to the first source column
// whose upper-case name is one of names.
struct ExtraField
{
    MappingRow row;
    QStringList names;
};

struct MappingRequest
{
    QString catalogueSql;                           // "SELECT FieldName, Description, Alias, Align, Typ FROM ..."
    QString keyField;                               // its row comes first
    std::function<bool(const QString &)> leftOut;   // catalogue rows not offered
    std::vector<ExtraField> extra;
};

using Mapping = std::vector<MappingRow>;

// Builds the mapping from the catalogue on the settings connection and pre-assigns each field
// to the leftmost source column whose name equals the field name or the alias in upper case
// (no trimming). The key field's row comes first, the others in the catalogue's order.
// Throws platform::Error (or std::exception) with the reason when the catalogue cannot be read.
VYXDATACONNECTOR_EXPORT Mapping BuildMapping(const std::shared_ptr<ado::Connection> &settings,
                                             const MappingRequest &request, const QStringList &sourceColumns);

// The mapping's field names in its order.
VYXDATACONNECTOR_EXPORT QStringList FieldNames(const Mapping &mapping);

// The source assigned to a field, or nothing when the field has no row or no source.
VYXDATACONNECTOR_EXPORT std::optional<QString> AssignedSource(const Mapping &mapping, const QString &field);

} // namespace VyxDataConnector
