/*
 * Shows one of several numbered pages above a bar of wizard buttons. Pages are not kept in a list
 * of their own: they are the direct children whose object name equals the pane name, and their
 * control index is their number. setPaneNumber shows the matching page and hides the others;
 * NextPane and PreviousPane call it and then switch the buttons. A click on Next or Back only
 * emits a signal with the present number, so the host turns the page by calling those members.
 * Positions are reckoned in twips in layout().
 */
#include "WizardCtl.h"

#include "PropertyBag.h"
#include "WizardGeometry_p.h"
#include "WizardPane.h"

#include <Button.h>
#include <Controls.h>
#include <Error.h>
#include <ProgressBar.h>
#include <Twips.h>

#include <QEvent>
#include <QFrame>
#include <QLabel>

#include <array>
#include <limits>

namespace VyxWizardControls {

using platform::ui::OleColor;
using platform::ui::PixelsToTwipsX;
using platform::ui::PixelsToTwipsY;
using platform::ui::TwipsToPixelsX;
using platform::ui::TwipsToPixelsY;
using namespace Internal;

namespace {

namespace Defaults {
// These are the values WriteProperties leaves out of the bag and ReadProperties puts in for a
// missing entry. Both must use the same constants, or a setting left out on saving would come back
// as something else.
constexpr OleColor BackColor = 0x8000000Fu;   // button face
constexpr OleColor BorderColor = 0x80000014u; // 3D highlight
constexpr OleColor ForeColor = 0x80000014u;
constexpr int Appearance = 0;
constexpr int OtherWidth = 1200;
const char *const PaneName = "wizPane";
} // namespace Defaults

namespace Design {
// Design holds what a newly built wizard starts with, until a setter or ReadProperties replaces
// it. OtherWidth is 1185 here and 1200 as stored default, so an untouched wizard does write that
// property.
constexpr int ButtonWidth = 1185;
constexpr int ButtonHeight = 375;
constexpr int OtherWidth = 1185;
constexpr int ProgressHeight = 225;
constexpr int InfoHeight = 165;
constexpr int RuleHeight = 30;
constexpr OleColor ButtonBack = 0xFFFFFFu;
constexpr OleColor ButtonBorder = 7617536u;
constexpr int ButtonAppearance = 2;
} // namespace Design

// The numbers index both barButtons() and the saved states, so the three must keep the same order.
enum ButtonIndex { Back, Next, Finish, Cancel };

} // namespace

class WizardCtl::Private
{
public:
    // The wizard is the parent of all these children, so Qt deletes them with it. The order of
    // creation is also the order of the Tab key: extra button, Back, Next, Finish, Cancel.
    explicit Private(WizardCtl *wizard)
        : q(wizard)
        , cmdOther(new platform::ui::Button(QString(), wizard))
        , mainProgressBar(new platform::ui::ProgressBar(wizard))
        , cmdBack(new platform::ui::Button(QStringLiteral("<< &Zurück"), wizard))
        , fraLine(new QFrame(wizard))
        , cmdNext(new platform::ui::Button(QStringLiteral("&Weiter >>"), wizard))
        , cmdFinish(new platform::ui::Button(QStringLiteral("&Fertigstellen"), wizard))
        , cmdCancel(new platform::ui::Button(QStringLiteral("A&bbrechen"), wizard))
        , lblInfo(new QLabel(wizard))
    {
        // pages() picks children by object name, so a pane name equal to one of these names would
        // make that control count as a page.
        cmdOther->setObjectName(QStringLiteral("cmdOther"));
        mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
        cmdBack->setObjectName(QStringLiteral("cmdBack"));
        fraLine->setObjectName(QStringLiteral("fraLine"));
        cmdNext->setObjectName(QStringLiteral("cmdNext"));
        cmdFinish->setObjectName(QStringLiteral("cmdFinish"));
        cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
        lblInfo->setObjectName(QStringLiteral("lblInfo"));

        fraLine->setFrameShape(QFrame::HLine);
        fraLine->setFrameShadow(QFrame::Sunken);
        mainProgressBar->setMin(0);
        mainProgressBar->setMax(1);
        mainProgressBar->setValue(0);
        mainProgressBar->hide();
        lblInfo->hide();
        // Hosts show the extra button when they need it; no host wants an empty one.
        cmdOther->hide();
        for (platform::ui::Button *button : buttons()) {
            button->setBackColor(Design::ButtonBack);
            button->setBorderColor(Design::ButtonBorder);
            button->setAppearance(Design::ButtonAppearance);
        }
    }

