#pragma once

#include <Windows.h>

#include <QDate>
#include <QString>
#include <QTime>
#include <QWidget>

#include <memory>

class ListenGrid;
class QLabel;
class frmMDIMain;
namespace ado {
class Recordset;
class Variant;
} // namespace ado
namespace platform::ui {
class Button;
class CaptionEdit;
class CommandBar;
class CommandTool;
class DataGrid;
class FormEvents;
class ImageList;
class KeyPreview;
class LoadedRow;
class Panel;
class Splitter;
class TabStrip;
class TreeNode;
class TreeView;
} // namespace platform::ui

// The record between the stock-taking window and its article dialog: the caller fills it
// before the dialog opens and reads it after it has closed.
struct InventurArtikelRecord
{
    bool bNew = false;   // append a row with EAN; else edit the window's current row
    bool bOK = false;    // the dialog saved
    QString EAN;
    QString WarenGruppe;
    double Anzahl = 0;   // the counted quantity written on save
    QDate Datum;         // of the count; invalid: none
    QTime Zeit;
    qint64 ReadDataID = 0; // a reading the save settles: deleted with the row's save
};
extern InventurArtikelRecord gInventurArtikel;

// "Inventur": the working window of the stock-taking in gInventur.InventurID, inside the main
// window. The product groups in a tree, the stock-taking's copy of their articles in a grid
// whose columns come from tbFieldsInventur, the entry row that counts by code, the
// device readings no article matched (the post-processing list) and the toolbar.
//
// The stock-taking is open, finished (IsFinish) or being finished: a finish was begun
// (AbgleichOption set) and cut off; then nothing can be changed any more and only the finish
// goes on.
//
// Source files: frmInventur.cpp (controls, load, layout of the states, post-processing area,
// columns, toolbar, reset, the checks before finishing, close), frmInventurZaehlen.cpp
// (tree, article grid, finding, taking over from the article master, booking, keys) and
// frmInventurDruck.cpp (the report).
//
// Controls: mainToolBar; panelInput with sevRegisterEingabe (sevEAN, sevBezeichnung,
// sevAnzahl, lblEinheit, cmdBuchen), lblInfo(0), lblInfo(1) and sevRegisterWarenGruppe
// (tvwGruppe); mainSplitter with the panes Artikel (sevArtikel) and, while readings wait,
// EditArtikel (sevArtikelEdit) and EditDescription (sevRegisterEdit with cmdCheckArtikelStamm,
// cmdDelete, cmdAddNew, lblEditInfo).
class frmInventur : public QWidget, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmInventur(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmInventur() override;

    // The navigation item "INVENTUR" (gate and right already passed): the loaded window to
    // the front; otherwise the wizard, and the window on the stock-taking it chose. A number
    // left in gInventur without a loaded window is cleared first.
    static void Open(frmMDIMain &main);

    std::shared_ptr<ado::Recordset> RS_Inventur() const { return m_rsInventur; }
    std::shared_ptr<ado::Recordset> RS_InventurArtikel() const { return m_rsInventurArtikel; }

    // ---- The window as a whole ----------------------------------------------------------------
    void Form_Load();
    void InitGUI() override;
    void CheckForArtikelEdit();
    void LoadSQLFieldList();
    void FinishInventur();
    void ResetInventur();
    // "Artikel öffnen": the article dialog on the current row.
    void OpenArtikel();

    // ---- Device data and bulk corrections ---------------------------------------------------
    void MDEDownload();
    void cmdCheckArtikelStamm_Click();
    void cmdAddNew_Click();
    void cmdDelete_Click();
    void SetGezaehlt();
    void RefreshSollBestandFromArtikel();
    // "EK Preisprüfung": the counted rows without a purchase price in their own list.
    void CheckEKPreise();
    std::shared_ptr<ado::Recordset> RS_Check() const { return m_rsCheck; }
    void mainToolBar_Click(platform::ui::CommandTool *tool);

    // ---- The report (frmInventurDruck.cpp) ----------------------------------------------------
    // The catalogue with the company, the stock-taking's name and sample fields; false after
    // any failure, without a message.
    bool DefineFieldList();
    // The counted articles of the whole stock-taking, by product group, with the output dialog.
    void PrintResult();
    // The designer on the template.
    void PageSetup();
    void Form_KeyUp(int &keyCode, int &shift);
    void Form_QueryUnload();
    void mainSplitter_Resize();
    // A finish was begun and has not ended: nothing may change any more.
    bool IsBeingFinished() const;
    bool IsFinished() const;

    // ---- Counting ---------------------------------------------------------------------------
    void LoadWarenGruppen();
    void LoadArtikelDaten();
    void FindArtikel();
    bool AddArtikelFromStamm(const QString &EAN, double dblIstBestand, bool bGezaehlt);
    void cmdBuchen_Click();
    void tvwGruppe_NodeClick(platform::ui::TreeNode *node);
    void sevArtikel_DblClick();
    void sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevEAN_KeyPress(int &keyAscii);
    void sevEAN_KeyDown(int &keyCode, int &shift);
    void sevAnzahl_KeyPress(int &keyAscii);
    void Form_KeyDown(int &keyCode, int &shift);
    void Form_Activate();

    // The controls, for the dialogs and tests that drive the window.
    platform::ui::CommandBar *mainToolBar() const { return m_mainToolBar; }
    platform::ui::TreeView *tvwGruppe() const { return m_tvwGruppe; }
    platform::ui::DataGrid *sevArtikel() const { return m_sevArtikel; }
    platform::ui::DataGrid *sevArtikelEdit() const { return m_sevArtikelEdit; }
    platform::ui::Splitter *mainSplitter() const { return m_mainSplitter; }

protected:
    void closeEvent(QCloseEvent *event) override;

    // The dialogs the window opens, each over the main window with its record filled; tests
    // stand in for a dialog where the dialog itself is not what they test. Without the
    // dialog built they refuse with a message and give false.
    virtual bool ShowInventurArtikel();
    virtual bool ShowInventurFinish();

private:
    void buildControls();
    void buildToolBar();
    void clearEntry();
    void showState();
    // The group node with that text, or nullptr.
    platform::ui::TreeNode *groupNode(const QString &text) const;
    // The rows of the current stock-taking whose group is text, or all under the root.
    void selectGroup(platform::ui::TreeNode *node);
    bool refuseWhileBeingFinished();
    // Adds a reading to the row of its code as a device booking does; false without a row.
    bool AddToRow(const QString &EAN, const ado::Variant &Anzahl, const ado::Variant &Datum, const ado::Variant &Zeit);

    frmMDIMain &m_main;
    std::shared_ptr<ado::Recordset> m_rsInventur;
    std::shared_ptr<ado::Recordset> m_rsInventurArtikel;
    std::shared_ptr<ado::Recordset> m_rsReadData;
    std::shared_ptr<ado::Recordset> m_rsCheck;
    std::unique_ptr<ListenGrid> m_artikelListe;

    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::Panel *m_panelInput = nullptr;
    platform::ui::TabStrip *m_sevRegisterEingabe = nullptr;
    platform::ui::TabStrip *m_sevRegisterWarenGruppe = nullptr;
    platform::ui::TabStrip *m_sevRegisterEdit = nullptr;
    platform::ui::CaptionEdit *m_sevEAN = nullptr;
    platform::ui::CaptionEdit *m_sevBezeichnung = nullptr;
    platform::ui::CaptionEdit *m_sevAnzahl = nullptr;
    QLabel *m_lblEinheit = nullptr;
    QLabel *m_lblInfo[2] = {};
    QLabel *m_lblEditInfo = nullptr;
    platform::ui::Button *m_cmdBuchen = nullptr;
    platform::ui::Button *m_cmdCheckArtikelStamm = nullptr;
    platform::ui::Button *m_cmdDelete = nullptr;
    platform::ui::Button *m_cmdAddNew = nullptr;
    platform::ui::TreeView *m_tvwGruppe = nullptr;
    platform::ui::ImageList *m_imgSmall = nullptr;
    platform::ui::Splitter *m_mainSplitter = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    platform::ui::DataGrid *m_sevArtikelEdit = nullptr;
    platform::ui::KeyPreview *m_keyPreview = nullptr;
    platform::ui::FormEvents *m_formEvents = nullptr;
    bool m_unloaded = false;
};
