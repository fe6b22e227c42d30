/*
 * Declares the voucher card's variables on the report engine, reading the voucher from the printer
 * for each one and reducing its date to the day.
 */
#include "GutscheinTemplate.h"

#include "CPrinter.h"
#include "TemplateValues_p.h"
#include "content/CGutschein.h"

#include <QDate>
#include <QRegularExpression>

namespace VyxOposDllExt::Internal {

QString GutscheinDatum(const QString &datum)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:(?: - | )(\\d{1,2}:\\d{2}(?::\\d{2})?))?$"));
    // The pattern checks the form only. "5.3.2024 14:30" matches and gives "05.03.2024";
    // "31.2.2024" matches too, but is no valid day and so returns as it came.
    const QRegularExpressionMatch m = pattern.match(datum.trimmed());
    if (!m.hasMatch())
        return datum;
    const QDate day(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return day.isValid() ? GermanFormat::formatDate(day) : datum;
}

void DeclareGutscheinVariables(print::ReportEngine &e, CPrinter &printer)
{
    const auto g = [&printer] { return printer.Gutschein(); };
    DeclareFirmenKopf(e, *g());
    DeclareText(e, QStringLiteral("Nummer"), g()->GutscheinNr());
    // The voucher number goes out twice, as readable text and as barcode.
    e.declareVariable(QStringLiteral("Barcode_EAN128"), g()->GutscheinNr(), print::Constants::TypeBarcode);
    DeclareText(e, QStringLiteral("Mitarbeiter"), g()->PersonalName());
    DeclareText(e, QStringLiteral("Bezeichnung"), g()->Bezeichnung());
    DeclareText(e, QStringLiteral("Zusatztext"), g()->LangText());
    DeclareText(e, QStringLiteral("Datum"), GutscheinDatum(g()->Datum()));
    e.declareVariable(QStringLiteral("Betrag"), AmountText(g()->Betrag()), print::Constants::TypeNumber);
}

} // namespace VyxOposDllExt::Internal
