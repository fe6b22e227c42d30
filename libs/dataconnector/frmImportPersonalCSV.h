#pragma once

#include "frmImportContactCSV.h"

namespace VyxDataConnector {

// "Mitarbeiterimport...": the contact import wizard on ContactKind::Personal().
class VYXDATACONNECTOR_EXPORT frmImportPersonalCSV : public frmImportContactCSV
{
    Q_OBJECT
public:
    explicit frmImportPersonalCSV(QWidget *parent = nullptr);
};

} // namespace VyxDataConnector
