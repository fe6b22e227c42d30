#pragma once

#include <OleColor.h>

#include <QString>

class QDialog;
class QLabel;
class QVBoxLayout;

namespace VyxUtils {
class CColor;
}
namespace VyxWizardControls {
class WizardPane;
}

namespace VyxMDEDaten::MDEWindow {

// What the add-in's windows share: a fixed modal dialog without title-bar buttons whose
// content is one header pane ("wizPane") filling it. Gives the pane; its layout is the
// returned pane's layout, below the header band.
VyxWizardControls::WizardPane *SetUp(QDialog &dialog, const QString &objectName, const QString &caption,
                                      const QString &title, const QString &description);

// The header pane in the scheme's title, text and panel colours, the status label in its
// button text colour.
void Paint(VyxWizardControls::WizardPane &pane, QLabel &status, const VyxUtils::CColor &color);

} // namespace VyxMDEDaten::MDEWindow
