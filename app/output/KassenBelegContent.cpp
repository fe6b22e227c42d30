#include "KassenBelegContent.h"

#include "FirmenKopf.h"
#include "ReceiptValues_p.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/RechnungsSaetze.h"
#include "common/UstAufteilung.h"
#include "startup/DEPAT.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <content/CArtikel.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

namespace {

using namespace ReceiptValues;

// The receipt's lines in the order of posting. A unit price stands per positive base quantity (a
// return's negated base quantity turns its unit price round). Zurueck: a cancellation as its
// signed record states it, each line's quantity and totals taken back.
void fillLines(VyxOposDllExt::Kassenbon &bon, qint64 buchungID, bool zurueck)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY ID;"), gConnection,
            ado::adOpenStatic, ado::adLockReadOnly, {buchungID});
    while (!rs.Eof()) {
        const std::shared_ptr<VyxOposDllExt::CArtikel> a = bon.ArtikelAdd(text(rs, "ID"));
        a->setEAN(text(rs, "EAN"));
        a->setArtikelname(text(rs, "Bezeichnung"));
        a->setWarenGruppe(text(rs, "WarenGruppe"));
        a->setLangText(text(rs, "LangText"));
        a->setZusatz1(text(rs, "Zusatz1"));
        a->setZusatz2(text(rs, "Zusatz2"));
        a->setZusatz3(text(rs, "Zusatz3"));
        a->setSerienNummer(text(rs, "SerienNummer"));
        const double basisMenge = value(rs, "BasisMenge").toDouble();
        const bool umgekehrt = basisMenge < 0;
        const auto einzel = [&rs, umgekehrt](const char *column) {
            return umgekehrt ? -money(rs, column) : money(rs, column);
        };
        const auto gesamt = [&rs, zurueck](const char *column) { return zurueck ? -money(rs, column) : money(rs, column); };
        a->setAnzahl(zurueck ? -value(rs, "Menge").toDouble() : value(rs, "Menge").toDouble());
        a->setEinheit(text(rs, "Einheit"));
        a->setBasisMenge(umgekehrt ? -basisMenge : basisMenge);
        a->setSteuerSatz(value(rs, "SteuerSatz").toDouble());
        a->setEinzelPreis(einzel("EinzelPreis"));
        a->setEinzelPreisBrutto(einzel("EinzelPreisBrutto"));
        a->setGesamtPreis(gesamt("GesamtPreis"));
        a->setGesamtPreisBrutto(gesamt("GesamtPreisBrutto"));
        a->setRabatt(money(rs, "Rabatt"));
        // The price before the discount is a unit price: a return shows it as the sale did.
        a->setOriginalPreis(einzel("OriginalPreis"));
        rs.MoveNext();
    }
}

// One VAT total per rate above 0, ascending, from the receipt's gross per rate.
void fillSteuer(VyxOposDllExt::Kassenbon &bon, const QList<mdlDezuzorurodu50::UstSatzBetrag> &saetze)
{
    for (const mdlDezuzorurodu50::UstSatzBetrag &satz : saetze) {
        if (satz.Satz <= 0)
            continue;
        const std::shared_ptr<VyxOposDllExt::CSteuer> s = bon.SteuerSatzAdd(GermanFormat::CStr(satz.Satz));
        s->setSteuerSatz(Currency::fromDouble(satz.Satz, RoundingMode::HalfAwayFromZero));
        s->setSteuerText(GermanFormat::Format(satz.Satz, u"0.0") + QStringLiteral("% auf"));
        s->setGesamtSteuer(satz.Ust);
        s->setGesamtBrutto(satz.Brutto);
        s->setGesamtNetto(satz.Netto);
    }
}

// The receipt's gross per rate, split as the posting split it: with the nets of its returns of
// sold lines as their own.
QList<mdlDezuzorurodu50::UstSatzBetrag> belegSaetze(qint64 buchungID)
{
    using mdlDezuzorurodu50::UstAufteilung;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT SteuerSatz, SUM(GesamtPreisBrutto) AS GesamtBrutto FROM tbBuchungDetail "
                           "WHERE (BuchungID=?) AND (SteuerSatz>0) AND (EAN<>'ZWS') GROUP BY SteuerSatz;"),
            gConnection, ado::adOpenStatic, ado::adLockReadOnly, {buchungID});
    UstAufteilung split;
    for (; !rs.Eof(); rs.MoveNext())
        split.Add(value(rs, "SteuerSatz").toDouble(), money(rs, "GesamtBrutto"));
    rs.Close();
    rs.Open(QStringLiteral("SELECT SteuerSatz, GesamtPreisBrutto, GesamtPreis FROM tbBuchungDetail "
                           "WHERE (BuchungID=?) AND (SteuerSatz>0) AND (EAN<>'ZWS') AND %1;")
                .arg(UstAufteilung::ZeilenMitEigenemNetto()),
            gConnection, ado::adOpenStatic, ado::adLockReadOnly, {buchungID});
    for (; !rs.Eof(); rs.MoveNext())
        split.EigenesNetto(value(rs, "SteuerSatz").toDouble(), money(rs, "GesamtPreisBrutto"), money(rs, "GesamtPreis"));
    return split.Saetze();
}

