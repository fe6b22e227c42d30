#include "Item.h"

#include <GermanFormat.h>

#include <cmath>

namespace VyxMDEDaten {

std::optional<double> Item::ReadAnzahl(const QString &text, bool *tooLarge)
{
    return AnzahlReader().Read(text, nullptr, tooLarge);
}

namespace {

using namespace VyxDataConnector::ImportValues;

// "2." and "2," as the counts of the device write them: a sign at the end with nothing after
// it ends the number.
QString withoutTrailingSign(const QString &t)
{
    const qsizetype signs = t.count(u'.') + t.count(u',');
    return signs == 1 && (t.endsWith(u'.') || t.endsWith(u',')) ? t.chopped(1) : t;
}

} // namespace

void AnzahlReader::Learn(const QString &text)
{
    m_ofFile = true;
    m_file.learn(0, withoutTrailingSign(text.trimmed()));
}

std::optional<double> AnzahlReader::Read(const QString &text, QString *why, bool *tooLarge, QString *exact) const
{
    if (tooLarge)
        *tooLarge = false;
    if (exact)
        exact->clear();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 1.0;
    QString number = withoutTrailingSign(t);
    NumberReading r;
    if (m_ofFile) {
        // A count of a file whose counts show no decimal sign and that may be grouping or
        // decimal ("1.000") is ambiguous, as in the article import.
        r = ReadNumber(number, m_file[0]);
    } else {
        // No count shows how the file writes decimals: one sign is the decimal sign, as the
        // device's own records write it.
        if (number.count(u'.') + number.count(u',') == 1)
            number.replace(u'.', u',');
        r = ReadNumber(number);
    }
    if (r.isNumber() && std::fabs(r.value) < Item::MaxAnzahl) {
        if (exact)
            *exact = r.text;
        return r.value;
    }
    if (r.isNumber() || r.result == NumberReading::Result::TooLarge) {
        r.result = NumberReading::Result::TooLarge;
        if (tooLarge)
            *tooLarge = true;
    } else if (r.result == NumberReading::Result::Empty) {
        r.result = NumberReading::Result::NotANumber;
    }
    if (why)
        *why = NotANumber(r, text, QStringLiteral("Anzahl"));
    return std::nullopt;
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
