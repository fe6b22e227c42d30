#pragma once

#include <QList>

#include <functional>

class QDialog;
class QWidget;
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui

// Touch input in the dialogs: each dialog with touch input has one hidden button
// "cmdKelvane" that lies over the caption band of the text field that has the focus;
// pressing it opens the touch-input component (gKelvane) for that field. Without gKelvane
// the button never shows. Nothing here reports an error: a failing step is passed over.
namespace mdlDezuzorurodu50 {

// From the focus-gained handler of a field with touch input: prepares gKelvane for the
// field (colours, maximum length, caption, value) and lays the button over the field's
// caption band with the field's caption, its Tag the field's objectName.
void ShowKelvaneButton(platform::ui::Button *button, platform::ui::CaptionEdit *field);

// From the focus-gained handler of every other control: hides the button and gives it back
// to window (the dialog). Runs with or without gKelvane.
void HideKelvaneButton(platform::ui::Button *button, QWidget *window);

// After the keyboard closed: gives the field the focus and, when the user confirmed, puts
// gKelvane's ReturnValue into it with the whole value selected.
void GetKelvaneResult(platform::ui::CaptionEdit *field);

// Which of the component's dialogs a field opens.
enum class KelvaneDialog { Text, TextEx, Numeric };

// The common body of a dialog's cmdKelvane_Click once it has picked the field: hands the
// field's value to gKelvane, opens the dialog (the keypad with or without a decimal key)
// and copies the result back through GetKelvaneResult. Does nothing without gKelvane; an
// error is cleared silently.
void ShowKelvaneDialog(platform::ui::CaptionEdit *field, KelvaneDialog dialog, bool decimalVisible = false);

// The focus handlers of a dialog's touch input in one place: focus entering one of fields
// lays button over it (ShowKelvaneButton), focus entering any other control of dialog hides
// it (HideKelvaneButton). A field's own touch request (InputRequest) points the button at
// that field and runs onRequest, the dialog's cmdKelvane_Click.
void FollowFocusWithKelvane(QDialog *dialog, platform::ui::Button *button,
                            const QList<platform::ui::CaptionEdit *> &fields, const std::function<void()> &onRequest);

// The field of fields the touch button was last laid over (its Tag), or nullptr.
platform::ui::CaptionEdit *KelvaneField(const platform::ui::Button *button,
                                        const QList<platform::ui::CaptionEdit *> &fields);

} // namespace mdlDezuzorurodu50
