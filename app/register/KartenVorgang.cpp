/*
 * Keeps a journal of the card operation under way in the station's Order.mdb and the terminal's
 * data of card payments in the main database. Beginnen writes the journal row before the terminal
 * is addressed, Melden adds what the terminal reports, and Beenden or ZahlungBeendenIn removes it
 * once the outcome is settled. A row still there is an unsettled operation: Offen reads it, and
 * Genehmigt, AndererBetragMelden and ZahlungFragen help the caller to book it, discard it or leave
 * it for later. In the main database ZahlungMerken, ZahlungUebertragen and Zahlung store, move and
 * read the payment data by receipt id, and BelegNrPruefung looks for a terminal receipt number
 * used twice.
 */
#include "KartenVorgang.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/Kassiervorgang.h"
#include "startup/TableRepairs.h"

#include <CTerminal.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QLoggingCategory>

namespace KartenVorgang {

namespace {

Q_LOGGING_CATEGORY(lcKartenVorgang, "vyx.register.kartenvorgang")

const QString Tabelle = QStringLiteral("tbKartenVorgang");
// Lives in the main database, whereas tbKartenVorgang above is a table of Order.mdb; the two must
// not be swapped between connections.
const QString HauptTabelle = QStringLiteral("tbKartenZahlung");

// These texts are stored in the Art column, and eintragAus compares against them when reading.
// Changing one would make rows already written read as a plain payment, and a longer one has to
// fit VARCHAR(10).
QString artText(Art art)
{
    switch (art) {
    case Art::Storno: return QStringLiteral("STORNO");
    case Art::Rechnung: return QStringLiteral("RECHNUNG");
    case Art::Zahlung: break;
    }
    return QStringLiteral("ZAHLUNG");
}

// The table in an Order.mdb, created where missing (companies made before it existed).
ado::Connection &mitTabelle(ado::Connection &connection)
{
    // The columns from Ergebnis on allow null because Beginnen fills only the first five; null
    // there means that the terminal has not reported yet.
    if (!mdlDezuzorurodu50::TableKnown(connection, Tabelle))
        connection.Execute(QStringLiteral("CREATE TABLE %1 (Art VARCHAR(10) NOT NULL, BuchungID LONG NOT NULL, "
                                          "BelegNr LONG NOT NULL, Betrag DOUBLE NOT NULL, Datum DATETIME NULL, "
                                          "Ergebnis SHORT NULL, TerminalBelegNr VARCHAR(10) NULL, "
                                          "TerminalBetrag DOUBLE NULL, TraceNr VARCHAR(10) NULL, "
                                          "KartenName VARCHAR(50) NULL);")
                               .arg(Tabelle));
    return connection;
}

// Used by the functions that work on the station's own journal. Those that get a connection from
// their caller go through mitTabelle directly and so skip the check for an open gOrderConnection.
ado::Connection &order()
{
    if (!gOrderConnection || gOrderConnection->State() != ado::adStateOpen)
        throw platform::Error(3704, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Verbindung zu Order.mdb ist nicht geöffnet."));
    return mitTabelle(*gOrderConnection);
}

QString betragText(Currency betrag)
{
    return GermanFormat::Format(betrag, u"Currency");
}

} // namespace

// Unlike Melden and Beenden it lets errors out, so the caller learns that the operation could not
// be recorded.
void Beginnen(Art art, qint32 buchungID, qint32 belegNr, Currency betrag)
{
    ado::Connection &connection = order();
    // On disk before the command goes out: a kill right after the terminal charged the card
    // must find it.
    Kassiervorgang::WriteDurably(connection, [&connection, art, buchungID, belegNr, betrag] {
        // The journal holds one operation at a time, so whatever an earlier one left is deleted
        // here. An unsettled entry therefore has to be dealt with through Offen before the next
        // operation begins. Delete and insert go through the same WriteDurably call.
        connection.Execute(QStringLiteral("DELETE FROM %1;").arg(Tabelle));
        connection.Execute(
            QStringLiteral("INSERT INTO %1 (Art, BuchungID, BelegNr, Betrag, Datum) VALUES (?, ?, ?, ?, ?);").arg(Tabelle),
            {artText(art), buchungID, belegNr, betrag, QDateTime::currentDateTime()});
    });
}

// Stores the terminal's report in the row it belongs to: a reversal in the STORNO row, anything
// else in the row of the payment or invoice. A later report overwrites an earlier one, so the row
// shows the last state. Errors are only logged, because the terminal's operation is already
// running and must not be broken off by the journal.
void Melden(const VyxOposDllExt::TerminalMeldung &meldung) noexcept
{
    try {
        ado::Connection &connection = order();
        const QString storno = artText(Art::Storno);
        // A reversal while a payment's row is open is the payment dialog's own, for another
        // amount approved: its report goes to a row of its own, never into the payment's.
        if (meldung.rueckbuchung) {
            const auto zahlung = connection.Execute(
                QStringLiteral("SELECT TerminalBetrag FROM %1 WHERE Art<>?;").arg(Tabelle), {storno});
            const auto eigene = connection.Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Art=?;").arg(Tabelle),
                                                   {storno});
            // Inserts only while a payment row exists and no STORNO row does. A reversal begun
            // through Beginnen has no payment row beside it, so its own row is updated; a second
            // report of the dialog's reversal finds the row already inserted. BuchungID 0 sets
            // this row apart from the reversal of a receipt, and ZahlungBeendenIn relies on that.
            if (zahlung && !zahlung->Eof() && eigene && eigene->Fields(0).Value().toInt() == 0)
                connection.Execute(
                    QStringLiteral("INSERT INTO %1 (Art, BuchungID, BelegNr, Betrag, Datum) VALUES (?, 0, 0, ?, ?);")
                        .arg(Tabelle),
                    {storno, mdlDezuzorurodu50::GetFieldValue(zahlung->Fields(0)).toCurrency(),
                     QDateTime::currentDateTime()});
        }
        // Both forms of the condition have a single placeholder, so the list of values is the same
        // for each and storno must stay last in it. A report without a result is stored as null,
        // not as 0, since 0 is read as approved.
        connection.Execute(QStringLiteral("UPDATE %1 SET Ergebnis=?, TerminalBelegNr=?, TerminalBetrag=?, TraceNr=?, "
                                          "KartenName=? WHERE %2;")
                               .arg(Tabelle, meldung.rueckbuchung ? QStringLiteral("Art=?") : QStringLiteral("Art<>?")),
                           {meldung.ergebnis ? ado::Variant(int(*meldung.ergebnis)) : ado::Variant::null(),
                            meldung.belegNr, meldung.betrag, meldung.traceNr, meldung.kartenName, storno});
    } catch (const std::exception &e) {
        qCWarning(lcKartenVorgang) << "the terminal's report not kept:" << e.what();
    }
}

void Beenden() noexcept
{
    try {
        // Removes every row, including one for a reversal made beside a payment. If this fails the
        // rows stay, and Offen will present the operation again.
        order().Execute(QStringLiteral("DELETE FROM %1;").arg(Tabelle));
    } catch (const std::exception &e) {
        qCWarning(lcKartenVorgang) << "card operation not settled:" << e.what();
    }
}

void TabelleAnlegen(ado::Connection &connection)
{
    mitTabelle(connection);
}

// Settles a payment on the connection given, so the deletion can belong to the caller's own work
// there, and errors reach the caller. It takes the payment row and the dialog's own reversal with
// BuchungID 0; invoice rows and reversals of a real receipt remain.
void ZahlungBeendenIn(ado::Connection &connection)
{
    mitTabelle(connection).Execute(QStringLiteral("DELETE FROM %1 WHERE Art=? OR (Art=? AND BuchungID=0);").arg(Tabelle),
                                   {artText(Art::Zahlung), artText(Art::Storno)});
}

namespace {

// Reads the fields by position, so the order must match the column list in the SELECT of Offen.
Eintrag eintragAus(const ado::Recordset &row)
{
    Eintrag e;
    const QString art = mdlDezuzorurodu50::TextOf(row.Fields(0).Value());
    // A text that is neither STORNO nor RECHNUNG is read as a payment, the counterpart of the
    // fallback in artText.
    e.art = art == artText(Art::Storno) ? Art::Storno : art == artText(Art::Rechnung) ? Art::Rechnung : Art::Zahlung;
    e.buchungID = row.Fields(1).Value().toInt();
    e.belegNr = row.Fields(2).Value().toInt();
    e.betrag = row.Fields(3).Value().toCurrency();
    e.datum = row.Fields(4).Value().toDateTime();
    const ado::Variant ergebnis = row.Fields(5).Value();
    // A null leaves e.ergebnis empty, which the later checks keep apart from the result 0.
    if (!ergebnis.isNull() && !ergebnis.isEmpty()) {
        const int code = ergebnis.toInt();
        // Values outside a byte become 255 and thus count as declined. A bare cast would wrap
        // around: 256 would turn into 0 and pass for an approval.
        e.ergebnis = quint8(code >= 0 && code <= 255 ? code : 255);
    }
    e.gemeldet.belegNr = mdlDezuzorurodu50::TextOf(row.Fields(6).Value());
    e.gemeldet.betrag = mdlDezuzorurodu50::GetFieldValue(row.Fields(7)).toCurrency();
    e.gemeldet.traceNr = mdlDezuzorurodu50::TextOf(row.Fields(8).Value());
    e.gemeldet.kartenName = mdlDezuzorurodu50::TextOf(row.Fields(9).Value());
    return e;
}

// The terminal approved the payment for another amount than the one sent.
bool andererBetrag(const Eintrag &e)
{
    // An amount of zero means that none was reported and is not a difference. Sent 50.00 and
    // approved 45.00 gives true; approved without an amount gives false, and so does an empty
    // result.
    return e.art != Art::Storno && e.ergebnis == quint8(0) && e.gemeldet.betrag != Currency()
           && e.gemeldet.betrag != e.betrag;
}

} // namespace

// Gives the unsettled operation, or nothing when the journal is empty. Payment and reversal rows
// are collected separately because they may come in either order.
std::optional<Eintrag> Offen()
{
    const auto row = order().Execute(QStringLiteral("SELECT Art, BuchungID, BelegNr, Betrag, Datum, Ergebnis, "
                                                    "TerminalBelegNr, TerminalBetrag, TraceNr, KartenName FROM %1;")
                                         .arg(Tabelle));
    std::optional<Eintrag> zahlung;
    std::optional<Eintrag> storno;
    for (; row && !row->Eof(); row->MoveNext()) {
        Eintrag e = eintragAus(*row);
        (e.art == Art::Storno ? storno : zahlung) = std::move(e);
    }
    // Without a payment row a reversal is the operation itself; beside one it is only attached to
    // the payment, as its result and the terminal's data.
    if (!zahlung)
        return storno;
    if (storno)
        zahlung->stornierung = EigeneStornierung{storno->ergebnis, storno->gemeldet};
    return zahlung;
}

// Gives the data for booking without asking the user, and only where the journal leaves no doubt:
// approved with result 0, a terminal receipt number present, no differing amount. Any recorded
// reversal beside the payment rules it out, even one without a result.
std::optional<TerminalDaten> Genehmigt(const Eintrag &e)
{
    if (e.art == Art::Storno || e.gemeldet.belegNr.isEmpty() || e.ergebnis != quint8(0) || andererBetrag(e)
        || e.stornierung)
        return std::nullopt;
    // When the terminal named no amount, the amount sent is taken as the amount paid.
    return TerminalDaten{e.gemeldet.belegNr, e.gemeldet.betrag != Currency() ? e.gemeldet.betrag : e.betrag,
                         e.gemeldet.traceNr, e.gemeldet.kartenName};
}

// Returns false without any effect when the amounts do not differ, so the caller can go on to the
// other ways of settling. Otherwise it shows the message, clears the journal and returns true. The
// text in offen is set into the middle of a sentence and has to read on from "Die Zahlung wird
// nicht verbucht,".
bool AndererBetragMelden(const Eintrag &e, const QString &offen)
{
    if (!andererBetrag(e))
        return false;
    const QString genommen = betragText(e.gemeldet.betrag);
    const QString beleg = e.gemeldet.belegNr.isEmpty() ? QString() : QStringLiteral(" (Beleg-Nr. %1)").arg(e.gemeldet.belegNr);
    // The reversal counts as made only as the payment dialog judges it: reported made, for
    // the payment's amount or without one.
    const bool storniert = e.stornierung && e.stornierung->ergebnis == quint8(0)
                           && (e.stornierung->gemeldet.betrag == Currency() || e.stornierung->gemeldet.betrag == e.gemeldet.betrag);
    // For 45.00 approved, a reversal with result 0 and either 45.00 or no amount is stated as
    // made. A declined or unreported reversal, or one over another amount, leads to the request to
    // check at the terminal.
    const QString wie = storniert
                            ? QStringLiteral("Die Zahlung über %1%2 wurde am EC-Terminal storniert.").arg(genommen, beleg)
                            : QStringLiteral("Bitte prüfen Sie am EC-Terminal, ob die Zahlung über %1%2 storniert wurde, und "
                                             "stornieren Sie sie dort gegebenenfalls.")
                                  .arg(genommen, beleg);
    qCWarning(lcKartenVorgang) << "an unsettled payment approved for another amount; not booked";
    platform::ui::MsgBox(Beschreibung(e)
                             + QStringLiteral("\r\n\r\nDas EC-Terminal hat %1 genehmigt%2, zu zahlen sind aber %3. Die "
                                              "Zahlung wird nicht verbucht, %4.\r\n\r\n%5")
                                   .arg(genommen, beleg, betragText(e.betrag), offen, wie),
                         platform::ui::vbOKOnly | platform::ui::vbExclamation,
                         QStringLiteral("Offene Kartenzahlung am EC-Terminal..."));
    // Cleared only after the message was closed: if the program ends while it is on show, the
    // entry is still there and is reported again.
    Beenden();
    return true;
}

// Builds the two paragraphs that both dialogs open with: what was sent to the terminal, then what
// it last reported. An invoice and a reversal are named by their receipt number, a plain payment
// only by amount and date.
QString Beschreibung(const Eintrag &e)
{
    const QString datum = GermanFormat::Format(e.datum, u"dd.mm.yyyy hh:mm");
    QString was = e.art == Art::Zahlung
                      ? QStringLiteral("Eine Kartenzahlung über %1 vom %2 wurde an das EC-Terminal gesendet; ihr Ergebnis "
                                       "wurde nicht mehr verbucht.")
                            .arg(betragText(e.betrag), datum)
                  : e.art == Art::Rechnung
                      ? QStringLiteral("Die Kartenzahlung der Rechnung Nr. %1 über %2 vom %3 wurde an das EC-Terminal "
                                       "gesendet; ihr Ergebnis wurde nicht mehr verbucht.")
                            .arg(QString::number(e.belegNr), betragText(e.betrag), datum)
                      : QStringLiteral("Die Stornierung der Kartenzahlung von Beleg Nr. %1 über %2 vom %3 wurde an das "
                                       "EC-Terminal gesendet; ihr Ergebnis wurde nicht mehr verbucht.")
                            .arg(QString::number(e.belegNr), betragText(e.betrag), datum);
    QString gemeldet;
    // Three cases: no report at all, result 0, and any other value, which is shown as declined
    // together with its number.
    if (!e.ergebnis) {
        gemeldet = QStringLiteral("Das EC-Terminal hat dazu nichts gemeldet.");
    } else {
        // Amount and receipt number are optional pieces that carry their own leading space or
        // comma, so an absent one leaves no gap: with only number 12 reported the line ends
        // "genehmigt, Beleg-Nr. 12."
        const QString betrag = e.gemeldet.betrag != Currency() ? QStringLiteral(" über %1").arg(betragText(e.gemeldet.betrag))
                                                                : QString();
        const QString beleg = e.gemeldet.belegNr.isEmpty() ? QString()
                                                           : QStringLiteral(", Beleg-Nr. %1").arg(e.gemeldet.belegNr);
        gemeldet = *e.ergebnis == 0
                       ? QStringLiteral("Das EC-Terminal meldete zuletzt: %1%2%3.")
                             .arg(e.art == Art::Storno ? QStringLiteral("storniert") : QStringLiteral("genehmigt"),
                                  betrag, beleg)
                       : QStringLiteral("Das EC-Terminal meldete zuletzt: abgelehnt (Ergebnis %1)%2%3.")
                             .arg(QString::number(*e.ergebnis), betrag, beleg);
    }
    return was + QStringLiteral("\r\n\r\n") + gemeldet;
}

// Leaves the decision to the user where the journal alone does not settle it. The caller supplies
// the texts that explain what each button will lead to.
Antwort ZahlungFragen(const Eintrag &e, const QString &ja, const QString &nein, const QString &spaeter)
{
    // The third button, Abbrechen, is the default, so a hasty Enter neither books nor discards
    // anything.
    const int answer = platform::ui::MsgBox(
        Beschreibung(e) + QStringLiteral("\r\n\r\nHat das EC-Terminal die Zahlung verbucht?\r\n\r\nJa: %1\r\nNein: %2\r\n"
                                         "Abbrechen: %3")
                              .arg(ja, nein, spaeter),
        platform::ui::vbYesNoCancel | platform::ui::vbQuestion | platform::ui::vbDefaultButton3,
        QStringLiteral("Offene Kartenzahlung am EC-Terminal..."));
    if (answer == platform::ui::vbCancel)
        return Antwort::Spaeter;
    // Only "Nein" clears the journal here. After "Ja" the row stays until the caller has booked
    // the payment and settled it, so a failure in between does not lose it; after Abbrechen it
    // stays for the next time.
    if (answer == platform::ui::vbNo) {
        Beenden();
        return Antwort::Verworfen;
    }
    return Antwort::Buchen;
}

// Lets errors out, as ZahlungMerken needs; HauptTabelleAnlegen wraps it for callers that want a
// logged false instead.
static void hauptTabelle(ado::Connection &main)
{
    if (!mdlDezuzorurodu50::TableKnown(main, HauptTabelle))
        main.Execute(QStringLiteral("CREATE TABLE %1 (BuchungID INT NOT NULL, TerminalBelegNr VARCHAR(10) NULL, "
                                    "Betrag FLOAT NULL, TraceNr VARCHAR(10) NULL, KartenName VARCHAR(50) NULL);")
                         .arg(HauptTabelle));
}

bool HauptTabelleAnlegen(ado::Connection &main) noexcept
{
    try {
        hauptTabelle(main);
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcKartenVorgang) << "the main database has no table of the terminal's payment data:" << e.what();
        return false;
    }
}

