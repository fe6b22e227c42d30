/*
 * Holds the column lists for copying master data, one static list per function, made at the first
 * call. DriverTable points to the functions, and RunDriver turns the list into a RowCopy for the
 * source at hand. A column without a rule goes over as it stands, Null included, and must exist in
 * the source: if it is missing, the driver stops before it empties the target table.
 */
#include "MasterDataRowCopies.h"

namespace Transfer {

const RowCopySpec &CopyRowPersonal()
{
    // PIN is the one column that may change on the way: a clear value such as 4711 is stored as
    // its hash, while a value that is already a hash stays as it is.
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowPersonal", "tbPersonal",
                                  {{"PersonalNr"}, {"Anrede"}, {"Name"}, {"Vorname"}, {"Strasse"}, {"PLZ"},
                                   {"Ort"}, {"Land"}, {"Geburtstag"}, {"Telefon"}, {"Mobil"}, {"EMail"},
                                   {"FileName"}, {"IsGesperrt"}, {"UserGruppe"}, {"LoginName"}, {"PIN", ColumnRule::Secret},
                                   {"IsAdmin"}}};
    return spec;
}

const RowCopySpec &CopyRowKundenAnsprechPartner()
{
    // KundenNr is copied unchanged and ties the contact to its customer; the row's own ID is not
    // in the list.
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowKundenAnsprechPartner", "tbKundenAnsprechPartner",
                                  {{"KundenNr"}, {"AnsprechPartner"}, {"EMail"}, {"Internet"}, {"Telefon"},
                                   {"Telefax"}, {"Mobil"}}};
    return spec;
}

const RowCopySpec &CopyRowKundenNotiz()
{
    // NotizID is left to the database, so a note's number in the target can differ from the one a
    // failure reports, which is the source's.
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowKundenNotiz", "tbKundenNotiz",
                                  {{"KundenNr"}, {"Datum"}, {"Zeit"}, {"PersonalNr"}, {"PersonalName"}, {"Notiz"}}};
    return spec;
}

const RowCopySpec &CopyRowBerichte()
{
    // SQLCode is carried as a bound value like the other texts and is not run by the copy.
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowBerichte", "tbBerichte",
                                  {{"Name"}, {"Beschreibung"}, {"SQLCode"}}};
    return spec;
}

const RowCopySpec &CopyRowKundenLieferAdressen()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowKundenLieferAdressen", "tbKundenLieferAdressen",
                                  {{"KundenNr"}, {"Anrede"}, {"Vorname"}, {"Name"}, {"Firma"}, {"Zusatz"},
                                   {"Strasse"}, {"PLZ"}, {"Ort"}, {"Land"}, {"EMail"}}};
    return spec;
}

const RowCopySpec &CopyRowArtikelLieferanten()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowArtikelLieferanten", "tbArtikelLieferanten",
                                  {{"LieferantNr"}, {"EAN"}, {"BestellNr"}, {"EKPreis"}, {"LieferZeit"}}};
    return spec;
}

// Fixed columns are not looked up in the source, so VKDatum, BelegTyp and BelegNr may even be
// missing there.
const RowCopySpec &CopyRowArtikelSerienNummern()
{
    // A serial number arrives unsold, whatever its state in the source.
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowArtikelSerienNummern", "tbArtikelSerienNummern",
                                  {{"EAN"},
                                   {"ArtikelSN"},
                                   {"ErfDatum"},
                                   {"VKDatum", ColumnRule::Fixed, ado::Variant::null()},
                                   {"BelegTyp", ColumnRule::Fixed, ado::Variant(QString())},
                                   {"BelegNr", ColumnRule::Fixed, ado::Variant(0)}}};
    return spec;
}

const RowCopySpec &CopyRowGutscheine()
{
    // Without SteuerSatz in the source the INSERT has nine columns instead of ten, and the
    // target's default applies.
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowGutscheine", "tbGutscheine",
                                  {{"GutscheinID"}, {"PersonalNr"}, {"PersonalName"}, {"Bezeichnung"},
                                   {"LangText"}, {"Datum"}, {"RetoureDatum"}, {"Betrag"}, {"IsGesperrt"},
                                   {"SteuerSatz", ColumnRule::IfPresent}}};
    return spec;
}

const RowCopySpec &CopyRowZahlArten()
{
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowZahlArten", "tbZahlArten",
                                  {{"ZahlArt"}, {"ZahlungsBedingung"}}};
    return spec;
}

// PanelColor becomes a fixed value taken from CopyOptions::panelColor, so the source's own colours
// are not read.
const RowCopySpec &CopyRowShortCutGroup()
{
    // A group takes the colours the register gives a group set to its default colour.
    static const RowCopySpec spec{"frmImportFromFirma.CopyRowShortCutGroup", "tbShortCutGroup",
                                  {{"IndexID"},
                                   {"Bezeichnung"},
                                   {"IsDefaultColor", ColumnRule::Fixed, ado::Variant(true)},
                                   {"BackColor", ColumnRule::PanelColor},
                                   {"ForeColor", ColumnRule::Fixed, ado::Variant(0)}}};
    return spec;
}

} // namespace Transfer
