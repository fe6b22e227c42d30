// The window's hand-overs to its dialogs: each fills the dialog's record as the calling routine
// wants it and shows the dialog modally over the main window.
#include "frmArtikel.h"
#include "frmArtikelDetail.h"
#include "frmArtikelLieferant.h"
#include "frmArtikelMoveToWarenGruppe.h"
#include "frmArtikelSerienNummer.h"
#include "frmArtikelSteuerSaetze.h"

#include "common/Globals.h"
#include "common/frmInputBox.h"
#include "shell/frmMDIMain.h"

// The calling routine fills gInputBox beforehand and reads the entry from it afterwards; only the
// confirmation is returned.
bool frmArtikel::ShowInputBox()
{
    // The dialog is a temporary that lives until exec returns, so the answer has to come back
    // through the global record.
    frmInputBox(&m_main).exec();
    return gInputBox.bOK;
}

bool frmArtikel::ShowMoveToWarenGruppe(QString &szWarenGruppe)
{
    // A fresh record keeps an earlier call's group and confirmation out of this one.
    gArtikelMoveToWarenGruppe = ArtikelMoveToWarenGruppeRecord{};
    frmArtikelMoveToWarenGruppe(&m_main).exec();
    if (!gArtikelMoveToWarenGruppe.bOK)
        return false;
    // The caller's text is written only after OK; on cancel it keeps its value.
    szWarenGruppe = gArtikelMoveToWarenGruppe.WarenGruppe;
    return true;
}

bool frmArtikel::ShowSteuerSaetze(double &SteuerSatz, double &SteuerSatzNeu, bool &ChangeVKPreis)
{
    // Clears the old confirmation and presets the price change to on. The three output arguments
    // are filled only when the dialog is confirmed.
    gArtikelSteuerSaetze.bOK = false;
    gArtikelSteuerSaetze.ChangeVKPreis = true;
    frmArtikelSteuerSaetze(&m_main).exec();
    if (!gArtikelSteuerSaetze.bOK)
        return false;
    SteuerSatz = gArtikelSteuerSaetze.SteuerSatz;
    SteuerSatzNeu = gArtikelSteuerSaetze.SteuerSatzNeu;
    ChangeVKPreis = gArtikelSteuerSaetze.ChangeVKPreis;
    return true;
}

// Returns 0 if the dialog did not load its record, 1 if it loaded but was not confirmed, and 2 if
// it was confirmed.
int frmArtikel::ShowArtikelDetail(bool bNew, bool bCopy)
{
    gArtikelDetail = ArtikelDetailRecord{};
    gArtikelDetail.Mode = bNew ? -1 : 0;
    gArtikelDetail.bCopy = bCopy;
    // The dialog works with the window's own recordset.
    gArtikelDetail.RS = m_rsArtikel;
    gArtikelDetail.bArtikelWindow = true;
    const bool ok = ::ShowArtikelDetail(&m_main);
    if (!gArtikelDetail.bLoaded)
        return 0;
    return ok ? 2 : 1;
}

// Uses the same result codes as ShowArtikelDetail: 0 not loaded, 1 not confirmed, 2 confirmed.
int frmArtikel::ShowArtikelLieferant(bool bNew, double EKPreis)
{
    gArtikelLieferant = ArtikelLieferantRecord{};
    gArtikelLieferant.Mode = bNew ? -1 : 0;
    gArtikelLieferant.EKPreis = EKPreis;
    const bool ok = ::ShowArtikelLieferant(nullptr);
    if (!gArtikelLieferant.bLoaded)
        return 0;
    return ok ? 2 : 1;
}

bool frmArtikel::ShowArtikelSerienNummer()
{
    // Sets the mode value that the other dialogs here use for a new record, and clears the
    // confirmation so that an old one cannot be returned.
    gFirmenDatenDlg.Mode = -1;
    gFirmenDatenDlg.bOK = false;
    frmArtikelSerienNummer(&m_main).exec();
    return gFirmenDatenDlg.bOK;
}
