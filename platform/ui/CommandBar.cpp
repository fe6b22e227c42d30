/*
 * Turns named tools and ordered bands into Qt menus, toolbars and combo boxes, and turns clicks,
 * picks and keys back into signals. Each spot where a tool shows is recorded as a Placement:
 * toolChanged() copies a tool's state to its placements, while bandChanged() marks the widgets
 * outdated and queues one rebuild. Popup menus are built when first asked for and dropped by the
 * next rebuild. Clicks, shortcuts and ClickTool() meet in Private::fire(), which settles the
 * checked state before it raises ToolClick.
 */
#include "CommandBar.h"

#include "KeyCodes.h"
#include "Lookup_p.h"

#include <Error.h>

#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <map>

namespace platform::ui {

namespace {

const QString Source = QStringLiteral("CommandBar");

// Builds the error and leaves the throw to the caller, where the path then visibly ends without a
// return value.
Error unknown(const QString &what, const QString &name)
{
    return Error(5, Source, QStringLiteral("%1 nicht gefunden: %2").arg(what, name));
}

} // namespace

// Holds the tools and bands together with the widgets made from them. Raw tool pointers in
// placements, band entries and lambdas stay valid because the vector owns each tool through a
// unique_ptr: when it grows, the owners move and the tools do not. Tools are not removed one by
// one; they go with the bar.
class CommandBar::Private
{
public:
    explicit Private(CommandBar *q) : q(q) {}

    // One place where a tool shows: an action in a menu or toolbar, with the caption of
    // that band.
    struct Placement
    {
        CommandTool *tool;
        // Guarded, because the action can be deleted along with its menu or toolbar while this
        // record is still listed; sync() then skips it.
        QPointer<QAction> action;
        QPointer<QComboBox> combo;
        QString caption; // band-specific caption, or empty
        bool inToolbar;
    };

    void rebuild();
    QMenu *buildMenu(CommandBand *band, QWidget *parent, int depth);
    void place(CommandBand::Entry const &entry, QWidget *container, bool inToolbar, int depth);
    void sync(Placement &placement);
    void fire(CommandTool *tool, bool toggle);
    void applyColors();
    CommandTool *toolForKey(int keyCode, int shift) const;

    CommandBar *q;
    QVBoxLayout *layout = nullptr;
    QMenuBar *menuBar = nullptr;
    std::vector<QToolBar *> toolbars;
    // Holds the menus made by menuOf() only. Sub-menus built by place() belong to the widget they
    // hang from.
    std::map<QString, QPointer<QMenu>> popups; // by band key, lower case
    std::vector<Placement> placements;
    std::vector<std::unique_ptr<CommandTool>> tools;
    std::vector<std::unique_ptr<CommandBand>> bands;
    OleColor back = Constants::ColorButtonFace;
    OleColor fore = Constants::ColorButtonText;
    OleColor back2 = Constants::ColorButtonFace;
    // True while rebuild() runs; combo boxes then do not report a change as the user's.
    bool building = false;
    // Starts true, so that the first call of ensureBuilt() builds the widgets.
    bool dirty = true;
    bool rebuildQueued = false;
    // The key code whose press last ran a tool, or 0; OnKeyUp() uses it up.
    int pendingUpKey = 0;