// Adds a row without looking for an existing one for the receipt, so it is meant to be called once
// per payment. It works on the caller's connection and passes errors on.
void ZahlungMerken(ado::Connection &main, qint32 BuchungID, const TerminalDaten &daten)
{
    hauptTabelle(main);
    main.Execute(QStringLiteral("INSERT INTO %1 (BuchungID, TerminalBelegNr, Betrag, TraceNr, KartenName) "
                                "VALUES (?, ?, ?, ?, ?);")
                     .arg(HauptTabelle),
                 {BuchungID, daten.belegNr, daten.betrag, daten.traceNr, daten.kartenName});
}

// Moves the terminal's data from receipt von to receipt nach. The values are bound in the order of
// the statement, the new id first. Without the table there is nothing to move.
void ZahlungUebertragen(ado::Connection &main, qint32 von, qint32 nach)
{
    if (mdlDezuzorurodu50::TableKnown(main, HauptTabelle))
        main.Execute(QStringLiteral("UPDATE %1 SET BuchungID=? WHERE BuchungID=?;").arg(HauptTabelle), {nach, von});
}

// Gives nothing when the table, the row or the terminal's receipt number is absent, so a result
// returned has a non-empty belegNr.
std::optional<TerminalDaten> Zahlung(ado::Connection &main, qint32 BuchungID)
{
    if (!mdlDezuzorurodu50::TableKnown(main, HauptTabelle))
        return std::nullopt;
    const auto row = main.Execute(
        QStringLiteral("SELECT TerminalBelegNr, Betrag, TraceNr, KartenName FROM %1 WHERE BuchungID=?;").arg(HauptTabelle),
        {BuchungID});
    if (!row || row->Eof())
        return std::nullopt;
    TerminalDaten d;
    d.belegNr = mdlDezuzorurodu50::TextOf(row->Fields(0).Value());
    d.betrag = mdlDezuzorurodu50::GetFieldValue(row->Fields(1)).toCurrency();
    d.traceNr = mdlDezuzorurodu50::TextOf(row->Fields(2).Value());
    d.kartenName = mdlDezuzorurodu50::TextOf(row->Fields(3).Value());
    if (d.belegNr.isEmpty())
        return std::nullopt;
    return d;
}

