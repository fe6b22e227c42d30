#pragma once

#include "ExportEntry.h"

namespace VyxGoBDExport {

// "VyxGoBDExport.Export": the GoBD data export ("Datenträgerüberlassung"). The caller sets the
// connection, the period, the data supplier, the output folder and its settings, then
// ShowExportDialog opens the export wizard modally; the wizard writes the user's input back.
class VYXGOBDEXPORT_EXPORT Export : public ExportEntry
{
public:
    Export();   // ExportArtikelDaten True
    ~Export() override;

    // Whether the article data and their stock and price protocols go into the export. Only
    // the library's wizard sets it.
    bool ExportArtikelDaten() const;

    // Loads the wizard on this object and shows it modally, without owner; returns when it is
    // closed. Nothing of what happened in it is reported; what it wrote back stays here.
    void ShowExportDialog(qint32 ProductID) override;

private:
    friend class frmGoBDExport52;
    void setExportArtikelDaten(bool value);

    bool m_exportArtikelDaten = true;
};

} // namespace VyxGoBDExport