    void ensureBuilt()
    {
        if (dirty)
            rebuild();
    }
};

// --- CommandTool -----------------------------------------------------------------------

CommandTool::CommandTool(CommandBar *bar, const QString &name, const QString &caption)
    : m_bar(bar), m_name(name), m_caption(caption)
{
}

// Refreshes widgets that already exist. Setters for what place() reads only while building, such
// as the combo style or the sub-band, call bandChanged() instead, because those need new widgets.
void CommandTool::changed() { m_bar->toolChanged(this); }

void CommandTool::setCaption(const QString &caption)
{
    m_caption = caption;
    changed();
}

void CommandTool::setToolbarText(const QString &text)
{
    m_toolbarText = text;
    changed();
}

void CommandTool::setToolTip(const QString &text)
{
    m_toolTip = text;
    changed();
}

void CommandTool::setDescription(const QString &text) { m_description = text; }
void CommandTool::setCategory(const QString &category) { m_category = category; }

void CommandTool::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void CommandTool::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

void CommandTool::setChecked(bool checked)
{
    m_checked = checked;
    // The others are cleared through m_checked directly, each followed by its own changed(). Group
    // names match without regard to case, so "Align" and "align" are one group. Unchecking a tool
    // leaves the others alone, so a group can have nothing checked.
    if (checked && !m_radioGroup.isEmpty()) {
        for (const auto &other : m_bar->d->tools) {
            if (other.get() != this && other->m_checked
                && other->m_radioGroup.compare(m_radioGroup, Qt::CaseInsensitive) == 0) {
                other->m_checked = false;
                other->changed();
            }
        }
    }
    changed();
}

void CommandTool::setCheckable(bool checkable)
{
    m_checkable = checkable;
    changed();
}

void CommandTool::setRadioGroup(const QString &group)
{
    m_radioGroup = group;
    // An empty name takes the tool out of its group but leaves it checkable.
    if (!group.isEmpty())
        m_checkable = true;
    changed();
}

void CommandTool::setCaptionBesideIcon(bool on)
{
    m_captionBesideIcon = on;
    m_bar->bandChanged(nullptr);
}

void CommandTool::setIcon(const QIcon &icon)
{
    m_icon = icon;
    changed();
}

void CommandTool::setShortcut(const QKeySequence &shortcut)
{
    m_shortcut = shortcut;
    changed();
}

void CommandTool::setSubBand(const CommandKey &bandKey)
{
    m_subBand = bandKey.text();
    m_bar->bandChanged(nullptr);
}

void CommandTool::setComboStyle(int style)
{
    m_comboStyle = style;
    m_bar->bandChanged(nullptr);
}

void CommandTool::setComboWidth(int pixels)
{
    m_comboWidth = pixels;
    changed();
}

void CommandTool::ClearList()
{
    m_list.clear();
    changed();
}

void CommandTool::AddItem(const QString &text)
{
    m_list.append(text);
    changed();
}

int CommandTool::ListCount() const { return int(m_list.size()); }
QString CommandTool::List(int index) const { return m_list.value(index); }

// With the entries 8, 10 and 12 and the text "10" this is 1. A text that is not in the list, as an
// editable combo allows, gives -1; of equal entries the first counts.
int CommandTool::listIndex() const
{
    return int(m_list.indexOf(m_text));
}

void CommandTool::setListIndex(int index)
{
    // The index itself is not stored, only the text. value() gives an empty string outside the
    // list, so -1 clears the text.
    m_text = m_list.value(index);
    changed();
}

void CommandTool::setText(const QString &text)
{
    m_text = text;
    changed();
}

// --- CommandBand -----------------------------------------------------------------------

CommandBand::CommandBand(CommandBar *bar, const QString &key, const QString &caption, int kind)
    : m_bar(bar), m_key(key), m_caption(caption), m_kind(kind)
{
}

void CommandBand::setCaption(const QString &caption)
{
    m_caption = caption;
    m_bar->bandChanged(this);
}

void CommandBand::setVisible(bool visible)
{
    m_visible = visible;
    m_bar->bandChanged(this);
}

CommandTool *CommandBand::AddTool(const CommandKey &toolName, bool beginGroup, const QString &caption)
{
    // Throws for an unknown name before anything is appended, so a failed call leaves the band as
    // it was. The same tool may be added twice: each entry becomes a placement of its own, and a
    // lookup by name finds the first.
    CommandTool *tool = m_bar->Tools(toolName);
    m_entries.push_back({tool, beginGroup, caption});
    m_bar->bandChanged(this);
    return tool;
}

int CommandBand::toolCount() const { return int(m_entries.size()); }

CommandTool *CommandBand::Tools(int index) const
{
    // With three tools, 1 to 3 reach elements 0 to 2, while 0 and 4 throw.
    if (index < 1 || index > toolCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return m_entries[std::size_t(index - 1)].tool;
}

CommandTool *CommandBand::Tools(const CommandKey &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.tool->name().compare(name.text(), Qt::CaseInsensitive) == 0)
            return entry.tool;
    }
    throw unknown(QStringLiteral("Werkzeug"), name);
}

QString CommandBand::toolCaption(const CommandKey &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.tool->name().compare(name.text(), Qt::CaseInsensitive) == 0)
            return entry.caption.isEmpty() ? entry.tool->caption() : entry.caption;
    }
    throw unknown(QStringLiteral("Werkzeug"), name);
}

// --- Private ---------------------------------------------------------------------------

