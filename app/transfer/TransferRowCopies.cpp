/*
 * Holds the column lists that the transfer's table drivers copy by, one function per target table.
 * Each function builds its RowCopySpec once, on the first call, and hands out the same constant
 * object from then on, so the reference stays valid and DriverLine can store the plain function
 * pointer. A spec names the procedure for error reports, the target table and the columns; a
 * column without a rule of its own uses the default one. What varies from run to run, such as the
 * panel colour or the stock choice, comes in through CopyOptions and is not kept here.
 */
#include "TransferRowCopies.h"

namespace Transfer {

namespace {
// Marks columns that a source may lack. The dialog lets sources from version 8 on through, so a
// column that not all of them have needs this rule.
constexpr ColumnRule Optional = ColumnRule::IfPresent;
} // namespace

// AbschlussID is in the list, so a closing keeps its number in the target. The dialog allows
// closings only into a company that has none with IsAbschluss set and no bookings.
const RowCopySpec &CopyKassenAbschluss()
{
    // SollBestand, where the source has it, keeps a closing's expected cash.
    static const RowCopySpec spec{
        "frmImportFromFirma.CopyKassenAbschluss",
        "tbKassenAbschluss",
        {{"AbschlussID"},      {"Maschine"},      {"StartDatum"},      {"StartZeit"},      {"EndDatum"},
         {"EndZeit"},          {"PersonalNr"},    {"PersonalName"},    {"WechselGeld"},    {"KarteAnzahl"},
         {"KarteBrutto"},      {"KarteNetto"},    {"BarAnzahl"},       {"BarBrutto"},      {"BarNetto"},
         {"EntnahmenAnzahl"},  {"Entnahmen"},     {"EinlagenAnzahl"},  {"Einlagen"},       {"StornosAnzahl"},
         {"Stornos"},          {"IstBestand"},    {"Differenz"},       {"KassenOeffnungen"}, {"KundenAnzahl"},
         {"Kunden"},           {"IsAbschluss"},   {"SollBestand", Optional}}};
    return spec;
}

// The colours of the source's keys are not taken over: IsDefaultColor is always true, ForeColor
// always 0, and BackColor follows the PanelColor rule, for which the dialog passes the current
// panel colour in CopyOptions::panelColor. The table's own key is not listed, since the target
// assigns a new one.
const RowCopySpec &CopyShortCut()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyShortCut",
                                  "tbShortCut",
                                  {{"IndexID"},
                                   {"GroupID"},
                                   {"Bezeichnung"},
                                   {"Value"},
                                   {"IsDefaultColor", ColumnRule::Fixed, ado::Variant(true)},
                                   {"BackColor", ColumnRule::PanelColor},
                                   {"ForeColor", ColumnRule::Fixed, ado::Variant(0)}}};
    return spec;
}

// KontoID is copied along with the account's data, so whatever refers to an account by that number
// still finds it after the transfer.
const RowCopySpec &CopyDatevKonto()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyDatevKonto", "tbDatevKonten",
                                  {{"KontoID"}, {"Bezeichnung"}, {"ErtragKonto"}, {"SachKonto"}, {"GegenKonto"},
                                   {"KostenStelle"}}};
    return spec;
}

const RowCopySpec &CopyMahnText()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyMahnText", "tbMahnTexte",
                                  {{"ID"}, {"Titel"}, {"MahnText"}, {"MahnSchlusstext"}}};
    return spec;
}

// Only name and text travel. Adding the key column here would carry the source's numbering over
// instead of letting the target number the rows.
const RowCopySpec &CopyTextBaustein()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyTextBaustein", "tbTextBausteine",
                                  {{"Name"}, {"LangText"}}};
    return spec;
}

