/*
 * Keeps icons in a map under lower-case keys; storing and looking up both lower the key, so
 * "Print" and "PRINT" reach the same icon.
 */
#include "ImageList.h"

namespace platform::ui {

ImageList::ImageList(QObject *parent)
    : QObject(parent)
{
}

void ImageList::Add(const QString &key, const QIcon &icon)
{
    m_icons[key.toLower()] = icon;
}

bool ImageList::Contains(const QString &key) const
{
    return m_icons.count(key.toLower()) > 0;
}

QIcon ImageList::Item(const QString &key) const
{
    const auto it = m_icons.find(key.toLower());
    return it == m_icons.end() ? QIcon() : it->second;
}

void ImageList::setBackColor(OleColor ole) noexcept
{
    AssignColor(m_back, ole);
}

} // namespace platform::ui
