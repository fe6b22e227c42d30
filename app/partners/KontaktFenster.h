#pragma once

#include "common/ListenFenster.h"
#include "common/ListenFrame.h"
#include "common/PrintCatalogue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class PrintContainer;

// What the supplier and staff windows share on the list-window frame: one instance per run
// inside the main window; the list grid whose columns come from the list's catalogue;
// optionally a picture pane; and the station's print queue (sevDetail with mainToolBarDetail)
// with its catalogue and printing. The list-window framework does the work (ListenFrame,
// ListenGrid, ListenFenster, PrintContainer, PrintCatalogue); a window gives its setup and
// line, builds its own tools and handles its own commands, and leaves the shared ones to
// HandleCommonTool.
class KontaktFenster : public ListenFrame
{
    Q_OBJECT
public:
    struct Setup
    {
        QString formName;          // "frmLieferanten": also the object name
        QString caption;           // "Lieferantenverwaltung"
        QString gridName;          // "sevLieferanten"
        QString gridCaption;       // "Lieferantenliste"
        QString table;             // "tbLieferanten"
        QString catalogue;         // "tbFieldsLieferanten"
        QString keyColumn;         // "LieferantNr"
        QString loadProcedure;     // "Load": failures of the load are reported as form.Load
        bool loadStopsAtFailure = false;  // the first failing load step ends the load
        QString listProcedure;     // "LoadLieferantenDaten"
        QString queueName;         // "Lieferanten": tbLieferantenPrintContainer
        QString printFolder;       // "Lieferanten/"
        bool picture = false;      // a picture pane beside the queue
        QStringList lockedColumns; // locked whatever the catalogue says
        QStringList secretColumns; // never read into the list
        std::vector<PrintCatalogue::Entry> printEntries;
    };

    ~KontaktFenster() override;

    std::shared_ptr<ado::Recordset> RS_PrintContainer;
    QString m_szSQLFieldList = QStringLiteral("*");
    bool bSaveSelected = false;

    void Form_Load();
    void InitGUI() override;
    void Form_QueryUnload() override;
    void LoadSQLFieldList();
    // Reopens the list with the catalogue's columns, restores the stored sort and sets the tools.
    void LoadList();
    void UpdateToolBar();
    // The export of the list through the framework; bSaveSelected as the user chose.
    void SaveList();

    void LoadPrintContainer();
    void AddToPrintContainer();
    void UpdatePrintContainerToolBar();
    void mainToolBarDetail_Click(platform::ui::CommandTool *tool);
    bool DefineVarList();
    bool DefineFieldList();
    void PrintResult();

    platform::ui::CommandBar *mainToolBarDetail() const { return m_mainToolBarDetail; }
    platform::ui::DataGrid *listGrid() const { return m_grid; }
    platform::ui::DataGrid *sevDetail() const { return m_sevDetail; }
    platform::ui::Panel *sspPicture() const { return m_sspPicture; }

protected:
    KontaktFenster(frmMDIMain &main, Setup setup, QWidget *parent);

    // The window's part of its framework line (record tools, delete, export, picture); the
    // names, toolbars, grids and the queue pane are filled already.
    virtual void completeLine(ListenFenster::Line &line) = 0;
    // Steps of the window's own after the list is loaded and before the queue (may be empty).
    virtual void afterListLoaded() {}

    // The tools both windows have with the same texts, before their own: the four menu
    // titles, export, queue, import, select all, list settings, refresh and the four row
    // moves.
    void addCommonTools();

    // The commands both windows have alike; false for any other key. deleteTool is the
    // window's delete command.
    bool HandleCommonTool(const QString &key, const QString &deleteTool);
    // The search over the main window, then the list to the number it gave.
    void FindInList(const std::function<bool()> &showSearch, const QString &procedure);
    // The current row's address of column through the mail helper; blanks only give missing.
    void MailTo(const QString &column, const QString &missing);
    QString currentText(const QString &column) const;
    PrintCatalogue &printCatalogue();

    Setup m_setup;
    // The rows the list is bound to (the windows' RS_Lieferant, RS_Personal).
    std::shared_ptr<ado::Recordset> m_rows;
    platform::ui::DataGrid *m_grid = nullptr;
    platform::ui::Panel *m_sspPicture = nullptr;
    platform::ui::Panel *m_sspDetailPanel = nullptr;
    platform::ui::DataGrid *m_sevDetail = nullptr;
    platform::ui::CommandBar *m_mainToolBarDetail = nullptr;
    std::unique_ptr<PrintContainer> m_printContainer;
    std::unique_ptr<PrintCatalogue> m_printCatalogue;
};
