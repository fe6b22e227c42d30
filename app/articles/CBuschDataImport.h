#pragma once

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado { class Connection; }
namespace VyxUtils { class CColor; }

namespace VyxBuschData {

// "VyxBuschData.CBuschDataImport": the entry object of the Busch Data article-file import,
// created by ProgID for one launch. The members of the BNN import, except that the rates of
// the file's VAT codes 1 and 2 come as FullSteuerSatz and HalfSteuerSatz and the colour object
// serves for the colours only.
class CBuschDataImport : public platform::com::ComObject
{
public:
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual void setColor(const std::shared_ptr<VyxUtils::CColor> &color) = 0;
    virtual void setEnabledLieferant(bool on) = 0;
    virtual void setFullSteuerSatz(double rate) = 0;
    virtual void setHalfSteuerSatz(double rate) = 0;
    virtual void setPersonalNr(qint32 nr) = 0;
    virtual void setPersonalName(const QString &name) = 0;
    virtual void setShowErrorDialog(bool show) = 0;
    virtual void ShowDialog() = 0;
};

} // namespace VyxBuschData
