/*
 * Writes promotions and their article rows, each public method in one transaction of its own. The
 * guard is created first and commit comes last, so an exception or an early return leaves without
 * a commit. Checks that decide about a write read under the lock from readLock within the same
 * transaction, so that their answer still holds when the write follows. The article methods share
 * the helpers holds and insert, except that the group add checks against a set in memory.
 */
#include "PreisAktionDaten.h"

#include "PreisAktionFilter.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QSet>

namespace {

// Ends a read under SQL Server's update lock, so that a second station waits for the
// transaction that read first.
QString readLock(const ado::Connection &connection)
{
    // The text begins with a blank because it is put directly behind the table name. HOLDLOCK
    // keeps the lock until the transaction ends and also covers rows not yet there, so a number or
    // EAN found free stays free. Other databases get no hint.
    return connection.isSqlServer() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
}

// Call it only inside an open transaction; without one the lock ends with the query, and another
// station could add the EAN before the insert.
bool holds(ado::Connection &connection, qint32 aktionId, const QString &ean)
{
    const auto rows = connection.Execute(
        QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbPreisAktionDetail%1 WHERE AktionID=? AND EAN=?;")
            .arg(readLock(connection)),
        {aktionId, ean});
    return rows && !rows->Eof() && rows->Fields(0).Value().toInt() > 0;
}

void insert(ado::Connection &connection, qint32 aktionId, const QString &ean, const ado::Variant &aktionsPreis,
            const ado::Variant &menge)
{
    connection.Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis, Erloes, Menge) "
                                      "VALUES (?, ?, ?, 0, ?);"),
                       {aktionId, ean, aktionsPreis, menge});
}

} // namespace

qint32 PreisAktionDaten::Neu(ado::Connection &connection, const QString &name, QDate beginn, QDate ende)
{
    ado::TransactionGuard transaction(connection);
    const auto rows = connection.Execute(
        QStringLiteral("SELECT MAX(AktionID) + 1 AS NewNumber FROM tbPreisAktion%1;").arg(readLock(connection)));
    // MAX over an empty table still returns one row, but with Null, so the first promotion keeps
    // this 1. If the highest number is 7, the new one is 8.
    qint32 aktionId = 1;
    if (rows && !rows->Eof()) {
        const ado::Variant next = rows->Fields(0).Value();
        if (!next.isNull() && !next.isEmpty())
            aktionId = next.toInt();
    }
    // The result is closed before the INSERT runs on the same connection.
    if (rows)
        rows->Close();
    connection.Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) VALUES (?, ?, ?, ?);"),
                       {aktionId, name, beginn, ende});
    transaction.commit();
    return aktionId;
}

bool PreisAktionDaten::Aendern(ado::Connection &connection, qint32 aktionId, const QString &name, QDate beginn,
                               QDate ende)
{
    ado::TransactionGuard transaction(connection);
    // Counting under the lock keeps another station from deleting the promotion between this check
    // and the UPDATE.
    const auto rows = connection.Execute(
        QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion%1 WHERE AktionID=?;").arg(readLock(connection)), {aktionId});
    if (!rows || rows->Eof() || rows->Fields(0).Value().toInt() == 0)
        return false;
    rows->Close();
    connection.Execute(QStringLiteral("UPDATE tbPreisAktion SET Name=?, Beginn=?, Ende=? WHERE AktionID=?;"),
                       {name, beginn, ende, aktionId});
    transaction.commit();
    return true;
}

void PreisAktionDaten::Loeschen(ado::Connection &connection, qint32 aktionId)
{
    ado::TransactionGuard transaction(connection);
    // Both deletes stand or fall together: if the second fails, the article rows come back too. An
    // unknown number deletes nothing.
    connection.Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail WHERE AktionID=?;"), {aktionId});
    connection.Execute(QStringLiteral("DELETE FROM tbPreisAktion WHERE AktionID=?;"), {aktionId});
    transaction.commit();
}

int PreisAktionDaten::LoeschenAbgelaufene(ado::Connection &connection, QDate heute)
{
    // Built once, so both deletes use the same day and pick the same promotions, even around
    // midnight.
    const PreisAktionFilter::Bedingung abgelaufen = PreisAktionFilter::Abgelaufen(heute);
    ado::TransactionGuard transaction(connection);
    // The article rows must go first, because the subquery finds them through the promotions that
    // the next statement deletes.
    connection.Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail WHERE AktionID IN "
                                      "(SELECT tbPreisAktion.AktionID FROM tbPreisAktion WHERE %1);")
                           .arg(abgelaufen.sql),
                       abgelaufen.params);
    qint64 count = 0;
    // Only this statement fills count, so 3 promotions with 40 article rows return 3.
    connection.Execute(QStringLiteral("DELETE FROM tbPreisAktion WHERE %1;").arg(abgelaufen.sql), abgelaufen.params,
                       &count);
    transaction.commit();
    return int(count);
}

