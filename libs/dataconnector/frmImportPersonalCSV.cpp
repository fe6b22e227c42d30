/*
 * Binds the contact import wizard to the staff kind and names the window.
 */
#include "frmImportPersonalCSV.h"

namespace VyxDataConnector {

frmImportPersonalCSV::frmImportPersonalCSV(QWidget *parent) : frmImportContactCSV(ContactKind::Personal(), parent)
{
    setObjectName(QStringLiteral("frmImportPersonalCSV"));
}

} // namespace VyxDataConnector
