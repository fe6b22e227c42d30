#include "PlaceHolder.h"

#include "RtfWriter.h"

namespace VyxSerienMail {

namespace {

struct Token
{
    const char *token;
    const char *column; // nullptr: today's date
};

constexpr Token Tokens[] = {
    {"<#DATE#>", nullptr},
    {"<#KD_NUMMER#>", "KundenNr"},
    {"<#KD_ANREDE#>", "Anrede"},
    {"<#KD_NAME#>", "Name"},
    {"<#KD_VORNAME#>", "Vorname"},
    {"<#KD_FIRMA#>", "Firma"},
    {"<#KD_ZUSATZ#>", "Zusatz"},
    {"<#KD_ANSPRECHPARTNER#>", "AnsprechPartner"},
    {"<#KD_STRASSE#>", "Strasse"},
    {"<#KD_PLZ#>", "PLZ"},
    {"<#KD_ORT#>", "Ort"},
    {"<#KD_LAND#>", "Land"},
    {"<#KD_FREIFELD1#>", "FreiFeld1"},
    {"<#KD_FREIFELD2#>", "FreiFeld2"},
    {"<#KD_FREIFELD3#>", "FreiFeld3"},
    {"<#KD_EMail#>", "EMail"},
};

} // namespace

QString ReplacePlaceHolder(const KundenWerte &row, const QString &text, const QDate &today, bool rtf)
{
    const QString date = today.toString(QStringLiteral("dd.MM.yyyy"));
    QString out = text;
    for (const Token &t : Tokens) {
        const QString token = QString::fromLatin1(t.token);
        if (!out.contains(token))
            continue;
        const QString value = t.column ? row.value(QString::fromLatin1(t.column)) : date;
        out.replace(token, rtf ? RtfWriter::escapeText(value) : value);
    }
    return out;
}

} // namespace VyxSerienMail
