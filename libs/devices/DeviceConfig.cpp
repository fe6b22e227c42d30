/*
 * Reads trimmed settings from one section of a configuration file and hands COM line settings on
 * to the port library. Each read asks the system object again. The reader holds only a reference
 * to that object, which must outlive it.
 */
#include "DeviceConfig_p.h"

#include <CSystem.h>
#include <GermanFormat.h>
#include <LineSetup.h>

namespace VyxOposDllExt::Internal {

QString SectionReader::text(const QString &key, const QString &fallback) const
{
    const QString value = m_sys.ReadProfileString(m_section, key, m_file).trimmed();
    return value.isEmpty() ? fallback : value;
}

qint32 SectionReader::number(const QString &key, qint32 fallback) const
{
    // Passed without a fallback, so a missing entry comes back empty and is caught below.
    const QString value = text(key);
    if (value.isEmpty())
        return fallback;
    return GermanFormat::CLng(value).value_or(fallback);
}

} // namespace VyxOposDllExt::Internal

namespace VyxOposDllExt::Internal {

void SetUpComLine(const QString &portName, qint32 baud, qint32 dataBits, qint32 parity, qint32 stopBits)
{
    platform::serial::SetUpLine(portName, {baud, dataBits, parity, stopBits});
}

} // namespace VyxOposDllExt::Internal
