/*
 * Sets up the supplier search on the shared search window: one function describes which table is
 * searched, how each column is matched and what the result list shows, and the constructor adds
 * two tabs previewing the supplier's data. The description goes to the base class first, then the
 * tabs and previews are added, and finish closes the set-up.
 */
#include "frmLieferantenSearch.h"

// Evaluated before the base class is constructed, so it must not touch any member of the window.
frmLieferantenSearch::Line frmLieferantenSearch::SearchLine()
{
    Line line;
    line.formName = QStringLiteral("frmLieferantenSearch");
    line.table = QStringLiteral("tbLieferanten");
    line.keyColumn = QStringLiteral("LieferantNr");
    line.resultWord = QStringLiteral("LIEFERANT|");
    // The match kind differs by column: a customer number has to match whole, a postal code from
    // its start, so "80" fits 80331 but not 18055, and the rest anywhere in the text. Telephone
    // and bank columns are previewed below but are not search criteria.
    line.columns = {{QStringLiteral("KundenNr"), Match::Whole},      {QStringLiteral("Firma"), Match::Anywhere},
                    {QStringLiteral("Zusatz"), Match::Anywhere},     {QStringLiteral("AnsprechPartner"), Match::Anywhere},
                    {QStringLiteral("Strasse"), Match::Anywhere},    {QStringLiteral("PLZ"), Match::Start},
                    {QStringLiteral("Ort"), Match::Anywhere},        {QStringLiteral("Land"), Match::Anywhere},
                    {QStringLiteral("EMail"), Match::Anywhere}};
    // Firma has no width of its own here because it is also the fill column.
    line.shownColumns = {{QStringLiteral("LieferantNr"), 800}, {QStringLiteral("Firma"), 0}};
    line.fillColumn = QStringLiteral("Firma");
    line.title = QStringLiteral("Lieferant suchen...");
    return line;
}

frmLieferantenSearch::frmLieferantenSearch(QWidget *owner)
    : KontaktSuche(SearchLine(), owner)
{
    QWidget *kontakt = addTab(QStringLiteral("Kontakt"), QStringLiteral("Kontakt&informationen"));
    addPreview(kontakt, "sevLieferantNr", QStringLiteral("Lieferant-Nr"), "LieferantNr");
    addPreview(kontakt, "sevKundenNr", QStringLiteral("Ihre Kunden-Nr"), "KundenNr");
    addPreview(kontakt, "sevFirma", QStringLiteral("Firma"), "Firma");
    addPreview(kontakt, "sevZusatz", QStringLiteral("Zusatz"), "Zusatz");
    addPreview(kontakt, "sevAnsprechPartner", QStringLiteral("Ansprechpartner"), "AnsprechPartner");
    addPreview(kontakt, "sevStrasse", QStringLiteral("Strasse"), "Strasse");
    addPreview(kontakt, "sevPLZ", QStringLiteral("PLZ / Ort"), "PLZ");
    // No caption, because "PLZ / Ort" on the field before it covers both.
    addPreview(kontakt, "sevOrt", QString(), "Ort");
    addPreview(kontakt, "sevLand", QStringLiteral("Land"), "Land");
    // In the caption a single & marks the shortcut letter and a doubled one shows as a plain
    // ampersand.
    QWidget *komm = addTab(QStringLiteral("Comm"), QStringLiteral("&Kommunikation && Finanzdaten"));
    addPreview(komm, "sevTelefon1", QStringLiteral("Telefon 1"), "Telefon1");
    addPreview(komm, "sevTelefon2", QStringLiteral("Telefon 2"), "Telefon2");
    addPreview(komm, "sevTelefon3", QStringLiteral("Telefon 3"), "Telefon3");
    addPreview(komm, "sevTelefax", QStringLiteral("Telefax"), "Telefax");
    addPreview(komm, "sevEMail", QStringLiteral("e-Mail"), "EMail");
    addPreview(komm, "sevInternet", QStringLiteral("Internet"), "Internet");
    addPreview(komm, "sevBankName", QStringLiteral("Bank"), "BankName");
    addPreview(komm, "sevBLZ", QStringLiteral("BLZ"), "BLZ");
    addPreview(komm, "sevKontoNr", QStringLiteral("Konto Nr"), "KontoNr");
    addPreview(komm, "sevIBAN", QStringLiteral("IBAN"), "IBAN");
    addPreview(komm, "sevBIC", QStringLiteral("BIC"), "BIC");
    // Stays last, after every tab and preview has been added.
    finish(owner);
}
