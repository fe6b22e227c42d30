#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QWidget>

#include <memory>

namespace platform::ui {

class TabStrip;

// One tab of a tab strip and the page that holds its controls. Owned by the strip.
class PLATFORM_UI_EXPORT TabStripTab
{
public:
    TabStripTab(const TabStripTab &) = delete;
    TabStripTab &operator=(const TabStripTab &) = delete;

    QString key() const { return m_key; }
    int index() const; // 1-based
    QString caption() const;
    // "&" marks the access key; may be empty.
    void setCaption(const QString &caption);
    // The container the tab's controls go into.
    QWidget *page() const { return m_page; }

private:
    friend class TabStrip;
    TabStripTab(TabStrip *strip, const QString &key, QWidget *page);

    TabStrip *m_strip;
    QString m_key;
    QWidget *m_page;
};

// A tab strip whose tabs each own a page. Strips nest: a page may hold another strip.
class PLATFORM_UI_EXPORT TabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);
    ~TabStrip() override;

    // Appends a tab with an empty page. Throws platform::Error 5 when the key exists.
    TabStripTab *AddTab(const QString &key, const QString &caption);
    int tabCount() const;
    // Throw platform::Error 9 for an index outside 1..tabCount, 5 for an unknown key.
    TabStripTab *Tabs(int index) const;
    TabStripTab *Tabs(const QString &key) const;

    TabStripTab *selectedItem() const;
    // Shows the tab's page and raises SelectChanged, as a user's click does.
    void setSelectedItem(int index);
    void setSelectedItem(const QString &key);

    // Colour slots in the order windows pass them: back, second back, text.
    OleColor backColor() const;
    void setBackColor(OleColor ole) noexcept;
    OleColor backColor2() const;
    void setBackColor2(OleColor ole) noexcept;
    OleColor foreColor() const;
    void setForeColor(OleColor ole) noexcept;

    // The underlying tab bar, for tests that click it.
    QWidget *tabBar() const;

signals:
    void SelectChanged(platform::ui::TabStripTab *tab);
    void GotFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TabStripTab;
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::ui
