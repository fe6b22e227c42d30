#pragma once

#include "Template.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace print {

struct Declarations;
class VariableTree;

// The table of a list template: position, columns, the header, the line layouts with their
// conditions, the page footer and the closing footer (sums), cell by cell.
// Controls: txtTabX, txtTabY, txtTabBreite, txtTabHoehe, txtAbstand, chkGitter,
// tblSpalten, cmdSpalteNeu, cmdSpalteLoeschen, tblZeilen, chkKopf, chkSeitenfuss, chkFuss,
// cmdZeileNeu, cmdZeileLoeschen, cmdZeileHoch, cmdZeileRunter, txtZeilenName, txtBedingung,
// lblBedingung, chkFett, txtMindesthoehe, chkLinieUnten, cboZellart, cboSymbologie,
// trvVariablen, cmdOK, cmdAbbrechen.
class TableEditorDialog : public QDialog
{
    Q_OBJECT
public:
    TableEditorDialog(QWidget *parent, const TableSpec &table, const Declarations *declarations);
    ~TableEditorDialog() override;

    TableSpec result() const { return m_table; }

    void cmdSpalteNeu_Click();
    void cmdSpalteLoeschen_Click();
    void cmdZeileNeu_Click();
    void cmdZeileLoeschen_Click();
    void moveLine(int delta);
    void insertPlaceholder(const QString &name);

private:
    TableRow *rowAt(int gridRow);
    int gridRowOfLine(int line) const { return 1 + line; }
    void rebuild();
    void rowSelected();
    void cellSelected();
    void rowPropertyChanged();
    void cellTypeChanged();
    void columnEdited(int row, int column);
    void cellEdited(int row, int column);

    TableSpec m_table;
    bool m_updating = false;
    QDoubleSpinBox *m_x = nullptr;
    QDoubleSpinBox *m_y = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QDoubleSpinBox *m_padding = nullptr;
    QCheckBox *m_grid = nullptr;
    QTableWidget *m_columns = nullptr;
    QTableWidget *m_rows = nullptr;
    QCheckBox *m_hasHeader = nullptr;
    QCheckBox *m_hasPageFooter = nullptr;
    QCheckBox *m_hasFooter = nullptr;
    QLineEdit *m_rowName = nullptr;
    QLineEdit *m_condition = nullptr;
    QLabel *m_conditionState = nullptr;
    QCheckBox *m_bold = nullptr;
    QDoubleSpinBox *m_minHeight = nullptr;
    QCheckBox *m_lineBelow = nullptr;
    QComboBox *m_cellType = nullptr;
    QComboBox *m_symbology = nullptr;
    VariableTree *m_variables = nullptr;
};

} // namespace print
