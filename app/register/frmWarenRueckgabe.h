#pragma once

#include <QDialog>
#include <QSet>

#include <memory>

class QCheckBox;
class frmKasse;
namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class LoadedRow;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Warenrückgabe": finds the lines of the cash and card receipts of a number and books single
// lines back into the register's open sale as negated copies (a new line of
// frmKasse.RS_Bestellung); the return becomes a booking when that sale is posted. A line is
// refused when it is a voucher, is itself negative, belongs to a cancelled receipt, or has
// nothing left to return: a line is refunded at most up to its quantity, across searches, sales
// and restarts (RueckgabeMenge), and a line returned in part comes back with what is left. "Fertig" (Esc) closes; lines booked back stay in the sale.
// Controls: wizPane, sevBelegNr, cmdSearch, sevArtikel (with the unbound column IsRetour),
// chkLager, cmdOK, cmdCancel, cmdKelvane.
class frmWarenRueckgabe : public QDialog
{
    Q_OBJECT
public:
    frmWarenRueckgabe(frmKasse &kasse, QWidget *owner = nullptr);
    ~frmWarenRueckgabe() override;

    void Form_Load();
    void cmdSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();
    void sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject);

protected:
    void reject() override;

private:
    // Writes the negated copy of the tbBuchungDetail row detailID (current row of detail) into
    // the sale, for the quantity still open on it (at most the sold quantity), with its origin.
    void addRueckgabe(const ado::Recordset &detail, qint64 detailID, double offen);

    frmKasse &m_kasse;
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBelegNr;
    platform::ui::Button *m_cmdSearch;
    platform::ui::DataGrid *m_sevArtikel;
    QCheckBox *m_chkLager;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
    std::shared_ptr<ado::Recordset> RS_BelegPositionen;
    // The lines (tbBuchungDetail.ID) booked back in this dialog, marked "X" in the grid.
    QSet<qint64> m_retour;
};