void CommandBar::Private::sync(Placement &placement)
{
    // State flows one way here, from the tool to its widget. What Qt changed by itself, such as
    // the check mark of a clicked action, is overwritten with the tool's value.
    const CommandTool *tool = placement.tool;
    QAction *action = placement.action;
    if (!action)
        return;
    const QString caption = placement.caption.isEmpty() ? tool->caption() : placement.caption;
    // In a toolbar the toolbar text wins over both the band's caption and the tool's own. The tool
    // tip falls back to the caption instead, without its mnemonic mark: "&Save" gives "Save".
    action->setText(placement.inToolbar && !tool->toolbarText().isEmpty() ? tool->toolbarText() : caption);
    action->setToolTip(tool->toolTip().isEmpty() ? QString(caption).remove(QLatin1Char('&')) : tool->toolTip());
    action->setStatusTip(tool->description());
    action->setIcon(tool->icon());
    action->setEnabled(tool->enabled());
    action->setVisible(tool->visible());
    action->setCheckable(tool->checkable());
    action->setChecked(tool->checked());
    // Shown beside the caption; the key itself reaches the tool through OnKeyDown.
    action->setShortcut(tool->shortcut());
    // Qt then answers the key only while the widget holding the action has the focus, which leaves
    // the rest of the window to OnKeyDown().
    action->setShortcutContext(Qt::WidgetShortcut);
    if (QComboBox *combo = placement.combo) {
        // Refilling the list changes the combo's index and text; the block keeps its signals about
        // that from going out.
        const QSignalBlocker block(combo);
        combo->setEnabled(tool->enabled());
        combo->clear();
        combo->addItems(tool->m_list);
        // A list to pick from shows its entries whole beside its arrow, wider than set where
        // they need it ("10" in a font size box).
        combo->setFixedWidth(combo->isEditable() ? tool->comboWidth()
                                                 : std::max(tool->comboWidth(), combo->sizeHint().width()));
        // This is -1 when the text is not in the list. A pick-only box then has no entry selected,
        // and an editable one gets its text back from setEditText(), since clear() has emptied it.
        const int index = int(tool->m_list.indexOf(tool->text()));
        combo->setCurrentIndex(index);
        if (combo->isEditable())
            combo->setEditText(tool->text());
    }
}

// The checked state is settled before ToolClick goes out, so a handler reads the new value. A tool
// in a radio group can only be switched on this way: a second click leaves it checked. Visibility
// is not tested here but in toolForKey().
void CommandBar::Private::fire(CommandTool *tool, bool toggle)
{
    if (!tool->enabled())
        return;
    if (toggle && tool->checkable()) {
        if (!tool->radioGroup().isEmpty())
            tool->setChecked(true);
        else
            tool->setChecked(!tool->checked());
    }
    emit q->ToolClick(tool);
}

