/*
 * Checks that a command bar can be described by one nested table of tools, check marks, sub bands,
 * shortcuts and bands. The first test sends an empty bar through build() and reads the result back
 * through the getters of tools and bands, through the QMenu of a popup band and through a key
 * press. Bands refer to tools by name, so a band can list only names that the tools part or its
 * shared rows define. The second test breaks this naming in two ways and expects platform::Error.
 */
#include <CommandBar.h>
#include <CommandTable.h>
#include <Error.h>
#include <KeyCodes.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>

using namespace platform::ui;

namespace {

// Rows a table takes from a table of their own, after its written ones.
const CommandToolRow SharedRecordTools[] = {
    {"DataFirst", "Erster Datensatz", "Erster", "Zum ersten Datensatz"},
    {"DataLast", "Letzter Datensatz", "Letzter", "Zum letzten Datensatz"},
};
// A band entry is a bare tool name or a name with a caption for this band. DataLast reads
// "Letzter" in the toolbar this way, though its tool row says "Letzter Datensatz".
const CommandBandTool SharedRowEnd[] = {"DataFirst", {"DataLast", "Letzter"}};

void build(CommandBar &bar)
{
    // Designated initializers must stay in the order in which the table type declares its members,
    // or this does not compile. A tool row reads name, caption, tool tip, description, toolbar
    // text, and trailing texts may be left out; FileExport passes nullptr twice to reach the
    // fifth.
    BuildCommandBar(&bar,
                    {.tools = {{"Menüs", {{"mnuFile", "&Datei"}}},
                               {"Datei",
                                {{"FileNew", "Neuer Artikel", "Neu anlegen"},
                                 {"FileExport", "Exportieren", nullptr, nullptr, "Export"},
                                 {"ViewPicture", "Bildgröße anpassen"}},
                                SharedRecordTools},
                               {nullptr, {{"FileExit", "Schließen"}}}},
                     .checkable = {"ViewPicture"},
                     .subBands = {{"mnuFile", "popFile"}},
                     .shortcuts = {{"FileNew", "Ctrl+N"}, {"FileExit", "F5"}},
                     .bands = {{"mnuDefault", "Menü", CommandBand::MenuBar, {"mnuFile"}},
                               {"popFile", "Datei", CommandBand::Popup,
                                {"FileNew", {"FileExport", "Liste exportieren"}, {"FileExit", nullptr, true}}},
                               {"tbDefault", "Standard", CommandBand::Toolbar, {{"FileNew", "Neu"}}, SharedRowEnd}}});
}

// Flattens a band into "name=caption" strings in band order. The caption is asked of the band, not
// of the tool, so the same tool can differ: FileNew gives "FileNew=Neuer Artikel" in popFile and
// "FileNew=Neu" in tbDefault.
QStringList entries(const CommandBand *band)
{
    QStringList names;
    // Tools(i) counts from 1, so the last valid index is toolCount() itself.
    for (int i = 1; i <= band->toolCount(); ++i) {
        const QString name = band->Tools(i)->name();
        names << name + QLatin1Char('=') + band->toolCaption(name);
    }
    return names;
}

} // namespace

// One table gives the tools their texts, category, check mark, sub band and key, and the bands
// their tools in order with band captions and separators; shared rows follow the written ones.
TEST(CommandTable, BuildsTheToolsAndBandsItDescribes)
{
    CommandBar bar;
    build(bar);

    struct Case
    {
        const char *tool;
        const char *caption;
        const char *toolTip;
        const char *description;
        const char *toolbarText;
        const char *category;
    };
    // Texts left out or given as nullptr come back as empty strings, and the group without a
    // category leaves its tool's category empty. DataFirst stands for the shared rows, which take
    // the category of the group they follow.
    const Case cases[] = {
        {"mnuFile", "&Datei", "", "", "", "Menüs"},
        {"FileNew", "Neuer Artikel", "Neu anlegen", "", "", "Datei"},
        {"FileExport", "Exportieren", "", "", "Export", "Datei"},
        {"DataFirst", "Erster Datensatz", "Erster", "Zum ersten Datensatz", "", "Datei"},
        {"FileExit", "Schließen", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const CommandTool *tool = bar.Tools(QString::fromLatin1(c.tool));
        // The captions hold umlauts and must be decoded as UTF-8; the tool names are plain ASCII,
        // for which fromLatin1 is enough.
        EXPECT_EQ(tool->caption(), QString::fromUtf8(c.caption)) << c.tool;
        EXPECT_EQ(tool->toolTip(), QString::fromUtf8(c.toolTip)) << c.tool;
        EXPECT_EQ(tool->description(), QString::fromUtf8(c.description)) << c.tool;
        EXPECT_EQ(tool->toolbarText(), QString::fromUtf8(c.toolbarText)) << c.tool;
        EXPECT_EQ(tool->category(), QString::fromUtf8(c.category)) << c.tool;
    }
    EXPECT_TRUE(bar.Tools(QStringLiteral("ViewPicture"))->checkable());
    EXPECT_FALSE(bar.Tools(QStringLiteral("FileNew"))->checkable());
    EXPECT_EQ(bar.Tools(QStringLiteral("mnuFile"))->subBand(), QStringLiteral("popFile"));
    EXPECT_EQ(bar.Tools(QStringLiteral("FileNew"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(bar.Tools(QStringLiteral("FileExit"))->shortcut(), QKeySequence(Qt::Key_F5));

    EXPECT_EQ(bar.Bands(QStringLiteral("mnuDefault"))->kind(), CommandBand::MenuBar);
    EXPECT_EQ(bar.Bands(QStringLiteral("popFile"))->caption(), QStringLiteral("Datei"));
    EXPECT_EQ(entries(bar.Bands(QStringLiteral("popFile"))),
              (QStringList{"FileNew=Neuer Artikel", "FileExport=Liste exportieren", "FileExit=Schließen"}));
    EXPECT_EQ(entries(bar.Bands(QStringLiteral("tbDefault"))),
              (QStringList{"FileNew=Neu", "DataFirst=Erster Datensatz", "DataLast=Letzter"}));

    // The separator stands before the tool that begins a group.
    QStringList menu;
    for (const QAction *action : bar.menuOf(QStringLiteral("popFile"))->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(menu, (QStringList{"FileNew", "FileExport", "-", "FileExit"}));

    // The table's key runs its tool.
    int clicks = 0;
    QObject::connect(&bar, &CommandBar::ToolClick, &bar, [&clicks](CommandTool *) { ++clicks; });
    // The function key codes are consecutive, so F1 + 4 is F5, the key the table gives to
    // FileExit. The return value tells that the bar used the key.
    EXPECT_TRUE(bar.OnKeyDown(Vk::F1 + 4, 0));
    EXPECT_EQ(clicks, 1);
}

TEST(CommandTable, ANameGivenTwiceOrUnknownThrows)
{
    CommandBar twice;
    // Both rows stand in the same group and are identical; the repeated name alone is the error.
    EXPECT_THROW(BuildCommandBar(&twice, {.tools = {{nullptr, {{"FileNew", "Neu"}, {"FileNew", "Neu"}}}}}), platform::Error);

    CommandBar unknown;
    // FileOpen appears in no tool row, so the band's entry has nothing to point to.
    EXPECT_THROW(BuildCommandBar(&unknown, {.tools = {{nullptr, {{"FileNew", "Neu"}}}},
                                            .bands = {{"popFile", "Datei", CommandBand::Popup, {"FileOpen"}}}}),
                 platform::Error);
}
