#pragma once

#include "CBestellung.h"
#include "CaptureTask.h"
#include "vyxmdedaten_export.h"

namespace VyxMDEDaten {

// "VyxMDEDaten.CBestellung": each record of a known article goes into the open purchase order
// of RS_Bestellung, added to the order's line of the article or as a new line with the
// supplier's order number and purchase price (none when the article is not listed for the
// order's supplier). An empty stored quantity counts from 0.
class VYXMDEDATEN_EXPORT BestellungTask final : public CaptureTask, public CBestellung
{
public:
    std::shared_ptr<VyxUtils::CColor> Color() const override { return CaptureTask::Color(); }
    void setConfigFileName(const QString &fileName) override { CaptureTask::setConfigFileName(fileName); }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override
    {
        CaptureTask::setADOConnection(connection);
    }
    std::shared_ptr<ado::Recordset> RS_Lieferant() const { return m_lieferant; }
    void setRS_Lieferant(const std::shared_ptr<ado::Recordset> &recordset) override { m_lieferant = recordset; }
    std::shared_ptr<ado::Recordset> RS_Bestellung() const { return m_bestellung; }
    void setRS_Bestellung(const std::shared_ptr<ado::Recordset> &recordset) override { m_bestellung = recordset; }
    void ShowDialog() override { CaptureTask::ShowDialog(); }

    QString TaskName() const override;
    QString StatusDescription() const override;
    // A failure other than a column the recordsets lack is shown ("<number>\t<text>") and the
    // record is not booked. An order sent meanwhile takes no record: "Diese Bestellung wurde
    // inzwischen abgeschlossen." is shown once and each record is filed.
    bool SaveItem(const Item &item) override;

private:
    std::shared_ptr<ado::Recordset> m_lieferant;
    std::shared_ptr<ado::Recordset> m_bestellung;
    bool m_abgeschlossenGemeldet = false;
};

} // namespace VyxMDEDaten
