/*
 * Holds one process-wide callback slot, which SetStatementProbe overwrites and statementRan calls
 * synchronously.
 */
#include "StatementProbe.h"

namespace ado {

namespace {

std::function<void(const QString &)> &probe()
{
    // Constructed on first use, so initialisation order across files doesn't matter.
    static std::function<void(const QString &)> installed;
    return installed;
}

} // namespace

namespace Internal {

void SetStatementProbe(std::function<void(const QString &sql)> callback)
{
    probe() = std::move(callback);
}

} // namespace Internal

namespace detail {

void statementRan(const QString &sql)
{
    // An empty function tests false, so the call is skipped.
    if (const auto &callback = probe())
        callback(sql);
}

} // namespace detail

} // namespace ado
