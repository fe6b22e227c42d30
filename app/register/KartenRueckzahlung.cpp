/*
 * Remembers receipt ids in a table of the same name in two databases, the station's Order.mdb and
 * the main database. merken writes the local row first and then tries the mark; abgleichen later
 * walks the local rows, deletes those whose receipt is cancelled by now and supplies marks that
 * are absent. The local table is created on access by order(), the main one before a mark is
 * written, while readers of the main database take an absent table as "nothing marked". The
 * noexcept functions log their failures, whereas the others pass them to the caller, which matters
 * inside a caller's transaction.
 */
#include "KartenRueckzahlung.h"

#include "common/Globals.h"
#include "common/GutscheinCode.h"
#include "startup/TableRepairs.h"

#include <CSystem.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDateTime>
#include <QLoggingCategory>

namespace KartenRueckzahlung {

namespace {

Q_LOGGING_CATEGORY(lcKartenRueckzahlung, "vyx.register.karte")

const QString Tabelle = QStringLiteral("tbKartenStorno");

// The single way to the local table: it checks the connection and creates the table on first use,
// so the callers need neither check.
ado::Connection &order()
{
    if (!gOrderConnection || gOrderConnection->State() != ado::adStateOpen)
        throw platform::Error(3704, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Verbindung zu Order.mdb ist nicht geöffnet."));
    if (!mdlDezuzorurodu50::TableKnown(*gOrderConnection, Tabelle))
        gOrderConnection->Execute(QStringLiteral("CREATE TABLE %1 (BuchungID LONG NOT NULL, Datum DATETIME NULL);").arg(Tabelle));
    return *gOrderConnection;
}

// Works for both databases because each table has a BuchungID column. The set folds repeated rows
// for one receipt into one entry; merken inserts without looking for an earlier row.
std::set<qint32> belegeIn(ado::Connection &connection)
{
    std::set<qint32> belege;
    const auto rows = connection.Execute(QStringLiteral("SELECT BuchungID FROM %1;").arg(Tabelle));
    for (; rows && !rows->Eof(); rows->MoveNext())
        belege.insert(rows->Fields(0).Value().toInt());
    return belege;
}

ado::Connection *hauptDatenbank()
{
    // A closed or absent main database is an ordinary state here, so it gives null and not an
    // error as order() does.
    return gConnection && gConnection->State() == ado::adStateOpen ? gConnection.get() : nullptr;
}

// Marks receipt BuchungID in the main database, in a short transaction of its own; false
// (logged) when the main database cannot take it now.
bool hauptMerken(qint32 BuchungID) noexcept
{
    try {
        ado::Connection *main = hauptDatenbank();
        // The table is created before the transaction starts, so that the transaction covers just
        // the check and the insert.
        if (!main || !HauptTabelleAnlegen(*main))
            return false;
        ado::TransactionGuard transaction(*main);
        // Looked up again inside the transaction, so handing the same receipt over repeatedly does
        // not add a second row. Without gSystem the station stays an empty text.
        if (!HauptGemerkt(*main, BuchungID))
            main->Execute(QStringLiteral("INSERT INTO %1 (BuchungID, Station, Datum) VALUES (?, ?, ?);").arg(Tabelle),
                          {BuchungID, gSystem ? gSystem->ComputerName() : QString(), QDateTime::currentDateTime()});
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "card reversal of receipt" << BuchungID
                                        << "not yet marked in the main database:" << e.what();
        return false;
    }
}

} // namespace

bool gemerkt(qint32 BuchungID)
{
    const auto rows =
        order().Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BuchungID=?;").arg(Tabelle), {BuchungID});
    return rows && !rows->Eof() && rows->Fields(0).Value().toLongLong() > 0;
}

std::set<qint32> alle()
{
    return belegeIn(order());
}

// The two writes are independent: when Order.mdb refuses the row, the mark in the main database is
// still tried. If only the mark fails, abgleichen finds the local row and tries again.
void merken(qint32 BuchungID) noexcept
{
    try {
        order().Execute(QStringLiteral("INSERT INTO %1 (BuchungID, Datum) VALUES (?, ?);").arg(Tabelle),
                        {BuchungID, QDateTime::currentDateTime()});
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "card reversal of receipt" << BuchungID << "not kept in Order.mdb:" << e.what();
    }
    hauptMerken(BuchungID);
}

void vergessen(qint32 BuchungID) noexcept
{
    try {
        order().Execute(QStringLiteral("DELETE FROM %1 WHERE BuchungID=?;").arg(Tabelle), {BuchungID});
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "card reversal of receipt" << BuchungID << "not cleared:" << e.what();
    }
}

bool HauptTabelleAnlegen(ado::Connection &main) noexcept
{
    try {
        if (!mdlDezuzorurodu50::TableKnown(main, Tabelle))
            main.Execute(QStringLiteral("CREATE TABLE %1 (BuchungID INT NOT NULL, Station VARCHAR(50) NULL, "
                                        "Datum DATETIME NULL);")
                             .arg(Tabelle));
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "the main database has no table of kept card reversals:" << e.what();
        return false;
    }
}

// Example: with 7 and 9 kept locally, 9 already marked and 7 cancelled in tbBuchung, the row of 7
// is deleted, 9 gets no second mark, and the result is {9}.
std::optional<std::set<qint32>> abgleichen() noexcept
{
    std::set<qint32> lokal;
    try {
        lokal = alle();
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "kept card reversals not read:" << e.what();
        // Nothing, as opposed to an empty set: the caller can tell "could not be read" from "no
        // reversal kept".
        return std::nullopt;
    }
    try {
        ado::Connection *main = hauptDatenbank();
        if (!main || lokal.empty())
            return lokal;
        // Read once before the loop, so receipts already marked cost no transaction of their own.
        const std::set<qint32> markiert = Haupt(*main);
        for (auto it = lokal.begin(); it != lokal.end();) {
            const qint32 BuchungID = *it;
            const auto beleg =
                main->Execute(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {BuchungID});
            // A receipt that is not found, or whose IsStorniert is null, counts as not cancelled,
            // and its record stays.
            const ado::Variant storniert = beleg && !beleg->Eof() ? beleg->Fields(0).Value() : ado::Variant();
            if (!storniert.isNull() && !storniert.isEmpty() && storniert.toBool()) {
                vergessen(BuchungID);
                // erase returns the next element, so the loop must continue without the ++it
                // below, which would skip one receipt.
                it = lokal.erase(it);
                continue;
            }
            if (!markiert.count(BuchungID))
                hauptMerken(BuchungID);
            ++it;
        }
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "kept card reversals not handed over to the main database:" << e.what();
    }
    // After an error part-way through, the set still holds the receipts not yet looked at, so they
    // go on counting as reversed.
    return lokal;
}

std::set<qint32> Haupt(ado::Connection &main)
{
    if (!mdlDezuzorurodu50::TableKnown(main, Tabelle))
        return {};
    return belegeIn(main);
}

// Asks for the table first, since a query on an absent one would fail and could upset the
// transaction the caller has open.
bool HauptGemerkt(ado::Connection &main, qint32 BuchungID)
{
    if (!mdlDezuzorurodu50::TableKnown(main, Tabelle))
        return false;
    const auto rows = main.Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BuchungID=?;").arg(Tabelle), {BuchungID});
    return rows && !rows->Eof() && rows->Fields(0).Value().toLongLong() > 0;
}

void HauptVergessen(ado::Connection &main, qint32 BuchungID)
{
    if (mdlDezuzorurodu50::TableKnown(main, Tabelle))
        main.Execute(QStringLiteral("DELETE FROM %1 WHERE BuchungID=?;").arg(Tabelle), {BuchungID});
}

QString Meldung(const QString &belegNr)
{
    return QStringLiteral("Die Kartenzahlung von Beleg %1 wurde bereits am Terminal zurückgezahlt; der Beleg kann "
                          "nur noch storniert werden.")
        .arg(belegNr);
}

// Finds the receipts that sold the voucher by its code in the EAN column of their lines. Only
// lines with a positive gross price count, and receipts already cancelled are left out; a null
// IsStorniert counts as standing.
std::optional<QString> GutscheinAbgelehnt(ado::Connection &main, qint32 nummer, const std::set<qint32> &kartenZurueck)
{
    if (kartenZurueck.empty())
        return std::nullopt;
    const auto rows = main.Execute(QStringLiteral("SELECT b.BuchungID, b.BelegNr FROM tbBuchungDetail d INNER JOIN "
                                                  "tbBuchung b ON b.BuchungID=d.BuchungID WHERE d.EAN=? AND "
                                                  "d.GesamtPreisBrutto>0 AND (b.IsStorniert=0 OR b.IsStorniert IS NULL);"),
                                   {GutscheinCode::Code(nummer)});
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        // The first sale found among the reversed receipts settles it, and its receipt number goes
        // into the reason given to the user.
        if (kartenZurueck.count(rows->Fields(0).Value().toInt()))
            return QStringLiteral("Gutschein %1 kann nicht eingelöst werden: %2")
                .arg(GutscheinCode::Code(nummer), Meldung(rows->Fields(1).Value().toString()));
    }
    return std::nullopt;
}

} // namespace KartenRueckzahlung
