/*
 * Works out expected cash and difference from the stored amounts and forwards the transaction
 * calls to the owned list.
 */
#include "CVerlagKassenAbschluss.h"

#include "CGsV.h"
#include "ContentList_p.h"

namespace VyxOposDllExt {

CVerlagKassenAbschluss::CVerlagKassenAbschluss()
    : m_gsv(std::make_unique<ContentList<CGsV>>())
{
}

CVerlagKassenAbschluss::~CVerlagKassenAbschluss() = default;

Currency CVerlagKassenAbschluss::SollBestand() const
{
    const Currency entnahmen = m_Entnahmen < Currency() ? -m_Entnahmen : m_Entnahmen;
    // With 200 in the till, 350 cash takings, 50 paid in and 80 or -80 withdrawn, this gives 520.
    return ((m_KassenBestand + m_BARBrutto) + m_Einlagen) - entnahmen;
}

Currency CVerlagKassenAbschluss::Differenz() const
{
    // Negative when cash is short: 515 counted against 520 expected gives -5.
    return m_Gezaehlt - SollBestand();
}

std::shared_ptr<CGsV> CVerlagKassenAbschluss::GsVAdd(const QString &Key, const QString &sKey)
{
    return m_gsv->add(Key, sKey);
}

std::shared_ptr<CGsV> CVerlagKassenAbschluss::GsVItem(qint32 position) const { return m_gsv->item(position); }
std::shared_ptr<CGsV> CVerlagKassenAbschluss::GsVItem(const QString &key) const { return m_gsv->item(key); }
qint32 CVerlagKassenAbschluss::GsVCount() const { return m_gsv->count(); }

} // namespace VyxOposDllExt
