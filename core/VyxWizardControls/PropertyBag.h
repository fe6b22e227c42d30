#pragma once

#include "vyxwizardcontrols_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace VyxWizardControls {

// The design store of a control: named values in the order they were written. A value equal
// to its default is not written, and a missing value reads as its default, so a bag holds
// only what differs from a new control. Hosts keep it wherever they keep their window's
// settings.
class VYXWIZARDCONTROLS_EXPORT PropertyBag
{
public:
    void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue);
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue) const;
    bool contains(const QString &name) const;
    // The names written, in order.
    QStringList names() const;

private:
    QList<QPair<QString, QVariant>> m_values;
};

} // namespace VyxWizardControls
