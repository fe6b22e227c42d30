#include "ProgramMain.h"

#include "AppVersion.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <QApplication>

int RunProgram(QApplication &app)
{
    gAppName = QString::fromUtf8(AppVersion::ProductName);
    QApplication::setApplicationName(gAppName);
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(AppVersion::Major)
                                            .arg(AppVersion::Minor)
                                            .arg(AppVersion::Revision));
    QApplication::setQuitOnLastWindowClosed(true);

    auto *mainWindow = new frmMDIMain;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow->show();
    return app.exec();
}
