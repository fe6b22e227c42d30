// The X report and the Z closing of this station's till period (KassenAbschluss).
//
// The Z closing completes the period's row in one statement that only a row still open
// takes: the figures, the count, the difference, the operator and IsAbschluss together, so a
// period is closed once and whole, even when two windows or stations reach it.
#include "frmKasse.h"

#include "frmKasseKassenAbschluss.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenAbschlussPrint.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CTerminal.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Windows.h>

namespace {

qint32 abschlussIdOf(const std::shared_ptr<ado::Recordset> &rs)
{
    if (!rs || rs->State() != ado::adStateOpen || rs->Eof() || rs->Bof())
        return 0;
    return rs->Fields(QStringLiteral("AbschlussID")).Value().toInt();
}

} // namespace

void frmKasse::KassenAbschluss(bool bAbschluss)
{
    try {
        // The sale lines in view; the pointer moves only when the tab changes.
        const platform::ui::TabStripTab *tab = m_sevRegisterBestellung->selectedItem();
        if (!tab || tab->index() != 1)
            showSaleTab();
        if (BestellungCount() > 0) {
            ArtikelNotFound(QStringLiteral("Bitte erst Buchung abrechnen."));
            FocusInput();
            return;
        }
        if (!CheckRecht(bAbschluss ? Rechte::ZBON : Rechte::XBON,
                        bAbschluss ? QStringLiteral("Z-Bericht Kassenabschluss...") : QStringLiteral("X-BON Zwischenbericht..."),
                        &m_main)) {
            FocusInput();
            return;
        }
        // A card payment or reversal whose answer a former run never booked is settled before
        // the period and the terminal's day are closed: the closing holds what the terminal made.
        if (bAbschluss && KartenVorgangKlaeren()) {
            FocusInput();
            return;
        }
        if (bAbschluss
            && platform::ui::MsgBox(QStringLiteral("Möchten Sie vor dem Kassenabschluss eine Entnahme an die Bank erstellen?"),
                                    platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Bankentnahme"))
                   == platform::ui::vbYes
            && !KassenEntnahmeBank())
            return;

        if (!FillStruktur_KassenAbschluss(abschlussIdOf(RS_KassenAbschluss), false)) {
            platform::ui::MsgBox(QStringLiteral("Die Zahlen des Kassenabschlusses konnten nicht ermittelt werden."),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
            return;
        }
        gKassenAbschluss.PersonalName = gRechteTemp.LoginName;
        gKassenAbschluss.PersonalNr = gRechteTemp.PersonalNr;
        gKassenAbschluss.bAbschluss = bAbschluss;
        gKassenAbschluss.bOK = false;
        // The drawer opens for counting, an opening of the period as any other: the dialog and the
        // printed closing show the count the period's row then stores.
        if (bAbschluss) {
            OpenKassenLade();
            const auto row = gConnection->Execute(
                QStringLiteral("SELECT KassenOeffnungen FROM tbKassenAbschluss WHERE AbschlussID=?;"),
                {gKassenAbschluss.AbschlussID});
            if (row && !row->Eof())
                gKassenAbschluss.KassenOeffnungen = mdlDezuzorurodu50::GetFieldValue(row->Fields(0)).toInt();
        }

        frmKasseKassenAbschluss(&m_main, [this] { AbschlussDrucken(JornalPrinterDialog(), false, false); }).exec();
        if (!gKassenAbschluss.bOK)
            return;

        if (TerminalKassenSchnitt() == KassenSchnittErgebnis::Fehlgeschlagen) {
            platform::ui::MsgBox(QStringLiteral("Der Kassenschnitt konnte an Ihren EC-Terminal nicht durchgeführt werden.\n\n"
                                                "Lösen Sie den Kassenschnitt manuell an Ihren EC-Terminal aus, damit die "
                                                "Buchungsdaten an das Rechenzentrum übergeben werden."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("EC-Terminal"));
        }

        if (!abschlussSpeichern())
            return;
        AbschlussDrucken(JornalPrinterDialog(), true, false);
        platform::ui::DoEvents();
        AbschlussAbmelden();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.KassenAbschluss"));
    }
}

bool frmKasse::abschlussSpeichern()
{
    const KassenAbschlussRecord &k = gKassenAbschluss;
    const double differenz = mdlDezuzorurodu50::RoundValue(k.IstBestand.toDouble() - k.SollBestand.toDouble(), 2);
    qint64 affected = 0;
    gConnection->Execute(
        QStringLiteral("UPDATE tbKassenAbschluss SET EndDatum=?, EndZeit=?, PersonalNr=?, PersonalName=?, KarteAnzahl=?, "
                       "KarteBrutto=?, KarteNetto=?, BARAnzahl=?, BARBrutto=?, BARNetto=?, EntnahmenAnzahl=?, Entnahmen=?, "
                       "EinlagenAnzahl=?, Einlagen=?, StornosAnzahl=?, Stornos=?, KundenAnzahl=?, Kunden=?, SollBestand=?, "
                       "IstBestand=?, Differenz=?, IsAbschluss=? WHERE AbschlussID=? AND IsAbschluss=0;"),
        {k.EndDatum, k.EndZeit, k.PersonalNr, k.PersonalName, k.KarteAnzahl, k.KarteBrutto, k.KarteNetto, k.BARAnzahl,
         k.BARBrutto, k.BARNetto, k.EntnahmenAnzahl, k.Entnahmen, k.EinlagenAnzahl, k.Einlagen, k.StornosAnzahl, k.Stornos,
         k.KundenAnzahl, k.Kunden, k.SollBestand, k.IstBestand, differenz, true, k.AbschlussID},
        &affected);
    RS_KassenAbschluss->Requery();
    if (affected == 0) {
        platform::ui::MsgBox(QStringLiteral("Der Kassenabschluss wurde bereits an anderer Stelle durchgeführt. Der "
                                            "Kassenabschluss wird nicht gedruckt."),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
        return false;
    }
    return true;
}

frmKasse::KassenSchnittErgebnis frmKasse::TerminalKassenSchnitt()
{
    const std::shared_ptr<VyxOposDllExt::CTerminal> terminal = gOpos ? gOpos->Terminal() : nullptr;
    if (!terminal || !terminal->IsActive())
        return KassenSchnittErgebnis::KeinTerminal;
    terminal->KassenSchnitt();
    return terminal->TerminalResult() ? KassenSchnittErgebnis::Durchgefuehrt : KassenSchnittErgebnis::Fehlgeschlagen;
}

bool frmKasse::AbschlussDrucken(qint32 nType, bool bAbschluss, bool bKopie)
{
    return PrintKassenAbschluss(nType, bAbschluss, bKopie);
}

void frmKasse::AbschlussAbmelden()
{
    // What the main window's close does while the register is open.
    m_main.Logout_User();
}
