#pragma once

#include "common/ListenFrame.h"

#include <Variant.h>

#include <QString>

#include <memory>

class PrintCatalogue;

// "Preisaktionen": the price promotions, one window per run inside the main window. Left the
// tree of running ("aktuelle Preisaktionen", key "AKTUELL") and expired ("abgelaufene
// Preisaktionen", "ABGELAUFEN") promotions, each node keyed "ID_" and its AktionID; right the
// grid sevArtikel of the selected promotion's articles (tbPreisAktionDetail joined with
// tbArtikel, columns from tbFieldsPreisAktion). With the company's VKBrutto 1 the grid shows
// the sale and promotion prices gross and takes an in-place promotion price gross; the cells'
// stored values stay net, and copy and print read those.
//
// frmPreisAktion.cpp holds the window, tree, grid and tools, frmPreisAktionAktionen.cpp the
// operations on promotions and their articles, frmPreisAktionDruck.cpp the print.
class frmPreisAktion : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmPreisAktion(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmPreisAktion() override;

    // The line of the navigation item "PREISAKTION": the loaded window to the front, else a
    // new one loaded and shown.
    static void Open(frmMDIMain &main);
    static frmPreisAktion *Loaded(frmMDIMain &main);

    std::shared_ptr<ado::Recordset> RS_PreisAktion; // the grid's rows
    QString m_szSQLFieldList = QStringLiteral("*");
    bool bSaveSelected = false;

    void Form_Load();
    void InitGUI() override;
    void Form_Activate() override;
    void Form_QueryUnload() override;

    void LoadSQLPreisAktionFieldList();
    void LoadPreisAktion();
    void LoadAktionsDaten();
    void UpdateToolBar();
    void OpenPreisAktion(bool bNew);
    void OpenArtikel(bool bNew);
    void mainToolBar_Click(platform::ui::CommandTool *tool);

    // The operations on promotions and their articles.
    void AddArtikelFromWarengruppe();
    void AddArtikelToPreisAktion(const QString &EAN, double AktionsPreis, qint32 AktionID);
    void CopyArtikel();
    void DeleteArtikel();
    void DeletePreisAktion(bool bAbgelaufene);
    void ArtikelSaveAs();

    // The print catalogue of the "PreisAktion/" templates over the grid's rows (each printed
    // once, in the grid's order) and the print run.
    bool DefineFieldList();
    bool DefineVarList();
    void PrintResult();

    // The promotion of the selected node; 0 for a group node or none.
    qint32 SelectedAktionID() const;

    platform::ui::TreeView *tvwGruppe() const { return m_tvwGruppe; }
    platform::ui::DataGrid *sevArtikel() const { return m_sevArtikel; }
    // Selects the node and loads its articles, as a click on it does.
    void tvwGruppe_NodeClick(platform::ui::TreeNode *node);

protected:
    // The dialogs, each with its record filled by the calling routine, shown modally over the
    // main window; each returns its record's bOK.
    virtual bool ShowPreisAktionDetail();
    virtual bool ShowArtikelSearch();
    virtual bool ShowPreisAktionArtikel();
    virtual bool ShowAddWarengruppe();
    virtual bool ShowPreisAktionSelect();

private:
    void buildControls();
    void buildToolBar();
    void setUpListe();
    bool brutto() const;
    void sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevArtikel_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel);
    void sevArtikel_KeyDown(int &keyCode, int &shift);
    PrintCatalogue &printCatalogue();
    void addNodes(const QString &parent, const QString &condition, const ado::ParameterList &params);

    platform::ui::TreeView *m_tvwGruppe = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    platform::ui::ImageList *m_imgSmall = nullptr;
    std::unique_ptr<PrintCatalogue> m_printCatalogue;
};
