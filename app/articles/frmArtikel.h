#pragma once

#include "ArtikelFenster.h"
#include "common/ListenFrame.h"

#include <QString>

#include <functional>

#include <memory>
#include <optional>

class PrintCatalogue;
class PrintContainer;

namespace ado {
class Recordset;
class TransactionGuard;
} // namespace ado

// "Artikelverwaltung": the back office's article window, one per run, inside the main window.
// The product groups in a tree (tvwGruppe), the articles of the selected group in a grid
// (sevArtikel) whose columns come from tbFieldsArtikel, the current article's picture
// (sspPicture) and below the grid one detail pane for the current article (sevDetail with the
// detail toolbar mainToolBarDetail): its suppliers, serial numbers or sales history.
//
// The routines of each area live in a source file of their own: frmArtikel.cpp (controls,
// load, colours, view settings, tool states, activation, close; the frame is ListenFrame),
// frmArtikelListe.cpp (columns, article load, search), frmArtikelWarenGruppen.cpp (the tree,
// move, group delete, rename), frmArtikelToolBar.cpp (main toolbar commands, the record
// dialogs), frmArtikelImport.cpp (article-file imports), frmArtikelBestellung.cpp (ordering
// from the supplier pane), frmArtikelSteuerSatz.cpp (the VAT rate change),
// frmArtikelDetailPanes.cpp (pane loaders, serial-number sale, picture, pane tool rules),
// frmArtikelAktionen.cpp (bulk edits, average purchase price), frmArtikelProtokolle.cpp (the
// protocol viewers), frmArtikelDetailToolBar.cpp (the detail toolbar), frmArtikelGrid.cpp
// (the article grid's events) and frmArtikelDetailGrid.cpp (the detail grid's and the tree's
// events); printing/frmArtikelPrintContainer.cpp (the station's print queue) and
// printing/frmArtikelPrintResult.cpp (the catalogue and the print run over it).
//
// The dialogs the window opens are reached through the virtual Show... routines, each filling
// the dialog's record and showing it over the main window, so that tests can stand in for a
// dialog where the dialog itself is not what they test.
//
// Controls: mainToolBar, mainSplitter (panes WarenGruppe, ArtikelBild, Artikel, Detail),
// tvwGruppe, sspPicture_BG with sspPicture, sevArtikel, sspDetailPanel with sevDetail and
// mainToolBarDetail.
class frmArtikel : public ListenFrame, public ArtikelFenster
{
    Q_OBJECT
public:
    explicit frmArtikel(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmArtikel() override;

    // The line of the navigation item "ARTIKEL": the loaded window comes to the front,
    // otherwise a new one is loaded and shown.
    static void Open(frmMDIMain &main);

    // The five recordsets of the window; the article, supplier and serial-number dialogs reach
    // them through the window.
    std::shared_ptr<ado::Recordset> RS_Artikel() const override { return m_rsArtikel; }
    std::shared_ptr<ado::Recordset> RS_ArtikelLieferant() const override { return m_rsArtikelLieferant; }
    std::shared_ptr<ado::Recordset> RS_ArtikelSN() const override { return m_rsArtikelSN; }
    std::shared_ptr<ado::Recordset> RS_Historie() const { return m_rsHistorie; }
    std::shared_ptr<ado::Recordset> RS_PrintContainer() const { return m_rsPrintContainer; }

    // What the article dialogs use of the window.
    QStringList WarenGruppenNodes() const override;
    QString SelectedWarenGruppe() const override;
    bool FindWarenGruppe(const QString &text, bool select) override;
    void LocateArtikel(const QString &ean) override;
    void RefreshArtikelGrid() override;
    void PrintContainerChanged() override;

    // ---- Frame ------------------------------------------------------------------------------
    void Form_Load();
    void InitGUI() override;
    void LoadViewSettings();
    void ResetDetailViews();
    void UpdateToolBar();
    void Form_Activate() override;
    void Form_QueryUnload() override;

    // ---- Article grid -----------------------------------------------------------------------
    void LoadSQLFieldList();
    void LoadArtikelDaten();
    void FindArtikel();
    // The grid's export: every FieldName of tbFieldsArtikel (hidden ones too), the selected rows
    // only when the user says so; bOnlySelected tells which.
    void SaveArtikel();
    bool bOnlySelected = false;

    // ---- Print queue ------------------------------------------------------------------------
    // The station's queue (tbArtikelPrintContainer) in the detail area: the selected articles
    // added with Anzahl 1 and each column as the article grid stores it (net prices also under
    // gross display), the pane loaded from tbFieldsArtikelPrintContainer, and its tool state.
    void AddArtikelToPrintContainer();
    void LoadPrintContainer();
    void UpdatePrintContainerToolBar();

    // ---- Article list printing --------------------------------------------------------------
    // The catalogue of the "Artikel/" templates over the current row of the print queue
    // (RS_PrintContainer), and the queue's print run through the template chooser.
    bool DefineFieldList();
    bool DefineVarList();
    void PrintResult();

    // ---- Product groups ---------------------------------------------------------------------
    void LoadWarenGruppen(bool bRefresh, const QString &szWarenGruppe) override;
    void MoveToWarenGruppe();
    void DeleteWarenGruppe();

    // ---- Main toolbar -----------------------------------------------------------------------
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void OpenArtikel(bool bNew, bool bCopy);
    void OpenLieferant(bool bNew);

    // ---- Imports, ordering, VAT rate, protocols ---------------------------------------------
    bool BNNImport();
    bool BuschDataImport();
    // Queues labels from the mobile capture device; false after a failure, which it reports.
    bool PrintEtikettFromMDE();
    void ImportCSV();
    void OrderArtikel();
    void ChangeSteuerSatz();
    void ShowLagerProtokoll();
    void ShowPreisProtokoll();

    // ---- Detail panes -----------------------------------------------------------------------
    void LoadArtikelHistorie();
    void LoadArtikelSN();
    void LoadLieferanten();
    void GetSNInfo();
    void AddArtikelBild();
    void UpdateLieferantToolBar();
    void UpdateSerienNummerToolBar();

    // ---- Bulk edits -------------------------------------------------------------------------
    void SetArtikelLagerStatus(int nStatus);
    void SetArtikelRabattStatus(int nStatus);
    void SetArtikelIstBestandNull();
    void UpdateArtikel_AVG_EKPreis();

    // ---- Detail toolbar, grids and tree events ----------------------------------------------
    void mainToolBarDetail_Click(platform::ui::CommandTool *tool);
    void sevArtikel_RowChange(int row);
    void sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevArtikel_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel);
    void sevArtikel_AfterUpdate(int row, int col, const QString &newText);
    void sevArtikel_EditError(int number, const QString &text);
    void sevDetail_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevDetail_AfterUpdate(int row, int col, const QString &newText);
    void sevDetail_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void sspDetailPanel_Resize();
    void tvwGruppe_NodeClick(platform::ui::TreeNode *node);
    void tvwGruppe_Collapse(platform::ui::TreeNode *node);
    void tvwGruppe_AfterLabelEdit(bool &cancel, QString &newText);

