/*
 * Fills the drawer's settings from its section, but reports the drawer inactive whatever they hold
 * and answers an opening request with a log warning alone.
 */
#include "CCashDraw.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCashDraw, "vyx.devices.cashdrawer")

namespace VyxOposDllExt {

CCashDraw::CCashDraw() = default;
CCashDraw::~CCashDraw() = default;

QString CCashDraw::DrawerType() const
{
    return deviceType();
}

bool CCashDraw::IsActive() const
{
    return false;
}

void CCashDraw::OpenCashDrawer()
{
    qCWarning(lcCashDraw) << "the drawer pulse of" << DrawerType() << "is not built yet; nothing sent";
}

void CCashDraw::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    // Also sets the base class's active flag, which the IsActive override here never consults.
    readDevice(reader, disabledAll, QStringLiteral("Lpt1:"));
    readLine(reader);
}

} // namespace VyxOposDllExt
