// Cash payment ("BAR (F10)") and card payment ("Karte (F11)") of the open sale: the refusals,
// the postcode prompt, the payout voucher, the tendered dialog or the terminal, and the hand-off
// to the wait form that posts and gives the receipt out.
#include "frmKasse.h"

#include "frmKasseTotal.h"
#include "KartenRueckzahlung.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/GutscheinCode.h"
#include "common/GutscheinServer.h"
#include "common/PassOver_p.h"
#include "output/frmWaitForm.h"
#include "partners/customerdialogs/frmPLZDaten.h"
#include "startup/CompanyDatabases.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <CPrinter.h>
#include <CTerminal.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Windows.h>

#include <QScopeGuard>

using namespace mdlDezuzorurodu50;
using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// Both messages in kartenzahlungNichtGebucht start with this text and append their own question or
// instruction.
const QString KartenFehler =
    QStringLiteral("Die Kartenzahlung wurde angenommen, der Beleg konnte aber nicht gebucht werden.");

} // namespace

// Gate in front of both payment buttons, true only when the sale may be paid. Leftover payments
// are settled before anything is asked about the new one. Only the card path fills gesamt; with
// karte false it stays untouched and cmdBar_Click reads the total itself.
bool frmKasse::zahlungPruefen(bool karte, Currency &gesamt)
{
    showSaleTab();
    if (m_sevBestellung->rowCount() == 0) {
        ArtikelNotFound(QStringLiteral("Keine Buchungen vorhanden."));
        return false;
    }
    // A payment that a crash interrupted is settled first; when it was posted the sale is gone.
    if (SettleKassiervorgang())
        return false;
    // So is a card payment or reversal whose answer a former run never booked.
    if (KartenVorgangKlaeren())
        return false;
    // A card can't pay money out, so the total is needed before the later questions. A total of
    // 0.00 or -5.00 is refused, 5.00 goes on.
    if (karte) {
        const std::optional<Currency> summe = gesamtSummeLesen();
        if (!summe)
            return false;
        gesamt = *summe;
        m_sevGesamt->setValue(gesamt);
        platform::ui::DoEvents();
        if (gesamt <= Currency()) {
            ArtikelNotFound(QStringLiteral("Auszahlung - Kartenzahlung nicht möglich."));
            return false;
        }
    }
    // A missing gOpos, a missing printer and an inactive one all count as no printer. With
    // gTSEActive off, none of this is looked at.
    if (gTSEActive && !(gOpos && gOpos->Printer() && gOpos->Printer()->IsActive())) {
        platform::ui::MsgBox(QStringLiteral("Der Vorgang kann nicht ausgeführt werden, da kein Bon Drucker vorhanden ist."
                                            "\r\n\r\nSie können den Bon Drucker unter Einstellungen -> "
                                            "Gerätesteuerung einrichten."),
                             platform::ui::vbCritical, QStringLiteral("KassenSichV - Belegausgabeplicht"));
        return false;
    }
    // A voucher of the sale used meanwhile (in another sale, at another station) refuses the
    // payment before any of its questions, the terminal or the drawer.
    if (const std::optional<QString> grund = GutscheineAbgelehnt()) {
        ArtikelNotFound(*grund);
        return false;
    }
    // A postcode of blanks only counts as none. bOK is cleared first, so a dialog closed without
    // confirming stops the payment instead of reusing an earlier answer.
    if (gAskPLZ && gKasseKunde.PLZ.trimmed().isEmpty()) {
        gPLZDaten.bOK = false;
        gPLZDaten.PLZ = QString();
        ShowPLZDaten();
        if (!gPLZDaten.bOK)
            return false;
        // Kept with the customer, so another attempt doesn't ask again while it is filled.
        gKasseKunde.PLZ = gPLZDaten.PLZ;
    }
    return true;
}

void frmKasse::ShowPLZDaten()
{
    frmPLZDaten dialog(&m_main);
    dialog.exec();
}

// The answer comes back through gKasseZahlung, so the caller must preset it with bOK false.
// cmdBar_Click ignores the return value and reads bOK from the record itself.
bool frmKasse::ShowKasseTotal()
{
    frmKasseTotal dialog(*this, &m_main);
    dialog.exec();
    return gKasseZahlung.bOK;
}

