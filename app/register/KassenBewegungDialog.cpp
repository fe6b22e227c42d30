/*
 * Collects one cash movement and hands it to the caller through a global record. The constructor
 * fills in the form of the base class, connects the buttons and sets up bank mode; cmdOK_Click
 * then checks the description before the amount and writes the record, while cmdCancel_Click
 * changes bOK alone.
 */
#include "KassenBewegungDialog.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Variant.h>

// Both dialogs write to this one record, so a caller must take its values before the next dialog
// is shown.
KassenBewegungRecord gKassenBewegung;

using mdlDezuzorurodu50::Internal::PassOver;

KassenBewegungDialog::KassenBewegungDialog(QWidget *owner, const QString &formName, const QString &name, bool bankMode)
    : KasseEingabeDialog(owner, {formName, name, name + QStringLiteral(" buchen..."),
                                 QStringLiteral("Geben Sie die gewünschte Bezeichnung und den Betrag für die %1 ein und "
                                                "klicken Sie auf 'Buchen'.")
                                     .arg(name)})
    , m_formName(formName)
    , m_name(name)
{
    m_sevBetrag->setValue(Currency());
    AddButtons();
    connect(m_cmdOK, &platform::ui::Button::clicked, this, &KassenBewegungDialog::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &KassenBewegungDialog::cmdCancel_Click);

    InitGUI(bankMode);
    DialogLook::FinishFrame(this, owner, QSize(7440, 3750), false);
    (bankMode ? m_sevBetrag : m_sevBezeichnung)->SetFocus();
}

KassenBewegungDialog::~KassenBewegungDialog() = default;

void KassenBewegungDialog::InitGUI(bool bankMode)
{
    ApplyColors();
    if (bankMode) {
        // The fixed text satisfies the description check in cmdOK_Click, so only the amount is
        // left to enter.
        PassOver([this] {
            m_sevBezeichnung->setText(QStringLiteral("Entnahme an Bank"));
            m_sevBezeichnung->setEnabled(false);
            m_sevLangText->setEnabled(false);
        });
    }
    m_cmdKelvane->hide();
}

void KassenBewegungDialog::cmdOK_Click()
{
    try {
        const QString bezeichnung = m_sevBezeichnung->text().trimmed();
        if (bezeichnung.isEmpty()) {
            Refuse(m_sevBezeichnung, QStringLiteral("Sie müssen eine Bezeichnung für die %1 eingeben.").arg(m_name));
            return;
        }
        // A Null or Empty amount becomes 0 and is refused by the check below, just like the preset
        // 0.
        const ado::Variant value = m_sevBetrag->value();
        const Currency betrag = value.isNull() || value.isEmpty() ? Currency() : value.toCurrency();
        if (betrag <= Currency()) {
            Refuse(m_sevBetrag, QStringLiteral("Sie müssen ein gültigen Betrag für die %1 eingeben.").arg(m_name));
            return;
        }
        // Written only after both checks, so a refused attempt leaves the caller's values in the
        // record.
        gKassenBewegung.Betrag = betrag;
        gKassenBewegung.Bezeichnung = bezeichnung;
        gKassenBewegung.LangText = m_sevLangText->text().trimmed();
        gKassenBewegung.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        // An error raised before done() is shown here and the dialog stays open for another try.
        mdlDezuzorurodu50::ShowError(e, m_formName + QStringLiteral(".cmdOK_Click"));
    }
}

void KassenBewegungDialog::cmdCancel_Click()
{
    gKassenBewegung.bOK = false;
    done(QDialog::Rejected);
}
