#pragma once

#include <QString>

// The placeholders of a payment-term text (tbZahlArten.ZahlungsBedingung) and their
// expansion for one document. Pure: the caller hands in every value; nothing is read.
class ZahlungsBedingung
{
public:
    struct Werte
    {
        QString Datum;        // the due date as the document shows it (dd.mm.yyyy)
        // The company record's bank values.
        QString FirmaBank;
        QString FirmaBLZ;
        QString FirmaKontoNr;
        QString FirmaIBAN;
        QString FirmaBIC;
        // The document head's copy of the customer's bank values.
        QString BankName;
        QString BLZ;
        QString KontoNr;
        QString IBAN;
        QString BIC;
    };

    // Replaces, in this order, every "#DATUM#", "#BANK#", "#KDBANK#", "#IBAN#", "#BIC#",
    // "#FIRMA_IBAN#" and "#FIRMA_BIC#" (exactly so written) by its value: a bank connection
    // only when name, BLZ and account are all given, "IBAN " and "BIC " only before the
    // customer's own values, the company's IBAN and BIC bare. Everything else stays.
    static QString Expand(const QString &text, const Werte &werte);
};
