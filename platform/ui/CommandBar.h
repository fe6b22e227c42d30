#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QIcon>
#include <QKeySequence>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace platform::ui {

class CommandBar;

// The name of a tool or the key of a band. Forms spell their keys as byte strings in their
// sources, which are UTF-8 ("popAuftragWeiterführen"); this is the one place those bytes become
// text, so that a key made in one spot and looked up in another always meets itself.
class PLATFORM_UI_EXPORT CommandKey
{
public:
    CommandKey(const char *utf8) : m_key(QString::fromUtf8(utf8)) {}
    CommandKey(const QString &key) : m_key(key) {}
    operator const QString &() const noexcept { return m_key; }
    const QString &text() const noexcept { return m_key; }

private:
    QString m_key;
};

// One command of a command bar. A tool exists once per bar and may sit in several bands;
// its state (Enabled, Visible, Checked, Text) is shared by all of them. Owned by the bar.
class PLATFORM_UI_EXPORT CommandTool
{
public:
    enum ComboStyle { NoCombo = 0, ComboPickOnly = 1, ComboEditable = 3 };

    CommandTool(const CommandTool &) = delete;
    CommandTool &operator=(const CommandTool &) = delete;

    QString name() const { return m_name; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString toolbarText() const { return m_toolbarText; }
    void setToolbarText(const QString &text);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &text);
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    QString category() const { return m_category; }
    void setCategory(const QString &category);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool checked() const { return m_checked; }
    // Checking a tool of a radio group unchecks the others of that group.
    void setChecked(bool checked);
    bool checkable() const { return m_checkable; }
    void setCheckable(bool checkable);
    // Tools with the same non-empty group name are one-of-n (alignment left/centre/right).
    QString radioGroup() const { return m_radioGroup; }
    void setRadioGroup(const QString &group);

    bool captionBesideIcon() const { return m_captionBesideIcon; }
    void setCaptionBesideIcon(bool on);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    QKeySequence shortcut() const { return m_shortcut; }
    void setShortcut(const QKeySequence &shortcut);
    // The band a click on this tool opens (a menu-bar title, a tool with a sub-menu).
    QString subBand() const { return m_subBand; }
    void setSubBand(const CommandKey &bandKey);

    // Combo tools
    int comboStyle() const { return m_comboStyle; }
    void setComboStyle(int style);
    int comboWidth() const { return m_comboWidth; } // pixels
    void setComboWidth(int pixels);
    void ClearList();
    void AddItem(const QString &text);
    int ListCount() const;
    QString List(int index) const;
    int listIndex() const;
    void setListIndex(int index);
    QString text() const { return m_text; }
    // Setting the text from code does not raise ComboChange; a user's pick or typing does.
    void setText(const QString &text);

private:
    friend class CommandBar;
    CommandTool(CommandBar *bar, const QString &name, const QString &caption);
    void changed();

    CommandBar *m_bar;
    QString m_name;
    QString m_caption;
    QString m_toolbarText;
    QString m_toolTip;
    QString m_description;
    QString m_category;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_checked = false;
    bool m_checkable = false;
    QString m_radioGroup;
    bool m_captionBesideIcon = false;
    QIcon m_icon;
    QKeySequence m_shortcut;
    QString m_subBand;
    int m_comboStyle = NoCombo;
    int m_comboWidth = 100;
    QStringList m_list;
    QString m_text;
};

// A band: the menu bar, a toolbar or a popup menu, holding tools in order. Owned by the bar.
class PLATFORM_UI_EXPORT CommandBand
{
public:
    enum Kind { MenuBar = 0, Toolbar = 1, Popup = 2 };

    CommandBand(const CommandBand &) = delete;
    CommandBand &operator=(const CommandBand &) = delete;

    QString key() const { return m_key; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int kind() const { return m_kind; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // Appends the bar's tool of that name (throws platform::Error 5 when the bar has none).
    // beginGroup puts a separator before it; a non-empty caption overrides the tool's
    // caption in this band only.
    CommandTool *AddTool(const CommandKey &toolName, bool beginGroup = false,
                         const QString &caption = QString());
    int toolCount() const;
    // Throw platform::Error 9 / 5 for an index or a name the band does not hold.
    CommandTool *Tools(int index) const; // 1-based
    CommandTool *Tools(const CommandKey &name) const;
    QString toolCaption(const CommandKey &name) const;

private:
    friend class CommandBar;
    struct Entry
    {
        CommandTool *tool;
        bool beginGroup;
        QString caption;
    };
    CommandBand(CommandBar *bar, const QString &key, const QString &caption, int kind);

    CommandBar *m_bar;
    QString m_key;
    QString m_caption;
    int m_kind;
    bool m_visible = true;
    std::vector<Entry> m_entries;
};

// The command bars of one window: a menu bar, toolbars and popup menus built from shared
// tools. Place it at the top of the window; popup bands show only through PopupMenu or
// as sub-menus.
class PLATFORM_UI_EXPORT CommandBar : public QWidget
{
    Q_OBJECT
public:
    explicit CommandBar(QWidget *parent = nullptr);
    ~CommandBar() override;

    // Throw platform::Error 5 when the name or key exists.
    CommandTool *AddTool(const CommandKey &name, const QString &caption = QString());
    CommandBand *AddBand(const CommandKey &key, const QString &caption, int kind);
    // Throw platform::Error 5 for an unknown name or key.
    CommandTool *Tools(const CommandKey &name) const;
    CommandBand *Bands(const CommandKey &key) const;
    bool HasTool(const CommandKey &name) const;
    bool HasBand(const CommandKey &key) const;

    // Shows a popup band at the mouse pointer (or at the given screen pixel position,
    // kept clear of excludeRect) and returns when it closes; ToolClick of the chosen tool
    // fires before the call returns.
    void PopupMenu(const CommandKey &bandKey);
    void PopupMenu(const CommandKey &bandKey, int xPixels, int yPixels,
                   const QRect &excludeRect = QRect());
    // Builds the bands' menus and toolbars now (they are otherwise built when the bar shows
    // or the event loop runs).
    void RecalcLayout();
    void Refresh();

    // Fires the enabled, visible tool whose shortcut matches; true when a tool was fired
    // (the form then zeroes the key).
    bool OnKeyDown(int keyCode, int shift);
    bool OnKeyUp(int keyCode, int shift);

    // What a click on a tool does: toggles a checkable tool, raises ToolClick. Tests and
    // windows that run a tool from code use it.
    void ClickTool(const CommandKey &name);

    OleColor backColor() const;
    void setBackColor(OleColor ole) noexcept;
    OleColor foreColor() const;
    void setForeColor(OleColor ole) noexcept;
    OleColor backColor2() const;
    void setBackColor2(OleColor ole) noexcept;

    // The menu a band shows (popup bands and menu-bar titles), built on demand.
    QMenu *menuOf(const CommandKey &bandKey);

signals:
    void ToolClick(platform::ui::CommandTool *tool);
    void ComboChange(platform::ui::CommandTool *tool);

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class CommandTool;
    friend class CommandBand;
    void toolChanged(CommandTool *tool);
    void bandChanged(CommandBand *band);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::ui
