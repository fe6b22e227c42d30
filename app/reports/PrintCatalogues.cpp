/*
 * Keeps one process-wide hash from template folder to catalogue routines, which entering, removing
 * and finding all share.
 */
#include "PrintCatalogues.h"

#include <QHash>

namespace {

QHash<QString, PrintCatalogueRoutines> &table()
{
    static QHash<QString, PrintCatalogueRoutines> lines;
    return lines;
}

} // namespace

void SetPrintCatalogue(const QString &folder, PrintCatalogueRoutines routines)
{
    table().insert(folder, std::move(routines));
}

void RemovePrintCatalogue(const QString &folder)
{
    table().remove(folder);
}

std::optional<PrintCatalogueRoutines> FindPrintCatalogue(const QString &folder)
{
    const auto it = table().constFind(folder);
    if (it == table().constEnd())
        return std::nullopt;
    // Hands out a copy, so the caller's routines outlive a later removal of the line.
    return *it;
}