bool PreisAktionDaten::AddArtikel(ado::Connection &connection, qint32 aktionId, const QString &ean,
                                  const ado::Variant &aktionsPreis, const ado::Variant &menge)
{
    ado::TransactionGuard transaction(connection);
    // Check and insert share the transaction; two stations adding the same EAN get one true and
    // one false, not two rows.
    if (holds(connection, aktionId, ean))
        return false;
    insert(connection, aktionId, ean, aktionsPreis, menge);
    transaction.commit();
    return true;
}

int PreisAktionDaten::AddWarenGruppe(ado::Connection &connection, qint32 aktionId,
                                     const std::optional<QString> &warenGruppe, double prozent)
{
    ado::TransactionGuard transaction(connection);
    // The EANs the promotion holds, read once under the lock: the same check as one count
    // per article, without 200,000 round trips.
    QSet<QString> vorhanden;
    {
        const auto rows = connection.Execute(
            QStringLiteral("SELECT EAN FROM tbPreisAktionDetail%1 WHERE AktionID=?;").arg(readLock(connection)),
            {aktionId});
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const ado::Variant ean = rows->Fields(0).Value();
            // Upper case on both sides makes abc1 and ABC1 the same EAN in the set, whose own
            // comparison is case-sensitive.
            if (!ean.isNull())
                vorhanden.insert(ean.toString().toUpper());
        }
    }
    // No value means all articles; a given group, even an empty one, filters.
    const auto artikel = warenGruppe
                             ? connection.Execute(QStringLiteral("SELECT EAN, VKPreis1 FROM tbArtikel WHERE WarenGruppe=?;"),
                                                  {*warenGruppe})
                             : connection.Execute(QStringLiteral("SELECT EAN, VKPreis1 FROM tbArtikel;"));
    int added = 0;
    for (; artikel && !artikel->Eof(); artikel->MoveNext()) {
        const ado::Variant eanValue = artikel->Fields(0).Value();
        if (eanValue.isNull())
            continue;
        const QString ean = eanValue.toString();
        if (vorhanden.contains(ean.toUpper()))
            continue;
        const ado::Variant vk = artikel->Fields(1).Value();
        const double vkPreis1 = vk.isNull() || vk.isEmpty() ? 0.0 : vk.toDouble();
        try {
            // A price of 20.00 less 15 percent gives 20 - 20 / 100 * 15 = 17. Nothing is rounded:
            // 9.99 less 10 percent is stored as 8.991.
            insert(connection, aktionId, ean, vkPreis1 - vkPreis1 / 100.0 * prozent, 0);
        } catch (const platform::Error &) {
            continue; // this article is skipped, the others go in
        }
        // Recorded only after a successful insert, so a second article row with the same EAN is
        // skipped, while one whose insert failed does not block it.
        vorhanden.insert(ean.toUpper());
        ++added;
    }
    transaction.commit();
    return added;
}

int PreisAktionDaten::Kopieren(ado::Connection &connection, qint32 zielAktionId, const std::vector<Kopie> &rows)
{
    ado::TransactionGuard transaction(connection);
    int skipped = 0;
    for (const Kopie &row : rows) {
        // The count also sees rows this loop has just inserted, so an EAN given twice goes in
        // once. With 5 rows of which the target holds 2, 3 are added and 2 is returned.
        if (holds(connection, zielAktionId, row.ean)) {
            ++skipped;
            continue;
        }
        // Unlike in the group add, a failing insert is not caught, so it ends the whole copy and
        // none of its rows remain.
        insert(connection, zielAktionId, row.ean, row.aktionsPreis, 0);
    }
    transaction.commit();
    return skipped;
}

void PreisAktionDaten::LoeschenArtikel(ado::Connection &connection, const std::vector<qint32> &ids)
{
    ado::TransactionGuard transaction(connection);
    // One failure undoes the whole selection. An ID that is already gone deletes nothing and is no
    // error, and an empty list just commits.
    for (const qint32 id : ids)
        connection.Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail WHERE ID=?;"), {id});
    transaction.commit();
}
