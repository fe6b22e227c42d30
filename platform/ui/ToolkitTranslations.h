#pragma once

#include "platform_ui_export.h"

class QCoreApplication;

namespace platform::ui {

// Loads the toolkit's own German texts (file dialogs, standard buttons, context menus of
// text fields) from Qt's translations folder and installs them into the application, which
// owns the translator. False, with a warning in the log, where the translations are not
// installed (Debian: qt6-translations-l10n); the toolkit then shows its English texts.
PLATFORM_UI_EXPORT bool InstallToolkitTranslations(QCoreApplication &app);

} // namespace platform::ui
