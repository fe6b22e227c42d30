#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class RksvDEPAT;
namespace ado {
class Recordset;
}
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class LoadedRow;
class TabStrip;
class TabStripTab;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "RSVK Datenerfassungsprotokoll": the register's DEP as a list, as the export text for the
// tax office (saved as a file), the data for the registration at FinanzOnline (shown and
// saved), and the reprint of the start, month, year and end receipts of the selected row.
// It only reads the DEP; the records of committed bookings are moved into it first.
// Controls: wizPane, sevTab (tabs "DEP - Liste", "DEP - Kompakt", "RSVK_Info"), sevDEP,
// sevListe, lblBezeichnung0…8, lblSigArt, lblSigAnbieterInfo, lblSigSerienNumber,
// lblSigKassenID, lblSigAESKey, lblSigCheckSumme, cmdSaveRegDaten, cmdPrint, cmdSave, cmdCancel.
class frmRSVKDEP : public QDialog
{
    Q_OBJECT
public:
    explicit frmRSVKDEP(RksvDEPAT &depat, QWidget *owner = nullptr);
    ~frmRSVKDEP() override;

    // InitGUI, the registration labels, the list. A failing call into the unit goes to the
    // caller.
    void Form_Load();
    void InitGUI();
    // The list of the register's records in the order of writing.
    void LoadRSVKDaten();
    // The export text of "DEP - Kompakt", read from the DEP when the tab is first shown.
    void FillKompakt();
    void cmdSave_Click();
    void cmdSaveRegDaten_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();

    // The registration text as the file holds it (eleven lines, each ending with CR LF).
    QString RegistrationText() const;
    // The kind code of the selected row, empty until a row is selected.
    QString SelectedKind() const { return m_kind; }

    // The grid's events: the selected row's kind code; the cell texts and bold of a row.
    void sevDEP_RowChange(int row);
    void sevDEP_FormatRow(int row, platform::ui::LoadedRow &rowObject);

private:
    void printSpecial(const QString &kind);

    RksvDEPAT &m_depat;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::TabStrip *m_tabs = nullptr;
    platform::ui::DataGrid *m_grid = nullptr;
    platform::ui::CaptionEdit *m_liste = nullptr;
    QLabel *m_captions[9] = {};
    QLabel *m_sigArt = nullptr;
    QLabel *m_sigAnbieter = nullptr;
    QLabel *m_sigSerial = nullptr;
    QLabel *m_sigKassenId = nullptr;
    QLabel *m_sigAesKey = nullptr;
    QLabel *m_sigCheckSumme = nullptr;
    platform::ui::Button *m_saveRegDaten = nullptr;
    platform::ui::Button *m_print = nullptr;
    platform::ui::Button *m_save = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    std::shared_ptr<ado::Recordset> m_rs;
    QString m_kind;
    bool m_kompaktFilled = false;
};
