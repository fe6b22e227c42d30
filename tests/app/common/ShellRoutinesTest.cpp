/*
 * Runs the shell routines on real files below a temporary folder and checks what is left on disk,
 * not just the returned result. Where a routine would ask the user, the test first queues the
 * expected message and its answer in the scripted dialogs, so the expectation has to stand before
 * the call. Two further tests need no files: one reads the mouse calls from a recording system,
 * the other reads colours back from a tree and its image list. The mouse test switches a global
 * setting, which it has to put back itself.
 */
#include "common/Globals.h"
#include "common/ShellRoutines.h"

#include "RecordingSystem.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <ImageList.h>
#include <OleColor.h>
#include <SystemSeam.h>
#include <TreeView.h>
#include <Twips.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace mdlAPIDeclare;

namespace {

// Separates and ends the names in a shell list. It is appended as a QChar because a C string
// literal would end at its first NUL.
const QChar Nul(0);

// Test paths are relative to the temporary folder, and the dialogs member lives as long as one
// test, so queued answers do not carry over into the next.
class ShellRoutinesTest : public vyxtest::TempFolderTest
{
protected:
    QString path(const QString &relative) const { return env.path(relative); }
    void write(const QString &relative, const QByteArray &content = "x") const { env.writeFile(relative, content); }
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        // The marker keeps a missing file apart from an empty one, which a plain empty result
        // would not.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }
    // The entries below a folder, relative and sorted.
    QStringList tree(const QString &relative) const
    {
        QStringList entries;
        // Hidden entries are listed too, so a dot file left behind shows up when a test expects an
        // empty folder.
        QDirIterator it(path(relative), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << QDir(path(relative)).relativeFilePath(it.next());
        // The iterator promises no order. Sorting goes by character code, which puts capitals
        // first: "Artikel" comes before "a.lst" in the expected lists.
        entries.sort();
        return entries;
    }

    vyxtest::ScriptedDialogs dialogs;
};

TEST_F(ShellRoutinesTest, GuidsTempFilesAndNameLists)
{
    const QString guid = CreateGUID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(guid)
                    .hasMatch())
        << guid.toStdString();
    // A second call has to differ, which a constant of the right shape would not.
    EXPECT_NE(CreateGUID(), guid);

    // The call makes the file as well as the name, so an empty file must exist afterwards. Only
    // the first three letters of the prefix are checked: "QRCode" must give a name that starts
    // with "QRC".
    const QString temp = GetTempFile(QStringLiteral("QRCode"));
    ASSERT_FALSE(temp.isEmpty());
    const QFileInfo info(temp);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("QRC")));
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".tmp")));
    EXPECT_NE(GetTempFile(QStringLiteral("QRCode")), temp);

    struct Case
    {
        QString list;
        QString expected;
    };
    // Only what is lacking is added: "a" gets two NULs, "a" with one NUL gets one more, a finished
    // list stays as it is and an empty one becomes two NULs.
    const Case cases[] = {
        {"a", QStringLiteral("a") + Nul + Nul},
        {QStringLiteral("a") + Nul, QStringLiteral("a") + Nul + Nul},
        {QStringLiteral("a") + Nul + "b" + Nul + Nul, QStringLiteral("a") + Nul + "b" + Nul + Nul},
        {"", QString(2, Nul)},
    };
    // Taken by value, since the call changes the list it is given and the table is const.
    for (Case c : cases) {
        EXPECT_EQ(AddDoubleNull(c.list), c.expected);
        EXPECT_EQ(c.list, c.expected); // changed in place
    }
}

