#pragma once

#include "FirmenAnschriftContent.h"

#include <QImage>
#include <QString>

namespace VyxOposDllExt {

// What the four Austrian RKSV special receipts share: the company's name and address, their
// RKSV receipt number, the register ID, the amount and date texts and the QR code of the signed
// record (a null picture until set). Every member holds the finished text the RKSV module gives.
class VYXOPOSDLLEXT_EXPORT RksvBeleg : public FirmenAnschriftContent
{
public:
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
    // The machine-readable code of the signed record, the text the picture holds, for the
    // receipt printer.
    QString QRCode() const { return m_QRCode; }
    void setQRCode(const QString &value) { m_QRCode = value; }

protected:
    ~RksvBeleg() = default;

private:
    QString m_BelegNr;
    QString m_KassenID;
    QString m_Betrag;
    QString m_UTCDatum;
    QImage m_QRCodePicture;
    QString m_QRCode;
};

} // namespace VyxOposDllExt
