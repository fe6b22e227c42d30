#pragma once

#include "vyxoposdllext_export.h"

#include <Currency.h>
#include <QString>

namespace VyxOposDllExt {

// One VAT total of a receipt (per rate) or of a cash closing (per payment kind and rate).
// Plain stored values; Key is the first argument of the add member and nothing reads it.
class VYXOPOSDLLEXT_EXPORT CSteuer
{
public:
    QString Key() const { return m_Key; }
    void setKey(const QString &value) { m_Key = value; }
    Currency GesamtNetto() const { return m_GesamtNetto; }
    void setGesamtNetto(Currency value) { m_GesamtNetto = value; }
    Currency GesamtSteuer() const { return m_GesamtSteuer; }
    void setGesamtSteuer(Currency value) { m_GesamtSteuer = value; }
    Currency GesamtBrutto() const { return m_GesamtBrutto; }
    void setGesamtBrutto(Currency value) { m_GesamtBrutto = value; }
    Currency SteuerSatz() const { return m_SteuerSatz; }
    void setSteuerSatz(Currency value) { m_SteuerSatz = value; }
    QString SteuerText() const { return m_SteuerText; }
    void setSteuerText(const QString &value) { m_SteuerText = value; }

private:
    QString m_Key;
    Currency m_GesamtNetto;
    Currency m_GesamtSteuer;
    Currency m_GesamtBrutto;
    Currency m_SteuerSatz;
    QString m_SteuerText;
};

} // namespace VyxOposDllExt
