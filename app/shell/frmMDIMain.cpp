#include "frmMDIMain.h"

#include "common/Globals.h"
#include "output/PrintMailSettings.h"

#include <Engine.h>

#include <QMdiArea>

frmMDIMain::frmMDIMain(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMDIMain"));
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    setWindowTitle(gAppName);
    resize(1024, 768);
    auto engine = std::make_unique<print::Engine>(this);
    engine->setMailSettingsProvider(PrintMailSettings);
    m_mainLabel = std::move(engine);
}

frmMDIMain::~frmMDIMain() = default;

print::ReportEngine &frmMDIMain::mainLabel() const
{
    return *m_mainLabel;
}

void frmMDIMain::replaceMainLabel(std::unique_ptr<print::ReportEngine> engine)
{
    if (engine)
        m_mainLabel = std::move(engine);
}
