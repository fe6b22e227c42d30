/*
 * Moves one touch button from field to field as the focus changes and carries values between a
 * field and the shared component gKelvane. FollowFocusWithKelvane drives the button, whose Tag
 * names the field it serves. KelvaneField turns that Tag back into a field, ShowKelvaneDialog
 * opens a dialog for a field, and GetKelvaneResult takes over what was entered.
 */
#include "TouchInput.h"

#include "common/CKelvane.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Windows.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace VyxKelvane {
CKelvane::~CKelvane() = default;
} // namespace VyxKelvane

namespace mdlDezuzorurodu50 {

using Internal::PassOver;

void ShowKelvaneButton(platform::ui::Button *button, platform::ui::CaptionEdit *field)
{
    // The local shared pointer keeps the component alive until the function returns, even if
    // gKelvane is reset meanwhile.
    const std::shared_ptr<VyxKelvane::CKelvane> kelvane = gKelvane;
    if (!kelvane || !button || !field)
        return;
    // Each step is passed over by itself, so one failed setting does not keep the button from
    // showing.
    PassOver([&] { kelvane->setColor(gColor); });
    // The clamp comes before the cast to 16 bits: 40000 becomes 32767 and -1 becomes 0 instead of
    // wrapping.
    PassOver([&] { kelvane->setMaxLength(qint16(std::clamp(field->maxLength(), 0, 32767))); });
    PassOver([&] { kelvane->setFieldName(field->caption()); });
    PassOver([&] { kelvane->setReturnValue(field->value()); });
    PassOver([&] {
        button->setCaption(field->caption());
        button->setTag(field->objectName());
    });
    // Over the caption band, as high as the field and as wide as its caption.
    PassOver([&] { platform::ui::SetParent(button, field); });
    PassOver([&] { button->setVisible(true); });
}

void HideKelvaneButton(platform::ui::Button *button, QWidget *window)
{
    if (!button)
        return;
    PassOver([&] { button->setVisible(false); });
    PassOver([&] { platform::ui::SetParent(button, window); });
}

void GetKelvaneResult(platform::ui::CaptionEdit *field)
{
    const std::shared_ptr<VyxKelvane::CKelvane> kelvane = gKelvane;
    if (!kelvane || !field)
        return;
    PassOver([&] { field->SetFocus(); });
    // Stays false when Result fails, so the field then keeps its value.
    bool confirmed = false;
    PassOver([&] { confirmed = kelvane->Result(); });
    if (!confirmed)
        return;
    PassOver([&] { field->setValue(kelvane->ReturnValue()); });
    PassOver([&] {
        field->setSelStart(0);
        field->setSelLength(int(field->text().size()));
    });
}

void ShowKelvaneDialog(platform::ui::CaptionEdit *field, KelvaneDialog dialog, bool decimalVisible)
{
    const std::shared_ptr<VyxKelvane::CKelvane> kelvane = gKelvane;
    if (!kelvane || !field)
        return;
    // One try spans all steps: if the field's value cannot be handed over, no dialog opens.
    try {
        kelvane->setReturnValue(field->value());
        kelvane->setDecimalVisible(decimalVisible);
        switch (dialog) {
        case KelvaneDialog::Numeric:
            kelvane->ShowNumericDialog();
            break;
        case KelvaneDialog::TextEx:
            kelvane->ShowTextDialogEx();
            break;
        case KelvaneDialog::Text:
            kelvane->ShowTextDialog();
            break;
        }
        GetKelvaneResult(field);
    } catch (...) {
        // Touch input is an offer: a failure leaves the field as it was, without a message.
    }
}

void FollowFocusWithKelvane(QDialog *dialog, platform::ui::Button *button,
                            const QList<platform::ui::CaptionEdit *> &fields, const std::function<void()> &onRequest)
{
    for (platform::ui::CaptionEdit *field : fields) {
        // With dialog as context object the connection ends when the dialog is destroyed.
        QObject::connect(field, &platform::ui::CaptionEdit::InputRequest, dialog, [button, field, onRequest] {
            // The Tag must be set before onRequest runs, so that KelvaneField finds this field
            // there.
            PassOver([&] { button->setTag(field->objectName()); });
            if (onRequest)
                onRequest();
        });
    }
    QObject::connect(qApp, &QApplication::focusChanged, dialog, [dialog, button, fields](QWidget *, QWidget *now) {
        // focusChanged reports for the whole application; when no widget has the focus or another
        // window has it, the button stays as it is.
        if (!now || now->window() != dialog)
            return;
        for (platform::ui::CaptionEdit *field : fields) {
            // The focus may sit on a child widget of the field, which counts as the field itself.
            if (field == now || field->isAncestorOf(now)) {
                ShowKelvaneButton(button, field);
                return;
            }
        }
        HideKelvaneButton(button, dialog);
    });
}

platform::ui::CaptionEdit *KelvaneField(const platform::ui::Button *button,
                                        const QList<platform::ui::CaptionEdit *> &fields)
{
    if (!button)
        return nullptr;
    const QString name = button->tag();
    for (platform::ui::CaptionEdit *field : fields) {
        // The match goes by objectName, so names must differ within fields; the first match wins.
        if (field->objectName() == name)
            return field;
    }
    return nullptr;
}

} // namespace mdlDezuzorurodu50
