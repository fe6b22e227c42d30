#pragma once

#include <QDialog>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class DataGrid;
class LoadedRow;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Kassenbetrieb": the chooser of parked sales, a new instance for each use. The parked sales
// of tbBestellungTemp on the left (once per date, minute and user, newest first), the lines of
// the selected one on the right. "Über&nehmen" sets GroupID to the selected sale's number,
// "A&bbrechen" to 0; it changes no data. Controls: wizPane, sevTempOrders, sevArtikel, cmdOK,
// cmdCancel.
class frmKasseTempOrder : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseTempOrder(QWidget *owner = nullptr);
    ~frmKasseTempOrder() override;

    // The chosen parked sale; 0 until "Über&nehmen".
    qint32 GroupID() const { return m_groupID; }

    void InitGUI();
    void LoadTempOrders();
    void LoadArtikelDaten();
    void sevTempOrders_RowChange(int newRow);
    void sevArtikel_CellFormat(int row, platform::ui::LoadedRow &rowObject);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    std::shared_ptr<ado::Recordset> m_rsTempOrders;
    std::shared_ptr<ado::Recordset> m_rsArtikel;
    qint32 m_groupID = 0;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::DataGrid *m_sevTempOrders = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
