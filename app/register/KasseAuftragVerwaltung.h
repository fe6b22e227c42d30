#pragma once

#include "KasseAuftragDienste.h"

// What the register's hand-over of a sale calls of order management: the customer search, the
// order editor and its document routines, the print choice and the document print.
class KasseAuftragVerwaltung : public KasseAuftragDienste
{
public:
    bool KundenSearch(QString &key) override;
    bool OpenAuftrag(ado::Recordset &head, bool bNew, bool bReadOnly) override;
    bool VerwerfeAuftrag(qint32 buchungID) override;
    qint32 AddNewAuftrag(int nKind, qint32 KundenNr) override;
    bool AuftragPrintDialog(int &ausgabe) override;
    void PrintAuftrag(int ausgabe, ado::Recordset &head) override;
};
