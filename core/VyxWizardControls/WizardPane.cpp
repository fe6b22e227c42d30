/*
 * Builds a wizard page that has two looks sharing one title and one description: a header band
 * with a rule below it, or a coloured side panel with larger text beside it. The widgets of both
 * looks exist from construction; showHeader picks the visible set and the labels that receive the
 * texts. Property writes store the value in Private, pass it to the widgets and then emit
 * PropertyChanged, even if the value is the same as before. Layout runs through layoutPane() on a
 * resize, a change of look or a new description in the header look. It also sets the contents
 * margins, so that a layout on the page keeps clear of the band or the panel.
 */
#include "WizardPane.h"

#include "PropertyBag.h"
#include "WizardGeometry_p.h"

#include <Controls.h>
#include <Error.h>
#include <Twips.h>

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace VyxWizardControls {

using platform::ui::OleColor;
using platform::ui::PixelsToTwipsX;
using platform::ui::PixelsToTwipsY;
using platform::ui::TwipsToPixelsX;
using platform::ui::TwipsToPixelsY;
using namespace Internal;

namespace {

namespace Defaults {
constexpr OleColor BackColor = 0x8000000Fu;       // button face
constexpr OleColor HeaderBackColor = 0x80000005u; // window background
// The byte order is 0x00BBGGRR, so 0x800000 is blue 0x80 with green and red 0.
constexpr OleColor SidePanelColor = 0x800000u;    // dark blue
} // namespace Defaults

namespace Design {
// These sizes are twips, 1440 to the inch. At 96 dpi 15 twips make a pixel, so the band is at
// least 60 pixels high, the rule 2 pixels, and the side panel 160 pixels wide, as wide as the
// banner pixmap.
constexpr int HeaderHeight = 900;
constexpr int RuleHeight = 30;
constexpr int SidePanelWidth = 2400;
constexpr int SymbolSize = 480;
constexpr int SymbolLeft = 60;
constexpr int SymbolTop = 3390;
// Before the pane is first shown its width is a placeholder; the header's wrapped description
// is measured at no less than this, so a dialog does not size itself for a band of one word a line.
constexpr int HeaderReferenceWidth = 7200;
} // namespace Design

// The side panel draws the product banner at its top left corner over its colour.
class WelcomePanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, banner());
    }

private:
    static const QPixmap &banner()
    {
        // Drawn at the first paint and then shared by all panels. It must not become a
        // namespace-level object, because a QPixmap needs a running QGuiApplication.
        static const QPixmap picture = [] {
            QPixmap pixmap(160, 38);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient band(0, 0, 160, 0);
            band.setColorAt(0, QColor(255, 255, 255, 90));
            band.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillRect(pixmap.rect(), band);
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(16);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRect(10, 0, 150, 38), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("Vyx Group"));
            return pixmap;
        }();
        return picture;
    }
};

