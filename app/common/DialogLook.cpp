/*
 * Builds, sizes and colours the small dialogs in steps that rely on one another. BuildFrame
 * creates the pane and the two layouts that AddField and AddButtons fill; FinishFrame measures the
 * result and therefore comes after them. The colouring functions read the shared gColor and can
 * run again whenever it changes. Moving the pointer and colouring go through PassOver, as a dialog
 * must remain usable without them.
 */
#include "DialogLook.h"

#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <SystemSeam.h>
#include <Twips.h>
#include <Windows.h>
#include <TabStrip.h>
#include <WizardPane.h>

#include <QDialog>
#include <QLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace DialogLook {

using mdlDezuzorurodu50::Internal::PassOver;

Frame BuildFrame(QDialog *dialog, const QString &title, const QString &description)
{
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *pane = new VyxWizardControls::WizardPane(dialog);
    pane->setObjectName(QStringLiteral("wizPane"));
    pane->setShowHeader(true);
    pane->setHeaderTitle(title);
    pane->setHeaderDescription(description);
    outer->addWidget(pane);

    auto *page = new QVBoxLayout(pane);
    page->setContentsMargins(12, 10, 12, 10);
    auto *fields = new QVBoxLayout;
    // The fields get a nested layout of their own, so a field added later still lands above the
    // stretch and the rule.
    page->addLayout(fields);
    // Takes up spare height, keeping the fields at the top and the buttons at the bottom.
    page->addStretch(1);
    auto *rule = new QFrame(pane);
    rule->setObjectName(QStringLiteral("fraLine"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    page->addWidget(rule);
    auto *buttons = new QHBoxLayout;
    // Added before any button, so the buttons that follow are pushed to the right.
    buttons->addStretch(1);
    page->addLayout(buttons);
    return {pane, fields, buttons};
}

Buttons AddButtons(const Frame &frame, const QString &okCaption, bool escapeCancels)
{
    // Both buttons are children of the pane, which deletes them with itself.
    auto *ok = new platform::ui::Button(okCaption, frame.pane);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new platform::ui::Button(QStringLiteral("A&bbrechen"), frame.pane);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without this, Cancel would become the default button on gaining focus, and Enter would click
    // it.
    cancel->setAutoDefault(false);
    cancel->setCancel(escapeCancels);
    frame.buttons->addWidget(ok);
    frame.buttons->addWidget(cancel);
    return {ok, cancel};
}

platform::ui::CaptionEdit *AddField(const Frame &frame, const QString &name, const QString &caption)
{
    auto *field = new platform::ui::CaptionEdit(frame.pane);
    field->setObjectName(name);
    field->setCaption(caption);
    frame.fields->addWidget(field);
    return field;
}

platform::ui::CaptionEdit *DateField(const QString &name, const QString &caption, QWidget *parent)
{
    auto *field = new platform::ui::CaptionEdit(parent);
    field->setObjectName(name);
    field->setCaption(caption);
    field->setFormat(platform::ui::CaptionEdit::FormatDate);
    field->setMaxLength(10);
    field->setShowButton(true);
    return field;
}

// Works in two passes, since the widest band is known only after all fields have been measured.
// Bands of 60, 85 and 70 pixels all become 85. The captions must be set beforehand.
void AlignCaptions(std::initializer_list<platform::ui::CaptionEdit *> fields)
{
    int width = 0;
    for (const platform::ui::CaptionEdit *field : fields)
        width = std::max(width, field->captionBandWidth());
    for (platform::ui::CaptionEdit *field : fields)
        field->setCaptionWidth(width);
}

platform::ui::Button *AddKelvaneButton(QWidget *parent)
{
    auto *button = new platform::ui::Button(QStringLiteral("Kelvane"), parent);
    button->setObjectName(QStringLiteral("cmdKelvane"));
    button->setAutoDefault(false);
    // Clicking the key must not take the focus from the field it is meant to fill.
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

void PointerToButton(platform::ui::Button *button)
{
    // Finding the button's centre is covered as well as the move itself.
    PassOver([button] {
        const QPoint centre = platform::ui::CentreOf(button);
        mdlDezuzorurodu50::SetMousePos(0, centre.x(), centre.y());
    });
}

// Call it before the dialog is shown: Qt hides a visible window when its flags change.
void FinishFrame(QDialog *dialog, QWidget *owner, QSize designTwips, bool withCloseBox)
{
    // The design size, or what the controls need where that is more: a minimum set on the
    // dialog overrides its layout's, which would squeeze the controls below theirs.
    QSize least = platform::ui::TwipsToPixels(designTwips);
    // Each dimension takes the larger value: a design of 300 by 200 pixels and a layout needing
    // 320 by 180 give 320 by 200.
    if (QLayout *layout = dialog->layout())
        least = least.expandedTo(layout->totalMinimumSize());
    dialog->setMinimumSize(least);
    platform::ui::PrepareModalDialog(dialog, owner);
    dialog->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    if (!withCloseBox) {
        dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
        dialog->setWindowFlag(Qt::WindowSystemMenuHint, false);
    }
}

void GrowToContent(QDialog *dialog)
{
    QLayout *layout = dialog->layout();
    if (!layout)
        return;
    // Brings the layout up to date first; a panel just shown or a changed text may not be counted
    // yet.
    layout->activate();
    // Wrapped text needs more height the narrower the dialog is, so the current width decides
    // where the layout supports that.
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(dialog->width())
                                                   : layout->totalMinimumSize().height();
    // The dialog only grows, so it does not shrink again when a panel is hidden.
    if (dialog->height() >= needed)
        return;
    // The frame of these dialogs is fixed: it is fixed anew at the height needed.
    if (dialog->minimumHeight() == dialog->maximumHeight())
        dialog->setFixedHeight(needed);
    else
        dialog->resize(dialog->width(), needed);
}

void ApplyColors(VyxWizardControls::WizardPane *pane, std::initializer_list<platform::ui::CaptionEdit *> fields,
                 std::initializer_list<platform::ui::Button *> buttons, std::initializer_list<QWidget *> others)
{
    // The explicit QList selects the other overload, which does the work; passing the fields on
    // unchanged would call this function again without end.
    ApplyColors(pane, QList<platform::ui::CaptionEdit *>(fields), buttons, others);
}

void ColourRegister(platform::ui::TabStrip *tabs)
{
    // The local copy keeps the colour object alive until the function ends, even if gColor is
    // replaced.
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    if (!color)
        return;
    PassOver([&] {
        tabs->setBackColor(color->PanelBackColor());
        tabs->setBackColor2(color->BackColor());
        tabs->setForeColor(color->ButtonForeColor());
    });
}

void ApplyColors(VyxWizardControls::WizardPane *pane, const QList<platform::ui::CaptionEdit *> &fields,
                 std::initializer_list<platform::ui::Button *> buttons, std::initializer_list<QWidget *> others)
{
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    if (!color)
        return;
    if (pane) {
        // Each setter has its own PassOver, so one failing does not keep the next from being
        // applied.
        PassOver([&] { pane->setHeaderBackColor(color->TitleBackColor()); });
        PassOver([&] { pane->setForeColor(color->ForeColor()); });
        PassOver([&] { pane->setBackColor(color->PanelBackColor()); });
    }
    for (platform::ui::CaptionEdit *field : fields)
        PassOver([&] { color->SetSevEingabeColor(field, 3, true); });
    for (platform::ui::Button *button : buttons) {
        // Null buttons are allowed, so a dialog can pass one it did not create.
        if (button)
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
    }
    for (QWidget *other : others)
        PassOver([&] { platform::ui::SetForeColor(other, color->ButtonForeColor()); });
}

} // namespace DialogLook