// Makes the widget for one entry and records it. The kind is chosen in this order: a combo box, in
// toolbars only; a sub-menu, when the tool names an existing band; otherwise a plain action. In a
// menu a combo tool therefore becomes one of the other two.
void CommandBar::Private::place(const CommandBand::Entry &entry, QWidget *container, bool inToolbar, int depth)
{
    CommandTool *tool = entry.tool;
    auto *toolbar = qobject_cast<QToolBar *>(container);
    auto *menu = qobject_cast<QMenu *>(container);
    auto *bar = qobject_cast<QMenuBar *>(container);
    // The flag has no effect in a menu bar.
    if (entry.beginGroup) {
        if (toolbar)
            toolbar->addSeparator();
        else if (menu)
            menu->addSeparator();
    }
    Placement placement{tool, nullptr, nullptr, entry.caption, inToolbar};
    CommandBand *sub = nullptr;
    // The limit ends the recursion when bands open each other in a circle. Counting starts at 0,
    // so sub-bands are followed at depths 0 to 7, and a tool met at depth 8 becomes a plain
    // action.
    if (!tool->subBand().isEmpty() && depth < 8)
        sub = Internal::findOwned(bands, tool->subBand(), Qt::CaseInsensitive);

    if (toolbar && tool->comboStyle() != CommandTool::NoCombo) {
        auto *combo = new QComboBox(toolbar);
        combo->setObjectName(tool->name());
        combo->setEditable(tool->comboStyle() == CommandTool::ComboEditable);
        // Wrapped in an action, so that sync() can hide and disable the combo like any other
        // placement.
        auto *widgetAction = new QWidgetAction(toolbar);
        widgetAction->setDefaultWidget(combo);
        toolbar->addAction(widgetAction);
        placement.action = widgetAction;
        placement.combo = combo;
        // Serves both signals of an editable box. The comparison keeps a pick followed by leaving
        // the field from raising ComboChange twice. The tool and its other placements have the new
        // text before the signal goes out.
        auto changedByUser = [this, tool](const QString &text) {
            if (building || tool->m_text == text)
                return;
            tool->m_text = text;
            q->toolChanged(tool);
            emit q->ComboChange(tool);
        };
        QObject::connect(combo, &QComboBox::textActivated, q, changedByUser);
        if (combo->isEditable()) {
            // Typed text arrives here on Enter or on leaving the field, not with each key.
            QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, q,
                             [combo, changedByUser] { changedByUser(combo->currentText()); });
        }
    } else if (sub) {
        // The sub-menu's own action is not connected to fire(), so a click opens the menu without
        // a ToolClick for the tool that carries it.
        QMenu *subMenu = buildMenu(sub, container, depth + 1);
        QAction *action = subMenu->menuAction();
        if (toolbar) {
            toolbar->addAction(action);
            // Opens the menu on a plain click; a tool button's default mode waits until it is held
            // down.
            if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else if (menu) {
            menu->addMenu(subMenu);
        } else if (bar) {
            bar->addMenu(subMenu);
        }
        placement.action = action;
    } else {
        auto *action = new QAction(container);
        action->setObjectName(tool->name());
        QObject::connect(action, &QAction::triggered, q, [this, tool] {
            // The action has already toggled itself; the tool's state decides.
            fire(tool, true);
        });
        container->addAction(action);
        placement.action = action;
    }
    placement.action->setObjectName(tool->name());
    if (toolbar) {
        if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(placement.action))) {
            button->setObjectName(tool->name());
            // Without an icon the button shows text alone; with one it shows the icon alone,
            // unless the caption is wanted beside it.
            button->setToolButtonStyle(tool->captionBesideIcon() || tool->icon().isNull()
                                           ? (tool->icon().isNull() ? Qt::ToolButtonTextOnly
                                                                    : Qt::ToolButtonTextBesideIcon)
                                           : Qt::ToolButtonIconOnly);
        }
    }
    placements.push_back(placement);
    // New widgets take over the tool's present state, so setters called before the build lose
    // nothing.
    sync(placements.back());
}

// Calls place() for each entry, which comes back here for a sub-band with the depth raised by one.
// The band's visible flag plays no part.
QMenu *CommandBar::Private::buildMenu(CommandBand *band, QWidget *parent, int depth)
{
    auto *menu = new QMenu(band->caption(), parent);
    menu->setObjectName(band->key());
    for (const CommandBand::Entry &entry : band->m_entries)
        place(entry, menu, false, depth);
    return menu;
}

void CommandBar::Private::rebuild()
{
    // Cleared before the work starts, so that a band change made meanwhile marks the bar dirty
    // again.
    dirty = false;
    // Set before the old toolbars are hidden: a combo's edit field that loses the focus may then
    // signal editingFinished, which must not count as input.
    building = true;
    placements.clear();
    // Menus and toolbars go through deleteLater(), because a ToolClick handler can get here by
    // RecalcLayout() while one of them is still delivering the click.
    for (auto &[key, menu] : popups) {
        if (menu)
            menu->deleteLater();
    }
    popups.clear();
    menuBar->clear();
    for (QToolBar *toolbar : toolbars) {
        layout->removeWidget(toolbar);
        toolbar->hide();
        toolbar->deleteLater();
    }
    toolbars.clear();

    bool hasMenuBar = false;
    // Bands keep their order of creation. Visible menu-bar bands share the one QMenuBar, toolbars
    // are stacked below it, hidden ones included, and popup bands are left to menuOf() and to the
    // tools that open them.
    for (const auto &band : bands) {
        if (band->kind() == CommandBand::MenuBar) {
            if (band->visible()) {
                hasMenuBar = true;
                for (const CommandBand::Entry &entry : band->m_entries)
                    place(entry, menuBar, false, 0);
            }
        } else if (band->kind() == CommandBand::Toolbar) {
            auto *toolbar = new QToolBar(band->caption(), q);
            toolbar->setObjectName(band->key());
            toolbar->setMovable(false);
            toolbar->setIconSize(QSize(16, 16));
            for (const CommandBand::Entry &entry : band->m_entries)
                place(entry, toolbar, true, 0);
            toolbar->setVisible(band->visible());
            layout->addWidget(toolbar);
            toolbars.push_back(toolbar);
        }
    }
    menuBar->setVisible(hasMenuBar);
    building = false;
    // The toolbars just made do not have the bar's colours yet.
    applyColors();
}

