#pragma once

#include <OleColor.h>

#include <QRect>

class QWidget;

// Places and sizes of the controls are given in twips, as their layouts have always been
// written; these turn them into pixels and back, and put OLE colours on widgets.
namespace VyxWizardControls::Internal {

int twipsWide(int pixels);
int twipsHigh(int pixels);
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
QRect pixels(int left, int top, int width, int height);

// A colour that names nothing leaves the widget as it was.
void fillBackground(QWidget *widget, platform::ui::OleColor color);
void setTextColor(QWidget *widget, platform::ui::OleColor color);

} // namespace VyxWizardControls::Internal
