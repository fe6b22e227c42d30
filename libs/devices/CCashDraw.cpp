#include "CCashDraw.h"

namespace VyxOposDllExt {

CCashDraw::CCashDraw() = default;
CCashDraw::~CCashDraw() = default;

QString CCashDraw::DrawerType() const
{
    return deviceType();
}

void CCashDraw::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    readDevice(reader, disabledAll, QStringLiteral("Lpt1:"));
    readLine(reader);
}

} // namespace VyxOposDllExt
