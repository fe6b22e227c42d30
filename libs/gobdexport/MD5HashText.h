#pragma once

#include "vyxgobdexport_export.h"

#include <QString>

namespace VyxGoBDExport {

// The fixed text every record hash ends with: a key of the installation, never shown, logged
// or stored with a booking. The library holds a default of 12 characters; the program's
// start-up hands over the installation's own text. An empty text keeps the one in use.
VYXGOBDEXPORT_EXPORT void SetMD5HashText(const QString &text);

namespace Internal {
QString MD5HashText();
} // namespace Internal

} // namespace VyxGoBDExport
