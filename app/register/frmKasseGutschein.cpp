// Vouchers at the register: redeeming one (the code typed into the input line or asked by the
// direct function) and issuing one (sales voucher, down payment, gift and payout voucher).
#include "frmKasse.h"

#include "articles/vouchers/frmGutscheinDetail.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/GutscheinCode.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "common/PassOver_p.h"
#include "common/frmInputBox.h"
#include "KartenRueckzahlung.h"
#include "output/GutscheinPrint.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <optional>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;

std::shared_ptr<ado::Connection> gutscheinConnection()
{
    return gUseGutscheinServer ? gGutscheinConnection : gConnection;
}

// The voucher server opened for one register action and closed again on every way out; a
// no-op without the server.
class GutscheinServerUse
{
public:
    // False when the server is in use and could not be opened (its message has been shown
    // unless quiet).
    bool open(bool bQuiet)
    {
        if (!gUseGutscheinServer)
            return true;
        m_opened = true;
        return mdlDezuzorurodu50::OpenGutscheinServer(bQuiet);
    }
    ~GutscheinServerUse()
    {
        if (m_opened)
            PassOver([] { mdlDezuzorurodu50::CloseGutscheinServer(); });
    }

private:
    bool m_opened = false;
};

// The one voucher row, updatable.
std::shared_ptr<ado::Recordset> openGutschein(qint32 nummer)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(QStringLiteral("SELECT * FROM tbGutscheine WHERE GutscheinID=?;"), gutscheinConnection(), ado::adOpenDynamic,
             ado::adLockOptimistic, {nummer});
    return rs;
}

