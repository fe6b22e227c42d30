/*
 * Brings the databases behind gOrderConnection and gConnection up to the expected layout: a repair
 * probes for a column, changes the schema where it is missing and reports success as a bool.
 * Columns are probed through hasField, tables through TableExists, with TableKnown as a memory per
 * connection in front of it. The lookups that take a connection let errors through to the caller,
 * while the repairs log or show them. ConvertFirmaTable has to run before AddRSVKActiveColumn
 * where only tbFirma exists, as the latter works on tbFirmenDaten.
 */
#include "TableRepairs.h"

#include "common/Globals.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDate>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcRepairs, "vyx.startup.repairs")

namespace mdlDezuzorurodu50 {

namespace {

// Compares the column names of the opened result, so upperName must already be in upper case:
// "GROUPID" finds a column GroupID. The rows themselves are not looked at, which is why a caller
// can pass WHERE 1=0 and still learn the columns.
bool hasField(const std::shared_ptr<ado::Connection> &connection, const QString &sql, const QString &upperName)
{
    ado::Recordset probe;
    probe.setCursorLocation(ado::adUseClient);
    probe.Open(sql, connection, ado::adOpenStatic, ado::adLockReadOnly);
    for (const ado::Field &field : probe.Fields()) {
        if (field.Name().toUpper() == upperName)
            return true;
    }
    return false;
}

} // namespace

bool TableExists(ado::Connection &connection, const QString &table)
{
    const auto tables = connection.OpenSchema(ado::adSchemaTables);
    // A null schema recordset ends the loop at once and counts as table not found.
    for (; tables && !tables->Eof(); tables->MoveNext()) {
        if (tables->Fields("TABLE_NAME").Value().toString().toUpper() == table.toUpper())
            return true;
    }
    return false;
}

bool TableKnown(ado::Connection &connection, const QString &table)
{
    // Listing the tables costs more than a posting's own statements. Connections are told
    // apart by their owner, so that one closed and gone is never taken for a new one.
    struct Known
    {
        // Weak, so that remembering a connection does not keep it alive.
        std::weak_ptr<ado::Connection> connection;
        // The database the tables were seen in; the entry is worth nothing once the connection's
        // string differs.
        QString connectionString;
        // Table names in upper case, the form in which they are both looked up and inserted.
        QSet<QString> tables;
    };
    // Guards known in both locked blocks below.
    static std::mutex guard;
    static std::vector<Known> known;
    // Empty for a connection that no shared pointer owns; such a connection is looked up in the
    // schema on every call.
    const std::weak_ptr<ado::Connection> self = connection.weak_from_this();
    const QString name = table.toUpper();
    // Two weak pointers have the same owner when neither is ordered before the other. This also
    // works for expired ones, where lock() would give nothing to compare.
    const auto same = [&self](const Known &k) {
        return !k.connection.owner_before(self) && !self.owner_before(k.connection);
    };
    {
        const std::lock_guard<std::mutex> lock(guard);
        // Entries of destroyed connections are removed on each call, so the list does not grow
        // with every connection ever opened.
        std::erase_if(known, [](const Known &k) { return k.connection.expired(); });
        const auto it = std::find_if(known.begin(), known.end(), same);
        // The same object opened again on another database is asked afresh.
        if (it != known.end() && it->connectionString == connection.ConnectionString() && it->tables.contains(name))
            return true;
    }
    // The schema is read without the lock, so a slow listing does not hold up other threads. Two
    // threads may then both look for the same table, and the second insert into the set changes
    // nothing. A miss is not stored.
    if (!TableExists(connection, table))
        return false;
    // Only a connection a shared pointer owns can be recognised again.
    if (!self.expired()) {
        const std::lock_guard<std::mutex> lock(guard);
        // Searched again, because another thread may have added or removed entries while the lock
        // was free.
        auto it = std::find_if(known.begin(), known.end(), same);
        // If the connection was remembered on database A and is now open on B, the entry for A
        // goes and an empty one for B takes its place. Otherwise a table seen in A would pass for
        // one of B.
        if (it == known.end() || it->connectionString != connection.ConnectionString()) {
            if (it != known.end())
                known.erase(it);
            known.push_back({self, connection.ConnectionString(), {}});
            it = std::prev(known.end());
        }
        it->tables.insert(name);
    }
    return true;
}

bool IndexExists(ado::Connection &connection, const QString &index)
{
    // Reads sqlite_master, so this works on an SQLite database only. The count gives one row even
    // when nothing matches, so field 0 can be read without testing Eof. SQLite compares the name
    // with its letter case by default, unlike TableExists.
    const auto found = connection.Execute(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name=?;"), {index});
    return found->Fields(0).Value().toLongLong() != 0;
}

// GroupID alone decides whether the table counts as repaired; PersonalName comes with it in the
// same transaction and is not probed separately.
bool ModifiedBestellungTemp()
{
    try {
        if (hasField(gOrderConnection, QStringLiteral("SELECT * FROM tbBestellungTemp;"), QStringLiteral("GROUPID")))
            return true;
        // Parked sales of the old layout are discarded before the key column comes; all three
        // statements land together or not at all.
        ado::TransactionGuard transaction(*gOrderConnection);
        // GroupID is NOT NULL and has no default, so rows still in the table would have no value
        // for it.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellungTemp;"));
        gOrderConnection->Execute(QStringLiteral("ALTER TABLE tbBestellungTemp ADD GroupID LONG NOT NULL;"));
        gOrderConnection->Execute(QStringLiteral("ALTER TABLE tbBestellungTemp ADD PersonalName VARCHAR(50);"));
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcRepairs) << "tbBestellungTemp not repaired:" << e.what();
        return false;
    }
}

bool AddRetourDetailColumns()
{
    try {
        // Both tables in one transaction: a sale parked from the open one keeps the column.
        ado::TransactionGuard transaction(*gOrderConnection);
        // Each table is probed by itself: if only tbBestellung has the column, just
        // tbBestellungTemp is altered, and if both have it the transaction commits without a
        // change. The column allows NULL, so existing rows can stay.
        for (const char *table : {"tbBestellung", "tbBestellungTemp"}) {
            const QString name = QLatin1String(table);
            if (!hasField(gOrderConnection, QStringLiteral("SELECT * FROM %1 WHERE 1=0;").arg(name),
                          QStringLiteral("RETOURDETAILID")))
                gOrderConnection->Execute(QStringLiteral("ALTER TABLE %1 ADD RetourDetailID LONG NULL;").arg(name));
        }
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcRepairs) << "Order.mdb lacks the origin of return lines:" << e.what();
        return false;
    }
}

