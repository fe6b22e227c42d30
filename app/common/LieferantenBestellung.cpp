/*
 * Finds or creates a supplier's open purchase order, writes its lines and marks it as sent, all on
 * gConnection. A caller gets the BestellID from OffeneBestellung, can look up a line with
 * FindeZeile for a question to the user, and then hands its positions to Schreiben. The order can
 * be sent by another station between those calls, so Schreiben tests the head again inside its own
 * transaction before it writes. AlsBestelltMarkieren ends the cycle by moving IsOrdered from 0 to
 * -1, after which OffeneBestellung no longer finds that head.
 */
#include "LieferantenBestellung.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/RequireOpen_p.h"

#include <CSystem.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDate>
#include <QHash>

namespace LieferantenBestellung {

namespace {

using mdlDezuzorurodu50::Internal::RequireOpen;

// On SQL Server a plain read takes no lock that lasts: under an update lock held to the end of
// the transaction a second station waits for the first one's commit. SQLite's transaction
// holds the write lock from its start.
QString readLock(const ado::Connection &connection)
{
    // The hint has to stand directly after the table name, which is where the callers put their
    // %1. HOLDLOCK also covers a search that finds no row: another station cannot insert a
    // matching one before the commit.
    return connection.isSqlServer() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
}

QString maschine()
{
    return gSystem ? gSystem->ComputerName() : QString();
}

// A Null quantity counts as 0, so raising such a line to 5 sees 0 < 5 and writes 5.
double mengeOf(const ado::Variant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// A missing head and a Null IsOrdered both count as not open; only a stored 0 lets lines be
// written. Inside a transaction the lock taken here also makes AlsBestelltMarkieren on another
// station wait until the lines are committed.
bool offen(ado::Connection &connection, qint64 bestellID)
{
    const auto head = connection.Execute(
        QStringLiteral("SELECT IsOrdered FROM tbArtikelBestellung%1 WHERE BestellID=?;").arg(readLock(connection)),
        {bestellID});
    if (!head || head->Eof())
        return false;
    const ado::Variant isOrdered = head->Fields(0).Value();
    return !isOrdered.isNull() && isOrdered.toLongLong() == 0;
}

// A line of the order as the transaction read it.
struct Vorhanden
{
    qint64 ID;
    QString BestellNr;
    double Menge;
};

} // namespace

qint64 OffeneBestellung(qint32 lieferantNr, const QString &personalName)
{
    ado::Connection &connection = RequireOpen(gConnection);
    const QString sql = QStringLiteral("SELECT MIN(BestellID) FROM tbArtikelBestellung%1 WHERE LieferantNr=? AND "
                                       "IsOrdered=0;")
                            .arg(readLock(connection));
    // Search and insert share one transaction. Apart, two stations could both find no open head
    // and each insert one.
    ado::TransactionGuard transaction(connection);
    auto head = connection.Execute(sql, {lieferantNr});
    // MIN without a matching row still returns one row, holding Null, so Eof alone would not show
    // that there is no open head.
    if (head && !head->Eof() && !head->Fields(0).Value().isNull()) {
        const qint64 id = head->Fields(0).Value().toLongLong();
        transaction.commit();
        return id;
    }
    // Datum stays Null until AlsBestelltMarkieren enters the day of sending. Without a signed-in
    // user PersonalNr is 0.
    connection.Execute(
        QStringLiteral("INSERT INTO tbArtikelBestellung (Maschine, PersonalNr, PersonalName, Datum, LieferantNr, "
                       "Beschreibung, IsOrdered) VALUES (?, ?, ?, ?, ?, ?, 0);"),
        {maschine(), gUser ? mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("PersonalNr"))) : ado::Variant(0),
         personalName, ado::Variant::null(), lieferantNr,
         QStringLiteral("Bestellung vom ") + GermanFormat::formatDate(QDate::currentDate())});
    // The first run found no open head and the lock keeps other stations from adding one, so the
    // same query now returns the row just inserted.
    head = connection.Execute(sql, {lieferantNr});
    const qint64 id = head->Fields(0).Value().toLongLong();
    transaction.commit();
    return id;
}