TEST_F(ShellRoutinesTest, CopyFilesFoldersPatternsAndLists)
{
    write(QStringLiteral("src/a.lst"), "A");
    write(QStringLiteral("src/b.lbl"), "B");
    write(QStringLiteral("src/Artikel/c.lbl"), "C");

    // A pattern with "*" copies the matching files only, into the target folder it makes.
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("src/*.*")), path(QStringLiteral("t1")), true), ShellResult::Ok);
    // Artikel/c.lbl is absent because the pattern takes files of src itself and does not go down
    // into its sub-folders.
    EXPECT_EQ(tree(QStringLiteral("t1")), (QStringList{"a.lst", "b.lbl"}));

    // A folder is copied with its content; into an existing folder it goes below it.
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("src")), path(QStringLiteral("t2")), true), ShellResult::Ok);
    // t2 did not exist before, so it becomes the copy of src itself; there is no t2/src level.
    EXPECT_EQ(tree(QStringLiteral("t2")), (QStringList{"Artikel", "Artikel/c.lbl", "a.lst", "b.lbl"}));
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("src/Artikel")), path(QStringLiteral("t2")), true), ShellResult::Ok);
    EXPECT_TRUE(exists(QStringLiteral("t2/Artikel/c.lbl")));

    // A list with two NULs in a row pairs each source with its own target.
    const QString sources = path(QStringLiteral("src/a.lst")) + Nul + path(QStringLiteral("src/b.lbl")) + Nul + Nul;
    // Neither t3 nor t4 exists yet, so the copy has to make the parent folder of each target.
    // Pairing goes by position: the first source belongs to the first target.
    const QString targets = path(QStringLiteral("t3/eins.lst")) + Nul + path(QStringLiteral("t4/zwei.lbl")) + Nul + Nul;
    EXPECT_EQ(ShellCopy(nullptr, sources, targets, true), ShellResult::Ok);
    EXPECT_EQ(read(QStringLiteral("t3/eins.lst")), "A");
    EXPECT_EQ(read(QStringLiteral("t4/zwei.lbl")), "B");

    // Replacing: silently with no-confirmation, otherwise only after a Yes; Cancel stops.
    write(QStringLiteral("src/a.lst"), "A2");
    // The contents tell the steps apart: A2 arrives silently, A3 stays out after No and Cancel and
    // lands only after Yes.
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("src/a.lst")), path(QStringLiteral("t1")), true), ShellResult::Ok);
    EXPECT_EQ(read(QStringLiteral("t1/a.lst")), "A2");
    write(QStringLiteral("src/a.lst"), "A3");
    dialogs.expectMessage(QStringLiteral("bereits vorhanden"), platform::ui::vbNo);
    // No skips the file but still counts as Ok; only Cancel changes the result.
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("src/a.lst")), path(QStringLiteral("t1")), false), ShellResult::Ok);
    EXPECT_EQ(read(QStringLiteral("t1/a.lst")), "A2");
    dialogs.expectMessage(QStringLiteral("bereits vorhanden"), platform::ui::vbCancel);
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("src/a.lst")), path(QStringLiteral("t1")), false),
              ShellResult::Cancelled);
    dialogs.expectMessage(QStringLiteral("bereits vorhanden"), platform::ui::vbYes);
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("src/a.lst")), path(QStringLiteral("t1")), false), ShellResult::Ok);
    EXPECT_EQ(read(QStringLiteral("t1/a.lst")), "A3");

    // Failures: a missing source, and a folder into its own sub-tree.
    EXPECT_EQ(ShellCopy(nullptr, path(QStringLiteral("fehlt.lst")), path(QStringLiteral("t1")), true),
              ShellResult::FileNotFound);
    // The exact error is left open here. What matters is that the copy is refused before the
    // target is made, since it would otherwise meet its own output while walking through src.
    EXPECT_NE(ShellCopy(nullptr, path(QStringLiteral("src")), path(QStringLiteral("src/Artikel/neu")), true),
              ShellResult::Ok);
    EXPECT_FALSE(exists(QStringLiteral("src/Artikel/neu")));
}

TEST_F(ShellRoutinesTest, DeleteFoldersContentAndMissingPaths)
{
    write(QStringLiteral("Firma/Formulare/a.lst"));
    write(QStringLiteral("Firma/Formulare/Artikel/b.lbl"));
    write(QStringLiteral("Firma/Bilder/c.jpg"));
    // A hidden file in the folder checks that deleting the folder is not stopped by entries a
    // plain listing leaves out.
    write(QStringLiteral("Firma/Bilder/.versteckt"));

    // "/*.*" empties the folder, sub-folders included, and keeps the folder.
    QString content = path(QStringLiteral("Firma/Formulare/*.*"));
    // Of the five flags the tests vary three: the first asks for confirmation, the fourth sends to
    // the trash and the last shows errors. The path is a named variable because the call may
    // change it, as the trailing slash below shows.
    EXPECT_TRUE(ShellDelete(content, nullptr, false, false, false, false, true));
    EXPECT_TRUE(exists(QStringLiteral("Firma/Formulare")));
    EXPECT_TRUE(tree(QStringLiteral("Firma/Formulare")).isEmpty());
    // A pattern that matches nothing is no failure.
    EXPECT_TRUE(ShellDelete(content, nullptr, false, false, false, false, true));

    // A trailing slash names the folder itself and leaves the caller's path without it.
    QString folder = path(QStringLiteral("Firma/Bilder/"));
    EXPECT_TRUE(ShellDelete(folder, nullptr, false, false, false, false, true));
    EXPECT_EQ(folder, path(QStringLiteral("Firma/Bilder")));
    EXPECT_FALSE(exists(QStringLiteral("Firma/Bilder")));

    // A missing path fails and, with errors shown, says so; with errors off nothing is shown.
    dialogs.expectMessage(QStringLiteral("konnte nicht gelöscht werden"), platform::ui::vbOK);
    // folder was deleted above. One message is queued for two calls, so the second call, with
    // errors off, must stay silent.
    EXPECT_FALSE(ShellDelete(folder, nullptr, false, false, false, false, true));
    EXPECT_FALSE(ShellDelete(folder, nullptr, false, false, false, false, false));
    QString nothing;
    EXPECT_FALSE(ShellDelete(nothing, nullptr, false, false, false, false, false));

    // A list of names deletes each.
    write(QStringLiteral("x/1.txt"));
    write(QStringLiteral("x/2.txt"));
    EXPECT_TRUE(ShellDelete(QStringList{path(QStringLiteral("x/1.txt")), path(QStringLiteral("x/2.txt"))}, nullptr,
                            false, false, false, false, true));
    EXPECT_TRUE(tree(QStringLiteral("x")).isEmpty());
}

