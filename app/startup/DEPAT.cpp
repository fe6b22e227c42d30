/*
 * Gives DEPAT's optional members their fallback behaviour: some throw error 438 with the member's
 * name through notOffered, the others do nothing or return an empty or false value. It also keeps
 * the one RksvServices record, which SetRksvServices replaces whole and InstalledRksvServices
 * hands out by reference.
 */
#include "DEPAT.h"

#include <Error.h>

DEPAT::~DEPAT() = default;

namespace {

// Marked noreturn so that members with a return type can end in this call without a return
// statement.
[[noreturn]] void notOffered(const char *member)
{
    throw platform::Error(438, QStringLiteral("DEPAT"),
                          QStringLiteral("Das RKSV-Modul bietet '%1' noch nicht an.").arg(QString::fromLatin1(member)));
}

} // namespace

bool DEPAT::CheckKarte()
{
    notOffered("CheckKarte");
}

QString DEPAT::DEPFailure() const
{
    return {};
}

void DEPAT::MoveOutbox()
{
}

QString DEPAT::CreateEndBeleg(const QString &, const QString &)
{
    notOffered("CreateEndBeleg");
}

bool DEPAT::LoadRSVKInfoFromBuchungID(qint32, const QString &, const QString &)
{
    notOffered("LoadRSVKInfoFromBuchungID");
}

QString DEPAT::RSVK_Info_BelegNr() const
{
    notOffered("RSVK_Info_BelegNr");
}

bool DEPAT::RSVK_Info_Ausgefallen() const
{
    return false;
}

QImage DEPAT::RSVK_Info_QRCode() const
{
    notOffered("RSVK_Info_QRCode");
}

QString DEPAT::RSVK_Info_QRCodeText() const
{
    return {};
}

QDateTime DEPAT::RSVK_Info_Zeitpunkt() const
{
    return {};
}

bool DEPAT::RSVK_Info_Storno() const
{
    return false;
}

QString DEPAT::GetAESKeyCheckSum()
{
    notOffered("GetAESKeyCheckSum");
}

QString DEPAT::GetAnbieter()
{
    notOffered("GetAnbieter");
}

QString DEPAT::GetSerialNumber()
{
    notOffered("GetSerialNumber");
}

QString DEPAT::GetDateTime(QDate, QTime)
{
    notOffered("GetDateTime");
}

namespace mdlDezuzorurodu50 {

namespace {

// Built on first use, so it is ready however early the services are installed; before that both
// functions are empty.
RksvServices &rksvServices()
{
    static RksvServices services;
    return services;
}

} // namespace

void SetRksvServices(RksvServices services)
{
    rksvServices() = std::move(services);
}

const RksvServices &InstalledRksvServices()
{
    return rksvServices();
}

} // namespace mdlDezuzorurodu50
