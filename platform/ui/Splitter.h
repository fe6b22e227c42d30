#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QSplitter>

#include <memory>

namespace platform::ui {

// A splitter whose panes are keyed, each holding one control, with borders the user drags.
// Arrangements of more than one direction nest: a pane's control may itself be a Splitter,
// and the keyed lookups reach into nested splitters.
class PLATFORM_UI_EXPORT Splitter : public QSplitter
{
    Q_OBJECT
public:
    explicit Splitter(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);
    ~Splitter() override;

    // 1: the splitter fills its parent's client area below the place it sits (and follows
    // the parent's size); 0: it keeps its own geometry.
    int autoSize() const;
    void setAutoSize(int mode);

    // Puts control into a new pane after the pane afterKey (empty or unknown: at the end).
    // A pane given an extent in twips starts with it and keeps it when the splitter grows;
    // panes without one (0) share the rest. Throws platform::Error 5 when the key exists.
    void AddPane(const QString &key, const QString &afterKey, QWidget *control, int extentTwips = 0);
    // Takes the pane out; its control stays alive, hidden, owned by the splitter's parent.
    // Returns the control (nullptr for an unknown key).
    QWidget *RemovePane(const QString &key);
    bool HasPane(const QString &key) const;
    QWidget *paneControl(const QString &key) const;
    // The pane's extent along the splitter in twips.
    int paneExtent(const QString &key) const;

    OleColor backColor() const;
    void setBackColor(OleColor ole) noexcept;
    void Refresh();

signals:
    // After any change of pane geometry: a drag, a resize of the splitter, a pane added or
    // removed.
    void Resize();
    void PaneResized(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillParent();
    void panesChanged();
    void applyExtents();

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::ui
