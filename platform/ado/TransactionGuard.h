#pragma once

#include "platform_ado_export.h"

namespace ado {

class Connection;

// One booking, one transaction: begins on construction and rolls back in the destructor unless
// commit() was reached. Guards nest (the inner ones are savepoints of the outer transaction).
class PLATFORM_ADO_EXPORT TransactionGuard
{
public:
    explicit TransactionGuard(Connection &connection);   // throws when the transaction cannot begin
    ~TransactionGuard();                                  // rolls back if still open; logs, never throws
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // Throws when the commit fails; the transaction is then rolled back by the destructor.
    void commit();

private:
    Connection &m_connection;
    bool m_open = true;
};

} // namespace ado
