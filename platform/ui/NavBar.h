#pragma once

#include "platform_ui_export.h"

#include <QIcon>
#include <QWidget>

#include <memory>
#include <vector>

class QImage;

namespace platform::ui {

class NavBar;
class NavBarGroup;

// One entry of a navigation group. Owned by its group.
class PLATFORM_UI_EXPORT NavBarItem
{
public:
    NavBarItem(const NavBarItem &) = delete;
    NavBarItem &operator=(const NavBarItem &) = delete;

    QString key() const { return m_key; }
    int index() const; // 1-based within the group
    NavBarGroup *group() const { return m_group; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // A 32x32 picture; pure green (#00FF00) is transparent.
    void setIcon(const QImage &image);
    QIcon icon() const { return m_icon; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &text);

private:
    friend class NavBarGroup;
    friend class NavBar;
    NavBarItem(NavBarGroup *group, const QString &key, const QString &caption);

    NavBarGroup *m_group;
    QString m_key;
    QString m_caption;
    QString m_toolTip;
    QIcon m_icon;
    bool m_visible = true;
    bool m_enabled = true;
    QWidget *m_button = nullptr;
};

// A group of the navigation bar: a header and its items. Owned by the bar.
class PLATFORM_UI_EXPORT NavBarGroup
{
public:
    NavBarGroup(const NavBarGroup &) = delete;
    NavBarGroup &operator=(const NavBarGroup &) = delete;
    ~NavBarGroup();

    QString key() const { return m_key; }
    int index() const; // 1-based
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // Throws platform::Error 5 when the key exists.
    NavBarItem *AddItem(const QString &key, const QString &caption);
    int itemCount() const;
    // Throw platform::Error 9 for an index out of range, 5 for an unknown key. Keys
    // compare exactly as written.
    NavBarItem *Items(int index) const;
    NavBarItem *Items(const QString &key) const;

private:
    friend class NavBar;
    friend class NavBarItem;
    NavBarGroup(NavBar *bar, const QString &key, const QString &caption);

    NavBar *m_bar;
    QString m_key;
    QString m_caption;
    bool m_visible = true;
    std::vector<std::unique_ptr<NavBarItem>> m_items;
    QWidget *m_header = nullptr;
    QWidget *m_page = nullptr;
};

// The navigation bar at the left of the main window: group headers that open one group
// at a time, each showing its items as large icons. Its look is fixed and does not follow
// the colour scheme.
class PLATFORM_UI_EXPORT NavBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavBar(QWidget *parent = nullptr);
    ~NavBar() override;

    // Throws platform::Error 5 when the key exists.
    NavBarGroup *AddGroup(const QString &key, const QString &caption);
    int groupCount() const;
    // The width in pixels the bar needs to show every group and item caption whole.
    int preferredWidth() const;
    NavBarGroup *Groups(int index) const;
    NavBarGroup *Groups(const QString &key) const;
    void Clear();

    // Opens the group; the others close. Throws platform::Error 5 for an unknown key.
    void SelectGroup(const QString &key);
    NavBarGroup *selectedGroup() const;

    // What a click on an enabled, visible item does; tests drive the bar with it.
    void ClickItem(const QString &groupKey, const QString &itemKey);

signals:
    // groupIndex and itemIndex are 1-based; the third argument is unused (0).
    void ItemClick(int groupIndex, int itemIndex, int unused);

private:
    friend class NavBarGroup;
    friend class NavBarItem;
    void relayout();
    void updateItem(NavBarItem *item);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::ui
