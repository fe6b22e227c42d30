#include "KassenBewegungDialog.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Variant.h>
#include <WizardPane.h>

#include <QEvent>

KassenBewegungRecord gKassenBewegung;

namespace {

using mdlDezuzorurodu50::KelvaneDialog;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

} // namespace

KassenBewegungDialog::KassenBewegungDialog(QWidget *owner, const QString &formName, const QString &name, bool bankMode)
    : QDialog(owner), m_formName(formName), m_name(name)
{
    using platform::ui::Button;
    setObjectName(formName);
    setWindowTitle(name);
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, name + QStringLiteral(" buchen..."),
        QStringLiteral("Geben Sie die gewünschte Bezeichnung und den Betrag für die %1 ein und klicken Sie auf 'Buchen'.")
            .arg(name));
    m_wizPane = frame.pane;
    m_sevBezeichnung = DialogLook::AddField(frame, QStringLiteral("sevBezeichnung"), QStringLiteral("Bezeichnung"));
    m_sevBezeichnung->setMaxLength(100);
    m_sevLangText = DialogLook::AddField(frame, QStringLiteral("sevLangText"), QStringLiteral("Langtext"));
    m_sevLangText->setMultiLine(true);
    m_sevBetrag = DialogLook::AddField(frame, QStringLiteral("sevBetrag"), QStringLiteral("Betrag"));
    m_sevBetrag->setFormat(CaptionEdit::FormatCurrency);
    m_sevBetrag->setAlignment(1);
    m_sevBetrag->setMaxLength(15);
    m_sevBetrag->setShowButton(true);
    m_sevBetrag->setValue(Currency());
    DialogLook::AlignCaptions({m_sevBezeichnung, m_sevLangText, m_sevBetrag});
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("B&uchen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &KassenBewegungDialog::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &KassenBewegungDialog::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &KassenBewegungDialog::cmdKelvane_Click);
    for (CaptionEdit *field : {m_sevBezeichnung, m_sevLangText, m_sevBetrag}) {
        connect(field, &CaptionEdit::GotFocus, this, [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            m_cmdKelvane->setTag(field->objectName());
            cmdKelvane_Click();
        });
    }
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    InitGUI(bankMode);
    DialogLook::FinishFrame(this, owner, QSize(7440, 3750), false);
    (bankMode ? m_sevBetrag : m_sevBezeichnung)->SetFocus();
}

KassenBewegungDialog::~KassenBewegungDialog() = default;

void KassenBewegungDialog::InitGUI(bool bankMode)
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBezeichnung, m_sevLangText, m_sevBetrag}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    if (bankMode) {
        PassOver([this] {
            m_sevBezeichnung->setText(QStringLiteral("Entnahme an Bank"));
            m_sevBezeichnung->setEnabled(false);
            m_sevLangText->setEnabled(false);
        });
    }
    m_cmdKelvane->hide();
}

bool KassenBewegungDialog::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void KassenBewegungDialog::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

void KassenBewegungDialog::cmdOK_Click()
{
    try {
        const QString bezeichnung = m_sevBezeichnung->text().trimmed();
        if (bezeichnung.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine Bezeichnung für die %1 eingeben.").arg(m_name),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevBezeichnung->SetFocus();
            return;
        }
        const ado::Variant value = m_sevBetrag->value();
        const Currency betrag = value.isNull() || value.isEmpty() ? Currency() : value.toCurrency();
        if (betrag <= Currency()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültigen Betrag für die %1 eingeben.").arg(m_name),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevBetrag->SetFocus();
            return;
        }
        gKassenBewegung.Betrag = betrag;
        gKassenBewegung.Bezeichnung = bezeichnung;
        gKassenBewegung.LangText = m_sevLangText->text().trimmed();
        gKassenBewegung.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_formName + QStringLiteral(".cmdOK_Click"));
    }
}

void KassenBewegungDialog::cmdCancel_Click()
{
    gKassenBewegung.bOK = false;
    done(QDialog::Rejected);
}

void KassenBewegungDialog::cmdKelvane_Click()
{
    PassOver([this] {
        const QString tag = m_cmdKelvane->tag();
        if (tag == m_sevBezeichnung->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBezeichnung, KelvaneDialog::Text);
        else if (tag == m_sevLangText->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevLangText, KelvaneDialog::TextEx);
        else if (tag == m_sevBetrag->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBetrag, KelvaneDialog::Numeric, true);
    });
}

void KassenBewegungDialog::reject()
{
    // No cancel key: Esc leaves the dialog open.
}
