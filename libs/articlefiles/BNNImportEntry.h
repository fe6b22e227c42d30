#pragma once

#include "ArticleFileEntry.h"
#include "CBNNImport.h"

namespace VyxBNN {

// The object registered as "VyxBNN.CBNNImport". Besides the shared members it holds the
// agricultural rate (the preset of the wizard's rate box) and the system object that reads
// the product-group file.
class VYXBNN_EXPORT BNNImportEntry : public articlefiles::ArticleFileEntry<CBNNImport>
{
public:
    BNNImportEntry();
    ~BNNImportEntry() override;

    void setSteuerSatz(double rate) override { m_steuerSatz = rate; }
    double SteuerSatz() const override { return m_steuerSatz; }
    std::shared_ptr<VyxUtils::CSystem> Sys() const override { return m_sys; }
    void setSys(const std::shared_ptr<VyxUtils::CSystem> &sys) override { m_sys = sys; }

    void ShowDialog() override;

private:
    double m_steuerSatz = 0;
    std::shared_ptr<VyxUtils::CSystem> m_sys;
};

} // namespace VyxBNN
