#include "CTerminal.h"

#include "DeviceConfig_p.h"

namespace VyxOposDllExt {

CTerminal::CTerminal() = default;
CTerminal::~CTerminal() = default;

QString CTerminal::TerminalType() const
{
    return deviceType();
}

QString CTerminal::WKZ() const
{
    return m_wkz;
}

bool CTerminal::ProtokollActive() const
{
    return m_protokollActive;
}

void CTerminal::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    readDevice(reader, disabledAll, QStringLiteral("Com1:"));
    m_wkz = reader.text(QStringLiteral("WKZ"));
    m_protokollActive = reader.text(QStringLiteral("ProtokollActive")) == QLatin1String("1");
}

} // namespace VyxOposDllExt
