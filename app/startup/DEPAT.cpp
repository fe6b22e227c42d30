#include "DEPAT.h"

DEPAT::~DEPAT() = default;

namespace mdlDezuzorurodu50 {

namespace {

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
