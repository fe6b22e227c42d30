/*
 * Presents a QTreeWidget as a tree of keyed TreeNode objects. A node is a thin handle on a
 * QTreeWidgetItem: text, font and expansion are read from the item, while key and image names live
 * in the node. Two indexes tie them together, byKey, which owns the nodes, and byItem, which leads
 * from a Qt item back to its node; additions and removals have to update both. Qt's signals arrive
 * with items, are translated by nodeOf and go out as the view's own signals, and an item without a
 * node raises none of those that carry a node.
 */
#include "TreeView.h"

#include "ImageList.h"

#include <Error.h>

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace platform::ui {

namespace {

const QString Source = QStringLiteral("TreeView");

// Hands a finished label edit to the tree's AfterLabelEdit before it is stored.
class LabelDelegate final : public QStyledItemDelegate
{
public:
    using Decide = std::function<bool(QString &newText)>; // true: store newText

    LabelDelegate(Decide decide, QObject *parent) : QStyledItemDelegate(parent), m_decide(std::move(decide)) {}

    // Called when an editor commits its text. m_decide gets the text by reference and may change
    // it; if it answers false the model is not written and the old label stays.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line)
            return;
        QString text = line->text();
        if (m_decide(text))
            model->setData(index, text, Qt::EditRole);
    }

private:
    Decide m_decide;
};

} // namespace

class TreeView::Private
{
public:
    // Depth first, each node before its children. Item(int) takes its numbering from this order.
    void collect(QTreeWidgetItem *item, QList<TreeNode *> &out, const TreeView *q) const
    {
        out << q->nodeOf(item);
        for (int i = 0; i < item->childCount(); ++i)
            collect(item->child(i), out, q);
    }

    // Drops the nodes of a whole subtree from both indexes but leaves the Qt items alone. It walks
    // the items' children, so it has to run while the subtree still exists.
    void forget(QTreeWidgetItem *item)
    {
        for (int i = 0; i < item->childCount(); ++i)
            forget(item->child(i));
        if (TreeNode *node = byItem.value(item)) {
            // byItem goes first because the erase below destroys the node.
            byItem.remove(item);
            byKey.erase(node->key().toLower());
        }
    }

    QTreeWidget *tree = nullptr;
    std::map<QString, std::unique_ptr<TreeNode>> byKey; // lower-case key
    // Points to nodes owned by byKey; an entry must not outlast its node.
    QHash<QTreeWidgetItem *, TreeNode *> byItem;
    // Becomes null by itself when the list is deleted elsewhere; applyIcon then clears the icon.
    QPointer<ImageList> images;
    OleColor back = Constants::ColorWindow;
    bool labelEdit = true;
    // True while setSelectedItem runs, so that selection by code raises no NodeClick.
    bool selecting = false;
};

// --- TreeNode --------------------------------------------------------------------------

TreeNode::TreeNode(TreeView *tree, const QString &key, QTreeWidgetItem *item)
    : m_tree(tree), m_key(key), m_item(item)
{
}

QString TreeNode::text() const { return m_item->text(0); }
void TreeNode::setText(const QString &text) { m_item->setText(0, text); }
bool TreeNode::bold() const { return m_item->font(0).bold(); }

void TreeNode::setBold(bool bold)
{
    QFont font = m_item->font(0);
    font.setBold(bold);
    m_item->setFont(0, font);
}

bool TreeNode::expanded() const { return m_item->isExpanded(); }
// A real change of state also raises Expand or Collapse, through the signals connected in the
// TreeView constructor.
void TreeNode::setExpanded(bool expanded) { m_item->setExpanded(expanded); }

void TreeNode::setImage(const QString &imageKey)
{
    m_image = imageKey;
    applyIcon();
}

void TreeNode::setSelectedImage(const QString &imageKey)
{
    m_selectedImage = imageKey;
    applyIcon();
}

// Builds one QIcon from both image keys, so it has to run after a change of either key or of the
// list.
void TreeNode::applyIcon()
{
    ImageList *images = m_tree->d->images;
    if (!images) {
        m_item->setIcon(0, QIcon());
        return;
    }
    QIcon icon = images->Item(m_image);
    const QIcon selected = images->Item(m_selectedImage);
    if (!selected.isNull()) {
        // Adds the second image in each of its sizes under the Selected mode, which Qt draws while
        // the row is selected. Without such an image the normal icon serves both states.
        for (const QSize &size : selected.availableSizes())
            icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    }
    m_item->setIcon(0, icon);
}

