#pragma once

#include "ImportHost.h"
#include "vyxdataconnector_export.h"

#include <ComObject.h>

#include <QString>

#include <memory>
#include <vector>

namespace ado {
class Connection;
}
namespace VyxUtils {
class CColor;
}

namespace VyxDataConnector {

// "VyxDataConnector.CImport": the library's entry object and the interface the hosts bind to.
// A host (the article, customer, supplier and staff windows) creates it by ProgID, hands it its
// open connections, writes its colours and VAT rates into Color, for articles also the
// signed-in user and ShowErrorDialog, calls one Import method (which shows its wizard modally
// and returns when it closes) and releases it. The host keeps owning the connections.
// Members in the order of the interface's slots.
class VYXDATACONNECTOR_EXPORT CImport : public platform::com::ComObject, public ImportHost
{
public:
    CImport();   // Color: a new CColor in the default blue scheme
    ~CImport() override;

    // 1. Stored and returned unchanged; nothing reads it.
    std::shared_ptr<ado::Connection> ADOConnectionDEP() const;
    void setADOConnectionDEP(const std::shared_ptr<ado::Connection> &connection);
    // 2.
    std::shared_ptr<VyxUtils::CColor> Color() const override;
    void setColor(const std::shared_ptr<VyxUtils::CColor> &color);
    // 3. to 6. The main database and the settings database.
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection);
    void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection);
    std::shared_ptr<ado::Connection> ADOConnection() const override;
    std::shared_ptr<ado::Connection> ADOConnectionSettings() const;
    // 7. to 10. Each runs its wizard modally and returns when it is closed.
    void ImportArtikelCSV();
    void ImportKundenCSV();
    void ImportLieferantenCSV();
    void ImportPersonalCSV();
    // 11.
    void setPersonalName(const QString &name);
    // 12. The UTF-16 little-endian bytes of the text, one character per byte, without mark.
    QString ADO_EncodeUTF16(const QString &strUTF8);
    // 13.
    QString PersonalName() const override;
    // 14. to 17.
    qint32 PersonalNr() const override;
    void setPersonalNr(qint32 nr);
    bool ShowErrorDialog() const override;
    void setShowErrorDialog(bool show);
    bool IsEasy() const;
    void setIsEasy(bool on);
    bool IsFilialManager() const;
    void setIsFilialManager(bool on);
    // The company's VAT rates beyond Color's full and half rate (an Austrian register's second
    // reduced and special rate), which the article import takes as well; none by default.
    std::vector<double> SteuerSaetze() const;
    void setSteuerSaetze(const std::vector<double> &rates);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxDataConnector
