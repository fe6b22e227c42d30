#pragma once

#include "common/AuftragEditor.h"

// The order editor's entry points as the windows of other folders reach them: the document
// routines of this folder behind the interface they call.
class AuftragEditorRoutinen : public AuftragEditor
{
public:
    qint32 AddNewAuftrag(qint32 belegArt, qint32 KundenNr) override;
    bool AddToNewAuftrag(qint32 belegArt, const std::shared_ptr<ado::Recordset> &rsAuftrag) override;
    qint32 CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag) override;
    void OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool bFlag1, bool bFlag2) override;
};
