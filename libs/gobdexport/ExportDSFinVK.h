#pragma once

#include "ExportEntry.h"

namespace VyxGoBDExport {

// "VyxGoBDExport.ExportDSFinVK": the entry of the DSFinV-K export. It exports nothing: its
// ShowExportDialog tells the user to use the GoBD export instead.
class VYXGOBDEXPORT_EXPORT ExportDSFinVK : public ExportEntry
{
public:
    ExportDSFinVK();   // TSEReady False
    ~ExportDSFinVK() override;

    // Whether a TSE (technical security device) is present; chooses the message.
    bool TSEReady() const;
    void setTSEReady(bool value);

    // One information box captioned ProduktName; no wizard, no folder, no file.
    void ShowExportDialog(qint32 ProductID) override;

private:
    bool m_tseReady = false;
};

} // namespace VyxGoBDExport
