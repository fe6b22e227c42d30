#pragma once

#include "articles/LieferantenListe.h"
#include "partners/KontaktFenster.h"

// "Lieferantenverwaltung": the back office's supplier window, one per run, inside the main
// window. The suppliers in a grid (sevLieferanten) whose columns come from tbFieldsLieferanten,
// and below it the station's supplier print queue. The frame, grid, delete, export, queue and
// printing are shared (KontaktFenster and the list-window framework); this window adds its
// tools, messages, the reference check of its delete and its commands: record dialog, search,
// mail, web site, purchase order and CSV import. frmLieferantenToolBar.cpp holds the commands.
//
// RS_Lieferant is public: the supplier record dialog writes through it.
class frmLieferanten : public KontaktFenster, public LieferantenListe
{
    Q_OBJECT
public:
    explicit frmLieferanten(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmLieferanten() override;

    // The line of the navigation item "LIEFERANTEN": the loaded window comes to the front,
    // otherwise a new one is loaded and shown.
    static void Open(frmMDIMain &main);
    static frmLieferanten *Loaded(frmMDIMain &main);

    std::shared_ptr<ado::Recordset> &RS_Lieferant{m_rows};

    void LoadLieferantenDaten() { LoadList(); }
    // Requery and redraw, for the dialogs that add a supplier elsewhere.
    void RefreshLieferanten() override;

    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void OpenLieferant(bool bNew, bool bCopy);
    void Findlieferant();
    void SaveLieferanten() { SaveList(); }
    void AddLieferantenToPrintContainer() { AddToPrintContainer(); }

    platform::ui::DataGrid *sevLieferanten() const { return listGrid(); }

protected:
    // The search over the main window with gSuche as Findlieferant filled it.
    virtual bool ShowLieferantenSearch();
    void completeLine(ListenFenster::Line &line) override;

private:
    void buildMainToolBar();
    // Before the delete question: a supplier that article order data or an open purchase order
    // still refers to is named, unselected and kept; false when nothing is left to delete.
    bool keepReferencedSuppliers();
};

// Requeries the suppliers of the open supplier window and redraws its grid; nothing when no
// supplier window is open. For the dialogs that add a supplier outside the window.
void RefreshLieferantenListe();
