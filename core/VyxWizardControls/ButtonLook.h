#pragma once

#include "vyxwizardcontrols_export.h"

#include <OleColor.h>

#include <optional>

class QAbstractButton;

namespace VyxWizardControls {

// The colours and look of a push button as the system's dialogs give them: background,
// text and border colour (OLE colours; an unset or invalid one keeps the style's own) and
// the look style (1 raised, any other value flat with a one-pixel border).
struct ButtonLook
{
    std::optional<platform::ui::OleColor> back;
    std::optional<platform::ui::OleColor> fore;
    std::optional<platform::ui::OleColor> border;
    int appearance = 0;
};

VYXWIZARDCONTROLS_EXPORT void ApplyButtonLook(QAbstractButton *button, const ButtonLook &look);

} // namespace VyxWizardControls
