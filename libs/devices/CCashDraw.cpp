#include "CCashDraw.h"

#include "CApplication.h"
#include "CPrinter.h"
#include "CodeList.h"
#include "DeviceOutput.h"
#include "VyxOposDllExtConstants.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCashDraw, "vyx.devices.cashdrawer")

namespace VyxOposDllExt {

CCashDraw::CCashDraw() = default;
CCashDraw::~CCashDraw() = default;

QString CCashDraw::DrawerType() const
{
    return deviceType();
}

void CCashDraw::setDrawerType(const QString &type)
{
    setDeviceType(type);
}

void CCashDraw::OpenCashDrawer()
{
    try {
        CApplication *app = application();
        if (DrawerType().toUpper() == QString::fromUtf8(Constants::DrawerOnPrinter).toUpper()) {
            const std::shared_ptr<CPrinter> printer = app ? app->Printer() : nullptr;
            if (printer && printer->IsActive())
                printer->OpenDrawer();
            return;
        }
        const QByteArray openCode = Internal::CodeList::Read(app, app ? app->CashDrawerIniPath() : QString(),
                                                             DrawerType(), QStringLiteral("OpenCode"));
        DeviceOutput port;
        port.Open(Port());
        port.WriteLine(openCode);
        port.Close();
    } catch (const std::exception &e) {
        qCInfo(lcCashDraw) << "drawer not opened:" << e.what();
    }
    DeviceOutput::CloseAll();
}

void CCashDraw::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    readDevice(reader, disabledAll, QStringLiteral("Lpt1:"));
    readLine(reader);
}

} // namespace VyxOposDllExt
