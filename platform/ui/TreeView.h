#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QTreeWidgetItem;

namespace platform::ui {

class ImageList;
class TreeView;

// One node of a tree. Owned by the tree; valid until it is removed or the tree cleared.
class PLATFORM_UI_EXPORT TreeNode
{
public:
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    QString key() const { return m_key; }
    QString text() const;
    void setText(const QString &text);
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    bool bold() const;
    void setBold(bool bold);
    bool expanded() const;
    void setExpanded(bool expanded);
    QString image() const { return m_image; }
    void setImage(const QString &imageKey);
    QString selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QString &imageKey);
    OleColor backColor() const { return m_back; }
    void setBackColor(OleColor ole) noexcept;
    TreeNode *parent() const;
    QList<TreeNode *> children() const;
    int childCount() const;
    void EnsureVisible();

private:
    friend class TreeView;
    TreeNode(TreeView *tree, const QString &key, QTreeWidgetItem *item);
    void applyIcon();

    TreeView *m_tree;
    QString m_key;
    QTreeWidgetItem *m_item;
    QString m_tag;
    QString m_image;
    QString m_selectedImage;
    OleColor m_back = Constants::ColorWindow;
};

// A tree of keyed nodes with pictures from an image list, label editing and back colours.
// Node lookups by key ignore case; Item(index) counts from 1 in display order, the roots
// and their descendants depth first.
class PLATFORM_UI_EXPORT TreeView : public QWidget
{
    Q_OBJECT
public:
    // Where Add puts the new node relative to the node named by relativeKey.
    enum Relationship { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };

    explicit TreeView(QWidget *parent = nullptr);
    ~TreeView() override;

    // relativeKey empty: a new root at the end. Throws platform::Error 35602 when the key
    // exists and 35601 when relativeKey names no node.
    TreeNode *Add(const QString &relativeKey, int relationship, const QString &key, const QString &text,
                  const QString &imageKey = QString(), const QString &selectedImageKey = QString());
    void Remove(const QString &key);
    void Clear();
    int count() const;
    // Throw platform::Error 35600 for an index out of range, 35601 for an unknown key.
    TreeNode *Item(int index) const;
    TreeNode *Item(const QString &key) const;
    bool Contains(const QString &key) const;
    QList<TreeNode *> nodes() const; // display order

    TreeNode *selectedItem() const;
    // Selects without raising NodeClick.
    void setSelectedItem(TreeNode *node);

    bool labelEdit() const;
    void setLabelEdit(bool on);
    // Opens the label editor on the selected node; AfterLabelEdit decides.
    void StartLabelEdit();

    void setImageList(ImageList *images);
    ImageList *imageList() const;
    OleColor backColor() const;
    void setBackColor(OleColor ole) noexcept;

    // The underlying view, for tests that drive it.
    QWidget *view() const;

signals:
    void NodeClick(platform::ui::TreeNode *node);
    void Collapse(platform::ui::TreeNode *node);
    void Expand(platform::ui::TreeNode *node);
    void AfterLabelEdit(bool &cancel, QString &newText);
    void GotFocus();
    void DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TreeNode;
    TreeNode *nodeOf(QTreeWidgetItem *item) const;

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::ui
