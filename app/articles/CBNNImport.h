#pragma once

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado { class Connection; }
namespace VyxUtils { class CColor; }

namespace VyxBNN {

// "VyxBNN.CBNNImport": the entry object of the BNN article-file import, created by ProgID for
// one launch. The host hands it its connections and its own colour object (the wizard takes
// the colours and the rates of the file's VAT codes 1 and 2 from it), the rate of code 3, the
// user for the protocol rows and whether the wizard shows its own errors; ShowDialog shows the
// wizard modally and returns when it closes.
class CBNNImport : public platform::com::ComObject
{
public:
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual void setColor(const std::shared_ptr<VyxUtils::CColor> &color) = 0;
    virtual void setEnabledLieferant(bool on) = 0;
    virtual void setSteuerSatz(double rate) = 0;
    virtual void setPersonalNr(qint32 nr) = 0;
    virtual void setPersonalName(const QString &name) = 0;
    virtual void setShowErrorDialog(bool show) = 0;
    virtual void ShowDialog() = 0;
};

} // namespace VyxBNN
