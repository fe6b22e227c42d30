#pragma once

#include <QDialog>

#include <memory>

class frmArtikelWarenEingang;
namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Bestellungen": the sent purchase orders of the supplier in gKontaktAuswahl.Nr dated from six
// calendar months back up to tomorrow, newest first, with the lines of the current one; both
// lists read-only. "Über&nehmen" hands every line of the current order to the goods-receipt
// window it was given, all in one transaction: the first line that fails rolls the take-over
// back and the dialog stays open. The purchase order itself never changes.
// Controls: wizPane, sevBestellungen, sevBeschreibung, sevArtikel, cmdOK, cmdCancel.
class frmArtikelWarenEingangFromBestellung : public QDialog
{
    Q_OBJECT
public:
    frmArtikelWarenEingangFromBestellung(frmArtikelWarenEingang &wareneingang, QWidget *owner = nullptr);
    ~frmArtikelWarenEingangFromBestellung() override;

    void InitGUI();
    void LoadBestellungen();
    void LoadBestellDetail(qint64 bestellID);
    void sevBestellungen_RowChange(int newRow);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void setBusy(bool busy);

    frmArtikelWarenEingang &m_wareneingang;
    std::shared_ptr<ado::Recordset> m_rsBestellungen;
    std::shared_ptr<ado::Recordset> m_rsDetail;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::DataGrid *m_sevBestellungen = nullptr;
    platform::ui::CaptionEdit *m_sevBeschreibung = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
