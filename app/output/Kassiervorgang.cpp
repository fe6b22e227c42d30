/*
 * Keeps a one-row marker in Order.mdb that tells, after an interrupted payment, whether the sale
 * reached the main database. Ensure creates the tables, Write stores the marker durably before the
 * receipt commits, and Finish clears sale lines and marker afterwards. Settle handles a marker
 * that was left over: it looks for the receipt and then either finishes the sale or drops the
 * marker only. The functions keep no state of their own and work on the global connections.
 */
#include "Kassiervorgang.h"

#include "common/Globals.h"
#include "register/KartenVorgang.h"
#include "startup/TableRepairs.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QLoggingCategory>
#include <QScopeGuard>

Q_LOGGING_CATEGORY(lcKassiervorgang, "vyx.register.kassiervorgang")

namespace {

// Checked at every use, because the connection may be absent or closed; callers get a usable
// reference or error 3704.
ado::Connection &order()
{
    if (!gOrderConnection || gOrderConnection->State() != ado::adStateOpen)
        throw platform::Error(3704, QStringLiteral("Kassiervorgang"),
                              QStringLiteral("Die Verbindung zu Order.mdb ist nicht geöffnet."));
    return *gOrderConnection;
}

} // namespace

QString Kassiervorgang::CreateTableSql()
{
    return QStringLiteral("CREATE TABLE tbKassiervorgang (BuchungID LONG NOT NULL, BelegNr LONG NOT NULL, "
                          "Maschine VARCHAR(50) NOT NULL);");
}

void Kassiervorgang::Ensure()
{
    ado::Connection &connection = order();
    if (!mdlDezuzorurodu50::TableKnown(connection, QStringLiteral("tbKassiervorgang")))
        connection.Execute(CreateTableSql());
    // Finish also settles the card payment, so its table has to exist as well before the first
    // sale is finished.
    KartenVorgang::TabelleAnlegen(connection);
}

void Kassiervorgang::Write(qint32 BuchungID, qint32 BelegNr, const QString &Maschine)
{
    ado::Connection &connection = order();
    // The marker must be on disk before the receipt commits in the main database, also where
    // Order.mdb leaves its other commits to the system: a receipt without its marker would
    // leave its sale open after a power failure. The commit waits for the disk, and so do the
    // line writes before it.
    WriteDurably(connection, [&connection, BuchungID, BelegNr, &Maschine] {
        // Delete and insert share one transaction, which keeps the table at one row at most.
        // Settle relies on this, as it reads just the first row.
        connection.Execute(QStringLiteral("DELETE FROM tbKassiervorgang;"));
        connection.Execute(QStringLiteral("INSERT INTO tbKassiervorgang (BuchungID, BelegNr, Maschine) VALUES (?, ?, ?);"),
                           {BuchungID, BelegNr, Maschine});
    });
}

void Kassiervorgang::WriteDurably(ado::Connection &connection, const std::function<void()> &writes)
{
    const auto mode = connection.Execute(QStringLiteral("PRAGMA synchronous;"));
    // SQLite numbers the modes 0 OFF, 1 NORMAL, 2 FULL and 3 EXTRA. From 1 the mode is raised to
    // FULL and later set back to 1; 2 and 3 are left alone. Without an answer 2 is assumed, and
    // nothing is switched.
    const int before = mode && !mode->Eof() ? mode->Fields(0).Value().toInt() : 2;
    // Declared before the transaction, so it is destroyed after it: SQLite does not change this
    // mode inside a transaction. It also runs when writes() throws.
    const auto restore = qScopeGuard([&connection, before] {
        if (before >= 2)
            return;
        try {
            connection.Execute(QStringLiteral("PRAGMA synchronous=%1;").arg(before));
        } catch (const platform::Error &e) {
            // Logged only, since an exception leaving a scope guard's destructor would end the
            // program.
            qCWarning(lcKassiervorgang) << "write mode not restored:" << e.what();
        }
    });
    if (before < 2)
        connection.Execute(QStringLiteral("PRAGMA synchronous=FULL;"));
    ado::TransactionGuard transaction(connection);
    writes();
    transaction.commit();
}

void Kassiervorgang::Remove()
{
    try {
        // A marker that stays behind is sorted out by Settle, which checks it against the main
        // database; hence a log entry is enough.
        order().Execute(QStringLiteral("DELETE FROM tbKassiervorgang;"));
    } catch (const platform::Error &e) {
        qCWarning(lcKassiervorgang) << "marker not removed:" << e.what();
    }
}

void Kassiervorgang::Finish()
{
    ado::Connection &connection = order();
    // One transaction, so an interruption leaves lines and marker either both present or both
    // gone. If both remain, Settle can run this again.
    ado::TransactionGuard transaction(connection);
    connection.Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    connection.Execute(QStringLiteral("DELETE FROM tbKassiervorgang;"));
    // The card payment of the sale, if it was one, is settled with it.
    KartenVorgang::ZahlungBeendenIn(connection);
    transaction.commit();
}

std::optional<qint32> Kassiervorgang::Settle()
{
    ado::Connection &connection = order();
    const auto marker = connection.Execute(QStringLiteral("SELECT BuchungID, BelegNr, Maschine FROM tbKassiervorgang;"));
    if (!marker || marker->Eof())
        return std::nullopt;
    const qint32 buchungID = marker->Fields(QStringLiteral("BuchungID")).Value().toInt();
    const qint32 belegNr = marker->Fields(QStringLiteral("BelegNr")).Value().toInt();
    const QString maschine = marker->Fields(QStringLiteral("Maschine")).Value().toString();
    // The values are copied out above, so the recordset can be closed before the same table is
    // written.
    marker->Close();

    // Thrown before the marker is touched; it stays for a later attempt.
    if (!gConnection)
        throw platform::Error(3704, QStringLiteral("Kassiervorgang"), QStringLiteral("Keine Firmendatenbank geöffnet."));
    // All three values must match. For a marker 512, 88, "KASSE1", a receipt 512 with number 89
    // does not count, and the sale stays open.
    const auto beleg = gConnection->Execute(
        QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BuchungID=? AND BelegNr=? AND Maschine=? AND BelegTyp='BN';"),
        {buchungID, belegNr, maschine});
    const bool posted = beleg && !beleg->Eof();
    if (posted) {
        Finish();
        return belegNr;
    }
    connection.Execute(QStringLiteral("DELETE FROM tbKassiervorgang;"));
    return std::nullopt;
}
