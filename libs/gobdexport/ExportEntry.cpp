/*
 * Holds the settings of an export and turns two of them into text for other code. The constructor
 * fills in a period covering the current year and a blue colour object; the setters then overwrite
 * single values without checking them against each other. The date settings come together in
 * GetDatumBetweenString, which passes each date through formatDate and then applies separator and
 * wildcard, so all three must be set before it is called. ADO_EncodeUTF8 uses none of this state.
 */
#include "ExportEntry.h"

#include <CColor.h>
#include <Connection.h>
#include <GermanFormat.h>
#include <Windows1252.h>

#include <QDate>

namespace VyxGoBDExport {

// Only the bool needs a starting value here. The dates and the colour are filled by ExportEntry's
// constructor, and the connection stays null until setDBConn.
class ExportEntry::Private
{
public:
    QString ansprechPartner;
    QDateTime dateFrom;
    QDateTime dateTo;
    std::shared_ptr<ado::Connection> connection;
    QString datumFormat;
    QString datumTrennZeichen;
    QString datumWildCard;
    QString firma;
    QString land;
    QString ort;
    QString outputFolder;
    bool showErrorDialog = false;
    QString telefon;
    std::shared_ptr<VyxUtils::CColor> color;
};

namespace {

QDateTime dayOfThisYear(const char *dayAndMonth)
{
    // The date read from "01.01." / "31.12." and the computer's year, at 00:00.
    const QString text = QString::fromLatin1(dayAndMonth) + QString::number(QDate::currentDate().year());
    // The parsed date is dereferenced unchecked, which rests on both callers passing a day that
    // exists in every year; "29.02." would not qualify.
    return QDateTime(*GermanFormat::parseDate(text), QTime(0, 0));
}

// DBDatumFormat's picture for one date: "dd", "mm" and "yyyy" become the day, month and year;
// every other character stays as it is.
QString formatDate(const QDate &day, const QString &picture)
{
    QString out;
    for (qsizetype i = 0; i < picture.size();) {
        const QStringView rest = QStringView(picture).mid(i);
        // A picture is matched without regard to case, so "MM" is the month just like "mm". A lone
        // "yy" matches nothing and is copied: 5 March 2024 with "dd.mm.yy" gives "05.03.yy".
        if (rest.startsWith(u"yyyy", Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(u"dd", Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (rest.startsWith(u"mm", Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else {
            out += picture[i];
            ++i;
        }
    }
    return out;
}

} // namespace

ExportEntry::ExportEntry() : d(std::make_unique<Private>())
{
    // The year is taken once, at construction; an object kept beyond New Year keeps its old
    // period.
    d->dateFrom = dayOfThisYear("01.01.");
    d->dateTo = dayOfThisYear("31.12.");
    d->color = std::make_shared<VyxUtils::CColor>();
    d->color->setColor(VyxUtils::csBlue);
}

// Defined here because unique_ptr can delete Private only where its full definition is known; in
// the header it is merely declared.
ExportEntry::~ExportEntry() = default;

QString ExportEntry::AnsprechPartner() const { return d->ansprechPartner; }
void ExportEntry::setAnsprechPartner(const QString &value) { d->ansprechPartner = value; }
QDateTime ExportEntry::DateFrom() const { return d->dateFrom; }
void ExportEntry::setDateFrom(const QDateTime &value) { d->dateFrom = value; }
QDateTime ExportEntry::DateTo() const { return d->dateTo; }
void ExportEntry::setDateTo(const QDateTime &value) { d->dateTo = value; }
std::shared_ptr<ado::Connection> ExportEntry::DBConn() const { return d->connection; }
// Ownership is shared: the connection object lives at least as long as this entry holds it.
void ExportEntry::setDBConn(const std::shared_ptr<ado::Connection> &connection) { d->connection = connection; }
QString ExportEntry::DBDatumFormat() const { return d->datumFormat; }
void ExportEntry::setDBDatumFormat(const QString &value) { d->datumFormat = value; }
QString ExportEntry::DBDatumTrennZeichen() const { return d->datumTrennZeichen; }
void ExportEntry::setDBDatumTrennZeichen(const QString &value) { d->datumTrennZeichen = value; }
QString ExportEntry::DBDatumWildCard() const { return d->datumWildCard; }
void ExportEntry::setDBDatumWildCard(const QString &value) { d->datumWildCard = value; }
QString ExportEntry::Firma() const { return d->firma; }
void ExportEntry::setFirma(const QString &value) { d->firma = value; }
QString ExportEntry::Land() const { return d->land; }
void ExportEntry::setLand(const QString &value) { d->land = value; }
QString ExportEntry::Ort() const { return d->ort; }
void ExportEntry::setOrt(const QString &value) { d->ort = value; }
QString ExportEntry::OutputFolder() const { return d->outputFolder; }

void ExportEntry::setOutputFolder(const QString &value)
{
    // An empty folder stays empty because a lone "/" would mean the root directory.
    d->outputFolder = value.isEmpty() || value.endsWith(QLatin1Char('/')) ? value : value + QLatin1Char('/');
}

QString ExportEntry::ProduktName() const { return QStringLiteral("Vyx Group® GoBD Export"); }
bool ExportEntry::ShowErrorDialog() const { return d->showErrorDialog; }
void ExportEntry::setShowErrorDialog(bool value) { d->showErrorDialog = value; }
QString ExportEntry::Telefon() const { return d->telefon; }
void ExportEntry::setTelefon(const QString &value) { d->telefon = value; }
QString ExportEntry::Version() const { return QStringLiteral("1.0"); }

// With the picture "mm.dd.yyyy", separator "/" and wildcard "#", 5 March 2024 becomes
// "#03/05/2024#". The time of day is dropped, and the two dates are neither compared nor swapped.
QString ExportEntry::GetDatumBetweenString(const QDateTime &ValueFrom, const QDateTime &ValueTo) const
{
    auto literal = [this](const QDateTime &value) {
        QString text = formatDate(value.date(), d->datumFormat);
        // Runs before the wildcards are added, so a dot in a wildcard survives. An empty separator
        // deletes the dots.
        text.replace(QLatin1Char('.'), d->datumTrennZeichen);
        return d->datumWildCard + text + d->datumWildCard;
    };
    return literal(ValueFrom) + QStringLiteral(" AND ") + literal(ValueTo);
}

QString ExportEntry::ADO_EncodeUTF8(const QString &strUTF16) const
{
    const QByteArray bytes = strUTF16.toUtf8();
    // Relies on one character per byte, which lets the loop below use one index for both. "ä" has
    // the bytes C3 A4 and becomes "Ã¤"; "Á" has C3 81, and the undefined 81 becomes U+0081.
    QString text = Windows1252::Decode(bytes);
    // The bytes code page 1252 leaves undefined come back as the control characters of their
    // number, as the stream of the old platform read them.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (text[i] == QChar::ReplacementCharacter)
            text[i] = QChar(quint8(bytes[i]));
    return text;
}

const std::shared_ptr<VyxUtils::CColor> &ExportEntry::color() const
{
    // A reference to the member, valid only while the entry lives; a copy of the pointer keeps the
    // colour object longer.
    return d->color;
}

} // namespace VyxGoBDExport
