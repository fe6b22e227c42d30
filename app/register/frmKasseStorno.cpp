// Cancelling a receipt from the journal ("Stornieren"): after the refusals, the right, the
// reason and the card reversal, the receipt is cancelled as one booking: the row marked with
// reason and cancelling user, an invoice paid here made open again, or for a register receipt
// its vouchers, stock, serial numbers, promotion counters and DATEV turnover turned back; the
// signing of the cancellation; then the cancellation receipt printed.
//
// The booking follows the register's pattern: one ado::TransactionGuard on gConnection, the
// clock read once; any failure rolls back, re-reads the journal and the company row and is
// reported under "frmKasse.cmdJornalStorno_Click"; nothing of it stays.
#include "frmKasse.h"

#include "frmSetBelegStorno.h"

#include "common/BuchungSignatur.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "common/PassOver_p.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <AdoConstants.h>
#include <CApplication.h>
#include <CTerminal.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Errors.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDateTime>
#include <QLoggingCategory>

#include <set>

namespace {

using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;

Q_LOGGING_CATEGORY(lcStorno, "vyx.register.storno")

const QString Procedure = QStringLiteral("frmKasse.cmdJornalStorno_Click");
const QString Source = QStringLiteral("VyxGroupTessaro");

// A failure that was already shown to the cashier (the voucher server's message): the booking
// rolls back without a second report.
struct SchonGemeldet
{
};

// The vouchers a cancellation changes, by number: blocked (IsGesperrt on) or freed
// (IsGesperrt off, RetoureDatum emptied). A voucher in both is blocked.
//
// On the main database the changes join the booking. On the voucher server, which shares no
// transaction with it, the blocks are written right before the main commit and taken back
// when the booking rolls back (only the vouchers this cancellation blocked), the releases
// after the commit: a crash leaves a voucher blocked, never redeemable by mistake.
class StornoGutscheine
{
public:
    void sperren(qint32 id) { m_sperren.insert(id); }
    void freigeben(qint32 id) { m_frei.insert(id); }

    // Inside the booking, before the commit.
    void vorCommit()
    {
        if (!gUseGutscheinServer) {
            for (qint32 id : m_sperren)
                gConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"), {true, id});
            for (qint32 id : freie())
                gConnection->Execute(
                    QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=NULL WHERE GutscheinID=?;"),
                    {false, id});
            return;
        }
        if (m_sperren.empty())
            return;
        if (!mdlDezuzorurodu50::OpenGutscheinServer(false))
            throw SchonGemeldet{};
        struct Schliessen
        {
            ~Schliessen() { mdlDezuzorurodu50::CloseGutscheinServer(); }
        } schliessen;
        for (qint32 id : m_sperren) {
            const auto row = gGutscheinConnection->Execute(
                QStringLiteral("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=?;"), {id});
            if (!row || row->Eof() || mdlDezuzorurodu50::GetFieldValue(row->Fields(0)).toBool())
                continue;
            gGutscheinConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"),
                                          {true, id});
            m_gesperrt.push_back(id);
        }
    }

    // After a rollback: the server's blocks of this cancellation are taken back.
    void zuruecknehmen() noexcept
    {
        if (m_gesperrt.empty())
            return;
        try {
            if (!mdlDezuzorurodu50::OpenGutscheinServer(true)) {
                qCWarning(lcStorno) << "voucher blocks not taken back, server not reached:" << m_gesperrt;
                return;
            }
            for (qint32 id : m_gesperrt)
                gGutscheinConnection->Execute(
                    QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"), {false, id});
        } catch (const std::exception &e) {
            qCWarning(lcStorno) << "voucher blocks not taken back:" << e.what();
        }
        PassOver([] { mdlDezuzorurodu50::CloseGutscheinServer(); });
        m_gesperrt.clear();
    }

    // After the commit: the server's releases. False when a voucher could not be freed; it
    // stays blocked.
    bool nachCommit()
    {
        if (!gUseGutscheinServer || freie().empty())
            return true;
        if (!mdlDezuzorurodu50::OpenGutscheinServer(false))
            return false;
        bool ok = true;
        try {
            for (qint32 id : freie())
                gGutscheinConnection->Execute(
                    QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=NULL WHERE GutscheinID=?;"),
                    {false, id});
        } catch (const std::exception &e) {
            qCWarning(lcStorno) << "vouchers not freed after a cancellation:" << e.what();
            ok = false;
        }
        PassOver([] { mdlDezuzorurodu50::CloseGutscheinServer(); });
        return ok;
    }

private:
    std::set<qint32> freie() const
    {
        std::set<qint32> frei;
        for (qint32 id : m_frei) {
            if (!m_sperren.count(id))
                frei.insert(id);
        }
        return frei;
    }

    std::set<qint32> m_sperren;
    std::set<qint32> m_frei;
    std::vector<qint32> m_gesperrt;
};

// The voucher number of a line's EAN ("WGS" and a whole number, any letter case).
std::optional<qint32> gutscheinNummer(const QString &ean)
{
    if (ean.left(3).toUpper() != QLatin1String("WGS"))
        return std::nullopt;
    return GermanFormat::CLng(QStringView(ean).mid(3));
}

QString textOf(ado::Recordset &rs, const char *column)
{
    return TextOf(mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

double numberOf(ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))).toDouble();
}

