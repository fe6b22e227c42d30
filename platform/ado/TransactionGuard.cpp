/*
 * Ties a transaction on a Connection to a scope; m_open tells the destructor whether a rollback is
 * still due.
 */
#include "TransactionGuard.h"

#include "Connection.h"
#include "Error.h"

#include <QLoggingCategory>

namespace ado {

namespace {
Q_LOGGING_CATEGORY(lcTransaction, "vyx.ado.transaction")
}

TransactionGuard::TransactionGuard(Connection &connection) : m_connection(connection)
{
    // If this throws, the guard was never constructed, so its destructor does not run.
    m_connection.BeginTrans();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_open)
        return;
    try {
        m_connection.RollbackTrans();
    } catch (const platform::Error &e) {
        qCWarning(lcTransaction) << "rollback failed:" << e.what();
    }
}

void TransactionGuard::commit()
{
    if (!m_open)
        return;
    m_connection.CommitTrans();
    m_open = false;
}

} // namespace ado
