/*
 * Asks what should happen to an order now: print it, mail it or leave it. Each choice ends the
 * dialog at once and leaves its answer in the global gPrint, where bOK says whether there is any
 * output and Ausgabe says which. The two output handlers write both values and accept; everything
 * else runs through reject(), which clears bOK alone. The caller must therefore test bOK before it
 * reads Ausgabe.
 */
#include "frmAuftragPrintDialog.h"

#include "common/DialogLook.h"
#include "reports/frmPrint.h"

#include <Button.h>
#include <KeyCodes.h>
#include <KeyPreview.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

frmAuftragPrintDialog::frmAuftragPrintDialog(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAuftragPrintDialog"));
    setWindowTitle(QStringLiteral("Druckauswahl"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Auftrag drucken..."),
        QStringLiteral("Wählen Sie aus, ob dieser Auftrag gedruckt oder per e-Mail verarbeitet werden soll. Sie können "
                       "diesen Auftrag auch später verarbeiten."));
    auto *info = new QWidget(this);
    auto *infoLayout = new QHBoxLayout(info);
    auto *image = new QLabel(info);
    image->setObjectName(QStringLiteral("Image1"));
    infoLayout->addWidget(image);
    auto *lblInfo = new QLabel(QStringLiteral("Sie können den Auftrag jetzt auf dem Drucker ausgeben, direkt als e-Mail "
                                              "versenden oder später in der Auftragsverwaltung weiter verarbeiten."),
                               info);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    infoLayout->addWidget(lblInfo, 1);
    frame.fields->addWidget(info);

    // Builds one button of the row. The buttons are added to the layout as they are made, so the
    // order of the three calls below is their order on screen.
    const auto button = [this, &frame](const char *name, const QString &caption) {
        auto *b = new platform::ui::Button(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
        b->setMinimumSize(180, 60);
        frame.buttons->addWidget(b);
        return b;
    };
    m_cmdPrint = button("cmdPrint", QStringLiteral("Auftrag drucken (ENTER)"));
    m_cmdEMail = button("cmdEMail", QStringLiteral("Auftrag per e-Mail (F4)"));
    m_cmdCancel = button("cmdCancel", QStringLiteral("Kein Druck (ESC)"));
    m_cmdPrint->setDefault(true);
    m_cmdPrint->setAutoDefault(true);
    connect(m_cmdPrint, &QPushButton::clicked, this, &frmAuftragPrintDialog::cmdPrint_Click);
    connect(m_cmdEMail, &QPushButton::clicked, this, &frmAuftragPrintDialog::cmdEMail_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmAuftragPrintDialog::cmdCancel_Click);

    // F4 chooses e-mail whichever control has the focus.
    auto *preview = new platform::ui::KeyPreview(this);
    connect(preview, &platform::ui::KeyPreview::KeyUp, this, [this](int &keyCode, int &shift) {
        // The function keys have consecutive codes, so F1 + 3 is F4.
        if (keyCode == platform::ui::Vk::F1 + 3) {
            cmdEMail_Click();
            // Both values arrive by reference; setting them to 0 hands the key back as used up.
            keyCode = 0;
            shift = 0;
        }
    });
    DialogLook::ApplyColors(frame.pane, {}, {m_cmdPrint, m_cmdEMail, m_cmdCancel});
    DialogLook::FinishFrame(this, owner, QSize(7200, 3600), false);
}

frmAuftragPrintDialog::~frmAuftragPrintDialog() = default;

void frmAuftragPrintDialog::showEvent(QShowEvent *event)
{
    // The base class runs first, and the pointer is moved here instead of in the constructor
    // because the button has its final place on screen only once the dialog is laid out and shown.
    QDialog::showEvent(event);
    DialogLook::PointerToButton(m_cmdPrint);
}

void frmAuftragPrintDialog::cmdPrint_Click()
{
    gPrint.Ausgabe = 0;
    gPrint.bOK = true;
    accept();
}

void frmAuftragPrintDialog::cmdEMail_Click()
{
    gPrint.Ausgabe = 2;
    gPrint.bOK = true;
    accept();
}

void frmAuftragPrintDialog::cmdCancel_Click()
{
    reject();
}

void frmAuftragPrintDialog::reject()
{
    // Ausgabe keeps its earlier value here, so it means nothing while bOK is false.
    gPrint.bOK = false;
    QDialog::reject();
}