void TreeNode::setBackColor(OleColor ole) noexcept
{
    const QColor color = ColorFromOle(ole);
    // An invalid colour leaves both the stored value and the row as they were.
    if (!color.isValid())
        return;
    m_back = ole;
    m_item->setBackground(0, color);
}

// A top-level item has no parent item; nodeOf turns that into nullptr.
TreeNode *TreeNode::parent() const { return m_tree->nodeOf(m_item->parent()); }

QList<TreeNode *> TreeNode::children() const
{
    QList<TreeNode *> result;
    for (int i = 0; i < m_item->childCount(); ++i)
        result << m_tree->nodeOf(m_item->child(i));
    return result;
}

int TreeNode::childCount() const { return m_item->childCount(); }

void TreeNode::EnsureVisible()
{
    // Opening an ancestor that was closed raises Expand for it, as a click by the user would.
    for (QTreeWidgetItem *up = m_item->parent(); up; up = up->parent())
        up->setExpanded(true);
    m_tree->d->tree->scrollToItem(m_item);
}

// --- TreeView --------------------------------------------------------------------------

TreeView::TreeView(QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->tree = new QTreeWidget(this);
    d->tree->setObjectName(QStringLiteral("tree"));
    d->tree->setHeaderHidden(true);
    // Keeps double clicks and keys from opening an editor; editing begins through StartLabelEdit.
    d->tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->tree->installEventFilter(this);
    // Turns the delegate's question into AfterLabelEdit. The signal passes both arguments by
    // reference, so a connected handler can refuse the edit or replace the text before it is
    // stored.
    d->tree->setItemDelegate(new LabelDelegate(
        [this](QString &newText) {
            bool cancel = false;
            emit AfterLabelEdit(cancel, newText);
            return !cancel;
        },
        d->tree));
    layout->addWidget(d->tree);
    // Focus given to this widget goes on to the inner tree, where the event filter sees it and
    // raises GotFocus.
    setFocusProxy(d->tree);

    connect(d->tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (TreeNode *node = nodeOf(item))
            emit NodeClick(node);
    });
    // During a mouse click the current item changes while the button is still down, so the button
    // test keeps one click from raising NodeClick twice.
    connect(d->tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // Mouse clicks report through itemClicked; this is the keyboard's way.
        if (d->selecting || !current || QApplication::mouseButtons() != Qt::NoButton)
            return;
        if (TreeNode *node = nodeOf(current))
            emit NodeClick(node);
    });
    connect(d->tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (TreeNode *node = nodeOf(item))
            emit Collapse(node);
    });
    connect(d->tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (TreeNode *node = nodeOf(item))
            emit Expand(node);
    });
    connect(d->tree, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

TreeView::~TreeView()
{
    d->byItem.clear();
    d->byKey.clear();
}

TreeNode *TreeView::nodeOf(QTreeWidgetItem *item) const
{
    return item ? d->byItem.value(item) : nullptr;
}

// With an empty relativeKey the node goes to the end of the top level and relationship is ignored.
// Otherwise First, Last, Next and Previous place it among the siblings of the relative, and any
// other value makes it the relative's last child.
TreeNode *TreeView::Add(const QString &relativeKey, int relationship, const QString &key, const QString &text,
                        const QString &imageKey, const QString &selectedImageKey)
{
    if (Contains(key))
        throw Error(35602, Source, QStringLiteral("Schlüssel ist nicht eindeutig: %1").arg(key));
    QTreeWidgetItem *item = new QTreeWidgetItem(QStringList{text});
    if (relativeKey.isEmpty()) {
        d->tree->addTopLevelItem(item);
    } else {
        QTreeWidgetItem *relative = Item(relativeKey)->m_item;
        QTreeWidgetItem *parent = relative->parent();
        // A top-level item has no parent to ask, so its position comes from the tree. For a
        // relative at 2, Next inserts at 3; Previous inserts at 2 and pushes the relative to 3.
        const int at = parent ? parent->indexOfChild(relative) : d->tree->indexOfTopLevelItem(relative);
        auto insertSibling = [this, parent, item](int index) {
            if (parent)
                parent->insertChild(index, item);
            else
                d->tree->insertTopLevelItem(index, item);
        };
        switch (relationship) {
        case First:
            insertSibling(0);
            break;
        case Last:
            insertSibling(parent ? parent->childCount() : d->tree->topLevelItemCount());
            break;
        case Next:
            insertSibling(at + 1);
            break;
        case Previous:
            insertSibling(at);
            break;
        default:
            relative->addChild(item);
            break;
        }
    }
    // Tree items are not editable by default, and editItem would open no editor without this flag.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    auto node = std::unique_ptr<TreeNode>(new TreeNode(this, key, item));
    TreeNode *raw = node.get();
    d->byKey[key.toLower()] = std::move(node);
    d->byItem.insert(item, raw);
    // Set directly rather than through the setters, so the icon is built once with both keys
    // known.
    raw->m_image = imageKey;
    raw->m_selectedImage = selectedImageKey;
    raw->applyIcon();
    raw->setBackColor(d->back);
    return raw;
}

void TreeView::Remove(const QString &key)
{
    TreeNode *node = Item(key);
    QTreeWidgetItem *item = node->m_item;
    // Has to come before the item is taken out and deleted, since it reads the subtree. Pointers
    // to the removed nodes are invalid from here on.
    d->forget(item);
    QTreeWidgetItem *parent = item->parent();
    // Taking an item out makes the caller its owner; the unique_ptr deletes it with its children
    // at the end of the method.
    const std::unique_ptr<QTreeWidgetItem> taken(
        parent ? parent->takeChild(parent->indexOfChild(item))
               : d->tree->takeTopLevelItem(d->tree->indexOfTopLevelItem(item)));
}

void TreeView::Clear()
{
    // Keeps the tree's signals from reaching the handlers while nodes and items disappear.
    const QSignalBlocker block(d->tree);
    d->byItem.clear();
    d->byKey.clear();
    d->tree->clear();
}

int TreeView::count() const { return int(d->byKey.size()); }

QList<TreeNode *> TreeView::nodes() const
{
    QList<TreeNode *> result;
    for (int i = 0; i < d->tree->topLevelItemCount(); ++i)
        d->collect(d->tree->topLevelItem(i), result, this);
    return result;
}

TreeNode *TreeView::Item(int index) const
{
    // The position counts from 1 through the whole tree, collapsed branches included: with A, its
    // child A1 and then B, B is 3. The list is built anew on each call, so a loop over indexes
    // walks the tree each time; nodes() gives it once.
    const QList<TreeNode *> all = nodes();
    if (index < 1 || index > all.size())
        throw Error(35600, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return all.at(index - 1);
}

TreeNode *TreeView::Item(const QString &key) const
{
    // Keys are stored in lower case, so the lookup ignores case.
    const auto it = d->byKey.find(key.toLower());
    if (it == d->byKey.end())
        throw Error(35601, Source, QStringLiteral("Element nicht gefunden: %1").arg(key));
    return it->second.get();
}

bool TreeView::Contains(const QString &key) const
{
    return d->byKey.count(key.toLower()) > 0;
}

TreeNode *TreeView::selectedItem() const
{
    return nodeOf(d->tree->currentItem());
}

void TreeView::setSelectedItem(TreeNode *node)
{
    d->selecting = true;
    // A null node clears the current item.
    d->tree->setCurrentItem(node ? node->m_item : nullptr);
    d->selecting = false;
}

bool TreeView::labelEdit() const { return d->labelEdit; }
void TreeView::setLabelEdit(bool on) { d->labelEdit = on; }

void TreeView::StartLabelEdit()
{
    QTreeWidgetItem *item = d->tree->currentItem();
    // The labelEdit switch takes effect here. The finished text comes back through LabelDelegate.
    if (!item || !d->labelEdit)
        return;
    d->tree->editItem(item, 0);
}

void TreeView::setImageList(ImageList *images)
{
    d->images = images;
    // Icons are copied into the items, so a new list shows only after each node has rebuilt its
    // own.
    for (auto &[key, node] : d->byKey)
        node->applyIcon();
}

ImageList *TreeView::imageList() const { return d->images; }
OleColor TreeView::backColor() const { return d->back; }

void TreeView::setBackColor(OleColor ole) noexcept
{
    const QColor color = ColorFromOle(ole);
    if (!color.isValid())
        return;
    d->back = ole;
    QPalette palette = d->tree->palette();
    // Base is the role item views paint behind their rows, so this colours the area no row covers.
    palette.setColor(QPalette::Base, color);
    d->tree->setPalette(palette);
}

QWidget *TreeView::view() const { return d->tree; }

bool TreeView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->tree && event->type() == QEvent::FocusIn)
        emit GotFocus();
    // The focus event is only observed; the base class decides whether it goes on to the tree.
    return QWidget::eventFilter(watched, event);
}

} // namespace platform::ui
