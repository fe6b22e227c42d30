#pragma once

#include <Windows.h>

#include <QString>
#include <QWidget>

#include <memory>

class QCloseEvent;
class frmMDIMain;

namespace ado { class Recordset; }
namespace platform::ui {
class CommandBar;
class CommandTool;
class DataGrid;
class KeyPreview;
class LoadedRow;
class Splitter;
} // namespace platform::ui

// "Datev Buchungen": the booking lines marked for DATEV of a period (whole days), in the
// order they were written, saved as the file the tax adviser imports. The window only reads;
// nothing marks a line as exported. One window per run, inside the main window.
class frmDatevExport : public QWidget, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmDatevExport(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmDatevExport() override;

    // The line of the navigation item "DATEVEXPORT".
    static void Open(frmMDIMain &main);
    static frmDatevExport *Loaded(frmMDIMain &main);

    std::shared_ptr<ado::Recordset> RS_DatevBuchungen;
    // The period's first and last day, "dd.mm.yyyy".
    QString szDatumVon;
    QString szDatumBis;

    void Form_Load();
    void Form_QueryUnload();
    void InitGUI() override;
    void Form_KeyDown(int &keyCode, int &shift);
    void Form_KeyUp(int &keyCode, int &shift);
    void LoadDatevBuchungen();
    void SaveDatevFile();
    void mainToolbar_Click(platform::ui::CommandTool *tool);
    void sevDatev_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void mainSplitter_Resize();

    platform::ui::CommandBar *mainToolBar() const { return m_mainToolBar; }
    platform::ui::DataGrid *sevDatev() const { return m_sevDatev; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    frmMDIMain &m_main;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::Splitter *m_mainSplitter = nullptr;
    platform::ui::DataGrid *m_sevDatev = nullptr;
    platform::ui::KeyPreview *m_keyPreview = nullptr;
};