// False also covers a listing that failed, not only a missing table.
bool ExistsFirmenDaten()
{
    try {
        return TableExists(*gConnection, QStringLiteral("tbFirmenDaten"));
    } catch (const std::exception &) {
        return false;
    }
}

bool ExistsProtokoll()
{
    try {
        return TableExists(*gConnection, QStringLiteral("tbProtokoll"));
    } catch (const std::exception &) {
        return false;
    }
}

bool ConvertFirmaTable()
{
    try {
        ado::TransactionGuard transaction(*gConnection);
        // SELECT INTO creates tbFirmenDaten from the columns and rows of tbFirma, so the target
        // must not exist yet. The copy comes before the drop, and the shared transaction keeps
        // tbFirma if either statement fails.
        gConnection->Execute(QStringLiteral("SELECT * INTO tbFirmenDaten FROM tbFirma;"));
        gConnection->Execute(QStringLiteral("DROP Table tbFirma;"));
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcRepairs) << "tbFirma not carried over:" << e.what();
        return false;
    }
}

bool AddRSVKActiveColumn()
{
    try {
        if (hasField(gConnection, QStringLiteral("SELECT * FROM tbFirmenDaten;"), QStringLiteral("RSVKACTIVE")))
            return true;
        ado::TransactionGuard transaction(*gConnection);
        // Added as nullable so that rows already there are accepted; the update then gives every
        // one of them -1. Both share a transaction, because a column left without its values would
        // pass the probe above at the next call and never be filled.
        gConnection->Execute(QStringLiteral("ALTER TABLE tbFirmenDaten ADD RSVKActive INT NULL;"));
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET RSVKActive=-1;"));
        transaction.commit();
        return true;
    } catch (const platform::Error &e) {
        platform::ui::MsgBox(e.description(), platform::ui::vbOKOnly);
        return false;
    }
}

