#pragma once

#include "vyxoposdllext_export.h"

#include <ReportEngine.h>

#include <QWidget>

#include <memory>

namespace platform::serial { class CommControl; }

namespace VyxOposDllExt {

// The library's hidden form. It is never shown; it carries the library's one report engine
// instance, mainLabel, on which every template print and template design of the library
// runs, and it owns the engine's windows (previews and the designer then open application
// modal, centred, as the form itself is hidden). It also carries mainComm, the serial-port
// control through which the customer display talks to its COM port, made on first use.
class VYXOPOSDLLEXT_EXPORT frmObjects : public QWidget
{
    Q_OBJECT
public:
    // engine: the instance to use; none makes the library's own engine.
    explicit frmObjects(std::unique_ptr<print::ReportEngine> engine = nullptr, QWidget *parent = nullptr);
    ~frmObjects() override;

    print::ReportEngine &mainLabel() const;
    platform::serial::CommControl &mainComm();

private:
    std::unique_ptr<print::ReportEngine> m_mainLabel;
    platform::serial::CommControl *m_mainComm = nullptr;
};

} // namespace VyxOposDllExt
