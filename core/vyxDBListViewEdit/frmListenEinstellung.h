#pragma once

#include <QDialog>

class QLabel;

namespace platform::ui {
class Button;
class DataGrid;
class LoadedRow;
} // namespace platform::ui

namespace VyxWizardControls {
class WizardPane;
}

namespace vyxDBListViewEdit {

class CDialog;

// "Listeneinstellungen": the fields a list does not show at the left, the fields it shows at
// the right in their order, and buttons to move a field across and a shown field up or down.
// Every move is written to the list-column table at once.
class frmListenEinstellung : public QDialog
{
    Q_OBJECT
public:
    explicit frmListenEinstellung(QWidget *parent = nullptr);
    ~frmListenEinstellung() override;

    // Takes the dialog object (it outlives the window), colours the window and binds the two
    // grids to its field sets.
    void setDialog(CDialog *dialog);

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    // Closes when at least one field is shown; otherwise says that one must be.
    void cmdOK_Click();
    void sevSource_CellClick(int row, int col);
    void sevDest_CellClick(int row, int col);
    void sevSource_RowChange(int newRow);

private:
    void defineColumns();
    void applyColors();
    void addField();
    void removeField();
    void moveField(int step);
    void showError(int number, const QString &text, bool withTab);

    CDialog *m_dialog = nullptr;
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::DataGrid *m_sevSource;
    platform::ui::DataGrid *m_sevDest;
    platform::ui::Button *m_cmdAdd;
    platform::ui::Button *m_cmdRemove;
    platform::ui::Button *m_cmdUp;
    platform::ui::Button *m_cmdDown;
    platform::ui::Button *m_cmdOK;
    QLabel *m_image1;
    QLabel *m_lblInfo;
};

} // namespace vyxDBListViewEdit
