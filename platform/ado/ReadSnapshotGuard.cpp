#include "ReadSnapshotGuard.h"

#include "Connection.h"
#include "Connection_p.h"
#include "Error.h"

#include <QLoggingCategory>

namespace ado {

namespace {

Q_LOGGING_CATEGORY(lcSnapshot, "vyx.ado.snapshot")

const QString &source()
{
    static const QString s = QStringLiteral("ADODB.Connection");
    return s;
}

} // namespace

ReadSnapshotGuard::ReadSnapshotGuard(Connection &connection) : m_connection(connection)
{
    detail::ConnectionData &data = detail::ConnectionData::of(connection);
    detail::Backend &backend = data.requireOpen(source());
    if (data.level > 0)
        detail::raise(data.errors, ErrorNumber::OperationNotAllowed, source(),
                      QStringLiteral("Eine Lesetransaktion kann nicht innerhalb einer offenen Transaktion beginnen."));
    backend.beginSnapshot();
    data.level = 1;
}

ReadSnapshotGuard::~ReadSnapshotGuard()
{
    if (!m_open)
        return;
    try {
        end();
    } catch (const platform::Error &e) {
        qCWarning(lcSnapshot) << "ending the read snapshot failed:" << e.what();
    }
}

void ReadSnapshotGuard::end()
{
    if (!m_open)
        return;
    detail::ConnectionData &data = detail::ConnectionData::of(m_connection);
    // Closed meanwhile: the connection ended the transaction itself.
    if (!data.backend || data.level == 0) {
        m_open = false;
        return;
    }
    if (data.level != 1)
        detail::raise(data.errors, ErrorNumber::OperationNotAllowed, source(),
                      QStringLiteral("Die Lesetransaktion kann nicht enden, solange eine Transaktion in ihr offen ist."));
    m_open = false;
    // Only a commit that went through ends the transaction; after a failed one it stays open
    // (a close of the connection then ends it).
    data.backend->endSnapshot();
    data.level = 0;
}

} // namespace ado
