/*
 * Asks the user for a single value whose kind, texts and preset come from the global gInputBox,
 * and puts the answer back there. The constructor builds the controls and calls Form_Load, which
 * shapes the input field to the requested kind. OK stores the value after checking it. The touch
 * input button follows the focus: it appears with the input field when the kind allows it and goes
 * away when OK or Cancel is focused.
 */
#include "frmInputBox.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Twips.h>
#include <Variant.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

namespace Constants {
// Number fields of amounts take cents unless the caller asks for more.
constexpr int NumberDecimals = 2;
// Used when the caller sets bDecimals, for numbers finer than a cent.
constexpr int WideNumberDecimals = 9;
} // namespace Constants

// Dates and the two file formats take no touch input.
bool withoutTouchInput(int format)
{
    return format == platform::ui::CaptionEdit::FormatDate || format == platform::ui::CaptionEdit::FormatFile
           || format == platform::ui::CaptionEdit::FormatFolder;
}

// Numbers can have the field's own button as well as touch input; dates, files and folders have
// just the own button.
bool offersOwnButton(int format)
{
    return format == platform::ui::CaptionEdit::FormatNumber || withoutTouchInput(format);
}

} // namespace

frmInputBox::frmInputBox(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmInputBox"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(this, QStringLiteral("Eingabe..."), QStringLiteral("Beschreibung"));
    m_wizPane = frame.pane;

    m_sevEingabe = new platform::ui::CaptionEdit(m_wizPane);
    m_sevEingabe->setObjectName(QStringLiteral("sevEingabe"));
    m_sevEingabe->setMinimumWidth(platform::ui::TwipsToPixelsX(5685));
    frame.fields->addWidget(m_sevEingabe);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;

    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmInputBox::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmInputBox::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmInputBox::cmdKelvane_Click);
    connect(m_sevEingabe, &platform::ui::CaptionEdit::GotFocus, this, &frmInputBox::sevEingabe_GotFocus);
    // The touch input button is left out of this list, so taking the focus itself does not hide
    // it.
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    // gInputBox is read here, so the caller has to fill it before creating the dialog.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6090, 2190), true);
}

frmInputBox::~frmInputBox() = default;

void frmInputBox::Form_Load()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevEingabe}, {m_cmdKelvane, m_cmdOK, m_cmdCancel});
    setWindowTitle(gInputBox.Caption);
    m_wizPane->setHeaderTitle(gInputBox.Title);
    m_wizPane->setHeaderDescription(gInputBox.Description);

    m_sevEingabe->setCaption(gInputBox.FieldCaption);
    // The caption column grows to the text's width plus 12 pixels but never shrinks: a text of 150
    // pixels asks for 162, and a wider existing column stays.
    m_sevEingabe->setCaptionWidth(
        std::max(m_sevEingabe->captionWidth(), m_sevEingabe->fontMetrics().horizontalAdvance(gInputBox.FieldCaption) + 12));
    m_sevEingabe->setFormat(gInputBox.InputType);
    // A negative length from the caller becomes 0.
    m_sevEingabe->setMaxLength(std::max(gInputBox.MaxLength, 0));
    if (gInputBox.InputType == platform::ui::CaptionEdit::FormatNumber)
        m_sevEingabe->setDecimals(gInputBox.bDecimals ? Constants::WideNumberDecimals : Constants::NumberDecimals);
    // The preset goes in after format, length and decimals, so the field receives it already set
    // up for the requested kind. An error here must not stop the dialog from opening.
    try {
        if (!gInputBox.Value.isEmpty())
            m_sevEingabe->setValue(gInputBox.Value);
    } catch (const platform::Error &) {
        // A preset the field does not take is not shown.
    }
    m_sevEingabe->setShowButton(offersOwnButton(gInputBox.InputType) && gInputBox.bShowButton);
    m_cmdKelvane->hide();
}

void frmInputBox::cmdOK_Click()
{
    try {
        const ado::Variant value = m_sevEingabe->value();
        // Text made of blanks alone is refused as well. Trimming serves this test; what is stored
        // is the value as the field returned it.
        if (value.isNull() || m_sevEingabe->text().trimmed().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültigen Wert eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            m_sevEingabe->SetFocus();
            return;
        }
        // gInputBox.Value is written once the check has passed, so a refused entry or an error
        // leaves the preset there and the dialog open.
        gInputBox.Value = value;
        gInputBox.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInputBox.cmdOK_Click"));
    }
}

void frmInputBox::cmdCancel_Click()
{
    gInputBox.bOK = false;
    done(QDialog::Rejected);
}

void frmInputBox::cmdKelvane_Click()
{
    try {
        if (!gKelvane)
            return;
        const int format = m_sevEingabe->format();
        // The button acts while its tag holds the name of the input field, and not for the kinds
        // without touch input.
        if (withoutTouchInput(format) || m_cmdKelvane->tag() != m_sevEingabe->objectName())
            return;
        // Amounts and whole numbers get the numeric input, the remaining kinds the text input.
        const bool numeric = format == platform::ui::CaptionEdit::FormatNumber
                             || format == platform::ui::CaptionEdit::FormatInteger;
        mdlDezuzorurodu50::ShowKelvaneDialog(m_sevEingabe, numeric ? mdlDezuzorurodu50::KelvaneDialog::Numeric
                                                                   : mdlDezuzorurodu50::KelvaneDialog::Text);
    } catch (...) {
        // Touch input fails quietly: the field keeps its value.
    }
}

void frmInputBox::sevEingabe_GotFocus()
{
    if (withoutTouchInput(m_sevEingabe->format()))
        mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this);
    else
        mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, m_sevEingabe);
}
