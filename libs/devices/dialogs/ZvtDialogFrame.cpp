/*
 * Builds the window that the card terminal dialogs have in common and turns a terminal command's
 * reports into what the cashier sees. A derived dialog adds widgets through addButton() and
 * addLabel(); SetApplication() then colours them, runs setUp() and connects to the terminal
 * object's signals. startCommand() has to come before each command, because m_reported and
 * m_refusal collect that command's status informations and approvedReport() judges by them.
 * succeed() and fail() show the outcome, wait and end in finish().
 */
#include "ZvtDialogFrame.h"

#include "CTerminal.h"
#include "DevicePause.h"
#include "mdlGlobal.h"

#include <Button.h>
#include <CColor.h>
#include <OleColor.h>
#include <Twips.h>
#include <VyxZVTBaseConstants.h>
#include <Windows.h>
#include <WizardPane.h>
#include <cIngI3500.h>
#include <cStatusInfo.h>

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>

#include <functional>

Q_LOGGING_CATEGORY(lcZvtDialog, "vyx.devices.zvtdialog")

namespace VyxOposDllExt {

namespace {

// Runs one step on its own: a std::exception is logged under the step's name and the caller goes
// on with the next step. What the step did before it threw stays done.
void passOver(const char *step, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        qCWarning(lcZvtDialog) << step << "skipped:" << e.what();
    }
}

// Converts position and size separately, so equal twips sizes give equal pixel sizes wherever they
// lie. At 15 twips per pixel (96 dpi) the symbols' 240, 1110, 480, 480 becomes 16, 74, 32, 32.
QRect pixels(QRect twips)
{
    return QRect(platform::ui::TwipsToPixels(twips.topLeft()), platform::ui::TwipsToPixels(twips.size()));
}

// The success symbol: a green check mark in a circle.
QPixmap okPicture()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 140, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 10.5)}));
    return pixmap;
}

// The symbols share one place and start hidden, so whoever shows one has to hide the others.
QLabel *symbol(QWidget *parent, const char *name, const QPixmap &picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture);
    label->setGeometry(pixels(QRect(240, 1110, 480, 480)));
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

QColor qcolor(platform::ui::OleColor color)
{
    return platform::ui::ColorFromOle(color);
}

} // namespace

ZvtDialogFrame::ZvtDialogFrame(const char *name, QSize formTwips, const QString &title, const QString &description)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("ZVT Schnittstelle"));
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(title);
    m_pane->setHeaderDescription(description);
    m_pane->setHeaderPicture(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    m_pane->setFocusPolicy(Qt::NoFocus);
    m_pane->setGeometry(QRect(QPoint(0, 0), platform::ui::TwipsToPixels(formTwips)));
    setFixedSize(platform::ui::TwipsToPixels(formTwips));
    platform::ui::PrepareModalDialog(this, nullptr);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);

    m_imgInfo = symbol(m_pane, "imgInfo", VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    m_imgCancel = symbol(m_pane, "imgCancel", VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pStop));
    m_imgOK = symbol(m_pane, "imgOK", okPicture());
    m_info = addLabel("lblInfo", QString(), QRect(900, 1110, 4425, 915), 8.25, Qt::AlignCenter);
    m_info->setWordWrap(true);

    mainTimer.setObjectName(QStringLiteral("mainTimer"));
    mainTimer.setInterval(Internal::StartDelay());
    // The timer is only prepared here. Once started it ticks again after each interval until it is
    // stopped, at the latest by finish().
    mainTimer.setSingleShot(false);
}

ZvtDialogFrame::~ZvtDialogFrame() = default;

platform::ui::Button *ZvtDialogFrame::addButton(const char *name, const QString &caption, QRect twips)
{
    auto *button = new platform::ui::Button(caption, m_pane);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(pixels(twips));
    // SetApplication() colours and enables the buttons in this list, so a button has to be added
    // before that call to get both.
    m_buttons << button;
    return button;
}

QLabel *ZvtDialogFrame::addLabel(const char *name, const QString &text, QRect twips, double pointSize,
                                 Qt::Alignment alignment)
{
    auto *label = new QLabel(text, m_pane);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(pixels(twips));
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(alignment);
    m_labels << label;
    return label;
}

void ZvtDialogFrame::addSeparator(int y)
{
    auto *line = new QFrame(m_pane);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // width() is in pixels while pixels() expects twips, hence the conversion there and back. The
    // dialog's fixed size must be set before.
    line->setGeometry(pixels(QRect(0, y, platform::ui::PixelsToTwipsX(width()), 30)));
}

// Each call connects again without dropping earlier connections, so one call per dialog keeps
// every report handled once. The application is kept as a plain pointer and not owned.
void ZvtDialogFrame::SetApplication(CApplication *application)
{
    m_application = application;
    passOver("colours", [this] { colour(); });
    passOver("buttons", [this] {
        for (platform::ui::Button *button : std::as_const(m_buttons))
            button->setEnabled(true);
    });
    passOver("symbol", [this] { m_imgInfo->show(); });
    // Runs after the buttons were enabled, so what setUp() disables stays disabled. The terminal
    // is attached only in the next step: on the first call zvt() is still null in here.
    passOver("dialog", [this] { setUp(); });
    passOver("terminal", [this] {
        CTerminal *t = terminal();
        if (!t)
            return;
        m_zvt = t->ZVTObject();
        connect(m_zvt, &VyxZVTBase::cIngI3500::TerminalZwischenStatus, this, &ZvtDialogFrame::onStatus);
        connect(m_zvt, &VyxZVTBase::cIngI3500::TerminalStatusInfo, this, &ZvtDialogFrame::onStatusInfo);
    });
}

