/*
 * Fills the placeholders of a payment text by one replace after another on a copy, with two
 * helpers that turn incomplete bank data into nothing.
 */
#include "ZahlungsBedingung.h"

namespace {

QString bankverbindung(const QString &bank, const QString &blz, const QString &konto)
{
    // One missing part drops the whole connection: a bank name and account without a BLZ give an
    // empty string, not a half-filled line.
    if (bank.isEmpty() || blz.isEmpty() || konto.isEmpty())
        return QString();
    return bank + QStringLiteral(" - BLZ ") + blz + QStringLiteral(" - Konto ") + konto;
}

QString prefixed(const QString &prefix, const QString &value)
{
    return value.isEmpty() ? QString() : prefix + value;
}

} // namespace

QString ZahlungsBedingung::Expand(const QString &text, const Werte &werte)
{
    QString result = text;
    result.replace(QStringLiteral("#DATUM#"), werte.Datum);
    // The leading # keeps this from matching inside #KDBANK#, just as #IBAN# does not match inside
    // #FIRMA_IBAN#.
    result.replace(QStringLiteral("#BANK#"), bankverbindung(werte.FirmaBank, werte.FirmaBLZ, werte.FirmaKontoNr));
    result.replace(QStringLiteral("#KDBANK#"), bankverbindung(werte.BankName, werte.BLZ, werte.KontoNr));
    result.replace(QStringLiteral("#IBAN#"), prefixed(QStringLiteral("IBAN "), werte.IBAN));
    result.replace(QStringLiteral("#BIC#"), prefixed(QStringLiteral("BIC "), werte.BIC));
    result.replace(QStringLiteral("#FIRMA_IBAN#"), werte.FirmaIBAN);
    result.replace(QStringLiteral("#FIRMA_BIC#"), werte.FirmaBIC);
    return result;
}
