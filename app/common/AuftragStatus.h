#pragma once

#include <Variant.h>

#include <QString>

#include <functional>

namespace platform { class Error; }

// What the lists of order documents (the order list, a customer's documents) read of a
// document's state. Each takes the document's columns through value (a column the list lacks
// may throw: it counts as Null).
namespace mdlDezuzorurodu50 {

using AuftragSpalte = std::function<ado::Variant(const QString &column)>;

// The status marks, in this order, each only when it holds: "W" carried forward (IsInBeleg
// not empty), "D" printed (IsGedruckt), "Z" paid (IsVerbucht), "S" cancelled (IsStorniert),
// separated by single blanks ("W D Z"). A Null or missing column sets no mark.
QString AuftragStatus(const AuftragSpalte &value);

// Whether the document is closed to editing: paid, cancelled or carried forward (IsInBeleg
// with blanks trimmed not empty). Nulls count as False and empty.
bool AuftragAbgeschlossen(const AuftragSpalte &value);

// Whether the document may go to the editor. A closed one may not: the question "Bearbeiten
// nicht möglich..." offers its preview instead, and vorschau tells whether it was taken.
bool AuftragZumBearbeiten(const AuftragSpalte &value, bool &vorschau);

// A document's head as a list showed it when the user chose it, or as it is stored now.
struct BelegStand
{
    bool vorhanden = false;
    qint32 buchungID = 0;
    QString typ;
    qint32 nr = 0;
    bool verbucht = false;
    bool storniert = false;
    // IsInBeleg with blanks trimmed: the document it was carried forward into.
    QString inBeleg;
};

// The state as a list's row gives it (missing or Null columns count as False and empty).
BelegStand BelegStandAus(const AuftragSpalte &value);
// The state of the document buchungID as stored now on gConnection; vorhanden False when its
// head is gone. Its inBeleg as BindendesZiel gives it.
BelegStand LeseBelegStand(qint32 buchungID);
// The mark IsInBeleg (trimmed) while the document it names binds its source: empty when that
// document was cancelled since (its source is free again, as if it had never been carried
// forward). A mark naming a document not stored keeps binding.
QString BindendesZiel(const QString &inBeleg);
// "Rechnung Nr. 13": the kind's name and the number, as messages name a document.
QString BelegName(const QString &typ, qint32 nr);
QString BelegName(const BelegStand &stand);

// Why a command on the document chosen in the state gewaehlt may not write it now that it is
// stored as jetzt: gone, cancelled, paid, its payment reset or carried forward meanwhile; a
// plain sentence naming the document. Empty when it stands as chosen.
QString BelegGeaendert(const BelegStand &gewaehlt, const BelegStand &jetzt);
// Why the order editor may not write the document chosen in the state gewaehlt now that it is
// stored as jetzt: gone, cancelled, paid or carried forward, since it was chosen or already
// then; a plain sentence naming the document. Empty while it is open to editing.
QString BelegNichtBearbeitbar(const BelegStand &gewaehlt, const BelegStand &jetzt);

// The number of the platform::Error a document routine throws when it refuses a write because
// the document changed meanwhile or may not be written (its description the plain message).
constexpr long BelegVerweigertFehler = 3197;
// Shows such a refusal as a plain "Systemmeldung..." and tells whether e was one.
bool ZeigeBelegVerweigerung(const platform::Error &e);

} // namespace mdlDezuzorurodu50