bool flagOf(ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))).toBool();
}

} // namespace

frmKasse::KartenStorno frmKasse::TerminalStorno()
{
    const std::shared_ptr<VyxOposDllExt::CTerminal> terminal = gOpos ? gOpos->Terminal() : nullptr;
    if (!terminal || !terminal->IsActive())
        return KartenStorno::KeinTerminal;
    const bool offen = terminal->IsTerminalOpen();
    terminal->Storno();
    if (!terminal->TerminalResult())
        return KartenStorno::Abgelehnt;
    return offen ? KartenStorno::Storniert : KartenStorno::VonHand;
}

void frmKasse::cmdJornalStorno_Click()
{
    try {
        if (rksvGate()) {
            FocusInput();
            return;
        }
        if (m_sevJornal->rowCount() == 0 || !RS_KasseBuchung || RS_KasseBuchung->State() != ado::adStateOpen
            || RS_KasseBuchung->Eof() || RS_KasseBuchung->Bof()) {
            SetJornalMessage(QStringLiteral("Keine Belege vorhanden."));
            return;
        }
        if (flagOf(*RS_KasseBuchung, "IsStorniert")) {
            SetJornalMessage(QStringLiteral("Beleg ist bereits storniert."));
            return;
        }
        if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Beleg stornieren..."), &m_main)) {
            FocusInput();
            return;
        }
        gBelegStorno.bOK = false;
        gBelegStorno.StornoGrund.clear();
        frmSetBelegStorno(&m_main).exec();
        if (!gBelegStorno.bOK) {
            FocusInput();
            return;
        }

        const qint32 buchungID = RS_KasseBuchung->Fields(QStringLiteral("BuchungID")).Value().toInt();
        const QString belegTyp = textOf(*RS_KasseBuchung, "BelegTyp");
        // A card payment reversed in this run whose cancellation then failed is not reversed again.
        bool storniert = false;
        if (textOf(*RS_KasseBuchung, "ZahlArt") == QLatin1String("KARTE") && !m_kartenStorniert.contains(buchungID)) {
            const KartenStorno karte = TerminalStorno();
            if (karte == KartenStorno::Abgelehnt) {
                FocusInput();
                return;
            }
            storniert = karte == KartenStorno::Storniert;
        }

        if (!bucheStorno(buchungID)) {
            if (storniert || m_kartenStorniert.contains(buchungID)) {
                if (!m_kartenStorniert.contains(buchungID))
                    m_kartenStorniert << buchungID;
                platform::ui::MsgBox(QStringLiteral("Die Kartenzahlung wurde am Terminal storniert, der Beleg konnte "
                                                    "aber nicht storniert werden.\r\n\r\nBitte stornieren Sie den Beleg "
                                                    "erneut; die Kartenzahlung wird dabei nicht noch einmal storniert."),
                                     platform::ui::vbOKOnly | platform::ui::vbExclamation,
                                     QStringLiteral("Systemmeldung..."));
            }
            FocusInput();
            return;
        }
        m_kartenStorniert.removeAll(buchungID);

        // The cancellation receipt; an invoice paid here has left the journal and prints none.
        if (belegTyp != QLatin1String("RG")
            && RS_KasseBuchung->Find(QStringLiteral("BuchungID = %1").arg(buchungID), 0, ado::adSearchForward)) {
            const qint32 nType = JornalPrinterDialog();
            if (nType != 0)
                JornalPrintKassenBeleg(*RS_KasseBuchung, nType);
        }
        m_sevJornal->Refresh();
    } catch (const platform::Error &e) {
        PassOver([this] {
            if (RS_KasseBuchung && RS_KasseBuchung->EditMode() != ado::adEditNone)
                RS_KasseBuchung->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, Procedure);
    }
    FocusInput();
}

