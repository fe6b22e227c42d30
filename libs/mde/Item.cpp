#include "Item.h"

#include <GermanFormat.h>

#include <cmath>

namespace VyxMDEDaten {

std::optional<double> Item::ReadAnzahl(const QString &text, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 1.0;
    // A sign, digits and at most one decimal sign ("." or ","), nothing else: no exponent, no
    // "&H" or "&O" form, no grouping.
    qsizetype i = t.front() == u'-' || t.front() == u'+' ? 1 : 0;
    qsizetype whole = 0;
    qsizetype decimals = 0;
    bool separator = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            ++(separator ? decimals : whole);
        else if ((c == u'.' || c == u',') && !separator)
            separator = true;
        else
            return std::nullopt;
    }
    if (whole + decimals == 0)
        return std::nullopt;
    // ".5" and "2." as the general reader reads ",5" and "2,".
    QString german = t;
    german.replace(QLatin1Char('.'), QLatin1Char(','));
    if (german.endsWith(u','))
        german.chop(1);
    const std::optional<double> value = GermanFormat::CDbl(german);
    if (!value || !(std::fabs(*value) < MaxAnzahl)) {
        if (tooLarge && value)
            *tooLarge = true;
        return std::nullopt;
    }
    return value;
}

std::optional<QDate> Item::ReadDatum(const QString &text)
{
    const QDate today = QDate::currentDate();
    if (text.trimmed().isEmpty())
        return today;
    return GermanFormat::parseDate(text, today);
}

QTime Item::ReadZeit(const QString &text)
{
    if (const std::optional<QTime> time = GermanFormat::parseTime(text))
        return QTime(time->hour(), time->minute(), time->second());
    const QTime now = QTime::currentTime();
    return QTime(now.hour(), now.minute(), now.second());
}

QString Item::AnzahlText() const
{
    return GermanFormat::CStr(Anzahl);
}

QString Item::DatumText() const
{
    return GermanFormat::formatDate(Datum);
}

QString Item::ZeitText() const
{
    return GermanFormat::formatTime(Zeit);
}

QString Item::RecordText() const
{
    return EAN + QLatin1Char(';') + AnzahlText() + QLatin1Char(';') + DatumText() + QLatin1Char(';') + ZeitText();
}

} // namespace VyxMDEDaten
