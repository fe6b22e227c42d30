#pragma once

#include <Variant.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The supplier's open purchase order, shared by every station: its head is found or made under
// the write lock, and its lines are added or raised in one transaction that looks for them
// again in the database. The article window's order function, the purchase-order window and
// its proposal all go through here, so two stations never split an order or lose a quantity.
namespace LieferantenBestellung {

// The open head (IsOrdered 0) of the supplier with the lowest BestellID, made when there is
// none: Maschine of this station, PersonalNr of the signed-in user, personalName, Datum Null,
// "Bestellung vom " and today's date. Throws platform::Error when the database fails.
qint64 OffeneBestellung(qint32 lieferantNr, const QString &personalName);

// An order line's values as the caller takes them from the article and the supplier's row.
struct Position
{
    QString EAN;
    QString BestellNr;
    ado::Variant Bezeichnung;
    ado::Variant LangText;
    ado::Variant Zusatz1;
    ado::Variant Zusatz2;
    ado::Variant Zusatz3;
    ado::Variant Einheit;
    ado::Variant EKPreis;
};

// How the existing line of a position is recognised within the order (always by supplier,
// EAN and BestellID).
enum class Suche {
    BestellNr,         // and the same BestellNr
    NurEAN,            // nothing more
    LieferantenNummer, // and a BestellNr among the position's BestellNummern (lowest ID)
};
// What happens to an existing line.
enum class Aenderung {
    Dazu,      // Menge = Menge + the quantity
    Anheben,   // Menge raised to the quantity when it is smaller
};

struct Auftrag
{
    Position position;
    double menge = 0;
    Suche suche = Suche::BestellNr;
    Aenderung aenderung = Aenderung::Dazu;
    QStringList BestellNummern; // Suche::LieferantenNummer
};

enum class Ergebnis { Neu, Erhoeht, Unveraendert };

// An existing line as a caller shows it in its question.
struct Zeile
{
    qint64 ID = 0;
    double Menge = 0;
    QString Einheit;
};
std::optional<Zeile> FindeZeile(qint64 bestellID, qint32 lieferantNr, const QString &ean,
                                const std::optional<QString> &bestellNr);

// Writes the positions in one transaction: each new line inserted, each existing one changed as
// its Aenderung says. Nothing when the head was sent meanwhile (then no line is written).
// Throws platform::Error on a database failure, and nothing of the call stays.
std::optional<std::vector<Ergebnis>> Schreiben(qint64 bestellID, qint32 lieferantNr,
                                               const std::vector<Auftrag> &auftraege);

// Whether the head is still open (not sent to the supplier), read under the write lock inside
// the caller's transaction, so that a line is changed or removed only while it is.
bool IstOffen(qint64 bestellID);

// The message for a head sent while a line was being added.
void ZeigeAbgeschlossen();

// Fills gInputBox as the order quantity prompt ("Bestellmenge eingeben...", numbers) with
// preset; the caller shows the input dialog and reads gInputBox.
void MengeAbfrage(const ado::Variant &preset);

// Marks the open head sent by the user of personalName today; false when it was no longer open.
bool AlsBestelltMarkieren(qint64 bestellID, const QString &personalName);

} // namespace LieferantenBestellung
