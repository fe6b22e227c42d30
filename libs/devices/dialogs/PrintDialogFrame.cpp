/*
 * Builds a fixed-size modal dialog that asks one question through a row of buttons, and draws its
 * icons in code. The constructor sets up the window, addChoice fills m_buttons, and a click stores
 * that button's answer and accepts the dialog. The order of m_buttons carries meaning: it gives
 * the tab order and the left-to-right shift when captions need room, and its first entry is where
 * the pointer goes. Add the choices before SetApplication, since colours reach only the buttons
 * present at that moment.
 */
#include "PrintDialogFrame.h"

#include <Button.h>
#include <CColor.h>
#include <KeyPreview.h>
#include <SystemSeam.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QEvent>
#include <QFont>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <exception>
#include <functional>

Q_LOGGING_CATEGORY(lcPrintDialog, "vyx.devices.printdialog")

namespace VyxOposDllExt {

namespace {

constexpr int F4 = 115;

// One colour step on its own: a failure leaves that part as it was.
void passOver(const std::function<void()> &step)
{
    // Only exceptions derived from std::exception are caught; others pass on to the caller.
    try {
        step();
    } catch (const std::exception &e) {
        qCWarning(lcPrintDialog) << "colour not applied:" << e.what();
    }
}

} // namespace

PrintDialogFrame::PrintDialogFrame(const QString &caption, QSize formTwips, QSize paneTwips, const QString &title,
                                   const QString &description)
{
    setWindowTitle(caption);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(title);
    m_pane->setHeaderDescription(description);
    m_pane->setHeaderPicture(Internal::HeaderPicture());
    m_pane->setForeColor(0);
    // The pane takes no focus itself, which leaves the keyboard to the choices.
    m_pane->setFocusPolicy(Qt::NoFocus);
    m_pane->setGeometry(QRect(QPoint(0, 0), platform::ui::TwipsToPixels(paneTwips)));
    setFixedSize(platform::ui::TwipsToPixels(formTwips));
    platform::ui::PrepareModalDialog(this, nullptr);
    // Cleared after PrepareModalDialog, so these hints stay off whatever flags it sets. Without a
    // close button the user leaves through one of the choices.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    auto *preview = new platform::ui::KeyPreview(this);
    connect(preview, &platform::ui::KeyPreview::KeyUp, this, &PrintDialogFrame::keyUp);
}

PrintDialogFrame::~PrintDialogFrame() = default;

platform::ui::Button *PrintDialogFrame::addChoice(const char *name, const QString &caption, Geometry geometry,
                                                  Role role, PrinterDialogResult answer, const QIcon &icon,
                                                  bool tabStop, int pictureOffsetPixels)
{
    auto *button = new platform::ui::Button(caption, m_pane);
    button->setObjectName(QString::fromLatin1(name));
    button->setLeftTwips(geometry.left);
    button->setTopTwips(geometry.top);
    button->setWidthTwips(geometry.width);
    button->setHeightTwips(geometry.height);
    // Starting colours, kept when no application colours arrive; SetColor later replaces the back
    // and border colours but not the BackOver one.
    button->setBackColor(16777215);
    button->setBackOver(16777215);
    button->setBorderColor(7617536);
    button->setAppearance(2);
    button->setBold(true);
    button->setPicture(icon, pictureOffsetPixels);
    button->setShowFocus(pictureOffsetPixels == 0);
    button->setDefault(role == Role::Default);
    // QDialog makes its push buttons auto-default, so a focused one would take over Enter.
    // Switching that off for the others keeps Enter with the Default choice.
    button->setAutoDefault(role == Role::Default);
    button->setCancel(role == Role::Cancel);
    // ClickFocus takes the button out of the Tab chain while a mouse click can still focus it.
    if (!tabStop)
        button->setFocusPolicy(Qt::ClickFocus);
    // The answer is captured by value, so each button keeps its own after this call returns.
    connect(button, &QPushButton::clicked, this, [this, answer] { choose(answer); });
    if (!m_buttons.isEmpty())
        setTabOrder(m_buttons.last(), button);
    m_buttons.append(button);
    if (role == Role::Default)
        button->setFocus();
    return button;
}

// Null is allowed and leaves F4 without effect.
void PrintDialogFrame::setF4Button(platform::ui::Button *button)
{
    m_f4Button = button;
}

void PrintDialogFrame::SetApplication(CApplication *application)
{
    m_application = application;
    SetColor();
}

CApplication *PrintDialogFrame::Application() const
{
    return m_application;
}

void PrintDialogFrame::SetColor()
{
    // With no application or no colour object the dialog keeps the colours it has; an earlier
    // scheme is not reset.
    const std::shared_ptr<VyxUtils::CColor> color = m_application ? m_application->Color() : nullptr;
    if (!color)
        return;
    // The colour is read inside the step as well, so a getter that throws costs just this one
    // part.
    passOver([&] { m_pane->setHeaderBackColor(color->TitleBackColor()); });
    passOver([&] { m_pane->setForeColor(color->ForeColor()); });
    passOver([&] { m_pane->setBackColor(color->PanelBackColor()); });
    for (platform::ui::Button *button : std::as_const(m_buttons)) {
        passOver([&] { button->setBackColor(color->PanelBackColor()); });
        passOver([&] { button->setBorderColor(color->TitleBackColor()); });
        passOver([&] { button->setForeColor(color->ButtonForeColor()); });
    }
}

void PrintDialogFrame::choose(PrinterDialogResult answer)
{
    // Stored before accept() so that the answer is in place when the dialog's result is handled.
    storeAnswer(answer);
    accept();
}

void PrintDialogFrame::keyUp(int &keyCode, int &shift)
{
    if (keyCode != F4 || !m_f4Button)
        return;
    // Goes through click() so that F4 takes the same path as the mouse, and a disabled button
    // stays without effect.
    m_f4Button->click();
    // Both arguments are references, so the zeros tell the sender that the key is used up.
    keyCode = 0;
    shift = 0;
}

void PrintDialogFrame::showEvent(QShowEvent *event)
{
    // Fitted at show time, when the choices have been added, and before the base class handles the
    // event.
    fitChoices();
    QDialog::showEvent(event);
}

// The choices stand in one row, each as wide as the design says. A caption that does not fit
// at the font in use widens every choice to the widest caption's need, the gaps kept, and the
// window with them, so that each caption shows whole.
void PrintDialogFrame::fitChoices()
{
    if (m_buttons.isEmpty())
        return;
    int need = 0;
    for (const platform::ui::Button *button : std::as_const(m_buttons))
        need = std::max(need, button->sizeHint().width());
    // The first button's width stands for the whole row, so the choices must share one width. Once
    // widened, a repeated show finds nothing left to grow.
    const int grow = need - m_buttons.first()->width();
    if (grow <= 0)
        return;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        platform::ui::Button *button = m_buttons[i];
        // Each button moves by the growth of those before it. With need 130 and width 100, grow is
        // 30: three buttons shift by 0, 30 and 60, and pane and window gain 90.
        button->setGeometry(button->x() + int(i) * grow, button->y(), button->width() + grow, button->height());
    }
    const int wider = int(m_buttons.size()) * grow;
    m_pane->resize(m_pane->width() + wider, m_pane->height());
    setFixedSize(width() + wider, height());
}

