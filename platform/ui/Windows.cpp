/*
 * Gives forms their window-level services: re-parenting, paint lock, pointer, event pump,
 * clipboard, form list, MDI and dialog set-up, and fitting to the screen. The locked window, the
 * pointer state and the form list live in function-local statics shared by the whole process and
 * have no mutex, so they belong to the GUI thread. Windows and forms are held there through
 * QPointer, so a destroyed one turns null instead of dangling. Two event filters work on after the
 * call that installed them: one keeps a child over a caption band, the other fits windows as they
 * are shown.
 */
#include "Windows.h"

#include "CaptionEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QThread>
#include <QVariant>

namespace platform::ui {

namespace {

// Dynamic properties on the moved child itself, so the remembered place goes away with the child
// and needs no table here.
constexpr char HomeParentProperty[] = "vyxHomeParent";
constexpr char HomeGeometryProperty[] = "vyxHomeGeometry";
constexpr char RtfMime[] = "text/rtf";

// Keeps a child laid over a captioned text box's caption band as the box changes size.
class CaptionOverlay final : public QObject
{
public:
    // The overlay is a QObject child of the widget it positions, so it is destroyed with that
    // widget and m_child needs no guard. The box can go first, hence the QPointer.
    CaptionOverlay(CaptionEdit *box, QWidget *child) : QObject(child), m_box(box), m_child(child)
    {
        box->installEventFilter(this);
        place();
    }

    void place()
    {
        if (!m_box)
            return;
        m_child->setGeometry(0, 0, m_box->captionBandWidth(), m_box->height());
        m_child->raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            place();
        // False lets the box handle its own resize as usual.
        return false;
    }

private:
    QPointer<CaptionEdit> m_box;
    QWidget *m_child;
};

QPointer<QWidget> &lockedWindow()
{
    static QPointer<QWidget> window;
    return window;
}

int &pointerState()
{
    static int state = Pointer::Default;
    return state;
}

QList<QPointer<QWidget>> &formList()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

} // namespace

void SetParent(QWidget *child, QWidget *newParent)
{
    if (!child)
        return;
    for (CaptionOverlay *overlay : child->findChildren<CaptionOverlay *>(QString(), Qt::FindDirectChildrenOnly))
        overlay->deleteLater();
    // QWidget::setParent hides the child, so the visibility is read before the move and put back
    // after it.
    const bool wasVisible = child->isVisible();
    if (auto *box = qobject_cast<CaptionEdit *>(newParent)) {
        // The home is noted only when the child comes from an ordinary parent. Moving on from one
        // caption box to another keeps the first home, not a place inside a box.
        if (child->parentWidget() && !qobject_cast<CaptionEdit *>(child->parentWidget())) {
            child->setProperty(HomeParentProperty, QVariant::fromValue(static_cast<QObject *>(child->parentWidget())));
            child->setProperty(HomeGeometryProperty, child->geometry());
        }
        child->setParent(box);
        new CaptionOverlay(box, child);
    } else {
        child->setParent(newParent);
        const auto *home = child->property(HomeParentProperty).value<QObject *>();
        const QRect geometry = child->property(HomeGeometryProperty).toRect();
        // The remembered pointer is only compared here. A child that lay at (40, 30) in a panel
        // returns there from a box if newParent is that same panel; in a different parent it goes
        // to (0, 0) and keeps its current size.
        if (newParent && home == newParent && geometry.isValid())
            child->setGeometry(geometry);
        else
            child->move(0, 0);
    }
    child->setVisible(wasVisible);
    child->raise();
}

void LockWindowUpdate(QWidget *window)
{
    QPointer<QWidget> &locked = lockedWindow();
    // Setting the same window again does nothing, and nothing is counted: one call with nullptr
    // ends the lock however often it was requested.
    if (locked == window)
        return;
    // The former window must be enabled again before its pointer is overwritten, or it would stay
    // without updates. If it was destroyed meanwhile, the QPointer is null and the step is
    // skipped.
    if (locked)
        locked->setUpdatesEnabled(true);
    locked = window;
    if (window)
        window->setUpdatesEnabled(false);
}

QWidget *LockedWindow()
{
    return lockedWindow();
}

void SetMousePointer(int pointer)
{
    int &state = pointerState();
    const bool wait = pointer == Pointer::Hourglass;
    // Qt stacks override cursors, so one is pushed only on the change to the hourglass. The
    // sequence 11, 11, 0 pushes once, and the loop below then empties the stack, including
    // override cursors set elsewhere. A value other than 11 counts as the default.
    if (wait && state != Pointer::Hourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (!wait) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    state = wait ? Pointer::Hourglass : Pointer::Default;
}

int MousePointer()
{
    return pointerState();
}

void DoEvents()
{
    QCoreApplication::processEvents();
}

void Sleep(int milliseconds)
{
    // A negative number would turn into a huge unsigned delay.
    if (milliseconds > 0)
        QThread::msleep(ulong(milliseconds));
}

void Wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Handlers run inside this loop, so a caller must expect its state to have changed on return.
    // With 20 of 50 ms gone, the next pass may take up to 30 ms; the lower bound of 1 covers time
    // running out between the test and the call. Zero or less returns without processing events.
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, milliseconds - clock.elapsed())));
}

void SetClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

QString ClipboardText()
{
    return QApplication::clipboard()->text();
}

void SetClipboardRtf(const QByteArray &rtf, const QString &plainText)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(RtfMime), rtf);
    // Without plain text the RTF is the only format offered, and a program that reads just text
    // finds none.
    if (!plainText.isEmpty())
        data->setText(plainText);
    QApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

QByteArray ClipboardRtf()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data ? data->data(QString::fromLatin1(RtfMime)) : QByteArray();
}

void ClearClipboard()
{
    QApplication::clipboard()->clear();
}

bool PasteInto(QWidget *control)
{
    const QString text = ClipboardText();
    // Every branch inserts plain text, also into a rich text control, so formatting on the
    // clipboard is dropped. True says that the control's type is supported, even if the clipboard
    // held no text; a null control gives false.
    if (auto *box = qobject_cast<CaptionEdit *>(control)) {
        box->setSelText(text);
        return true;
    }
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->insert(text);
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->insertPlainText(text);
        return true;
    }
    if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        rich->insertPlainText(text);
        return true;
    }
    return false;
}

// Defined out of line so that the vtable and type information, which the dynamic_cast in
// CallInitGUI relies on, are emitted in this library.
InitGuiForm::~InitGuiForm() = default;

void RegisterForm(QWidget *form)
{
    if (!form)
        return;
    QList<QPointer<QWidget>> &forms = formList();
    // Registering a form again moves it to the end instead of listing it twice; entries of
    // destroyed forms are dropped on the way.
    forms.removeIf([form](const QPointer<QWidget> &entry) { return entry.isNull() || entry == form; });
    forms.append(form);
}

QList<QWidget *> Forms()
{
    // The result is a snapshot, so a form that registers during a caller's loop does not disturb
    // it. Its plain pointers are not cleared when a form is destroyed, so it should not be kept.
    QList<QWidget *> result;
    QList<QPointer<QWidget>> &forms = formList();
    forms.removeIf([](const QPointer<QWidget> &entry) { return entry.isNull(); });
    for (const QPointer<QWidget> &form : std::as_const(forms))
        result << form.data();
    return result;
}

QWidget *FormByName(const QString &name)
{
    // If several forms share a name, the one registered earliest wins.
    for (QWidget *form : Forms()) {
        if (form->objectName() == name)
            return form;
    }
    return nullptr;
}

int CallInitGUI()
{
    int called = 0;
    for (QWidget *form : Forms()) {
        auto *target = dynamic_cast<InitGuiForm *>(form);
        // With three forms of which the second lacks the interface, only the first is called and
        // the result is 1.
        if (!target)
            break;
        target->InitGUI();
        ++called;
    }
    return called;
}