// Paints one symbol on a transparent 32 x 32 pixmap, which is the size of the symbol labels at 96
// dpi (480 twips). A value that matches no case gives a fully transparent picture.
QPixmap drawSymbol(pSymbol symbol)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    switch (symbol) {
    case pStop: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees gives the octagon flat sides at top, bottom, left and
            // right. The first corner is at about (29.9, 21.7), the second at (21.7, 29.9).
            const double angle = (22.5 + 45.0 * i) * M_PI / 180.0;
            octagon << QPointF(16 + 15 * std::cos(angle), 16 + 15 * std::sin(angle));
        }
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(200, 0, 0));
        p.drawPolygon(octagon);
        p.fillRect(QRectF(8, 14, 16, 4), Qt::white);
        break;
    }
    case pInfo: {
        QPainterPath bubble;
        bubble.addEllipse(QRectF(2, 1, 28, 24));
        bubble.moveTo(8, 20);
        bubble.lineTo(5, 31);
        bubble.lineTo(15, 24);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawPath(bubble.simplified());
        // QPainter draws text in the pen's colour, so the pen has to change between the outline
        // and the letter.
        p.setPen(QColor(0, 70, 200));
        p.drawText(QRect(2, 1, 28, 24), Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    case pAchtung: {
        const QPolygonF triangle({QPointF(16, 2), QPointF(31, 29), QPointF(1, 29)});
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(255, 210, 0));
        p.drawPolygon(triangle);
        p.setPen(Qt::black);
        p.drawText(QRect(1, 8, 30, 22), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case pLocked: {
        p.setPen(QPen(QColor(150, 110, 0), 3));
        p.setBrush(Qt::NoBrush);
        // Arc angles count in sixteenths of a degree, so this is the upper half of the ellipse. It
        // ends at y = 10, where the two straight legs go on down to 14; the body drawn afterwards
        // starts at 13 and covers their ends.
        p.drawArc(QRectF(7, 2, 14, 16), 0, 180 * 16);
        p.drawLine(QPointF(7, 10), QPointF(7, 14));
        p.drawLine(QPointF(21, 10), QPointF(21, 14));
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(255, 200, 0));
        p.drawRoundedRect(QRectF(3, 13, 22, 16), 2, 2);
        p.setPen(QPen(QColor(120, 120, 120), 2));
        p.drawLine(QPointF(14, 18), QPointF(14, 25));
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor(0, 70, 200));
        p.drawEllipse(QRectF(21, 20, 10, 10));
        font.setPixelSize(8);
        p.setFont(font);
        p.drawText(QRectF(21, 20, 10, 10), Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    }
    return pixmap;
}

} // namespace

// Holds the property values and the widgets of both looks. The widgets belong to Qt's parent tree,
// so nothing here deletes them.
class WizardPane::Private
{
public:
    // The pane's d is not set while this runs, so no call made here may reach a WizardPane method
    // that uses d.
    explicit Private(WizardPane *pane)
        : q(pane)
        , picHeader(new QWidget(pane))
        , lblHeaderTitle(new QLabel(picHeader))
        , lblHeaderInfo(new QLabel(picHeader))
        , imgHeaderLogo(new QLabel(picHeader))
        , fraLine(new QFrame(pane))
        , picWelcome(new WelcomePanel(pane))
        , imgWelcome(new QLabel(picWelcome))
        , lblWelcomeTitle(new QLabel(pane))
        , lblWelcomeDescription(new QLabel(pane))
    {
        picHeader->setObjectName(QStringLiteral("picHeader"));
        lblHeaderTitle->setObjectName(QStringLiteral("lblHeaderTitle"));
        lblHeaderInfo->setObjectName(QStringLiteral("lblHeaderInfo"));
        imgHeaderLogo->setObjectName(QStringLiteral("imgHeaderLogo"));
        fraLine->setObjectName(QStringLiteral("fraLine"));
        picWelcome->setObjectName(QStringLiteral("picWelcome"));
        imgWelcome->setObjectName(QStringLiteral("imgWelcome"));
        lblWelcomeTitle->setObjectName(QStringLiteral("lblWelcomeTitle"));
        lblWelcomeDescription->setObjectName(QStringLiteral("lblWelcomeDescription"));

        QFont bold = lblHeaderTitle->font();
        bold.setBold(true);
        lblHeaderTitle->setFont(bold);
        QFont large = lblWelcomeTitle->font();
        large.setBold(true);
        large.setPointSizeF(large.pointSizeF() * 1.2);
        lblWelcomeTitle->setFont(large);
        for (QLabel *label : {lblHeaderInfo, lblWelcomeTitle, lblWelcomeDescription}) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        lblHeaderTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A header picture of any size is stretched to the square that layoutHeader() gives it,
        // while the side panel's picture keeps its own size.
        imgHeaderLogo->setScaledContents(true);
        fraLine->setFrameShape(QFrame::HLine);
        fraLine->setFrameShadow(QFrame::Sunken);

        for (int i = 0; i < 4; ++i) {
            auto *symbol = new QLabel(picWelcome);
            symbol->setObjectName(QStringLiteral("imgWelcomeSymbol(%1)").arg(i));
            // The array index is also the pSymbol value, and ShowWelcomeSymbol() relies on that
            // when it picks a label.
            symbol->setPixmap(SymbolPicture(static_cast<pSymbol>(i)));
            symbol->setAlignment(Qt::AlignCenter);
            symbol->hide();
            imgWelcomeSymbol[i] = symbol;
        }
        // The design places of the symbols; the side-panel layout moves them onto the first.
        const int designLeft[4] = {60, 630, 1230, 1770};
        const int designTop[4] = {3390, 3420, 3390, 3390};
        for (int i = 0; i < 4; ++i) {
            imgWelcomeSymbol[i]->setGeometry(
                pixels(designLeft[i], designTop[i], Design::SymbolSize, Design::SymbolSize));
        }

        platform::ui::SetBackColor(picHeader, Defaults::HeaderBackColor);
        platform::ui::SetBackColor(picWelcome, Defaults::SidePanelColor);
        platform::ui::SetBackColor(q, backColor);
        applyForeColor();
    }

