#pragma once

#include "ArticleFileImport.h"
#include "vyxbnn_export.h"

#include <vector>

namespace VyxUtils { class CSystem; }

namespace VyxBNN {

// "VyxBNN.CBNNImport": the entry object of the BNN article-file import, created by ProgID for
// one launch. Its colour object also gives the rates of the file's VAT codes 1 (reduced) and
// 2 (full); SteuerSatz presets the agricultural rate of code 3; Sys reads the product-group
// file.
class VYXBNN_EXPORT CBNNImport : public articlefiles::ArticleFileImport
{
public:
    virtual void setSteuerSatz(double rate) = 0;
    virtual double SteuerSatz() const { return 0; }
    // The company's rates beyond the colour object's full and reduced one (an Austrian
    // register's further rates): the rate box offers them too.
    virtual void setSteuerSaetze(const std::vector<double> &) {}
    virtual std::vector<double> SteuerSaetze() const { return {}; }
    virtual std::shared_ptr<VyxUtils::CSystem> Sys() const { return {}; }
    virtual void setSys(const std::shared_ptr<VyxUtils::CSystem> &) {}
};

} // namespace VyxBNN
