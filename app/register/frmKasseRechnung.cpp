// Paying an invoice of order management at the register: the invoice row itself is marked
// paid, tied to this station's till period and signed, in one booking.
#include "frmKasse.h"

#include "frmKasseRechnungsZahlung.h"
#include "frmKasseTotal.h"

#include "common/BelegInhalt.h"
#include "common/BuchungSignatur.h"
#include "common/BuchungSperre.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TseHandOff.h"
#include "common/frmInputBox.h"
#include "output/frmWaitForm.h"
#include "shell/frmMDIMain.h"
#include "startup/DEPAT.h"

#include <AdoConstants.h>
#include <BuchungStand.h>
#include <CApplication.h>
#include <CSystem.h>
#include <CTerminal.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDateTime>
#include <QScopeGuard>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

void message(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

bool flagOf(const ado::Recordset &rs, const char *column)
{
    const ado::Variant value = GetFieldValue(rs.Fields(QString::fromLatin1(column)));
    return !value.isNull() && !value.isEmpty() && value.toBool();
}

QString textOf(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

// The customer text of the payment dialog: salutation, name, company, street, postcode and town.
QString kundenDaten(const ado::Recordset &rs)
{
    QString text;
    const auto has = [&rs](const char *column) { return !textOf(rs, column).trimmed().isEmpty(); };
    const QString nl = QStringLiteral("\r\n");
    if (has("Anrede"))
        text += textOf(rs, "Anrede") + nl;
    if (has("Name"))
        text += textOf(rs, "Vorname") + QLatin1Char(' ') + textOf(rs, "Name") + nl;
    if (has("Firma"))
        text += textOf(rs, "Firma") + nl;
    if (has("Strasse"))
        text += textOf(rs, "Strasse") + nl + nl;
    if (has("PLZ"))
        text += textOf(rs, "PLZ") + QLatin1Char(' ') + textOf(rs, "Ort");
    return text;
}

// Why an invoice in this state cannot be paid (cancelled, or paid already); empty when it can.
QString schonErledigt(const ado::Recordset &rs)
{
    if (flagOf(rs, "IsStorniert"))
        return QStringLiteral("Die gewünschte Rechnung wurde Storniert.");
    if (!flagOf(rs, "IsVerbucht"))
        return QString();
    const ado::Variant eingang = rs.Fields(QStringLiteral("ZahlungEingang")).Value();
    if (eingang.isNull() || eingang.isEmpty())
        return QStringLiteral("Die gewünschte Rechnung wurde bereits verbucht.");
    return QStringLiteral("Die gewünschte Rechnung wurde bereits am ") + GermanFormat::Format(eingang.toDate(), u"dd.mm.yyyy")
           + QStringLiteral(" verbucht.");
}

// A payment refused at its booking: the invoice was cancelled or paid meanwhile (the order
// list, another station). The cashier is told after the rollback.
struct Verweigert
{
    QString text;
};

// Why the invoice under rs's cursor, shown for payment as gezeigt, is not to be paid now: gone,
// cancelled or paid meanwhile, or saved elsewhere since with other lines or another amount
// (another station's save would be paid at its new amount with the money of the old one in the
// drawer). Empty while it stands as shown.
QString zahlungVerweigert(const ado::Recordset &rs, const mdlDezuzorurodu50::BelegInhalt &gezeigt)
{
    {
        ado::Recordset stand;
        stand.Open(QStringLiteral("SELECT IsStorniert, IsVerbucht, ZahlungEingang FROM tbBuchung WHERE BuchungID=?;"),
                   gConnection, ado::adOpenStatic, ado::adLockReadOnly, {GetFieldValue(rs.Fields(QStringLiteral("BuchungID")))});
        if (stand.Eof())
            return QStringLiteral("Die gewünschte Rechnung konnte nicht gefunden werden.");
        if (QString erledigt = schonErledigt(stand); !erledigt.isEmpty())
            return erledigt;
    }
    const mdlDezuzorurodu50::BelegStand gewaehlt =
        mdlDezuzorurodu50::BelegStandAus([&rs](const QString &column) { return GetFieldValue(rs.Fields(column)); });
    const ado::Variant brutto = GetFieldValue(rs.Fields(QStringLiteral("Brutto")));
    return mdlDezuzorurodu50::ZahlungNichtMehrWieGezeigt(gewaehlt, gezeigt,
                                                          brutto.isNull() || brutto.isEmpty() ? Currency() : brutto.toCurrency());
}

// The invoice number of the input box as a 32-bit whole number; anything else is an error.
qint32 rechnungsNummer(const ado::Variant &value)
{
    bool ok = false;
    const qint32 nummer = mdlDezuzorurodu50::TextOf(value).trimmed().toInt(&ok);
    if (!ok)
        throw platform::Error(6, QStringLiteral("VyxGroupTessaro"), QStringLiteral("Überlauf"));
    return nummer;
}

} // namespace

void frmKasse::RechnungToKasse()
{
    std::shared_ptr<ado::Recordset> rs;
    std::shared_ptr<VyxOposDllExt::CTerminal> kartenTerminal;
    try {
        if (gRKSVActive && gDEPAT && !gDEPAT->Active()) {
            mdlDezuzorurodu50::ShowRKSVMeldung(gDEPAT->AusserBetrieb());
            return;
        }
        // A card payment or reversal whose answer a former run never booked is settled first.
        if (KartenVorgangKlaeren())
            return;

        gInputBox.bOK = false;
        gInputBox.InputType = 4;
        gInputBox.Value = QString();
        gInputBox.Caption = QStringLiteral("Eingabe");
        gInputBox.Title = QStringLiteral("Rechnung bezahlen...");
        gInputBox.Description = QStringLiteral("Bitte geben Sie die gewünschte Rechnungsnummer ein und klicken Sie auf OK.");
        gInputBox.FieldCaption = QStringLiteral("Rechnungs-Nr.");
        frmInputBox(&m_main).exec();
        if (!gInputBox.bOK)
            return;
        const qint32 nummer = rechnungsNummer(gInputBox.Value);

        rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BelegTyp='RG' AND BelegNr=?;"), gConnection,
                 ado::adOpenDynamic, ado::adLockOptimistic, {nummer});
        if (rs->Eof()) {
            message(QStringLiteral("Die gewünschte Rechnung konnte nicht gefunden werden."));
            return;
        }
        if (const QString erledigt = schonErledigt(*rs); !erledigt.isEmpty()) {
            message(erledigt);
            return;
        }
        if (!flagOf(*rs, "IsGedruckt")) {
            message(QStringLiteral("Die gewünschte Rechnung wurde noch nicht ausgedruckt.\r\n\r\n"
                                   "Drucken Sie die Rechnung aus und wiederholen Sie den Vorgang."));
            return;
        }

        // The invoice as the cashier is shown it: the payment is booked only while it stands so.
        const mdlDezuzorurodu50::BelegInhalt gezeigt = mdlDezuzorurodu50::BelegInhaltAus(*rs);
        const ado::Variant brutto = GetFieldValue(rs->Fields(QStringLiteral("Brutto")));
        gRechnungsZahlung.bOK = false;
        gRechnungsZahlung.bKarte = false;
        gRechnungsZahlung.Betrag = brutto.isNull() || brutto.isEmpty() ? Currency() : brutto.toCurrency();
        gRechnungsZahlung.KundenDaten = kundenDaten(*rs);
        frmKasseRechnungsZahlung(&m_main).exec();
        if (!gRechnungsZahlung.bOK)
            return;

        // Saved elsewhere while the dialog was open: no money is taken for the amount shown.
        if (const QString text = zahlungVerweigert(*rs, gezeigt); !text.isEmpty()) {
            message(text);
            rs->Close();
            LoadBestellungen();
            return;
        }

        QString zahlArt;
        QString kartenTyp;
        bool vorgang = false;
        m_bKassiervorgang = true;
        const auto ohneKartenDaten = qScopeGuard([this] { m_kartenDaten.reset(); });
        if (gRechnungsZahlung.bKarte) {
            const Currency betrag = gRechnungsZahlung.Betrag.roundedTo(2, RoundingMode::HalfAwayFromZero);
            gKasseZahlung = {false, betrag, betrag, Currency()};
            DisplayTextOut(QStringLiteral("Kartenzahlung"), 0, GermanFormat::Format(betrag, u"0.00"), 1, QString(), 0, true);
            const std::shared_ptr<VyxOposDllExt::CTerminal> terminal = gOpos ? gOpos->Terminal() : nullptr;
            if (!terminal)
                throw platform::Error(91, QStringLiteral("VyxGroupTessaro"), QStringLiteral("Das Kartenterminal ist nicht eingerichtet."));
            terminal->setBetrag(betrag);
            // Written down before it goes out, as the sale's card payment: a kill before the
            // invoice is booked is asked about at the next start.
            if (!amTerminalBezahlen(*terminal, KartenVorgang::Art::Rechnung,
                                    GetFieldValue(rs->Fields(QStringLiteral("BuchungID"))).toInt(), nummer, vorgang)) {
                m_bKassiervorgang = false;
                return;
            }
            kartenTerminal = terminal;
            zahlArt = QStringLiteral("KARTE");
            kartenTyp = terminal->KartenName();
        } else {
            // The drawer opens once the payment is booked.
            if (gShowTotalDialog) {
                gKasseZahlung = {false, gRechnungsZahlung.Betrag, Currency(), Currency()};
                if (!ShowKasseTotal()) {
                    m_bKassiervorgang = false;
                    return;
                }
                const auto [zeile1, zeile2] = frmKasseTotal::AnzeigeZeilen(gKasseZahlung.curBrutto,
                                                                           gKasseZahlung.curGegeben, gKasseZahlung.curZurueck);
                m_barAusgabe = BarAnzeige{zeile1, 1, zeile2, 1};
            } else {
                gKasseZahlung = {false, gRechnungsZahlung.Betrag, gRechnungsZahlung.Betrag, Currency()};
                m_barAusgabe = BarAnzeige{QStringLiteral("BAR Zahlung"), 0,
                                          GermanFormat::Format(gKasseZahlung.curBrutto, u"0.00"), 0};
            }
            zahlArt = QStringLiteral("BAR");
        }

        if (!rechnungBezahlt(rs, gezeigt, zahlArt, kartenTyp, vorgang)) {
            if (kartenTerminal)
                kartenzahlungNichtGebucht(*kartenTerminal, vorgang);
            m_bKassiervorgang = false;
            LoadBestellungen();
            return;
        }
        rs->Close();
        LoadBestellungen();
        m_bKassiervorgang = false;
    } catch (const platform::Error &e) {
        PassOver([&rs] {
            if (rs && rs->State() != ado::adStateClosed && rs->EditMode() != ado::adEditNone)
                rs->CancelUpdate();
        });
        m_barAusgabe.reset();
        m_bKassiervorgang = false;
        LoadBestellungen();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.RechnungToKasse"));
    }
}

