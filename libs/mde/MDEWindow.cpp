/*
 * Builds the common frame of the dialogs and colours it: SetUp creates the pane and its layout,
 * and Paint applies a colour scheme to the pane and a status label.
 */
#include "MDEWindow.h"

#include <CColor.h>
#include <WizardPane.h>

#include <QDialog>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace VyxMDEDaten::MDEWindow {

VyxWizardControls::WizardPane *SetUp(QDialog &dialog, const QString &objectName, const QString &caption,
                                      const QString &title, const QString &description)
{
    // CustomizeWindowHint switches off the default title-bar hints, so only the title asked for
    // here remains.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
    // Qt accepts one layout per widget, so a dialog must come here without one and only once.
    auto *outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *pane = new VyxWizardControls::WizardPane(&dialog);
    pane->setObjectName(QStringLiteral("wizPane"));
    pane->setShowHeader(true);
    pane->setHeaderTitle(title);
    pane->setHeaderDescription(description);
    outer->addWidget(pane);
    auto *inner = new QVBoxLayout(pane);
    // The top margin of 80 keeps the caller's widgets below the header band.
    inner->setContentsMargins(12, 80, 12, 12);
    return pane;
}

void Paint(VyxWizardControls::WizardPane &pane, QLabel &status, const VyxUtils::CColor &color)
{
    pane.setHeaderBackColor(color.TitleBackColor());
    pane.setForeColor(color.ForeColor());
    pane.setBackColor(color.PanelBackColor());
    // Works on a copy of the label's palette, so its other colour roles stay unchanged.
    QPalette palette = status.palette();
    palette.setColor(QPalette::WindowText, platform::ui::ColorFromOle(color.ButtonForeColor()));
    status.setPalette(palette);
}

} // namespace VyxMDEDaten::MDEWindow
