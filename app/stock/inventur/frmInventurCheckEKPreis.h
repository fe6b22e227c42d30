#pragma once

#include <QDialog>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "EK Preisprüfung": the counted articles of the stock-taking without a purchase price
// (the stock-taking window's RS_Check), their prices typed straight into the list. The
// purchase price is the only value that can be changed; a stored price marks the row so that
// the finish hands it to the article master.
// Controls: wizPane, sevArtikel, cmdEdit, cmdCancel.
class frmInventurCheckEKPreis : public QDialog
{
    Q_OBJECT
public:
    frmInventurCheckEKPreis(std::shared_ptr<ado::Recordset> RS_Check, QWidget *parent = nullptr);
    ~frmInventurCheckEKPreis() override;

    void InitGUI();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void sevArtikel_KeyPress(int &keyAscii);
    void sevArtikel_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void sevArtikel_AfterUpdate(int row, int col, const QString &newText);

    platform::ui::DataGrid *sevArtikel() const { return m_sevArtikel; }

private:
    std::shared_ptr<ado::Recordset> m_rsCheck;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    platform::ui::Button *m_cmdEdit = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    bool m_redirecting = false;
};
