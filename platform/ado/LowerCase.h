#pragma once

#include "platform_ado_export.h"

#include <QString>
#include <QStringView>

namespace ado {

// The text lower-cased as the embedded database does it: as LCASE gives it and as LIKE folds
// it when it compares, one character (whole code point, also beyond U+FFFF) at a time, each
// to one character, ß kept. What the program lower-cases to meet texts the database
// lower-cased (the search structures) goes through here.
PLATFORM_ADO_EXPORT QString LowerCase(QStringView text);

} // namespace ado
