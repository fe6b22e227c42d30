/*
 * Edits one payment kind in the global gZahlArtDetail and leaves the writing to the caller. The
 * constructor copies the record into the fields, so the caller has to fill it before creating the
 * dialog. Saving checks and trims both fields, stores them back and sets bOK; every way of
 * cancelling clears bOK and leaves the values alone.
 */
#include "frmZahlArtenDetail.h"

#include "common/DialogLook.h"
#include "common/DialogRoutines.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <WizardPane.h>

#include <QLabel>
#include <QVBoxLayout>

// The one instance shared by caller and dialog; it holds a single edit at a time, so its values
// must be used before the next call resets it.
ZahlArtDetailRecord gZahlArtDetail;

namespace {
// These names have to match the placeholders that ZahlungsBedingung::Expand replaces, letter for
// letter; a name known only here would stay in the printed text as it is.
const QString Hilfe = QStringLiteral("Verwenden Sie folgende Variablen, um die Zahlungsbedingungen automatisch zu ergänzen:\r\n"
                                     "\r\n"
                                     "#DATUM#      Zahlung bis\r\n"
                                     "#BANK#         Bankverbindung Ihrer Firma\r\n"
                                     "#FIRMA_IBAN# #FIRMA_BIC#         IBAN und BIC Ihrer Firma\r\n"
                                     "#KDBANK#    Bankverbindung des Kunden\r\n"
                                     "#IBAN# #BIC#    IBAN und BIC des Kunden");
} // namespace

frmZahlArtenDetail::frmZahlArtenDetail(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmZahlArtenDetail"));
    setWindowTitle(QStringLiteral("Zahlungsbedingung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Zahlungsbedingung bearbeiten / erstellen..."),
        QStringLiteral("Geben Sie eine Bezeichnung sowie den dazugehörigen Langtext ein und klicken Sie auf 'Speichern'."));
    m_wizPane = frame.pane;
    m_sevName = DialogLook::AddField(frame, QStringLiteral("sevName"), QStringLiteral("Bezeichnung"));
    m_sevLangText = DialogLook::AddField(frame, QStringLiteral("sevLangText"), QStringLiteral("Langtext"));
    m_sevLangText->setMultiLine(true);
    // Enter has to make a line break in the long text instead of jumping to the next field.
    m_sevLangText->setEnterMovesFocus(false);
    DialogLook::AlignCaptions({m_sevName, m_sevLangText});
    m_lblInfo = new QLabel(m_wizPane);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    frame.fields->addWidget(m_lblInfo);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);
    connect(m_cmdOK, &Button::clicked, this, &frmZahlArtenDetail::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmZahlArtenDetail::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmZahlArtenDetail::cmdKelvane_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevName, m_sevLangText}, [this] { cmdKelvane_Click(); });

    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(7440, 6000), false);
}

frmZahlArtenDetail::~frmZahlArtenDetail() = default;

void frmZahlArtenDetail::InitGUI()
{
    using mdlDezuzorurodu50::Internal::PassOver;
    DialogLook::ApplyColors(m_wizPane, {m_sevName, m_sevLangText}, {m_cmdOK, m_cmdCancel, m_cmdKelvane}, {m_lblInfo});
    PassOver([this] { m_cmdKelvane->hide(); });
    PassOver([this] { m_lblInfo->setText(Hilfe); });
    PassOver([this] { m_sevName->setText(gZahlArtDetail.ZahlArt); });
    PassOver([this] { m_sevLangText->setText(gZahlArtDetail.ZahlungsBedingung); });
    // The name can be typed only for a new kind; for an existing one it is shown but locked.
    PassOver([this] { m_sevName->setEnabled(gZahlArtDetail.bNew); });
}

void frmZahlArtenDetail::cmdOK_Click()
{
    using mdlDezuzorurodu50::TrimBlanks;
    // Shows the message first and then puts the focus into the field that has to be filled; the
    // dialog stays open.
    const auto refuse = [](const QString &text, platform::ui::CaptionEdit *focus) {
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        focus->SetFocus();
    };
    // Trimming comes before the test, so a name made of blanks only counts as empty.
    const QString name = TrimBlanks(m_sevName->text());
    if (name.isEmpty()) {
        refuse(QStringLiteral("Sie müssen eine Bezeichnung für diese Zahlungsbedingung eingeben."), m_sevName);
        return;
    }
    const QString text = TrimBlanks(m_sevLangText->text());
    if (text.isEmpty()) {
        refuse(QStringLiteral("Sie müssen einen Text für diese Zahlungsbedingung eingeben."), m_sevLangText);
        return;
    }
    // Reached only when both checks have passed, so a refused save changes nothing in the record.
    gZahlArtDetail.ZahlArt = name;
    gZahlArtDetail.ZahlungsBedingung = text;
    gZahlArtDetail.bOK = true;
    done(QDialog::Accepted);
}

void frmZahlArtenDetail::cmdCancel_Click()
{
    gZahlArtDetail.bOK = false;
    // Uses done and not reject, since reject is overridden to call this method and the two would
    // call each other without end.
    done(QDialog::Rejected);
}

// Esc and closing the window arrive here in Qt, so they clear bOK just like the button.
void frmZahlArtenDetail::reject()
{
    cmdCancel_Click();
}

void frmZahlArtenDetail::cmdKelvane_Click()
{
    mdlDezuzorurodu50::Internal::PassOver([this] {
        // The button's tag tells which field it serves by that field's object name, so the names
        // set in the constructor matter here. With another tag nothing happens.
        const QString tag = m_cmdKelvane->tag();
        if (tag == m_sevName->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevName, mdlDezuzorurodu50::KelvaneDialog::Text);
        else if (tag == m_sevLangText->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevLangText, mdlDezuzorurodu50::KelvaneDialog::TextEx);
    });
}