void CommandBar::Private::applyColors()
{
    // Starts from the current palette, so a value that gives no valid QColor leaves its roles as
    // they are.
    QPalette palette = q->palette();
    const QColor backColor = ColorFromOle(back);
    const QColor foreColor = ColorFromOle(fore);
    const QColor secondColor = ColorFromOle(back2);
    if (backColor.isValid()) {
        palette.setColor(QPalette::Window, backColor);
        palette.setColor(QPalette::Button, backColor);
    }
    if (foreColor.isValid()) {
        palette.setColor(QPalette::WindowText, foreColor);
        palette.setColor(QPalette::ButtonText, foreColor);
    }
    if (secondColor.isValid())
        palette.setColor(QPalette::Base, secondColor);
    q->setPalette(palette);
    q->setAutoFillBackground(true);
    menuBar->setPalette(palette);
    for (QToolBar *toolbar : toolbars)
        toolbar->setPalette(palette);
}

// The pressed sequence holds one key combination, so a shortcut of several strokes does not match.
// Disabled and hidden tools are passed over, which lets the key reach a later tool with the same
// shortcut; among the rest the one added first wins.
CommandTool *CommandBar::Private::toolForKey(int keyCode, int shift) const
{
    const int qtKey = QtKeyFromVirtualKey(keyCode);
    if (qtKey == 0)
        return nullptr;
    const QKeySequence pressed(QKeyCombination(ModifiersFromShiftMask(shift), Qt::Key(qtKey)));
    for (const auto &tool : tools) {
        if (!tool->shortcut().isEmpty() && tool->shortcut().matches(pressed) == QKeySequence::ExactMatch
            && tool->enabled() && tool->visible()) {
            return tool.get();
        }
    }
    return nullptr;
}

// --- CommandBar ------------------------------------------------------------------------

