#include "Item.h"

#include <GermanFormat.h>

namespace VyxMDEDaten {

double Item::ReadAnzahl(const QString &text)
{
    QString german = text;
    german.replace(QLatin1Char('.'), QLatin1Char(','));
    return GermanFormat::CDbl(german).value_or(1.0);
}

QDate Item::ReadDatum(const QString &text)
{
    // Day.month.year only; whatever else counts as missing.
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    return day.isValid() ? day : QDate::currentDate();
}

QTime Item::ReadZeit(const QString &text)
{
    const QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:m:s"));
    if (time.isValid())
        return time;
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
