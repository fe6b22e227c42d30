/*
 * Sorts a port text by one pattern, once, in the constructor; the device is looked up in PortTable
 * anew at each DevicePath call.
 */
#include "PortName.h"

#include "PortTable.h"

#include <QRegularExpression>

namespace platform::serial {

PortName::PortName(const QString &text)
    : m_text(text)
{
    // Nine digits at most keep toInt within int range; a tenth makes the text a file name.
    static const QRegularExpression device(QStringLiteral("^(COM|LPT)(\\d{1,9}):?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = device.match(text.trimmed());
    if (!match.hasMatch())
        return;
    m_kind = match.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0 ? Kind::Com : Kind::Lpt;
    m_number = match.captured(2).toInt();
}

QString PortName::DevicePath() const
{
    switch (m_kind) {
    case Kind::Com:
        return PortTable::DevicePath(m_number);
    case Kind::Lpt:
        return PortTable::LptDevicePath(m_number);
    case Kind::File:
        break;
    }
    // The text comes back untrimmed, though matching ignored outer spaces.
    return m_text;
}

} // namespace platform::serial
