#pragma once

#include "frmImportContactCSV.h"

namespace VyxDataConnector {

// "Kundenimport...": the contact import wizard on ContactKind::Kunden().
class VYXDATACONNECTOR_EXPORT frmImportKundenCSV : public frmImportContactCSV
{
    Q_OBJECT
public:
    explicit frmImportKundenCSV(QWidget *parent = nullptr);
};

} // namespace VyxDataConnector
