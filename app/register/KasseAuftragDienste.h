#pragma once

#include <QString>
#include <QtGlobal>

namespace ado { class Recordset; }

// What the hand-over of a sale to order management calls of its neighbours: the customer
// search frmKundenSearch (with gSuche), the order editor (mdlDezuzorurodu50.OpenAuftrag with
// frmAuftragDetail, mdlDezuzorurodu50.AddNewAuftrag with the order wizard), the print choice
// frmAuftragPrintDialog (with gPrint) and frmMDIMain.PrintAuftrag. The register holds one
// once those windows exist; until then the hand-over refuses.
class KasseAuftragDienste
{
public:
    virtual ~KasseAuftragDienste() = default;

    // frmKundenSearch, modal: true when confirmed, key then the search's "<text>|<KundenNr>".
    virtual bool KundenSearch(QString &key) = 0;
    // The order editor on a new document's head (the current row of head); true when the user
    // finished it (gAuftragDetail.bOK).
    virtual bool OpenAuftrag(ado::Recordset &head, bool bNew, bool bReadOnly) = 0;
    // The new document the editor was left without finishing removed, head and lines, while it
    // stands as the editor left it; one another station paid, cancelled or saved meanwhile stays
    // and is named (mdlDezuzorurodu50.VerwerfeNeuenBeleg). True when it is gone.
    virtual bool VerwerfeAuftrag(qint32 buchungID) = 0;
    // The order wizard for a new, empty document of the kind; its BuchungID, 0 when none.
    virtual qint32 AddNewAuftrag(int nKind, qint32 KundenNr) = 0;
    // frmAuftragPrintDialog: true with the chosen output (0 print, 2 PDF by e-mail), false
    // for "Kein Druck (ESC)".
    virtual bool AuftragPrintDialog(int &ausgabe) = 0;
    virtual void PrintAuftrag(int ausgabe, ado::Recordset &head) = 0;
};