bool AddWarenEingangBestellColumn()
{
    try {
        if (hasField(gConnection, QStringLiteral("SELECT * FROM tbArtikelWarenEingang WHERE 1=0;"), QStringLiteral("BESTELLID")))
            return true;
        // A single statement needs no transaction. Lines received earlier keep NULL in the new
        // column.
        gConnection->Execute(QStringLiteral("ALTER TABLE tbArtikelWarenEingang ADD BestellID INT NULL;"));
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcRepairs) << "goods receipt lacks the purchase order of its lines:" << e.what();
        return false;
    }
}

// A platform::Error from the statement is dropped, so CreateProtokollTable can call this without
// first asking whether the table is there.
void DropProtokoll()
{
    try {
        gConnection->Execute(QStringLiteral("DROP TABLE tbProtokoll;"));
    } catch (const platform::Error &) {
    }
}

// Replaces the table: the rows of an existing tbProtokoll are lost. ExistsProtokoll tells
// beforehand whether there is one.
bool CreateProtokollTable()
{
    try {
        DropProtokoll();
        // Both branches create the same eight columns, each in its own SQL dialect, and must be
        // changed together. An insert may leave out ID, Datum and PersonalNr in either.
        if (gSQLServerActive) {
            gConnection->Execute(QStringLiteral(
                "CREATE TABLE tbProtokoll([ID] [bigint] IDENTITY(1,1) NOT NULL, [Datum] [datetime] NOT NULL, "
                "[Maschine] [varchar](50) NOT NULL, [PersonalNr] [bigint] NOT NULL, "
                "[PersonalName] [varchar](50) NOT NULL, [Modul] [varchar](100) NOT NULL, "
                "[Aktion] [varchar](255) NOT NULL, [Description] [varchar](255) NOT NULL, "
                "CONSTRAINT [PK_tbProtokoll] PRIMARY KEY CLUSTERED ([id] Asc)WITH (PAD_INDEX = OFF, "
                "STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) "
                "ON [PRIMARY]) ON [PRIMARY]"));
            // On SQL Server the two defaults are added as named constraints after the table
            // exists; the other branch declares them with the columns.
            gConnection->Execute(QStringLiteral(
                "ALTER TABLE [dbo].[tbProtokoll] ADD  CONSTRAINT [DF_tbProtokoll_Datum]  DEFAULT (getdate()) FOR [Datum]"));
            gConnection->Execute(QStringLiteral(
                "ALTER TABLE [dbo].[tbProtokoll] ADD  CONSTRAINT [DF_tbProtokoll_PersonalNr]  DEFAULT ((0)) FOR [PersonalNr]"));
        } else {
            gConnection->Execute(QStringLiteral(
                "CREATE TABLE tbProtokoll (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME DEFAULT NOW(), "
                "Maschine VARCHAR(50) NOT NULL, PersonalNr LONG NOT NULL DEFAULT 0, PersonalName VARCHAR(50) NOT NULL, "
                "Modul VARCHAR(100) NOT NULL, Aktion VARCHAR(255) NOT NULL, Description VARCHAR(255) NOT NULL);"));
        }
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcRepairs) << "tbProtokoll not created:" << e.what();
        return false;
    }
}

void AddDatevKonto(long kontoID, const QString &bezeichnung, const QString &ertragKonto,
                   const QString &sachKonto, const QString &gegenKonto, const QString &kostenStelle)
{
    try {
        ado::Recordset konto;
        // With a client cursor RecordCount is the real number of rows. ADO can report -1 for a
        // dynamic server-side cursor, and the test for 0 would then never add a row.
        konto.setCursorLocation(ado::adUseClient);
        konto.Open(QStringLiteral("SELECT * FROM tbDatevKonten WHERE (KontoID=%1);").arg(kontoID), gConnection,
                   ado::adOpenDynamic, ado::adLockOptimistic);
        // A row that exists is left as it is, so changed account numbers survive, and a changed
        // tax rate does not reach its text.
        if (konto.RecordCount() == 0) {
            konto.AddNew();
            konto.Fields("KontoID") = qint64(kontoID);
            konto.Fields("Bezeichnung") = bezeichnung;
            konto.Fields("ErtragKonto") = ertragKonto;
            konto.Fields("SachKonto") = sachKonto;
            konto.Fields("GegenKonto") = gegenKonto;
            konto.Fields("KostenStelle") = kostenStelle;
            konto.Update();
        }
        konto.Close();
    } catch (const std::exception &e) {
        // Caught per account, so one that fails does not keep AddDatevKonten from adding the rest.
        qCWarning(lcRepairs) << "DATEV account" << kontoID << "not added:" << e.what();
    }
}

