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

namespace {

// Every token of the table, in its order, written as tokenOf gives it, replaced by the value
// written as valueOf gives it.
template<typename TokenOf, typename ValueOf>
QString replaceTokens(const KundenWerte &row, const QString &text, const QDate &today, TokenOf tokenOf, ValueOf valueOf)
{
    const QString date = today.toString(QStringLiteral("dd.MM.yyyy"));
    QString out = text;
    for (const Token &t : Tokens) {
        const QString token = tokenOf(QString::fromLatin1(t.token));
        if (!out.contains(token))
            continue;
        const QString value = t.column ? row.value(QString::fromLatin1(t.column)) : date;
        out.replace(token, valueOf(value));
    }
    return out;
}

// A value as HTML text: the markup characters escaped, line breaks as <br />, other control
// characters but the tab left out, as the HTML of a document holding the value reads.
QString htmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\r') {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("<br />");
        } else if (u == '\n' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            out += QStringLiteral("<br />");
        } else if (u == '<') {
            out += QStringLiteral("&lt;");
        } else if (u == '>') {
            out += QStringLiteral("&gt;");
        } else if (u == '&') {
            out += QStringLiteral("&amp;");
        } else if (u == '"') {
            out += QStringLiteral("&quot;");
        } else if (u == QChar::Nbsp) {
            out += QStringLiteral("&nbsp;");
        } else if (u < 0x20 && u != '\t') {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString ReplacePlaceHolder(const KundenWerte &row, const QString &text, const QDate &today, bool rtf)
{
    return replaceTokens(
        row, text, today, [](const QString &token) { return token; },
        [rtf](const QString &value) { return rtf ? RtfWriter::escapeText(value) : value; });
}

QString ReplacePlaceHolderHtml(const KundenWerte &row, const QString &html, const QDate &today)
{
    return replaceTokens(row, html, today, htmlText, htmlText);
}

} // namespace VyxSerienMail
