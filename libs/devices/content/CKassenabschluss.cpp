/*
 * Creates the list of VAT totals with the closing and forwards each list call to it, so the list
 * alone decides about keys and positions.
 */
#include "CKassenabschluss.h"

#include "CSteuer.h"
#include "ContentList_p.h"

namespace VyxOposDllExt {

CKassenabschluss::CKassenabschluss()
    : m_steuer(std::make_unique<ContentList<CSteuer>>())
{
}

// Defaulted here because unique_ptr needs the complete list type to delete it.
CKassenabschluss::~CKassenabschluss() = default;

std::shared_ptr<CSteuer> CKassenabschluss::SteuerSatzAdd(const QString &Key, const QString &sKey)
{
    return m_steuer->add(Key, sKey);
}

std::shared_ptr<CSteuer> CKassenabschluss::SteuerSatzItem(qint32 position) const { return m_steuer->item(position); }
std::shared_ptr<CSteuer> CKassenabschluss::SteuerSatzItem(const QString &key) const { return m_steuer->item(key); }
qint32 CKassenabschluss::SteuerSatzCount() const { return m_steuer->count(); }

} // namespace VyxOposDllExt
