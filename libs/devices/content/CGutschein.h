#pragma once

#include "FirmenKopfContent.h"

#include <Currency.h>
#include <QString>

namespace VyxOposDllExt {

// One voucher (CPrinter::Gutschein) with the issuing company's header. Plain stored values;
// Maschine reaches no template variable and is held for the main program.
class VYXOPOSDLLEXT_EXPORT CGutschein : public FirmenKopfContent
{
public:
    QString GutscheinNr() const { return m_GutscheinNr; }
    void setGutscheinNr(const QString &value) { m_GutscheinNr = value; }
    Currency Betrag() const { return m_Betrag; }
    void setBetrag(Currency value) { m_Betrag = value; }
    QString Bezeichnung() const { return m_Bezeichnung; }
    void setBezeichnung(const QString &value) { m_Bezeichnung = value; }
    QString LangText() const { return m_LangText; }
    void setLangText(const QString &value) { m_LangText = value; }
    QString Datum() const { return m_Datum; }
    void setDatum(const QString &value) { m_Datum = value; }
    QString PersonalName() const { return m_PersonalName; }
    void setPersonalName(const QString &value) { m_PersonalName = value; }
    QString Maschine() const { return m_Maschine; }
    void setMaschine(const QString &value) { m_Maschine = value; }

private:
    QString m_GutscheinNr;
    Currency m_Betrag;
    QString m_Bezeichnung;
    QString m_LangText;
    QString m_Datum;
    QString m_PersonalName;
    QString m_Maschine;
};

} // namespace VyxOposDllExt
