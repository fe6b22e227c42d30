#include "frmMDIMain.h"

#include "common/Globals.h"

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
}

frmMDIMain::~frmMDIMain() = default;
