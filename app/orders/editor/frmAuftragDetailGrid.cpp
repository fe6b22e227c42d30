// The position grid of the order editor: its columns in net and gross mode, the texts of its
// cells with the profit columns for users holding the article right.
#include "frmAuftragDetail.h"

#include "common/BelegNummern.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "partners/rights/Rechte.h"

#include <Currency.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QStringList>

namespace {

namespace Grid = platform::ui::Grid;

// One shown column. The field name serves both as the name in the SQL field list and as the key
// under which the grid finds the cell.
struct Spalte
{
    const char *feld;
    const char *titel;
    int ausrichtung;
    int breite;
};

// The hidden columns the entry needs, then the shown ones.
const char *const Verborgen[] = {"ID",         "WarenGruppe", "LangText",  "Zusatz1",          "Zusatz2",
                                 "Zusatz3",    "SerienNummer", "Konto",    "BasisMenge",       "EKPreis",
                                 "IsLager",    "IsRabatt",    "IsNegativBuchung", "IsSNAngabe", "OriginalPreis",
                                 "AktionID",   "IsNew"};
// The order here is the order of the fields in the query and of the columns on screen. The net and
// gross prices come in pairs with the same title, because only one of each pair is visible at a
// time.
const Spalte Sichtbar[] = {
    {"Pos", "Pos", Grid::AlignCenter, 600},
    {"EAN", "EAN", Grid::AlignLeft, 1200},
    {"Bezeichnung", "Bezeichnung", Grid::AlignLeft, 3000},
    {"Menge", "Anz", Grid::AlignRight, 700},
    {"Einheit", "Einheit", Grid::AlignLeft, 1200},
    {"SteuerSatz", "Ust %", Grid::AlignRight, 700},
    {"EinzelPreis", "Preis", Grid::AlignRight, 1000},
    {"EinzelPreisBrutto", "Preis", Grid::AlignRight, 1000},
    {"Rabatt", "Rab.", Grid::AlignRight, 700},
    {"GesamtPreis", "Gesamt", Grid::AlignRight, 1200},
    {"GesamtPreisBrutto", "Gesamt", Grid::AlignRight, 1200},
    {"IsPreisAktion", "Aktion", Grid::AlignLeft, 750},
};

double zahl(const platform::ui::LoadedRow &row, const char *key)
{
    const ado::Variant v = row.Value(QString::fromLatin1(key));
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

// Sets one cell; a value that cannot be read or formatted leaves the cell as it is.
template<class F>
void zelle(platform::ui::LoadedRow &row, const char *key, F text)
{
    // The catch sits around a single cell, so a failure in one does not keep the rest of the row
    // from being formatted. The text is computed before SetText runs, hence a throw there never
    // half-writes a cell.
    try {
        row.SetText(QString::fromLatin1(key), text());
    } catch (const platform::Error &) {
    }
}

} // namespace

void frmAuftragDetail::LoadSQLAuftragDetailFieldList()
{
    // Query and grid are built from the same two tables, so a column added to one of them reaches
    // both. RohGewinn and Prozent are left out of the query because sevArtikel_RowLoaded computes
    // them.
    QStringList felder;
    for (const char *feld : Verborgen)
        felder << QString::fromLatin1(feld);
    for (const Spalte &s : Sichtbar)
        felder << QString::fromLatin1(s.feld);
    szSQLFieldList = felder.join(QStringLiteral(", "));

    const bool brutto = mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toDouble() == 1;
    sevArtikel->setRedraw(false);
    sevArtikel->Clear(true);
    for (const char *feld : Verborgen) {
        // For IsNegativBuchung only the caption differs; the key stays the field name, so look-ups
        // by key still work.
        platform::ui::GridColumn *c = sevArtikel->AddColumn(QString::fromLatin1(feld),
                                                            QString::fromLatin1(qstrcmp(feld, "IsNegativBuchung") == 0
                                                                                    ? "IsNegativeBuchung"
                                                                                    : feld));
        c->setVisible(false);
    }
    for (const Spalte &s : Sichtbar) {
        platform::ui::GridColumn *c =
            sevArtikel->AddColumn(QString::fromLatin1(s.feld), QString::fromUtf8(s.titel), s.breite);
        c->setAlignment(s.ausrichtung);
        const QString feld = QString::fromLatin1(s.feld);
        // The unused price pair is hidden, not dropped. The profit calculation reads the net
        // GesamtPreis in gross mode too.
        if (feld == QLatin1String("EinzelPreis") || feld == QLatin1String("GesamtPreis"))
            c->setVisible(!brutto);
        else if (feld == QLatin1String("EinzelPreisBrutto") || feld == QLatin1String("GesamtPreisBrutto"))
            c->setVisible(brutto);
    }
    // These columns exist only with the article right. sevArtikel_RowLoaded tests the same right
    // before it fills them, so the two conditions must stay alike.
    if (gRechte[Rechte::Artikel]) {
        sevArtikel->AddColumn(QStringLiteral("RohGewinn"), QStringLiteral("Gewinn"), 1100)->setAlignment(Grid::AlignRight);
        sevArtikel->AddColumn(QStringLiteral("Prozent"), QStringLiteral("in %"), 600)->setAlignment(Grid::AlignRight);
    }
    sevArtikel->setRedraw(true);
}

void frmAuftragDetail::sevArtikel_RowLoaded(platform::ui::LoadedRow &row)
{
    for (const char *betrag : {"EinzelPreisBrutto", "EinzelPreis", "GesamtPreis", "GesamtPreisBrutto"})
        zelle(row, betrag, [&] { return GermanFormat::Format(zahl(row, betrag), u"#,##0.00 \u20AC"); });
    for (const char *prozent : {"SteuerSatz", "Rabatt"})
        zelle(row, prozent, [&] { return GermanFormat::Format(zahl(row, prozent), u"0.0") + QStringLiteral("%"); });
    if (!gRechte[Rechte::Artikel])
        return;
    // A credit note carries its sign in the amounts while the quantity stays positive: the
    // goods come back, so their cost counts against the amount refunded and the profit is the
    // sale's profit taken back.
    const double vorzeichen = gAuftragDetail.nBelegTyp == mdlDezuzorurodu50::BelegTyp::GS ? -1 : 1;
    // EKPreis applies to BasisMenge units: with Menge 10, BasisMenge 5 and EKPreis 2 the cost is
    // 4, on a credit note -4. A credit of -10 then gives -10 - (-4) = -6, the 6 earned by the sale
    // taken back. A BasisMenge of zero throws, which zelle catches, so both profit cells keep what
    // they had.
    const auto kosten = [&row, vorzeichen] {
        const double basis = zahl(row, "BasisMenge");
        if (basis == 0)
            throw platform::Error(11, QStringLiteral("frmAuftragDetail"), QStringLiteral("Division durch Null"));
        return vorzeichen * zahl(row, "Menge") / basis * zahl(row, "EKPreis");
    };
    zelle(row, "RohGewinn", [&] { return GermanFormat::Format(zahl(row, "GesamtPreis") - kosten(), u"#,##0.00 \u20AC"); });
    zelle(row, "Prozent", [&] {
        // Both amounts are turned into Currency, with halves rounded away from zero, before the
        // percentage is taken, whereas RohGewinn is formatted from the plain doubles.
        const Currency gesamt = Currency::fromDouble(zahl(row, "GesamtPreis"), RoundingMode::HalfAwayFromZero);
        const Currency kost = Currency::fromDouble(kosten(), RoundingMode::HalfAwayFromZero);
        return GermanFormat::Format(mdlDezuzorurodu50::GetRabattProzent(gesamt, kost), u"0.0") + QStringLiteral("%");
    });
}
