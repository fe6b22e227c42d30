#pragma once

#include "platform_ado_export.h"

#include <QString>

#include <functional>

namespace ado {

namespace Internal {
// Test use only: called after every statement any connection has run to its end, with the
// statement's text (a query, a change, a recordset's row write, the begin, savepoint, commit
// and rollback of a transaction). Lets a test stop or kill a process after the k-th
// statement. None by default; an empty function removes it.
PLATFORM_ADO_EXPORT void SetStatementProbe(std::function<void(const QString &sql)> probe);
} // namespace Internal

namespace detail {
// Tells the probe, when one is set, that sql has run.
void statementRan(const QString &sql);
} // namespace detail

} // namespace ado