CApplication *ZvtDialogFrame::Application() const
{
    return m_application;
}

CTerminal *ZvtDialogFrame::terminal() const
{
    return m_application ? m_application->Terminal().get() : nullptr;
}

void ZvtDialogFrame::colour()
{
    const std::shared_ptr<VyxUtils::CColor> color = m_application ? m_application->Color() : nullptr;
    if (!color)
        return;
    m_pane->setBackColor(color->PanelBackColor());
    m_pane->setHeaderBackColor(color->TitleBackColor());
    m_pane->setForeColor(color->ForeColor());
    for (platform::ui::Button *button : std::as_const(m_buttons)) {
        button->setBackColor(color->PanelBackColor());
        button->setBorderColor(color->TitleBackColor());
        button->setForeColor(color->ButtonForeColor());
    }
    for (QLabel *label : std::as_const(m_labels)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, qcolor(color->ButtonForeColor()));
        label->setPalette(palette);
    }
}

void ZvtDialogFrame::setInfo(const QStringList &parts)
{
    m_info->setText(parts.join(QStringLiteral("\n\n")));
}

void ZvtDialogFrame::showStatus(const QString &text)
{
    m_imgOK->hide();
    m_imgCancel->hide();
    m_imgInfo->show();
    m_info->setText(text);
}

// The status number is not used. The replacement is case-sensitive: "Karteneingabe erwartet"
// reaches terminalStatus() as "Eingabe erwartet".
void ZvtDialogFrame::onStatus(int, const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("Karteneingabe"), QStringLiteral("Eingabe"), Qt::CaseSensitive);
    terminalStatus(shown);
}

// Without this reset an old refusal would stay in m_refusal, and approvedReport() would be false
// for the new command whatever the terminal reports.
void ZvtDialogFrame::startCommand(bool reversal)
{
    m_reported.reset();
    m_refusal.reset();
    m_reversal = reversal;
}

void ZvtDialogFrame::onStatusInfo()
{
    // The library makes a new record for every status information: the one it holds now is
    // this message's.
    if (!m_zvt)
        return;
    m_reported = m_zvt->StatusInfo();
    if (!m_reported)
        return;
    // The first refusal sticks. If a command reports a refusal with code 5 and then an approval,
    // ergebnis is still 5. Without a refusal an approval gives 0, and a report that is neither
    // leaves it empty.
    if (!m_refusal && m_reported->Abgelehnt())
        m_refusal = m_reported->ReturnCode();
    std::optional<quint8> ergebnis = m_refusal;
    if (!ergebnis && m_reported->Genehmigt())
        ergebnis = quint8(0);
    if (CTerminal *t = terminal())
        t->melden({ergebnis, m_reported->Betrag(), m_reported->BelegNr(), m_reported->Trace(), m_reported->KartenName(),
                   m_reversal});
    // Called last, so the derived dialog finds reported() and approvedReport() up to date.
    statusReported();
}

bool ZvtDialogFrame::approvedWithoutCompletion() const
{
    // Both halves are needed: the error number tells how the command ended, the collected reports
    // tell whether the terminal had approved it before.
    return m_zvt && approvedReport() && m_zvt->FehlerID() == VyxZVTBase::Constants::ErrorNoCompletion;
}

bool ZvtDialogFrame::approvedReport() const
{
    return m_reported && !m_refusal && m_reported->Genehmigt();
}

void ZvtDialogFrame::showFailureSymbol()
{
    m_imgInfo->hide();
    m_imgOK->hide();
    m_imgCancel->show();
}

void ZvtDialogFrame::succeed(const QStringList &parts)
{
    m_imgInfo->hide();
    m_imgCancel->hide();
    m_imgOK->show();
    setInfo(parts);
    // Lets the pending repaint happen, so that symbol and text are on the screen before the pause
    // begins.
    platform::ui::DoEvents();
    Internal::Pause(1500);
    finish();
}

void ZvtDialogFrame::fail(const QStringList &parts)
{
    setInfo(parts);
    showFailureSymbol();
    platform::ui::DoEvents();
    Internal::Pause(2000);
    finish();
}

// succeed() and fail() both close with Accepted, so the dialog's result does not tell them apart.
// The timer stops first, so that no tick follows the closing. done() is called directly because
// reject() is overridden to do nothing.
void ZvtDialogFrame::finish()
{
    mainTimer.stop();
    done(QDialog::Accepted);
}

void ZvtDialogFrame::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange also comes when the dialog loses activation; isActiveWindow() lets only the
    // gain move the pointer.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    passOver("pointer", [this] {
        const QPoint target = pointerTarget();
        mdlGlobal::SetMousePos(0, target.x(), target.y());
    });
}

} // namespace VyxOposDllExt
