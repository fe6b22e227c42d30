#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class LoadedRow;
class Panel;
class TabStrip;
class TabStripTab;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Suchen": the one dialog through which the program picks an article (the register's search
// key and shortcut-key assignment, goods receipt, purchasing, promotions, the order editor,
// the article window). The caller sets gSuche.bOK False and gSuche.szValue empty and shows a
// fresh dialog modally; the user searches one term in EAN, PLU, scan codes, booking account,
// product group and the texts (ArtikelAbfragen::NachSuchbegriff), sees the hits by name with
// the current one's details and picture, and "Über&nehmen" hands back "WarenGruppe|EAN" in
// gSuche.szValue with bOK True. "A&bbrechen" (Esc) sets bOK False; the close box leaves gSuche
// as the caller set it. The dialog only reads.
//
// Controls: wizPane, sevSuchBegriff, cmdSearch, cmdOK, cmdCancel, cmdKelvane, sevResult,
// sevRegister (tabs Info, Bild) with sevEAN, sevPLU, sevWarenGruppe, sevBezeichnung,
// sevLangText, sevZusatz1..3, sevMenge and sevVKPreis1..3, sevSollBestand, sevIstBestand,
// sevEKPreis, sevKonto, sspPicture, lblInfo.
class frmArtikelSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmArtikelSearch(QWidget *owner = nullptr);
    ~frmArtikelSearch() override;

    // The article a result key "WarenGruppe|EAN" names. The key is split at its last "|";
    // when it holds several, the split whose EAN is an article of that product group in
    // tbArtikel wins, so that groups and EANs holding "|" are picked too. Nothing for a key
    // without "|".
    struct Auswahl
    {
        QString WarenGruppe;
        QString EAN;
    };
    static std::optional<Auswahl> SplitKey(const QString &key);
    // The search over owner with gSuche emptied first: the article the user took, or nothing
    // when the search was closed or its key names none. The second form shows the search
    // through show (a window's own hand-over), which answers gSuche.bOK.
    static std::optional<Auswahl> Choose(QWidget *owner);
    static std::optional<Auswahl> Choose(const std::function<bool()> &show);

    // The search recordset; closed before the first search.
    const std::shared_ptr<ado::Recordset> &RS_Artikel() const { return m_rsArtikel; }

    void InitGUI();
    void Form_Activate();
    void cmdSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();
    void sevResult_RowChange(int newRow);
    void sevResult_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevResult_DblClick();
    void sevResult_KeyPress(int &keyAscii);
    void sevSuchBegriff_KeyPress(int &keyAscii);
    void sevRegister_SelectChanged(platform::ui::TabStripTab *tab);

protected:
    bool event(QEvent *event) override;

private:
    void clearDetails();
    void showPicture();

    std::shared_ptr<ado::Recordset> m_rsArtikel;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevSuchBegriff = nullptr;
    platform::ui::Button *m_cmdSearch = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::Button *m_cmdKelvane = nullptr;
    platform::ui::DataGrid *m_sevResult = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    platform::ui::Panel *m_sspPicture = nullptr;
    QLabel *m_lblInfo = nullptr;
    QList<platform::ui::CaptionEdit *> m_details;
};
