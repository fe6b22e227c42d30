#pragma once

#include "common/ListenFrame.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PrintCatalogue;
class PrintContainer;

// "Kundenverwaltung": the back office's customer window, one per run, inside the main window.
// The customers in a grid (sevKunden) whose columns come from tbFieldsKunden, the current
// customer's picture (sspPicture) and beside it the detail panel (sevDetail with the detail
// toolbar mainToolBarDetail) with seven views: the station's print queue, and the notes,
// open invoices, order documents, contact persons, delivery addresses and register receipts
// of the current customer.
//
// The routines of each area live in a source file of their own: frmKunden.cpp (controls,
// load, colours, activation, resize, close; the frame is ListenFrame), frmKundenGrid.cpp (columns, load, find,
// the grid's events, the delete and the list export), frmKundenToolBar.cpp (main toolbar commands),
// frmKundenAnsichten.cpp (view switching and tool rules), frmKundenDetailListen.cpp (the
// views' loaders), frmKundenRecords.cpp (contacts, addresses and notes), frmKundenDruck.cpp
// (the print queue, catalogue and printing), frmKundenDetailToolBar.cpp (detail commands),
// frmKundenDialoge.cpp (the dialogs' hand-overs).
//
// The recordsets and the column list are public: the customer dialog writes through
// RS_Kunden, the register-receipt dialog reads RS_KassenBelege.
class frmKunden : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmKunden(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmKunden() override;

    // The line of the navigation item "KUNDEN": the loaded window comes to the front,
    // otherwise a new one is loaded and shown.
    static void Open(frmMDIMain &main);
    // The loaded window, or none.
    static frmKunden *Loaded(frmMDIMain &main);

    // ---- Members other windows and dialogs read ---------------------------------------------
    std::shared_ptr<ado::Recordset> RS_Kunden;
    std::shared_ptr<ado::Recordset> RS_PrintContainer;
    std::shared_ptr<ado::Recordset> RS_KundenNotizen;
    std::shared_ptr<ado::Recordset> RS_OP;
    std::shared_ptr<ado::Recordset> RS_KundenAuftrag;
    std::shared_ptr<ado::Recordset> RS_KundenAP;
    std::shared_ptr<ado::Recordset> RS_KundenLA;
    std::shared_ptr<ado::Recordset> RS_KassenBelege;
    QString m_szSQLFieldList = QStringLiteral("*");
    bool bSaveSelected = false;

    // ---- Frame ------------------------------------------------------------------------------
    void Form_Load();
    void InitGUI() override;
    void Form_Activate() override;
    void mainSplitter_Resize() override;
    void Form_QueryUnload() override;

    // ---- Customer grid ----------------------------------------------------------------------
    void LoadSQLFieldList();
    void LoadKundenDaten();
    void FindKunde();
    void sevKunden_RowChange(int row);
    void sevKunden_AfterUpdate(int row, int col, const QString &newText);
    // The current customer's number, 0 without a current row.
    int CurrentKundenNr() const;

    // ---- Main toolbar -----------------------------------------------------------------------
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void UpdateToolBar();
    void OpenKunde(bool bMode, bool bCopy);
    void AddKundenBild();
    void Serienmail();

    // ---- Detail panel -----------------------------------------------------------------------
    void LoadViewSettings();
    void ResetDetailToolBar();
    void mainToolBarDetail_Click(platform::ui::CommandTool *tool);
    void UpdateNotizToolBar();
    void UpdateAPToolBar();
    void UpdateLAToolBar();
    void UpdateOPToolBar();
    void UpdateAuftragToolBar();
    void UpdateKassenBelegeToolbar();
    void UpdatePrintContainerToolBar();
    void LoadNotizen();
    void LoadOffenePosten();
    void LoadKundenAuftraege();
    void LoadAnsprechPartner();
    void LoadLieferAdressen();
    void LoadKassenBelege();
    void LoadPrintContainer();
    void sevDetail_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevDetail_RowChange(int row);

    // ---- Print queue, catalogue, export -----------------------------------------------------
    void AddKundenToPrintContainer();
    bool DefineFieldList();
    bool DefineVarList();
    void SaveKunden();

    // Controls, for the dialogs and for tests that drive the window.
    platform::ui::CommandBar *mainToolBarDetail() const { return m_mainToolBarDetail; }
    platform::ui::DataGrid *sevKunden() const { return m_sevKunden; }
    platform::ui::DataGrid *sevDetail() const { return m_sevDetail; }
    platform::ui::Panel *sspPicture() const { return m_sspPicture; }

    // ---- Contacts, delivery addresses, notes -----------------------------------------------
    void OpenAnsprechPartner(qint16 nMode);
    void OpenLieferAdresse(qint16 nMode);
    void OpenNotiz(qint16 nMode);
    void PrintResult();

protected:
    // The dialogs, each with its record filled by the calling routine, shown modally over
    // the main window; tests stand in for a dialog where the dialog is not what they test.
    virtual bool ShowKundenSearch();                 // gSuche
    virtual bool ShowKundenDetail();                 // gKundenDetail; its bOK
    virtual bool ShowAnsprechPartner();              // gKundenAnsprechPartner
    virtual bool ShowLieferAdresse();                // gLieferAdresse
    virtual bool ShowNotiz();                        // gKundenNotiz
    virtual void ShowKundenKassenBeleg();            // reads RS_KassenBelege
    // The order-document print (0 print, 1 preview, 2 mail) of the current row of rs.
    virtual void PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs);

private:
    void buildControls();
    void buildMainToolBar();
    void buildDetailToolBar();
    void setUpListenFenster();
    void setDetailView(const QString &viewTool);
    // The view switch of the detail toolbar's view tools; false for any other tool.
    bool switchView(platform::ui::CommandTool *tool);
    // Opens a view's recordset on query with the current customer bound (none: no rows) and
    // binds it to sevDetail; setUp builds the view's columns when another view was shown.
    void bindFixedView(const std::shared_ptr<ado::Recordset> &rs, const QString &query, const QString &tag,
                       const std::function<void()> &setUp, const QString &fillColumn, bool fillAgain);
    // A list-column view ("OP", "Auftrag"): columns from its catalogue, rows of tbBuchung of
    // the current customer under condition.
    void loadListView(ListenGrid &liste, const std::shared_ptr<ado::Recordset> &rs, const QString &tag,
                      const QString &condition);
    // The list-column dialog of a view's catalogue after the rights check, then its reload.
    void editViewListe(ListenGrid &liste);
    QString currentKundenText(const QString &column) const;
    // The catalogue and run of the print queue, made on first use.
    PrintCatalogue &printCatalogue();

    platform::ui::DataGrid *m_sevKunden = nullptr;
    platform::ui::Panel *m_sspPicture = nullptr;
    platform::ui::Panel *m_sspDetailPanel = nullptr;
    platform::ui::DataGrid *m_sevDetail = nullptr;
    platform::ui::CommandBar *m_mainToolBarDetail = nullptr;
    std::unique_ptr<PrintContainer> m_printContainer;
    std::unique_ptr<ListenGrid> m_opListe;
    std::unique_ptr<ListenGrid> m_auftragListe;
    std::unique_ptr<PrintCatalogue> m_printCatalogue;
};
