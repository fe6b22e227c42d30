#include "FieldRoutines.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <Currency.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Variant.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace mdlDezuzorurodu50 {

namespace {

// The weighted sum of an EAN or UPC code, weights 1, 3, 1, 3 ... from the last character.
// Each character counts with its code in the Windows code page; one outside it became "?".
bool checkDigitFits(const ado::Variant &value, int longLength, int shortLength)
{
    if (value.isNull())
        return false;
    const QString code = value.toString();
    if (code.size() != longLength && code.size() != shortLength)
        return false;
    int sum = 0;
    int weight = 1;
    for (qsizetype i = code.size() - 1; i >= 0; --i) {
        const char16_t c = code.at(i).unicode();
        const int ansi = c <= 0xFF ? int(c) : int('?');
        sum += weight * (ansi - int('0'));
        weight = weight == 1 ? 3 : 1;
    }
    return sum % 10 == 0;
}

} // namespace

QString TextOf(const ado::Variant &value)
{
    return value.isNull() ? QString() : value.toString();
}

std::optional<QDateTime> ZahlungsMoment(const ado::Variant &zahlungEingang)
{
    if (zahlungEingang.isNull() || zahlungEingang.isEmpty())
        return std::nullopt;
    try {
        const ado::LocalDateTime moment = zahlungEingang.toLocalDateTime();
        if (!moment.date.isValid() || !moment.time.isValid() || moment.time == QTime(0, 0))
            return std::nullopt;
        return QDateTime(moment.date, moment.time);
    } catch (const platform::Error &) {
        return std::nullopt;
    }
}

std::optional<QDateTime> JornalMoment(const ado::Variant &belegTyp, const ado::Variant &zahlungEingang)
{
    if (TextOf(belegTyp) != QLatin1String("RG"))
        return std::nullopt;
    return ZahlungsMoment(zahlungEingang);
}

qint16 GetKommaCount(const QString &text)
{
    return qint16(std::min<qsizetype>(text.count(QLatin1Char(',')), 32767));
}

qint32 GetKeyID(const QString &key, qint32 prefixLength)
{
    if (prefixLength < 0 || prefixLength >= key.size())
        return 0;
    return GermanFormat::CLng(QStringView(key).mid(prefixLength)).value_or(0);
}

bool CheckEAN13(const ado::Variant &value)
{
    return checkDigitFits(value, 13, 12);
}

bool CheckEAN8(const ado::Variant &value)
{
    return checkDigitFits(value, 8, 7);
}

double GetRabattProzent(Currency first, Currency second)
{
    try {
        if (first.isZero())
            return 0;
        const Currency difference = first - second;
        return difference.toDouble() / first.toDouble() * 100.0;
    } catch (...) {
        return 0;
    }
}

QString GetLastFileDate(const QString &folder, const QString &extension)
{
    // File times count in whole seconds, as the file dates the user compares them with.
    const QDateTime none(QDate(1980, 1, 1), QTime(0, 0));
    QDateTime newest = none;
    const QDir dir(folder);
    if (!folder.isEmpty() && dir.exists()) {
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.") + extension},
                                                      QDir::Files | QDir::Hidden | QDir::System,
                                                      QDir::NoSort);
        for (const QFileInfo &file : files) {
            QDateTime modified = file.lastModified();
            if (!modified.isValid())
                continue;
            const QTime time = modified.time();
            modified = QDateTime(modified.date(), QTime(time.hour(), time.minute(), time.second()));
            if (modified > newest)
                newest = modified;
        }
    }
    if (newest == none)
        return QStringLiteral("NICHT VORHANDEN");
    return GermanFormat::Format(newest, u"General Date");
}

void CloseRecordsets(std::initializer_list<std::shared_ptr<ado::Recordset>> recordsets)
{
    for (const std::shared_ptr<ado::Recordset> &rs : recordsets) {
        try {
            if (rs && rs->State() != ado::adStateClosed)
                rs->Close();
        } catch (const platform::Error &) {
            // A recordset that cannot close lets go of nothing the window still needs.
        }
    }
}

} // namespace mdlDezuzorurodu50
