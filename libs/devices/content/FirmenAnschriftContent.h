#pragma once

#include "vyxoposdllext_export.h"

#include <QString>

namespace VyxOposDllExt {

// The company's name and address, which every content object carries: two name lines, country,
// street, postcode and town. Plain stored texts, empty until set.
class VYXOPOSDLLEXT_EXPORT FirmenAnschriftContent
{
public:
    QString Firma1() const { return m_Firma1; }
    void setFirma1(const QString &value) { m_Firma1 = value; }
    QString Firma2() const { return m_Firma2; }
    void setFirma2(const QString &value) { m_Firma2 = value; }
    QString Land() const { return m_Land; }
    void setLand(const QString &value) { m_Land = value; }
    QString Strasse() const { return m_Strasse; }
    void setStrasse(const QString &value) { m_Strasse = value; }
    QString PLZ() const { return m_PLZ; }
    void setPLZ(const QString &value) { m_PLZ = value; }
    QString Ort() const { return m_Ort; }
    void setOrt(const QString &value) { m_Ort = value; }

protected:
    ~FirmenAnschriftContent() = default;

private:
    QString m_Firma1;
    QString m_Firma2;
    QString m_Land;
    QString m_Strasse;
    QString m_PLZ;
    QString m_Ort;
};

} // namespace VyxOposDllExt
