#pragma once

#include <Currency.h>

#include <QString>

#include <map>
#include <optional>

// The accounting data of one document line for the DATEV export: the line's Datev_ columns of
// tbBuchungDetail, chosen from the company's switch and account and the rows of tbDatevKonten.
namespace mdlDezuzorurodu50 {

// Fields in the order of the Datev_ columns they go to. The empty record (all texts empty,
// Umsatz 0, IsActiv false) stores a line without DATEV data.
struct DatevKontenResult
{
    QString KontoNr;      // the register's own account (DatevKonto of the company row)
    QString BelegNr;
    QString BelegTyp;     // the two-letter kind code
    QString DebitorNr;
    QString SH;           // "H" credit, "S" debit
    Currency Umsatz;      // the absolute gross amount, rounded to 3 decimals
    QString SachKonto;
    QString GegenKonto;
    QString KostenStelle;
    QString ErloesKonto;  // ErtragKonto of the account row
    bool IsActiv = false;

    friend bool operator==(const DatevKontenResult &, const DatevKontenResult &) = default;
};

// The record for one line. BelegTyp is the kind index (0 BN ... 5 GS); Betrag the line's gross
// amount with its sign; ZahlArt the document's payment kind, of which only "BAR" (exactly so)
// counts as cash. Reads gFirmenDaten (DatevActive, DatevKonto), gFullSteuerSatz,
// gHalfSteuerSatz and one row of tbDatevKonten; writes nothing.
//
// The empty record for DATEV off, for offers, delivery notes and customer orders, for a
// subtotal line "ZWS", and on any failure (a database error, an empty DatevKonto, an empty
// account column of the chosen row). Voucher lines ("WGS" in any case) take row 14 when sold and
// 13 when redeemed; "401-Einlage" row 15; "401-EntnahmeBank" row 17 and "401-Entnahme" row 16,
// both debit ("S") when their row exists. Any other line takes its row by kind, cash or not
// and VAT rate (full, half or other, compared exactly): a receipt rows 1 to 3 in cash, else 4
// to 6; an invoice rows 7 to 9; a credit note rows 10 to 12. Umsatz rounds halves away from zero.
DatevKontenResult GetDatevKonten(long BelegTyp, const QString &BelegNr, const QString &KundenNr, const QString &EAN,
                                 double SteuerSatz, Currency Betrag, const QString &ZahlArt);

// GetDatevKonten for the lines of one booking, inside its transaction: each row of
// tbDatevKonten the lines choose is read once, since a booking's lines share a few accounts.
class DatevKontenLeser
{
public:
    DatevKontenLeser();
    ~DatevKontenLeser();
    DatevKontenLeser(const DatevKontenLeser &) = delete;
    DatevKontenLeser &operator=(const DatevKontenLeser &) = delete;

    DatevKontenResult Fuer(long BelegTyp, const QString &BelegNr, const QString &KundenNr, const QString &EAN,
                           double SteuerSatz, Currency Betrag, const QString &ZahlArt);

private:
    struct Konten;
    std::map<long, std::optional<Konten>> m_konten;
};

} // namespace mdlDezuzorurodu50
