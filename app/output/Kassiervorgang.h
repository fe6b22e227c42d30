#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ado { class Connection; }

// The marker of a sale being posted: one row of tbKassiervorgang in Order.mdb naming the receipt
// (BuchungID, BelegNr, Maschine) that the posting is about to commit in the main database. The
// sale lines live in Order.mdb and the receipt in the main database, which share no
// transaction; the marker ties them together:
//   - the posting writes it before its main commit and removes it when the booking fails;
//   - right after the commit the wait form deletes the sale lines and the marker in one
//     Order.mdb transaction (Finish);
//   - at register load and at the start of every payment a marker still there is settled
//     (Settle): when its receipt exists the sale was posted and its lines go; otherwise only the
//     marker goes and the sale stays open.
class Kassiervorgang
{
public:
    // The table's DDL, as the template of Order.mdb holds it.
    static QString CreateTableSql();
    // Creates the table in gOrderConnection when missing (companies made before it existed),
    // and the table of card payments in flight that Finish settles.
    static void Ensure();
    // Replaces the marker by this receipt; throws platform::Error on failure.
    static void Write(qint32 BuchungID, qint32 BelegNr, const QString &Maschine);
    // Runs writes in one Order.mdb transaction whose commit waits for the disk, whatever the
    // file leaves to the system otherwise; throws platform::Error on failure.
    static void WriteDurably(ado::Connection &connection, const std::function<void()> &writes);
    // Removes the marker; failures are logged, never thrown.
    static void Remove();
    // Deletes the sale lines and the marker in one Order.mdb transaction; throws on failure.
    static void Finish();
    // Settles a marker left by an interrupted payment. The receipt number when its receipt
    // exists (the sale lines have then been deleted with the marker), nothing otherwise.
    // Throws platform::Error when a database cannot be read or written.
    static std::optional<qint32> Settle();
};
