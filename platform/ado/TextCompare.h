#pragma once

#include <QString>
#include <QStringView>

// Text comparison of the in-memory Sort and Find, meant to agree with the Jet collation and
// LIKE that SQL on the same data uses.
namespace ado::detail::TextCompare {

// A key whose plain comparison orders as the collation does (case and accents folded, ß as ss).
QString sortKey(QStringView text);
int compare(QStringView a, QStringView b);
// LIKE with '%' and '*' for any run, '_' and '?' for one character, without regard to case.
bool like(QStringView text, QStringView pattern);

} // namespace ado::detail::TextCompare
