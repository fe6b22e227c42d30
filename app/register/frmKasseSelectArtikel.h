#pragma once

#include <QDialog>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class LoadedRow;
class Panel;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Artikelauswahl": the articles a code names when it names several (ArtikelAbfragen::NachCode,
// by name), with the current one's details and picture. The caller sets gSuche.bOK False and
// gSuche.szValue to the code and shows it modally; "Über&nehmen" (also Enter or a double click
// on a row) hands back the current article's EAN in gSuche.szValue with bOK True, "A&bbrechen"
// sets bOK False, the close box leaves gSuche as the caller set it. Every step passes its
// failures over. Controls: wizPane, sevResult, sevRegister with sevEAN, sevPLU, sevBezeichnung,
// sevLangText, sevZusatz1..3, sevMenge, sevVKPreis, sspPicture; cmdOK, cmdCancel.
class frmKasseSelectArtikel : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseSelectArtikel(QWidget *owner = nullptr);
    ~frmKasseSelectArtikel() override;

    const std::shared_ptr<ado::Recordset> &RS_Artikel() const { return m_rsArtikel; }

    void InitGUI();
    void LoadArtikel();
    void cmdOK_Click();
    void cmdCancel_Click();
    void sevResult_RowChange(int newRow);
    void sevResult_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevResult_DblClick();
    void sevResult_KeyPress(int &keyAscii);

private:
    std::shared_ptr<ado::Recordset> m_rsArtikel;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::DataGrid *m_sevResult = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    QList<platform::ui::CaptionEdit *> m_details;
    platform::ui::Panel *m_sspPicture = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
