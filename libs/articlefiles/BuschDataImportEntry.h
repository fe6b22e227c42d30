#pragma once

#include "ArticleFileEntry.h"
#include "CBuschDataImport.h"

namespace VyxUtils { class CSystem; }

namespace VyxBuschData {

// The object registered as "VyxBuschData.CBuschDataImport". Besides the shared members it
// holds the rates of the file's VAT codes "1" (full) and "2" (reduced).
class VYXBUSCHDATA_EXPORT BuschDataImportEntry : public articlefiles::ArticleFileEntry<CBuschDataImport>
{
public:
    BuschDataImportEntry();
    ~BuschDataImportEntry() override;

    void setFullSteuerSatz(double rate) override { m_full = rate; }
    double FullSteuerSatz() const override { return m_full; }
    void setHalfSteuerSatz(double rate) override { m_half = rate; }
    double HalfSteuerSatz() const override { return m_half; }

    void ShowDialog() override;

private:
    double m_full = 0;
    double m_half = 0;
};

} // namespace VyxBuschData
