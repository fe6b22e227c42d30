#pragma once

#include "ArticleFileEntry.h"
#include "CBNNImport.h"
#include "ReadFile.h"

#include <functional>

namespace articlefiles { class frmImport; }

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
    void setSteuerSaetze(const std::vector<double> &rates) override { m_steuerSaetze = rates; }
    std::vector<double> SteuerSaetze() const override { return m_steuerSaetze; }
    std::shared_ptr<VyxUtils::CSystem> Sys() const override { return m_sys; }
    void setSys(const std::shared_ptr<VyxUtils::CSystem> &sys) override { m_sys = sys; }

    void ShowDialog() override;
    // The record step of a reading: the rates of the colour object and of the wizard's rate
    // box, the product groups of groupFile; it learns every line before it reads the first.
    std::function<articlefiles::RecordStep(const articlefiles::frmImport &)> stepMaker(const QString &groupFile) const;

private:
    double m_steuerSatz = 0;
    std::vector<double> m_steuerSaetze;
    std::shared_ptr<VyxUtils::CSystem> m_sys;
};

} // namespace VyxBNN
