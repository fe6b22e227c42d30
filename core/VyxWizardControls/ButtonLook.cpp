/*
 * Turns a look into one style sheet and sets it on the button, replacing the sheet set there
 * before. Colours without a usable value add no rule.
 */
#include "ButtonLook.h"

#include <QAbstractButton>
#include <QColor>

namespace VyxWizardControls {

namespace {

// An empty result tells ApplyButtonLook to leave the rule out. OLE red, 0x0000FF, comes back as
// "#ff0000".
QString colorName(const std::optional<platform::ui::OleColor> &ole)
{
    if (!ole)
        return QString();
    const QColor c = platform::ui::ColorFromOle(*ole);
    return c.isValid() ? c.name() : QString();
}

} // namespace

void ApplyButtonLook(QAbstractButton *button, const ButtonLook &look)
{
    if (!button)
        return;
    QString sheet = QStringLiteral("QAbstractButton { padding: 0 4px; ");
    if (const QString back = colorName(look.back); !back.isEmpty())
        sheet += QStringLiteral("background-color: %1; ").arg(back);
    if (const QString fore = colorName(look.fore); !fore.isEmpty())
        sheet += QStringLiteral("color: %1; ").arg(fore);
    if (const QString border = colorName(look.border); !border.isEmpty()) {
        sheet += look.appearance == 1 ? QStringLiteral("border: 2px outset %1; ").arg(border)
                                      : QStringLiteral("border: 1px solid %1; ").arg(border);
    }
    // The :disabled selector is more specific than the plain one, so gray wins over the chosen
    // text colour.
    sheet += QStringLiteral("} QAbstractButton:disabled { color: gray; }");
    button->setStyleSheet(sheet);
}

} // namespace VyxWizardControls