    // Colours the labels of both looks, so a later change of look needs no recolouring.
    void applyForeColor()
    {
        for (QLabel *label : {lblHeaderTitle, lblHeaderInfo, lblWelcomeTitle, lblWelcomeDescription})
            platform::ui::SetForeColor(label, foreColor);
    }

    // Brings the widgets in line with showHeader, title and description, which must be set
    // beforehand. The texts go in before layoutPane() because the band's height is measured from
    // the description label.
    void applyLook()
    {
        picHeader->setVisible(showHeader);
        fraLine->setVisible(showHeader);
        picWelcome->setVisible(!showHeader);
        lblWelcomeTitle->setVisible(!showHeader);
        lblWelcomeDescription->setVisible(!showHeader);
        titleLabel()->setText(title);
        descriptionLabel()->setText(description);
        layoutPane();
    }

    QLabel *titleLabel() const { return showHeader ? lblHeaderTitle : lblWelcomeTitle; }
    QLabel *descriptionLabel() const
    {
        return showHeader ? lblHeaderInfo : lblWelcomeDescription;
    }

    // Places in twips, as the pane has always been laid out.
    void layoutPane()
    {
        const int w = PixelsToTwipsX(q->width());
        const int h = PixelsToTwipsY(q->height());
        const int header = headerHeight();
        // The header's height is computed in both looks, but the side panel starts below it only
        // when the band is shown.
        const int bandHeight = showHeader ? header : 0;
        // The band gets its geometry before layoutHeader(), which reads the band's width and
        // height back. The same holds for picWelcome and layoutSidePanel() below.
        picHeader->setGeometry(pixels(0, 0, w, header));
        layoutHeader();
        picWelcome->setGeometry(pixels(0, bandHeight, Design::SidePanelWidth, h - bandHeight));
        layoutSidePanel();

        // The rule runs 30 twips past both edges, so its ends lie outside the pane and are not
        // seen.
        fraLine->setGeometry(pixels(-30, header, w + 60, Design::RuleHeight));
        // The text starts at 2700, which is 300 right of the side panel, and ends at 2700 + w -
        // 2910 = w - 210. In a pane too small for it, pixels() turns the negative size into 0.
        const int titleWidth = w - 2910;
        lblWelcomeTitle->setGeometry(pixels(2700, 300, titleWidth, 465));
        lblWelcomeDescription->setGeometry(pixels(2700, 300 + 540, titleWidth, h - 840 - 120));

        // A layout set on the pane works inside these margins. At 96 dpi a 900 twip band plus its
        // rule gives 62 pixels at the top; the side panel gives 160 at the left.
        q->setContentsMargins(showHeader ? QMargins(0, TwipsToPixelsY(header + Design::RuleHeight), 0, 0)
                                         : QMargins(TwipsToPixelsX(Design::SidePanelWidth), 0, 0, 0));
    }

