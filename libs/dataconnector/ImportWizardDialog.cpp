/*
 * Builds the common window of the import wizards and decides when it may close. A derived form
 * calls buildWizard first to create the frame and its pages, then may add the failure list and the
 * encoding line, both hidden until needed. Escape and the window's close both ask cancelEnabled,
 * which combines m_busy with the state of the wizard's own Cancel button. During a run,
 * showProgress paints the bar directly, so no event loop has to turn.
 */
#include "ImportWizardDialog.h"

#include <Controls.h>
#include <Twips.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace VyxDataConnector {

ImportWizardDialog::ImportWizardDialog(QWidget *parent) : QDialog(parent)
{
    // No close box: the wizard's cancel button is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setFont(platform::ui::FormFont());
}

ImportWizardDialog::~ImportWizardDialog() = default;

QPlainTextEdit *ImportWizardDialog::addFailureList(QWidget *page, QVBoxLayout *layout)
{
    // The page owns the list; the returned pointer only lets the form fill and show it.
    auto *list = new QPlainTextEdit(page);
    list->setObjectName(QStringLiteral("txtFehler"));
    list->setReadOnly(true);
    list->setVisible(false);
    layout->addWidget(list);
    return list;
}

void ImportWizardDialog::addEncodingLine(QWidget *page, QVBoxLayout *layout)
{
    m_lblKodierung = new QLabel(page);
    m_lblKodierung->setObjectName(QStringLiteral("lblKodierung"));
    m_lblKodierung->setVisible(false);
    layout->addWidget(m_lblKodierung);
}

void ImportWizardDialog::showEncoding(const QString &encoding)
{
    // The label exists only after addEncodingLine, so a form without that line may call this too.
    if (encoding.isEmpty() || !m_lblKodierung)
        return;
    m_lblKodierung->setText(QStringLiteral("Die Datei wurde als %1 gelesen.").arg(encoding));
    m_lblKodierung->setVisible(true);
}

// The array behind pages must have room for count entries. The panes are created without a parent
// and go to the wizard through addPane, in the order of their index.
void ImportWizardDialog::buildWizard(int count, VyxWizardControls::WizardPane **pages)
{
    namespace ui = platform::ui;
    resize(ui::TwipsToPixelsX(9015), ui::TwipsToPixelsY(5910));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainWizard = new VyxWizardControls::WizardCtl(this);
    m_mainWizard->setObjectName(QStringLiteral("mainWizard"));
    m_mainWizard->setAppearance(2);
    m_mainWizard->setOtherVisible(false);
    outer->addWidget(m_mainWizard);
    for (int i = 0; i < count; ++i) {
        pages[i] = new VyxWizardControls::WizardPane;
        pages[i]->setObjectName(QStringLiteral("wizPane%1").arg(i));
        m_mainWizard->addPane(pages[i], i);
    }
    m_mainWizard->setPanes(qint16(count));
}

int ImportWizardDialog::exec()
{
    QWidget *over = QApplication::activeWindow();
    const QRect area = over ? over->frameGeometry()
                            : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                             : QRect());
    // move runs before the window shows. A 600 x 400 window over an area of 1000 x 800 at the
    // origin goes to (499,399) - (299,199) = (200,200). Without an active window or a screen the
    // area is invalid and the position stays as it is.
    if (area.isValid())
        move(area.center() - rect().center());
    return QDialog::exec();
}

// Looks the button up by its object name. If the wizard or a child named cmdCancel is absent, the
// answer is false and the window stays open.
bool ImportWizardDialog::cancelEnabled() const
{
    const QWidget *cancel = m_mainWizard ? m_mainWizard->findChild<QWidget *>(QStringLiteral("cmdCancel")) : nullptr;
    return !m_busy && cancel && cancel->isEnabled();
}

void ImportWizardDialog::reject()
{
    if (cancelEnabled())
        mainWizard_CloseClick();
}

void ImportWizardDialog::closeEvent(QCloseEvent *event)
{
    if (!cancelEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // done ends the dialog directly; going through reject would repeat the test made above.
    done(QDialog::Rejected);
}

void ImportWizardDialog::mainWizard_CloseClick()
{
    done(QDialog::Rejected);
}

void ImportWizardDialog::showProgress(int value, bool force)
{
    // The first call draws because the timer is not yet valid. With calls at 0, 30 and 60 ms the
    // second is dropped and its value is not kept, so a final value needs force.
    if (!force && m_repaint.isValid() && m_repaint.elapsed() < 50)
        return;
    m_repaint.restart();
    m_mainWizard->setProgressValue(value);
    m_mainWizard->repaint();
}

} // namespace VyxDataConnector
