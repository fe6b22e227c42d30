/*
 * Builds a vertical bar of group headers in which at most one group's page of icon buttons is
 * open. Groups and items are plain objects that hold the state, while the widgets showing it are
 * Qt children of the bar. Item setters store a value and let updateItem copy it to the button;
 * changes to the groups or the selection go through relayout, which rebuilds the column. Clicks
 * come back by key through SelectGroup and ClickItem, and ClickItem reports them as 1-based
 * positions.
 */
#include "NavBar.h"

#include "Lookup_p.h"

#include <Error.h>

#include <QAbstractButton>
#include <QBitmap>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

const QString Source = QStringLiteral("NavBar");

// The bar's fixed look.
namespace Look {
const QColor Background(0xD4, 0xD4, 0xD4);
const QColor HeaderTop(0x93, 0xA4, 0xCD);
const QColor HeaderBottom(0x56, 0x66, 0xAB);
constexpr int HeaderHeight = 26;
constexpr int IconSize = 32;
const QString ItemStyle = QStringLiteral(
    "QToolButton { border: 1px solid transparent; background: transparent; color: black; padding: 3px; }"
    "QToolButton:hover { border: 1px solid #0A246A; background: #B6BDD2; }"
    "QToolButton:pressed { border: 1px solid #0A246A; background: #8592B5; }"
    "QToolButton:checked { border: 1px solid #0A246A; background: #D4D5D8; }"
    "QToolButton:disabled { color: #800000; }");
} // namespace Look

// A group's header: a gradient band with white text that lightens under the mouse.
class GroupHeader final : public QAbstractButton
{
public:
    explicit GroupHeader(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedHeight(Look::HeaderHeight);
        // Makes Qt repaint the header when the mouse enters or leaves, which the underMouse test
        // in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        const bool hot = underMouse() || isDown();
        gradient.setColorAt(0, hot ? Look::HeaderTop.lighter(110) : Look::HeaderTop);
        gradient.setColorAt(1, hot ? Look::HeaderBottom.lighter(120) : Look::HeaderBottom);
        painter.fillRect(rect(), gradient);
        painter.setPen(Look::HeaderBottom.darker(130));
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::white);
        // The text is inset by 6 pixels on each side, which preferredWidth counts as 12.
        // Ampersands are removed rather than drawn, so "&Sales" shows as "Sales".
        painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString(text()).remove(QLatin1Char('&')));
    }
};

} // namespace

class NavBar::Private
{
public:
    QVBoxLayout *layout = nullptr;
    std::vector<std::unique_ptr<NavBarGroup>> groups;
    // Points into groups without owning. It is null until the first AddGroup and again after
    // Clear.
    NavBarGroup *selected = nullptr;
};

// --- NavBarItem ------------------------------------------------------------------------

NavBarItem::NavBarItem(NavBarGroup *group, const QString &key, const QString &caption)
    : m_group(group), m_key(key), m_caption(caption)
{
}

// Searches the group's list on each call, so the position is never stored; the first item gives 1.
int NavBarItem::index() const
{
    return Internal::indexOfOwned(m_group->m_items, this);
}

void NavBarItem::setCaption(const QString &caption)
{
    m_caption = caption;
    m_group->m_bar->updateItem(this);
}

void NavBarItem::setIcon(const QImage &image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    // Pixels of exactly this green become transparent. A null image skips the mask and leaves an
    // empty icon, which clears the picture on the button.
    if (!pixmap.isNull())
        pixmap.setMask(pixmap.createMaskFromColor(QColor(0, 0xFF, 0), Qt::MaskInColor));
    m_icon = QIcon(pixmap);
    m_group->m_bar->updateItem(this);
}

void NavBarItem::setVisible(bool visible)
{
    m_visible = visible;
    m_group->m_bar->updateItem(this);
}

void NavBarItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_group->m_bar->updateItem(this);
}

void NavBarItem::setToolTip(const QString &text)
{
    m_toolTip = text;
    m_group->m_bar->updateItem(this);
}

// --- NavBarGroup -----------------------------------------------------------------------

