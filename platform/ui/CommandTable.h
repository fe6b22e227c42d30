#pragma once

#include "platform_ui_export.h"

#include <initializer_list>
#include <span>

namespace platform::ui {

class CommandBar;

// A command bar written as data: the tools with their texts, then the bands that hold them.
// Every window and dialog builds its bars through BuildCommandBar, so that a bar reads as one
// table. The texts are the source's UTF-8 as they stand; a null text leaves that property of
// the tool as AddTool makes it (an empty text does the same).

// One tool: caption in the menus (and on toolbars, unless toolbarText or the band give
// another), tooltip, description (the status text).
struct CommandToolRow
{
    const char *name;
    const char *caption;
    const char *toolTip = nullptr;
    const char *description = nullptr;
    const char *toolbarText = nullptr;
};

// Tools of one category ("Datei"; null: none) in the bar's order: the rows written in the
// table, then rows kept in a table of their own (the tools several windows share).
struct CommandToolGroup
{
    const char *category;
    std::initializer_list<CommandToolRow> tools = {};
    std::span<const CommandToolRow> shared = {};
};

// A tool's place in a band; caption, when given, is the tool's caption in this band only, and
// beginGroup puts a separator before it. A bare name converts.
struct CommandBandTool
{
    constexpr CommandBandTool(const char *name, const char *caption = nullptr, bool beginGroup = false)
        : name(name), caption(caption), beginGroup(beginGroup)
    {
    }
    const char *name;
    const char *caption;
    bool beginGroup;
};

// A band (CommandBand::MenuBar, Toolbar or Popup) with its tools in order: those written in
// the table, then those of a shared table.
struct CommandBandRow
{
    const char *key;
    const char *caption;
    int kind;
    std::initializer_list<CommandBandTool> tools = {};
    std::span<const CommandBandTool> shared = {};
};

// A tool and what belongs to it: the band its click opens, or its key in QKeySequence's
// portable text ("Ctrl+N", "F5").
struct CommandToolLink
{
    const char *tool;
    const char *value;
};

struct CommandTable
{
    std::initializer_list<CommandToolGroup> tools = {};
    std::initializer_list<const char *> checkable = {};
    std::initializer_list<CommandToolLink> subBands = {};
    std::initializer_list<CommandToolLink> shortcuts = {};
    std::initializer_list<CommandBandRow> bands = {};
};

// Adds the table's tools in order with their texts and category, makes the checkable ones
// checkable, links the sub bands and keys, then adds the bands in order. Throws
// platform::Error 5 as AddTool and AddBand do: for a name or key given twice, and for a band,
// sub band or key naming a tool the bar does not have.
PLATFORM_UI_EXPORT void BuildCommandBar(CommandBar *bar, const CommandTable &table);

// The steps of BuildCommandBar, for a bar whose rows are made at run time.
PLATFORM_UI_EXPORT void AddCommandTools(CommandBar *bar, const char *category, std::span<const CommandToolRow> tools);
PLATFORM_UI_EXPORT void AddCommandBands(CommandBar *bar, std::span<const CommandBandRow> bands);

} // namespace platform::ui
