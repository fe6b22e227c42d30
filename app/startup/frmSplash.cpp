/*
 * Draws the borderless start-up window in code: the constructor fixes its size and lays three
 * transparent labels over it, and paintEvent paints the picture, the brand and a dividing line
 * beneath them. Callers change just the texts, the current step through ShowStatus and the product
 * name through setTitle.
 */
#include "frmSplash.h"

#include "StartupSupport.h"

#include <Twips.h>

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

QLabel *label(QWidget *parent, const char *name, QRect twips)
{
    auto *lbl = new QLabel(parent);
    lbl->setObjectName(QString::fromLatin1(name));
    // At 96 dpi a pixel is 15 twips, so the status label's width of 7515 twips becomes 501 pixels.
    lbl->setGeometry(QRect(platform::ui::TwipsToPixels(twips.topLeft()), platform::ui::TwipsToPixels(twips.size())));
    lbl->setAttribute(Qt::WA_TranslucentBackground);
    return lbl;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing does not destroy the window; a pointer to it stays valid until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(platform::ui::TwipsToPixels(QSize(7800, 4800)));

    m_lblStatus = label(this, "lblStatus", QRect(120, 3360, 7515, 255));
    m_lblStatus->setStyleSheet(QStringLiteral("color: white;"));
    m_lblTitle = label(this, "lblTitle", QRect(180, 3750, 6375, 375));
    m_lblTitle->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    m_lblTitle->setStyleSheet(QStringLiteral("color: white;"));
    m_lblDescription = label(this, "lblDescription", QRect(720, 4110, 5055, 555));
    m_lblDescription->setFont(QFont(QStringLiteral("Arial"), 9));
    m_lblDescription->setWordWrap(true);
    m_lblDescription->setStyleSheet(QStringLiteral("color: #dce6f5;"));
    m_lblDescription->setText(QStringLiteral("Kasse und Warenwirtschaft für den Einzelhandel in Deutschland und "
                                             "Österreich."));

    // Centring needs the final size, so it follows setFixedSize.
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmSplash::~frmSplash() = default;

void frmSplash::ShowStatus(const QString &text)
{
    m_lblStatus->setText(text);
    // Paints the new text although control has not returned to the event loop. Other queued events
    // are dispatched here too, so slots can run inside this call.
    QCoreApplication::processEvents();
}

void frmSplash::setTitle(const QString &title)
{
    m_lblTitle->setText(title);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    // The picture: a deep blue field with a lighter band behind the texts.
    QPainter painter(this);
    QLinearGradient field(0, 0, 0, height());
    field.setColorAt(0, QColor(0x1d, 0x3f, 0x72));
    field.setColorAt(1, QColor(0x0b, 0x1c, 0x38));
    painter.fillRect(rect(), field);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 28));
    // Both radii come from the height, which keeps the shape a circle at any window proportion.
    painter.drawEllipse(QPointF(width() * 0.78, height() * 0.28), height() * 0.42, height() * 0.42);
    painter.setBrush(QColor(255, 255, 255, 18));
    painter.drawEllipse(QPointF(width() * 0.62, height() * 0.12), height() * 0.22, height() * 0.22);
    painter.setPen(QColor(255, 255, 255));
    QFont brand(QStringLiteral("Arial"), 28, QFont::Bold);
    painter.setFont(brand);
    painter.drawText(QRect(24, 40, width() - 48, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessaro"));
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    painter.drawText(QRect(26, 96, width() - 48, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vyx Group®"));
    painter.fillRect(QRect(0, int(height() * 0.66), width(), 1), QColor(255, 255, 255, 90));
}
