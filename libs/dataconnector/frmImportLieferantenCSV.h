#pragma once

#include "frmImportContactCSV.h"

namespace VyxDataConnector {

// "Lieferantenimport...": the contact import wizard on ContactKind::Lieferanten().
class VYXDATACONNECTOR_EXPORT frmImportLieferantenCSV : public frmImportContactCSV
{
    Q_OBJECT
public:
    explicit frmImportLieferantenCSV(QWidget *parent = nullptr);
};

} // namespace VyxDataConnector
