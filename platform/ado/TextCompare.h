#pragma once

#include <QStringView>

// Text comparison of the in-memory Sort and Find: the same as the Jet collation and LIKE that
// SQL on the same data uses.
namespace ado::detail::TextCompare {

int compare(QStringView a, QStringView b);
// LIKE with '%' (and, as the old Find allowed, '*') for any run and '_' for one character,
// without regard to case.
bool like(QStringView text, QStringView pattern);

} // namespace ado::detail::TextCompare
