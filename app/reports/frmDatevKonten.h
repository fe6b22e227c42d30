#pragma once

#include <QDialog>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Datev Konten verwalten...": the seventeen rows of tbDatevKonten, whose four account
// numbers are edited in place and written through the bound recordset; the descriptions
// are locked. A number longer than the column's ten characters is refused and the cell
// reverts. Controls: wizPane, sevKonten, cmdCancel.
class frmDatevKonten : public QDialog
{
    Q_OBJECT
public:
    explicit frmDatevKonten(QWidget *owner = nullptr);
    ~frmDatevKonten() override;

    // The navigation item "DATEVKONTEN" and the settings' button: the dialog modal over owner.
    static void Show(QWidget *owner);

    std::shared_ptr<ado::Recordset> RS_DatevKonten;

    void InitGUI();
    void LoadDatevKonten();
    void cmdCancel_Click();
    void sevKonten_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void sevKonten_BeforeUpdate(int row, int col, QString &newText, bool &cancel);

    platform::ui::DataGrid *sevKonten() const { return m_sevKonten; }

    // A cell still being edited is written (or refused) before the dialog closes.
    void done(int result) override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::DataGrid *m_sevKonten;
    platform::ui::Button *m_cmdCancel;
};
