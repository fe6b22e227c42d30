#include "Item.h"

#include <GermanFormat.h>

namespace VyxMDEDaten {

std::optional<double> Item::ReadAnzahl(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 1.0;
    QString german = text;
    german.replace(QLatin1Char('.'), QLatin1Char(','));
    return GermanFormat::CDbl(german);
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
