/*
 * Moves article stock and carries each movement into an open stock-taking, and also keeps supplier
 * prices and promotion counters. UpdateLagerBestand changes the stock and writes its protocol row
 * in one transaction on gConnection. Only after that commit does the movement go to
 * InventurSpiegel or straight to UpdateInventurBestand, which writes to the separate stock-taking
 * database. Functions that run inside attempt() log exceptions and don't pass them on;
 * UpdateLagerBestand lets them reach the caller.
 */
#include "LagerBewegung.h"

#include "InventurSpiegel.h"

#include "Protokolle_p.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/RequireOpen_p.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Currency.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QLoggingCategory>

#include <cmath>

namespace mdlDezuzorurodu50 {

using Internal::RequireOpen;

namespace {

Q_LOGGING_CATEGORY(lcLager, "vyx.common.stock")

std::function<void()> &probe()
{
    // Empty until SetLagerBewegungProbe stores a callback; an empty one tests false and is skipped
    // in UpdateLagerBestand.
    static std::function<void()> instance;
    return instance;
}

// Only blanks count as empty, as the old runtime's Trim saw it.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

// True means that no exception came out of the work, not that a row was changed: an early return
// inside the work also gives true.
bool attempt(const char *what, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcLager) << what << "failed:" << e.what();
        return false;
    }
}

} // namespace

namespace Internal {

void SetLagerBewegungProbe(std::function<void()> callback)
{
    probe() = std::move(callback);
}

} // namespace Internal

// Setting a column to itself changes no value but takes the row's write lock until the transaction
// ends. Call it inside a transaction and before the SELECT whose values are written back;
// otherwise two stations could both read 10, each take off 1 and both write 9. Table, column and
// condition go into the SQL as text, and only params are bound, so pass fixed text for the first
// three.
void LockRows(ado::Connection &connection, const QString &table, const QString &column, const QString &where,
              const ado::ParameterList &params)
{
    // SQLite's transaction holds the database's write lock from its start; SQL Server locks a
    // row when it is written.
    if (connection.isSqlServer())
        connection.Execute(QStringLiteral("UPDATE %1 SET %2=%2 WHERE %3;").arg(table, column, where), params);
}

bool UpdateLagerBestand(const QString &Modul, const QString &EAN, double Menge, bool bZugang, bool bEinzelMenge,
                        const QString &Aktion)
{
    const QString aktion = !isBlank(Aktion) ? Aktion
                           : bZugang        ? QStringLiteral("Lagerzugang")
                                            : QStringLiteral("Lagerabgang");
    ado::Connection &connection = RequireOpen(gConnection);

    QString ean;
    double moved = 0;
    double newBestand = 0;
    {
        ado::TransactionGuard transaction(connection);
        const QString where = QStringLiteral("EAN=?");
        LockRows(connection, QStringLiteral("tbArtikel"), QStringLiteral("IstBestand"), where, {EAN});
        const auto article = connection.Execute(
            QStringLiteral("SELECT EAN, VEMenge, Einheit, VEEinheit, IstBestand, IsWiegeWare FROM tbArtikel WHERE EAN=?;"),
            {EAN});
        // This and the other early returns leave the block without a commit, so the guard rolls
        // back and neither stock nor protocol changes.
        if (!article || article->Eof())
            return false;
        const ado::Variant istBestand = article->Fields(QStringLiteral("IstBestand")).Value();
        const ado::Variant veMenge = article->Fields(QStringLiteral("VEMenge")).Value();
        if (istBestand.isNull()) {
            qCInfo(lcLager) << "article" << EAN << "has no stock value; not moved";
            return false;
        }
        // With bEinzelMenge the quantity is taken as it stands, in the stock's unit. Otherwise it
        // is divided by the packing quantity: 6 pieces at VEMenge 12 move 0.5.
        moved = Menge;
        if (!bEinzelMenge) {
            if (veMenge.isNull() || veMenge.toDouble() == 0) {
                qCInfo(lcLager) << "article" << EAN << "has no packing quantity; not moved";
                return false;
            }
            moved = Menge / veMenge.toDouble();
        }
        const double oldBestand = istBestand.toDouble();
        // Stock is kept to four decimals. From 10, taking 4 pieces at VEMenge 12 moves 0.3333...,
        // which leaves 9.6667.
        newBestand = RoundValue(bZugang ? oldBestand + moved : oldBestand - moved, 4);
        // From here on the EAN as stored in the row is used for the update, the protocol and the
        // mirror.
        ean = article->Fields(QStringLiteral("EAN")).Value().toString();
        // The protocol row counts what the stock moved, in the stock's unit (the packing unit,
        // else the article's unit), so that its old and new stock differ by its quantity. An
        // article without a unit text still moves; its protocol row shows no unit.
        const QString einheit =
            LagerEinheit([&article](const QString &name) { return article->Fields(name).Value(); });
        // Taken from the rounded stocks, not from moved: 10 to 9.6667 gives 0.3333. It has no
        // sign; the direction shows in the old and new stock.
        const double bewegung = RoundValue(std::abs(newBestand - oldBestand), 4);

        connection.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=? WHERE EAN=?;"), {newBestand, ean});
        // Runs between the stock update and its protocol row, so an exception thrown by the
        // callback rolls the update back.
        if (probe())
            probe()();
        Internal::InsertLagerProtokoll(Modul, aktion, ean, bewegung, einheit, oldBestand, newBestand);
        transaction.commit();
    }
    // Inside a booking the mirror waits for the booking's commit.
    if (!InventurSpiegel::Defer(ean, newBestand, moved, bZugang))
        UpdateInventurBestand(ean, newBestand, moved, bZugang);
    // Speaks for the stock movement alone. A failed mirror doesn't turn it into false, because the
    // stock is already committed.
    return true;
}