QString textOf(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

double doubleOf(const ado::Recordset &rs, const char *column)
{
    const ado::Variant value = GetFieldValue(rs.Fields(QString::fromLatin1(column)));
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

// The net amount of a voucher of the gross amount betrag at the rate satz, to the cent by the
// line rule: the same on its sale and on its redemption (booked negated).
double gutscheinNetto(double betrag, double satz)
{
    return VyxRegeln::SummenAusBrutto(betrag, 1, 1, satz).GesamtPreis;
}

// The sale line of a voucher (the row rs, number nummer) in gKasseArtikel: sold at its net
// and gross amount, or redeemed with both negative.
void gutscheinZeile(const ado::Recordset &rs, qint32 nummer, const QString &warenGruppe, double netto, double brutto,
                    bool eingeloest)
{
    KasseArtikelRecord &a = gKasseArtikel;
    a.EAN = GutscheinCode::Code(nummer);
    a.WarenGruppe = warenGruppe;
    a.Bezeichnung = textOf(rs, "Bezeichnung");
    a.LangText = textOf(rs, "LangText");
    a.Zusatz1.clear();
    a.Zusatz2.clear();
    a.Zusatz3.clear();
    a.FileName.clear();
    a.SerienNummer = QString::number(nummer);
    a.Konto = gKontoGutschein;
    a.Einheit = QStringLiteral("Stück");
    a.BasisMenge = 1;
    a.Menge = 1;
    a.SteuerSatz = doubleOf(rs, "SteuerSatz");
    a.EKPreis = 0;
    a.Rabatt = 0;
    a.VKPreis = netto;
    a.OriginalPreis = netto;
    a.EinzelPreis = netto;
    a.GesamtPreis = netto;
    a.EinzelPreisBrutto = brutto;
    a.GesamtPreisBrutto = brutto;
    a.IsLager = false;
    a.IsRabatt = false;
    a.IsPreisAngabe = false;
    a.IsPreisAktion = false;
    a.AktionID = 0;
    // A redemption is booked negatively; a sold voucher has no serial number of its own.
    a.IsNegativBuchung = eingeloest;
    a.IsSNAngabe = false;
}

} // namespace

// ---- Redemption ---------------------------------------------------------------------------------

bool frmKasse::LoadGutschein(const QString &code)
{
    try {
        const std::optional<qint32> nummer = GutscheinCode::Nummer(code);
        if (!nummer)
            return false;
        GutscheinServerUse server;
        if (!server.open(false))
            return false;
        const auto rs = openGutschein(*nummer);
        if (rs->Eof()) {
            ArtikelNotFound(QStringLiteral("Gutschein konnte nicht gefunden werden."));
            return false;
        }
        const ado::Variant gesperrt = GetFieldValue(rs->Fields(QStringLiteral("IsGesperrt")));
        if (!gesperrt.isNull() && gesperrt.toBool()) {
            ArtikelNotFound(QStringLiteral("Dieser Gutschein ist gesperrt."));
            return false;
        }
        // A voucher sold on a receipt whose card payment went back to the card is paid back.
        if (const std::optional<QString> grund =
                KartenRueckzahlung::GutscheinAbgelehnt(*gConnection, *nummer, KartenZurueckGezahlt())) {
            ArtikelNotFound(*grund);
            return false;
        }
        // One voucher once per sale, however its code was typed.
        const auto lines = gOrderConnection->Execute(QStringLiteral("SELECT EAN FROM tbBestellung;"));
        for (; lines && !lines->Eof(); lines->MoveNext()) {
            if (GutscheinCode::Nummer(mdlDezuzorurodu50::TextOf(GetFieldValue(lines->Fields(0)))) == nummer) {
                ArtikelNotFound(QStringLiteral("Dieser Gutschein ist bereits eingelöst."));
                PassOver([this] { m_sevBestellung->MoveLast(); });
                return false;
            }
        }

        const double betrag = doubleOf(*rs, "Betrag");
        const double satz = doubleOf(*rs, "SteuerSatz");
        gutscheinZeile(*rs, *nummer, QStringLiteral("401-GutscheinErloes"), -gutscheinNetto(betrag, satz), -betrag,
                       true);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void frmKasse::GutscheinRetour()
{
    try {
        gInputBox.bOK = false;
        gInputBox.InputType = 4;
        gInputBox.Value = QString();
        gInputBox.Caption = QStringLiteral("Gutschein");
        gInputBox.Title = QStringLiteral("Gutschein einlösen...");
        gInputBox.Description = QStringLiteral("Bitte geben Sie die Nummer des Gutscheins ein und klicken Sie auf OK.");
        gInputBox.FieldCaption = QStringLiteral("Gutschein-Nr.");
        frmInputBox(&m_main).exec();
        if (!gInputBox.bOK)
            return;
        if (LoadGutschein(GutscheinCode::Prefix() + mdlDezuzorurodu50::TextOf(gInputBox.Value).trimmed()))
            AddBestellung();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.GutscheinRetour"));
    }
}

// ---- Issuing --------------------------------------------------------------------------------------

qint32 frmKasse::AddGutschein(bool bGeschenkGutschein, Currency curBetrag, bool bAnzahlung, bool bAddToBestellung,
                              bool bUseGutscheinSteuer)
{
    // bGeschenkGutschein: not sold (gift or payout voucher); bAddToBestellung: from a direct
    // function (a sold voucher's line is added here); bUseGutscheinSteuer: the payout voucher.
    const bool verkauft = !bGeschenkGutschein;
    try {
        GutscheinServerUse server;
        if (!server.open(false))
            return 0;

        if (!CheckRecht(verkauft ? Rechte::VerkaufsGutschein : Rechte::Gutscheine,
                        verkauft ? QStringLiteral("Verkaufsgutschein erstellen...")
                                 : QStringLiteral("Geschenkgutschein erstellen..."),
                        &m_main))
            return 0;

        // The VAT of the voucher: single-purpose vouchers carry the company's voucher rate when
        // sold or paid out; a gift voucher can only be a multi-purpose one (no VAT).
        double satz = 0;
        // A company without a value counts as multi-purpose (read raw: no Null turned into False).
        const ado::Variant mz = gFirmenDaten->Fields(QStringLiteral("GS_MZ")).Value();
        if (!mz.isNull() && !mz.isEmpty() && !mz.toBool()) {
            if (verkauft || bUseGutscheinSteuer) {
                const ado::Variant rate = GetFieldValue(gFirmenDaten->Fields(QStringLiteral("GS_SteuerSatz")));
                satz = rate.isNull() || rate.isEmpty() ? 0.0 : rate.toDouble();
            } else {
                const int answer = platform::ui::MsgBox(
                    gMehrzweckGutscheinHinweis,
                    platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                    QStringLiteral("Gutscheinerstellung"));
                if (answer != platform::ui::vbYes)
                    return 0;
            }
        }

        gGutscheinDetail.bOK = false;
        gGutscheinDetail.GutscheinID = 0;
        gGutscheinDetail.PersonalNr = gRechteTemp.PersonalNr;
        gGutscheinDetail.PersonalName = gRechteTemp.LoginName;
        if (verkauft)
            gGutscheinDetail.Bezeichnung = bAnzahlung ? QStringLiteral("Anzahlung") : QStringLiteral("Gutschein");
        else
            gGutscheinDetail.Bezeichnung = bAddToBestellung ? QStringLiteral("Geschenkgutschein") : QStringLiteral("Wertgutschein");
        gGutscheinDetail.LangText.clear();
        gGutscheinDetail.Betrag = curBetrag;
        gGutscheinDetail.SteuerSatz = satz;
        // A sold or paid-out voucher is valid only once its sale is posted; the payout amount is
        // the amount the sale books.
        gGutscheinDetail.bGesperrt = verkauft || bUseGutscheinSteuer;
        gGutscheinDetail.bBetragFest = bUseGutscheinSteuer;
        {
            frmGutscheinDetail dialog(&m_main);
            dialog.exec();
        }
        if (!gGutscheinDetail.bOK)
            return 0;

        const qint32 nummer = gGutscheinDetail.GutscheinID;
        const auto rs = openGutschein(nummer);
        if (rs->Eof())
            return 0;
        if (!PrintGutschein(*rs)) {
            // A voucher that did not go out was never issued: its number is free again.
            rs->Delete();
            return 0;
        }
        if (!verkauft)
            return nummer;

        const double betrag = doubleOf(*rs, "Betrag");
        gutscheinZeile(*rs, nummer, QStringLiteral("401-Gutschein"), gutscheinNetto(betrag, doubleOf(*rs, "SteuerSatz")),
                       betrag, false);
        rs->Close();
        // The voucher stays blocked when its line could not be added (AddBestellung has said
        // why): it was printed, but never paid.
        if (bAddToBestellung && !AddBestellung())
            return 0;
        return nummer;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddGutschein"));
        FocusInput();
        return 0;
    }
}

bool frmKasse::PrintGutschein(ado::Recordset &voucher)
{
    return ::PrintGutschein(voucher);
}
