#pragma once

#include <QList>
#include <QString>

#include <initializer_list>

#include <QSize>

class QDialog;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The look the program's small dialogs share: a header pane at the top with title and
// description, the input fields below it, a thin rule and the buttons at the bottom right.
namespace DialogLook {

struct Frame
{
    VyxWizardControls::WizardPane *pane; // objectName "wizPane"
    QVBoxLayout *fields;                 // the input fields, top down
    QHBoxLayout *buttons;                // right-aligned
};

// Builds the frame on dialog, with the header's design texts.
Frame BuildFrame(QDialog *dialog, const QString &title, const QString &description);

struct Buttons
{
    platform::ui::Button *ok;     // "cmdOK", the default button
    platform::ui::Button *cancel; // "cmdCancel"
};

// Adds OK and Cancel at the bottom right; with escapeCancels Esc clicks Cancel.
Buttons AddButtons(const Frame &frame, const QString &okCaption, bool escapeCancels);

// A captioned text field below the frame's other fields.
platform::ui::CaptionEdit *AddField(const Frame &frame, const QString &name, const QString &caption);
// A captioned date field (dd.mm.yyyy, at most 10 characters, with its calendar button), not
// yet placed in a layout.
platform::ui::CaptionEdit *DateField(const QString &name, const QString &caption, QWidget *parent);
// Gives the fields one caption width, the widest their captions need, so that they line up.
void AlignCaptions(std::initializer_list<platform::ui::CaptionEdit *> fields);

// The touch-input key "cmdKelvane" of a dialog: hidden, outside every layout (it travels into
// the focused field and back), never the default and never focused.
platform::ui::Button *AddKelvaneButton(QWidget *parent);

// With the pointer setting on, moves the pointer onto the dialog's confirming button; the
// dialogs run it when they become active. Only a convenience: failures are passed over.
void PointerToButton(platform::ui::Button *button);

// Gives the dialog its frame once its controls are in place: at least the design size (in
// twips), fixed, modal, centred on owner, without minimise and maximise buttons; without
// withCloseBox also without the close box and window menu.
void FinishFrame(QDialog *dialog, QWidget *owner, QSize designTwips, bool withCloseBox);

// Grows the dialog, at its width, to the height its layout needs now (a panel shown after the
// dialog opened, a text that wraps), so that nothing in it is squeezed.
void GrowToContent(QDialog *dialog);

// The colours of gColor: the header band, text and panel colours on the pane, each field
// painted with border style 3 and the caption gradient, buttons on the panel colour and
// other controls (labels, check boxes) in the button-text colour. Each step on its own: one
// that fails is passed over. Nothing happens without gColor.
void ApplyColors(VyxWizardControls::WizardPane *pane, std::initializer_list<platform::ui::CaptionEdit *> fields,
                 std::initializer_list<platform::ui::Button *> buttons,
                 std::initializer_list<QWidget *> others = {});
void ApplyColors(VyxWizardControls::WizardPane *pane, const QList<platform::ui::CaptionEdit *> &fields,
                 std::initializer_list<platform::ui::Button *> buttons,
                 std::initializer_list<QWidget *> others = {});
// A register (tab strip) in the colours of gColor: panel colour, the back colour behind its
// tabs, button-text colour. A failing step is passed over; nothing without gColor.
void ColourRegister(platform::ui::TabStrip *tabs);

} // namespace DialogLook