    std::array<platform::ui::Button *, 5> buttons() const
    {
        // For looks that all buttons share; enabled states and the row at the right edge go
        // through barButtons(), which leaves out cmdOther.
        return {cmdOther, cmdBack, cmdNext, cmdFinish, cmdCancel};
    }
    std::array<platform::ui::Button *, 4> barButtons() const
    {
        return {cmdBack, cmdNext, cmdFinish, cmdCancel};
    }

    // A bar button's width in twips: the design width, or more where a larger font needs it
    // for the caption.
    static int widthOf(const platform::ui::Button *button)
    {
        // The "&" only marks the shortcut letter and is not drawn, so it must not add to the
        // width.
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        // The 16 pixels are room beside the text. At 96 dpi, 15 twips to the pixel, a caption of
        // 90 pixels needs 106 pixels or 1590 twips, which then replaces the 1185.
        const int needed = button->fontMetrics().horizontalAdvance(caption) + 16;
        return std::max(Design::ButtonWidth, PixelsToTwipsX(needed));
    }

    // Places in twips, as the bar has always been laid out.
    void layout()
    {
        const int w = PixelsToTwipsX(q->width());
        const int h = PixelsToTwipsY(q->height());
        // The line starts 30 twips left of the wizard and ends 30 right of it, so its ends stay
        // out of sight.
        fraLine->setGeometry(pixels(-30, h - 660, w + 60, Design::RuleHeight));
        cmdOther->setGeometry(pixels(150, h - 510, otherWidth, Design::ButtonHeight));
        const int top = h - 510;
        // The row is built from the right edge. With a width of 9000 and all buttons at 1185,
        // Cancel starts at 7725, Finish at 6495, Next at 5265 and Back at 4035.
        int left = w - widthOf(cmdCancel) - 90;
        cmdCancel->setGeometry(pixels(left, top, widthOf(cmdCancel), Design::ButtonHeight));
        // left carries over from button to button, so this order decides who stands where; after
        // the loop it is the left edge of Back, on which the progress bar depends.
        for (platform::ui::Button *button : {cmdFinish, cmdNext, cmdBack}) {
            left -= widthOf(button) + 45;
            button->setGeometry(pixels(left, top, widthOf(button), Design::ButtonHeight));
        }
        // Puts the bar's lower edge level with that of the buttons.
        const int barTop = top + Design::ButtonHeight - Design::ProgressHeight;
        // Leaves 150 twips on either side of the bar: with Back at 4035 it is 3735 wide and ends
        // at 3885.
        const int barWidth = left - 300;
        mainProgressBar->setGeometry(pixels(150, barTop, barWidth, Design::ProgressHeight));
        lblInfo->setGeometry(pixels(150, barTop - 180, barWidth, Design::InfoHeight));
        // Hidden pages are placed too, so a page already has its size when it is shown.
        for (QWidget *page : pages())
            page->setGeometry(pixels(0, 0, w, h - 660));
    }

    QList<QWidget *> pages() const
    {
        QList<QWidget *> found;
        // Searched afresh on each call, so a changed pane name counts at once. Only direct
        // children are asked, which keeps controls inside a page from being taken for pages. The
        // order is that of the children, not of the page numbers.
        for (QWidget *child : q->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->objectName() == paneName)
                found.append(child);
        }
        return found;
    }

    void setEnabled(ButtonIndex button, bool enabled) { barButtons()[button]->setEnabled(enabled); }

    WizardCtl *q;
    platform::ui::Button *cmdOther;
    platform::ui::ProgressBar *mainProgressBar;
    platform::ui::Button *cmdBack;
    QFrame *fraLine;
    platform::ui::Button *cmdNext;
    platform::ui::Button *cmdFinish;
    platform::ui::Button *cmdCancel;
    QLabel *lblInfo;

