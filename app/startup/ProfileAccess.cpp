/*
 * Passes the start-up's INI, folder and computer-name requests to the shared gSystem object, which
 * must exist before the first call.
 */
#include "ProfileAccess.h"

#include "common/Globals.h"

#include <CSystem.h>
#include <Error.h>

namespace mdlDezuzorurodu50 {

namespace {

// Checked on each call, so that a call made too early ends in a platform::Error instead of a null
// access.
VyxUtils::CSystem &systemObject()
{
    if (!gSystem)
        throw platform::Error(91, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Das Systemobjekt ist nicht angelegt."));
    return *gSystem;
}

} // namespace

QString ReadProfile(const QString &section, const QString &key, const QString &fileName)
{
    return systemObject().ReadProfileString(section, key, fileName).trimmed();
}

void WriteProfile(const QString &section, const QString &key, const QString &value, const QString &fileName)
{
    systemObject().WriteProfileString(section, key, value, fileName);
}

QString SpecialFolder(int folderId)
{
    return systemObject().GetSpecialFolder(folderId);
}

QString ComputerName()
{
    return systemObject().ComputerName();
}

} // namespace mdlDezuzorurodu50
