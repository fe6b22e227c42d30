/*
 * Locks or frees the vouchers of a receipt and opens the voucher server for it. Both entry points
 * hand an UPDATE and its first value to changeVouchers, which reads the receipt's voucher lines
 * from gConnection and then runs the statement once per matching line, there or on
 * gGutscheinConnection. There is no transaction around the loop, so a later failure leaves earlier
 * vouchers changed. Errors end in the log and a false result, not in an exception to the caller.
 */
#include "GutscheinServer.h"

#include "common/Globals.h"
#include "common/GutscheinCode.h"
#include "common/RequireOpen_p.h"
#include "startup/CompanyDatabases.h"
#include "startup/TableRepairs.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QLoggingCategory>

#include <vector>

namespace mdlDezuzorurodu50 {

namespace {

Q_LOGGING_CATEGORY(lcGutschein, "vyx.common.vouchers")

const QString Source = QStringLiteral("VyxGroupTessaro");

struct GutscheinZeile
{
    QString ean;
    bool negativ = false;
};

// Copies the lines out of the recordset, so it is released before the first voucher is changed.
// The order by ID decides which vouchers are already changed when a later line fails.
std::vector<GutscheinZeile> voucherLines(long buchungID)
{
    const auto rows = Internal::RequireOpen(gConnection).Execute(
        QStringLiteral("SELECT EAN, IsNegativBuchung FROM tbBuchungDetail WHERE BuchungID=? ORDER BY ID;"),
        {qint64(buchungID)});
    std::vector<GutscheinZeile> lines;
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        // A Null EAN is no voucher line. A Null IsNegativBuchung counts as not negative, so
        // SetGutscheineFrei passes over that line.
        const ado::Variant ean = rows->Fields(0).Value();
        const ado::Variant negativ = rows->Fields(1).Value();
        if (ean.isNull() || !GutscheinCode::IstGutschein(ean.toString()))
            continue;
        lines.push_back({ean.toString(), !negativ.isNull() && negativ.toBool()});
    }
    return lines;
}

// Needed because IstGutschein looks at the prefix only: "WGS" alone or "WGS12a" gets into the list
// but has no number. The exception ends the loop in changeVouchers.
qint32 voucherNumber(const QString &ean)
{
    const auto number = GutscheinCode::Nummer(ean);
    if (!number)
        throw platform::Error(ado::ErrorNumber::TypeMismatch, Source,
                              QStringLiteral("Die Gutscheinnummer der Zeile \"%1\" ist keine Zahl.").arg(ean));
    return *number;
}

// Runs update (its last parameter the voucher number) for each voucher line the filter takes,
// on the main database or on the voucher server opened for that line alone.
bool changeVouchers(long buchungID, bool onlyRedeemed, const QString &update, const ado::ParameterList &values)
{
    try {
        bool allHandled = true;
        for (const GutscheinZeile &line : voucherLines(buchungID)) {
            // Tested before the number is parsed, so an unreadable number on a sold line doesn't
            // stop the freeing of redeemed ones.
            if (onlyRedeemed && !line.negativ)
                continue;
            // A fresh copy for each line, otherwise the numbers would pile up. Parameters bind by
            // position, so the voucher number must come last: {true} and WGS17 give
            // IsGesperrt=true, GutscheinID=17.
            ado::ParameterList params = values;
            params.push_back(voucherNumber(line.ean));
            if (!gUseGutscheinServer) {
                gConnection->Execute(update, params);
                continue;
            }
            // Not quiet, so the user sees the message for each line that can't be reached. The
            // next line tries to connect again.
            if (!OpenGutscheinServer(false)) {
                allHandled = false;
                continue;
            }
            try {
                gGutscheinConnection->Execute(update, params);
            } catch (...) {
                // The error leaves the loop here, past the normal close below, so the server has
                // to be closed first.
                CloseGutscheinServer();
                throw;
            }
            CloseGutscheinServer();
        }
        return allHandled;
    } catch (const std::exception &e) {
        qCWarning(lcGutschein) << "vouchers of receipt" << buchungID << "not all changed:" << e.what();
        return false;
    }
}

// The voucher number circle of the server (see OpenGutscheinServer); never throws.
void ensureNummernKreis(ado::Connection &server)
{
    const QString tabelle = GutscheinNummernKreisTabelle();
    try {
        if (TableExists(server, tabelle))
            return;
        // Two stations may both find the table missing. The slower one's CREATE fails, and the
        // second TableExists decides: if the table is there now, the error is dropped, else it
        // goes on to the outer handler.
        try {
            // The table with its one row, or nothing.
            ado::TransactionGuard transaction(server);
            server.Execute(QStringLiteral("CREATE TABLE %1 (NK_Gutschein INT NULL);").arg(tabelle));
            server.Execute(QStringLiteral("INSERT INTO %1 (NK_Gutschein) VALUES (NULL);").arg(tabelle));
            transaction.commit();
        } catch (const platform::Error &) {
            // Made by another station meanwhile, or not at all.
            if (!TableExists(server, tabelle))
                throw;
        }
    } catch (const std::exception &e) {
        // Only logged, so OpenGutscheinServer still returns true and vouchers can be locked and
        // freed without the number circle.
        qCWarning(lcGutschein) << "no voucher number circle on the voucher server:" << e.what();
    }
}

} // namespace