// Hands the payment to the modal wait form and reads the posting's ID from it after it closes.
// Callers take 0 as "nothing posted". The voucher arguments carry values only for a cash payout
// turned into a voucher; card payments pass false, 0 and empty amounts.
qint32 frmKasse::ShowWaitForm(const QString &szZahlArt, bool bFromGutschein, qint32 nGutscheinID,
                              Currency curGutscheinBetrag, Currency curValueFromGutschein)
{
    frmWaitForm form(*this);
    form.szZahlArt = szZahlArt;
    form.bFromGutschein = bFromGutschein;
    form.nGutscheinID = nGutscheinID;
    form.curGutscheinBetrag = curGutscheinBetrag;
    form.curValueFromGutschein = curValueFromGutschein;
    form.exec();
    return form.nBuchungID;
}

// Ends an attempt that posted nothing: the sale stays, its current line is shown again and no
// sign-off follows. zahlungBeendet is the counterpart after a posting.
void frmKasse::zahlungOhneBuchung()
{
    m_bKassiervorgang = false;
    showCurrentLine();
    FocusInput();
}

// Called only with a posting ID other than 0. The sign-off comes last, after the payment flag is
// cleared and the focus set.
void frmKasse::zahlungBeendet()
{
    m_bKassiervorgang = false;
    FocusInput();
    if (gLogoutAfterBuchung)
        m_main.Logout_User();
}