bool frmKasse::bucheRechnung(ado::Recordset &rs, const mdlDezuzorurodu50::BelegInhalt &gezeigt, const QString &zahlArt,
                             const QString &kartenTyp)
{
    try {
        // One moment for the row and its signature.
        const QDateTime jetzt = QDateTime::currentDateTime();
        ado::TransactionGuard booking(*gConnection);
        try {
            // Another station's booking waits from here to this one's commit (SQL Server).
            mdlDezuzorurodu50::BuchungSperren(*gConnection);
            // The invoice as stored now, inside the booking: still unpaid, not cancelled, and with
            // the amount and lines the cashier was shown.
            if (const QString text = zahlungVerweigert(rs, gezeigt); !text.isEmpty())
                throw Verweigert{text};
            // The invoice's own period keeps it as it stood before its payment.
            VyxRegeln::BuchungStand::KopfErsetzen(*gConnection, GetFieldValue(rs.Fields(QStringLiteral("BuchungID"))).toInt(),
                                                  jetzt);
            rs.Fields(QStringLiteral("ZahlArt")).setValue(zahlArt);
            rs.Fields(QStringLiteral("KartenTyp")).setValue(kartenTyp);
            rs.Fields(QStringLiteral("AbschlussID")).setValue(GetFieldValue(RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID"))));
            rs.Fields(QStringLiteral("IsVerbucht")).setValue(true);
            // The moment of the payment, to the second: its receipt and the journal show when
            // it was paid, not when the invoice was written.
            rs.Fields(QStringLiteral("ZahlungEingang"))
                .setValue(QDateTime(jetzt.date(), QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second())));
            rs.Fields(QStringLiteral("Gegeben")).setValue(gKasseZahlung.curGegeben);
            rs.Fields(QStringLiteral("RueckGeld")).setValue(gKasseZahlung.curZurueck);
            rs.Fields(QStringLiteral("Maschine")).setValue(gSystem ? gSystem->ComputerName() : QString());
            // Another station that paid or changed the invoice meanwhile makes this Update fail.
            rs.Update();
            // What the terminal reported for the card payment stays with the invoice it paid.
            if (zahlArt == QLatin1String("KARTE") && m_kartenDaten)
                KartenVorgang::ZahlungMerken(*gConnection, GetFieldValue(rs.Fields(QStringLiteral("BuchungID"))).toInt(),
                                             *m_kartenDaten);
            const QString fehler = mdlDezuzorurodu50::CurrentBuchungSignatur()->CreateBelegFromBuchung(
                GetFieldValue(rs.Fields(QStringLiteral("BuchungID"))).toInt(), false,
                GermanFormat::Format(jetzt.date(), u"dd.mm.yyyy"), GermanFormat::Format(jetzt.time(), u"hh:mm:ss"));
            if (!fehler.isEmpty())
                throw platform::Error(5, QStringLiteral("VyxGroupTessaro"), fehler);
            booking.commit();
        } catch (...) {
            PassOver([&rs] {
                if (rs.EditMode() != ado::adEditNone)
                    rs.CancelUpdate();
            });
            throw;
        }
        return true;
    } catch (const Verweigert &v) {
        PassOver([&rs] { rs.Requery(); });
        message(v.text);
        return false;
    } catch (const platform::Error &e) {
        // Nothing of the payment stays; the recordset shows the row as it is stored again.
        PassOver([&rs] { rs.Requery(); });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.RechnungToKasse"));
        return false;
    }
}

bool frmKasse::rechnungBezahlt(const std::shared_ptr<ado::Recordset> &rs, const mdlDezuzorurodu50::BelegInhalt &gezeigt,
                               const QString &zahlArt, const QString &kartenTyp, bool vorgang)
{
    if (!bucheRechnung(*rs, gezeigt, zahlArt, kartenTyp)) {
        m_barAusgabe.reset();
        return false;
    }
    // The invoice is paid; its card payment is settled.
    if (vorgang)
        KartenVorgang::Beenden();
    BuchungFestgeschrieben();
    try {
        RechnungBelegAusgabe(rs);
    } catch (const platform::Error &e) {
        // The invoice is paid; what failed is its receipt, which the journal can print.
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.RechnungToKasse"));
    }
    return true;
}

bool frmKasse::rechnungsKartenzahlungKlaeren(const KartenVorgang::Eintrag &offen)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=? AND BelegTyp='RG';"), gConnection, ado::adOpenDynamic,
             ado::adLockOptimistic, {offen.buchungID});
    // Booked before the program ended, with this terminal receipt: only its settling was lost.
    if (!rs->Eof() && flagOf(*rs, "IsVerbucht") && textOf(*rs, "ZahlArt") == QLatin1String("KARTE")) {
        const std::optional<KartenVorgang::TerminalDaten> gebucht = KartenVorgang::Zahlung(*gConnection, offen.buchungID);
        if (gebucht && gebucht->belegNr == offen.gemeldet.belegNr) {
            KartenVorgang::Beenden();
            return false;
        }
    }
    // Another amount than the invoice's is never booked for it.
    if (KartenVorgang::AndererBetragMelden(offen, QStringLiteral("die Rechnung Nr. %1 bleibt offen").arg(offen.belegNr)))
        return true;
    switch (KartenVorgang::ZahlungFragen(offen, QStringLiteral("Die Rechnung wird als mit Karte bezahlt gebucht."),
                                         QStringLiteral("Die Zahlung wird verworfen, die Rechnung bleibt offen."),
                                         QStringLiteral("Später entscheiden; bis dahin wird nichts bezahlt."))) {
    case KartenVorgang::Antwort::Spaeter: return true;
    case KartenVorgang::Antwort::Verworfen: return false;
    case KartenVorgang::Antwort::Buchen: break;
    }
    // Booked only while the invoice is unpaid and of the amount the terminal was given.
    QString grund;
    if (rs->Eof()) {
        grund = QStringLiteral("Die gewünschte Rechnung konnte nicht gefunden werden.");
    } else if (grund = schonErledigt(*rs); grund.isEmpty()) {
        const ado::Variant brutto = GetFieldValue(rs->Fields(QStringLiteral("Brutto")));
        const Currency betrag = brutto.isNull() || brutto.isEmpty()
                                    ? Currency()
                                    : brutto.toCurrency().roundedTo(2, RoundingMode::HalfAwayFromZero);
        if (betrag != offen.betrag)
            grund = QStringLiteral("Die Rechnung lautet nicht über %1.").arg(GermanFormat::Format(offen.betrag, u"Currency"));
    }
    if (!grund.isEmpty()) {
        message(grund + QStringLiteral("\r\n\r\nDie Kartenzahlung kann nicht für die Rechnung Nr. %1 gebucht werden. "
                                       "Prüfen Sie am EC-Terminal, ob die Zahlung verbucht wurde, und stornieren Sie sie "
                                       "dort gegebenenfalls.")
                            .arg(offen.belegNr));
        return true;
    }
    const mdlDezuzorurodu50::BelegInhalt gezeigt = mdlDezuzorurodu50::BelegInhaltAus(*rs);
    m_bKassiervorgang = true;
    m_barAusgabe.reset();
    gKasseZahlung = {false, offen.betrag, offen.betrag, Currency()};
    m_kartenDaten = KartenVorgang::Genehmigt(offen);
    const auto ohneKartenDaten = qScopeGuard([this] {
        m_kartenDaten.reset();
        m_bKassiervorgang = false;
    });
    if (rechnungBezahlt(rs, gezeigt, QStringLiteral("KARTE"), offen.gemeldet.kartenName, true))
        rs->Close();
    LoadBestellungen();
    return true;
}

bool frmKasse::RechnungBelegAusgabe(const std::shared_ptr<ado::Recordset> &rs)
{
    frmWaitForm ausgabe(*this, &m_main);
    return ausgabe.KassenBelegAusgabe(rs);
}
