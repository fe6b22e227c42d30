#pragma once

#include <QDialog>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class DataGrid;
} // namespace platform::ui

// "Lieferadresse": the delivery addresses of customer gLieferAdresse.KundenNr; "Über&nehmen"
// (Enter) hands the current one back through gLieferAdresse with bOK True, "A&bbrechen" (Esc)
// sets bOK False and leaves the address fields alone. Only reads.
// Controls: wizPane, sevAdresse, cmdOK, cmdCancel.
class frmAuftragLieferAdresse : public QDialog
{
    Q_OBJECT
public:
    explicit frmAuftragLieferAdresse(QWidget *owner = nullptr);
    ~frmAuftragLieferAdresse() override;

    void LoadLieferAdressen();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    std::shared_ptr<ado::Recordset> rsLieferAdressen;
    platform::ui::DataGrid *m_sevAdresse = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
};
