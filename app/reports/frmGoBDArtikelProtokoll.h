#pragma once

#include "common/ListenFrame.h"

#include <QString>

#include <memory>

namespace platform::ui {
class TabStrip;
} // namespace platform::ui

// "GoBD Artikelprotokoll": the product groups, the articles of the selected group with their
// prices gross, and the price and stock protocol of the current article within a period
// (whole days, newest first). Only reads. One window per run, inside the main window.
class frmGoBDArtikelProtokoll : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmGoBDArtikelProtokoll(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmGoBDArtikelProtokoll() override;

    // The line of the navigation item "GoBD_Protokoll".
    static void Open(frmMDIMain &main);
    static frmGoBDArtikelProtokoll *Loaded(frmMDIMain &main);

    // The first day listed and the bound after the last ("dd.mm.yyyy").
    QString m_szDatumVon;
    QString m_szDatumBis;
    std::shared_ptr<ado::Recordset> RS_ArtikelListe;
    std::shared_ptr<ado::Recordset> RS_LagerProtokoll;
    std::shared_ptr<ado::Recordset> RS_PreisProtokoll;

    void Form_Load();
    void InitGUI() override;
    void Form_Activate() override;
    void mainSplitter_Resize() override;
    void LoadWarenGruppen(bool bRefresh, const QString &szWarenGruppe);
    void LoadArtikelDaten();
    void LoadPreisProtokoll();
    void LoadLagerProtokoll();
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void tvwGruppe_NodeClick(platform::ui::TreeNode *node);
    void tvwGruppe_Collapse(platform::ui::TreeNode *node);
    void sevArtikel_RowChange();

    platform::ui::TreeView *tvwGruppe() const { return m_tvwGruppe; }
    platform::ui::DataGrid *sevArtikel() const { return m_sevArtikel; }
    platform::ui::DataGrid *sevPreisProtokoll() const { return m_sevPreisProtokoll; }
    platform::ui::DataGrid *sevLagerProtokoll() const { return m_sevLagerProtokoll; }
    platform::ui::TabStrip *sevRegister() const { return m_sevRegister; }

private:
    void buildControls();
    void Search();
    void ViewZeitraum();
    // One protocol into its grid: the statement without its condition, the caption's title.
    void LoadProtokoll(const std::shared_ptr<ado::Recordset> &rs, platform::ui::DataGrid *grid, const QString &title,
                       const QString &select, const char *procedure);
    void sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevLagerProtokoll_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevPreisProtokoll_RowLoaded(int row, platform::ui::LoadedRow &rowObject);

    platform::ui::TreeView *m_tvwGruppe = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    QWidget *m_sspDetail = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    platform::ui::DataGrid *m_sevPreisProtokoll = nullptr;
    platform::ui::DataGrid *m_sevLagerProtokoll = nullptr;
    platform::ui::ImageList *m_imgSmall = nullptr;
};
