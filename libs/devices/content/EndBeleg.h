#pragma once

#include "RksvSignaturBeleg.h"

#include <QString>

namespace VyxOposDllExt {

// The RKSV end receipt (CPrinter::EndBeleg), with the turnover counter at the end.
class VYXOPOSDLLEXT_EXPORT EndBeleg : public RksvSignaturBeleg
{
public:
    QString Umsatz() const { return m_Umsatz; }
    void setUmsatz(const QString &value) { m_Umsatz = value; }

private:
    QString m_Umsatz;
};

} // namespace VyxOposDllExt
