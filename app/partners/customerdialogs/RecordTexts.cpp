/*
 * Moves texts between a dialog's fields and the strings paired with them; it stores bare pointers,
 * so both must outlive each call.
 */
#include "RecordTexts.h"

#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <CaptionEdit.h>

using mdlDezuzorurodu50::Internal::PassOver;

QList<platform::ui::CaptionEdit *> RecordTexts::fields() const
{
    QList<platform::ui::CaptionEdit *> all;
    for (const auto &[field, text] : m_texts)
        all << field;
    return all;
}

void RecordTexts::show() const
{
    for (const auto &[field, text] : m_texts)
        PassOver([&] { field->setText(*text); });
}

// Unguarded, unlike show: an error at one field reaches the caller, with the earlier strings
// already overwritten.
void RecordTexts::take() const
{
    for (const auto &[field, text] : m_texts)
        *text = field->text().trimmed();
}

void RecordTexts::textKeyboard(const platform::ui::Button *button) const
{
    PassOver([&] {
        if (platform::ui::CaptionEdit *field = mdlDezuzorurodu50::KelvaneField(button, fields()))
            mdlDezuzorurodu50::ShowKelvaneDialog(field, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}
