// Direct functions: the register's actions addressed by a number ("FN" and the number in the
// input line, or a shortcut key holding that value) and their chooser on the key menu.
#include "frmKasse.h"

#include "KasseMenus_p.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <Currency.h>
#include <Error.h>

namespace KasseMenus {

namespace {

// The chooser's entries in menu order; the five hand-overs of a sale to order management sit
// in the sub-menu of "Buchungen als Auftrag übergeben", which stores nothing itself.
constexpr Function FunctionRows[] = {
    {2, Bands::Function, "FNC_OpenKassenlade", "Kassenlade öffnen", "Kassenlade öffnen", After::Nothing, nullptr},
    {5, Bands::Function, "FNC_EinzelRabatt", "Einzelrabatt", "Einzelrabatt", After::Nothing, nullptr},
    {6, Bands::Function, "FNC_GesamtRabatt", "Gesamtrabatt", "Gesamtrabatt", After::Nothing, nullptr},
    {11, Bands::Function, "FNC_Gewinn", "Gewinnanzeige der Position", "Gewinnanzeige", After::Nothing, nullptr},
    {34, Bands::Function, "FNC_PreisAbfrage", "Preisabfrage ausführen", "Preisabfrage", After::Nothing, nullptr},
    {0, Bands::Function, "FNC_BuchungToAuftrag", "Buchungen als Auftrag übergeben", "", After::Nothing, Bands::Auftrag},
    {3, Bands::Function, "FNC_PosEdit", "Position bearbeiten", "Position bearbeiten", After::Nothing, nullptr},
    {4, Bands::Function, "FNC_DruckKopie", "Belegdruck wiederholen", "Beleg drucken", After::Nothing, nullptr},
    {7, Bands::Function, "FNC_VerkaufsGutschein", "Verkaufsgutschein", "Verkaufsgutschein", After::Focus, nullptr},
    {8, Bands::Function, "FNC_GeschenkGutschein", "Geschenk Gutschein", "Geschenk Gutschein", After::Focus, nullptr},
    {22, Bands::Function, "FNC_Anzahlung", "Anzahlung", "Anzahlung per Gutschein", After::Focus, nullptr},
    {17, Bands::Function, "FNC_GutscheinRetour", "Gutschein einlösen", "Gutschein einlösen", After::Focus, nullptr},
    {18, Bands::Function, "FNC_WarenRueckgabe", "Warenrückgabe", "Warenrückgabe / Reklamation", After::Focus, nullptr},
    {19, Bands::Function, "FNC_PrintEtikett", "Artikeletikett drucken", "Artikeletikett drucken", After::Focus, nullptr},
    {20, Bands::Function, "FNC_LoadFromMDE", "Daten aus MDE Gerät übernehmen", "Daten aus MDE Gerät", After::Focus,
     nullptr},
    {21, Bands::Function, "FNC_RechnungToKasse", "Rechnung bezahlen", "Rechnung bezahlen", After::FocusLogout, nullptr},
    {9, Bands::Function, "FNC_ZBON", "Z-BON Kassenabschluss", "Z-BON Kassenabschluss", After::Nothing, nullptr},
    {10, Bands::Function, "FNC_XBON", "X-BON Zwischenbericht", "X-BON Zwischenbericht", After::Nothing, nullptr},
    {1, Bands::Function, "FNC_Close", "Kasse schließen", "Kasse schließen", After::Nothing, nullptr},
    {12, Bands::Auftrag, "FNC_BuchungToAngebot", "Angebot", "Buchung als Angebot", After::FocusLogout, nullptr},
    {13, Bands::Auftrag, "FNC_BuchungToBestellung", "Kunden Bestellung", "Buchung als Kunden Bestellung",
     After::FocusLogout, nullptr},
    {15, Bands::Auftrag, "FNC_BuchungToLieferschein", "Lieferschein", "Buchung als Lieferschein", After::FocusLogout,
     nullptr},
    {16, Bands::Auftrag, "FNC_BuchungToRechnung", "Rechnung", "Buchung als Rechnung", After::FocusLogout, nullptr},
    {35, Bands::Auftrag, "FNC_BuchungToGutschrift", "Gutschrift", "Buchung als Gutschrift", After::FocusLogout, nullptr},
};

} // namespace

std::span<const Function> Functions()
{
    return FunctionRows;
}

const Function *FindFunction(int number)
{
    if (number == 0)
        return nullptr;
    for (const Function &row : FunctionRows) {
        if (row.number == number)
            return &row;
    }
    return nullptr;
}

const Function *FindFunctionTool(const QString &name)
{
    for (const Function &row : FunctionRows) {
        if (name == QLatin1String(row.tool))
            return &row;
    }
    return nullptr;
}

} // namespace KasseMenus

void frmKasse::DirectFunction(int nFunction)
{
    // The number is a 16-bit integer of the input line; anything beyond names no function.
    const KasseMenus::Function *row = KasseMenus::FindFunction(qint16(nFunction) == nFunction ? nFunction : 0);
    try {
        SetRechteTempUser();
        if (!row)
            return;
        // While the routine runs, a refusal names the menu entry and leaves out the after-steps.
        m_functionCaption = QString::fromUtf8(row->menuCaption);
        m_refused = false;
        struct Running
        {
            QString &caption;
            ~Running() { caption.clear(); }
        } running{m_functionCaption};

        switch (row->number) {
        case 1:
            m_main.close();
            break;
        case 2:
            if (!CheckRecht(Rechte::KasseOeffnen, QStringLiteral("Kassenlade öffnen..."), &m_main))
                return;
            OpenKassenLade();
            break;
        case 3:
            cmdBestellungEdit_Click();
            break;
        case 4:
            cmdJornalPrint_Click();
            break;
        case 5:
            SetEinzelRabatt();
            break;
        case 6:
            SetGesamtRabatt();
            break;
        case 7:
            AddGutschein(false, Currency(), false, true, false);
            break;
        case 8:
            AddGutschein(true, Currency(), false, true, false);
            break;
        case 9:
            KassenAbschluss(true);
            break;
        case 10:
            KassenAbschluss(false);
            break;
        case 11:
            ShowGewinnDialog();
            break;
        case 12:
            AuftragHandling(2);
            break;
        case 13:
            AuftragHandling(4);
            break;
        case 15:
            AuftragHandling(3);
            break;
        case 16:
            AuftragHandling(1);
            break;
        case 17:
            GutscheinRetour();
            break;
        case 18:
            WarenRueckgabe();
            break;
        case 19:
            PrintEtikettDirect();
            break;
        case 20:
            LoadMDEBestellung();
            break;
        case 21:
            RechnungToKasse();
            break;
        case 22:
            AddGutschein(false, Currency(), true, true, false);
            break;
        case 34:
            PreisAbfrage();
            break;
        case 35:
            AuftragHandling(5);
            break;
        default:
            return;
        }
        if (m_refused)
            return;
        if (row->after == KasseMenus::After::Focus || row->after == KasseMenus::After::FocusLogout)
            FocusInput();
        if (row->after == KasseMenus::After::FocusLogout && gLogoutAfterBuchung)
            m_main.Logout_User();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.DirectFunction"));
    }
}

void frmKasse::AddDirectFunction(int nFunction, const QString &Bezeichnung)
{
    try {
        if (!checkSWTasten())
            return;
        storeOnKey(Bezeichnung, QStringLiteral("FN") + QString::number(nFunction));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddDirectFunction"));
    }
}
