/*
 * Adds keyed panes with optional fixed extents to QSplitter. The pane list runs parallel to
 * QSplitter's own widget indexes, and key lookups descend into splitters nested as panes.
 * applyExtents turns the wanted extents into sizes, while panesChanged compares the actual sizes
 * with the last reported ones and emits the signals after a drag, a resize or a change of panes.
 */
#include "Splitter.h"

#include "Twips.h"

#include <Error.h>

#include <QEvent>
#include <QTimer>

#include <map>

namespace platform::ui {

class Splitter::Private
{
public:
    struct Pane
    {
        QString key;
        // Not owned here, and read whenever sizes are reported, so a control must leave through
        // RemovePane before it is deleted.
        QWidget *control;
        int fixedPixels; // 0: takes a share of what the fixed panes leave
    };

    int indexOf(const QString &key) const
    {
        for (std::size_t i = 0; i < panes.size(); ++i) {
            if (panes[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

    // The splitter (this one or a nested one) holding the pane, and its index there.
    std::pair<Splitter *, int> locate(Splitter *self, const QString &key) const
    {
        const int index = indexOf(key);
        if (index >= 0)
            return {self, index};
        for (const Pane &pane : panes) {
            if (auto *nested = qobject_cast<Splitter *>(pane.control)) {
                const auto found = nested->d->locate(nested, key);
                if (found.first)
                    return found;
            }
        }
        return {nullptr, -1};
    }

    std::vector<Pane> panes;
    std::map<QString, int> lastExtents;
    int autoSize = 0;
    bool extentsApplied = false;
    OleColor back = Constants::ColorButtonFace;
};

Splitter::Splitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent), d(std::make_unique<Private>())
{
    setChildrenCollapsible(false);
    // Dragging a handle resizes the panes but not the splitter, so resizeEvent would not report
    // it.
    connect(this, &QSplitter::splitterMoved, this, [this] { panesChanged(); });
}

Splitter::~Splitter() = default;

int Splitter::autoSize() const { return d->autoSize; }

void Splitter::setAutoSize(int mode)
{
    d->autoSize = mode;
    // The parent must be set by now: without one only the mode is stored, and nothing watches for
    // resizes.
    if (QWidget *parent = parentWidget()) {
        parent->removeEventFilter(this);
        if (mode == 1) {
            parent->installEventFilter(this);
            fillParent();
        }
    }
}

void Splitter::fillParent()
{
    QWidget *parent = parentWidget();
    if (!parent || d->autoSize != 1)
        return;
    const QRect client = parent->contentsRect();
    // A splitter placed below other controls keeps its top: at y 40 in a parent 300 high it gets a
    // height of 260.
    const int top = std::max(y(), client.top());
    setGeometry(client.left(), top, client.width(), std::max(0, client.bottom() + 1 - top));
}

void Splitter::AddPane(const QString &key, const QString &afterKey, QWidget *control, int extentTwips)
{
    // Nested splitters are searched too, so a key used in one of them is refused here.
    if (HasPane(key))
        throw Error(5, QStringLiteral("Splitter"), QStringLiteral("Bereich existiert bereits: %1").arg(key));
    // Only this splitter's own panes count as neighbours; an empty or unknown afterKey appends.
    // With panes A and B, adding C after A gives position 1, hence A, C, B.
    const int after = afterKey.isEmpty() ? -1 : d->indexOf(afterKey);
    const int position = after >= 0 ? after + 1 : int(d->panes.size());
    insertWidget(position, control);
    // QSplitter leaves an explicitly hidden widget hidden, as a control returned by RemovePane is.
    control->show();
    const int wanted = extentTwips > 0 ? (orientation() == Qt::Horizontal ? TwipsToPixelsX(extentTwips)
                                                                         : TwipsToPixelsY(extentTwips))
                                       : 0;
    d->panes.insert(d->panes.begin() + position, {key, control, wanted});
    // A pane with an extent keeps it when the splitter grows; the others take the change.
    for (std::size_t i = 0; i < d->panes.size(); ++i)
        setStretchFactor(int(i), d->panes[i].fixedPixels > 0 ? 0 : 1);
    // Sizes all panes from their wanted extents again, so positions the user dragged are given up.
    applyExtents();
    panesChanged();
}

QWidget *Splitter::RemovePane(const QString &key)
{
    const auto [owner, index] = d->locate(this, key);
    if (!owner)
        return nullptr;
    QWidget *control = owner->d->panes[std::size_t(index)].control;
    // The entry goes first, so that size reports set off by hiding or reparenting the control no
    // longer meet it.
    owner->d->panes.erase(owner->d->panes.begin() + index);
    control->hide();
    control->setParent(owner->parentWidget() ? owner->parentWidget() : owner);
    control->hide();
    owner->panesChanged();
    return control;
}

bool Splitter::HasPane(const QString &key) const
{
    return d->locate(const_cast<Splitter *>(this), key).first != nullptr;
}

QWidget *Splitter::paneControl(const QString &key) const
{
    const auto [owner, index] = d->locate(const_cast<Splitter *>(this), key);
    return owner ? owner->d->panes[std::size_t(index)].control : nullptr;
}

int Splitter::paneExtent(const QString &key) const
{
    QWidget *control = paneControl(key);
    if (!control)
        return 0;
    // The pane may sit in a nested splitter of the other orientation, so the direction comes from
    // the control's own parent.
    auto *owner = qobject_cast<Splitter *>(control->parentWidget());
    const bool horizontal = owner ? owner->orientation() == Qt::Horizontal : orientation() == Qt::Horizontal;
    return horizontal ? PixelsToTwipsX(control->width()) : PixelsToTwipsY(control->height());
}

OleColor Splitter::backColor() const { return d->back; }

void Splitter::setBackColor(OleColor ole) noexcept
{
    const QColor color = ColorFromOle(ole);
    if (!color.isValid())
        return;
    // Keeps the OLE value, but the palette gets the colour as resolved now. Child widgets without
    // colours of their own inherit it.
    d->back = ole;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

void Splitter::Refresh()
{
    update();
    panesChanged();
}

bool Splitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fillParent();
    // The parent's event is only observed, so the parent still handles its resize itself.
    return QSplitter::eventFilter(watched, event);
}

void Splitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    // Catches up on extents that found no room when the panes were added. Once they are applied,
    // QSplitter spreads later changes by the stretch factors and dragged positions survive.
    if (!d->extentsApplied)
        applyExtents();
    panesChanged();
}

void Splitter::applyExtents()
{
    // Handles take room from the panes: 610 pixels with three panes and handles of 5 leave 600. If
    // one pane is fixed at 200, the other two get 200 each.
    const int total = (orientation() == Qt::Horizontal ? width() : height())
                      - handleWidth() * std::max(0, int(d->panes.size()) - 1);
    if (total <= 0 || d->panes.empty()) {
        d->extentsApplied = false;
        return;
    }
    int fixed = 0;
    int shares = 0;
    for (const Private::Pane &pane : d->panes) {
        fixed += pane.fixedPixels;
        shares += pane.fixedPixels > 0 ? 0 : 1;
    }
    const int rest = std::max(0, total - fixed);
    QList<int> extents;
    for (const Private::Pane &pane : d->panes)
        extents << (pane.fixedPixels > 0 ? pane.fixedPixels : (shares > 0 ? rest / shares : 0));
    setSizes(extents);
    d->extentsApplied = true;
}

void Splitter::panesChanged()
{
    for (const Private::Pane &pane : d->panes) {
        const int extent = orientation() == Qt::Horizontal ? pane.control->width() : pane.control->height();
        // A new key starts at 0, so a pane's first real extent is reported as a change.
        auto &last = d->lastExtents[pane.key.toLower()];
        if (last != extent) {
            // Stored before the signal, so a slot that leads back here does not report the same
            // extent again. Slots called directly must not add or remove panes, as the loop is
            // walking the list.
            last = extent;
            emit PaneResized(pane.key);
        }
    }
    // Emitted on every call, even when no pane changed its extent.
    emit Resize();
}

} // namespace platform::ui