NavBarGroup::NavBarGroup(NavBar *bar, const QString &key, const QString &caption)
    : m_bar(bar), m_key(key), m_caption(caption)
{
    auto *header = new GroupHeader(bar);
    header->setObjectName(key);
    header->setText(caption);
    m_header = header;
    // The lambda keeps the bar and a copy of the key instead of the group, so it holds no pointer
    // to a group that may be removed. The group is looked up again on each click.
    QObject::connect(header, &QAbstractButton::clicked, bar, [bar, key] { bar->SelectGroup(key); });

    auto *scroll = new QScrollArea(bar);
    scroll->setObjectName(QStringLiteral("page_") + key);
    // A click on the bar launches or switches; it never takes the keyboard focus from the
    // window the user works in (a scan at the register goes on into its input line).
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *items = new QVBoxLayout(content);
    items->setContentsMargins(4, 8, 4, 8);
    items->setSpacing(6);
    // The trailing stretch keeps the items at the top of the page. AddItem relies on it being the
    // last entry of this layout.
    items->addStretch(1);
    scroll->setWidget(content);
    QPalette palette = scroll->palette();
    palette.setColor(QPalette::Window, Look::Background);
    scroll->setPalette(palette);
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    m_page = scroll;
    // Stays hidden until relayout finds this group selected and visible.
    m_page->hide();
}

NavBarGroup::~NavBarGroup()
{
    // The widgets belong to the bar; a group removed while the bar lives takes them along.
    for (QWidget *widget : {m_header, m_page}) {
        widget->hide();
        // Deletion waits for the event loop because a group can be removed from inside a click on
        // one of its own widgets, for example when an ItemClick handler calls Clear. Hiding first
        // takes them off the screen at once.
        widget->deleteLater();
    }
}

int NavBarGroup::index() const
{
    return Internal::indexOfOwned(m_bar->d->groups, this);
}

void NavBarGroup::setCaption(const QString &caption)
{
    m_caption = caption;
    static_cast<QAbstractButton *>(m_header)->setText(caption);
}

void NavBarGroup::setVisible(bool visible)
{
    // Hiding the selected group closes its page but keeps it selected, so showing it again reopens
    // the page.
    m_visible = visible;
    m_bar->relayout();
}

NavBarItem *NavBarGroup::AddItem(const QString &key, const QString &caption)
{
    // The check runs before anything is created, so a duplicate key leaves the group unchanged.
    // Case counts: "Stock" and "stock" are two items.
    if (Internal::findOwned(m_items, key, Qt::CaseSensitive))
        throw Error(5, Source, QStringLiteral("Eintrag existiert bereits: %1").arg(key));
    m_items.push_back(std::unique_ptr<NavBarItem>(new NavBarItem(this, key, caption)));
    NavBarItem *item = m_items.back().get();

    auto *content = static_cast<QScrollArea *>(m_page)->widget();
    auto *button = new QToolButton(content);
    button->setObjectName(key);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(Look::IconSize, Look::IconSize));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCheckable(true);
    // Exclusivity works among buttons with the same parent, here the content widget of one page,
    // so each group keeps its own checked item.
    button->setAutoExclusive(true);
    button->setStyleSheet(Look::ItemStyle);
    auto *items = static_cast<QVBoxLayout *>(content->layout());
    // Inserts ahead of the trailing stretch: with two items the layout counts 3 entries, so the
    // new button goes to position 2, below both.
    items->insertWidget(items->count() - 1, button);
    item->m_button = button;
    NavBar *bar = m_bar;
    const QString groupKey = m_key;
    QObject::connect(button, &QToolButton::clicked, bar, [bar, groupKey, key] { bar->ClickItem(groupKey, key); });
    // The constructor set only the item's own fields; this first copy gives the new button its
    // caption, icon and state.
    m_bar->updateItem(item);
    return item;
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
    if (NavBarItem *item = Internal::findOwned(m_items, key, Qt::CaseSensitive))
        return item;
    throw Error(5, Source, QStringLiteral("Unbekannter Eintrag: %1").arg(key));
}

// --- NavBar ----------------------------------------------------------------------------

NavBar::NavBar(QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("NavBar"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Look::Background);
    setPalette(palette);
    setAutoFillBackground(true);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->setSpacing(0);
    d->layout->addStretch(1);
}

NavBar::~NavBar()
{
    // The group destructors still use the header and page widgets, so they must run before the
    // QWidget base deletes its children.
    d->groups.clear();
}

