// Position entry on page 1 of the order editor: the article look-up by EAN, PLU or scan code,
// the manual position, editing a line, the price rules, accepting the position into the
// working lines, the serial-number checks before leaving the page, and the grid's tools.
#include "frmAuftragDetail.h"

#include "articles/ArtikelAbfragen.h"
#include "common/BelegNummern.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "register/frmKasseSelectArtikel.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PreisAktion.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <cmath>

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

void info(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
}

ado::Variant wert(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column)));
}

QString text(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(rs.Fields(QString::fromLatin1(column)).Value());
}

double zahl(const ado::Recordset &rs, const char *column)
{
    const ado::Variant v = rs.Fields(QString::fromLatin1(column)).Value();
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

bool flag(const ado::Recordset &rs, const char *column)
{
    const ado::Variant v = rs.Fields(QString::fromLatin1(column)).Value();
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// The value of a number field; an empty field is 0, text that is no number throws.
double feldZahl(const platform::ui::CaptionEdit *edit)
{
    // Blank text is settled first, because a null value from a field that does hold text is taken
    // below as a sign that the text is no number.
    const QString t = edit->text().trimmed();
    if (t.isEmpty())
        return 0.0;
    const ado::Variant v = edit->value();
    if (v.isNull())
        throw platform::Error(13, QStringLiteral("frmAuftragDetail"), QStringLiteral("Typen unverträglich"));
    return v.toDouble();
}

bool bruttoModus()
{
    return mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toDouble() == 1;
}

QString dreiStellen(double value)
{
    return GermanFormat::Format(value, u"#,##0.000 \u20AC");
}

} // namespace

void frmAuftragDetail::LoadEinheiten()
{
    sevEinheit->ClearList();
    try {
        // The units offered are those the articles already use; the grouping removes duplicates,
        // and blank ones are skipped.
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT Einheit FROM tbArtikel GROUP BY Einheit ORDER BY Einheit ASC;"));
        for (; !rows->Eof(); rows->MoveNext()) {
            const QString einheit = mdlDezuzorurodu50::TextOf(rows->Fields(0).Value());
            if (!einheit.isEmpty())
                sevEinheit->AddItem(einheit);
        }
    } catch (const platform::Error &) {
        // The list stays as far as it was filled.
    }
}

// Turns a net price into what the price field shows, rounded to three decimals. With a rate of 19
// a net 10 becomes 11.9 in gross mode and stays 10 in net mode. The rate comes from tPosition, so
// the position must be assigned before this is called.
double frmAuftragDetail::PreisFeld(double nettoPreis) const
{
    return bruttoModus() ? mdlDezuzorurodu50::RoundValue(nettoPreis * (1 + tPosition.SteuerSatz / 100), 3)
                         : mdlDezuzorurodu50::RoundValue(nettoPreis, 3);
}

// Copies tPosition into the entry fields, except quantity and price. Callers set those two
// themselves, since a new article and an edited line take them from different sources. The
// discount field is locked when the article allows no discount.
void frmAuftragDetail::ShowEntryFields()
{
    sevEAN->setText(tPosition.EAN);
    sevBezeichnung->setText(tPosition.Bezeichnung);
    sevLangText->setText(tPosition.LangText);
    sevZusatz1->setText(tPosition.Zusatz1);
    sevZusatz2->setText(tPosition.Zusatz2);
    sevZusatz3->setText(tPosition.Zusatz3);
    sevSerienNummer->setText(tPosition.SerienNummer);
    sevEinheit->setText(tPosition.Einheit);
    sevSteuerSatz->setValue(ado::Variant(tPosition.SteuerSatz));
    sevRabatt->setValue(ado::Variant(tPosition.Rabatt));
    sevRabatt->setEnabled(tPosition.IsRabatt);
    sevRabatt->setUnitText(tPosition.IsRabatt ? QString() : QStringLiteral("Rabatt gesperrt"));
}

// Only puts a hint beside the price field; the price itself is left alone. The hint adds the tax
// rate of tPosition, so that must be current. Callers clear the unit text beforehand, as nothing
// is written here when no promotion is found.
void frmAuftragDetail::ShowPreisAktion(const QString &ean)
{
    tPosition.IsPreisAktion = false;
    try {
        const std::optional<VyxRegeln::PreisAktionTreffer> aktion = VyxRegeln::FindPreisAktion(*gConnection, ean);
        if (aktion)
            sevVKPreis->setUnitText(QStringLiteral("Preisaktion ")
                                    + dreiStellen(aktion->AktionsPreis * (1 + tPosition.SteuerSatz / 100)));
    } catch (const platform::Error &) {
        // No hint.
    }
}

// Looks the code up, lets the user choose when several articles match, and opens the entry with
// the result. The new position is assembled in a local record and assigned to tPosition only when
// complete, so an error while reading the article leaves the previous position untouched.
void frmAuftragDetail::FindArtikel(const QString &suche)
{
    try {
        if (suche.trimmed().isEmpty()) {
            info(QStringLiteral("Sie müssen eine EAN / Artikelnummer eingeben."));
            sevEAN->SetFocus();
            return;
        }
        const ArtikelAbfragen::Abfrage abfrage = ArtikelAbfragen::NachCode(*gConnection, suche, false);
        ado::Recordset artikel;
        // A static cursor is needed here: the code below relies on RecordCount and goes back to
        // the first row with MoveFirst.
        artikel.Open(abfrage.sql, gConnection, ado::adOpenStatic, ado::adLockReadOnly, abfrage.params);
        if (artikel.Eof()) {
            info(QStringLiteral("Der von Ihnen gesuchte Artikel konnte nicht gefunden werden."));
            sevEAN->setText(QString());
            sevEAN->SetFocus();
            return;
        }
        if (artikel.RecordCount() > 1) {
            // gSuche carries the search text in and the chosen EAN out. The flag is cleared first,
            // so a dialog closed without a choice is not mistaken for an earlier success.
            gSuche.bOK = false;
            gSuche.szValue = suche;
            {
                frmKasseSelectArtikel auswahl(frmMDIMain::instance() ? static_cast<QWidget *>(frmMDIMain::instance())
                                                                     : static_cast<QWidget *>(this));
                auswahl.exec();
            }
            bool gefunden = false;
            if (gSuche.bOK) {
                // The chosen EAN is searched in the result already open, ignoring case. The loop
                // stops with the cursor on the match, and all field reads below depend on that.
                // With a single hit the cursor is still on its first row.
                for (artikel.MoveFirst(); !artikel.Eof(); artikel.MoveNext()) {
                    if (text(artikel, "EAN").compare(gSuche.szValue, Qt::CaseInsensitive) == 0) {
                        gefunden = true;
                        break;
                    }
                }
            }
            if (!gefunden) {
                sevEAN->setText(QString());
                sevEAN->SetFocus();
                return;
            }
        }

        // An order that is not taxable forces a rate of 0 on the position, which makes its net and
        // gross prices equal.
        const bool steuerfrei =
            !mdlDezuzorurodu50::GetFieldValue(gAuftragDetail.rsAuftrag->Fields(QStringLiteral("IsSteuerBar"))).toBool();
        const double veMenge = zahl(artikel, "VEMenge");
        // VEMenge divides the purchase price below: an EKPreis of 12 with a VEMenge of 6 is stored
        // as 2. Zero is reported as an error before the entry is opened.
        if (veMenge == 0)
            throw platform::Error(11, QStringLiteral("frmAuftragDetail"), QStringLiteral("Division durch Null"));
        PositionRecord p;
        p.Pos = rsAuftragDetail->RecordCount() + 1;
        p.EAN = text(artikel, "EAN");
        p.WarenGruppe = text(artikel, "WarenGruppe");
        p.Bezeichnung = text(artikel, "Bezeichnung");
        p.LangText = text(artikel, "LangText");
        p.Zusatz1 = text(artikel, "Zusatz1");
        p.Zusatz2 = text(artikel, "Zusatz2");
        p.Zusatz3 = text(artikel, "Zusatz3");
        p.Konto = text(artikel, "Konto");
        p.BasisMenge = zahl(artikel, "Menge");
        p.Einheit = text(artikel, "Einheit");
        p.SteuerSatz = steuerfrei ? 0.0 : zahl(artikel, "SteuerSatz");
        p.EKPreis = zahl(artikel, "EKPreis") / veMenge;
        p.IsLager = flag(artikel, "IsLager");
        p.IsRabatt = flag(artikel, "IsRabatt");
        p.IsSNAngabe = flag(artikel, "IsSNAngabe");
        p.IsNegativBuchung = flag(artikel, "IsNegativBuchung");
        p.IsNew = true;
        double preis = zahl(artikel, "VKPreis1");
        // Price groups 1 and 2 use VKPreis2 and VKPreis3 only if these are above zero. With
        // VKPreis1 at 10 and VKPreis3 at 0, group 2 still gets 10.
        const int gruppe = sevPreisGruppe->listIndex();
        if (gruppe == 1 && zahl(artikel, "VKPreis2") > 0)
            preis = zahl(artikel, "VKPreis2");
        else if (gruppe == 2 && zahl(artikel, "VKPreis3") > 0)
            preis = zahl(artikel, "VKPreis3");
        // For a negative booking only VKPreis carries the sign: a price of 10 gives VKPreis -10
        // and OriginalPreis 10. Accepting and editing a line keep to the same convention.
        p.VKPreis = p.IsNegativBuchung ? -preis : preis;
        p.OriginalPreis = preis;
        // The customer's discount is taken over only if the article allows one; otherwise the
        // position starts at 0.
        p.Rabatt = p.IsRabatt ? feldZahl(sevKundenRabatt) : 0.0;
        tPosition = p;

        ShowPositionEdit(true, true);
        ShowEntryFields();
        // An old hint has to go before ShowPreisAktion runs, or it would remain for an article
        // without a promotion.
        sevVKPreis->setUnitText(QString());
        ShowPreisAktion(p.EAN);
        // The quantity starts at the amount the price refers to, so an unchanged entry charges the
        // price exactly once.
        sevMenge->setValue(ado::Variant(p.BasisMenge));
        sevVKPreis->setValue(ado::Variant(PreisFeld(p.VKPreis)));
        sevMenge->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.FindArtikel"));
    }
}

// Opens the entry for an item without an article record. The position gets fixed codes and the
// account gKontoDiverses, and the full tax rate unless the order is tax-free. A BasisMenge of 1
// makes the price count per piece and satisfies the zero test made on accepting.
void frmAuftragDetail::AddManualArtikel()
{
    try {
        const bool steuerfrei =
            !mdlDezuzorurodu50::GetFieldValue(gAuftragDetail.rsAuftrag->Fields(QStringLiteral("IsSteuerBar"))).toBool();
        PositionRecord p;
        p.Pos = rsAuftragDetail->RecordCount() + 1;
        p.EAN = QStringLiteral("401-Diverses");
        p.WarenGruppe = QStringLiteral("Diverses");
        p.Konto = gKontoDiverses;
        p.BasisMenge = 1;
        p.Menge = 1;
        p.Einheit = QStringLiteral("Stück");
        p.SteuerSatz = steuerfrei ? 0.0 : gFullSteuerSatz;
        p.IsRabatt = true;
        p.Rabatt = feldZahl(sevKundenRabatt);
        tPosition = p;
        ShowPositionEdit(true, true);
        ShowEntryFields();
        sevMenge->setValue(ado::Variant(1.0));
        sevVKPreis->setValue(ado::Variant(0.0));
        // No article supplies a price here, so the field starts at 0 and must be open for typing.
        sevVKPreis->setEnabled(true);
        sevVKPreis->setUnitText(QString());
        sevMenge->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.AddManualArtikel"));
    }
}

// Loads the current line of rsAuftragDetail back into the entry. The price is rebuilt from
// OriginalPreis, not from EinzelPreis, because the latter already contains the discount and the
// credit-note sign, and accepting the line would apply both a second time.
void frmAuftragDetail::EditPosition()
{
    try {
        // An empty set, or a cursor before the first or behind the last row, has no line to edit.
        if (!rsAuftragDetail || rsAuftragDetail->Eof() || rsAuftragDetail->Bof())
            return;
        const ado::Recordset &line = *rsAuftragDetail;
        PositionRecord p;
        p.Pos = wert(line, "Pos").toInt();
        p.EAN = text(line, "EAN");
        p.WarenGruppe = text(line, "WarenGruppe");
        p.Bezeichnung = text(line, "Bezeichnung");
        p.LangText = text(line, "LangText");
        p.Zusatz1 = text(line, "Zusatz1");
        p.Zusatz2 = text(line, "Zusatz2");
        p.Zusatz3 = text(line, "Zusatz3");
        p.SerienNummer = text(line, "SerienNummer");
        p.Konto = text(line, "Konto");
        p.BasisMenge = zahl(line, "BasisMenge");
        p.Menge = zahl(line, "Menge");
        p.Einheit = text(line, "Einheit");
        p.SteuerSatz = zahl(line, "SteuerSatz");
        p.EKPreis = zahl(line, "EKPreis");
        p.IsLager = flag(line, "IsLager");
        p.IsRabatt = flag(line, "IsRabatt");
        p.IsSNAngabe = flag(line, "IsSNAngabe");
        p.IsNegativBuchung = flag(line, "IsNegativBuchung");
        p.Rabatt = zahl(line, "Rabatt");
        p.OriginalPreis = zahl(line, "OriginalPreis");
        p.AktionID = zahl(line, "AktionID");
        tPosition = p;
        // PreisFeld reads the tax rate from tPosition, hence the assignment above. From here until
        // the line is accepted, VKPreis holds the price as displayed, gross in gross mode;
        // accepting reads the field again and converts it to net.
        const double preis = PreisFeld(p.OriginalPreis);
        tPosition.VKPreis = p.IsNegativBuchung ? -preis : preis;
        ShowPositionEdit(false, true);
        ShowEntryFields();
        sevVKPreis->setUnitText(QString());
        sevMenge->setValue(ado::Variant(p.Menge));
        sevVKPreis->setValue(ado::Variant(tPosition.VKPreis));
        ShowPreisAktion(p.EAN);
        sevMenge->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.EditPosition"));
    }
}

// Checks the entry, computes the net price and the line sums, and writes them to a new or the
// current line. The checks come before tPosition is changed, so after a refusal the user can
// correct the field and try again. The order of the price steps matters: convert to net, keep the
// original, deduct the discount, then turn the sign for a credit note.
void frmAuftragDetail::cmdAddArtikel_Click()
{
    const int kind = gAuftragDetail.nBelegTyp;
    const auto refuse = [](const QString &meldung, platform::ui::CaptionEdit *focus) {
        info(meldung);
        focus->SetFocus();
    };
    if (sevBezeichnung->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Sie müssen eine Bezeichnung für diesen Artikel eingeben."), sevBezeichnung);
    // An empty discount field counts as 0 and passes both range checks; 0 and 100 themselves are
    // allowed.
    const ado::Variant rabattWert = sevRabatt->value();
    const double rabattFeld = rabattWert.isNull() ? 0.0 : rabattWert.toDouble();
    if (rabattFeld < 0)
        return refuse(QStringLiteral("Der Rabatt kann nicht negativ berechnet werden."), sevRabatt);
    if (rabattFeld > 100)
        return refuse(QStringLiteral("Der Rabatt kann nicht größer als 100 % sein."), sevRabatt);
    // A serial number identifies one piece, so these document kinds allow it only with a quantity
    // of 1. A missing but required number stops the entry, whereas a quantity that is too high is
    // corrected to 1 and the entry goes on.
    if (kind == 1 || kind == 3 || kind == 5) {
        const bool serie = !sevSerienNummer->text().trimmed().isEmpty();
        const ado::Variant mengeWert = sevMenge->value();
        const bool mehrAlsEins = !mengeWert.isNull() && mengeWert.toDouble() > 1;
        const QString nurEins = QStringLiteral("\n\nEs kann nur 1 Artikel mit einer Seriennummer erfasst werden.");
        if (tPosition.IsSNAngabe) {
            if (!serie)
                return refuse(QStringLiteral("Sie müssen für diesen Artikel eine Seriennummer eingeben."), sevSerienNummer);
            if (mehrAlsEins) {
                info(QStringLiteral("Die Anzahl für diesen Artikel wird auf 1 gesetzt, da die Eingabe der Seriennummer "
                                    "erforderlich ist.")
                     + nurEins);
                sevMenge->setValue(ado::Variant(1.0));
            }
        } else if (serie && mehrAlsEins) {
            info(QStringLiteral("Die Anzahl für diesen Artikel wird auf 1 gesetzt, da eine Seriennummer eingegeben wurde.")
                 + nurEins);
            sevMenge->setValue(ado::Variant(1.0));
        }
    }

    bool hinzugefuegt = false;
    try {
        PositionRecord &p = tPosition;
        // A position of 0 means none was assigned yet; it goes to the end of the list.
        if (p.Pos == 0)
            p.Pos = rsAuftragDetail->RecordCount() + 1;
        // The stored number must be saved before the fields overwrite it, as the comparison below
        // needs both.
        const QString alteSerie = p.SerienNummer;
        p.EAN = sevEAN->text();
        p.Menge = feldZahl(sevMenge);
        p.Einheit = sevEinheit->text();
        p.SteuerSatz = feldZahl(sevSteuerSatz);
        const double preisFeld = feldZahl(sevVKPreis);
        // In gross mode the tax is taken out again: 11.90 at 19 % gives 10. The rate has to be
        // read from its field first, because the user may have changed it.
        p.VKPreis = bruttoModus() ? preisFeld / (1 + p.SteuerSatz / 100) : preisFeld;
        p.Rabatt = rabattFeld;
        p.Bezeichnung = sevBezeichnung->text();
        p.LangText = sevLangText->text();
        p.SerienNummer = sevSerienNummer->text();
        p.Zusatz1 = sevZusatz1->text();
        p.Zusatz2 = sevZusatz2->text();
        p.Zusatz3 = sevZusatz3->text();
        // A line whose serial number changed is tested against sold numbers like a new one.
        if (!p.SerienNummer.isEmpty() && p.SerienNummer != alteSerie)
            p.IsNew = true;
        // BasisMenge is handed to the line sums and is the divisor of the cost in the grid, so a
        // line with zero is not stored.
        if (p.BasisMenge == 0)
            throw platform::Error(11, QStringLiteral("frmAuftragDetail"), QStringLiteral("Division durch Null"));

        // The accepted net price before discount and credit-note sign.
        p.OriginalPreis = p.IsNegativBuchung ? -p.VKPreis : p.VKPreis;
        // Only a positive price is discounted: 10 with 20 % becomes 8. The negative price of a
        // negative booking keeps its full amount, though the percentage is still stored.
        if (p.Rabatt > 0 && p.VKPreis > 0)
            p.VKPreis = p.VKPreis - p.VKPreis / 100 * p.Rabatt;
        // On a credit note every amount changes sign: the 8 from above becomes -8, and a negative
        // booking turns positive. The quantity is left as entered.
        if (kind == 5)
            p.VKPreis = -p.VKPreis;
        // The line stores the cents its printout shows, by the register's rule of line totals,
        // so that the document's head, the sum of its lines, and the register agree.
        const double einzel = p.VKPreis;
        // The sums start from the unrounded unit price. Rounding that price first could shift the
        // total by cents at larger quantities.
        const VyxRegeln::ZeilenSummen summen = VyxRegeln::SummenAusNetto(einzel, p.Menge, p.BasisMenge, p.SteuerSatz);
        const double gesamt = summen.GesamtPreis;
        const double einzelBrutto = einzel * (1 + p.SteuerSatz / 100);
        const double gesamtBrutto = summen.GesamtPreisBrutto;

        ado::Recordset &rs = *rsAuftragDetail;
        // Without AddNew the values go into the current record, so the cursor must still be on the
        // line that EditPosition loaded.
        if (p.bNeu) {
            rs.AddNew();
            hinzugefuegt = true;
        }
        const std::pair<const char *, ado::Variant> werte[] = {
            {"Pos", p.Pos}, {"EAN", p.EAN}, {"WarenGruppe", p.WarenGruppe}, {"Bezeichnung", p.Bezeichnung},
            {"LangText", p.LangText}, {"Zusatz1", p.Zusatz1}, {"Zusatz2", p.Zusatz2}, {"Zusatz3", p.Zusatz3},
            {"SerienNummer", p.SerienNummer}, {"Konto", p.Konto}, {"BasisMenge", p.BasisMenge}, {"Menge", p.Menge},
            {"Einheit", p.Einheit}, {"SteuerSatz", p.SteuerSatz}, {"EKPreis", p.EKPreis}, {"EinzelPreis", einzel},
            {"GesamtPreis", gesamt}, {"EinzelPreisBrutto", einzelBrutto}, {"GesamtPreisBrutto", gesamtBrutto},
            {"IsLager", p.IsLager}, {"IsPreisAktion", p.IsPreisAktion}, {"IsSNAngabe", p.IsSNAngabe},
            {"IsNegativBuchung", p.IsNegativBuchung}, {"IsRabatt", p.IsRabatt}, {"Rabatt", p.Rabatt},
            {"OriginalPreis", p.OriginalPreis}, {"AktionID", qint32(p.AktionID)}};
        for (const auto &[column, v] : werte)
            rs.Fields(QString::fromLatin1(column)).setValue(v);
        // The mark is only ever set here, never cleared, so a line flagged once stays flagged when
        // it is edited again. CheckSNVerkauft picks its lines by this column.
        if (p.IsNew)
            rs.Fields(QStringLiteral("IsNew")).setValue(ado::Variant(true));
        rs.Update();
        p.IsNew = false;
        sevArtikel->Refresh();
        // A new line has to be selected by its position; an edited one is already current.
        if (hinzugefuegt)
            MoveToRow(p.Pos);
        ShowPositionEdit(false, false);
        UpdateGesamtBetrag();
    } catch (const platform::Error &e) {
        // A failure between AddNew or the first setValue and Update leaves the record in edit
        // mode. Cancelling discards the half-written line so that later moves do not try to save
        // it.
        if (rsAuftragDetail && rsAuftragDetail->EditMode() != ado::adEditNone)
            rsAuftragDetail->CancelUpdate();
        tPosition.IsNew = false;
        ShowPositionEdit(false, false);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.cmdAddArtikel_Click"));
    }
}

void frmAuftragDetail::cmdCancelArtikel_Click()
{
    // Nothing has been written to the recordset before a position is accepted, so there is nothing
    // to undo there.
    ShowPositionEdit(false, false);
    tPosition.IsNew = false;
}

// Tells whether every line that needs a serial number has one; other document kinds pass at once.
// The loop returns at the first line without a number and leaves the cursor on it, so the message
// refers to the current line. A database error also counts as not passed.
bool frmAuftragDetail::CheckSNAngabe()
{
    const int kind = gAuftragDetail.nBelegTyp;
    if (kind != 1 && kind != 3 && kind != 5)
        return true;
    try {
        ado::Recordset &rs = *rsAuftragDetail;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (flag(rs, "IsSNAngabe") && text(rs, "SerienNummer").isEmpty()) {
                info(QStringLiteral("Dieser Artikel erfordert die Eingabe einer Seriennummer."));
                return false;
            }
        }
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

// Tests the serial numbers of lines marked IsNew against the recorded ones. Kind 5 is tested by
// CheckSNAngabe but not here. As there, the cursor stays on the refused line, and an error means
// not passed.
bool frmAuftragDetail::CheckSNVerkauft()
{
    const int kind = gAuftragDetail.nBelegTyp;
    if (kind != 1 && kind != 3)
        return true;
    try {
        ado::Recordset &rs = *rsAuftragDetail;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString sn = text(rs, "SerienNummer");
            if (!flag(rs, "IsNew") || sn.isEmpty())
                continue;
            // EAN and serial number are matched together, so the same number on a different
            // article is no conflict. The row with the lowest ID decides.
            const auto rows = gConnection->Execute(
                QStringLiteral("SELECT BelegTyp, BelegNr FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? "
                               "ORDER BY ID;"),
                {ado::Variant(text(rs, "EAN")), ado::Variant(sn)});
            if (rows->Eof())
                continue;
            const qint64 belegNr = mdlDezuzorurodu50::GetFieldValue(rows->Fields(1)).toLongLong();
            // A row without a document number above zero does not count as sold, so the number may
            // be used.
            if (belegNr > 0) {
                info(QStringLiteral("Der Artikel mit diese Seriennummer wurde bereits verkauf\n\n")
                     + mdlDezuzorurodu50::GetBelegTypName(mdlDezuzorurodu50::TextOf(rows->Fields(0).Value()))
                     + QStringLiteral(": ") + QString::number(belegNr)
                     + QStringLiteral("\n\nGeben Sie eine gültige Seriennummer ein."));
                return false;
            }
        }
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

// Makes the line with the given position current by searching from the start, so it does not
// depend on how the recordset is sorted. If the position does not exist, the last line becomes
// current and the result is false.
bool frmAuftragDetail::MoveToRow(qint32 pos)
{
    ado::Recordset &rs = *rsAuftragDetail;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (wert(rs, "Pos").toInt() == pos)
            return true;
    }
    if (rs.RecordCount() > 0)
        rs.MoveLast();
    return false;
}

// Deletes the current line after a confirmation in which No is the default button. The statements
// run on the table directly, so the recordset is queried again before the grid is refreshed.
void frmAuftragDetail::DeletePosition()
{
    try {
        ado::Recordset &rs = *rsAuftragDetail;
        if (rs.Eof() || rs.Bof())
            return;
        if (platform::ui::MsgBox(QStringLiteral("Möchten Sie die ausgewählte Position wirklich löschen?"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                 QStringLiteral("Position löschen..."))
            != platform::ui::vbYes)
            return;
        // The position is read before the delete, as it is needed for the shift and for the new
        // selection afterwards.
        const qint32 pos = wert(rs, "Pos").toInt();
        // The lines after it close the gap, so positions stay 1 to n.
        ado::TransactionGuard transaction(*gOrderConnection);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail WHERE ID=?;"), {rs.Fields(QStringLiteral("ID")).Value()});
        gOrderConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Pos=Pos-1 WHERE Pos>?;"), {ado::Variant(pos)});
        transaction.commit();
        rs.Requery();
        sevArtikel->Refresh();
        // The line that moved up is selected. If the last one of four was deleted, min(4, 3)
        // selects the new last line.
        if (rs.RecordCount() > 0)
            MoveToRow(std::min<qint32>(pos, rs.RecordCount()));
        ShowPositionEdit(false, false);
        UpdateGesamtBetrag();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.FileDelete"));
    }
}

// Swaps the current line with the one richtung places away; -1 moves it up and 1 down. A larger
// step would still exchange just these two lines, without shifting those between.
void frmAuftragDetail::PosMove(int richtung)
{
    try {
        ado::Recordset &rs = *rsAuftragDetail;
        if (rs.Eof() || rs.Bof())
            return;
        const qint32 pos = wert(rs, "Pos").toInt();
        const qint32 ziel = pos + richtung;
        // Moving beyond either end does nothing and shows no message. The test relies on positions
        // running from 1 to the number of lines.
        if (ziel < 1 || ziel > rs.RecordCount())
            return;
        const ado::Variant id = rs.Fields(QStringLiteral("ID")).Value();
        ado::TransactionGuard transaction(*gOrderConnection);
        gOrderConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Pos=? WHERE Pos=?;"),
                                  {ado::Variant(pos), ado::Variant(ziel)});
        gOrderConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Pos=? WHERE ID=?;"), {ado::Variant(ziel), id});
        transaction.commit();
        rs.Requery();
        sevArtikel->Refresh();
        // The requery does not keep the selection, so the moved line is looked up at its new place
        // and can be moved again straight away.
        MoveToRow(ziel);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.PosMove"));
    }
}