void PrintDialogFrame::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation, hence the second test. The
    // pointer moves on every activation, not just the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        placePointer();
}

// The pointer onto the middle of cmdBON, where the window system lets a program move it.
void PrintDialogFrame::placePointer()
{
    try {
        // Paints at once instead of waiting for the event loop, so the dialog is drawn before the
        // pointer jumps.
        repaint();
        if (!m_buttons.isEmpty())
            platform::ui::SetMousePos(0, platform::ui::CentreOf(m_buttons.first()).x(),
                                      platform::ui::CentreOf(m_buttons.first()).y());
    } catch (const std::exception &e) {
        // A failed move is only logged; the dialog works without it.
        qCWarning(lcPrintDialog) << "pointer not placed:" << e.what();
    }
}

namespace Internal {

namespace {

using Draw = std::function<void(QPainter &)>;

QPixmap picture(int size, const Draw &draw)
{
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawings use a 32 by 32 grid whatever the pixel size. At size 48 the factor is 1.5, which
    // also turns the 1.5 pen into 2.25 pixels.
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    draw(painter);
    return pixmap;
}

QIcon icon(const Draw &draw)
{
    QIcon result;
    // Each size is drawn afresh rather than scaled from one bitmap, which keeps the lines sharp.
    for (int size : {24, 32, 48})
        result.addPixmap(picture(size, draw));
    return result;
}

// A receipt roll: a narrow strip with a torn lower edge and text lines.
void drawReceipt(QPainter &p)
{
    QPainterPath strip;
    strip.moveTo(9, 3);
    strip.lineTo(23, 3);
    strip.lineTo(23, 27);
    // Walks the lower edge from right to left, alternating between 29 and 27: x = 23 gives (22,
    // 29), x = 21 gives (20, 27), down to (10, 29) for x = 11.
    for (int x = 23; x > 9; x -= 2)
        strip.lineTo(x - 1, x % 4 == 3 ? 29 : 27);
    strip.lineTo(9, 27);
    strip.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(strip);
    // Lines at 8, 12, 16 and 20; the last one ends at 17 instead of 20.
    for (int y = 8; y <= 20; y += 4)
        p.drawLine(12, y, y == 20 ? 17 : 20, y);
}

} // namespace

QIcon ReceiptIcon()
{
    return icon(drawReceipt);
}

QIcon FormIcon()
{
    return icon([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 18, 25));
        for (int y = 8; y <= 22; y += 3)
            p.drawLine(10, y, 22, y);
    });
}

QIcon DigitalIcon()
{
    return icon([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(9, 2, 14, 28), 2, 2);
        p.drawLine(QPointF(14, 26), QPointF(18, 26));
        // The pen changes after the outline is drawn, so only the tick is green.
        p.setPen(QPen(QColor(0, 120, 60), 2));
        p.drawLine(QPointF(12, 14), QPointF(15, 17));
        p.drawLine(QPointF(15, 17), QPointF(21, 10));
    });
}

QIcon NoPrintIcon()
{
    return icon([](QPainter &p) {
        // The receipt comes first so that the red cross lies on top of it.
        drawReceipt(p);
        p.setPen(QPen(QColor(190, 30, 30), 3));
        p.drawLine(5, 5, 27, 27);
        p.drawLine(27, 5, 5, 27);
    });
}

QPixmap HeaderPicture()
{
    // Painting order makes the overlap: the grey body covers the foot of the upper sheet, and the
    // lower sheet covers part of the body.
    return picture(32, [](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 9));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(3, 11, 26, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 18, 14, 11));
    });
}

} // namespace Internal

} // namespace VyxOposDllExt
