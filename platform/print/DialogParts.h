#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QDoubleSpinBox;
class QPushButton;
class QWidget;

// Small pieces the engine's dialogs share.
namespace print::Internal {

// A button with its control name that Enter does not trigger by accident.
QPushButton *NamedButton(QWidget *parent, const char *name, const QString &text);

// A length field in millimetres, one decimal.
QDoubleSpinBox *MillimetreBox(QWidget *parent, const char *name, double value, double minimum = 0,
                              double maximum = 2000);

// "OK" (cmdOK) and "Abbrechen" (cmdAbbrechen, rejects the dialog) at the end of layout. What
// OK does is the dialog's own business.
struct OkCancel
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
OkCancel AddOkCancel(QDialog *dialog, QBoxLayout *layout);

} // namespace print::Internal