// Takes no lock, so the line may have changed by the time the user answers; Schreiben therefore
// searches again by itself. Without bestellNr any line of the article matches, while an empty
// string still filters on an empty BestellNr. Of several matches the lowest ID wins.
std::optional<Zeile> FindeZeile(qint64 bestellID, qint32 lieferantNr, const QString &ean,
                                const std::optional<QString> &bestellNr)
{
    ado::Connection &connection = RequireOpen(gConnection);
    QString sql = QStringLiteral("SELECT ID, Menge, Einheit FROM tbArtikelBestellungDetail WHERE BestellID=? AND "
                                 "LieferantNr=? AND EAN=?");
    ado::ParameterList params{bestellID, lieferantNr, ean};
    if (bestellNr) {
        sql += QStringLiteral(" AND BestellNr=?");
        params.push_back(*bestellNr);
    }
    const auto rs = connection.Execute(sql + QStringLiteral(" ORDER BY ID;"), params);
    if (!rs || rs->Eof())
        return std::nullopt;
    return Zeile{rs->Fields(0).Value().toLongLong(), mengeOf(rs->Fields(1).Value()),
                 mdlDezuzorurodu50::TextOf(rs->Fields(2).Value())};
}

std::optional<std::vector<Ergebnis>> Schreiben(qint64 bestellID, qint32 lieferantNr,
                                               const std::vector<Auftrag> &auftraege)
{
    ado::Connection &connection = RequireOpen(gConnection);
    ado::TransactionGuard transaction(connection);
    // Must come before the lines are read: the head's lock makes calls for the same order run one
    // after the other, so the quantities read below stay current until the commit.
    if (!offen(connection, bestellID))
        return std::nullopt;

    // The order's lines are read once, inside the transaction, by EAN in ascending ID.
    QHash<QString, std::vector<Vorhanden>> zeilen;
    {
        const auto rs = connection.Execute(QStringLiteral("SELECT ID, EAN, BestellNr, Menge FROM "
                                                          "tbArtikelBestellungDetail WHERE BestellID=? AND "
                                                          "LieferantNr=? ORDER BY ID;"),
                                           {bestellID, lieferantNr});
        for (; rs && !rs->Eof(); rs->MoveNext())
            zeilen[mdlDezuzorurodu50::TextOf(rs->Fields(1).Value())].push_back(
                {rs->Fields(0).Value().toLongLong(), mdlDezuzorurodu50::TextOf(rs->Fields(2).Value()),
                 mengeOf(rs->Fields(3).Value())});
    }

    const QString station = maschine();
    // Holds one result per entry of auftraege in the same order, so a caller can match them by
    // index.
    std::vector<Ergebnis> ergebnisse;
    ergebnisse.reserve(auftraege.size());
    for (const Auftrag &auftrag : auftraege) {
        const Position &p = auftrag.position;
        // An EAN not yet in the order gets an empty list here, to which a new line is added
        // further down.
        std::vector<Vorhanden> &artikelZeilen = zeilen[p.EAN];
        Vorhanden *zeile = nullptr;
        for (Vorhanden &z : artikelZeilen) {
            // The first match in ascending ID is taken. Two empty BestellNr are equal under
            // Suche::BestellNr, whereas Suche::LieferantenNummer passes over lines without a
            // number even if BestellNummern contains an empty entry.
            const bool passt = auftrag.suche == Suche::NurEAN
                               || (auftrag.suche == Suche::BestellNr && z.BestellNr == p.BestellNr)
                               || (auftrag.suche == Suche::LieferantenNummer && !z.BestellNr.isEmpty()
                                   && auftrag.BestellNummern.contains(z.BestellNr));
            if (passt) {
                zeile = &z;
                break;
            }
        }
        if (!zeile) {
            connection.Execute(
                QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, Maschine, EAN, BestellNr, "
                               "Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, Menge, Einheit, EKPreis) VALUES (?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                {bestellID, lieferantNr, station, p.EAN, p.BestellNr, p.Bezeichnung, p.LangText, p.Zusatz1, p.Zusatz2,
                 p.Zusatz3, auftrag.menge, p.Einheit, p.EKPreis.isNull() ? ado::Variant(0.0) : p.EKPreis});
            // Reads back the new line's ID as the highest of the order, which relies on IDs rising
            // with each insert.
            const auto id = connection.Execute(
                QStringLiteral("SELECT MAX(ID) FROM tbArtikelBestellungDetail WHERE BestellID=?;"), {bestellID});
            // Lets a later entry of the same call find this line: two entries of 3 for the same
            // EAN and BestellNr, both with Dazu, give Neu with 3 and then Erhoeht with 6.
            artikelZeilen.push_back({id->Fields(0).Value().toLongLong(), p.BestellNr, auftrag.menge});
            ergebnisse.push_back(Ergebnis::Neu);
            continue;
        }
        if (auftrag.aenderung == Aenderung::Anheben) {
            // With 10 on the line, a request for 6 or 10 changes nothing, and a request for 12
            // sets 12.
            if (zeile->Menge >= auftrag.menge) {
                ergebnisse.push_back(Ergebnis::Unveraendert);
                continue;
            }
            connection.Execute(QStringLiteral("UPDATE tbArtikelBestellungDetail SET Menge=? WHERE ID=?;"),
                               {auftrag.menge, zeile->ID});
            zeile->Menge = auftrag.menge;
        } else {
            connection.Execute(QStringLiteral("UPDATE tbArtikelBestellungDetail SET Menge=Menge+? WHERE ID=?;"),
                               {auftrag.menge, zeile->ID});
            // Keeps the copy in step for later entries: 4 plus 3 gives 7, so a following Anheben
            // to 6 is reported as Unveraendert.
            zeile->Menge += auftrag.menge;
        }
        ergebnisse.push_back(Ergebnis::Erhoeht);
    }
    transaction.commit();
    return ergebnisse;
}