    // Controls, for the dialogs and for tests that drive the window.
    platform::ui::CommandBar *mainToolBarDetail() const { return m_mainToolBarDetail; }
    platform::ui::TreeView *tvwGruppe() const { return m_tvwGruppe; }
    platform::ui::DataGrid *sevArtikel() const { return m_sevArtikel; }
    platform::ui::DataGrid *sevDetail() const { return m_sevDetail; }
    platform::ui::Panel *sspPicture() const { return m_sspPicture; }

protected:
    // The dialogs, each with its record filled as the window's routine wants it. True when the
    // dialog was confirmed (and, where it loads data first, had loaded).
    virtual bool ShowArtikelSearch();                                           // gSuche
    virtual bool ShowMoveToWarenGruppe(QString &szWarenGruppe);                  // the chosen group
    virtual bool ShowSteuerSaetze(double &SteuerSatz, double &SteuerSatzNeu, bool &ChangeVKPreis);
    virtual bool ShowInputBox();                                                 // gInputBox
    // 0: the dialog did not load, 1: closed without saving, 2: saved.
    virtual int ShowArtikelDetail(bool bNew, bool bCopy);
    virtual int ShowArtikelLieferant(bool bNew, double EKPreis);
    virtual bool ShowArtikelSerienNummer();

private:
    PrintCatalogue &printCatalogue();
    void setUpPrintContainer();
    void buildControls();
    void buildMainToolBar();
    void buildDetailToolBar();
    void showWaitingTools();
    // The text of the current article's column in RS_Artikel ("" without a current row).
    QString currentArtikelText(const QString &column) const;
    // The EANs of the grid's selected rows, in the order of the selection.
    QStringList selectedEANs() const;
    // Sets one Boolean column of the selected articles (the two flag edits).
    void setFlagOfSelection(const QString &column, int nStatus, const QString &procedure);
    // Binds a pane's recordset to sevDetail: rows only when the pane is shown already, else
    // the grid is set up anew by setUp.
    void bindPane(const std::shared_ptr<ado::Recordset> &rs, const QString &sql, const QString &tag,
                  const std::function<void()> &setUp);
    // The line of the list-window framework for the article grid.
    void setUpListenFenster();
    // A sales or deposit price of the grid's row (1-based) as the list shows it.
    double shownPrice(const QString &key, double netto, int row) const;
    void setDetailView(const QString &viewTool);
    bool articleGridInEdit() const;

    platform::ui::TreeView *m_tvwGruppe = nullptr;
    platform::ui::ImageList *m_imgSmall = nullptr;
    platform::ui::Panel *m_sspPicture_BG = nullptr;
    platform::ui::Panel *m_sspPicture = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    platform::ui::Panel *m_sspDetailPanel = nullptr;
    platform::ui::DataGrid *m_sevDetail = nullptr;
    platform::ui::CommandBar *m_mainToolBarDetail = nullptr;
    std::shared_ptr<ado::Recordset> m_rsArtikel;
    std::shared_ptr<ado::Recordset> m_rsArtikelLieferant;
    std::shared_ptr<ado::Recordset> m_rsArtikelSN;
    std::shared_ptr<ado::Recordset> m_rsHistorie;
    std::shared_ptr<ado::Recordset> m_rsPrintContainer;
    std::unique_ptr<PrintContainer> m_printContainer;
    std::unique_ptr<PrintCatalogue> m_printCatalogue;

    // The in-grid edit of one article with its protocol rows: begun in BeforeUpdate,
    // committed after AfterUpdate, rolled back on the grid's edit error.
    std::unique_ptr<ado::TransactionGuard> m_gridEdit;
    bool m_bSaveSelectedOnly = false;
};
