#pragma once

#include <QRect>

// Places and sizes of the controls are given in twips, as their layouts have always been
// written; these turn them into pixels and back.
namespace VyxWizardControls::Internal {

int twipsWide(int pixels);
int twipsHigh(int pixels);
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
QRect pixels(int left, int top, int width, int height);

} // namespace VyxWizardControls::Internal
