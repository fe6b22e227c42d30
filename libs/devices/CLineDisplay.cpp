#include "CLineDisplay.h"

#include "DeviceConfig_p.h"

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

void CLineDisplay::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    readDevice(reader, disabledAll, QStringLiteral("Com1:"));
    readLine(reader);
    m_text1 = reader.text(QStringLiteral("TextLine1"));
    m_text2 = reader.text(QStringLiteral("TextLine2"));
}

} // namespace VyxOposDllExt