// Cash payment in order: the checks, the total, an optional voucher in place of a payout, the
// tendered amount, then the posting in the wait form. What the drawer and customer display need is
// only prepared here, in m_barAusgabe.
void frmKasse::cmdBar_Click()
{
    try {
        Currency gesamt;
        if (!zahlungPruefen(false, gesamt)) {
            FocusInput();
            return;
        }
        const std::optional<Currency> summe = gesamtSummeLesen();
        if (!summe) {
            // The total could not be read (its error is shown): nothing to pay, no drawer.
            FocusInput();
            return;
        }
        gesamt = *summe;
        m_sevGesamt->setValue(gesamt);
        platform::ui::DoEvents();

        bool fromGutschein = false;
        qint32 gutscheinID = 0;
        Currency gutscheinBetrag;
        Currency valueFromGutschein;
        // The question appears only for a negative total with the option on. For a total of -12.50
        // the voucher gets 12.50, valueFromGutschein keeps -12.50 and the total to pay becomes
        // 0.00, so no cash is handed out.
        if (gesamt < Currency() && gAskForGutschein &&
            platform::ui::MsgBox(QStringLiteral("Möchten Sie für den auszuzahlenden Betrag einen Gutschein erstellen?"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion,
                                 QStringLiteral("Differenzbetrag")) == platform::ui::vbYes) {
            const Currency betrag = -gesamt;
            gutscheinID = AddGutschein(true, betrag, false, false, true);
            // An ID of 0 means there is no voucher; the payment stops before a line is added to
            // the sale.
            if (gutscheinID == 0) {
                FocusInput();
                return;
            }
            if (!addAuszahlungsGutschein(gutscheinID, betrag)) {
                FocusInput();
                return;
            }
            fromGutschein = true;
            gutscheinBetrag = betrag;
            valueFromGutschein = gesamt;
            m_sevGesamt->setValue(Currency());
            gesamt = Currency();
            platform::ui::DoEvents();
        }

        // The drawer opens, and the amount and change go to the customer display, only once the
        // posting has committed (BuchungFestgeschrieben): a refused posting hands no money over.
        m_bKassiervorgang = true;
        // An empty m_barAusgabe keeps BuchungFestgeschrieben from doing anything, so nothing of an
        // earlier payment may remain in it.
        m_barAusgabe.reset();
        if (gShowTotalDialog) {
            // bOK starts false, so leaving the dialog without confirming ends the payment below.
            gKasseZahlung = {false, gesamt, Currency(), Currency()};
            ShowKasseTotal();
            platform::ui::DoEvents();
            if (gKasseZahlung.bOK) {
                const auto [zeile1, zeile2] = frmKasseTotal::AnzeigeZeilen(gKasseZahlung.curBrutto,
                                                                           gKasseZahlung.curGegeben, gKasseZahlung.curZurueck);
                m_barAusgabe = BarAnzeige{zeile1, 1, zeile2, 1};
            }
        } else {
            // Without the dialog the payment counts as confirmed with the exact amount. A total of
            // 20.00 gives 20.00 tendered and 0.00 change; a total of -5.00 gives 0.00 tendered and
            // 5.00 change.
            gKasseZahlung.bOK = true;
            gKasseZahlung.curBrutto = gesamt;
            gKasseZahlung.curGegeben = gesamt < Currency() ? Currency() : gesamt;
            // A payout is change handed out: a positive amount, as the tendered dialog, the
            // withdrawals and the receipt's "Rückgeld" line have it.
            gKasseZahlung.curZurueck = gesamt < Currency() ? -gesamt : Currency();
            m_barAusgabe = BarAnzeige{QStringLiteral("BAR Zahlung"), 0,
                                      GermanFormat::Format(gKasseZahlung.curBrutto, u"0.00"), 1};
        }
        // Only the tendered dialog can lead here, since the other branch sets bOK itself.
        if (!gKasseZahlung.bOK) {
            m_barAusgabe.reset();
            zahlungOhneBuchung();
            return;
        }
        const qint32 buchungID =
            ShowWaitForm(QStringLiteral("BAR"), fromGutschein, gutscheinID, gutscheinBetrag, valueFromGutschein);
        // Cleared whether or not the posting used it, so a refused payment can't open the drawer
        // during a later one.
        m_barAusgabe.reset();
        if (buchungID == 0) {
            // Nothing was posted and the wait form has said so: the sale stays for another
            // try, and nothing after the payment (the sign-off) runs.
            zahlungOhneBuchung();
            return;
        }
        zahlungBeendet();
    } catch (const platform::Error &e) {
        m_barAusgabe.reset();
        ShowError(e, QStringLiteral("frmKasse.cmdBar_Click"));
        FocusInput();
    }
}

// Takes effect once per cash payment: the prepared lines are copied and cleared before the drawer
// opens, so a second call does nothing. Card payments leave m_barAusgabe empty, which keeps the
// drawer shut.
void frmKasse::BuchungFestgeschrieben()
{
    if (!m_barAusgabe)
        return;
    const BarAnzeige anzeige = *m_barAusgabe;
    m_barAusgabe.reset();
    OpenKassenLade();
    PassOver([&] { DisplayTextOut(anzeige.zeile1, anzeige.align1, anzeige.zeile2, anzeige.align2, QString(), 1, true); });
}

// Puts the payout voucher into the sale as a line of its own: reads its stored texts, fills
// gKasseArtikel and lets AddBestellung add it. Then it moves the lines to the voucher's account
// and reloads them. False comes back when AddBestellung refuses the line.
bool frmKasse::addAuszahlungsGutschein(qint32 gutscheinID, Currency betrag)
{
    // The voucher as the dialog stored it: designation, text and VAT rate.
    const std::shared_ptr<ado::Connection> connection = gUseGutscheinServer ? gGutscheinConnection : gConnection;
    QString bezeichnung;
    QString langText;
    double steuerSatz = 0;
    PassOver([&] {
        // A voucher server session that is already open is used and left open; only one opened
        // here is closed again below.
        const bool eigeneSitzung = gUseGutscheinServer && !(connection && connection->State() == ado::adStateOpen);
        if (eigeneSitzung && !OpenGutscheinServer(true))
            return;
        // The global is read again instead of using connection, which was copied before
        // OpenGutscheinServer ran and may be null or closed.
        const auto row = (gUseGutscheinServer ? gGutscheinConnection : gConnection)
                             ->Execute(QStringLiteral("SELECT * FROM tbGutscheine WHERE GutscheinID=?;"), {gutscheinID});
        if (row && !row->Eof()) {
            bezeichnung = TextOf(GetFieldValue(row->Fields(QStringLiteral("Bezeichnung"))));
            langText = TextOf(GetFieldValue(row->Fields(QStringLiteral("LangText"))));
            // The rate has a PassOver of its own, so a value that can't be read leaves 0, keeps
            // the texts and still lets the session be closed.
            PassOver([&] { steuerSatz = row->Fields(QStringLiteral("SteuerSatz")).Value().toDouble(); });
        }
        if (eigeneSitzung)
            CloseGutscheinServer();
    });

    KasseArtikelRecord &a = gKasseArtikel;
    // Starts from an empty record, so no value of the article handled before gets into the voucher
    // line.
    a = KasseArtikelRecord{};
    a.IsPreisAktion = false;
    a.AktionID = 0;
    a.EAN = GutscheinCode::Code(gutscheinID);
    a.WarenGruppe = QStringLiteral("401-Gutschein");
    a.Bezeichnung = bezeichnung;
    a.LangText = langText;
    a.SerienNummer = QString::number(gutscheinID);
    a.Konto = gKontoGutschein;
    a.Einheit = QStringLiteral("Stück");
    a.BasisMenge = 1;
    a.Menge = 1;
    a.SteuerSatz = steuerSatz;
    a.EKPreis = 0;
    a.IsLager = false;
    a.IsNegativBuchung = true;
    a.IsRabatt = false;
    a.Rabatt = 0;
    const double b = betrag.toDouble();
    // The voucher's amount is gross and the net is worked out from it: 50.00 at 19 percent is 50 /
    // 1.19 = 42.0168, stored as 42.02. At 0 percent net and gross are equal.
    const double netto = RoundValue(b / (steuerSatz / 100 + 1), 2);
    a.OriginalPreis = netto;
    a.EinzelPreis = netto;
    a.GesamtPreis = netto;
    a.EinzelPreisBrutto = b;
    a.GesamtPreisBrutto = b;
    if (!AddBestellung())
        return false;
    platform::ui::DoEvents();
    // Every line of the sale books on the voucher's account; one Order.mdb transaction.
    ado::TransactionGuard transaction(*gOrderConnection);
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET Konto=?;"),
                              {QStringLiteral("401-Gutschein Nr.") + QString::number(gutscheinID)});
    transaction.commit();
    // Reloaded after the commit, because the UPDATE changed the table and not the lines already
    // loaded.
    LoadBestellungen();
    return true;
}

