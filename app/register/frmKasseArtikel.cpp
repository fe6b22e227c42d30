// New lines of the sale: the article lookup with its dialogs, the current-article record
// written as a line, press and in-store price codes, miscellaneous articles, promotion prices
// and deposit lines.
#include "frmKasse.h"

#include "KasseGrenzen.h"

#include "frmKasseDiverserArtikel.h"
#include "frmKassePreisAngabe.h"
#include "frmKasseSelectArtikel.h"
#include "frmKasseWiegeWare.h"

#include "articles/ArtikelAbfragen.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <CColor.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PfandZeile.h>
#include <PreisAktion.h>
#include <Recordset.h>

#include <QDate>
#include <QLineEdit>
#include <QSet>
#include <QTime>

#include <cmath>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;
using VyxRegeln::Divide;

// The sale's customer is not liable to VAT, and the register sells to such customers net: his
// article lines and their deposit lines go without VAT.
bool kundeSteuerFrei()
{
    return gEnabledTaxFreeAtKasse && !gKasseKunde.IsSteuerBar;
}

QString textOf(const ado::Recordset &row, const char *column)
{
    return mdlDezuzorurodu50::TextOf(GetFieldValue(row.Fields(QString::fromLatin1(column))));
}

double numberOf(const ado::Recordset &row, const char *column)
{
    return GetFieldValue(row.Fields(QString::fromLatin1(column))).toDouble();
}

bool flagOf(const ado::Recordset &row, const char *column)
{
    return GetFieldValue(row.Fields(QString::fromLatin1(column))).toBool();
}

// The line totals of gKasseArtikel from its quantity and net unit price: the net total is
// Menge / BasisMenge times the unit price. A return (a quantity below 0) has its unit price
// negated already, so its total takes the unit price's sign, never the product's. That holds
// for an article booked negatively too: its unit price is negated once for the article and once
// for the return, so empties entered with a negative multiplier charge what the same empties
// entered before credited, and the two lines cancel. Whether the line is a return is the
// quantity's to say, not the price's: an article whose own price is below 0 totals below 0 when
// sold. Gross values carry the VAT. Both totals are stored to the cent (SummenAusNetto), the
// gross one computed from the unrounded net total; the unit prices stay unrounded.
void setLineTotals()
{
    KasseArtikelRecord &a = gKasseArtikel;
    const double menge = std::abs(a.Menge);
    const VyxRegeln::ZeilenSummen summen = VyxRegeln::SummenAusNetto(a.EinzelPreis, menge, a.BasisMenge, a.SteuerSatz);
    a.EinzelPreisBrutto = (1 + a.SteuerSatz / 100) * a.EinzelPreis;
    a.GesamtPreisBrutto = summen.GesamtPreisBrutto;
    a.GesamtPreis = summen.GesamtPreis;
}

// The texts of a line that no article row fills.
void clearTexts()
{
    KasseArtikelRecord &a = gKasseArtikel;
    a.LangText.clear();
    a.Zusatz1.clear();
    a.Zusatz2.clear();
    a.Zusatz3.clear();
    a.FileName.clear();
    a.SerienNummer.clear();
}

// The gross price held by a code: whole units and hundredths joined with the decimal comma.
Currency priceOf(const QString &code, int unitsFrom, int unitsLength)
{
    const std::optional<Currency> price =
        GermanFormat::CCur(code.mid(unitsFrom, unitsLength) + QLatin1Char(',') + code.mid(unitsFrom + unitsLength, 2));
    if (!price)
        throw platform::Error(13, QStringLiteral("frmKasse"), QStringLiteral("Typen unverträglich"));
    return *price;
}

} // namespace

// ---- Article lookup ---------------------------------------------------------------------------

QString frmKasse::GetArtikelReference(const QString &code)
{
    try {
        const auto row = gConnection->Execute(QStringLiteral("SELECT DestEAN FROM tbArtikelReference WHERE EAN = ?;"),
                                              {code});
        if (!row || row->Eof())
            return QString();
        return textOf(*row, "DestEAN");
    } catch (const std::exception &) {
        return QString();
    }
}

