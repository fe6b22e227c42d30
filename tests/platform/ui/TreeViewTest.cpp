/*
 * Exercises the keyed tree control and the nested splitter through their public calls and through
 * the Qt widgets beneath them. Nodes are added by key and relation and read back in display order,
 * by index or by key. Where input is simulated, the tree is shown first and the events go to the
 * QTreeWidget behind view() or to its editor. Each test builds its own controls, so none relies on
 * what another left behind.
 */
#include <Error.h>
#include <ImageList.h>
#include <Splitter.h>
#include <TreeView.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace platform::ui;

namespace {

QStringList keysOf(const QList<TreeNode *> &nodes)
{
    QStringList keys;
    for (const TreeNode *node : nodes)
        keys << node->key();
    return keys;
}

} // namespace

TEST(TreeView, NodesKeepDisplayOrderAndRefuseDuplicateKeys)
{
    TreeView tree;
    tree.Add(QString(), TreeView::Last, QStringLiteral("ROOT"), QStringLiteral("Warengruppen"));
    tree.Add(QStringLiteral("ROOT"), TreeView::Child, QStringLiteral("G2"), QStringLiteral("Getränke"));
    tree.Add(QStringLiteral("ROOT"), TreeView::Child, QStringLiteral("G3"), QStringLiteral("Obst"));
    // Previous makes G1 a sibling just before G2, although it is added later.
    tree.Add(QStringLiteral("G2"), TreeView::Previous, QStringLiteral("G1"), QStringLiteral("Backwaren"));
    tree.Add(QStringLiteral("G2"), TreeView::Child, QStringLiteral("G21"), QStringLiteral("Säfte"));
    // Display order is depth first: G21, added last, comes straight after its parent G2 and before
    // G3.
    EXPECT_EQ(keysOf(tree.nodes()), (QStringList{"ROOT", "G1", "G2", "G21", "G3"}));
    // The index counts from 1 in display order: the fourth of ROOT, G1, G2, G21, G3 is G21, where
    // counting from 0 would give G3.
    EXPECT_EQ(tree.Item(4)->key(), QStringLiteral("G21"));
    // Keys are found whatever their case: "g21" finds G21.
    EXPECT_EQ(tree.Item(QStringLiteral("g21"))->parent()->key(), QStringLiteral("G2"));
    // Only direct children count: G1, G2 and G3, but not G21 below G2.
    EXPECT_EQ(tree.Item(QStringLiteral("ROOT"))->childCount(), 3);

    try {
        tree.Add(QStringLiteral("ROOT"), TreeView::Child, QStringLiteral("G1"), QStringLiteral("Doppelt"));
        ADD_FAILURE();
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 35602);
    }
    EXPECT_THROW(tree.Item(QStringLiteral("fehlt")), platform::Error);
    // Removing a node takes its whole subtree along, so G21 goes from the list and from the key
    // lookup too.
    tree.Remove(QStringLiteral("G2"));
    EXPECT_EQ(keysOf(tree.nodes()), (QStringList{"ROOT", "G1", "G3"}));
    EXPECT_FALSE(tree.Contains(QStringLiteral("G21")));
    tree.Clear();
    EXPECT_EQ(tree.count(), 0);
}

TEST(TreeView, SelectingFromCodeRaisesNoNodeClick)
{
    TreeView tree;
    tree.Add(QString(), TreeView::Last, QStringLiteral("A"), QStringLiteral("A"));
    TreeNode *b = tree.Add(QString(), TreeView::Last, QStringLiteral("B"), QStringLiteral("B"));
    QSignalSpy clicks(&tree, &TreeView::NodeClick);
    // The spy is already connected here, so a click signal raised by this assignment would be
    // counted.
    tree.setSelectedItem(b);
    EXPECT_EQ(tree.selectedItem(), b);
    EXPECT_EQ(clicks.count(), 0);
    tree.show();
    auto *view = static_cast<QTreeWidget *>(tree.view());
    // B is selected, so clicking the first item, A, really changes the node. The rectangle is in
    // viewport coordinates, hence the event goes to the viewport and not to the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].value<TreeNode *>()->key(), QStringLiteral("A"));
}

