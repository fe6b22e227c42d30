/*
 * Binds the contact import wizard to the supplier kind and names the window.
 */
#include "frmImportLieferantenCSV.h"

namespace VyxDataConnector {

frmImportLieferantenCSV::frmImportLieferantenCSV(QWidget *parent) : frmImportContactCSV(ContactKind::Lieferanten(), parent)
{
    setObjectName(QStringLiteral("frmImportLieferantenCSV"));
}

} // namespace VyxDataConnector
