#pragma once

#include "common/BelegInhalt.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

namespace ado { class Recordset; }

// The routines that put an order document into the order editor. They live beside the editor
// because they open it; windows of other folders reach them through AuftragEditor.
namespace mdlDezuzorurodu50 {

// A new document of the kind (1 RG ... 5 GS) for the customer (0: asks through the customer
// search). Number and head row are written in one transaction before the editor opens; a
// document the editor did not finish is removed again with its lines while it stands as the
// editor left it (VerwerfeNeuenBeleg). The new BuchungID when finished, else 0.
qint32 AddNewAuftrag(qint32 nBelegTyp, qint32 nKundenNr);

// Opens the document under rsAuftrag's cursor in the editor. The document is read again by its
// key first: one deleted, cancelled, paid or carried forward (since the caller read it or
// already) is refused with a message naming it. An existing document is edited through a head
// read by its key (the caller re-reads its own afterwards), a new one (bNeuerBeleg) through
// rsAuftrag itself. A printed document is only opened after the user confirms. bNeuerBeleg
// without bPositionenGebucht: a document just made whose lines moved no stock (number
// editable). The caller reads gAuftragDetail.bOK afterwards.
// quellen: the documents a new one was carried forward from, with their lines as copied
// (quellenZeilen, in the same order): the editor's save bills them as they stood then or is
// refused, and marks them.
void OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool bNeuerBeleg, bool bPositionenGebucht,
                 const QList<qint32> &quellen = {}, const QList<BelegZeilen> &quellenZeilen = {});

// A copy of the document under rsAuftrag's cursor: a new document of its kind with a new number
// and its lines (without serial numbers), opened in the editor. The copy's BuchungID when
// finished; 0 otherwise, and then nothing of the copy stays (unless another station made it its
// own meanwhile: VerwerfeNeuenBeleg).
qint32 CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag);

// Carries the document under rsAuftrag's cursor forward into a new document of the kind
// nBelegTyp (its head from the customer's current data, its lines copied, a credit note's
// prices negated). The editor's save bills the source as it was copied or is refused naming
// it, and marks it (IsInBeleg) in its transaction; afterwards rsAuftrag is re-read. The new
// BuchungID when finished, else 0 with nothing left (VerwerfeNeuenBeleg).
qint32 AddToNewAuftrag(qint32 nBelegTyp, const std::shared_ptr<ado::Recordset> &rsAuftrag);

// Why a document cannot be carried forward any more: the message for a source of the kind
// sourceBelegTyp whose IsInBeleg names the document it went into.
QString WeitergefuehrtMeldung(const QString &sourceBelegTyp, const QString &isInBeleg);
// The message for a cancelled source.
QString StorniertMeldung();

// The 27 columns a document line shares with the editor's working lines and with a copied
// line, in the order they are written.
extern const std::array<const char *, 27> ZeilenSpalten;

// Re-reads rs and puts it back on the row of the document buchungID (on its first row when
// that one is gone).
void ZurueckAufBuchung(ado::Recordset &rs, qint32 buchungID);

// How a run of the editor on gAuftragDetail ended.
enum class EditorErgebnis { NichtGeladen, Abgebrochen, Gespeichert };
// Loads the editor on gAuftragDetail and shows it modally when it loaded.
EditorErgebnis ZeigeAuftragEditor();

// Deletes a document's head and lines in one transaction.
void DeleteAuftrag(qint32 buchungID);

// Removes a new document its editor was left without finishing, head and lines in one
// transaction, only while it stands as the editor left it (wieVerlassen, gAuftragDetail.Inhalt;
// not read when the editor never loaded it: then while it is still open). One that another
// station paid, cancelled, carried forward or saved meanwhile stays as it stands, and the
// message naming it is shown. True when it is gone.
bool VerwerfeNeuenBeleg(qint32 buchungID, const BelegInhalt &wieVerlassen);

} // namespace mdlDezuzorurodu50