// IstBestand, the stock on hand, is the one column here under the Stock rule; the dialog's check
// box for stock sets CopyOptions::withStock. SollBestand is an ordinary column and is copied like
// the rest.
const RowCopySpec &CopyArtikel()
{
    // Weighed goods stay weighed and scan codes stay found where the source has the columns;
    // CleanUp keeps its default.
    static const RowCopySpec spec{
        "frmImportFromFirma.CopyArtikel",
        "tbArtikel",
        {{"EAN"},          {"PLU"},          {"WarenGruppe"},       {"Bezeichnung"},     {"LangText"},
         {"Zusatz1"},      {"Zusatz2"},      {"Zusatz3"},           {"Menge"},           {"Einheit"},
         {"VEEinheit"},    {"VEMenge"},      {"FileName"},          {"SteuerSatz"},      {"EKPreis"},
         {"VKPreis1"},     {"VKPreis2"},     {"VKPreis3"},          {"Konto"},           {"SollBestand"},
         {"IstBestand", ColumnRule::Stock},  {"IsPfand"},           {"PfandBezeichnung"}, {"PfandSteuerSatz"},
         {"PfandVKPreis"}, {"PfandKonto"},   {"IsLager"},           {"IsRabatt"},        {"IsNegativBuchung"},
         {"IsPreisAngabe"}, {"IsSNAngabe"},  {"IsWiegeWare", Optional}, {"ScanCodes", Optional}}};
    return spec;
}

// LieferantNr keeps its value; the other columns are plain copies without special rules, so a
// source must have all of them.
const RowCopySpec &CopyLieferant()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyLieferant",
                                  "tbLieferanten",
                                  {{"LieferantNr"}, {"KundenNr"},  {"Firma"},     {"Zusatz"},   {"AnsprechPartner"},
                                   {"Strasse"},     {"PLZ"},       {"Ort"},       {"Land"},     {"Telefon1"},
                                   {"Telefon2"},    {"Telefon3"},  {"Telefax"},   {"EMail"},    {"Internet"},
                                   {"FreiFeld1"},   {"FreiFeld2"}, {"FreiFeld3"}, {"BankName"}, {"BLZ"},
                                   {"KontoNr"},     {"IBAN"},      {"BIC"}}};
    return spec;
}

// A right that is missing from this list does not reach the target. Add each new column of
// tbRechte here, with the Optional rule if older sources may not have it.
const RowCopySpec &CopyRechte()
{
    // AuftragSimply, where the source has it: the sign-in reads it, and a group restricted to
    // offers and orders must not arrive unrestricted.
    static const RowCopySpec spec{
        "frmImportFromFirma.CopyRechte",
        "tbRechte",
        {{"Bezeichnung"},       {"Artikel"},           {"Kunden"},         {"Mitarbeiter"},   {"Lieferanten"},
         {"FirmenDaten"},       {"SystemRechte"},      {"ProgrammSetup"},  {"OPOSSetup"},     {"VorlagenEdit"},
         {"Auftrag"},           {"KassenAbschluesse"}, {"PreisAktionen"},  {"Gutscheine"},    {"Berichte"},
         {"WarenEingang"},      {"KassenJornal"},      {"XBON"},           {"ZBON"},          {"KasseOeffnen"},
         {"Rabatt"},            {"PosEdit"},           {"FehlBuchung"},    {"BelegStorno"},   {"Einlage"},
         {"Entnahme"},          {"DivBuchung"},        {"SWTasten"},       {"VerkaufsGutschein"},
         {"ListenEinstellung"}, {"ArtikelProtokoll"},  {"GoBDBuchung"},    {"GoBDExport"},    {"Inventur"},
         {"InventurSecurity"},  {"EigenBedarf"},       {"AuftragSimply", Optional}}};
    return spec;
}

// KundenNr keeps its value, so rows that name a customer by number still match. FileName is copied
// as text only; the picture files themselves come over separately, through TransferFolders.
const RowCopySpec &CopyKunde()
{
    static const RowCopySpec spec{
        "frmImportFromFirma.CopyKunde",
        "tbKunden",
        {{"KundenNr"},  {"Anrede"},    {"Name"},      {"Vorname"},   {"Firma"},      {"Zusatz"},
         {"AnsprechPartner"}, {"Strasse"}, {"PLZ"},   {"Ort"},       {"Land"},       {"Geburtstag"},
         {"Telefon1"},  {"Telefon2"},  {"Telefon3"},  {"Telefax"},   {"EMail"},      {"Internet"},
         {"FreiFeld1"}, {"FreiFeld2"}, {"FreiFeld3"}, {"FileName"},  {"BankName"},   {"BLZ"},
         {"KontoNr"},   {"IBAN"},      {"BIC"},       {"ZahlArt"},   {"ZahlZiel"},   {"PreisGruppe"},
         {"Rabatt"},    {"UstID"},     {"IsSteuerBar"}, {"IsGesperrt"}}};
    return spec;
}

} // namespace Transfer
