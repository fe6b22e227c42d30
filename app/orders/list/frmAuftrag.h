#pragma once

#include "common/AuftragStatus.h"
#include "common/ListenFrame.h"

#include <QString>

#include <memory>

// "Aufträge": the order documents of a period (offers, customer orders, delivery notes,
// invoices, credit notes; in the simple order mode offers and customer orders only) in
// sevAuftrag, and below them the open items (unpaid, uncancelled invoices and credit notes of
// any date) in sevOPListe with their own toolbar. One window per run, inside the main window.
//
// frmAuftrag.cpp holds the window (on ListenFrame), its lists, row formats, export and activation;
// frmAuftragBefehle.cpp the two toolbars, their commands and tool rules; frmAuftragStorno.cpp
// the cancellation; frmAuftragDruck.cpp the invoice book and the open-items list printed;
// frmAuftragMahnung.cpp the dunning letters.
class frmAuftrag : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmAuftrag(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmAuftrag() override;

    // The line of the navigation item "AUFTRAG".
    static void Open(frmMDIMain &main);
    static frmAuftrag *Loaded(frmMDIMain &main);

    // The order list and the open items; the document routines read and edit their current
    // rows.
    std::shared_ptr<ado::Recordset> RS_Auftrag;
    std::shared_ptr<ado::Recordset> RS_OP;
    QString m_szSQLFieldListAuftrag = QStringLiteral("*");
    QString m_szSQLFieldListOP = QStringLiteral("*");
    // The period's first and last day, "dd.mm.yyyy".
    QString m_szDatumVon;
    QString m_szDatumBis;

    // ---- The window and its lists -----------------------------------------------------------
    void Form_Load();
    void InitGUI() override;
    void Form_Activate() override;
    void mainSplitter_Resize() override;
    void LoadSQLAuftragFieldList();
    void LoadSQLOPListeFieldList();
    void LoadAuftraege();
    void LoadOPListe();
    void SaveAuftragListe();
    void SaveOPListe();
    void sevAuftrag_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevOPListe_RowLoaded(int row, platform::ui::LoadedRow &rowObject);

    // ---- Commands and tool rules --------------------------------------------------------------
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void mainToolBarOPListe_Click(platform::ui::CommandTool *tool);
    void UpdateToolBar();
    void UpdateOPToolBar();
    void sevAuftrag_RowChange(int row);
    void sevAuftrag_MouseDown(int button, int shift, int x, int y);

    // ---- Invoice book and open-items list printed through their list templates ------------------
    bool DefineFieldList_RGBuch();
    void PageSetup_RGBuch();
    void Print_RGBuch();
    bool DefineFieldList_OPListe();
    void PageSetup_OPListe();
    void Print_OPListe();

    // ---- Dunning letters through "Mahnung.lst" --------------------------------------------------
    bool DefineFieldList_Mahnung();
    void PageSetup_Mahnung();
    // Output kind 0 print (with the output dialog), 1 preview, 2 PDF by mail; a copy repeats
    // the level last recorded and records nothing.
    void SetMahnung(qint32 nOutputKind, bool bCopy);

    // ---- Cancellation ---------------------------------------------------------------------------
    // Cancels the selected document after the refusals, the right BelegStorno and the reason.
    void AuftragStorno();

    platform::ui::CommandBar *mainToolBarOPListe() const { return m_mainToolBarOPListe; }
    platform::ui::DataGrid *sevAuftrag() const { return m_sevAuftrag; }
    platform::ui::DataGrid *sevOPListe() const { return m_sevOPListe; }
    QWidget *sspOPPanel() const { return m_sspOPPanel; }

protected:
    // The document print of the main window (frmMDIMain.PrintAuftrag) on the list's current row.
    virtual void PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs);
    // The reason dialog (frmSetBelegStorno) over the main window; gBelegStorno.bOK.
    virtual bool ShowBelegStorno();

private:
    void buildControls();
    void buildToolBars();
    void runCommand(const QString &key);
    void runOPCommand(const QString &key);
    void FileOpen();
    void EditDelete();
    void EditResetZahlDatum();
    void FileVerbuchen();
    void NewAuftrag(const QString &key);
    void AddToAuftrag(const QString &key);
    void EditCopy();
    // Re-reads a list and puts it back on the document it showed while that is still listed.
    void RequeryAuftraege();
    void RequeryOPListe();
    // After a document was made: rebuilt when the list was empty, else re-read; then on the
    // new document (0: none).
    void RefreshAfterCreate(qint32 buchungID);
    bool hasCurrent(const std::shared_ptr<ado::Recordset> &rs) const;
    // The document under rs's cursor as the list shows it: the one a command acts on, by its key.
    mdlDezuzorurodu50::BelegStand Gewaehlt(const std::shared_ptr<ado::Recordset> &rs) const;
    // The document chosen in the order list alone, its row as stored now: what a print or a
    // document made from it reads, wherever the list stands meanwhile. None when it is gone
    // (told, naming it).
    std::shared_ptr<ado::Recordset> GewaehlterBeleg();

    platform::ui::CommandBar *m_mainToolBarOPListe = nullptr;
    platform::ui::DataGrid *m_sevAuftrag = nullptr;
    platform::ui::DataGrid *m_sevOPListe = nullptr;
    QWidget *m_sspOPPanel = nullptr;
    // The order list is the frame's list (m_liste, m_fenster); the open items have their own.
    std::unique_ptr<ListenGrid> m_opListe;
    std::unique_ptr<ListenFenster> m_opFenster;
};
