#pragma once

#include "ArticleFileEntry.h"
#include "CBuschDataImport.h"
#include "ReadFile.h"

#include <functional>

namespace articlefiles { class frmImport; }

namespace VyxUtils { class CSystem; }

namespace VyxBuschData {

// The object registered as "VyxBuschData.CBuschDataImport". Besides the shared members it
// holds the rates of the file's VAT codes "1" (full) and "2" (reduced) and a system object of
// its own.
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
    // The record step of a reading, with the rates as they are then.
    std::function<articlefiles::RecordStep(const articlefiles::frmImport &)> stepMaker() const;

private:
    double m_full = 0;
    double m_half = 0;
    std::shared_ptr<VyxUtils::CSystem> m_sys;   // held for the run; nothing reads it
};

} // namespace VyxBuschData