    QString paneName = QString::fromLatin1(Defaults::PaneName);
    // The number of pages the wizard reckons with; NextPane and PreviousPane find the last page by
    // it. It need not equal the number of pages present.
    qint16 panes = 0;
    // Counts from 0 and is not held within Panes; with a number that no page carries, no page is
    // visible.
    qint16 paneNumber = 0;
    // Written by InProgress(true) and read by InProgress(false), in the order of ButtonIndex.
    std::array<bool, 4> saved = {false, false, false, false};
    OleColor backColor = Defaults::BackColor;
    int otherWidth = Design::OtherWidth;
};

WizardCtl::WizardCtl(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    platform::ui::SetBackColor(this, d->backColor);
    // The lambda reads the number at the moment of the click, so the host learns which page the
    // user is leaving.
    connect(d->cmdNext, &platform::ui::Button::clicked, this, [this] { emit NextClick(d->paneNumber); });
    connect(d->cmdBack, &platform::ui::Button::clicked, this, [this] { emit PreviousClick(d->paneNumber); });
    connect(d->cmdCancel, &platform::ui::Button::clicked, this, &WizardCtl::CloseClick);
    connect(d->cmdFinish, &platform::ui::Button::clicked, this, &WizardCtl::FinishClick);
    connect(d->cmdOther, &platform::ui::Button::clicked, this, &WizardCtl::OtherClick);
    // Gives the bar its first layout. There are no pages yet, and no host can be connected to hear
    // the signal.
    setPaneNumber(0);
}

WizardCtl::~WizardCtl() = default;

int WizardCtl::addPane(QWidget *page, int number)
{
    if (!page)
        return -1;
    // A negative number asks for the next free place at the end: with pages 0, 1 and 4 present the
    // new one becomes 5, and the first page becomes 0.
    if (number < 0) {
        number = 0;
        for (QWidget *existing : d->pages()) {
            // A page added again must not count its own earlier number, or it would move up by one
            // each time.
            if (existing != page)
                number = std::max(number, platform::ui::ControlIndex(existing) + 1);
        }
    }
    // The wizard now owns the page. Qt hides a widget when its parent changes, so its visibility
    // has to be set after this step.
    page->setParent(this);
    page->setObjectName(d->paneName);
    platform::ui::SetControlIndex(page, number);
    if (auto *wizardPane = qobject_cast<WizardPane *>(page))
        wizardPane->setPaneNumber(static_cast<qint16>(number));
    // Panes only grows here: page 4 in a new wizard makes it 5, and filling a gap later leaves it
    // alone.
    if (number >= d->panes)
        setPanes(static_cast<qint16>(number + 1));
    page->setVisible(number == d->paneNumber);
    // Lets eventFilter see when the page's content asks for a new layout.
    page->installEventFilter(this);
    d->layout();
    updateGeometry();
    return number;
}

QWidget *WizardCtl::pane(int number) const
{
    // If two pages carry the same number, the first in the order of the children is returned,
    // while setPaneNumber shows both.
    for (QWidget *page : d->pages()) {
        if (platform::ui::ControlIndex(page) == number)
            return page;
    }
    return nullptr;
}

void WizardCtl::Error()
{
    // Leaves Cancel as the only way on; the page shown stays as it is.
    d->setEnabled(Back, false);
    d->setEnabled(Next, false);
    d->setEnabled(Finish, false);
    d->setEnabled(Cancel, true);
}

void WizardCtl::FinishClickOK()
{
    for (platform::ui::Button *button : d->barButtons())
        button->setEnabled(false);
}

void WizardCtl::Finished()
{
    d->setEnabled(Back, false);
    d->setEnabled(Next, false);
    d->setEnabled(Finish, false);
    // The caption stays from here on, as no other member sets the text of this button again.
    d->cmdCancel->setText(QStringLiteral("&Schließen"));
    d->setEnabled(Cancel, true);
}

