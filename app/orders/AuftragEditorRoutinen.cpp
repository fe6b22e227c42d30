/*
 * Passes each call of the interface straight to the free function of the same name, adding no
 * checks of its own.
 */
#include "AuftragEditorRoutinen.h"

#include "AuftragRoutinen.h"

qint32 AuftragEditorRoutinen::AddNewAuftrag(qint32 belegArt, qint32 KundenNr)
{
    return mdlDezuzorurodu50::AddNewAuftrag(belegArt, KundenNr);
}

bool AuftragEditorRoutinen::AddToNewAuftrag(qint32 belegArt, const std::shared_ptr<ado::Recordset> &rsAuftrag)
{
    // The new document's number is reduced to whether there is one; 0 means none was kept.
    return mdlDezuzorurodu50::AddToNewAuftrag(belegArt, rsAuftrag) != 0;
}

qint32 AuftragEditorRoutinen::CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag)
{
    return mdlDezuzorurodu50::CopyAuftrag(rsAuftrag);
}

void AuftragEditorRoutinen::OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool bFlag1, bool bFlag2)
{
    // bFlag1 arrives as bNeuerBeleg and bFlag2 as bPositionenGebucht.
    mdlDezuzorurodu50::OpenAuftrag(rsAuftrag, bFlag1, bFlag2);
}
