#pragma once

#include <QtGlobal>

#include <memory>

namespace ado { class Recordset; }

// The order editor's entry points as the windows of customers, orders and the register call
// them. The order editor installs its implementation; until then Current() is none and the
// callers keep the tools that need it hidden.
class AuftragEditor
{
public:
    virtual ~AuftragEditor();

    // A new document of the kind (1 RG, 2 AG, 3 LS, 4 BS, 5 GS) for the customer, opened in
    // the editor; its BuchungID once finished, 0 when refused or cancelled.
    virtual qint32 AddNewAuftrag(qint32 belegArt, qint32 KundenNr) = 0;
    // Carries the document under rsAuftrag's cursor forward into a new one of the kind.
    virtual bool AddToNewAuftrag(qint32 belegArt, const std::shared_ptr<ado::Recordset> &rsAuftrag) = 0;
    // A copy of the document under rsAuftrag's cursor, opened in the editor; its BuchungID once
    // finished, 0 when cancelled.
    virtual qint32 CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag) = 0;
    // Opens the document under rsAuftrag's cursor in the editor.
    virtual void OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool bFlag1, bool bFlag2) = 0;

    // The installed editor (not owned), or none.
    static AuftragEditor *Current();
    static void Install(AuftragEditor *editor);
};