// An invoice paid here: one line "Rechnung Nr. ..." per VAT rate with the invoice's amounts at
// that rate as its head holds them, as the receipt of the payment's cancellation has them.
void fillRechnung(VyxOposDllExt::Kassenbon &bon, const QString &belegNr,
                  const QList<mdlDezuzorurodu50::UstSatzBetrag> &saetze)
{
    for (const mdlDezuzorurodu50::UstSatzBetrag &s : saetze) {
        const std::shared_ptr<VyxOposDllExt::CArtikel> a =
            bon.ArtikelAdd(QStringLiteral("Rechnungssumme ") + GermanFormat::CStr(s.Satz));
        a->setArtikelname(QStringLiteral("Rechnung Nr. ") + belegNr);
        a->setAnzahl(1);
        a->setSteuerSatz(s.Satz);
        a->setEinzelPreis(s.Netto);
        a->setEinzelPreisBrutto(s.Brutto);
        a->setGesamtPreis(s.Netto);
        a->setGesamtPreisBrutto(s.Brutto);
        a->setOriginalPreis(s.Netto);
    }
}

// The RKSV receipt number and QR code of the receipt from the DEP; false (after the message)
// when the DEP holds nothing for it, or there is no unit to ask.
bool loadRksvData(VyxOposDllExt::Kassenbon &bon, const ado::Recordset &row)
{
    // Each receipt by its own booking: a receipt and an invoice paid at the register share
    // receipt numbers.
    if (!gDEPAT || !gDEPAT->LoadRSVKInfoFromBuchungID(value(row, "BuchungID").toInt(), text(row, "Maschine"),
                                                      QStringLiteral("BB"))) {
        platform::ui::MsgBox(QStringLiteral("Die Informationen aus dem Datenerfassungsprotokoll konnten nicht geladen "
                                            "werden."),
                             platform::ui::vbOKOnly | platform::ui::vbCritical,
                             QStringLiteral("Datenerfassungsprotokoll"));
        return false;
    }
    bon.setRSVK_BelegNr(gDEPAT->RSVK_Info_BelegNr());
    bon.setRSVK_QRCodePicture(gDEPAT->RSVK_Info_QRCode());
    bon.setRSVK_QRCode(gDEPAT->RSVK_Info_QRCodeText());
    // RKSV: a record signed while the signature unit had failed carries the note, as a note of
    // its own: the templates print InfoText as the cancellation reason.
    bon.setRSVK_Hinweis(gDEPAT->RSVK_Info_Ausgefallen() ? QStringLiteral("Sicherheitseinrichtung ausgefallen")
                                                        : QString());
    return true;
}

} // namespace

