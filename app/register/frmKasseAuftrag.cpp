// Handing a sale over to order management: the open sale becomes an invoice, offer, delivery
// note, customer order or credit note of the register's customer and opens in the order editor.
#include "frmKasse.h"

#include "KasseAuftragDienste.h"
#include "RueckgabeMenge.h"

#include "common/Auftraege.h"
#include "common/BelegNummern.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/GutscheinCode.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDate>
#include <QTime>

namespace {

// The kinds 1 to 5 by their names in messages, and the captions of their direct functions.
const char *const KindNames[] = {"", "Rechnung", "Angebot", "Lieferschein", "Kundenbestellung", "Gutschrift"};
// Indexed directly by nKind, with an empty entry at 0 so that kind 1 lands on "Rechnung". The
// texts differ from KindNames only for kind 4, so the two arrays must keep the same length and
// order.
const char *const KindCaptions[] = {"", "Rechnung", "Angebot", "Lieferschein", "Kunden Bestellung", "Gutschrift"};

const QString NichtErstellt = QStringLiteral("Auftrag konnte nicht erstellt werden.");

// The columns copied from a sale line as they stand.
const char *const CopiedColumns[] = {"EAN",           "WarenGruppe", "Bezeichnung", "LangText",     "Zusatz1",
                                     "Zusatz2",       "Zusatz3",     "SerienNummer", "Konto",       "Menge",
                                     "Einheit",       "EKPreis",     "IsLager",     "IsPreisAktion", "IsRabatt",
                                     "IsSNAngabe",    "IsNegativBuchung", "Rabatt", "OriginalPreis", "AktionID"};

// Hands out the raw value, Null included, so the copy loop in AddBuchungToAuftrag carries a Null
// of the sale line over as Null. Code that calculates takes number() instead.
ado::Variant value(const ado::Recordset &rs, const char *column)
{
    return rs.Fields(QString::fromLatin1(column)).Value();
}

double number(const ado::Recordset &rs, const char *column)
{
    const ado::Variant v = value(rs, column);
    // Null and Empty both count as 0, so a sale line without a tax rate is handed over at 0
    // percent.
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

void setText(ado::Recordset &rs, const char *column, const QString &text)
{
    // Only fills the record being edited; the text reaches the table with the caller's Update().
    rs.Fields(QString::fromLatin1(column)).setValue(ado::Variant(text));
}

} // namespace

void frmKasse::setAuftragDienste(std::shared_ptr<KasseAuftragDienste> dienste)
{
    // Until a service object has been set, AuftragHandling refuses every kind with the caption of
    // its function.
    m_auftragDienste = std::move(dienste);
}

bool frmKasse::IsGutscheinInBestellung()
{
    try {
        // A voucher line in any letter case, as the posting reads it.
        const auto rs = gOrderConnection->Execute(QStringLiteral("SELECT EAN FROM tbBestellung;"));
        // An empty sale leaves the loop at once and gives false. One voucher is enough to stop the
        // search, wherever it stands in the sale.
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            if (GutscheinCode::IstGutschein(rs->Fields(0).Value().toString()))
                return true;
        }
        return false;
    } catch (const platform::Error &) {
        return false;
    }
}

