/*
 * Makes bookings wait for one another by running a lock statement in the caller's open
 * transaction. The statement is that of BuchungSperreSql unless a replacement text is set, which
 * is shared by the whole process.
 */
#include "BuchungSperre.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

namespace mdlDezuzorurodu50 {

namespace {

QString &ersatz()
{
    static QString standIn;
    return standIn;
}

} // namespace

namespace Internal {

void SetBuchungSperreErsatz(const QString &standIn)
{
    ersatz() = standIn;
}

} // namespace Internal

QString BuchungSperreSql()
{
    // The lock belongs to the transaction, so one must already be open. The wait ends after 15
    // seconds.
    return QStringLiteral("SET NOCOUNT ON; DECLARE @Ergebnis INT; EXEC @Ergebnis = sp_getapplock "
                          "@Resource = N'VyxKasseBuchung', @LockMode = N'Exclusive', @LockOwner = N'Transaction', "
                          "@LockTimeout = 15000; SELECT @Ergebnis AS Ergebnis;");
}

void BuchungSperren(ado::Connection &connection)
{
    const QString &standIn = ersatz();
    // A replacement text forces the lock on every kind of connection.
    if (standIn.isEmpty() && !connection.isSqlServer())
        return;
    const auto row = connection.Execute(standIn.isEmpty() ? BuchungSperreSql() : standIn);
    // A missing row counts as refused, like a negative result.
    const bool granted = row && !row->Eof() && row->Fields(0).Value().toInt() >= 0;
    if (!granted)
        throw platform::Error(3218, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Buchung wartet auf eine andere Station. Bitte versuchen Sie es erneut."));
}

} // namespace mdlDezuzorurodu50
