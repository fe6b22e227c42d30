/*
 * Keeps the records in two parallel deques, items and collection keys, where the same position in
 * both belongs to one record; Add and Remove change both, and the lookup by key walks the keys to
 * find the item.
 */
#include "Items.h"

#include <Error.h>

namespace VyxMDEDaten {

namespace {

const QString Source = QStringLiteral("VyxMDEDaten.Items");

[[noreturn]] void notThere()
{
    throw platform::Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
}

} // namespace

Item &Items::Add(const QString &Key, const QString &sKey)
{
    if (!sKey.isEmpty()) {
        for (const QString &k : m_keys) {
            if (k.compare(sKey, Qt::CaseInsensitive) == 0)
                throw platform::Error(457, Source, QStringLiteral("Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet"));
        }
    }
    // Growing a deque at its end leaves references to its elements valid, so a reference from an
    // earlier Add survives later ones; a Remove may invalidate it.
    m_items.push_back(Item{});
    m_keys.push_back(sKey);
    m_items.back().Key = Key;
    return m_items.back();
}

Item &Items::item(int index)
{
    if (index < 1 || index > Count())
        notThere();
    return m_items[std::size_t(index - 1)];
}

const Item &Items::item(int index) const
{
    return const_cast<Items *>(this)->item(index);
}

Item &Items::item(const QString &sKey)
{
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        // An empty sKey matches nothing, because "" marks a record without a key.
        if (!sKey.isEmpty() && m_keys[i].compare(sKey, Qt::CaseInsensitive) == 0)
            return m_items[i];
    }
    notThere();
}

void Items::Remove(int index)
{
    if (index < 1 || index > Count())
        notThere();
    m_items.erase(m_items.begin() + (index - 1));
    m_keys.erase(m_keys.begin() + (index - 1));
}

} // namespace VyxMDEDaten
