#pragma once

#include "Item.h"
#include "vyxmdedaten_export.h"

#include <QString>

#include <deque>

namespace VyxMDEDaten {

// The records read, in reading order. Records are never merged: the same EAN may come many
// times. Positions count from 1.
class VYXMDEDATEN_EXPORT Items
{
public:
    // A new record with Key set, added at the end (under the collection key sKey when it is
    // not empty; a key already present throws platform::Error 457 and adds nothing).
    Item &Add(const QString &Key, const QString &sKey = QString());
    // Throws platform::Error 9 for a position or key that is not there.
    Item &item(int index);
    const Item &item(int index) const;
    Item &item(const QString &sKey);
    int Count() const { return int(m_items.size()); }
    void Remove(int index);

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::deque<Item> m_items;
    // The collection key of each record ("" for none), beside it.
    std::deque<QString> m_keys;
};

} // namespace VyxMDEDaten