bool IstOffen(qint64 bestellID)
{
    return offen(RequireOpen(gConnection), bestellID);
}

void ZeigeAbgeschlossen()
{
    platform::ui::MsgBox(QStringLiteral("Diese Bestellung wurde inzwischen abgeschlossen."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

bool AlsBestelltMarkieren(qint64 bestellID, const QString &personalName)
{
    ado::Connection &connection = RequireOpen(gConnection);
    qint64 affected = 0;
    ado::TransactionGuard transaction(connection);
    // Test and change are one statement. When two stations send the same order, the second matches
    // no row, gets false and leaves the first one's name and date in place.
    connection.Execute(QStringLiteral("UPDATE tbArtikelBestellung SET PersonalName=?, IsOrdered=-1, Datum=? WHERE "
                                      "BestellID=? AND IsOrdered=0;"),
                       {personalName, QDate::currentDate(), bestellID}, &affected);
    transaction.commit();
    return affected > 0;
}

void MengeAbfrage(const ado::Variant &preset)
{
    // gInputBox is shared between prompts, so bOK is cleared first; a confirmation left from an
    // earlier prompt would otherwise pass for an answer to this one.
    gInputBox.bOK = false;
    gInputBox.Caption = QStringLiteral("Eingabe");
    gInputBox.Title = QStringLiteral("Bestellmenge eingeben...");
    gInputBox.Description = QStringLiteral("Bitte geben Sie die gewünschte Bestellmenge für diesen Artikel ein.");
    gInputBox.FieldCaption = QStringLiteral("Menge");
    gInputBox.InputType = 1;
    gInputBox.Value = preset;
}

} // namespace LieferantenBestellung