TEST_F(ShellRoutinesTest, DeleteWithConfirmationAndIntoTheTrash)
{
    write(QStringLiteral("Firma/Vorlage.lst"));
    QString file = path(QStringLiteral("Firma/Vorlage.lst"));
    dialogs.expectMessage(QStringLiteral("wirklich löschen"), platform::ui::vbNo);
    // A No makes ShellDelete return false, whereas ShellCopy still reports Ok after a No.
    EXPECT_FALSE(ShellDelete(file, nullptr, true, false, false, false, true));
    EXPECT_TRUE(exists(QStringLiteral("Firma/Vorlage.lst")));

    // Allow undo: the file goes to the desktop's trash.
    dialogs.expectMessage(QStringLiteral("in den Papierkorb verschieben"), platform::ui::vbYes);
    // With the undo flag the question has its own wording, so the queued text also proves which
    // way was taken.
    EXPECT_TRUE(ShellDelete(file, nullptr, true, false, false, true, true));
    EXPECT_FALSE(exists(QStringLiteral("Firma/Vorlage.lst")));
    QStringList trashed;
    // The search covers hidden folders below the test root, and the wildcard allows for a suffix
    // added to the file name in the trash.
    QDirIterator it(env.root(), {QStringLiteral("Vorlage*.lst")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        trashed << it.next();
    // Has to be an ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_TRUE(trashed.first().contains(QStringLiteral("Trash"))) << trashed.first().toStdString();
}

TEST(SetMousePos, MovesAndClicksOnlyWithTheSetting)
{
    vyxtest::RecordingSystem system;
    // With the setting off not even an unmoved call may be recorded, although valid coordinates
    // are given.
    gSetMousePos = false;
    mdlDezuzorurodu50::SetMousePos(1, 1500, 1500);
    EXPECT_TRUE(system.mouseCalls().empty());

    gSetMousePos = true;
    struct Case
    {
        int button, x, y;
        bool moved;
    };
    // Only -1 for both coordinates means "do not move"; -1 with 500 is a position like any other.
    // Button 0 is passed on unchanged.
    const Case cases[] = {{0, -1, -1, false}, {0, -1, 500, true}, {3, 1500, 750, true}, {1, 1500, 750, true}};
    for (const Case &c : cases)
        mdlDezuzorurodu50::SetMousePos(c.button, c.x, c.y);
    // Put back before the ASSERT, which would leave the test on failure and keep the setting on
    // for later tests.
    gSetMousePos = false;
    // The unmoved first case is recorded as well, so there is one call per case and the indexes
    // below match the table.
    ASSERT_EQ(system.mouseCalls().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(system.mouseCalls()[i].moved, cases[i].moved) << i;
        EXPECT_EQ(system.mouseCalls()[i].button, cases[i].button) << i;
    }
    // Positions are given in twips and arrive in pixels. At 96 dpi a pixel is 15 twips, so 1500 by
    // 750 would become 100 by 50.
    EXPECT_EQ(system.mouseCalls()[2].screenPixels, platform::ui::TwipsToPixels(QPoint(1500, 750)));
}

TEST(SetTreeViewBackColor, TreeResolvedNodesAsGiven)
{
    platform::ui::TreeView tree;
    platform::ui::ImageList images;
    tree.setImageList(&images);
    tree.Add(QString(), 0, QStringLiteral("ROOT"), QStringLiteral("Warengruppen"));
    tree.Add(QStringLiteral("ROOT"), platform::ui::TreeView::Child, QStringLiteral("WG_1"), QStringLiteral("Obst"));

    const platform::ui::OleColor window = platform::ui::Constants::ColorWindow;
    mdlDezuzorurodu50::SetTreeViewBackColor(&tree, window, true);
    // The window colour is a system colour, a reference and not an RGB value. Turning it into a
    // colour and back gives the plain RGB value that the tree must hold, while the image list and
    // the nodes keep the reference.
    EXPECT_EQ(tree.backColor(), platform::ui::OleFromColor(platform::ui::ColorFromOle(window)));
    EXPECT_FALSE(platform::ui::IsSystemColor(tree.backColor()));
    EXPECT_EQ(images.backColor(), window);
    for (platform::ui::TreeNode *node : tree.nodes())
        EXPECT_EQ(node->backColor(), window);

    const platform::ui::OleColor beige = platform::ui::Rgb(245, 240, 225);
    mdlDezuzorurodu50::SetTreeViewBackColor(&tree, beige, false);
    EXPECT_EQ(tree.backColor(), beige);
    // With false as the last argument the nodes are left alone, so WG_1 still has the colour from
    // the first call.
    EXPECT_EQ(tree.Item(QStringLiteral("WG_1"))->backColor(), window);
}

} // namespace
