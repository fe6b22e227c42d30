/*
 * Finds Qt's German catalogue in the library's own translations folder and installs it for the
 * application.
 */
#include "ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcToolkitTranslations, "vyx.ui.translations")

namespace platform::ui {

bool InstallToolkitTranslations(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application, so the translator stays alive while its texts are in use.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"), folder)) {
        qCWarning(lcToolkitTranslations) << "the toolkit's German texts are not installed in" << folder;
        // Otherwise the unused translator would stay until the application ends.
        translator->deleteLater();
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace platform::ui