QString SqlServerConnectionString(const QString &server, const QString &database, const QString &user,
                                  const QString &password, bool trustedConnection)
{
    using ado::Connection;
    const QString text = QStringLiteral("Driver={SQL Server};Server=") + Connection::escapeValue(server)
                         + QStringLiteral(";Database=") + Connection::escapeValue(database);
    // Returns before user and password are appended, so a trusted login leaves them out of the
    // text even when they are set.
    if (trustedConnection)
        return text + QStringLiteral(";Trusted_Connection=Yes;");
    return text + QStringLiteral(";Uid=") + Connection::escapeValue(user) + QStringLiteral(";Pwd=")
           + Connection::escapeValue(password) + QLatin1Char(';');
}

QString GutscheinServerConnectionString()
{
    return SqlServerConnectionString(gGutscheinSQLServer, gGutscheinSQLDatabaseName, gGutscheinSQLUser,
                                     gGutscheinSQLPWD, gGutscheinSQLTrustedConnection);
}

QString GutscheinNummernKreisTabelle()
{
    return QStringLiteral("tbNummernKreise");
}

bool OpenGutscheinServer(bool bQuiet)
{
    try {
        gGutscheinConnection = std::make_shared<ado::Connection>();
        gGutscheinConnection->Open(GutscheinServerConnectionString());
        // Reached only once Open has succeeded, since a failure there throws.
        ensureNummernKreis(*gGutscheinConnection);
        return true;
    } catch (const std::exception &e) {
        // The driver's message names server and database, never the password.
        qCWarning(lcGutschein) << "voucher server not reached:" << e.what();
    }
    if (!bQuiet) {
        platform::ui::MsgBox(QStringLiteral("Im Moment konnte keine Verbindung mit dem Gutschein Server hergestellt "
                                            "werden.\n\nWeitere Informationen erhalten Sie von Ihren "
                                            "Systemadministrator."),
                             platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    }
    return false;
}

// Without the filter sold and redeemed lines both count. RetoureDatum keeps its value.
bool SetGutscheineGesperrt(long BuchungID)
{
    return changeVouchers(BuchungID, false, QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"),
                          {true});
}

// RetoureDatum is emptied by a literal NULL in the statement, so the only values to bind are false
// and then the voucher number.
bool SetGutscheineFrei(long BuchungID)
{
    return changeVouchers(BuchungID, true,
                          QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=NULL WHERE GutscheinID=?;"),
                          {false});
}

} // namespace mdlDezuzorurodu50