// Card payment: the terminal takes the money first and the posting follows. A posting that fails
// therefore leaves a paid card without a receipt, which kartenzahlungNichtGebucht deals with.
void frmKasse::cmdKarte_Click()
{
    try {
        Currency gesamt;
        if (!zahlungPruefen(true, gesamt)) {
            FocusInput();
            return;
        }
        m_bKassiervorgang = true;
        m_barAusgabe.reset();
        // A card pays the exact total, so tendered equals the total and the change is zero.
        gKasseZahlung = {false, gesamt, gesamt, Currency()};
        DisplayTextOut(QStringLiteral("Kartenzahlung"), 0, GermanFormat::Format(gesamt, u"0.00"), 1, QString(), 1, true);

        const std::shared_ptr<VyxOposDllExt::CTerminal> terminal = gOpos ? gOpos->Terminal() : nullptr;
        // Thrown rather than returned, so that the handler below shows the message and clears the
        // payment flag already set.
        if (!terminal)
            throw platform::Error(91, QStringLiteral("frmKasse"), QStringLiteral("Kein Kartenterminal eingerichtet."));
        // The field holds the total that zahlungPruefen wrote into it.
        terminal->setBetrag(m_sevGesamt->value().toCurrency());
        bool vorgang = false;
        // Both numbers are 0 because the sale has no posting or receipt yet.
        if (!amTerminalBezahlen(*terminal, KartenVorgang::Art::Zahlung, 0, 0, vorgang)) {
            zahlungOhneBuchung();
            return;
        }
        platform::ui::DoEvents();
        const qint32 buchungID = ShowWaitForm(QStringLiteral("KARTE"), false, 0, Currency(), Currency());
        // The card data serves this one posting; left in place it could be taken for a later one.
        m_kartenDaten.reset();
        if (buchungID == 0) {
            kartenzahlungNichtGebucht(*terminal, vorgang);
            zahlungOhneBuchung();
            return;
        }
        zahlungBeendet();
    } catch (const platform::Error &e) {
        m_bKassiervorgang = false;
        ShowError(e, QStringLiteral("frmKasse.cmdKarte_Click"));
        FocusInput();
    }
}

