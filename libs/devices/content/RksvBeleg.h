#pragma once

#include "vyxoposdllext_export.h"

#include <QImage>
#include <QString>

namespace VyxOposDllExt {

// What the four Austrian RKSV special receipts share: the company head, their RKSV receipt
// number, the register ID, the amount and date texts and the QR code of the signed record
// (a null picture until set). Every member holds the finished text the RKSV module gives it.
class VYXOPOSDLLEXT_EXPORT RksvBeleg
{
public:
    QString Firma1() const { return m_Firma1; }
    void setFirma1(const QString &value) { m_Firma1 = value; }
    QString Firma2() const { return m_Firma2; }
    void setFirma2(const QString &value) { m_Firma2 = value; }
    QString Strasse() const { return m_Strasse; }
    void setStrasse(const QString &value) { m_Strasse = value; }
    QString PLZ() const { return m_PLZ; }
    void setPLZ(const QString &value) { m_PLZ = value; }
    QString Ort() const { return m_Ort; }
    void setOrt(const QString &value) { m_Ort = value; }
    QString Land() const { return m_Land; }
    void setLand(const QString &value) { m_Land = value; }
    QString BelegNr() const { return m_BelegNr; }
    void setBelegNr(const QString &value) { m_BelegNr = value; }
    QString KassenID() const { return m_KassenID; }
    void setKassenID(const QString &value) { m_KassenID = value; }
    QString Betrag() const { return m_Betrag; }
    void setBetrag(const QString &value) { m_Betrag = value; }
    QString UTCDatum() const { return m_UTCDatum; }
    void setUTCDatum(const QString &value) { m_UTCDatum = value; }
    QImage QRCodePicture() const { return m_QRCodePicture; }
    void setQRCodePicture(const QImage &value) { m_QRCodePicture = value; }

protected:
    ~RksvBeleg() = default;

private:
    QString m_Firma1;
    QString m_Firma2;
    QString m_Strasse;
    QString m_PLZ;
    QString m_Ort;
    QString m_Land;
    QString m_BelegNr;
    QString m_KassenID;
    QString m_Betrag;
    QString m_UTCDatum;
    QImage m_QRCodePicture;
};

} // namespace VyxOposDllExt
