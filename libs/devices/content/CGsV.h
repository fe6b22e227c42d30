#pragma once

#include "vyxoposdllext_export.h"

#include <Currency.h>
#include <QString>

namespace VyxOposDllExt {

// One business-transaction entry of the publisher-mode closing (CVerlagKassenAbschluss::GsVAdd).
// Plain stored values; Key, Code and WarenGruppe are kept for the host only.
class VYXOPOSDLLEXT_EXPORT CGsV
{
public:
    QString Key() const { return m_Key; }
    void setKey(const QString &value) { m_Key = value; }
    qint32 Anzahl() const { return m_Anzahl; }
    void setAnzahl(qint32 value) { m_Anzahl = value; }
    QString Bezeichnung() const { return m_Bezeichnung; }
    void setBezeichnung(const QString &value) { m_Bezeichnung = value; }
    qint32 Code() const { return m_Code; }
    void setCode(qint32 value) { m_Code = value; }
    Currency Summe() const { return m_Summe; }
    void setSumme(Currency value) { m_Summe = value; }
    QString WarenGruppe() const { return m_WarenGruppe; }
    void setWarenGruppe(const QString &value) { m_WarenGruppe = value; }

private:
    QString m_Key;
    qint32 m_Anzahl = 0;
    QString m_Bezeichnung;
    qint32 m_Code = 0;
    Currency m_Summe;
    QString m_WarenGruppe;
};

} // namespace VyxOposDllExt