// Runs one payment on the terminal, whose amount the caller must have set. Returns whether it was
// approved, while vorgang tells whether an entry was begun. After an approval that entry is still
// open on return, because the payment isn't booked yet; after a refusal it is ended here.
bool frmKasse::amTerminalBezahlen(VyxOposDllExt::CTerminal &terminal, KartenVorgang::Art art, qint32 buchungID,
                                  qint32 belegNr, bool &vorgang)
{
    // A payment the terminal is given is on disk before it goes out, with what the terminal
    // reports while it runs: a kill before its answer is booked leaves it to be settled.
    m_kartenDaten.reset();
    vorgang = terminal.IsActive() && terminal.IsTerminalOpen();
    if (vorgang)
        KartenVorgang::Beginnen(art, buchungID, belegNr, terminal.Betrag());
    {
        // The inner block removes both callbacks as soon as Bezahlen returns or throws, before the
        // result is looked at.
        const auto danach = qScopeGuard([&terminal] {
            terminal.setStatusMeldung({});
            terminal.setBelegNrPruefung({});
        });
        // Status reports belong to the entry on disk, so they are connected only when one was
        // begun. The receipt number check is set in either case.
        if (vorgang)
            terminal.setStatusMeldung(&KartenVorgang::Melden);
        terminal.setBelegNrPruefung(KartenVorgang::BelegNrPruefung(buchungID));
        terminal.Bezahlen();
    }
    // Without an approval there is nothing to book. An entry left open would make
    // KartenVorgangKlaeren ask about it at the next payment.
    if (!terminal.TerminalResult()) {
        if (vorgang)
            KartenVorgang::Beenden();
        return false;
    }
    // A terminal that reports no receipt number leaves m_kartenDaten empty, yet the payment still
    // counts as approved.
    if (vorgang && !terminal.BelegNr().isEmpty())
        m_kartenDaten = KartenVorgang::TerminalDaten{terminal.BelegNr(), terminal.Betrag(), terminal.TraceNr(),
                                                     terminal.KartenName()};
    return true;
}

