#pragma once

#include "CKasseBestellung.h"
#include "CaptureTask.h"
#include "vyxmdedaten_export.h"

#include <optional>

namespace VyxMDEDaten {

// "VyxMDEDaten.CKasseBestellung": each record of a known article becomes a new line of the
// register's current sale, priced as a typed line is: the customer's price group, a promotion
// running today, the customer's discount on discountable articles; the gross unit price to
// the cent (halves to even), both totals stored to the cent, the purchase price per base
// quantity, no VAT for a customer exempt from it where the company allows that, and the
// deposit line after an article carrying a deposit.
class VYXMDEDATEN_EXPORT KasseBestellungTask final : public CaptureTask, public CKasseBestellung
{
public:
    std::shared_ptr<VyxUtils::CColor> Color() const override { return CaptureTask::Color(); }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override
    {
        CaptureTask::setADOConnection(connection);
    }
    std::shared_ptr<ado::Recordset> RS_KasseBestellung() const { return m_sale; }
    void setRS_KasseBestellung(const std::shared_ptr<ado::Recordset> &recordset) override { m_sale = recordset; }
    void setConfigFileName(const QString &fileName) override;
    qint32 KundenNr() const { return m_kundenNr; }
    void setKundenNr(qint32 kundenNr) override;
    double Rabatt() const { return m_rabatt; }
    void setRabatt(double rabatt) override { m_rabatt = rabatt; }
    qint16 PreisGruppe() const { return m_preisGruppe; }
    void setPreisGruppe(qint16 preisGruppe) override { m_preisGruppe = preisGruppe; }
    void ShowDialog() override { CaptureTask::ShowDialog(); }

    QString TaskName() const override;
    QString StatusDescription() const override;
    // Appends the line (and its deposit line) and saves each at once. An unknown code, a
    // quantity or base quantity of 0 and any failure book nothing: a pending new row is
    // cancelled.
    bool SaveItem(const Item &item) override;

private:
    // Whether the sale's lines go without VAT: [GLOBAL] EnabledTaxFreeAtKasse "1" and a
    // customer whose IsSteuerBar is False. Read once per customer and file.
    bool steuerFrei();

    std::shared_ptr<ado::Recordset> m_sale;
    qint32 m_kundenNr = 0;
    double m_rabatt = 0;
    qint16 m_preisGruppe = 1;
    std::optional<bool> m_steuerFrei;
};

} // namespace VyxMDEDaten
