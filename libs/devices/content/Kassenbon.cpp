/*
 * Creates the receipt's three lists and hands each list call on to the ContentList concerned. An
 * add returns the new shared item for the caller to fill, and the list's errors pass through
 * unchanged.
 */
#include "Kassenbon.h"

#include "CArtikel.h"
#include "CSteuer.h"
#include "CVerlagArtikel.h"
#include "ContentList_p.h"

namespace VyxOposDllExt {

// The lists are made here and never replaced, so the members below use them without a null check.
Kassenbon::Kassenbon()
    : m_artikel(std::make_unique<ContentList<CArtikel>>()),
      m_steuer(std::make_unique<ContentList<CSteuer>>()),
      m_verlagArtikel(std::make_unique<ContentList<CVerlagArtikel>>())
{
}

// Defined here because the header only forward-declares ContentList, and unique_ptr needs the
// complete type to delete it.
Kassenbon::~Kassenbon() = default;

// Only sKey makes a line findable by text: one added without it is reached by position alone, and
// Key may repeat.
std::shared_ptr<CArtikel> Kassenbon::ArtikelAdd(const QString &Key, const QString &sKey)
{
    return m_artikel->add(Key, sKey);
}

std::shared_ptr<CArtikel> Kassenbon::ArtikelItem(qint32 position) const { return m_artikel->item(position); }
std::shared_ptr<CArtikel> Kassenbon::ArtikelItem(const QString &key) const { return m_artikel->item(key); }
qint32 Kassenbon::ArtikelCount() const { return m_artikel->count(); }
void Kassenbon::Remove(qint32 position) { m_artikel->remove(position); }
void Kassenbon::Remove(const QString &key) { m_artikel->remove(key); }

std::shared_ptr<CSteuer> Kassenbon::SteuerSatzAdd(const QString &Key, const QString &sKey)
{
    return m_steuer->add(Key, sKey);
}

std::shared_ptr<CSteuer> Kassenbon::SteuerSatzItem(qint32 position) const { return m_steuer->item(position); }
std::shared_ptr<CSteuer> Kassenbon::SteuerSatzItem(const QString &key) const { return m_steuer->item(key); }
qint32 Kassenbon::SteuerSatzCount() const { return m_steuer->count(); }

std::shared_ptr<CVerlagArtikel> Kassenbon::VerlagArtikelAdd(const QString &Key, const QString &sKey)
{
    return m_verlagArtikel->add(Key, sKey);
}

std::shared_ptr<CVerlagArtikel> Kassenbon::VerlagArtikelItem(qint32 position) const
{
    return m_verlagArtikel->item(position);
}

std::shared_ptr<CVerlagArtikel> Kassenbon::VerlagArtikelItem(const QString &key) const
{
    return m_verlagArtikel->item(key);
}

qint32 Kassenbon::VerlagArtikelCount() const { return m_verlagArtikel->count(); }

} // namespace VyxOposDllExt