    // The band's heights held two lines of description in the old dialog font; a larger
    // font gets them in proportion. Widths stay as designed.
    double textScale() const { return std::max(1.0, q->fontMetrics().height() / 13.0); }
    // Returns twips: the larger of the scaled design height and what the description needs. At 96
    // dpi with a 13 pixel font, a description 39 pixels high needs 330 + 585 + 60 = 975, which
    // beats 900; one of 26 pixels needs 780, so 900 stays.
    int headerHeight() const
    {
        // Room for the whole description as it wraps at the band's width.
        const int paneWidth = q->isVisible() ? PixelsToTwipsX(q->width())
                                             : std::max(PixelsToTwipsX(q->width()), Design::HeaderReferenceWidth);
        // The deduction must equal the one for lblHeaderInfo in layoutHeader(), or the text would
        // be measured at another width than it is shown at. With the reference width it gives 7200
        // - 1020 = 6180 twips, 412 pixels at 96 dpi.
        const int infoWidth = TwipsToPixelsX(paneWidth - 900 - 120);
        // A pane narrower than the deduction has no width to wrap in, so the text counts as 0
        // high.
        const int infoHeight = infoWidth > 0 ? lblHeaderInfo->heightForWidth(infoWidth) : 0;
        const int needed = static_cast<int>(330 * textScale()) + PixelsToTwipsY(infoHeight) + 60;
        return std::max(static_cast<int>(Design::HeaderHeight * textScale()), needed);
    }

    void layoutHeader()
    {
        const double k = textScale();
        const int band = PixelsToTwipsX(picHeader->width());
        // Tops and text heights grow with the font, but horizontal places do not. The logo starts
        // at band - 660, while title and description both end at band - 780, so 120 twips stay
        // free between them.
        imgHeaderLogo->setGeometry(pixels(band - 660, static_cast<int>(210 * k), 480, 480));
        lblHeaderTitle->setGeometry(pixels(120, static_cast<int>(60 * k), band - 900, static_cast<int>(255 * k)));
        const int infoTop = static_cast<int>(330 * k);
        // The description takes what is left of the band below its top, so the extra height from
        // headerHeight() goes to it: 975 - 330 = 645.
        lblHeaderInfo->setGeometry(pixels(240, infoTop, band - 900 - 120,
                                          std::max(static_cast<int>(525 * k),
                                                   PixelsToTwipsY(picHeader->height()) - infoTop)));
    }

    // Stacks the symbols on one spot and centres the picture, so picWelcome and imgWelcome must
    // already have their sizes.
    void layoutSidePanel()
    {
        const QPoint first = imgWelcomeSymbol[0]->pos();
        for (int i = 1; i < 4; ++i)
            imgWelcomeSymbol[i]->move(first);
        const int panel = PixelsToTwipsX(picWelcome->width());
        const int picture = PixelsToTwipsX(imgWelcome->width());
        // At 96 dpi a picture 100 pixels wide is 1500 twips, so its left is (2400 - 1500) / 2 =
        // 450, or 30 pixels. A picture wider than the panel gets a negative left and is cut off
        // equally on both sides.
        imgWelcome->move(TwipsToPixelsX((panel - picture) / 2), TwipsToPixelsY(570));
    }

    // Members are initialised in this order, so picHeader and picWelcome must stay ahead of the
    // labels that take them as parent.
    WizardPane *q;
    QWidget *picHeader;
    QLabel *lblHeaderTitle;
    QLabel *lblHeaderInfo;
    QLabel *imgHeaderLogo;
    QFrame *fraLine;
    QWidget *picWelcome;
    QLabel *imgWelcome;
    QLabel *imgWelcomeSymbol[4] = {};
    QLabel *lblWelcomeTitle;
    QLabel *lblWelcomeDescription;

    OleColor backColor = Defaults::BackColor;
    OleColor foreColor = 0;
    OleColor headerBackColor = Defaults::HeaderBackColor;
    // One title and one description serve both looks. The label of the hidden look may hold an
    // older text until applyLook() runs.
    QString title;
    QString description;
    bool showHeader = false;
    qint16 paneNumber = 0;
    QPixmap welcomePicture;
    QPixmap headerPicture;
};

