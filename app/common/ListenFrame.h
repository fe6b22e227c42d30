#pragma once

#include "ListenGrid.h"

#include <Windows.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>

class ListenFenster;
class ListenGrid;
class QHBoxLayout;
class frmMDIMain;

namespace ado { class Recordset; }
// The control types the list windows' headers name, declared once for them all.
namespace platform::ui {
class CommandBar;
class CommandTool;
class DataGrid;
class FormEvents;
class ImageList;
class KeyPreview;
class LoadedRow;
class Panel;
class Splitter;
class TreeNode;
class TreeView;
} // namespace platform::ui

// The form every list window of the main window is built on: the toolbar "mainToolBar" at the
// top and under it, in a row that may take a panel beside it, the splitter "mainSplitter";
// the key preview that hands the window's keys to the toolbar; the window's activation;
// the close that lets go of the window's rows; the colours; and the main window's progress
// bar. A window gives its line (Frame) and builds its own panes, tools and handlers into it;
// the grid glue, delete and export stay with ListenFenster, which the window makes in its load
// and hands to the frame as m_fenster.
class ListenFrame : public QWidget, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    ~ListenFrame() override;

    // The form's KeyDown/KeyUp: handed to the main toolbar; a key a tool used is zeroed with
    // its shift.
    virtual void Form_KeyDown(int &keyCode, int &shift);
    virtual void Form_KeyUp(int &keyCode, int &shift);
    // The window was activated (Frame::activation says when); the window's own refresh.
    virtual void Form_Activate() {}
    // Before the window closes: lets go of the window's rows.
    virtual void Form_QueryUnload() {}
    // The splitter moved: by default the list's grids are refreshed and their fill columns
    // stretched again (ListenFenster::SplitterResize).
    virtual void mainSplitter_Resize();

    platform::ui::CommandBar *mainToolBar() const { return m_mainToolBar; }
    platform::ui::Splitter *mainSplitter() const { return m_mainSplitter; }
    ListenFenster *fenster() const { return m_fenster.get(); }

    // A list grid the user edits and deletes in: caption shown, multi-select, column sort,
    // grid lines.
    static platform::ui::DataGrid *AddListGrid(QWidget *parent, const QString &name, const QString &caption);
    // A list grid for reading: caption and grid lines shown, no edit, no delete,
    // "MS Sans Serif" 8.
    static platform::ui::DataGrid *AddReadGrid(QWidget *parent, const QString &name, const QString &caption,
                                               bool columnSort);

protected:
    enum class Activation {
        None,       // the window has no Form_Activate
        Form,       // every time the window becomes the active one
        FormAndArea // that, and again when it becomes the main window's active MDI window
    };

    struct Frame
    {
        QString formName;                          // "frmArtikel": the object name
        QString caption;                           // "Artikelverwaltung"
        Qt::Orientation orientation = Qt::Vertical; // of mainSplitter
        Activation activation = Activation::None;
        // The name the load steps report under: formName + "." + loadProcedure.
        QString loadProcedure = QStringLiteral("Load");
    };

    ListenFrame(frmMDIMain &main, Frame frame, QWidget *parent);

    // ---- Building ---------------------------------------------------------------------------
    // The row under the toolbar that holds the splitter, for a panel beside it.
    QHBoxLayout *splitterRow() const { return m_splitterRow; }
    // The detail panel "sspDetailPanel" with the detail toolbar "mainToolBarDetail" and the
    // grid "sevDetail" (the toolbar above the grid, or below it).
    struct DetailPanel
    {
        platform::ui::Panel *panel = nullptr;
        platform::ui::CommandBar *toolBar = nullptr;
        platform::ui::DataGrid *grid = nullptr;
    };
    static DetailPanel AddDetailPanel(QWidget *parent, bool toolBarAbove);

    // ---- Colours ----------------------------------------------------------------------------
    // Toolbars, grids, the splitter, panels and trees in the colours of gColor; a failing
    // step is skipped. Panels take the back colour, picture panels the panel colour.
    struct Colours
    {
        std::initializer_list<platform::ui::CommandBar *> bars = {};
        std::initializer_list<platform::ui::DataGrid *> grids = {};
        std::initializer_list<platform::ui::Panel *> panels = {};
        std::initializer_list<platform::ui::Panel *> pictures = {};
        std::initializer_list<platform::ui::TreeView *> trees = {};
    };
    void Colour(const Colours &parts);
    // The grid starts an edit on typing with gStartLabelEdit, else only on request.
    static void ApplyEditStartMode(platform::ui::DataGrid *grid);
    // Refreshes each grid made so far (the splitter reports its panes while the window builds
    // them); a failing refresh is passed over.
    static void RefreshGrids(std::initializer_list<platform::ui::DataGrid *> grids);
    // Re-reads a list of documents (rs with BuchungID, shown in grid) and puts the grid back on
    // the document it stood on while that is still listed, else on its first row. A command
    // goes by the key of the document chosen, never by where a re-read list stands.
    static void RequeryBelege(const std::shared_ptr<ado::Recordset> &rs, platform::ui::DataGrid *grid);

    // ---- Load and close ---------------------------------------------------------------------
    // The set-up of the window's list on gConnection with the sort kept: the columns of
    // catalogue over table; failures of the column build and of the list settings are reported
    // as the two procedures; reload runs after the list settings changed.
    static ListenGrid::Setup ListSetup(const QString &catalogue, const QString &table, const QString &columnsProcedure,
                                       const QString &listSettingsProcedure, std::function<void()> reload);
    // Runs one step of the load; a failure is reported as formName.loadProcedure and the load
    // goes on with its next step.
    void LoadStep(const std::function<void()> &run) const;

    // ---- The main window's progress bar -----------------------------------------------------
    // From 0 to max, shown; hidden again. Nothing without a main window's bar.
    void ShowProgress(int max) const;
    void HideProgress() const;

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    frmMDIMain &m_main;
    Frame m_frame;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::Splitter *m_mainSplitter = nullptr;
    QHBoxLayout *m_splitterRow = nullptr;
    platform::ui::KeyPreview *m_keyPreview = nullptr;
    platform::ui::FormEvents *m_formEvents = nullptr;
    // The list the keys and the splitter go to (the window makes it in its load).
    std::unique_ptr<ListenGrid> m_liste;
    std::unique_ptr<ListenFenster> m_fenster;

private:
    bool m_areaConnected = false;
};