bool UpdateInventurBestand(const QString &EAN, double SollBestand, double Menge, bool bZugang)
{
    // With no stock-taking open there is nothing to mirror, which counts as success.
    if (!gInventurConnection || gInventurConnection->State() != ado::adStateOpen)
        return true;
    return attempt("stock-taking mirror", [&] {
        // A count is in the counted unit: the moved stock quantity times the packing quantity
        // the finish divides by (the row's own once edited in the stock-taking, else the
        // article's); without a usable one the stock quantity itself.
        double veMenge = 1;
        // If the main database isn't open, or the article is missing or has a Null or zero
        // VEMenge, the factor stays 1.
        if (gConnection && gConnection->State() == ado::adStateOpen) {
            const auto article =
                gConnection->Execute(QStringLiteral("SELECT VEMenge FROM tbArtikel WHERE EAN=?;"), {EAN});
            if (article && !article->Eof()) {
                const ado::Variant value = article->Fields(0).Value();
                if (!value.isNull() && value.toDouble() != 0)
                    veMenge = value.toDouble();
            }
        }
        ado::Connection &connection = *gInventurConnection;
        // Rows a finish has applied keep the count written to the master.
        const QString open = QStringLiteral("IsAbgeglichen=0 AND "
                                            "InventurID IN (SELECT InventurID FROM tbInventur WHERE IsFinish=0)");
        ado::TransactionGuard transaction(connection);
        // Sets the expected stock on counted and uncounted rows alike; the two statements below
        // touch counted rows only.
        connection.Execute(QStringLiteral("UPDATE tbArtikel SET SollBestand=? WHERE EAN=? AND %1;").arg(open),
                           {SollBestand, EAN});
        // Signed, so that one addition serves both directions: 0.5 packs going out at VEMenge 12
        // add -6 to the count and to Bewegung.
        const double moved = bZugang ? Menge : -Menge;
        // Bewegung keeps what was carried since the row's last count: a further part counted
        // afterwards sees the movement on the shelf and takes it back out of the count.
        connection.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IstBestand+?, "
                                          "Bewegung=IIF(Bewegung IS NULL, 0, Bewegung)+? "
                                          "WHERE EAN=? AND IsGezaehlt<>0 AND (Geaendert<>2 OR VEMenge IS NULL "
                                          "OR VEMenge=0) AND %1;")
                               .arg(open),
                           {moved * veMenge, moved * veMenge, EAN});
        // For rows with a packing quantity of their own: at VEMenge 6 in the row, 0.5 packs are 3,
        // whatever the article says. The two conditions exclude each other, so no row is moved
        // twice; a row with Geaendert=2 but no usable VEMenge falls to the statement above. Change
        // both conditions together.
        connection.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IstBestand+?*VEMenge, "
                                          "Bewegung=IIF(Bewegung IS NULL, 0, Bewegung)+?*VEMenge "
                                          "WHERE EAN=? AND IsGezaehlt<>0 AND Geaendert=2 AND VEMenge<>0 AND %1;")
                               .arg(open),
                           {moved, moved, EAN});
        transaction.commit();
    });
}

