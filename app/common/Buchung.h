#pragma once

#include "BuchungDetail.h"

#include <QString>

#include <memory>
#include <vector>

// A keyed collection of stock movements (BuchungDetail), in the order they were added: the
// order editor records the lines of a document that moved stock, to book them back when the
// document is saved again. Items are reached by 1-based position or by collection key; a
// collection key must be unique, the items' own Key need not be. A position or key that is
// not in the collection, or a collection key used twice, throws platform::Error (5, invalid
// procedure call or argument; 457 for a key already used).
class Buchung
{
public:
    Buchung();
    ~Buchung();

    // A new item with Key set, appended under sKey when that is not empty.
    BuchungDetail &Add(const QString &Key, const QString &sKey = QString());
    BuchungDetail &Item(int index);
    BuchungDetail &Item(const QString &sKey);
    int Count() const;
    void Remove(int index);
    void Remove(const QString &sKey);

    // Walking all items in order ("for each").
    class Iterator
    {
    public:
        using Inner = std::vector<std::pair<QString, std::unique_ptr<BuchungDetail>>>::const_iterator;
        explicit Iterator(Inner it) : m_it(it) {}
        BuchungDetail &operator*() const { return *m_it->second; }
        Iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return m_it != other.m_it; }

    private:
        Inner m_it;
    };
    Iterator begin() const { return Iterator(m_items.cbegin()); }
    Iterator end() const { return Iterator(m_items.cend()); }

private:
    std::size_t position(int index) const;
    std::size_t position(const QString &sKey) const;
    std::vector<std::pair<QString, std::unique_ptr<BuchungDetail>>> m_items;
};
