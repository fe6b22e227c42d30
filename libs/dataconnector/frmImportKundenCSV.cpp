/*
 * Binds the contact import wizard to the customer kind and names the window.
 */
#include "frmImportKundenCSV.h"

namespace VyxDataConnector {

frmImportKundenCSV::frmImportKundenCSV(QWidget *parent) : frmImportContactCSV(ContactKind::Kunden(), parent)
{
    setObjectName(QStringLiteral("frmImportKundenCSV"));
}

} // namespace VyxDataConnector