CommandBar::CommandBar(QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(this))
{
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->setSpacing(0);
    d->menuBar = new QMenuBar(this);
    d->menuBar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the menu bar inside this widget on platforms that would otherwise show it in the
    // system's own bar.
    d->menuBar->setNativeMenuBar(false);
    d->menuBar->hide();
    d->layout->addWidget(d->menuBar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    d->applyColors();
}

// Defaulted here, where Private is complete, as unique_ptr needs to delete it. Pointers to tools
// and bands handed out earlier end with it.
CommandBar::~CommandBar() = default;

CommandTool *CommandBar::AddTool(const CommandKey &name, const QString &caption)
{
    if (HasTool(name))
        throw Error(5, Source, QStringLiteral("Werkzeug existiert bereits: %1").arg(name.text()));
    // Uses new because the constructor is private and out of make_unique's reach. No rebuild is
    // queued, since a tool shows only once a band holds it.
    d->tools.push_back(std::unique_ptr<CommandTool>(new CommandTool(this, name, caption)));
    return d->tools.back().get();
}

CommandBand *CommandBar::AddBand(const CommandKey &key, const QString &caption, int kind)
{
    if (HasBand(key))
        throw Error(5, Source, QStringLiteral("Leiste existiert bereits: %1").arg(key.text()));
    d->bands.push_back(std::unique_ptr<CommandBand>(new CommandBand(this, key, caption, kind)));
    bandChanged(d->bands.back().get());
    return d->bands.back().get();
}

CommandTool *CommandBar::Tools(const CommandKey &name) const
{
    for (const auto &tool : d->tools) {
        if (tool->name().compare(name.text(), Qt::CaseInsensitive) == 0)
            return tool.get();
    }
    throw unknown(QStringLiteral("Werkzeug"), name);
}

CommandBand *CommandBar::Bands(const CommandKey &key) const
{
    if (CommandBand *band = Internal::findOwned(d->bands, key, Qt::CaseInsensitive))
        return band;
    throw unknown(QStringLiteral("Leiste"), key);
}

bool CommandBar::HasTool(const CommandKey &name) const
{
    for (const auto &tool : d->tools) {
        if (tool->name().compare(name.text(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CommandBar::HasBand(const CommandKey &key) const
{
    return Internal::findOwned(d->bands, key, Qt::CaseInsensitive) != nullptr;
}

// The menu belongs to the bar and is kept until the next rebuild, so its pointer must not be held
// across a change of bands. For a band that also hangs in the menu bar this is a second menu with
// placements of its own.
QMenu *CommandBar::menuOf(const CommandKey &bandKey)
{
    CommandBand *band = Bands(bandKey);
    // Must come before the map is read: a rebuild clears popups and would leave the reference
    // below dangling.
    d->ensureBuilt();
    QPointer<QMenu> &menu = d->popups[band->key().toLower()];
    if (!menu)
        menu = d->buildMenu(band, this, 0);
    return menu;
}

void CommandBar::PopupMenu(const CommandKey &bandKey)
{
    menuOf(bandKey)->exec(QCursor::pos());
}

void CommandBar::PopupMenu(const CommandKey &bandKey, int xPixels, int yPixels, const QRect &excludeRect)
{
    QMenu *menu = menuOf(bandKey);
    QPoint at(xPixels, yPixels);
    if (!excludeRect.isNull()) {
        // Keep the menu off the rectangle: below it, or above when the screen ends.
        const QSize size = menu->sizeHint();
        // With a rectangle from 1000 to 1019, a menu 200 high that overlaps it moves to 1020. On a
        // screen ending at 1079 it would reach 1220, so it goes to 1000 - 200 = 800.
        if (QRect(at, size).intersects(excludeRect)) {
            at.setY(excludeRect.bottom() + 1);
            const QScreen *screen = this->screen();
            if (screen && at.y() + size.height() > screen->geometry().bottom())
                at.setY(excludeRect.top() - size.height());
        }
    }
    menu->exec(at);
}

void CommandBar::RecalcLayout()
{
    // Rebuilds even when nothing is dirty; a rebuild still queued then finds nothing to do.
    d->rebuild();
}

void CommandBar::Refresh()
{
    d->ensureBuilt();
    for (Private::Placement &placement : d->placements)
        d->sync(placement);
    update();
}

bool CommandBar::OnKeyDown(int keyCode, int shift)
{
    CommandTool *tool = d->toolForKey(keyCode, shift);
    if (!tool)
        return false;
    // Noted before the tool runs, because a ToolClick handler may run an event loop, such as a
    // dialog's, in which the release already arrives.
    d->pendingUpKey = keyCode;
    d->fire(tool, true);
    return true;
}

bool CommandBar::OnKeyUp(int keyCode, int shift)
{
    // The release of a key whose press already ran its tool is used up, not run again.
    if (keyCode != 0 && keyCode == d->pendingUpKey) {
        d->pendingUpKey = 0;
        return true;
    }
    // Reached when the release does not belong to the press noted last. Key code 116 passed to
    // both handlers thus runs its tool once, while a release alone still runs it.
    CommandTool *tool = d->toolForKey(keyCode, shift);
    if (!tool)
        return false;
    d->fire(tool, true);
    return true;
}

void CommandBar::ClickTool(const CommandKey &name)
{
    // Throws for an unknown name. An enabled tool fires here even when hidden, unlike through its
    // shortcut.
    d->fire(Tools(name), true);
}

OleColor CommandBar::backColor() const { return d->back; }

void CommandBar::setBackColor(OleColor ole) noexcept
{
    if (AssignColor(d->back, ole))
        d->applyColors();
}

OleColor CommandBar::foreColor() const { return d->fore; }

void CommandBar::setForeColor(OleColor ole) noexcept
{
    if (AssignColor(d->fore, ole))
        d->applyColors();
}

OleColor CommandBar::backColor2() const { return d->back2; }

void CommandBar::setBackColor2(OleColor ole) noexcept
{
    if (AssignColor(d->back2, ole))
        d->applyColors();
}

// Does nothing while no placement shows the tool; place() picks up the state later.
void CommandBar::toolChanged(CommandTool *tool)
{
    for (Private::Placement &placement : d->placements) {
        if (placement.tool == tool)
            d->sync(placement);
    }
}

void CommandBar::bandChanged(CommandBand *)
{
    // Bands are filled tool by tool; the widgets are built once the filling is over.
    d->dirty = true;
    // One queued call stands for any number of changes made in a row. If ensureBuilt() runs sooner
    // for another reason, that call finds dirty false and builds nothing.
    if (d->rebuildQueued)
        return;
    d->rebuildQueued = true;
    // Bound to this, so that the call is dropped if the bar is destroyed first.
    QMetaObject::invokeMethod(this, [this] {
        d->rebuildQueued = false;
        d->ensureBuilt();
    }, Qt::QueuedConnection);
}

void CommandBar::showEvent(QShowEvent *event)
{
    // The queued rebuild may still be waiting when the bar is shown, so the build happens here
    // before it appears.
    d->ensureBuilt();
    QWidget::showEvent(event);
}

} // namespace platform::ui
