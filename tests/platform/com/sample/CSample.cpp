/*
 * Counts living objects in constructor and destructor, and registers the class under its ProgID
 * when the library is loaded.
 */
#include "CSample.h"

#include <ComRegistry.h>

namespace VyxComSample {

namespace {
int g_instances = 0;
}

CSample::CSample()
{
    ++g_instances;
}

CSample::~CSample()
{
    --g_instances;
}

QString CSample::Name() const
{
    return QStringLiteral("sample");
}

int CSample::instances()
{
    return g_instances;
}

} // namespace VyxComSample

VYX_REGISTER_COM_CLASS("VyxComSample.CSample", VyxComSample::CSample)
