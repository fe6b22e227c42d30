/*
 * Builds the small widgets that dialogs have in common, each with an object name by which it can
 * be found. The parent or dialog passed in owns the widgets, so callers don't delete them.
 */
#include "DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>

namespace print::Internal {

QPushButton *NamedButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would then
    // press the focused one.
    button->setAutoDefault(false);
    return button;
}

QDoubleSpinBox *MillimetreBox(QWidget *parent, const char *name, double value, double minimum, double maximum)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // Range and decimals come before the value, because setValue clamps and rounds to the settings
    // in force at that moment.
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setValue(value);
    return box;
}

OkCancel AddOkCancel(QDialog *dialog, QBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(dialog);
    OkCancel result;
    result.ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    result.ok->setObjectName(QStringLiteral("cmdOK"));
    result.ok->setDefault(true);
    result.cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    result.cancel->setObjectName(QStringLiteral("cmdAbbrechen"));
    layout->addWidget(buttons);
    // Cancel alone is connected here; a dialog that leaves ok unconnected does not close on it.
    QObject::connect(result.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return result;
}

} // namespace print::Internal
