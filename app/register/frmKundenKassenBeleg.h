#pragma once

#include <QDialog>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class DataGrid;
class LoadedRow;
} // namespace platform::ui

// "Kundenkassenbeleg...": the lines of one register receipt, read-only, in the order they were
// posted. The opener (the customer window's receipts pane) hands over its recordset of the
// customer's receipts standing on the receipt to show; the view reads its BuchungID and
// BelegNr. Nothing is written. Controls: sevBeleg, cmdCancel ("Schließen", also Esc).
class frmKundenKassenBeleg : public QDialog
{
    Q_OBJECT
public:
    frmKundenKassenBeleg(std::shared_ptr<ado::Recordset> RS_KassenBelege, QWidget *owner = nullptr);
    ~frmKundenKassenBeleg() override;

    void InitGUI();
    // Opens the receipt's lines and sets up the grid; a failure is reported and leaves what
    // was loaded so far.
    void LoadArtikelFromBuchung();
    void sevBeleg_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void closeLines();

    std::shared_ptr<ado::Recordset> m_kassenBelege;
    std::shared_ptr<ado::Recordset> m_lines;
    platform::ui::DataGrid *m_sevBeleg;
    platform::ui::Button *m_cmdCancel;
};
