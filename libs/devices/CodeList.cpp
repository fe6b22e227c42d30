/*
 * Turns printer control codes, kept in an ini file as text lists separated by semicolons, into the
 * raw bytes to send. A read fetches the value through the application's system object and hands it
 * to one of two parsers: one for fixed codes, the other also placing data and its length among
 * them. The second parser leaves every plain item to the first, so both follow the same number
 * rules. Nothing is kept between calls, and errors reach the caller as platform::Error.
 */
#include "CodeList.h"

#include "CApplication.h"

#include <CSystem.h>
#include <Error.h>
#include <GermanFormat.h>

#include <cmath>

namespace VyxOposDllExt::Internal::CodeList {

// Items that are no number, empty ones included, add no byte: "27;;x;64" gives the two bytes 27
// and 64.
QByteArray Parse(const QString &value)
{
    QByteArray bytes;
    const QStringList items = value.trimmed().split(QLatin1Char(';'));
    for (const QString &item : items) {
        const std::optional<double> number = GermanFormat::CDbl(item.trimmed());
        if (!number)
            continue;
        const double whole = std::nearbyint(*number);
        // Tested after rounding, so 255.4 still passes as 255. The negated form also refuses NaN,
        // for which every comparison is false.
        if (!(whole >= 0 && whole <= 255))
            throw platform::Error(5, QStringLiteral("VyxOposDllExt"),
                                  QStringLiteral("Der Steuercode '%1' ist kein Bytewert von 0 bis 255.").arg(item.trimmed()));
        bytes.append(char(int(whole)));
    }
    return bytes;
}

// The marks d, pL and pH, in any letter case, stand for the data and the low and high byte of a
// length. With 300 bytes of data, "29;pL;pH;49;d" counts 49 and the data, 301, so pL becomes 45
// and pH 1.
QByteArray ParseWithData(const QString &value, const QByteArray &data)
{
    QByteArray bytes;
    qsizetype low = -1;
    qsizetype high = -1;
    qsizetype dataEnd = -1;
    const QStringList items = value.trimmed().split(QLatin1Char(';'));
    for (const QString &raw : items) {
        const QString item = raw.trimmed();
        if (item.compare(QLatin1String("d"), Qt::CaseInsensitive) == 0) {
            bytes.append(data);
            dataEnd = bytes.size();
        } else if (item.compare(QLatin1String("pL"), Qt::CaseInsensitive) == 0) {
            low = bytes.size();
            // Holds the place, since the length is known only once the items behind it are in.
            bytes.append('\0');
        } else if (item.compare(QLatin1String("pH"), Qt::CaseInsensitive) == 0) {
            high = bytes.size();
            bytes.append('\0');
        } else {
            bytes.append(Parse(item));
        }
    }
    if (high >= 0 || low >= 0) {
        const qsizetype from = (high >= 0 ? high : low) + 1;
        // Codes behind the data are not counted; with no data behind the length mark, the count
        // runs to the end.
        const qsizetype to = dataEnd >= from ? dataEnd : bytes.size();
        const qsizetype count = to - from;
        if (count > 0xFFFF)
            throw platform::Error(5, QStringLiteral("VyxOposDllExt"),
                                  QStringLiteral("Die Daten des Steuercodes sind mit %1 Bytes zu lang.").arg(count));
        if (low >= 0)
            bytes[low] = char(count & 0xFF);
        if (high >= 0)
            bytes[high] = char((count >> 8) & 0xFF);
    }
    return bytes;
}

namespace {

QString valueOf(const CApplication *application, const QString &iniPath, const QString &section, const QString &key)
{
    const std::shared_ptr<VyxUtils::CSystem> sys = application ? application->CSys() : nullptr;
    if (!sys)
        throw platform::Error(91, QStringLiteral("VyxOposDllExt"),
                              QStringLiteral("Das Systemobjekt der Gerätesteuerung ist nicht angelegt."));
    return sys->ReadProfileString(section, key, iniPath);
}

} // namespace

QByteArray Read(const CApplication *application, const QString &iniPath, const QString &section,
                const QString &key)
{
    return Parse(valueOf(application, iniPath, section, key));
}

QByteArray ReadWithData(const CApplication *application, const QString &iniPath, const QString &section,
                        const QString &key, const QByteArray &data)
{
    const QString value = valueOf(application, iniPath, section, key);
    return value.trimmed().isEmpty() ? QByteArray() : ParseWithData(value, data);
}

} // namespace VyxOposDllExt::Internal::CodeList
