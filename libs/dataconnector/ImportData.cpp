/*
 * Keeps a preview row's cells by place: PreviewFields maps each field name to its place once, and
 * cell and put go through that map.
 */
#include "ImportData.h"

#include <algorithm>

namespace VyxDataConnector {

RowRefused::RowRefused(const QString &reason) : std::runtime_error(reason.toStdString()) {}

PreviewFields::PreviewFields(QStringList fieldNames) : names(std::move(fieldNames))
{
    places.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A repeated name keeps its first place: A, B, A gives A place 0.
        if (!places.contains(names[i]))
            places.insert(names[i], int(i));
    }
}

QString PreviewRow::cell(const QString &field) const
{
    const int place = fields ? fields->placeOf(field) : -1;
    return place >= 0 && place < cells.size() ? cells[place] : QString();
}

QStringList EmptyCells(qsizetype n)
{
    QStringList cells;
    cells.reserve(n);
    cells.resize(n);
    return cells;
}

void PreviewRow::put(const QString &field, const QString &text)
{
    const int place = fields ? fields->placeOf(field) : -1;
    if (place < 0)
        return;
    // A row may hold fewer cells than fields; the first put past its end widens it to all fields,
    // keeping the earlier cells.
    if (cells.size() <= place) {
        QStringList all = EmptyCells(fields->names.size());
        std::copy(cells.cbegin(), cells.cend(), all.begin());
        cells = std::move(all);
    }
    cells[place] = text;
}

QString RowRefused::reason() const
{
    return QString::fromStdString(what());
}

} // namespace VyxDataConnector