void WizardCtl::InProgress(bool bWait)
{
    const auto buttons = d->barButtons();
    if (bWait) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // Calls must come in pairs. A second InProgress(true) in a row would save the states
            // already switched off, and InProgress(false) would then leave those buttons disabled.
            d->saved[i] = buttons[i]->isEnabled();
            buttons[i]->setEnabled(false);
        }
        return;
    }
    // Beyond the first page Back comes on whatever was saved; on page 0 the saved state decides.
    // The other buttons return to their saved states.
    d->setEnabled(Back, d->paneNumber > 0 ? true : d->saved[Back]);
    d->setEnabled(Next, d->saved[Next]);
    d->setEnabled(Finish, d->saved[Finish]);
    d->setEnabled(Cancel, d->saved[Cancel]);
}

void WizardCtl::NextPane()
{
    // Tested before the step, because 32767 + 1 cast to qint16 would wrap to -32768.
    if (d->paneNumber == std::numeric_limits<qint16>::max())
        throw platform::Error(6, QStringLiteral("WizardCtl"), QStringLiteral("Überlauf"));
    // If this throws, the buttons below keep their states, in line with the page number, which is
    // then unchanged as well.
    setPaneNumber(static_cast<qint16>(d->paneNumber + 1));
    // With 4 panes the step from 2 to 3 lands here, since 3 is 4 - 1. On pages before the last,
    // Next and Finish keep the states they had.
    if (d->paneNumber == d->panes - 1) {
        d->setEnabled(Back, true);
        d->setEnabled(Next, false);
        d->setEnabled(Finish, true);
    } else if (d->paneNumber > 0) {
        d->setEnabled(Back, true);
    }
}

void WizardCtl::PreviousPane()
{
    // The same guard at the lower end of qint16.
    if (d->paneNumber == std::numeric_limits<qint16>::min())
        throw platform::Error(6, QStringLiteral("WizardCtl"), QStringLiteral("Überlauf"));
    setPaneNumber(static_cast<qint16>(d->paneNumber - 1));
    // Tested first, so that in a wizard of two panes the step from 1 to 0 also switches Back off;
    // the branch below would match there too but leaves Back alone.
    if (d->paneNumber == 0) {
        d->setEnabled(Back, false);
        d->setEnabled(Next, true);
        d->setEnabled(Finish, false);
    } else if (d->paneNumber == d->panes - 2) {
        // Undoes what NextPane did on reaching the last page: with 4 panes this is the step from 3
        // to 2.
        d->setEnabled(Next, true);
        d->setEnabled(Finish, false);
    }
}

void WizardCtl::Reset()
{
    // Goes to page 1 and then reports a Back click from there. A host that answers PreviousClick
    // with PreviousPane thus ends on page 0, with Back and Finish off and Next on; without such an
    // answer page 1 stays.
    setPaneNumber(1);
    emit PreviousClick(1);
    d->setEnabled(Cancel, true);
}

QString WizardCtl::OtherCaption() const
{
    return d->cmdOther->text();
}

void WizardCtl::setOtherCaption(const QString &caption)
{
    d->cmdOther->setText(caption);
    emit PropertyChanged(QStringLiteral("OtherCaption"));
}

bool WizardCtl::OtherVisible() const
{
    // isHidden gives the button's own setting. isVisible would also be false while the wizard
    // itself is not on screen, and WriteProperties would then store the wrong value.
    return !d->cmdOther->isHidden();
}

void WizardCtl::setOtherVisible(bool visible)
{
    d->cmdOther->setVisible(visible);
    emit PropertyChanged(QStringLiteral("OtherVisible"));
}

int WizardCtl::OtherWidth() const
{
    return d->otherWidth;
}

void WizardCtl::setOtherWidth(int twips)
{
    d->otherWidth = twips;
    // The width only takes effect through a layout, as the button is placed by hand.
    d->layout();
    emit PropertyChanged(QStringLiteral("OtherWidth"));
}

QString WizardCtl::ProgressInfo() const
{
    return d->lblInfo->text();
}

void WizardCtl::setProgressInfo(const QString &info)
{
    d->lblInfo->setText(info);
}

int WizardCtl::ProgressMax() const
{
    return d->mainProgressBar->max();
}

void WizardCtl::setProgressMax(int value)
{
    d->mainProgressBar->setMax(value);
}

int WizardCtl::ProgressMin() const
{
    return d->mainProgressBar->min();
}

