/*
 * Lays down how document heads and their lines reach tbBuchung and tbBuchungDetail: a fixed column
 * list per table, with a rule for each value. No row is read or written here. DriverTable points
 * to both functions, and RunDriver builds a RowCopy from the list they return, which then matches
 * it to the columns of the source. Both lists carry BuchungID unchanged, so a copied line still
 * finds its head.
 */
#include "BookingRowCopies.h"

namespace Transfer {

namespace {
constexpr ColumnRule S = ColumnRule::Source;
constexpr ColumnRule T = ColumnRule::TextOrEmpty;
constexpr ColumnRule F = ColumnRule::Flag;
} // namespace

// The list is built at the first call and lives until the program ends, so the returned reference
// may be kept.
const RowCopySpec &CopyRowBuchung()
{
    // The names serve both to read the source and to write the INSERT, so a name the source lacks
    // ends the driver; the TSE columns without withTse and the two cancellation columns are the
    // exceptions. Under S a Null stays Null. IsInBeleg follows the text rule, so its Null becomes
    // an empty text and not False.
    static const RowCopySpec spec{
        "frmImportFromFirma.CopyRowBuchung",
        "tbBuchung",
        {{"BuchungID", S},        {"BelegNr", S},           {"BelegTyp", T},          {"Datum", S},
         {"Zeit", S},             {"LieferDatum", S},       {"PersonalNr", S},        {"PersonalName", T},
         {"Maschine", T},         {"KundenNr", S},          {"Anrede", T},            {"Name", T},
         {"Vorname", T},          {"Firma", T},             {"Zusatz", T},            {"AnsprechPartner", T},
         {"Strasse", T},          {"PLZ", T},               {"Ort", T},               {"Land", T},
         {"EMail", T},            {"KundenRabatt", S},      {"BankName", T},          {"BLZ", T},
         {"KontoNr", T},          {"IBAN", T},              {"BIC", T},               {"UstID", T},
         {"ZahlungsZiel", S},     {"IsSteuerBar", F},       {"PreisGruppe", S},       {"Beschreibung", T},
         {"ProjektNr", T},        {"Brutto", S},            {"Netto", S},             {"Ust", S},
         {"Gegeben", S},          {"RueckGeld", S},         {"ZahlArt", T},           {"ZahlungsBedingung", T},
         {"SchlussText", T},      {"LieferArt", T},         {"KartenTyp", T},         {"ZahlungBis", S},
         {"ZahlungEingang", S},   {"IsVerbucht", F},        {"MahnStufe", S},         {"MahnDatum", S},
         {"AbschlussID", S},      {"IsStorniert", F},       {"StornoGrund", T},       {"IsGedruckt", F},
         {"IsInBeleg", T},        {"SourceBelegTyp", T},    {"SourceBelegNr", S},
         {"TSE_SerienNummer", ColumnRule::TseText},         {"TSE_Signatur", ColumnRule::TseText},
         {"TSE_ZeitFormat", ColumnRule::TseText},           {"TSE_HashAlgorithmus", ColumnRule::TseText},
         {"TSE_PublicKey", ColumnRule::TseText},            {"TSE_Start", ColumnRule::TseText},
         {"TSE_Stop", ColumnRule::TseText},                 {"TSE_TransaktionNummer", ColumnRule::TseCounter},
         {"TSE_SignaturCount", ColumnRule::TseCounter},
         // A cancelled document's day of cancellation, which its DATEV reversal is booked on.
         {"StornoDatum", ColumnRule::IfPresent},            {"StornoZeit", ColumnRule::IfPresent}}};
    return spec;
}

const RowCopySpec &CopyRowBuchungDetail()
{
    // No entry names a rule, so each falls back to ColumnRule::Source and a Null stays Null,
    // unlike the texts and flags of a head. The source's ID is not copied; RunDriver reads it just
    // to name a failing line.
    static const RowCopySpec spec{
        "frmImportFromFirma.CopyRowBuchungDetail",
        "tbBuchungDetail",
        {{"BuchungID"},        {"Datum"},            {"Zeit"},              {"Pos"},
         {"EAN"},              {"WarenGruppe"},      {"Bezeichnung"},       {"LangText"},
         {"Zusatz1"},          {"Zusatz2"},          {"Zusatz3"},           {"SerienNummer"},
         {"Konto"},            {"BasisMenge"},       {"Menge"},             {"Einheit"},
         {"SteuerSatz"},       {"EKPreis"},          {"EinzelPreis"},       {"EinzelPreisBrutto"},
         {"GesamtPreis"},      {"GesamtPreisBrutto"}, {"IsLager"},          {"IsPreisAktion"},
         {"IsRabatt"},         {"IsSNAngabe"},       {"IsNegativBuchung"},  {"Rabatt"},
         {"OriginalPreis"},    {"AktionID"},         {"Datev_IsActiv"},     {"Datev_IsExported"},
         {"Datev_Umsatz"},     {"Datev_SH"},         {"Datev_BelegNr"},     {"Datev_BelegTyp"},
         {"Datev_KontoNr"},    {"Datev_DebitorNr"},  {"Datev_ErloesKonto"}, {"Datev_GegenKonto"},
         {"Datev_SachKonto"},  {"Datev_KostenStelle"}}};
    return spec;
}

} // namespace Transfer