bool FillOposObject_KassenBeleg(ado::Recordset &xRS_Buchung, bool bJornal)
{
    try {
        if (!gOpos)
            throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt"));
        const std::shared_ptr<VyxOposDllExt::CPrinter> printer = gOpos->Printer();
        FirmenKopf::LoadLogo(*printer, gDatabasePath);
        printer->ClearBon();
        const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = printer->Kassenbon();
        const ado::Recordset &row = xRS_Buchung;

        FirmenKopf::Fill(*bon, gOverLoadCDataKassenbon, FirmenKopf::Labels::All);
        if (gRKSVActive && gDEPAT)
            bon->setRSVK_KassenID(gDEPAT->KassenID());

        const bool rechnung = text(row, "BelegTyp") == QLatin1String("RG");
        const bool storniert = value(row, "IsStorniert").toBool();
        bon->setTitle(storniert ? QStringLiteral("Stornobeleg") : QStringLiteral("Kassenbeleg"));
        bon->setInfoText(storniert ? text(row, "StornoGrund") : QString());
        if (value(row, "IsGedruckt").toBool() && (!rechnung || bJornal))
            bon->setTitle(bon->Title() + QStringLiteral(" - Kopie"));

        if (!rechnung) {
            // The customer's address as copied into the receipt, not the customer master.
            bon->setKD_Nummer(value(row, "KundenNr").toInt());
            bon->setKD_Anrede(text(row, "Anrede"));
            const QString vorname = text(row, "Vorname");
            bon->setKD_Name(vorname.trimmed().isEmpty() ? text(row, "Name")
                                                        : vorname + QLatin1Char(' ') + text(row, "Name"));
            bon->setKD_Firma(text(row, "Firma"));
            bon->setKD_PLZ(text(row, "PLZ"));
            bon->setKD_Ort(text(row, "Ort"));
            bon->setKD_Strasse(text(row, "Strasse"));
        }

        const QString belegNr = text(row, "BelegNr");
        bon->setBelegNr(rechnung ? QStringLiteral("RG ") + belegNr : belegNr);
        // An invoice paid here shows when it was paid; a receipt when it was made.
        if (const std::optional<QDateTime> bezahlt =
                rechnung ? mdlDezuzorurodu50::ZahlungsMoment(value(row, "ZahlungEingang")) : std::nullopt)
            bon->setDatum(DateText(bezahlt->date()) + QStringLiteral(" - ") + TimeText(bezahlt->time()));
        else
            bon->setDatum(DateText(value(row, "Datum")) + QStringLiteral(" - ") + TimeText(value(row, "Zeit")));
        bon->setPersonalName(text(row, "PersonalName"));
        bon->setStation(text(row, "Maschine"));
        const qint64 buchungID = value(row, "BuchungID").toLongLong();
        // An invoice's receipt states its amounts per rate as its head holds them.
        QList<mdlDezuzorurodu50::UstSatzBetrag> rechnungsSaetze;
        if (rechnung)
            rechnungsSaetze = mdlDezuzorurodu50::RechnungsSaetze(*gConnection, qint32(buchungID));
        Currency rechnungsNetto;
        Currency rechnungsUst;
        for (const mdlDezuzorurodu50::UstSatzBetrag &s : std::as_const(rechnungsSaetze)) {
            rechnungsNetto += s.Netto;
            rechnungsUst += s.Ust;
        }
        const Currency brutto = money(row, "Brutto");
        bon->setGesamtBrutto(brutto);
        bon->setGesamtNetto(rechnung ? rechnungsNetto : money(row, "Netto"));
        bon->setGesamtSteuer(rechnung ? rechnungsUst : money(row, "Ust"));
        bon->setGegeben(money(row, "Gegeben"));
        bon->setRueckGeld(money(row, "RueckGeld"));
        bon->setZahlArt(text(row, "ZahlArt"));
        bon->setTSE_SerialNumber(text(row, "TSE_SerienNummer"));
        bon->setTSE_Signatur(text(row, "TSE_Signatur"));
        bon->setTSE_ClientID(text(row, "Maschine"));
        bon->setTSE_TimeFormat(text(row, "TSE_ZeitFormat"));
        bon->setTSE_HashAlgorithmus(text(row, "TSE_HashAlgorithmus"));
        bon->setTSE_PublicKey(text(row, "TSE_PublicKey"));
        bon->setTSE_StartDateTime(text(row, "TSE_Start"));
        bon->setTSE_StopDateTime(text(row, "TSE_Stop"));
        bon->setTSE_TransactionNumber(value(row, "TSE_TransaktionNummer").toInt());
        bon->setTSE_SignaturCount(value(row, "TSE_SignaturCount").toInt());

        if (gRKSVActive && !loadRksvData(*bon, row))
            return false;

        // An Austrian cancellation states what its signed record states: the moment it was
        // signed and the sale's amounts taken back, never the sale's time and amounts beside
        // the cancellation's code. The cash goes back in full: no change.
        const bool signierterStorno = gRKSVActive && storniert && gDEPAT && gDEPAT->RSVK_Info_Storno();
        if (signierterStorno) {
            if (const QDateTime signiert = gDEPAT->RSVK_Info_Zeitpunkt(); signiert.isValid())
                bon->setDatum(DateText(signiert.date()) + QStringLiteral(" - ") + TimeText(signiert.time()));
            bon->setGesamtBrutto(-bon->GesamtBrutto());
            bon->setGesamtNetto(-bon->GesamtNetto());
            bon->setGesamtSteuer(-bon->GesamtSteuer());
            bon->setGegeben(bon->GesamtBrutto());
            bon->setRueckGeld(Currency());
        }

        if (rechnung) {
            fillRechnung(*bon, belegNr, rechnungsSaetze);
            fillSteuer(*bon, rechnungsSaetze);
        } else {
            fillLines(*bon, buchungID, signierterStorno);
            QList<mdlDezuzorurodu50::UstSatzBetrag> saetze = belegSaetze(buchungID);
            if (signierterStorno) {
                for (mdlDezuzorurodu50::UstSatzBetrag &s : saetze) {
                    s.Brutto = -s.Brutto;
                    s.Netto = -s.Netto;
                    s.Ust = -s.Ust;
                }
            }
            fillSteuer(*bon, saetze);
        }
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.FillOposObject_KassenBeleg"));
        return false;
    }
}