// Runs the checks first, each ending with its own message and an untouched sale. The document then
// comes from AddBuchungToAuftrag, or from the services' own assistant when the company works in
// net prices. Only a BuchungID other than 0 leads on to emptying the sale and to the print dialog.
void frmKasse::AuftragHandling(int nKind)
{
    // The range check must stay ahead of every use of KindNames and KindCaptions, which have
    // entries for 0 to 5 only.
    if (nKind < 1 || nKind > 5)
        return;
    // Without the order editor and the customer search the hand-over is not offered yet.
    if (!m_auftragDienste) {
        Refuse(QString::fromUtf8(KindCaptions[nKind]));
        return;
    }
    try {
        SetRechteTempUser();
        if (IsGutscheinInBestellung()) {
            ArtikelNotFound(QStringLiteral("Auftrag mit Gutscheinen nicht möglich."));
            return;
        }
        // A document's lines keep no link to the receipt a return takes back from: handed
        // over, the return would no longer count against that receipt's line.
        if (RueckgabeMenge::ImVerkauf()) {
            ArtikelNotFound(QStringLiteral("Auftrag mit Warenrückgaben nicht möglich."));
            return;
        }
        // Compares the total on display, not the table. Lines of 10.00 and -10.00 add up to zero
        // and are refused, and so is an empty sale, whose total is shown as zero. A credit note
        // needs a positive sale too, because AddBuchungToAuftrag turns the sign itself.
        if (gesamtSumme() <= Currency()) {
            ArtikelNotFound(QStringLiteral("Auftrag mit Negativ- oder Nullbuchung nicht möglich."));
            return;
        }
        // A user who holds the right passes without a prompt; the temporary grant is requested
        // only when the right is missing.
        if (!gRechte[Rechte::Auftrag]
            && !RequestRechteTemp(QStringLiteral("Auftrag"), QStringLiteral("Auftragsverwaltung..."), &m_main))
            return;

        // Read again so that a price setting changed since the last load decides the path below.
        gFirmenDaten->Requery();
        const ado::Variant brutto = gFirmenDaten->Fields(QStringLiteral("VKBrutto")).Value();
        qint32 buchungID = 0;
        // Only a stored 0 means net prices. A Null setting counts as gross and takes the ordinary
        // hand-over.
        if (!brutto.isNull() && brutto.toDouble() == 0) {
            const QString frage =
                QStringLiteral("Auftragsbearbeitung in Netto - Ihre Firmeneinstellungen lassen eine Übergabe der Buchung als ")
                + QString::fromUtf8(KindNames[nKind]) + QStringLiteral(" nicht zu.\n\n")
                + QStringLiteral("Sie können mit Hilfe des Auftragsassistent ein neuen Auftrag erstellen. Dabei gehen alle "
                                 "bisher erfassten Artikel verloren und müssen neu erfasst werden.\n\n")
                + QStringLiteral("Möchten Sie den Assisten zur Auftragserfassung jetzt starten?");
            if (platform::ui::MsgBox(frage, platform::ui::vbYesNo | platform::ui::vbQuestion,
                                     QStringLiteral("Auftragsbearbeitung"))
                != platform::ui::vbYes)
                return;
            // The assistant receives the kind and the customer number but none of the lines, which
            // is why the question announces that the recorded articles are lost. The sale is
            // deleted below only if this returns a document.
            buchungID = m_auftragDienste->AddNewAuftrag(nKind, gKasseKunde.KundenNr);
            if (buchungID == 0) {
                m_sevBestellung->MoveFirst();
                return;
            }
        } else {
            buchungID = AddBuchungToAuftrag(nKind);
            if (buchungID == 0) {
                ArtikelNotFound(NichtErstellt);
                m_sevBestellung->MoveFirst();
                return;
            }
        }

        // The document is stored: the sale (Order.mdb) is emptied after it.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        // Reloading the emptied sale also sets the display back to its idle texts, returns to
        // customer 0 and reloads the journal (see loadBestellungen).
        LoadBestellungen();

        ado::Recordset head;
        // Both paths deliver only the number, so the head is read afresh here, as it stands after
        // the editor or the assistant.
        head.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID = ?"), gConnection, ado::adOpenStatic,
                  ado::adLockReadOnly, {ado::Variant(buchungID)});
        int ausgabe = 0;
        // The dialog fills ausgabe, which PrintAuftrag then needs. A head that is not found skips
        // the dialog, and like a declined dialog it ends with the plain message that the order was
        // handed over.
        if (!head.Eof() && m_auftragDienste->AuftragPrintDialog(ausgabe))
            m_auftragDienste->PrintAuftrag(ausgabe, head);
        else
            ArtikelNotFound(QStringLiteral("Ihr Auftrag wurde an die Auftragsverwaltung übergeben."));
        RefreshJornal();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AuftragHandling"));
    }
}

