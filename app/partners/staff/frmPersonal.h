#pragma once

#include "partners/KontaktFenster.h"

// "Mitarbeiterverwaltung": the back office's staff window, one per run, inside the main window.
// The staff in a grid (sevPersonal) whose columns come from tbFieldsPersonal, the current
// member's picture (sspPicture) and the station's staff print queue. The frame, grid, delete,
// export, queue and printing are shared (KontaktFenster and the list-window framework); this
// window adds its tools, messages, the administrator guard of the delete, the login-name
// protocol of an in-place edit and the picture commands. frmPersonalToolBar.cpp holds the
// commands.
class frmPersonal : public KontaktFenster
{
    Q_OBJECT
public:
    explicit frmPersonal(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmPersonal() override;

    // The line of the navigation item "PERSONAL".
    static void Open(frmMDIMain &main);
    static frmPersonal *Loaded(frmMDIMain &main);

    std::shared_ptr<ado::Recordset> &RS_Personal{m_rows};

    void LoadPersonalDaten() { LoadList(); }
    void sevPersonal_RowChange(int row);
    void sevPersonal_AfterUpdate(int row, int col, const QString &newText);

    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void OpenPersonal(bool bNew, bool bCopy);
    void FindPersonal();
    void AddPersonalBild();
    void SavePersonal() { SaveList(); }
    void AddPersonalToPrintContainer() { AddToPrintContainer(); }

    platform::ui::DataGrid *sevPersonal() const { return listGrid(); }

protected:
    virtual bool ShowPersonalSearch();   // gSuche
    void completeLine(ListenFenster::Line &line) override;
    void afterListLoaded() override;

private:
    void buildMainToolBar();
    // The administrator guard before the delete question: an administrator is never deleted.
    bool keepAdministrators();
};
