#pragma once

#include <Variant.h>

#include <QString>

#include <functional>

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

} // namespace mdlDezuzorurodu50
