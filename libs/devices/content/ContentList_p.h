#pragma once

#include <Error.h>

#include <QList>
#include <QString>

#include <memory>

namespace VyxOposDllExt {

// The ordered list the content classes keep their lines, VAT totals and transactions in, as the
// old collections behaved: items in the order of adding, each under an optional list key that
// compares without regard to case. A key used twice is refused with 457 and nothing is added; a
// position outside 1..count throws 9, an unknown key 5. Items are shared: one a caller still
// holds stays alive after it left the list.
template<class T>
class ContentList
{
public:
    // A new item with its Key set, appended under sKey when that is not empty.
    std::shared_ptr<T> add(const QString &key, const QString &sKey)
    {
        if (!sKey.isEmpty() && indexOf(sKey) >= 0)
            throw platform::Error(457, source(),
                                  QStringLiteral("Dieser Schlüssel ist bereits einem Element dieser Auflistung "
                                                 "zugeordnet."));
        auto item = std::make_shared<T>();
        item->setKey(key);
        m_items.append({sKey, item});
        return item;
    }

    std::shared_ptr<T> item(qint32 position) const { return m_items.at(checkedIndex(position)).item; }
    std::shared_ptr<T> item(const QString &key) const { return m_items.at(checkedIndex(key)).item; }
    void remove(qint32 position) { m_items.removeAt(checkedIndex(position)); }
    void remove(const QString &key) { m_items.removeAt(checkedIndex(key)); }
    qint32 count() const { return qint32(m_items.size()); }

private:
    struct Entry
    {
        QString key;
        std::shared_ptr<T> item;
    };

    static QString source() { return QStringLiteral("VyxOposDllExt"); }

    qsizetype indexOf(const QString &key) const
    {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (!m_items.at(i).key.isEmpty() && m_items.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    qsizetype checkedIndex(qint32 position) const
    {
        if (position < 1 || position > m_items.size())
            throw platform::Error(9, source(), QStringLiteral("Index außerhalb des gültigen Bereichs."));
        return position - 1;
    }

    qsizetype checkedIndex(const QString &key) const
    {
        const qsizetype index = key.isEmpty() ? -1 : indexOf(key);
        if (index < 0)
            throw platform::Error(5, source(), QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument."));
        return index;
    }

    QList<Entry> m_items;
};

} // namespace VyxOposDllExt
