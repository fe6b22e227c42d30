#pragma once

#include <Betraege.h>

#include <QString>
#include <QtGlobal>

#include <optional>

// How much of a sold receipt line may still be returned. A return line records the line it
// takes back (RetourDetailID, the tbBuchungDetail.ID of the sold line) in the open sale, in a
// parked sale and, once posted, in tbBuchungDetail. A sold line is refunded at most up to its
// quantity: less what the posted returns of receipts that were not cancelled took back
// (cancelling a return receipt frees its quantity again), and less what the open and the
// parked sales of this station are about to take back.
namespace RueckgabeMenge {

// What return lines took back from a sold line and refunded, each as a positive magnitude:
// the quantity (in the line's sale units), the gross and the net amount.
struct Zurueck
{
    double Menge = 0;
    double Brutto = 0;
    double Netto = 0;
};

// What the posted returns of receipts that stand took back from the sold line detailID and
// refunded, read on gConnection: their return lines (negative quantities) only. Throws
// platform::Error when the table cannot be read.
Zurueck GebuchtMitBetrag(qint64 detailID);

// The quantity of GebuchtMitBetrag.
double Gebucht(qint64 detailID);

// The quantity (positive, in the line's sale units) taken back from the sold line detailID by
// posted returns and by the lines of tbBestellung and tbBestellungTemp, leaving out the open
// sale's line ohneBestellID (the one being edited). Throws platform::Error when a table cannot
// be read.
double Zurueckgenommen(qint64 detailID, std::optional<qint64> ohneBestellID = std::nullopt);

// The quantity of the sold line detailID (its Menge) less Zurueckgenommen, to six decimals; 0
// or less when nothing is left to return, nullopt when the line no longer exists.
std::optional<double> Offen(qint64 detailID, std::optional<qint64> ohneBestellID = std::nullopt);

// Whether the open sale (tbBestellung) holds a line that takes back a receipt's line. Throws
// platform::Error when the table cannot be read.
bool ImVerkauf();

// The sold line (tbBuchungDetail.ID) the open sale's line bestellID takes back; nullopt for a
// line that takes back none (or is gone). Throws platform::Error when the table cannot be read.
std::optional<qint64> Herkunft(qint64 bestellID);

// The totals of a return line that takes menge (negative) back from the sold line detailID
// (ohneBestellID as for Offen), at the sold line's VAT rate: a return refunds the tax the sale
// charged, whatever rate the return line shows. The whole line taken back at once refunds the
// totals it was sold for. A part refunds its quantity at the sold line's gross unit price (the
// magnitudes, to the cent), and the part that takes the last pieces refunds what is left of the
// line's gross total; no part refunds more than is left, so that all returns of a line together
// refund exactly what it took. The net of a part is its gross split at the rate as a receipt
// splits its gross (UstAufteilung); the part that takes the last pieces refunds what is left of
// the line's net, so that the returns together refund the VAT the sale charged too, and a
// receipt takes that net as the line's own (UstAufteilung::EigenesNetto). Both
// totals negative (or 0), with the rate they were split at; nullopt when the sold line is gone.
// Throws platform::Error when a table cannot be read.
struct Erstattet : VyxRegeln::ZeilenSummen
{
    double SteuerSatz = 0;
};
std::optional<Erstattet> Erstattung(qint64 detailID, double menge, std::optional<qint64> ohneBestellID);

// The VAT rate the sold line detailID was sold at; nullopt when the line is gone. Throws
// platform::Error when the table cannot be read.
std::optional<double> VerkaufsSteuerSatz(qint64 detailID);

// "Von der Position auf Beleg 18 ist nur noch 3 zurückzunehmen.": what is left of a sold line
// of that receipt, for the cashier.
QString NurNoch(const QString &belegNr, double offen);

// Why a return line of the quantity menge (negative) may not take back from the sold line
// detailID (ohneBestellID as for Offen): nothing is left ("Sie haben diesen Artikel bereits
// zurück gebucht.") or less than asked (NurNoch); nullopt when it may, also when the sold
// line is gone (the posting tells that). Throws platform::Error when a table cannot be read.
std::optional<QString> MengeAbgelehnt(qint64 detailID, double menge, std::optional<qint64> ohneBestellID);

} // namespace RueckgabeMenge
