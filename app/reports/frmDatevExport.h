#pragma once

#include "common/ListenFrame.h"

#include <QString>

#include <memory>

// "Datev Buchungen": the booking lines marked for DATEV of a period (whole days), in the
// order they were written, saved as the file the tax adviser imports. The window only reads;
// nothing marks a line as exported. One window per run, inside the main window.
class frmDatevExport : public ListenFrame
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
    void Form_QueryUnload() override;
    void InitGUI() override;
    void Form_KeyDown(int &keyCode, int &shift) override;
    void Form_KeyUp(int &keyCode, int &shift) override;
    void LoadDatevBuchungen();
    void SaveDatevFile();
    void mainToolbar_Click(platform::ui::CommandTool *tool);
    void sevDatev_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void mainSplitter_Resize() override;

    platform::ui::DataGrid *sevDatev() const { return m_sevDatev; }

private:
    void buildControls();

    platform::ui::DataGrid *m_sevDatev = nullptr;
};
