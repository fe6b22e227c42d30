#include "TouchInput.h"

#include "common/CKelvane.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Windows.h>

namespace VyxKelvane {
CKelvane::~CKelvane() = default;
} // namespace VyxKelvane

namespace mdlDezuzorurodu50 {

using Internal::PassOver;

void ShowKelvaneButton(platform::ui::Button *button, platform::ui::CaptionEdit *field)
{
    const std::shared_ptr<VyxKelvane::CKelvane> kelvane = gKelvane;
    if (!kelvane || !button || !field)
        return;
    PassOver([&] { kelvane->setColor(gColor); });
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

} // namespace mdlDezuzorurodu50