NavBarGroup *NavBar::AddGroup(const QString &key, const QString &caption)
{
    if (Internal::findOwned(d->groups, key, Qt::CaseSensitive))
        throw Error(5, Source, QStringLiteral("Gruppe existiert bereits: %1").arg(key));
    d->groups.push_back(std::unique_ptr<NavBarGroup>(new NavBarGroup(this, key, caption)));
    NavBarGroup *group = d->groups.back().get();
    // The first group added opens by itself; later ones stay closed until selected.
    if (!d->selected)
        d->selected = group;
    relayout();
    return group;
}

int NavBar::groupCount() const { return int(d->groups.size()); }

// Takes the widest caption over all groups, closed and hidden ones included, so opening another
// group does not change the result. A header text of 100 pixels needs 112; an item text of 90 with
// a 16-pixel scroll bar needs 118, so the result is 118. Without groups it is 0.
int NavBar::preferredWidth() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics groupMetrics(bold);
    const QFontMetrics itemMetrics(font());
    // Header text inset, item padding and border, and room for the items' scroll bar.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int widest = 0;
    for (const std::unique_ptr<NavBarGroup> &group : d->groups) {
        widest = std::max(widest, groupMetrics.horizontalAdvance(QString(group->caption()).remove(QLatin1Char('&'))) + 12);
        for (int i = 1; i <= group->itemCount(); ++i) {
            const QString caption = QString(group->Items(i)->caption()).remove(QLatin1Char('&'));
            widest = std::max(widest, itemMetrics.horizontalAdvance(caption) + 12 + scrollBar);
        }
    }
    return widest;
}

NavBarGroup *NavBar::Groups(int index) const
{
    if (index < 1 || index > groupCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return d->groups[std::size_t(index - 1)].get();
}

NavBarGroup *NavBar::Groups(const QString &key) const
{
    if (NavBarGroup *group = Internal::findOwned(d->groups, key, Qt::CaseSensitive))
        return group;
    throw Error(5, Source, QStringLiteral("Unbekannte Gruppe: %1").arg(key));
}

void NavBar::Clear()
{
    // Reset before the groups are destroyed, so the pointer never refers to a deleted group.
    d->selected = nullptr;
    d->groups.clear();
    relayout();
}

void NavBar::SelectGroup(const QString &key)
{
    // Groups throws for an unknown key before the assignment, so the earlier selection stays.
    d->selected = Groups(key);
    relayout();
}

NavBarGroup *NavBar::selectedGroup() const { return d->selected; }

void NavBar::ClickItem(const QString &groupKey, const QString &itemKey)
{
    NavBarItem *item = Groups(groupKey)->Items(itemKey);
    if (!item->enabled() || !item->visible())
        return;
    // A direct call has to check the button itself; after a real mouse click it is already
    // checked. setChecked does not emit clicked, so this does not call ClickItem again.
    if (auto *button = static_cast<QToolButton *>(item->m_button))
        button->setChecked(true);
    // Comes last because a handler may clear the bar and destroy the item; nothing here touches it
    // afterwards.
    emit ItemClick(item->group()->index(), item->index(), 0);
}

// Empties the layout and fills it again in group order. takeAt only detaches the widgets, which
// stay children of the bar and can be added again. With groups A, B and C and B selected, the
// column is header A, header B, page B, header C; the page takes the spare height and pushes C to
// the bottom.
void NavBar::relayout()
{
    while (d->layout->count() > 0)
        d->layout->takeAt(0);
    bool pageShown = false;
    for (const auto &group : d->groups) {
        const bool open = group.get() == d->selected && group->visible();
        group->m_header->setVisible(group->visible());
        d->layout->addWidget(group->m_header);
        group->m_page->setVisible(open);
        if (open) {
            d->layout->addWidget(group->m_page, 1);
            pageShown = true;
        }
    }
    // With no page to fill the height, a stretch holds the headers at the top. This covers an
    // empty bar and a hidden selected group.
    if (!pageShown)
        d->layout->addStretch(1);
}

void NavBar::updateItem(NavBarItem *item)
{
    auto *button = static_cast<QToolButton *>(item->m_button);
    // The button is null while AddItem is still building the item; the state is kept in the item
    // and copied later.
    if (!button)
        return;
    button->setText(item->caption());
    button->setIcon(item->icon());
    button->setToolTip(item->toolTip());
    button->setEnabled(item->enabled());
    button->setVisible(item->visible());
}

} // namespace platform::ui
