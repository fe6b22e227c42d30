#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class ListenFenster;
class ListenGrid;

namespace ado { class Connection; class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class CommandBar;
class CommandTool;
class DataGrid;
class LoadedRow;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Gutscheinverwaltung": every voucher of tbGutscheine, newest first, on the voucher server
// while gUseGutscheinServer is on (the navigation opens and closes it around the window),
// else on the main database. Finds a voucher by its number (the field keeps only digits, so a
// scanned "WGS12" finds 12), makes tax-free multi-purpose vouchers through frmGutscheinDetail,
// prints the selected one (refused while it is locked), opens the card's designer, exports
// eight fixed columns and deletes the selected vouchers in any state. Controls: wizPane,
// mainToolBar, sevGutscheinNr, cmdSearch, sevGutscheine, sevRegister, sevPersonalName,
// sevDatum, sevRetoureDatum, sevLangText, cmdPrint, cmdCancel, cmdKelvane.
class frmGutscheine : public QDialog
{
    Q_OBJECT
public:
    explicit frmGutscheine(QWidget *owner = nullptr);
    ~frmGutscheine() override;

    std::shared_ptr<ado::Recordset> RS_Gutscheine;

    void Form_Load();
    void InitGUI();
    void ClearGutscheinInfo();
    void LoadGutscheine();
    void UpdateToolBar();
    void NewGutschein();
    void SaveGutscheine();
    void PageSetup();
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void cmdPrint_Click();
    void cmdSearch_Click();
    void cmdKelvane_Click();
    void sevGutscheine_RowChange(int row);

    platform::ui::CommandBar *mainToolBar() const { return m_mainToolBar; }
    platform::ui::DataGrid *sevGutscheine() const { return m_sevGutscheine; }

protected:
    // The dialogs and the print, shown over the main window; tests stand in for them.
    virtual bool ShowGutscheinDetail();
    virtual bool PrintGutschein(ado::Recordset &voucher);
    void closeEvent(QCloseEvent *event) override;

private:
    std::shared_ptr<ado::Connection> connection() const;
    void sevGutscheine_RowLoaded(int row, platform::ui::LoadedRow &rowObject);

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::CaptionEdit *m_sevGutscheinNr = nullptr;
    platform::ui::Button *m_cmdSearch = nullptr;
    platform::ui::DataGrid *m_sevGutscheine = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    platform::ui::CaptionEdit *m_sevPersonalName = nullptr;
    platform::ui::CaptionEdit *m_sevDatum = nullptr;
    platform::ui::CaptionEdit *m_sevRetoureDatum = nullptr;
    platform::ui::CaptionEdit *m_sevLangText = nullptr;
    platform::ui::Button *m_cmdPrint = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::Button *m_cmdKelvane = nullptr;
    std::unique_ptr<ListenGrid> m_liste;
    std::unique_ptr<ListenFenster> m_fenster;
};
