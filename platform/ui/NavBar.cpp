#include "NavBar.h"

#include <Error.h>

#include <QImage>

namespace platform::ui {

namespace {
const QString Source = QStringLiteral("NavBar");
} // namespace

class NavBar::Private
{
public:
    std::vector<std::unique_ptr<NavBarGroup>> groups;
    NavBarGroup *selected = nullptr;
};

NavBarItem::NavBarItem(NavBarGroup *group, const QString &key, const QString &caption)
    : m_group(group), m_key(key), m_caption(caption)
{
}

int NavBarItem::index() const
{
    for (std::size_t i = 0; i < m_group->m_items.size(); ++i) {
        if (m_group->m_items[i].get() == this)
            return int(i) + 1;
    }
    return 0;
}

void NavBarItem::setCaption(const QString &caption) { m_caption = caption; }
void NavBarItem::setIcon(const QImage &) {}
QIcon NavBarItem::icon() const { return QIcon(); }
void NavBarItem::setVisible(bool visible) { m_visible = visible; }
void NavBarItem::setEnabled(bool enabled) { m_enabled = enabled; }
void NavBarItem::setToolTip(const QString &text) { m_toolTip = text; }

NavBarGroup::NavBarGroup(NavBar *bar, const QString &key, const QString &caption)
    : m_bar(bar), m_key(key), m_caption(caption)
{
}

NavBarGroup::~NavBarGroup() = default;

int NavBarGroup::index() const
{
    const auto &groups = m_bar->d->groups;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].get() == this)
            return int(i) + 1;
    }
    return 0;
}

void NavBarGroup::setCaption(const QString &caption) { m_caption = caption; }
void NavBarGroup::setVisible(bool visible) { m_visible = visible; }

NavBarItem *NavBarGroup::AddItem(const QString &key, const QString &caption)
{
    for (const auto &item : m_items) {
        if (item->key() == key)
            throw Error(5, Source, QStringLiteral("Eintrag existiert bereits: %1").arg(key));
    }
    m_items.push_back(std::unique_ptr<NavBarItem>(new NavBarItem(this, key, caption)));
    return m_items.back().get();
}

int NavBarGroup::itemCount() const { return int(m_items.size()); }

NavBarItem *NavBarGroup::Items(int index) const
{
    if (index < 1 || index > itemCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return m_items[std::size_t(index - 1)].get();
}

NavBarItem *NavBarGroup::Items(const QString &key) const
{
    for (const auto &item : m_items) {
        if (item->key() == key)
            return item.get();
    }
    throw Error(5, Source, QStringLiteral("Unbekannter Eintrag: %1").arg(key));
}

NavBar::NavBar(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>()) {}
NavBar::~NavBar() = default;

NavBarGroup *NavBar::AddGroup(const QString &key, const QString &caption)
{
    for (const auto &group : d->groups) {
        if (group->key() == key)
            throw Error(5, Source, QStringLiteral("Gruppe existiert bereits: %1").arg(key));
    }
    d->groups.push_back(std::unique_ptr<NavBarGroup>(new NavBarGroup(this, key, caption)));
    return d->groups.back().get();
}

int NavBar::groupCount() const { return int(d->groups.size()); }

NavBarGroup *NavBar::Groups(int index) const
{
    if (index < 1 || index > groupCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return d->groups[std::size_t(index - 1)].get();
}

NavBarGroup *NavBar::Groups(const QString &key) const
{
    for (const auto &group : d->groups) {
        if (group->key() == key)
            return group.get();
    }
    throw Error(5, Source, QStringLiteral("Unbekannte Gruppe: %1").arg(key));
}

void NavBar::Clear()
{
    d->selected = nullptr;
    d->groups.clear();
}

void NavBar::SelectGroup(const QString &key) { d->selected = Groups(key); }
NavBarGroup *NavBar::selectedGroup() const { return d->selected; }

void NavBar::ClickItem(const QString &groupKey, const QString &itemKey)
{
    NavBarItem *item = Groups(groupKey)->Items(itemKey);
    if (item->enabled() && item->visible())
        emit ItemClick(item->group()->index(), item->index(), 0);
}

void NavBar::relayout() {}
void NavBar::updateItem(NavBarItem *) {}

} // namespace platform::ui