TEST(TreeView, LabelEditCanBeRefused)
{
    TreeView tree;
    TreeNode *node = tree.Add(QString(), TreeView::Last, QStringLiteral("G1"), QStringLiteral("Obst"));
    bool refuse = true;
    // Both arguments are references: the handler answers by writing to them. It also reads refuse
    // by reference, so changing the variable later changes the answer without a new connection.
    QObject::connect(&tree, &TreeView::AfterLabelEdit, [&refuse](bool &cancel, QString &newText) {
        cancel = refuse;
        newText = newText.trimmed();
    });
    tree.show();
    auto rename = [&](const QString &text) {
        tree.setSelectedItem(node);
        tree.StartLabelEdit();
        auto *editor = tree.view()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return); // the view commits on its next turn
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions pending. Without this line the second rename
        // could find the first, finished editor with findChild().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    rename(QStringLiteral("Gemüse"));
    EXPECT_EQ(node->text(), QStringLiteral("Obst"));
    refuse = false;
    // The handler trims the text it is handed, so the node must end up with the handler's version
    // and not with what was typed.
    rename(QStringLiteral("  Gemüse "));
    EXPECT_EQ(node->text(), QStringLiteral("Gemüse"));
}

TEST(TreeView, PicturesComeFromTheImageList)
{
    // Declared before the tree, so it is destroyed after the tree that was given its address.
    ImageList images;
    QPixmap folder(16, 16);
    folder.fill(Qt::yellow);
    images.Add(QStringLiteral("CloseFolder"), QIcon(folder));
    TreeView tree;
    tree.setImageList(&images);
    TreeNode *node = tree.Add(QString(), TreeView::Last, QStringLiteral("G"), QStringLiteral("G"),
                              QStringLiteral("closefolder"));
    auto *view = static_cast<QTreeWidget *>(tree.view());
    EXPECT_FALSE(view->topLevelItem(0)->icon(0).isNull());
    // An unknown key takes the picture away; the node does not keep its earlier one.
    node->setImage(QStringLiteral("fehlt"));
    EXPECT_TRUE(view->topLevelItem(0)->icon(0).isNull());
}

TEST(Splitter, KeyedPanesNestAndRemovedControlsStayAlive)
{
    QWidget window;
    window.resize(800, 600);
    auto *splitter = new Splitter(Qt::Horizontal, &window);
    splitter->setAutoSize(1);
    auto *left = new Splitter(Qt::Vertical);
    auto *tree = new QWidget;
    auto *picture = new QWidget;
    auto *grid = new QWidget;
    // The extent is not in pixels: 3000 is kept in a window only 800 pixels wide.
    splitter->AddPane(QStringLiteral("Links"), QString(), left, 3000);
    left->AddPane(QStringLiteral("WarenGruppe"), QString(), tree);
    left->AddPane(QStringLiteral("ArtikelBild"), QStringLiteral("WarenGruppe"), picture);
    splitter->AddPane(QStringLiteral("Artikel"), QStringLiteral("Links"), grid);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(splitter->geometry(), window.rect());
    // The outer splitter also finds panes of the splitter nested in it, again whatever the case of
    // the key.
    EXPECT_TRUE(splitter->HasPane(QStringLiteral("artikelbild")));
    EXPECT_EQ(splitter->paneExtent(QStringLiteral("Links")), 3000);

    QSignalSpy resized(splitter, &Splitter::Resize);
    // Removing hands the control back instead of deleting it; the QPointer would read null if it
    // had been destroyed.
    QPointer<QWidget> removed = splitter->RemovePane(QStringLiteral("ArtikelBild"));
    ASSERT_EQ(removed, picture);
    EXPECT_FALSE(splitter->HasPane(QStringLiteral("ArtikelBild")));
    EXPECT_FALSE(picture->isVisible());
    left->AddPane(QStringLiteral("ArtikelBild"), QString(), picture);
    EXPECT_TRUE(splitter->HasPane(QStringLiteral("ArtikelBild")));
    window.resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->width(), 900);
    EXPECT_EQ(splitter->paneExtent(QStringLiteral("Links")), 3000); // the fixed pane keeps its extent
    EXPECT_GE(resized.count(), 1);
    // The key is taken, so the call throws. The new widget has the window as its parent and is
    // freed with it all the same.
    EXPECT_THROW(splitter->AddPane(QStringLiteral("Artikel"), QString(), new QWidget(&window)), platform::Error);
}
