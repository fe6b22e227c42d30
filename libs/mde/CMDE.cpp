/*
 * Keeps the scanner's port and model in step with the section MDEKonfig of the configuration file.
 * The file name has to be set before LoadConfig or SaveConfig runs, as both use it as it stands.
 * Neither lets an exception out: a failed read ends in the default value.
 */
#include "CMDE.h"

#include <CColor.h>
#include <CSystem.h>
#include <GermanFormat.h>

#include <cmath>

namespace VyxMDEDaten {

namespace {

const QString Section = QStringLiteral("MDEKonfig");

// A number read from the section, as its whole value; nothing for a missing key or text
// that is no number.
std::optional<qint32> wholeValue(const VyxUtils::CSystem &sys, const QString &key, const QString &file)
{
    try {
        const std::optional<double> n = GermanFormat::CDbl(sys.ReadProfileString(Section, key, file).trimmed());
        // Tested before the cast, since converting a double outside the range of qint32 is
        // undefined: 3000000000 gives nothing, 3.7 becomes 3.
        if (!n || !std::isfinite(*n) || std::fabs(*n) > 2147483647.0)
            return std::nullopt;
        return qint32(std::trunc(*n));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

CMDE::CMDE()
    : m_color(std::make_shared<VyxUtils::CColor>())
    , m_sys(std::make_unique<VyxUtils::CSystem>())
{
}

CMDE::~CMDE() = default;

void CMDE::LoadConfig()
{
    m_port = wholeValue(*m_sys, QStringLiteral("Port"), m_configFileName).value_or(0);
    m_deviceType = wholeValue(*m_sys, QStringLiteral("DeviceType"), m_configFileName).value_or(1);
}

void CMDE::SaveConfig()
{
    try {
        m_sys->WriteProfileString(Section, QStringLiteral("Port"), QString::number(m_port), m_configFileName);
        m_sys->WriteProfileString(Section, QStringLiteral("DeviceType"), QString::number(m_deviceType),
                                  m_configFileName);
    } catch (...) {
    }
}

} // namespace VyxMDEDaten