void WizardCtl::setProgressMin(int value)
{
    d->mainProgressBar->setMin(value);
}

int WizardCtl::ProgressValue() const
{
    return d->mainProgressBar->value();
}

void WizardCtl::setProgressValue(int value)
{
    d->mainProgressBar->setValue(value);
}

bool WizardCtl::ProgressVisible() const
{
    return !d->mainProgressBar->isHidden();
}

void WizardCtl::setProgressVisible(bool visible)
{
    // Bar and text belong together and are switched as one, whereas ProgressVisible asks the bar
    // alone.
    d->mainProgressBar->setVisible(visible);
    d->lblInfo->setVisible(visible);
}

OleColor WizardCtl::BackColor() const
{
    return d->backColor;
}

void WizardCtl::setBackColor(OleColor color)
{
    d->backColor = color;
    platform::ui::SetBackColor(this, color);
    // Replaces the white the buttons were built with, the extra button's included.
    for (platform::ui::Button *button : d->buttons())
        button->setBackColor(color);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

QString WizardCtl::PaneName() const
{
    return d->paneName;
}

void WizardCtl::setPaneName(const QString &name)
{
    // Pages already added keep their old object name and are no longer found under the new one, so
    // the name is to be set before addPane.
    d->paneName = name;
    emit PropertyChanged(QStringLiteral("PaneName"));
}

qint16 WizardCtl::Panes() const
{
    return d->panes;
}

void WizardCtl::setPanes(qint16 panes)
{
    // Only the number changes: no page is added, removed or shown, and the buttons keep their
    // states.
    d->panes = panes;
    emit PropertyChanged(QStringLiteral("Panes"));
}

qint16 WizardCtl::PaneNumber() const
{
    return d->paneNumber;
}

void WizardCtl::setPaneNumber(qint16 number)
{
    const QList<QWidget *> pages = d->pages();
    for (QWidget *page : pages) {
        // All pages are checked before anything is switched, so a page without an index leaves the
        // number and the visible page as they were.
        if (platform::ui::ControlIndex(page) < 0) {
            throw platform::Error(343, QStringLiteral("WizardCtl"),
                                  QStringLiteral("Objekt ist kein Datenfeld"));
        }
    }
    d->paneNumber = number;
    for (QWidget *page : pages) {
        const bool current = platform::ui::ControlIndex(page) == number;
        page->setVisible(current);
        // raise() reorders the wizard's children; the loop is not disturbed, because it runs over
        // the list taken at the start.
        if (current)
            page->raise();
    }
    emit PropertyChanged(QStringLiteral("PaneNumber"));
    // Also places pages that became children by name and parent alone, without addPane.
    d->layout();
}

int WizardCtl::Appearance() const
{
    // Back answers for all five buttons, since the setter and ReadProperties give them the same
    // value; border and text colour work alike.
    return d->cmdBack->appearance();
}

void WizardCtl::setAppearance(int appearance)
{
    for (platform::ui::Button *button : d->buttons())
        button->setAppearance(appearance);
    emit PropertyChanged(QStringLiteral("Appearance"));
}

OleColor WizardCtl::BorderColor() const
{
    return d->cmdBack->borderColor();
}

void WizardCtl::setBorderColor(OleColor color)
{
    for (platform::ui::Button *button : d->buttons())
        button->setBorderColor(color);
    emit PropertyChanged(QStringLiteral("BorderColor"));
}

OleColor WizardCtl::ForeColor() const
{
    return d->cmdBack->foreColor();
}

void WizardCtl::setForeColor(OleColor color)
{
    for (platform::ui::Button *button : d->buttons())
        button->setForeColor(color);
    platform::ui::SetForeColor(d->lblInfo, color);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void WizardCtl::WriteProperties(PropertyBag &bag) const
{
    // Names and defaults must match those in ReadProperties. Progress range, value and text are
    // not stored.
    bag.WriteProperty(QStringLiteral("BackColor"), d->backColor, Defaults::BackColor);
    bag.WriteProperty(QStringLiteral("PaneName"), d->paneName, QString::fromLatin1(Defaults::PaneName));
    bag.WriteProperty(QStringLiteral("Panes"), d->panes, qint16(0));
    bag.WriteProperty(QStringLiteral("PaneNumber"), d->paneNumber, qint16(0));
    bag.WriteProperty(QStringLiteral("Appearance"), Appearance(), Defaults::Appearance);
    bag.WriteProperty(QStringLiteral("BorderColor"), BorderColor(), Defaults::BorderColor);
    bag.WriteProperty(QStringLiteral("ForeColor"), ForeColor(), Defaults::ForeColor);
    bag.WriteProperty(QStringLiteral("OtherCaption"), OtherCaption(), QString());
    bag.WriteProperty(QStringLiteral("OtherVisible"), OtherVisible(), false);
    bag.WriteProperty(QStringLiteral("OtherWidth"), d->otherWidth, Defaults::OtherWidth);
}

void WizardCtl::ReadProperties(const PropertyBag &bag)
{
    // The fields and controls are written directly and not through the setters, so loading emits
    // no PropertyChanged.
    d->backColor = bag.ReadProperty(QStringLiteral("BackColor"), Defaults::BackColor).value<OleColor>();
    platform::ui::SetBackColor(this, d->backColor);
    d->paneName = bag.ReadProperty(QStringLiteral("PaneName"), QString::fromLatin1(Defaults::PaneName)).toString();
    d->panes = static_cast<qint16>(bag.ReadProperty(QStringLiteral("Panes"), 0).toInt());
    // Only stored: loading switches no page.
    d->paneNumber = static_cast<qint16>(bag.ReadProperty(QStringLiteral("PaneNumber"), 0).toInt());
    const int appearance = bag.ReadProperty(QStringLiteral("Appearance"), Defaults::Appearance).toInt();
    const auto border = bag.ReadProperty(QStringLiteral("BorderColor"), Defaults::BorderColor).value<OleColor>();
    const auto fore = bag.ReadProperty(QStringLiteral("ForeColor"), Defaults::ForeColor).value<OleColor>();
    for (platform::ui::Button *button : d->buttons()) {
        // The buttons take the wizard's background even if the bag holds none, which ends the
        // white of a new wizard.
        button->setBackColor(d->backColor);
        button->setAppearance(appearance);
        button->setBorderColor(border);
        button->setForeColor(fore);
    }
    platform::ui::SetForeColor(d->lblInfo, fore);
    d->cmdOther->setText(bag.ReadProperty(QStringLiteral("OtherCaption"), QString()).toString());
    d->cmdOther->setVisible(bag.ReadProperty(QStringLiteral("OtherVisible"), false).toBool());
    d->otherWidth = bag.ReadProperty(QStringLiteral("OtherWidth"), Defaults::OtherWidth).toInt();
    d->mainProgressBar->hide();
    // Needed once at the end, because the pane name and the width of the extra button both bear on
    // the layout.
    d->layout();
}

QSize WizardCtl::minimumSizeHint() const
{
    QSize pages(0, 0);
    // Hidden pages count as well, so the least size stays the same when the user turns the page.
    for (QWidget *page : d->pages())
        pages = pages.expandedTo(page->minimumSizeHint());
    // The bar as layout() places it: the buttons from the right edge with their gaps, and the
    // progress bar's margin on the left.
    int bar = 90 + 300;
    for (const platform::ui::Button *button : d->barButtons())
        bar += Private::widthOf(button) + 45;
    // With all buttons at 1185 the bar needs 390 + 4 * 1230 = 5310 twips, 354 pixels at 96 dpi.
    // The 660 twips below the pages are the strip that layout() keeps for the bar.
    return QSize(std::max(pages.width(), TwipsToPixelsX(bar)), pages.height() + TwipsToPixelsY(660));
}

// Only watches and lets the event go on to the page. The test of the parent leaves out a page that
// has since moved to another window but still has the filter.
bool WizardCtl::eventFilter(QObject *watched, QEvent *event)
{
    // A page's content changed its layout: the wizard's least size follows.
    if (event->type() == QEvent::LayoutRequest && watched->parent() == this)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void WizardCtl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No Qt layout manages the children, so each change of size has to place them anew.
    d->layout();
}

} // namespace VyxWizardControls