void frmKasse::kartenzahlungNichtGebucht(VyxOposDllExt::CTerminal &terminal, bool vorgang)
{
    // Ends the entry on each way out, whether the reversal was accepted, declined or failed with
    // an exception.
    const auto beendet = qScopeGuard([vorgang] {
        if (vorgang)
            KartenVorgang::Beenden();
    });
    // The terminal took the money but no receipt exists: offer the reversal while the terminal
    // can do it, else ask for it at the terminal.
    if (terminal.IsTerminalOpen()) {
        const int answer = platform::ui::MsgBox(KartenFehler + QStringLiteral("\r\n\r\nMöchten Sie die Kartenzahlung jetzt stornieren?"),
                                                platform::ui::vbYesNo | platform::ui::vbQuestion,
                                                QStringLiteral("Systemmeldung..."));
        if (answer == platform::ui::vbYes) {
            // The reversal of exactly this payment, by the number the terminal reported for it.
            terminal.setStornoBelegNr(terminal.BelegNr());
            terminal.setBelegNrPruefung(KartenVorgang::BelegNrPruefung(0));
            terminal.Storno();
            // The check and the number applied to this reversal only; cleared, they don't carry
            // over into the next terminal call.
            terminal.setBelegNrPruefung({});
            terminal.setStornoBelegNr(QString());
        }
    } else {
        platform::ui::MsgBox(KartenFehler + QStringLiteral("\r\n\r\nBitte stornieren Sie die Kartenzahlung am Terminal."),
                             platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
    }
}

// Settles a card operation left open on disk. True means the payment just started must not go on:
// the entry can't be read, is undecided or doesn't fit, or the sale has just been through the
// posting. False means nothing stands in the way.
bool frmKasse::KartenVorgangKlaeren()
{
    std::optional<KartenVorgang::Eintrag> offen;
    try {
        offen = KartenVorgang::Offen();
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("frmKasse.KartenVorgangKlaeren"));
        // An unreadable entry is treated like an open one, since the customer may already have
        // paid by card.
        return true;
    }
    if (!offen)
        return false;
    if (offen->art == KartenVorgang::Art::Rechnung)
        return rechnungsKartenzahlungKlaeren(*offen);
    const QString beschreibung = KartenVorgang::Beschreibung(*offen);
    if (offen->art == KartenVorgang::Art::Storno) {
        const int answer = platform::ui::MsgBox(
            beschreibung + QStringLiteral("\r\n\r\nHat das EC-Terminal die Kartenzahlung zurückgebucht?\r\n\r\n"
                                          "Ja: Die Kartenzahlung gilt als zurückgezahlt; der Beleg wird danach im Journal "
                                          "storniert, ohne die Zahlung noch einmal zu stornieren.\r\n"
                                          "Nein: Der Beleg bleibt eine Kartenzahlung.\r\n"
                                          "Abbrechen: Später entscheiden."),
            platform::ui::vbYesNoCancel | platform::ui::vbQuestion | platform::ui::vbDefaultButton3,
            QStringLiteral("Offene Stornierung am EC-Terminal..."));
        // Abbrechen is the default button, so Enter decides nothing; the entry stays and the
        // question returns at the next payment.
        if (answer == platform::ui::vbCancel)
            return true;
        if (answer == platform::ui::vbYes) {
            // The repayment is noted before the entry is ended. If the program stops in between,
            // the entry is still there and the question comes again, instead of the answer being
            // lost.
            m_kartenZurueck.insert(offen->buchungID);
            KartenRueckzahlung::merken(offen->buchungID);
            PassOver([this] { m_sevJornal->RedrawRows(); });
        }
        KartenVorgang::Beenden();
        return false;
    }
    // Another amount than the sale's is never booked for it.
    if (KartenVorgang::AndererBetragMelden(*offen, QStringLiteral("der Verkauf bleibt offen")))
        return true;
    switch (KartenVorgang::ZahlungFragen(*offen, QStringLiteral("Der Verkauf wird als Kartenzahlung gebucht."),
                                         QStringLiteral("Die Zahlung wird verworfen, der Verkauf bleibt offen."),
                                         QStringLiteral("Später entscheiden; bis dahin wird der Verkauf nicht bezahlt."))) {
    case KartenVorgang::Antwort::Spaeter: return true;
    case KartenVorgang::Antwort::Verworfen: return false;
    case KartenVorgang::Antwort::Buchen: break;
    }
    // The sale on the screen is the one the terminal was paid for: Order.mdb holds this
    // station's one open sale. Booked only for the amount the terminal was given.
    showSaleTab();
    // An empty sale and a total that can't be read both give no value and end in the message
    // below. So does a different total: with 24.90 on the entry and 19.90 on the screen nothing is
    // booked.
    const std::optional<Currency> summe = m_sevBestellung->rowCount() > 0 ? gesamtSummeLesen() : std::nullopt;
    if (!summe || *summe != offen->betrag) {
        platform::ui::MsgBox(QStringLiteral("Der Verkauf auf dem Bildschirm lautet nicht über %1; die Kartenzahlung kann "
                                            "nicht für ihn gebucht werden.\r\n\r\nPrüfen Sie am EC-Terminal, ob die "
                                            "Zahlung verbucht wurde, und stornieren Sie sie dort gegebenenfalls.")
                                 .arg(GermanFormat::Format(offen->betrag, u"Currency")),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
        return true;
    }
    // Continues as cmdKarte_Click does after an approval, but without the terminal: the card data
    // comes from the stored entry.
    m_bKassiervorgang = true;
    m_barAusgabe.reset();
    gKasseZahlung = {false, *summe, *summe, Currency()};
    m_kartenDaten = KartenVorgang::Genehmigt(*offen);
    const qint32 buchungID = ShowWaitForm(QStringLiteral("KARTE"), false, 0, Currency(), Currency());
    m_kartenDaten.reset();
    // No reversal is offered here when the posting fails, and the entry isn't ended at this point.
    if (buchungID == 0)
        zahlungOhneBuchung();
    else
        zahlungBeendet();
    // True even after a successful posting: the sale is already paid, so the payment that led here
    // must not charge it again.
    return true;
}
