/*
 * Lets the user pick a start and an end date and exchanges them with the caller through the global
 * gDatumBetween. The constructor builds the controls and loads the presets, OK writes the fields
 * back, and Cancel changes nothing but the flag. Closing by Esc runs through reject() into the
 * same path as Cancel, so bOK is set on these ways out.
 */
#include "frmDatumBetween.h"

#include "common/DialogLook.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Variant.h>
#include <WizardPane.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A preset the field does not take is not shown.
void preset(platform::ui::CaptionEdit *field, QDate date)
{
    // An invalid date means the caller gave no preset, and the field stays as it was built.
    if (date.isValid())
        mdlDezuzorurodu50::Internal::PassOver([&] { field->setValue(ado::Variant(date)); });
}

// The field's date into target; an empty or unreadable field leaves target as it is.
void take(const platform::ui::CaptionEdit *field, QDate &target)
{
    // The assignment happens after both value() and toDate() have returned, so an error in either
    // leaves the old date in target.
    mdlDezuzorurodu50::Internal::PassOver([&] { target = field->value().toDate(); });
}

} // namespace

frmDatumBetween::frmDatumBetween(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmDatumBetween"));
    setWindowTitle(QStringLiteral("Datum"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Zeitraum auswählen..."),
        QStringLiteral("Wählen Sie den gewünschten Zeitraum aus und klicken Sie auf Übernehmen."));
    m_wizPane = frame.pane;

    m_sevVon = DialogLook::DateField(QStringLiteral("sevVon"), QStringLiteral("Datum Von"), m_wizPane);
    m_sevBis = DialogLook::DateField(QStringLiteral("sevBis"), QStringLiteral("Datum Bis"), m_wizPane);
    frame.fields->addWidget(m_sevVon);
    frame.fields->addWidget(m_sevBis);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;

    connect(m_cmdOK, &Button::clicked, this, &frmDatumBetween::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmDatumBetween::cmdCancel_Click);

    // The presets are read here, during construction, so gDatumBetween has to be filled before the
    // dialog object is created, not just before exec(). The call follows the creation of the
    // fields and buttons because Form_Load uses them.
    Form_Load();
    // No window menu: OK and Cancel (or Esc) are the ways out.
    DialogLook::FinishFrame(this, owner, QSize(4860, 2760), false);
}

frmDatumBetween::~frmDatumBetween() = default;

void frmDatumBetween::Form_Load()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevVon, m_sevBis}, {m_cmdOK, m_cmdCancel});
    preset(m_sevVon, gDatumBetween.DatumVon);
    preset(m_sevBis, gDatumBetween.DatumBis);
}

void frmDatumBetween::Form_Activate()
{
    // Only a convenience: the dialog works without it.
    mdlDezuzorurodu50::Internal::PassOver([this] { repaint(); });
    DialogLook::PointerToButton(m_cmdOK);
}

void frmDatumBetween::cmdOK_Click()
{
    // The two dates are taken independently: if one field cannot be read, the other one still
    // reaches the caller.
    take(m_sevVon, gDatumBetween.DatumVon);
    take(m_sevBis, gDatumBetween.DatumBis);
    gDatumBetween.bOK = true;
    done(QDialog::Accepted);
}

void frmDatumBetween::cmdCancel_Click()
{
    gDatumBetween.bOK = false;
    done(QDialog::Rejected);
}

bool frmDatumBetween::event(QEvent *event)
{
    // The base class deals with the event first. Activation can happen more than once, so
    // Form_Activate runs again when the user comes back from another window.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmDatumBetween::reject()
{
    // cmdCancel_Click ends in done(), not in reject(), so this does not call itself.
    cmdCancel_Click();
}
