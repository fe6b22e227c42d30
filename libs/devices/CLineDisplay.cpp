/*
 * Holds the customer display's type, line settings and two idle texts, all filled by ReadConfig;
 * the commands leave the port untouched.
 */
#include "CLineDisplay.h"

#include "DeviceConfig_p.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLineDisplay, "vyx.devices.display")

namespace VyxOposDllExt {

CLineDisplay::CLineDisplay() = default;
CLineDisplay::~CLineDisplay() = default;

QString CLineDisplay::DisplayType() const
{
    return deviceType();
}

QString CLineDisplay::DisplayText1() const
{
    return m_text1;
}

QString CLineDisplay::DisplayText2() const
{
    return m_text2;
}

bool CLineDisplay::DisplayOpen()
{
    qCWarning(lcLineDisplay) << "the display" << DisplayType() << "cannot be driven yet; its port stays closed";
    // Callers get a plain false, not an exception, and the log names the configured type.
    return false;
}

void CLineDisplay::DisplayCommand_SetDefaultMsg()
{
}

void CLineDisplay::DisplayClose()
{
}

void CLineDisplay::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    // The default port is a serial one, so the line values read next matter even when the section
    // names no port.
    readDevice(reader, disabledAll, QStringLiteral("Com1:"));
    readLine(reader);
    m_text1 = reader.text(QStringLiteral("TextLine1"));
    m_text2 = reader.text(QStringLiteral("TextLine2"));
}

} // namespace VyxOposDllExt