// Returns the BuchungID of the stored document, or 0 when nothing is to be handed over: a failed
// check, a cancelled search, an error or an unfinished editor. The caller empties the sale on any
// other value, so 0 must be returned wherever the document does not remain.
qint32 frmKasse::AddBuchungToAuftrag(int nKind)
{
    // Remembered so that a customer picked below can be taken back. Customer 0 stands for a sale
    // without a chosen customer, and only then is the search offered.
    qint32 kundeVorher = gKasseKunde.KundenNr;
    bool kundeGewechselt = false;
    try {
        if (BestellungCount() == 0) {
            ArtikelNotFound(QStringLiteral("Keine aktuellen Bestelldaten vorhanden."));
            FocusInput();
            return 0;
        }
        if (mdlDezuzorurodu50::IsKundeGesperrt(kundeVorher)) {
            ArtikelNotFound(QStringLiteral("Aktion nicht möglich - Kunde gesperrt"));
            return 0;
        }
        // Asked ahead of the customer search, so nobody picks a customer for a kind that gets no
        // number. The result is dropped; the number that counts is read inside the transaction.
        if (mdlDezuzorurodu50::GetNewBelegNr(nKind, false) == 0)
            return 0;

        if (kundeVorher == 0) {
            QString key;
            if (!m_auftragDienste->KundenSearch(key))
                return 0;
            // The key must have exactly two parts, and the second is the customer number:
            // "Meier|1042" gives 1042. A key with no bar, with two bars or with a second part that
            // is not a number ends the hand-over.
            const QStringList parts = key.split(QLatin1Char('|'));
            if (parts.size() != 2 || !GermanFormat::IsNumeric(parts[1].trimmed()))
                return 0;
            const qint32 kundenNr = parts[1].trimmed().toInt();
            // A blocked or unknown customer would leave the standard customer's data under
            // the picked number.
            if (mdlDezuzorurodu50::IsKundeGesperrt(kundenNr)) {
                ArtikelNotFound(QStringLiteral("Aktion nicht möglich - Kunde gesperrt"));
                return 0;
            }
            // The head below is filled from gKasseKunde, so the switch has to come before it. The
            // flag is set only afterwards, which is why the returns above need no way back.
            FindKunde(kundenNr);
            kundeGewechselt = true;
        }

        // Declared outside the transaction's block because the editor goes on working with this
        // same recordset after the commit.
        auto head = std::make_shared<ado::Recordset>();
        {
            // Number, head and lines in one transaction: the number is read under the
            // transaction's lock, so two stations never share one.
            ado::TransactionGuard transaction(*gConnection);
            const qint32 belegNr = mdlDezuzorurodu50::GetNewBelegNr(nKind, false);
            // Thrown rather than returned, so that the handler below puts the previous customer
            // back and the guard is left without a commit.
            if (belegNr == 0)
                throw platform::Error(5, QStringLiteral("frmKasse"), QStringLiteral("Keine Belegnummer."));
            // Date and time are taken once, so the head and all its lines carry the same stamp.
            const QDate heute = QDate::currentDate();
            const QTime jetzt = QTime::currentTime();
            // Opened only to add a row through AddNew; 0 is the value this code uses for "no
            // document".
            head->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID = 0"), gConnection, ado::adOpenStatic,
                       ado::adLockOptimistic);
            head->AddNew();
            const KasseKundeRecord &k = gKasseKunde;
            head->Fields(QStringLiteral("BelegNr")).setValue(ado::Variant(belegNr));
            setText(*head, "BelegTyp", mdlDezuzorurodu50::GetBelegTypCode(nKind));
            head->Fields(QStringLiteral("Datum")).setValue(ado::Variant(heute));
            head->Fields(QStringLiteral("LieferDatum")).setValue(ado::Variant(heute));
            head->Fields(QStringLiteral("Zeit")).setValue(ado::Variant(jetzt));
            head->Fields(QStringLiteral("PersonalNr")).setValue(gUser->Fields(QStringLiteral("PersonalNr")).Value());
            head->Fields(QStringLiteral("PersonalName")).setValue(gUser->Fields(QStringLiteral("LoginName")).Value());
            setText(*head, "Maschine", gSystem ? gSystem->ComputerName() : QString());
            head->Fields(QStringLiteral("KundenNr")).setValue(ado::Variant(k.KundenNr));
            // Address, bank and payment data are written into the head itself, next to the
            // customer number. Each pair is a column of tbBuchung and its text.
            const std::pair<const char *, QString> texte[] = {
                {"Anrede", k.Anrede},   {"Name", k.Name},     {"Vorname", k.Vorname},
                {"Firma", k.Firma},     {"Zusatz", k.Zusatz}, {"AnsprechPartner", k.AnsprechPartner},
                {"Strasse", k.Strasse}, {"PLZ", k.PLZ},       {"Ort", k.Ort},
                {"Land", k.Land},       {"EMail", k.EMail},   {"BankName", k.BankName},
                {"BLZ", k.BLZ},         {"KontoNr", k.KontoNr}, {"IBAN", k.IBAN},
                {"BIC", k.BIC},         {"UstID", k.UstID},   {"ZahlArt", k.ZahlArt}};
            for (const auto &[column, text] : texte)
                setText(*head, column, text);
            head->Fields(QStringLiteral("KundenRabatt")).setValue(ado::Variant(k.Rabatt));
            head->Fields(QStringLiteral("ZahlungsZiel")).setValue(ado::Variant(k.ZahlZiel));
            head->Fields(QStringLiteral("IsSteuerBar")).setValue(ado::Variant(k.IsSteuerBar));
            head->Fields(QStringLiteral("PreisGruppe")).setValue(ado::Variant(qint32(k.PreisGruppe)));
            // The due date counts calendar days from today: a term of 14 days on 3 March gives 17
            // March, and a term of 0 makes the document due today.
            head->Fields(QStringLiteral("ZahlungBis")).setValue(ado::Variant(heute.addDays(k.ZahlZiel)));
            for (const char *column : {"Beschreibung", "ProjektNr", "ZahlungsBedingung", "SchlussText", "LieferArt",
                                       "KartenTyp", "StornoGrund", "IsInBeleg", "SourceBelegTyp", "TSE_SerienNummer",
                                       "TSE_Signatur", "TSE_ZeitFormat", "TSE_HashAlgorithmus", "TSE_PublicKey",
                                       "TSE_Start", "TSE_Stop"})
                setText(*head, column, QString());
            // The head's totals start at zero although the lines carry amounts; this method does
            // not add them up.
            for (const char *column : {"Brutto", "Netto", "Ust", "Gegeben", "RueckGeld", "MahnStufe", "AbschlussID",
                                       "SourceBelegNr", "TSE_TransaktionNummer", "TSE_SignaturCount"})
                head->Fields(QString::fromLatin1(column)).setValue(ado::Variant(0));
            for (const char *column : {"IsVerbucht", "IsStorniert", "IsGedruckt"})
                head->Fields(QString::fromLatin1(column)).setValue(ado::Variant(false));
            // The head is stored first because its BuchungID is read back right after and links
            // every line to it.
            head->Update();
            const ado::Variant buchungID = head->Fields(QStringLiteral("BuchungID")).Value();

            // Read in the order of BestellID, so the positions of the document follow the order in
            // which the lines were recorded.
            ado::Recordset sale;
            sale.Open(QStringLiteral("SELECT * FROM tbBestellung ORDER BY BestellID;"), gOrderConnection,
                      ado::adOpenStatic, ado::adLockReadOnly);
            ado::Recordset lines;
            lines.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID = -1"), gConnection,
                       ado::adOpenStatic, ado::adLockOptimistic);
            qint32 pos = 0;
            const bool gutschrift = nKind == mdlDezuzorurodu50::BelegTyp::GS;
            for (; !sale.Eof(); sale.MoveNext()) {
                // Subtotals are not handed over and use up no position: article, subtotal, article
                // become Pos 1 and 2.
                if (value(sale, "EAN").toString() == QLatin1String("ZWS"))
                    continue;
                lines.AddNew();
                lines.Fields(QStringLiteral("BuchungID")).setValue(buchungID);
                lines.Fields(QStringLiteral("Datum")).setValue(ado::Variant(heute));
                lines.Fields(QStringLiteral("Zeit")).setValue(ado::Variant(jetzt));
                lines.Fields(QStringLiteral("Pos")).setValue(ado::Variant(++pos));
                for (const char *column : CopiedColumns)
                    lines.Fields(QString::fromLatin1(column)).setValue(value(sale, column));
                const double basis = number(sale, "BasisMenge");
                // The base quantity takes the sign of the quantity: a line with Menge -2 and
                // BasisMenge 1 is stored with BasisMenge -1.
                lines.Fields(QStringLiteral("BasisMenge")).setValue(ado::Variant(number(sale, "Menge") < 0 ? -basis : basis));
                double einzel = number(sale, "EinzelPreis");
                double einzelBrutto = number(sale, "EinzelPreisBrutto");
                double gesamt = number(sale, "GesamtPreis");
                double gesamtBrutto = number(sale, "GesamtPreisBrutto");
                double steuerSatz = number(sale, "SteuerSatz");
                // For a customer who is not taxable the gross amounts drop to the net ones: 10.00
                // net and 11.90 gross at 19 percent become 10.00 and 10.00 at 0 percent.
                if (!k.IsSteuerBar) {
                    steuerSatz = 0;
                    einzelBrutto = einzel;
                    gesamtBrutto = gesamt;
                }
                // A credit note turns the sign of the prices and totals and leaves the quantity
                // alone: 2 pieces at 5.00 become 2 at -5.00 with a total of -10.00.
                if (gutschrift) {
                    einzel = -einzel;
                    einzelBrutto = -einzelBrutto;
                    gesamt = -gesamt;
                    gesamtBrutto = -gesamtBrutto;
                }
                lines.Fields(QStringLiteral("SteuerSatz")).setValue(ado::Variant(steuerSatz));
                lines.Fields(QStringLiteral("EinzelPreis")).setValue(ado::Variant(einzel));
                lines.Fields(QStringLiteral("EinzelPreisBrutto")).setValue(ado::Variant(einzelBrutto));
                lines.Fields(QStringLiteral("GesamtPreis")).setValue(ado::Variant(gesamt));
                lines.Fields(QStringLiteral("GesamtPreisBrutto")).setValue(ado::Variant(gesamtBrutto));
                lines.Update();
            }
            // Committed before the editor opens, so no transaction stays open while someone is
            // typing. The price is that an abandoned document must be removed explicitly further
            // down.
            transaction.commit();
        }

        const qint32 buchungID = head->Fields(QStringLiteral("BuchungID")).Value().toInt();
        if (m_auftragDienste->OpenAuftrag(*head, true, false))
            return buchungID;

        // The editor was left without finishing: the document goes, head and lines together,
        // unless another station paid, cancelled or saved it meanwhile.
        m_auftragDienste->VerwerfeAuftrag(buchungID);
        RefreshJornal();
        // The switch happens only when the sale had no customer, so this returns to customer 0,
        // with the same call an emptied sale makes.
        if (kundeGewechselt)
            FindKunde(kundeVorher);
        return 0;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddBuchungToAuftrag"));
        if (kundeGewechselt)
            FindKunde(kundeVorher);
        FocusInput();
        return 0;
    }
}
