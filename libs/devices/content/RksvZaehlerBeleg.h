#pragma once

#include "RksvBeleg.h"

#include <QString>

namespace VyxOposDllExt {

// The month and year receipts add the turnover counter to the shared members; both classes
// have the same members, so one fill and one template serve both.
class VYXOPOSDLLEXT_EXPORT RksvZaehlerBeleg : public RksvBeleg
{
public:
    QString UmsatzZaehler() const { return m_UmsatzZaehler; }
    void setUmsatzZaehler(const QString &value) { m_UmsatzZaehler = value; }

protected:
    ~RksvZaehlerBeleg() = default;

private:
    QString m_UmsatzZaehler;
};

} // namespace VyxOposDllExt
