#include "CommandBar.h"

#include <Error.h>

#include <QMenu>

namespace platform::ui {

namespace {
const QString Source = QStringLiteral("CommandBar");
} // namespace

class CommandBar::Private
{
public:
    std::vector<std::unique_ptr<CommandTool>> tools;
    std::vector<std::unique_ptr<CommandBand>> bands;
    OleColor back = 0;
    OleColor fore = 0;
    OleColor back2 = 0;
};

CommandTool::CommandTool(CommandBar *bar, const QString &name, const QString &caption)
    : m_bar(bar), m_name(name), m_caption(caption)
{
}

void CommandTool::changed() { m_bar->toolChanged(this); }
void CommandTool::setCaption(const QString &caption) { m_caption = caption; changed(); }
void CommandTool::setToolbarText(const QString &text) { m_toolbarText = text; changed(); }
void CommandTool::setToolTip(const QString &text) { m_toolTip = text; changed(); }
void CommandTool::setDescription(const QString &text) { m_description = text; }
void CommandTool::setCategory(const QString &category) { m_category = category; }
void CommandTool::setEnabled(bool enabled) { m_enabled = enabled; changed(); }
void CommandTool::setVisible(bool visible) { m_visible = visible; changed(); }
void CommandTool::setChecked(bool checked) { m_checked = checked; changed(); }
void CommandTool::setCheckable(bool checkable) { m_checkable = checkable; changed(); }
void CommandTool::setRadioGroup(const QString &group) { m_radioGroup = group; }
void CommandTool::setCaptionBesideIcon(bool on) { m_captionBesideIcon = on; changed(); }
void CommandTool::setIcon(const QIcon &icon) { m_icon = icon; changed(); }
void CommandTool::setShortcut(const QKeySequence &shortcut) { m_shortcut = shortcut; changed(); }
void CommandTool::setSubBand(const QString &bandKey) { m_subBand = bandKey; changed(); }
void CommandTool::setComboStyle(int style) { m_comboStyle = style; changed(); }
void CommandTool::setComboWidth(int pixels) { m_comboWidth = pixels; changed(); }
void CommandTool::ClearList() { m_list.clear(); changed(); }
void CommandTool::AddItem(const QString &text) { m_list.append(text); changed(); }
int CommandTool::ListCount() const { return int(m_list.size()); }
QString CommandTool::List(int index) const { return m_list.value(index); }
int CommandTool::listIndex() const { return int(m_list.indexOf(m_text)); }
void CommandTool::setListIndex(int index) { m_text = m_list.value(index); changed(); }
void CommandTool::setText(const QString &text) { m_text = text; changed(); }

CommandBand::CommandBand(CommandBar *bar, const QString &key, const QString &caption, int kind)
    : m_bar(bar), m_key(key), m_caption(caption), m_kind(kind)
{
}

void CommandBand::setCaption(const QString &caption) { m_caption = caption; m_bar->bandChanged(this); }
void CommandBand::setVisible(bool visible) { m_visible = visible; m_bar->bandChanged(this); }

CommandTool *CommandBand::AddTool(const QString &toolName, bool beginGroup, const QString &caption)
{
    CommandTool *tool = m_bar->Tools(toolName);
    m_entries.push_back({tool, beginGroup, caption});
    m_bar->bandChanged(this);
    return tool;
}

int CommandBand::toolCount() const { return int(m_entries.size()); }

CommandTool *CommandBand::Tools(int index) const
{
    if (index < 1 || index > toolCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return m_entries[std::size_t(index - 1)].tool;
}

CommandTool *CommandBand::Tools(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.tool->name().compare(name, Qt::CaseInsensitive) == 0)
            return entry.tool;
    }
    throw Error(5, Source, QStringLiteral("Unbekanntes Werkzeug: %1").arg(name));
}

QString CommandBand::toolCaption(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.tool->name().compare(name, Qt::CaseInsensitive) == 0)
            return entry.caption.isEmpty() ? entry.tool->caption() : entry.caption;
    }
    throw Error(5, Source, QStringLiteral("Unbekanntes Werkzeug: %1").arg(name));
}

CommandBar::CommandBar(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>()) {}
CommandBar::~CommandBar() = default;

CommandTool *CommandBar::AddTool(const QString &name, const QString &caption)
{
    if (HasTool(name))
        throw Error(5, Source, QStringLiteral("Werkzeug existiert bereits: %1").arg(name));
    d->tools.push_back(std::unique_ptr<CommandTool>(new CommandTool(this, name, caption)));
    return d->tools.back().get();
}

CommandBand *CommandBar::AddBand(const QString &key, const QString &caption, int kind)
{
    if (HasBand(key))
        throw Error(5, Source, QStringLiteral("Leiste existiert bereits: %1").arg(key));
    d->bands.push_back(std::unique_ptr<CommandBand>(new CommandBand(this, key, caption, kind)));
    return d->bands.back().get();
}

CommandTool *CommandBar::Tools(const QString &name) const
{
    for (const auto &tool : d->tools) {
        if (tool->name().compare(name, Qt::CaseInsensitive) == 0)
            return tool.get();
    }
    throw Error(5, Source, QStringLiteral("Unbekanntes Werkzeug: %1").arg(name));
}

CommandBand *CommandBar::Bands(const QString &key) const
{
    for (const auto &band : d->bands) {
        if (band->key().compare(key, Qt::CaseInsensitive) == 0)
            return band.get();
    }
    throw Error(5, Source, QStringLiteral("Unbekannte Leiste: %1").arg(key));
}

bool CommandBar::HasTool(const QString &name) const
{
    for (const auto &tool : d->tools) {
        if (tool->name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CommandBar::HasBand(const QString &key) const
{
    for (const auto &band : d->bands) {
        if (band->key().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CommandBar::PopupMenu(const QString &) {}
void CommandBar::PopupMenu(const QString &, int, int, const QRect &) {}
void CommandBar::RecalcLayout() {}
void CommandBar::Refresh() {}
bool CommandBar::OnKeyDown(int, int) { return false; }
bool CommandBar::OnKeyUp(int, int) { return false; }

void CommandBar::ClickTool(const QString &name)
{
    CommandTool *tool = Tools(name);
    if (!tool->enabled())
        return;
    if (tool->checkable())
        tool->setChecked(!tool->checked());
    emit ToolClick(tool);
}

OleColor CommandBar::backColor() const { return d->back; }
void CommandBar::setBackColor(OleColor ole) noexcept { d->back = ole; }
OleColor CommandBar::foreColor() const { return d->fore; }
void CommandBar::setForeColor(OleColor ole) noexcept { d->fore = ole; }
OleColor CommandBar::backColor2() const { return d->back2; }
void CommandBar::setBackColor2(OleColor ole) noexcept { d->back2 = ole; }
QMenu *CommandBar::menuOf(const QString &) { return nullptr; }
void CommandBar::toolChanged(CommandTool *) {}
void CommandBar::bandChanged(CommandBand *) {}

} // namespace platform::ui
