#include "ModuleDispatch.h"

#include <map>

namespace ModuleDispatch {

// The lines every run starts with; ModuleLines.cpp.
std::map<QString, Opener> ModuleLines();

namespace {

std::map<QString, Opener> &table()
{
    static std::map<QString, Opener> lines = ModuleLines();
    return lines;
}

} // namespace

void Register(const QString &key, Opener opener)
{
    if (opener)
        table()[key] = std::move(opener);
    else
        table().erase(key);
}

bool IsRegistered(const QString &key)
{
    return table().count(key) > 0;
}

Opener Line(const QString &key)
{
    const auto found = table().find(key);
    return found == table().end() ? Opener() : found->second;
}

bool Open(const QString &key, frmMDIMain &main)
{
    const auto found = table().find(key);
    if (found == table().end())
        return false;
    // A copy: the line may replace itself while it runs.
    const Opener opener = found->second;
    opener(main);
    return true;
}

} // namespace ModuleDispatch

KasseSignOff::~KasseSignOff() = default;
