/*
 * Stores named values in a list that is searched from the front, leaving out those equal to their
 * default.
 */
#include "PropertyBag.h"

namespace VyxWizardControls {

void PropertyBag::WriteProperty(const QString &name, const QVariant &value,
                                const QVariant &defaultValue)
{
    // The old entry goes first in either case: writing the default removes the name, and a new
    // value moves it to the end of the order.
    m_values.removeIf([&name](const auto &entry) { return entry.first == name; });
    if (value != defaultValue)
        m_values.append({name, value});
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    for (const auto &entry : m_values) {
        if (entry.first == name)
            return entry.second;
    }
    return defaultValue;
}

bool PropertyBag::contains(const QString &name) const
{
    return std::any_of(m_values.cbegin(), m_values.cend(),
                       [&name](const auto &entry) { return entry.first == name; });
}

QStringList PropertyBag::names() const
{
    QStringList list;
    for (const auto &entry : m_values)
        list.append(entry.first);
    return list;
}

} // namespace VyxWizardControls
