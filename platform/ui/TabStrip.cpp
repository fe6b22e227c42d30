/*
 * Shows pages behind tabs by pairing a QTabWidget with a vector of TabStripTab objects. Position i
 * in the vector is tab i of the widget, which holds because AddTab appends to both and nothing
 * here reorders them; callers count from 1. SelectChanged is reached in three ways: a changed tab,
 * a click on the tab in front, and setSelectedItem, which silences the first way so that one call
 * raises one event.
 */
#include "TabStrip.h"

#include "Lookup_p.h"

#include <Error.h>

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
const QString Source = QStringLiteral("TabStrip");
} // namespace

class TabStrip::Private
{
public:
    void applyColors(TabStrip *q);

    QTabWidget *tabs = nullptr;
    std::vector<std::unique_ptr<TabStripTab>> items;
    OleColor back = Constants::ColorButtonFace;
    OleColor back2 = Constants::ColorButtonFace;
    OleColor fore = Constants::ColorButtonText;
    // True while setSelectedItem switches tabs; the currentChanged handler then stays quiet.
    bool selecting = false;
};

// Starts from the strip's present palette, so a colour that gives no valid QColor leaves its role
// as it was. AddTab runs this again because a new page has to receive the palette too.
void TabStrip::Private::applyColors(TabStrip *q)
{
    QPalette palette = q->palette();
    const QColor backColor = ColorFromOle(back);
    const QColor secondColor = ColorFromOle(back2);
    const QColor textColor = ColorFromOle(fore);
    if (backColor.isValid())
        palette.setColor(QPalette::Window, backColor);
    if (secondColor.isValid())
        palette.setColor(QPalette::Button, secondColor);
    if (textColor.isValid()) {
        palette.setColor(QPalette::WindowText, textColor);
        palette.setColor(QPalette::ButtonText, textColor);
    }
    q->setPalette(palette);
    for (const auto &item : items) {
        item->page()->setPalette(palette);
        // A child widget does not fill its own background by default; without this the page would
        // not paint its Window colour.
        item->page()->setAutoFillBackground(true);
    }
}

TabStripTab::TabStripTab(TabStrip *strip, const QString &key, QWidget *page)
    : m_strip(strip), m_key(key), m_page(page)
{
}

int TabStripTab::index() const
{
    // Searched on each call, so there is no stored position to keep up to date.
    return Internal::indexOfOwned(m_strip->d->items, this);
}

QString TabStripTab::caption() const
{
    // Qt counts tabs from 0: the tab with index 3 reads tabText(2).
    return m_strip->d->tabs->tabText(index() - 1);
}

void TabStripTab::setCaption(const QString &caption)
{
    m_strip->d->tabs->setTabText(index() - 1, caption);
}

TabStrip::TabStrip(QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->tabs = new QTabWidget(this);
    d->tabs->setObjectName(QStringLiteral("tabs"));
    // Every tab stands in sight with its whole caption: the strip is at least as wide as its
    // tabs, never a row of tabs behind scroll arrows or cut short.
    d->tabs->setUsesScrollButtons(false);
    d->tabs->setElideMode(Qt::ElideNone);
    layout->addWidget(d->tabs);
    // Keyboard focus lands on the inner tab bar, so that is where the filter for GotFocus has to
    // sit.
    d->tabs->tabBar()->installEventFilter(this);
    connect(d->tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // An index of -1 means that no tab is current and is no position in items.
        if (d->selecting || index < 0)
            return;
        emit SelectChanged(d->items[std::size_t(index)].get());
    });
    // A click on the tab already in front raises the event as well.
    connect(d->tabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == d->tabs->currentIndex())
            emit SelectChanged(d->items[std::size_t(index)].get());
    });
    d->applyColors(this);
}

TabStrip::~TabStrip() = default;

TabStripTab *TabStrip::AddTab(const QString &key, const QString &caption)
{
    // Keys that differ only in case collide: "Main" blocks "MAIN". The test comes before anything
    // is created, so a refused key leaves the strip unchanged.
    if (Internal::findOwned(d->items, key, Qt::CaseInsensitive))
        throw Error(5, Source, QStringLiteral("Register existiert bereits: %1").arg(key));
    // Created without a parent; addTab below hands the page to the tab widget, which then owns it.
    auto *page = new QWidget;
    page->setObjectName(key);
    d->items.push_back(std::unique_ptr<TabStripTab>(new TabStripTab(this, key, page)));
    {
        // The first tab added becomes current by itself; the blocker keeps that from raising
        // SelectChanged.
        const QSignalBlocker block(d->tabs);
        d->tabs->addTab(page, caption);
    }
    d->applyColors(this);
    return d->items.back().get();
}

int TabStrip::tabCount() const { return int(d->items.size()); }

TabStripTab *TabStrip::Tabs(int index) const
{
    if (index < 1 || index > tabCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return d->items[std::size_t(index - 1)].get();
}

TabStripTab *TabStrip::Tabs(const QString &key) const
{
    if (TabStripTab *tab = Internal::findOwned(d->items, key, Qt::CaseInsensitive))
        return tab;
    throw Error(5, Source, QStringLiteral("Unbekanntes Register: %1").arg(key));
}

TabStripTab *TabStrip::selectedItem() const
{
    const int index = d->tabs->currentIndex();
    return index >= 0 ? d->items[std::size_t(index)].get() : nullptr;
}

void TabStrip::setSelectedItem(int index)
{
    // Throws for a bad index before the selection is touched.
    TabStripTab *tab = Tabs(index);
    d->selecting = true;
    d->tabs->setCurrentIndex(index - 1);
    d->selecting = false;
    // Raised even if the tab was already in front, where currentChanged would not fire.
    emit SelectChanged(tab);
}

void TabStrip::setSelectedItem(const QString &key)
{
    // The second tab's key gives 2, which the other overload passes to Qt as 1.
    setSelectedItem(Tabs(key)->index());
}

OleColor TabStrip::backColor() const { return d->back; }
OleColor TabStrip::backColor2() const { return d->back2; }
OleColor TabStrip::foreColor() const { return d->fore; }

void TabStrip::setBackColor(OleColor ole) noexcept
{
    if (AssignColor(d->back, ole))
        d->applyColors(this);
}

void TabStrip::setBackColor2(OleColor ole) noexcept
{
    if (AssignColor(d->back2, ole))
        d->applyColors(this);
}

void TabStrip::setForeColor(OleColor ole) noexcept
{
    if (AssignColor(d->fore, ole))
        d->applyColors(this);
}

QWidget *TabStrip::tabBar() const { return d->tabs->tabBar(); }

bool TabStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->tabs->tabBar() && event->type() == QEvent::FocusIn)
        emit GotFocus();
    return QWidget::eventFilter(watched, event);
}

} // namespace platform::ui