// Returns a check for a receipt number typed or reported for BuchungID: an empty text means no
// objection, any other text is the reason. The id is captured by value, so the function may be
// kept after this call, and gConnection is read only when the check runs and must be set by then.
std::function<QString(const QString &belegNr)> BelegNrPruefung(qint32 BuchungID)
{
    return [BuchungID](const QString &belegNr) -> QString {
        ado::Connection &main = *gConnection;
        if (!mdlDezuzorurodu50::TableKnown(main, HauptTabelle))
            return QString();
        // The receipt's own row is excluded, so checking its number again raises no objection. The
        // LEFT JOIN keeps a match whose receipt is not in tbBuchung; an inner join would let that
        // number through as unused.
        const auto row = main.Execute(QStringLiteral("SELECT b.BelegNr FROM %1 k LEFT JOIN tbBuchung b ON b.BuchungID=k.BuchungID "
                                                     "WHERE k.TerminalBelegNr=? AND k.BuchungID<>?;")
                                          .arg(HauptTabelle),
                                      {belegNr, BuchungID});
        if (!row || row->Eof())
            return QString();
        return QStringLiteral("Die Beleg-Nr. %1 des EC-Terminals gehört zur Kartenzahlung von Beleg Nr. %2.")
            .arg(belegNr, QString::number(mdlDezuzorurodu50::GetFieldValue(row->Fields(0)).toInt()));
    };
}

} // namespace KartenVorgang
