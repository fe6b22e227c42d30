#pragma once

#include "RksvBeleg.h"

#include <QString>

namespace VyxOposDllExt {

// The start and end receipts add the signature unit's data to the shared members. AESKey is
// held for templates that ask for it; the shipped templates never print it.
class VYXOPOSDLLEXT_EXPORT RksvSignaturBeleg : public RksvBeleg
{
public:
    QString AESKey() const { return m_AESKey; }
    void setAESKey(const QString &value) { m_AESKey = value; }
    QString AnbieterInfo() const { return m_AnbieterInfo; }
    void setAnbieterInfo(const QString &value) { m_AnbieterInfo = value; }
    QString SerialNumber() const { return m_SerialNumber; }
    void setSerialNumber(const QString &value) { m_SerialNumber = value; }
    QString CheckSumme() const { return m_CheckSumme; }
    void setCheckSumme(const QString &value) { m_CheckSumme = value; }

protected:
    ~RksvSignaturBeleg() = default;

private:
    QString m_AESKey;
    QString m_AnbieterInfo;
    QString m_SerialNumber;
    QString m_CheckSumme;
};

} // namespace VyxOposDllExt
