#pragma once

#include "FirmenAnschriftContent.h"

#include <QString>

namespace VyxOposDllExt {

// The company header that the receipt, the cash closing and the voucher carry alike: the name
// and address, then the ten contact and bank members, in the order the main program fills
// them. Plain stored texts, empty until set; the values arrive with their labels in front
// ("Tel. ", ...).
class VYXOPOSDLLEXT_EXPORT FirmenKopfContent : public FirmenAnschriftContent
{
public:
    QString Telefon() const { return m_Telefon; }
    void setTelefon(const QString &value) { m_Telefon = value; }
    QString Telefax() const { return m_Telefax; }
    void setTelefax(const QString &value) { m_Telefax = value; }
    QString Internet() const { return m_Internet; }
    void setInternet(const QString &value) { m_Internet = value; }
    QString EMail() const { return m_EMail; }
    void setEMail(const QString &value) { m_EMail = value; }
    QString UstID() const { return m_UstID; }
    void setUstID(const QString &value) { m_UstID = value; }
    QString Bank() const { return m_Bank; }
    void setBank(const QString &value) { m_Bank = value; }
    QString BLZ() const { return m_BLZ; }
    void setBLZ(const QString &value) { m_BLZ = value; }
    QString KontoNr() const { return m_KontoNr; }
    void setKontoNr(const QString &value) { m_KontoNr = value; }
    QString IBAN() const { return m_IBAN; }
    void setIBAN(const QString &value) { m_IBAN = value; }
    QString BIC() const { return m_BIC; }
    void setBIC(const QString &value) { m_BIC = value; }

protected:
    ~FirmenKopfContent() = default;

private:
    QString m_Telefon;
    QString m_Telefax;
    QString m_Internet;
    QString m_EMail;
    QString m_UstID;
    QString m_Bank;
    QString m_BLZ;
    QString m_KontoNr;
    QString m_IBAN;
    QString m_BIC;
};

} // namespace VyxOposDllExt
