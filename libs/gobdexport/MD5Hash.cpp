/*
 * Computes the MD5 digest that identifies a booking from values set beforehand. The setters only
 * store their value; GetMD5Hash() lets fingerprintText() join the current values into one text and
 * hands it to Crypt. The digest belongs to the values at the moment of the call, so a caller sets
 * all of them first.
 */
#include "MD5Hash.h"

#include "Crypt.h"
#include "MD5HashText.h"

#include <ComRegistry.h>
#include <GermanFormat.h>
#include <Variant.h>

namespace VyxGoBDExport {

VYX_REGISTER_COM_CLASS("VyxGoBDExport.MD5Hash", MD5Hash)

namespace {

QDateTime zeroDate()
{
    return QDateTime(GermanFormat::TimeOnlyDay(), QTime(0, 0));
}

// The date's default text: the day alone, the time alone on the zero date, or both.
QString dateText(const QDateTime &value)
{
    return ado::Variant(ado::LocalDateTime{value.date(), value.time()}).toString();
}

} // namespace

// A default QDateTime would be invalid, so both date members start on the zero date.
MD5Hash::MD5Hash() : m_datum(zeroDate()), m_zeit(zeroDate()) {}
MD5Hash::~MD5Hash() = default;

qint32 MD5Hash::BelegNr() const { return m_belegNr; }
void MD5Hash::setBelegNr(qint32 value) { m_belegNr = value; }
QString MD5Hash::BelegTyp() const { return m_belegTyp; }
void MD5Hash::setBelegTyp(const QString &value) { m_belegTyp = value; }
double MD5Hash::Brutto() const { return m_brutto; }
void MD5Hash::setBrutto(double value) { m_brutto = value; }
qint32 MD5Hash::BuchungID() const { return m_buchungID; }
void MD5Hash::setBuchungID(qint32 value) { m_buchungID = value; }
QDateTime MD5Hash::Datum() const { return m_datum; }
void MD5Hash::setDatum(const QDateTime &value) { m_datum = value; }
double MD5Hash::Netto() const { return m_netto; }
void MD5Hash::setNetto(double value) { m_netto = value; }
bool MD5Hash::Storniert() const { return m_storniert; }
void MD5Hash::setStorniert(bool value) { m_storniert = value; }
double MD5Hash::Ust() const { return m_ust; }
void MD5Hash::setUst(double value) { m_ust = value; }
QDateTime MD5Hash::Zeit() const { return m_zeit; }
void MD5Hash::setZeit(const QDateTime &value) { m_zeit = value; }

// Order, separators and text forms are all part of the digest: changing one of them gives the same
// booking another hash. With BuchungID 7, BelegNr 12 and BelegTyp RE the text begins "7-12-RE-".
QString MD5Hash::fingerprintText() const
{
    using GermanFormat::CStr;
    const QString separator = QStringLiteral("-");
    return CStr(m_buchungID) + separator + CStr(m_belegNr) + separator + m_belegTyp + separator + dateText(m_datum)
           + separator + dateText(m_zeit) + separator + CStr(m_netto) + separator + CStr(m_ust) + separator
           + CStr(m_brutto) + separator + CStr(m_storniert) + separator + Internal::MD5HashText();
}

QString MD5Hash::GetMD5Hash() const
{
    Crypt crypt;
    return crypt.GetMD5Hash(fingerprintText());
}

} // namespace VyxGoBDExport