void AddDatevKonten()
{
    // The rates are read at the moment of the call, so both globals must be set before.
    const QString full = GermanFormat::formatNumber(gFullSteuerSatz, 1);
    const QString half = GermanFormat::formatNumber(gHalfSteuerSatz, 1);
    // Rows 1 to 12 are four groups of three (BAR, KARTE, Rechnung, Gutschrift), each with full
    // rate, half rate and other rates in that order: ID 5 is the half rate of KARTE. In "%1%"
    // arg() replaces the %1 and leaves the last percent sign, so a rate text "19" gives "19%".
    const struct
    {
        long id;
        QString text;
        const char *ertrag;
    } rows[] = {
        {1, QStringLiteral("Umsätze voller Steuersatz %1% BAR").arg(full), "8400"},
        {2, QStringLiteral("Umsätze halber Steuersatz %1% BAR").arg(half), "8300"},
        {3, QStringLiteral("Umsätze aus BAR mit anderen Steuersätzen"), "0"},
        {4, QStringLiteral("Umsätze voller Steuersatz %1% KARTE").arg(full), "8400"},
        {5, QStringLiteral("Umsätze halber Steuersatz %1% KARTE").arg(half), "8300"},
        {6, QStringLiteral("Umsätze aus KARTE mit anderen Steuersätzen"), "0"},
        {7, QStringLiteral("Umsätze voller Steuersatz %1% Rechnung").arg(full), "8400"},
        {8, QStringLiteral("Umsätze halber Steuersatz %1% Rechnung").arg(half), "8300"},
        {9, QStringLiteral("Umsätze aus Rechnung mit anderen Steuersätzen"), "0"},
        {10, QStringLiteral("Umsätze voller Steuersatz %1% Gutschrift").arg(full), "8400"},
        {11, QStringLiteral("Umsätze halber Steuersatz %1% Gutschrift").arg(half), "8300"},
        {12, QStringLiteral("Umsätze aus Gutschrift mit anderen Steuersätzen"), "0"},
        {13, QStringLiteral("Erlöse aus Verkaufsgutscheinen"), "0"},
        {14, QStringLiteral("Umsätze aus Verkaufsgutscheinen"), "0"},
        {15, QStringLiteral("Einlagen"), "0"},
        {16, QStringLiteral("Entnahmen allgemein"), "0"},
        {17, QStringLiteral("Entnahmen an Bank"), "0"},
    };
    for (const auto &row : rows)
        AddDatevKonto(row.id, row.text, QString::fromLatin1(row.ertrag), QString(), QString(), QString());
}

long GetRKSVBuchungenCount(const QString &maschine)
{
    try {
        ado::Recordset count;
        // The dates and the station are bound as parameters, so no date literal has to suit the
        // database's dialect and a quote in the station name does no harm. Bookings with any other
        // ZahlArt are left out.
        count.Open(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbBuchung WHERE (ZahlArt='BAR' OR ZahlArt='KARTE' "
                                  "OR ZahlArt='EINLAGE' OR ZahlArt='ENTNAHME') AND (Datum BETWEEN ? AND ?) "
                                  "AND (Maschine=?);"),
                   gConnection, ado::adOpenStatic, ado::adLockReadOnly,
                   {ado::Variant(QDate(2017, 1, 1)), ado::Variant(QDate::currentDate()), ado::Variant(maschine)});
        return long(count.Fields("Anzahl").Value().toLongLong());
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace mdlDezuzorurodu50
