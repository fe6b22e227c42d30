/*
 * Builds the hidden widget with its report engine in place from the start and its serial control
 * made on first request.
 */
#include "frmObjects.h"

#include <CommControl.h>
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

platform::serial::CommControl &frmObjects::mainComm()
{
    if (!m_mainComm) {
        // The widget is the control's parent and deletes it; the member is a plain pointer without
        // ownership.
        m_mainComm = new platform::serial::CommControl(this);
        m_mainComm->setObjectName(QStringLiteral("mainComm"));
    }
    return *m_mainComm;
}

} // namespace VyxOposDllExt
