#pragma once

#include "vyxbnn_export.h"

#include <QByteArrayView>
#include <QString>

namespace VyxBNN::mdlType {

// The bytes of an OEM (code page 850) text as characters, one character per byte.
VYXBNN_EXPORT QString OemToAnsi(QByteArrayView text);
// Whether the path names a file whose length can be read.
VYXBNN_EXPORT bool FileExists(const QString &path);

} // namespace VyxBNN::mdlType