WizardPane::WizardPane(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    // Without this call the widgets of both looks would show together, as nothing has hidden
    // either set yet.
    d->applyLook();
}

// Defined here because the unique_ptr can delete Private only where that class is complete.
WizardPane::~WizardPane() = default;

OleColor WizardPane::BackColor() const
{
    return d->backColor;
}

void WizardPane::setBackColor(OleColor color)
{
    d->backColor = color;
    platform::ui::SetBackColor(this, color);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void WizardPane::ShowWelcomeSymbol(int nType)
{
    // The check comes before the array access, so a bad number throws and shows nothing. The
    // symbols are children of the side panel and can be seen only while it is shown.
    if (nType < pStop || nType > pLocked) {
        throw platform::Error(340, QStringLiteral("WizardPane"),
                              QStringLiteral("Steuerelementfeld-Element %1 existiert nicht").arg(nType));
    }
    d->imgWelcomeSymbol[nType]->show();
}

OleColor WizardPane::ForeColor() const
{
    return d->foreColor;
}

void WizardPane::setForeColor(OleColor color)
{
    d->foreColor = color;
    d->applyForeColor();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

QString WizardPane::HeaderTitle() const
{
    return d->title;
}

void WizardPane::setHeaderTitle(const QString &title)
{
    d->title = title;
    // Only the label of the current look is written; the other one gets the title when
    // setShowHeader() switches to it.
    d->titleLabel()->setText(title);
    emit PropertyChanged(QStringLiteral("HeaderTitle"));
}

QString WizardPane::HeaderDescription() const
{
    return d->description;
}

void WizardPane::setHeaderDescription(const QString &description)
{
    d->description = description;
    // The label must hold the new text before the layout runs, because headerHeight() measures the
    // label and not the stored string.
    d->descriptionLabel()->setText(description);
    if (d->showHeader)
        d->layoutPane(); // the band grows with a longer description
    emit PropertyChanged(QStringLiteral("HeaderDescription"));
}

bool WizardPane::ShowHeader() const
{
    return d->showHeader;
}

void WizardPane::setShowHeader(bool show)
{
    d->showHeader = show;
    d->applyLook();
    emit PropertyChanged(QStringLiteral("ShowHeader"));
}

QPixmap WizardPane::WelcomePicture() const
{
    return d->welcomePicture;
}

void WizardPane::setWelcomePicture(const QPixmap &picture)
{
    d->welcomePicture = picture;
    d->imgWelcome->setPixmap(picture);
    // The label takes the picture's size, or 0 x 0 without a picture, and only then can
    // layoutSidePanel() centre it.
    d->imgWelcome->resize(picture.isNull() ? QSize(0, 0) : picture.size());
    d->layoutSidePanel();
    emit PropertyChanged(QStringLiteral("WelcomePicture"));
}

QPixmap WizardPane::HeaderPicture() const
{
    return d->headerPicture;
}

void WizardPane::setHeaderPicture(const QPixmap &picture)
{
    d->headerPicture = picture;
    d->imgHeaderLogo->setPixmap(picture);
    emit PropertyChanged(QStringLiteral("HeaderPicture"));
}

WId WizardPane::hWnd()
{
    // winId() makes Qt create a native window for the pane if it has none yet.
    return winId();
}

qint16 WizardPane::PaneNumber() const
{
    return d->paneNumber;
}

void WizardPane::setPaneNumber(qint16 number)
{
    // The number is only stored and announced; nothing here shows or hides the pane.
    d->paneNumber = number;
    emit PropertyChanged(QStringLiteral("PaneNumber"));
}

OleColor WizardPane::HeaderBackColor() const
{
    return d->headerBackColor;
}

// One colour serves the header band and the side panel, so a write also replaces the dark blue the
// panel starts with.
void WizardPane::setHeaderBackColor(OleColor color)
{
    d->headerBackColor = color;
    platform::ui::SetBackColor(d->picHeader, color);
    platform::ui::SetBackColor(d->picWelcome, color);
    emit PropertyChanged(QStringLiteral("HeaderBackColor"));
}

void WizardPane::WriteProperties(PropertyBag &bag) const
{
    // A missing picture is passed as an invalid QVariant so that it equals the default below. A
    // QVariant holding a null QPixmap would be valid and would not match.
    auto picture = [](const QPixmap &p) { return p.isNull() ? QVariant() : QVariant(p); };
    // The defaults given here must match those in ReadProperties(); otherwise a value left out as
    // default would load as a different one.
    bag.WriteProperty(QStringLiteral("BackColor"), d->backColor, Defaults::BackColor);
    bag.WriteProperty(QStringLiteral("ForeColor"), d->foreColor, OleColor(0));
    bag.WriteProperty(QStringLiteral("HeaderTitle"), d->title, QString());
    bag.WriteProperty(QStringLiteral("HeaderDescription"), d->description, QString());
    bag.WriteProperty(QStringLiteral("ShowHeader"), d->showHeader, false);
    bag.WriteProperty(QStringLiteral("WelcomePicture"), picture(d->welcomePicture), QVariant());
    bag.WriteProperty(QStringLiteral("HeaderPicture"), picture(d->headerPicture), QVariant());
    bag.WriteProperty(QStringLiteral("PaneNumber"), d->paneNumber, qint16(0));
    bag.WriteProperty(QStringLiteral("HeaderBackColor"), d->headerBackColor,
                      Defaults::HeaderBackColor);
}

// Fills the fields directly and not through the setters, so loading emits no PropertyChanged. A
// property absent from the bag goes back to its default.
void WizardPane::ReadProperties(const PropertyBag &bag)
{
    d->backColor = bag.ReadProperty(QStringLiteral("BackColor"), Defaults::BackColor).value<OleColor>();
    platform::ui::SetBackColor(this, d->backColor);
    d->foreColor = bag.ReadProperty(QStringLiteral("ForeColor"), OleColor(0)).value<OleColor>();
    d->applyForeColor();
    d->headerBackColor = bag.ReadProperty(QStringLiteral("HeaderBackColor"), Defaults::HeaderBackColor)
                             .value<OleColor>();
    platform::ui::SetBackColor(d->picHeader, d->headerBackColor);
    platform::ui::SetBackColor(d->picWelcome, d->headerBackColor);
    d->title = bag.ReadProperty(QStringLiteral("HeaderTitle"), QString()).toString();
    d->description = bag.ReadProperty(QStringLiteral("HeaderDescription"), QString()).toString();
    d->showHeader = bag.ReadProperty(QStringLiteral("ShowHeader"), false).toBool();
    // Title, description and showHeader are all read by now, so one call sets the look, the texts
    // and the layout.
    d->applyLook();
    d->welcomePicture = bag.ReadProperty(QStringLiteral("WelcomePicture"), QVariant()).value<QPixmap>();
    d->imgWelcome->setPixmap(d->welcomePicture);
    d->imgWelcome->resize(d->welcomePicture.isNull() ? QSize(0, 0) : d->welcomePicture.size());
    d->headerPicture = bag.ReadProperty(QStringLiteral("HeaderPicture"), QVariant()).value<QPixmap>();
    d->imgHeaderLogo->setPixmap(d->headerPicture);
    d->paneNumber = static_cast<qint16>(bag.ReadProperty(QStringLiteral("PaneNumber"), qint16(0)).toInt());
    // applyLook() centred the picture label at its earlier size, so it is centred again now that
    // the loaded picture has set a new one.
    d->layoutSidePanel();
}

QPixmap WizardPane::SymbolPicture(pSymbol symbol)
{
    return drawSymbol(symbol);
}

void WizardPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout is done before Resize goes out, so a listener finds the margins already set for
    // the new size.
    d->layoutPane();
    emit Resize();
}

} // namespace VyxWizardControls
