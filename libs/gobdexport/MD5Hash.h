#pragma once

#include "vyxgobdexport_export.h"

#include <ComObject.h>

#include <QDateTime>
#include <QString>

namespace VyxGoBDExport {

// "VyxGoBDExport.MD5Hash": the fingerprint of a booking, the MD5 digest of its nine
// tax-relevant values (each followed by "-", in German text forms) and the installation's
// fixed text (MD5HashText.h). A new object holds 0, empty texts, the zero date (30.12.1899)
// and False.
class VYXGOBDEXPORT_EXPORT MD5Hash : public platform::com::ComObject
{
public:
    MD5Hash();
    ~MD5Hash() override;

    qint32 BelegNr() const;
    void setBelegNr(qint32 value);
    QString BelegTyp() const;
    void setBelegTyp(const QString &value);
    double Brutto() const;
    void setBrutto(double value);
    qint32 BuchungID() const;
    void setBuchungID(qint32 value);
    QDateTime Datum() const;
    void setDatum(const QDateTime &value);
    // Computed anew on every read: 32 hexadecimal digits in capitals. Errors of Crypt reach
    // the caller.
    QString GetMD5Hash() const;
    double Netto() const;
    void setNetto(double value);
    bool Storniert() const;
    void setStorniert(bool value);
    double Ust() const;
    void setUst(double value);
    QDateTime Zeit() const;
    void setZeit(const QDateTime &value);

private:
    // The text the digest is taken of, the fixed text at its end.
    QString fingerprintText() const;

    qint32 m_belegNr = 0;
    QString m_belegTyp;
    double m_brutto = 0;
    qint32 m_buchungID = 0;
    QDateTime m_datum;
    double m_netto = 0;
    bool m_storniert = false;
    double m_ust = 0;
    QDateTime m_zeit;
};

} // namespace VyxGoBDExport