void ShowMdiChild(QMdiArea *area, QWidget *form)
{
    if (!area || !form)
        return;
    // A form that already has a subwindow is shown again in it; adding it anew would wrap it
    // twice.
    for (QMdiSubWindow *window : area->subWindowList()) {
        if (window->widget() == form) {
            window->showMaximized();
            area->setActiveSubWindow(window);
            return;
        }
    }
    QMdiSubWindow *window = area->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // QMdiArea::addSubWindow sets this attribute on the subwindow it creates. Cleared, closing
    // only hides the window, and the form survives to be found by the search above.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->showMaximized();
    area->setActiveSubWindow(window);
}

void PrepareModalDialog(QDialog *dialog, QWidget *owner)
{
    if (!dialog)
        return;
    // Passing the flags along keeps the dialog a window of its own; the one-argument setParent
    // would embed it in the owner.
    if (owner && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags());
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    // The size is fitted to the contents first and then frozen, so controls added later do not
    // enlarge the dialog.
    dialog->adjustSize();
    dialog->setFixedSize(dialog->size());
    // The owner may be a control deep inside a form, so its top-level window is the anchor. An 800
    // x 600 window at (100, 100) places a 400 x 300 dialog at (300, 250).
    const QWidget *anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QRect area;
    if (anchor && anchor->isVisible())
        area = anchor->frameGeometry();
    else if (const QScreen *screen = dialog->screen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        QRect frame = dialog->frameGeometry();
        frame.moveCenter(area.center());
        dialog->move(frame.topLeft());
    }
}

namespace {

// Fits each window into its screen as it opens.
class ScreenGuard final : public QObject
{
public:
    explicit ScreenGuard(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("vyxScreenGuard")); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees the events of every object in the GUI
        // thread, so the cheap type test comes first. Popups, tool windows and tooltips keep their
        // position.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && !widget->windowFlags().testFlag(Qt::Popup)
                && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
                FitWindowToScreen(widget);
        }
        return false;
    }
};

} // namespace

void KeepWindowsOnScreen(QApplication &application)
{
    // The object name given in the constructor is what this search matches, so a second call
    // installs no second filter.
    if (!application.findChild<ScreenGuard *>(QStringLiteral("vyxScreenGuard"), Qt::FindDirectChildrenOnly))
        application.installEventFilter(new ScreenGuard(&application));
}

namespace {

// The frame the desktop puts around the window: known once it was shown, else the title bar
// and borders the style gives.
QMargins frameOf(const QWidget *window)
{
    QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                   window->geometry().top() - window->frameGeometry().top(),
                   window->frameGeometry().right() - window->geometry().right(),
                   window->frameGeometry().bottom() - window->geometry().bottom());
    // Before the first show both rectangles coincide and all margins are zero. A 4 pixel border
    // and a 24 pixel title bar then give 28 at the top and 4 on the other sides.
    if (frame.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
        frame = QMargins(border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + border,
                         border, border);
    }
    return frame;
}

} // namespace

QSize RoomOnScreen(const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        return QSize();
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    return QSize(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
}

void FitWindowToScreen(QWidget *window)
{
    if (!window || window->isMaximized() || window->isFullScreen())
        return;
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = RoomOnScreen(window);
    // The minimum is applied last and therefore wins: with room for 1912 x 1008, a 2000 x 900
    // window becomes 1912 x 900, or 1950 wide if that is its least width.
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // The top left corner (and as much of the rest as fits) on the screen.
    QRect outer(window->pos(), window->size().grownBy(frame));
    // Right and bottom come first so that left and top have the last word. A frame 2000 wide on a
    // 1920 wide area is moved to -80 and then back to 0, leaving the overhang on the right.
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    if (outer.topLeft() != window->pos())
        window->move(outer.topLeft());
}

} // namespace platform::ui
