/*
 * Holds the article data switch and opens the GoBD export wizard, which gets a pointer to this
 * object before exec() blocks until it is closed.
 */
#include "Export.h"

#include "frmGoBDExport52.h"

#include <ComRegistry.h>

namespace VyxGoBDExport {

VYX_REGISTER_COM_CLASS("VyxGoBDExport.Export", Export)

Export::Export() = default;
Export::~Export() = default;

bool Export::ExportArtikelDaten() const
{
    return m_exportArtikelDaten;
}

void Export::setExportArtikelDaten(bool value)
{
    m_exportArtikelDaten = value;
}

void Export::ShowExportDialog(qint32 /*ProductID*/)
{
    frmGoBDExport52 wizard;
    wizard.setExportObject(this);
    wizard.exec();
}

} // namespace VyxGoBDExport