bool frmKasse::LoadArtikel(const QString &code)
{
    try {
        // Finding the article; on SQL Server a code without an article follows its references,
        // and a chain that comes back to a code already tried ends.
        QString current = code;
        QSet<QString> tried;
        for (;;) {
            if (tmpArtikel->State() != ado::adStateClosed)
                tmpArtikel->Close();
            const ArtikelAbfragen::Abfrage abfrage = ArtikelAbfragen::NachCode(*gConnection, current, false);
            tmpArtikel->Open(abfrage.sql, abfrage.params);
            if (!tmpArtikel->Eof())
                break;
            if (!gSQLServerActive)
                return false;
            tried.insert(current.toUpper());
            const QString reference = GetArtikelReference(current).trimmed();
            if (reference.isEmpty() || tried.contains(reference.toUpper()))
                return false;
            current = reference;
        }

        QString lineCode;
        if (tmpArtikel->RecordCount() == 1) {
            lineCode = textOf(*tmpArtikel, "EAN");
        } else {
            gSuche.bOK = false;
            gSuche.szValue = current;
            frmKasseSelectArtikel(&m_main).exec();
            if (!gSuche.bOK)
                return false;
            bool found = false;
            for (tmpArtikel->MoveFirst(); !tmpArtikel->Eof(); tmpArtikel->MoveNext()) {
                if (textOf(*tmpArtikel, "EAN").toUpper() == gSuche.szValue.toUpper()) {
                    found = true;
                    break;
                }
            }
            if (!found)
                return false;
            lineCode = gSuche.szValue;
        }
        m_txtInput->setText(lineCode);

        // Filling the line.
        const ado::Recordset &row = *tmpArtikel;
        KasseArtikelRecord &a = gKasseArtikel;
        a.IsPreisAktion = false;
        a.AktionID = 0;
        a.EAN = lineCode;
        a.WarenGruppe = textOf(row, "WarenGruppe");
        a.Bezeichnung = textOf(row, "Bezeichnung");
        a.LangText = textOf(row, "LangText");
        a.Zusatz1 = textOf(row, "Zusatz1");
        a.Zusatz2 = textOf(row, "Zusatz2");
        a.Zusatz3 = textOf(row, "Zusatz3");
        a.FileName = textOf(row, "FileName");
        a.SerienNummer.clear();
        a.Konto = textOf(row, "Konto");
        a.Einheit = textOf(row, "Einheit");
        a.BasisMenge = numberOf(row, "Menge");
        a.SteuerSatz = numberOf(row, "SteuerSatz");
        // The purchase price per base quantity; an article whose VEMenge or Menge is 0 cannot
        // be sold here.
        a.EKPreis = Divide(numberOf(row, "EKPreis"), Divide(numberOf(row, "VEMenge"), numberOf(row, "Menge")));
        a.IsLager = flagOf(row, "IsLager");
        a.IsNegativBuchung = flagOf(row, "IsNegativBuchung");
        a.IsRabatt = flagOf(row, "IsRabatt");
        a.IsSNAngabe = flagOf(row, "IsSNAngabe");
        a.IsPreisAngabe = flagOf(row, "IsPreisAngabe");

        // The price of the customer's price group; an empty second or third price sells at the
        // first.
        const double vk1 = numberOf(row, "VKPreis1");
        switch (gKasseKunde.PreisGruppe) {
        case 2: {
            const double vk2 = numberOf(row, "VKPreis2");
            a.VKPreis = vk2 > 0 ? vk2 : vk1;
            break;
        }
        case 3: {
            const double vk3 = numberOf(row, "VKPreis3");
            a.VKPreis = vk3 > 0 ? vk3 : vk1;
            break;
        }
        default:
            a.VKPreis = vk1;
            break;
        }
        const double faktor = 1 + a.SteuerSatz / 100;
        const auto cancelled = [this] {
            m_txtInput->setText(QString());
            m_txtMal->setText(QString());
            FocusInput();
            return false;
        };
        if (a.IsPreisAngabe) {
            gKassePreisAngabe.bOK = false;
            gKassePreisAngabe.Preis =
                Currency::fromDouble(mdlDezuzorurodu50::RoundValue(faktor * a.VKPreis, 2), RoundingMode::HalfEven);
            frmKassePreisAngabe(*this, &m_main).exec();
            if (!gKassePreisAngabe.bOK)
                return cancelled();
            a.VKPreis = Divide(gKassePreisAngabe.Preis.toDouble(), faktor);
        }
        if (a.IsNegativBuchung)
            a.VKPreis = -a.VKPreis;

        a.Menge = multiplier().value_or(a.BasisMenge);
        if (flagOf(row, "IsWiegeWare")) {
            gWiegeWare.bOK = false;
            gWiegeWare.Einheit = a.Einheit;
            gWiegeWare.Menge = a.Menge;
            frmKasseWiegeWare(&m_main).exec();
            if (!gWiegeWare.bOK)
                return cancelled();
            a.Menge = gWiegeWare.Menge;
        }
        // One serial number is one item; a return takes it back as -1.
        if (a.IsSNAngabe)
            a.Menge = a.Menge < 0 ? -1 : 1;
        if (a.Menge < 0)
            a.VKPreis = -a.VKPreis;

        a.OriginalPreis = a.VKPreis;
        GetPreisAktion(a.EAN);
        // The customer's discount is recorded only on a line that gets it: receipts, the
        // journal and the exports read Rabatt as the discount given.
        a.Rabatt = 0;
        if (gKasseKunde.Rabatt > 0 && a.VKPreis > 0 && a.IsRabatt && !a.IsPreisAktion) {
            a.Rabatt = gKasseKunde.Rabatt;
            a.VKPreis = a.VKPreis - a.VKPreis / 100 * a.Rabatt;
        }
        a.EinzelPreis = a.VKPreis;
        setLineTotals();
        if (a.EinzelPreis < 0)
            a.EKPreis = -a.EKPreis;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void frmKasse::GetPreisAktion(const QString &EAN)
{
    try {
        KasseArtikelRecord &a = gKasseArtikel;
        const std::optional<VyxRegeln::PreisAktionTreffer> aktion = VyxRegeln::FindPreisAktion(*gConnection, EAN);
        if (!aktion) {
            a.IsPreisAktion = false;
            a.AktionID = 0;
            return;
        }
        a.IsPreisAktion = true;
        a.AktionID = aktion->ID;
        // Only the amount changes: the promotion price takes the signs the regular price took
        // (an article booked negatively, a return, the two cancelling).
        double preis = aktion->AktionsPreis;
        if (a.IsNegativBuchung)
            preis = -preis;
        if (a.Menge < 0)
            preis = -preis;
        a.VKPreis = preis;
    } catch (const std::exception &) {
        // The article sells at its regular price.
    }
}

// ---- Writing a line ---------------------------------------------------------------------------

bool frmKasse::AddBestellung()
{
    if (!zeileSchreiben())
        return false;
    neueZeilenZeigen(aktuellesBrutto());
    return true;
}

bool frmKasse::zeileSchreiben()
{
    const KasseArtikelRecord &a = gKasseArtikel;
    // A customer not liable to VAT pays the net values (subtotal lines keep theirs).
    const bool steuerFrei = kundeSteuerFrei() && a.EAN != QLatin1String("ZWS");
    // A line the sale cannot hold is refused before it is written; a subtotal only repeats
    // what the lines hold.
    if (a.EAN != QLatin1String("ZWS")) {
        if (const std::optional<QString> zuGross =
                KasseGrenzen::ZeileImVerkaufAbgelehnt(*gOrderConnection, a.Menge,
                                                      steuerFrei ? a.GesamtPreis : a.GesamtPreisBrutto, std::nullopt)) {
            ArtikelNotFound(*zuGross);
            return false;
        }
    }
    try {
        const HoldRowChange hold(m_holdRowChange);
        ado::Recordset &rs = *RS_Bestellung;
        rs.AddNew();
        const auto set = [&rs](const char *column, const ado::Variant &value) {
            rs.Fields(QString::fromLatin1(column)).setValue(value);
        };
        set("Datum", QDate::currentDate());
        set("Zeit", QTime::currentTime());
        set("KundenNr", gKasseKunde.KundenNr);
        set("EAN", a.EAN);
        set("WarenGruppe", a.WarenGruppe);
        set("Bezeichnung", a.Bezeichnung);
        set("LangText", a.LangText);
        set("Zusatz1", a.Zusatz1);
        set("Zusatz2", a.Zusatz2);
        set("Zusatz3", a.Zusatz3);
        set("SerienNummer", a.SerienNummer);
        set("FileName", a.FileName);
        set("Konto", a.Konto);
        set("BasisMenge", a.BasisMenge);
        set("Menge", a.Menge);
        set("Einheit", a.Einheit);
        set("EKPreis", a.EKPreis);
        set("SteuerSatz", steuerFrei ? 0.0 : a.SteuerSatz);
        set("EinzelPreis", a.EinzelPreis);
        set("EinzelPreisBrutto", steuerFrei ? a.EinzelPreis : a.EinzelPreisBrutto);
        set("GesamtPreis", a.GesamtPreis);
        set("GesamtPreisBrutto", steuerFrei ? a.GesamtPreis : a.GesamtPreisBrutto);
        set("IsLager", a.IsLager);
        set("IsPreisAktion", a.IsPreisAktion);
        set("IsRabatt", a.IsRabatt);
        set("IsNegativBuchung", a.IsNegativBuchung);
        set("IsSNAngabe", a.IsSNAngabe);
        set("Rabatt", a.Rabatt);
        set("OriginalPreis", a.OriginalPreis);
        set("AktionID", a.AktionID);
        // The recordset takes the line in as the table holds it, and the grid with it: the
        // sale is not read again for one line.
        rs.Update();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddBestellung"));
        PassOver([this] {
            if (RS_Bestellung->EditMode() != ado::adEditNone)
                RS_Bestellung->CancelUpdate();
        });
        return false;
    }
    return true;
}

double frmKasse::aktuellesBrutto() const
{
    double brutto = 0;
    PassOver([&] {
        const ado::Variant value = RS_Bestellung->Fields(QStringLiteral("GesamtPreisBrutto")).Value();
        brutto = value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
    });
    return brutto;
}

void frmKasse::neueZeilenZeigen(double artikelBrutto)
{
    const KasseArtikelRecord &a = gKasseArtikel;
    try {
        {
            const HoldRowChange hold(m_holdRowChange);
            ShowGesamtSumme();
            m_sevBestellung->MoveLast();
            // The new line formatted on screen before the displays show it.
            m_sevBestellung->PrepareVisibleRows();
        }
        // The article on the customer display, where the grid's row changes do not write it; then
        // the sale's last line (the article's, or its deposit's) on the screen's lines, with the
        // new total.
        if (gDisabledRefreshDisplay) {
            DisplayTextOut(a.Bezeichnung, 0, GermanFormat::Format(artikelBrutto, u"Currency"), 1,
                           QStringLiteral("Gesamt: ") + GermanFormat::Format(gesamtSumme(), u"Currency"), 1, true);
        }
        showCurrentLine();
        if (CanPrintTicket() && a.WarenGruppe.toUpper() == gAutoDruckWarenGruppe.toUpper()) {
            const int answer = platform::ui::MsgBox(
                QStringLiteral("Möchten Sie jetzt für diese Buchung die Tickets drucken?"),
                platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Ticketdruck"));
            if (answer == platform::ui::vbYes)
                PrintTicket();
        }
    } catch (const platform::Error &e) {
        // The line is saved; what failed is its display.
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddBestellung"));
    }
}

// ---- Press and in-store price codes -----------------------------------------------------------

bool frmKasse::LoadPresseArtikel(const QString &code)
{
    try {
        if (code.size() != 13)
            return false;
        const QString head = code.left(3);
        const QString full = QString::number(gPresseFullSteuer);
        const QString half = QString::number(gPresseHalfSteuer);
        double satz = 0;
        if (head == gPresseCode + full)
            satz = gFullSteuerSatz;
        else if (head == gPresseCode + half)
            satz = gHalfSteuerSatz;
        else if (head == gPresseCodeExt + half)
            satz = gHalfSteuerSatz;
        else if (head == gPresseCodeExt + full)
            satz = gFullSteuerSatz;
        else
            return false;

        KasseArtikelRecord &a = gKasseArtikel;
        a.EAN = code;
        a.WarenGruppe = QStringLiteral("Zeitung / Zeitschriften");
        a.Bezeichnung = QStringLiteral("Zeitung");
        clearTexts();
        a.Konto = gKontoPresse;
        a.Einheit = QStringLiteral("Stück");
        a.BasisMenge = 1;
        a.SteuerSatz = satz;
        a.EKPreis = 0;
        a.IsLager = false;
        a.IsNegativBuchung = false;
        a.IsPreisAngabe = false;
        a.IsRabatt = false;
        a.IsSNAngabe = false;
        a.IsPreisAktion = false;
        a.AktionID = 0;
        a.Menge = multiplier().value_or(a.BasisMenge);
        const Currency brutto = priceOf(code, 8, 2);
        a.VKPreis = Divide(brutto.toDouble(), 1 + satz / 100);
        if (a.Menge < 0)
            a.VKPreis = -a.VKPreis;
        a.OriginalPreis = a.VKPreis;
        a.Rabatt = 0;
        a.EinzelPreis = a.VKPreis;
        setLineTotals();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool frmKasse::LoadPreisCodeArtikel(const QString &code)
{
    try {
        if (code.size() != 13)
            return false;
        // The in-store article whose prefix (its EAN without "@@") begins the code: the longest
        // prefix, then the lowest EAN.
        const ArtikelAbfragen::Abfrage abfrage = ArtikelAbfragen::PreisCodeArtikel(*gConnection);
        const auto rows = gConnection->Execute(abfrage.sql, abfrage.params);
        long best = -1;
        qsizetype bestLength = -1;
        for (long i = 0; rows && !rows->Eof(); rows->MoveNext(), ++i) {
            QString prefix = textOf(*rows, "EAN");
            prefix.remove(QStringLiteral("@@"));
            if (code.startsWith(prefix) && prefix.size() > bestLength) {
                best = i;
                bestLength = prefix.size();
            }
        }
        if (best < 0)
            return false;
        rows->MoveFirst();
        rows->Move(best);
        const ado::Recordset &row = *rows;

        const Currency brutto = priceOf(code, 7, 3);
        KasseArtikelRecord &a = gKasseArtikel;
        a.EAN = code;
        a.WarenGruppe = textOf(row, "WarenGruppe");
        a.Bezeichnung = textOf(row, "Bezeichnung");
        a.LangText = textOf(row, "LangText");
        a.Zusatz1 = textOf(row, "Zusatz1");
        a.Zusatz2 = textOf(row, "Zusatz2");
        a.Zusatz3 = textOf(row, "Zusatz3");
        a.FileName = textOf(row, "FileName");
        a.SerienNummer.clear();
        a.Konto = textOf(row, "Konto");
        a.Einheit = textOf(row, "Einheit");
        a.BasisMenge = 1;
        a.SteuerSatz = numberOf(row, "SteuerSatz");
        a.EKPreis = Divide(numberOf(row, "EKPreis"), numberOf(row, "VEMenge"));
        a.IsLager = flagOf(row, "IsLager");
        a.IsNegativBuchung = flagOf(row, "IsNegativBuchung");
        a.IsPreisAngabe = flagOf(row, "IsPreisAngabe");
        a.IsRabatt = flagOf(row, "IsRabatt");
        a.IsSNAngabe = false;
        a.IsPreisAktion = false;
        a.AktionID = 0;
        a.Menge = multiplier().value_or(a.BasisMenge);
        a.VKPreis = Divide(brutto.toDouble(), 1 + a.SteuerSatz / 100);
        if (a.Menge < 0)
            a.VKPreis = -a.VKPreis;
        if (a.IsNegativBuchung)
            a.VKPreis = -a.VKPreis;
        a.OriginalPreis = a.VKPreis;
        a.Rabatt = 0;
        a.EinzelPreis = a.VKPreis;
        setLineTotals();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// ---- Miscellaneous article and deposit line ----------------------------------------------------

bool frmKasse::LoadDiverserArtikel(const QString &text)
{
    try {
        if (!GermanFormat::IsNumeric(text) || !text.contains(QLatin1Char(',')))
            return false;
        const std::optional<Currency> betrag = GermanFormat::CCur(text);
        if (!betrag || !(*betrag > Currency()))
            return false;
        gKasseDiverserArtikel.bOK = false;
        gKasseDiverserArtikel.Bezeichnung = QStringLiteral("Diverser Artikel");
        gKasseDiverserArtikel.LangText.clear();
        gKasseDiverserArtikel.Betrag = *betrag;
        gKasseDiverserArtikel.SteuerSatz = gColor ? gColor->FullSteuerSatz() : gFullSteuerSatz;
        frmKasseDiverserArtikel(&m_main).exec();
        if (!gKasseDiverserArtikel.bOK)
            return false;

        KasseArtikelRecord &a = gKasseArtikel;
        a.EAN = QStringLiteral("401-Diverses");
        a.WarenGruppe = QStringLiteral("Diverses");
        clearTexts();
        a.Bezeichnung = gKasseDiverserArtikel.Bezeichnung;
        a.LangText = gKasseDiverserArtikel.LangText;
        a.Konto = gKontoDiverses;
        a.Einheit = QStringLiteral("Stück");
        a.BasisMenge = 1;
        a.SteuerSatz = gKasseDiverserArtikel.SteuerSatz;
        a.EKPreis = 0;
        a.IsLager = false;
        a.IsNegativBuchung = false;
        a.IsPreisAngabe = false;
        a.IsRabatt = false;
        a.IsSNAngabe = false;
        a.IsPreisAktion = false;
        a.AktionID = 0;
        a.Menge = multiplier().value_or(a.BasisMenge);
        a.VKPreis = Divide(gKasseDiverserArtikel.Betrag.toDouble(), 1 + a.SteuerSatz / 100);
        if (a.Menge < 0)
            a.VKPreis = -a.VKPreis;
        a.OriginalPreis = a.VKPreis;
        a.Rabatt = 0;
        a.EinzelPreis = a.VKPreis;
        setLineTotals();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void frmKasse::AddPfand(const QString &code)
{
    const double brutto = aktuellesBrutto();
    pfandZeileSchreiben(code);
    neueZeilenZeigen(brutto);
}

bool frmKasse::pfandZeileSchreiben(const QString &code)
{
    try {
        const KasseArtikelRecord &a = gKasseArtikel;
        const std::optional<VyxRegeln::PfandZeile> pfand =
            VyxRegeln::FindPfandZeile(*gConnection, code, a.Menge, a.BasisMenge, a.Einheit, kundeSteuerFrei());
        if (!pfand)
            return false;
        const HoldRowChange hold(m_holdRowChange);
        ado::Recordset &rs = *RS_Bestellung;
        rs.AddNew();
        // The sale's customer, as on every line: a sale restored from its lines keeps it.
        for (const auto &[column, value] : pfand->Spalten(gKasseKunde.KundenNr))
            rs.Fields(column).setValue(value);
        // The recordset takes the line in as the table holds it, and the grid with it, as for
        // the article's line: the sale is not read again.
        rs.Update();
        return true;
    } catch (const std::exception &) {
        PassOver([this] {
            if (RS_Bestellung->EditMode() != ado::adEditNone)
                RS_Bestellung->CancelUpdate();
        });
        return false;
    }
}
