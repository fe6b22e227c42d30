#pragma once

#include "platform_ui_export.h"

#include <QImage>
#include <QString>

namespace platform::ui {

// Reads a bmp, jpg or gif picture. Throws platform::Error 53 when the file does not exist and
// 481 when it is no readable picture.
PLATFORM_UI_EXPORT QImage LoadPicture(const QString &path);

} // namespace platform::ui
