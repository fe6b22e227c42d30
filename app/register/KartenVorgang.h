#pragma once

#include <Currency.h>

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ado { class Connection; }
namespace VyxOposDllExt { struct TerminalMeldung; }

// What the card terminal did, never only in memory.
//
// A card payment or reversal that goes to the terminal: one row of tbKartenVorgang in this
// station's Order.mdb, on disk before the command is sent, with each status information the
// terminal reports while it runs, and removed where its answer is settled: a payment with the
// sale lines and the posting marker once the receipt is booked (Kassiervorgang::Finish), a
// reversal with the kept reversal (KartenRueckzahlung::merken), an unsuccessful one as soon
// as the register knows that nothing was charged or given back. A start after a kill finds it
// (Offen) and the cashier settles it.
//
// What the terminal reported for a booked card payment (its receipt number, amount, trace
// number, card): one row of tbKartenZahlung in the main database, written in the booking's
// transaction, read by the reversal so that only the receipt's own payment goes back.
namespace KartenVorgang {

// A sale's payment, an invoice's payment at the register, a receipt's reversal.
enum class Art { Zahlung, Rechnung, Storno };

// The terminal's own data of a card payment.
struct TerminalDaten
{
    QString belegNr;
    Currency betrag;
    QString traceNr;
    QString kartenName;
};

// What the terminal reported of the reversal the payment dialog sent for a payment approved for
// another amount: a row of its own beside the payment's.
struct EigeneStornierung
{
    std::optional<quint8> ergebnis;
    TerminalDaten gemeldet;
};

struct Eintrag
{
    Art art = Art::Zahlung;
    // The register's receipt a reversal is for, or the invoice a payment is for (0 for a
    // sale's payment), and its number.
    qint32 buchungID = 0;
    qint32 belegNr = 0;
    Currency betrag;
    QDateTime datum;
    // What the terminal last reported; nothing when it reported nothing.
    std::optional<quint8> ergebnis;
    TerminalDaten gemeldet;
    // A payment's: its reversal for another amount approved, once the terminal reported on it.
    std::optional<EigeneStornierung> stornierung;
};

// Writes the row of a command about to go to the terminal, replacing any; throws
// platform::Error when Order.mdb cannot take it (then nothing may be sent).
void Beginnen(Art art, qint32 buchungID, qint32 belegNr, Currency betrag);
// The terminal's data of an unsettled payment it reported approved under its receipt number,
// with the amount it reported (the amount sent where the report named none); nothing else,
// nor for an approval of another amount than the one sent.
std::optional<TerminalDaten> Genehmigt(const Eintrag &eintrag);
// An unsettled payment the terminal reported approved for another amount than the one sent:
// never booked. Tells the cashier that the sale or invoice (offen: "der Verkauf bleibt offen",
// ...) stays unpaid, and whether the terminal reversed the payment under its own receipt
// number or it is to be reversed there; then removes the rows. False (nothing shown) for any
// other entry.
bool AndererBetragMelden(const Eintrag &eintrag, const QString &offen);
// Keeps a status information with the row of the command it belongs to (a reversal the
// payment dialog sends for another amount in a row of its own); logs and goes on.
void Melden(const VyxOposDllExt::TerminalMeldung &meldung) noexcept;
// Removes the row; logs and goes on.
void Beenden() noexcept;
// The table in this Order.mdb, created where missing (with the posting marker's, so that
// a posting finds it known).
void TabelleAnlegen(ado::Connection &order);
// Removes the row of a payment inside the caller's Order.mdb transaction (the posting's end).
void ZahlungBeendenIn(ado::Connection &order);
// The row left unsettled, if any; throws platform::Error when Order.mdb cannot be read.
std::optional<Eintrag> Offen();
// Asks the cashier whether the terminal booked the unsettled payment eintrag ("Ja": ja,
// "Nein": nein, "Abbrechen": spaeter, the default). "Nein" removes the row.
enum class Antwort { Buchen, Verworfen, Spaeter };
Antwort ZahlungFragen(const Eintrag &eintrag, const QString &ja, const QString &nein, const QString &spaeter);
// The text that tells the cashier what is unsettled: kind, amount, receipt, what the terminal
// last reported.
QString Beschreibung(const Eintrag &eintrag);

// The main database's table of the terminal's payment data, created where missing; false
// (logged) when it cannot be.
bool HauptTabelleAnlegen(ado::Connection &main) noexcept;
// Keeps the terminal's data of receipt BuchungID, inside the caller's booking transaction.
void ZahlungMerken(ado::Connection &main, qint32 BuchungID, const TerminalDaten &daten);
// The data kept for receipt von go with receipt nach, inside the caller's transaction (an
// invoice's cancelled payment: its receipt keeps them, the invoice is open again).
void ZahlungUebertragen(ado::Connection &main, qint32 von, qint32 nach);
// The terminal's data kept for receipt BuchungID; nothing for a receipt paid before they were
// kept, or by hand.
std::optional<TerminalDaten> Zahlung(ado::Connection &main, qint32 BuchungID);
// The check of a terminal receipt number the cashier types for receipt BuchungID (0: a sale's
// payment not booked yet): the text naming the other receipt the main database keeps the
// number for, or empty. For CTerminal::setBelegNrPruefung.
std::function<QString(const QString &belegNr)> BelegNrPruefung(qint32 BuchungID);

} // namespace KartenVorgang
