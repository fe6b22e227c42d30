#pragma once

#include "ArticleFileImport.h"
#include "vyxbuschdata_export.h"

namespace VyxBuschData {

// "VyxBuschData.CBuschDataImport": the entry object of the Busch Data article-file import,
// created by ProgID for one launch. The rates of the file's VAT codes 1 and 2 come as
// FullSteuerSatz and HalfSteuerSatz; the colour object serves for the colours only.
class VYXBUSCHDATA_EXPORT CBuschDataImport : public articlefiles::ArticleFileImport
{
public:
    virtual void setFullSteuerSatz(double rate) = 0;
    virtual void setHalfSteuerSatz(double rate) = 0;
    virtual double FullSteuerSatz() const { return 0; }
    virtual double HalfSteuerSatz() const { return 0; }
};

} // namespace VyxBuschData
