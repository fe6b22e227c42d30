/*
 * Fills a command bar from tables of rows. BuildCommandBar works in a fixed order: the tools
 * first, then the checkable marks, sub bands and shortcuts, which look a tool up by name, and the
 * bands last, since their entries name tools too. A sub band is linked by its key as text, before
 * the band itself is added.
 */
#include "CommandTable.h"

#include "CommandBar.h"

#include <QKeySequence>

namespace platform::ui {

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

bool given(const char *utf8)
{
    // Null and empty count alike as not given, so the setter is skipped. The null test comes first
    // because the second one reads through the pointer.
    return utf8 && *utf8;
}

} // namespace

void AddCommandTools(CommandBar *bar, const char *category, std::span<const CommandToolRow> tools)
{
    for (const CommandToolRow &row : tools) {
        CommandTool *tool = bar->AddTool(text(row.name), text(row.caption));
        if (given(category))
            tool->setCategory(text(category));
        if (given(row.toolTip))
            tool->setToolTip(text(row.toolTip));
        if (given(row.description))
            tool->setDescription(text(row.description));
        if (given(row.toolbarText))
            tool->setToolbarText(text(row.toolbarText));
    }
}

void AddCommandBands(CommandBar *bar, std::span<const CommandBandRow> bands)
{
    for (const CommandBandRow &row : bands) {
        CommandBand *band = bar->AddBand(text(row.key), text(row.caption), row.kind);
        // Runs over the row's own entries and then the shared ones: two own and three shared tools
        // give five AddTool calls.
        for (const std::span<const CommandBandTool> part : {std::span(row.tools.begin(), row.tools.size()), row.shared}) {
            for (const CommandBandTool &entry : part)
                band->AddTool(text(entry.name), entry.beginGroup, text(entry.caption));
        }
    }
}

void BuildCommandBar(CommandBar *bar, const CommandTable &table)
{
    for (const CommandToolGroup &group : table.tools) {
        AddCommandTools(bar, group.category, {group.tools.begin(), group.tools.size()});
        AddCommandTools(bar, group.category, group.shared);
    }
    for (const char *name : table.checkable)
        bar->Tools(text(name))->setCheckable(true);
    for (const CommandToolLink &link : table.subBands)
        bar->Tools(text(link.tool))->setSubBand(text(link.value));
    for (const CommandToolLink &link : table.shortcuts)
        bar->Tools(text(link.tool))->setShortcut(QKeySequence(text(link.value), QKeySequence::PortableText));
    AddCommandBands(bar, {table.bands.begin(), table.bands.size()});
}

} // namespace platform::ui