bool frmKasse::bucheStorno(qint32 BuchungID)
{
    const QDateTime jetzt = QDateTime::currentDateTime();
    StornoGutscheine gutscheine;
    // The stock-taking mirrors of the stock movements wait for the commit.
    mdlDezuzorurodu50::InventurSpiegel spiegel;
    // After a rollback the client copies may still show what it removed.
    const auto nachRollback = [this] {
        PassOver([] {
            if (gFirmenDaten)
                gFirmenDaten->Requery();
        });
        LoadKasseBuchungen();
    };
    try {
        ado::TransactionGuard transaction(*gConnection);
        ado::Recordset &beleg = *RS_KasseBuchung;
        const QString belegTyp = textOf(beleg, "BelegTyp");
        const ado::Variant belegNr = beleg.Fields(QStringLiteral("BelegNr")).Value();
        const Currency brutto = mdlDezuzorurodu50::GetFieldValue(beleg.Fields(QStringLiteral("Brutto"))).toCurrency();

        beleg.Fields(QStringLiteral("PersonalNr")).setValue(gRechteTemp.PersonalNr);
        beleg.Fields(QStringLiteral("PersonalName")).setValue(gRechteTemp.LoginName);
        beleg.Fields(QStringLiteral("StornoGrund")).setValue(gBelegStorno.StornoGrund);
        beleg.Fields(QStringLiteral("IsStorniert")).setValue(true);
        beleg.Fields(QStringLiteral("IsGedruckt")).setValue(false);
        beleg.Update();

        if (belegTyp == QLatin1String("RG")) {
            // The invoice is open and unpaid again and belongs to no till period; its own lines,
            // stock and vouchers were never touched by its payment.
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt=?, KartenTyp=?, ZahlungEingang=NULL, "
                                                "IsVerbucht=?, AbschlussID=?, IsStorniert=?, IsGedruckt=? "
                                                "WHERE BelegNr=? AND BelegTyp='RG';"),
                                 {QString(), QString(), false, 0, false, true, belegNr});
        } else {
            ado::Recordset lines;
            lines.setCursorLocation(ado::adUseClient);
            lines.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=?;"), gConnection,
                       ado::adOpenDynamic, ado::adLockOptimistic, {BuchungID});
            for (; !lines.Eof(); lines.MoveNext()) {
                const QString ean = textOf(lines, "EAN");
                const double menge = numberOf(lines, "Menge");
                if (const std::optional<qint32> nummer = gutscheinNummer(ean)) {
                    // A negative receipt blocks every voucher on it, any other frees those
                    // redeemed on it; a voucher the receipt sold or paid out is void with it.
                    if (brutto < Currency())
                        gutscheine.sperren(*nummer);
                    else if (flagOf(lines, "IsNegativBuchung"))
                        gutscheine.freigeben(*nummer);
                    if (numberOf(lines, "GesamtPreisBrutto") > 0)
                        gutscheine.sperren(*nummer);
                }

                lines.Fields(QStringLiteral("Datev_Umsatz")).setValue(0.0);
                lines.Update();

                if (flagOf(lines, "IsLager")) {
                    if (menge < 0)
                        mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), ean, -menge, false, false, QString());
                    else if (menge > 0)
                        mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), ean, menge, true, false, QString());
                }
                // A sold serial number is unsold again; a returned one was freed by its posting.
                const QString serienNummer = textOf(lines, "SerienNummer");
                if (!serienNummer.isEmpty() && menge >= 0) {
                    gConnection->Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp=?, "
                                                        "BelegNr=? WHERE EAN=? AND ArtikelSN=?;"),
                                         {QString(), 0, ean, serienNummer});
                }
                if (flagOf(lines, "IsPreisAktion")
                    && !mdlDezuzorurodu50::SetPreisAktionUmsatz(
                        mdlDezuzorurodu50::GetFieldValue(lines.Fields(QStringLiteral("AktionID"))).toInt(), ean, menge,
                        mdlDezuzorurodu50::GetFieldValue(lines.Fields(QStringLiteral("GesamtPreis"))).toCurrency(), false))
                    throw platform::Error(ado::ErrorNumber::TypeMismatch, Source,
                                          QStringLiteral("Der Umsatz der Preisaktion zu \"%1\" konnte nicht "
                                                         "zurückgebucht werden.").arg(ean));
            }
            lines.Close();
        }

        const QString fehler = mdlDezuzorurodu50::CurrentBuchungSignatur()->CreateBelegFromBuchung(
            BuchungID, true, GermanFormat::Format(jetzt, u"dd.mm.yyyy"), GermanFormat::Format(jetzt, u"hh:mm:ss"));
        if (!fehler.isEmpty())
            throw platform::Error(5, Source, fehler);

        gutscheine.vorCommit();
        transaction.commit();
    } catch (const SchonGemeldet &) {
        gutscheine.zuruecknehmen();
        nachRollback();
        return false;
    } catch (const platform::Error &e) {
        gutscheine.zuruecknehmen();
        nachRollback();
        mdlDezuzorurodu50::ShowError(e, Procedure);
        return false;
    }

    spiegel.Commit();
    if (!gutscheine.nachCommit())
        platform::ui::MsgBox(QStringLiteral("Der Beleg wurde storniert, die darauf eingelösten Gutscheine konnten aber "
                                            "nicht wieder freigegeben werden. Sie bleiben gesperrt."),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
    PassOver([this] { RS_KasseBuchung->Requery(); });
    PassOver([this] { m_sevJornal->Refresh(); });
    return true;
}