QString LagerEinheit(const QString &einheit, const QString &veEinheit, const ado::Variant &veMenge, bool wiegeWare)
{
    const bool einzeln = veMenge.isNull() || veMenge.isEmpty() || veMenge.toDouble() == 1;
    // The packing unit wins unless it is blank, or the article is weighed and not packed in
    // multiples. A weighed article with "kg" and "Karton" gives "kg" at VEMenge 1, Null or empty,
    // and "Karton" at 12. If both units are blank, the result is blank too.
    if ((wiegeWare && einzeln && !isBlank(einheit)) || isBlank(veEinheit))
        return einheit;
    return veEinheit;
}

// Takes a lookup by column name, so any source of the four values will do. A column whose lookup
// throws platform::Error counts as empty, as does a Null; other exceptions pass through.
QString LagerEinheit(const std::function<ado::Variant(const QString &name)> &column)
{
    const auto value = [&column](const char *name) {
        try {
            const ado::Variant v = column(QString::fromLatin1(name));
            return v.isNull() ? ado::Variant() : v;
        } catch (const platform::Error &) {
            return ado::Variant();
        }
    };
    return LagerEinheit(value("Einheit").toString(), value("VEEinheit").toString(), value("VEMenge"),
                        value("IsWiegeWare").toBool());
}

bool SetLieferantEKPreis(const QString &EAN, Currency EKPreis)
{
    return attempt("supplier purchase price", [&] {
        ado::Connection &connection = RequireOpen(gConnection);
        const auto rows = connection.Execute(QStringLiteral("SELECT ID FROM tbArtikelLieferanten WHERE EAN=?;"), {EAN});
        // An article without a supplier row is no failure: nothing is written and the result is
        // true.
        if (!rows || rows->Eof())
            return;
        // Addressed by ID, so a single supplier row gets the price even when the EAN has several.
        connection.Execute(QStringLiteral("UPDATE tbArtikelLieferanten SET EKPreis=? WHERE ID=?;"),
                           {EKPreis.toDouble(), rows->Fields(0).Value()});
    });
}

long GetLieferantenCount(const QString &EAN)
{
    // Stays 0 when the query fails, so a caller can't tell a failed count from an article without
    // supplier rows except by the log.
    long count = 0;
    attempt("counting supplier rows", [&] {
        const auto rows = RequireOpen(gConnection).Execute(
            QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten WHERE EAN=?;"), {EAN});
        count = long(rows->Fields(0).Value().toLongLong());
    });
    return count;
}

bool SetPreisAktionUmsatz(long AktionID, const QString &EAN, double Menge, Currency Erloes, bool bAdd)
{
    return attempt("promotion counters", [&] {
        ado::Connection &connection = RequireOpen(gConnection);
        ado::TransactionGuard transaction(connection);
        const QString where = QStringLiteral("ID=? AND EAN=?");
        const ado::ParameterList key{qint64(AktionID), EAN};
        // One lock covers both counters, since it holds the whole row from before the read until
        // the commit.
        LockRows(connection, QStringLiteral("tbPreisAktionDetail"), QStringLiteral("Menge"), where, key);
        const auto row =
            connection.Execute(QStringLiteral("SELECT Menge, Erloes FROM tbPreisAktionDetail WHERE %1;").arg(where), key);
        // No row for this promotion and article means nothing to count; the result is still true.
        if (!row || row->Eof())
            return;
        const ado::Variant storedMenge = row->Fields(QStringLiteral("Menge")).Value();
        const ado::Variant storedErloes = row->Fields(QStringLiteral("Erloes")).Value();
        double menge = 0;
        Currency erloes;
        // A Null counter starts with the first added value, and taking back from Null gives 0, not
        // a negative. With Menge 3, Null becomes 3 or 0, and a stored 5 becomes 8 or 2.
        if (bAdd) {
            menge = storedMenge.isNull() ? Menge : storedMenge.toDouble() + Menge;
            erloes = storedErloes.isNull() ? Erloes : storedErloes.toCurrency() + Erloes;
        } else {
            menge = storedMenge.isNull() ? 0 : storedMenge.toDouble() - Menge;
            erloes = storedErloes.isNull() ? Currency() : storedErloes.toCurrency() - Erloes;
        }
        connection.Execute(QStringLiteral("UPDATE tbPreisAktionDetail SET Menge=?, Erloes=? WHERE %1;").arg(where),
                           {menge, erloes.toDouble(), qint64(AktionID), EAN});
        transaction.commit();
    });
}

} // namespace mdlDezuzorurodu50
