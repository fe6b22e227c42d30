#include "CaptionEdit_p.h"

#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Variant.h>

#include <QLineEdit>

#include <cmath>

namespace platform::ui {

ado::Variant CaptionEdit::value() const
{
    if (d->listStyle == ListBound) {
        if (d->listIndex < 0)
            return ado::Variant::null();
        return ado::Variant::fromQVariant(d->entries[std::size_t(d->listIndex)].bound);
    }
    const QString current = text();
    if (current.trimmed().isEmpty())
        return ado::Variant::null();
    switch (d->format) {
    case FormatNumber:
    case FormatInteger:
    case FormatPercent:
        if (const std::optional<double> number = GermanFormat::parseDouble(current))
            return *number;
        return ado::Variant::null();
    case FormatCurrency:
        if (const std::optional<Currency> amount = GermanFormat::parseCurrency(current))
            return *amount;
        return ado::Variant::null();
    case FormatDate:
        if (const std::optional<QDate> day = GermanFormat::parseDate(current))
            return *day;
        return ado::Variant::null();
    default:
        return current;
    }
}

void CaptionEdit::setValue(const ado::Variant &value)
{
    if (d->listStyle == ListBound) {
        for (std::size_t i = 0; i < d->entries.size(); ++i) {
            if (ado::Variant::fromQVariant(d->entries[i].bound) == value) {
                d->pickEntry(int(i));
                return;
            }
        }
        d->pickEntry(-1);
        return;
    }
    if (value.isNull() || value.isEmpty()) {
        setText(QString());
        return;
    }
    switch (d->format) {
    case FormatNumber:
    case FormatPercent:
        setText(GermanFormat::formatNumber(value.toDouble(), d->effectiveDecimals()));
        return;
    case FormatCurrency:
        setText(GermanFormat::formatCurrency(value.toCurrency(), d->effectiveDecimals(), false));
        return;
    case FormatInteger:
        setText(GermanFormat::formatInteger(value.toLongLong()));
        return;
    case FormatDate:
        setText(GermanFormat::formatDate(value.toDate()));
        return;
    default:
        setText(value.toString());
        return;
    }
}

void CaptionEdit::SetRowSource(const std::shared_ptr<ado::Recordset> &recordset,
                               const QString &boundColumn, const QString &listField)
{
    ClearList();
    d->listStyle = ListBound;
    d->applyFormat();
    if (!recordset || recordset->State() == ado::adStateClosed)
        return;
    const ado::Fields &fields = recordset->Fields();
    const int bound = fields.indexOf(boundColumn);
    const int shown = fields.indexOf(listField);
    if (bound < 0 || shown < 0) {
        throw Error(5, QStringLiteral("CaptionEdit"),
                    QStringLiteral("Unbekanntes Feld: %1").arg(bound < 0 ? boundColumn : listField));
    }
    const long rows = recordset->RecordCount();
    d->entries.reserve(std::size_t(rows));
    // A Null (a customer without a company) lists as an empty text.
    const auto text = [&recordset](long row, int column) {
        const ado::Variant value = recordset->valueAt(row, column);
        return value.isNull() ? QString() : value.toString();
    };
    for (long row = 0; row < rows; ++row) {
        QStringList columns;
        for (int c = 0; c < fields.Count(); ++c)
            columns << text(row, c);
        d->entries.push_back({text(row, shown), columns,
                              recordset->valueAt(row, bound).toQVariant()});
    }
    d->sortEntries();
}

} // namespace platform::ui
