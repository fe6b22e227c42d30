#pragma once

#include <QRect>

// Places and sizes of the controls are given in twips, as their layouts have always been
// written; this turns a place given so into pixels.
namespace VyxWizardControls::Internal {

QRect pixels(int left, int top, int width, int height);

} // namespace VyxWizardControls::Internal
