#include "frmObjects.h"

#include <Engine.h>

namespace VyxOposDllExt {

frmObjects::frmObjects(std::unique_ptr<print::ReportEngine> engine, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmObjects"));
    setAttribute(Qt::WA_DontShowOnScreen);
    m_mainLabel = engine ? std::move(engine) : std::make_unique<print::Engine>(this);
}

frmObjects::~frmObjects() = default;

print::ReportEngine &frmObjects::mainLabel() const
{
    return *m_mainLabel;
}

} // namespace VyxOposDllExt
