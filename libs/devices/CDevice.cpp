/*
 * Keeps the settings the devices have in common and the rule that decides whether one is active. A
 * device's ReadConfig calls readDevice for type, active flag and port, and readLine for the line
 * values; SetUpSerialLine later applies these to the port.
 */
#include "CDevice.h"

#include "DeviceConfig_p.h"


namespace VyxOposDllExt {

CDevice::CDevice() = default;
CDevice::~CDevice() = default;

bool CDevice::IsActive() const { return m_isActive; }
QString CDevice::Port() const { return m_port; }
qint32 CDevice::Baud() const { return m_baud; }
qint32 CDevice::Parity() const { return m_parity; }
qint32 CDevice::DataByte() const { return m_dataByte; }
qint32 CDevice::StopBit() const { return m_stopBit; }
QString CDevice::deviceType() const { return m_type; }
void CDevice::setDeviceType(const QString &type) { m_type = type; }
void CDevice::setIsActive(bool active) { m_isActive = active; }
void CDevice::setPort(const QString &port) { m_port = port; }
void CDevice::setBaud(qint32 baud) { m_baud = baud; }
void CDevice::setParity(qint32 parity) { m_parity = parity; }
void CDevice::setDataByte(qint32 dataByte) { m_dataByte = dataByte; }
void CDevice::setStopBit(qint32 stopBit) { m_stopBit = stopBit; }

void CDevice::SetUpSerialLine() const
{
    // IsActive is virtual, so a subclass's answer counts here. The port test ignores letter case:
    // "Com1:" passes, while "Lpt1:" ends the call with nothing done.
    if (!IsActive() || !m_port.left(3).toUpper().startsWith(QLatin1String("COM")))
        return;
    Internal::SetUpComLine(m_port, m_baud, m_dataByte, m_parity, m_stopBit);
}

void CDevice::SetApplication(CApplication *application)
{
    m_application = application;
}

CApplication *CDevice::application() const
{
    return m_application;
}

void CDevice::readDevice(const Internal::SectionReader &reader, bool disabledAll, const QString &defaultPort)
{
    m_type = reader.text(QStringLiteral("Type"), QLatin1String(Internal::Constants::Deaktiviert));
    // The switch changes only the flag; type and port are still read and stay visible.
    m_isActive = !disabledAll
                 && m_type.compare(QLatin1String(Internal::Constants::Deaktiviert), Qt::CaseInsensitive) != 0;
    m_port = reader.text(QStringLiteral("Port"), defaultPort);
}

void CDevice::readLine(const Internal::SectionReader &reader)
{
    // Defaults of 9600 baud and 8 data bits apply per key, so a section may set just one of them.
    m_baud = reader.number(QStringLiteral("Baud"), 9600);
    m_parity = reader.number(QStringLiteral("Parity"), 0);
    m_dataByte = reader.number(QStringLiteral("Byte"), 8);
    m_stopBit = reader.number(QStringLiteral("StopBit"), 0);
}

} // namespace VyxOposDllExt
