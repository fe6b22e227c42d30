/*
 * Stores each detail beside its collection key in one vector and finds it by a linear search. Item
 * and Remove both go through the position overloads, which turn a 1-based number or a key into a
 * vector index or throw, so neither reaches the vector with an unchecked index.
 */
#include "Buchung.h"

#include <Error.h>

namespace {

[[noreturn]] void invalid()
{
    throw platform::Error(5, QStringLiteral("Buchung"), QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
}

} // namespace

Buchung::Buchung() = default;
Buchung::~Buchung() = default;

BuchungDetail &Buchung::Add(const QString &Key, const QString &sKey)
{
    // Items added without a key skip this check, so several may stand side by side. Case is
    // ignored: "a1" collides with "A1".
    if (!sKey.isEmpty()) {
        for (const auto &item : m_items) {
            if (item.first.compare(sKey, Qt::CaseInsensitive) == 0)
                throw platform::Error(457, QStringLiteral("Buchung"),
                                      QStringLiteral("Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet"));
        }
    }
    auto detail = std::make_unique<BuchungDetail>();
    detail->Key = Key;
    // The vector may move its pairs when it grows, but the detail stays where it was allocated, so
    // a reference handed out earlier holds until its item is removed.
    m_items.emplace_back(sKey, std::move(detail));
    return *m_items.back().second;
}

std::size_t Buchung::position(int index) const
{
    // With three items, 1 to 3 become 0 to 2; 0 and 4 throw. Testing for less than 1 first keeps a
    // negative number out of the unsigned cast.
    if (index < 1 || std::size_t(index) > m_items.size())
        invalid();
    return std::size_t(index - 1);
}

std::size_t Buchung::position(const QString &sKey) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // An empty key matches nothing; otherwise it would find the first item added without one.
        if (!sKey.isEmpty() && m_items[i].first.compare(sKey, Qt::CaseInsensitive) == 0)
            return i;
    }
    invalid();
}

BuchungDetail &Buchung::Item(int index)
{
    return *m_items[position(index)].second;
}

BuchungDetail &Buchung::Item(const QString &sKey)
{
    return *m_items[position(sKey)].second;
}

int Buchung::Count() const
{
    return int(m_items.size());
}

void Buchung::Remove(int index)
{
    m_items.erase(m_items.begin() + std::ptrdiff_t(position(index)));
}

void Buchung::Remove(const QString &sKey)
{
    m_items.erase(m_items.begin() + std::ptrdiff_t(position(sKey)));
}
