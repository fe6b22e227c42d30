#pragma once

#include <CommandTable.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ListenGrid;
class QWidget;
namespace ado { class Connection; class Recordset; class Variant; }
namespace platform::ui {
class CommandBar;
class DataGrid;
class LoadedRow;
} // namespace platform::ui

// Piece (h) of the list-window framework: a station's print queue. The rows of
// tb<X>PrintContainer whose Maschine is this computer's name, shown in the window's detail
// grid with the columns of tbFields<X>PrintContainer (built, loaded and width-kept by
// ListenGrid), Anzahl edited in place, and the queue tools of the detail toolbar. The queue
// table has no key column: on SQLite a row is edited and deleted through its row id, on SQL
// Server by all its original column values (of two identical rows one changes).
class PrintContainer : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QString name;          // "Artikel": tbArtikelPrintContainer, tbFieldsArtikelPrintContainer
        QString formName;      // "frmArtikel": failures are reported as formName + "." + routine
        std::shared_ptr<ado::Connection> connection;  // where the queue lives (gConnection)
        platform::ui::DataGrid *grid = nullptr;       // the detail grid
        platform::ui::CommandBar *toolBar = nullptr;  // the detail toolbar (tools PrintMenge ...)
        QString tag = QStringLiteral("DruckContainer"); // the detail grid's Tag while shown
        // The window's display texts of a loaded queue row (gross prices), may be empty.
        std::function<void(platform::ui::LoadedRow &row)> rowLoaded;
        // Asked before the pane's tools act on rows that are not shown (the window switches
        // the detail area to the queue); may be empty.
        std::function<void()> showPane;
    };

    explicit PrintContainer(Setup setup, QObject *parent = nullptr);

    // The six queue tools with their captions and tooltips, for the detail toolbars that show
    // the queue beside other panes; in a band, all six or all but PrintListe.
    static const platform::ui::CommandToolRow Tools[6];
    static const platform::ui::CommandBandTool AllTools[6];
    static const platform::ui::CommandBandTool ItemTools[5];
    // The six queue tools (category "Druckcontainer", the tooltip also their description),
    // the band tbDruckContainer "Drucken" (all but PrintListe) and the popup band popPrint
    // (all six), for a window whose detail toolbar holds the queue alone.
    static void BuildToolBar(platform::ui::CommandBar *bar);
    ~PrintContainer() override;

    const Setup &setup() const { return m_setup; }
    QString table() const;      // "tb" + name + "PrintContainer"
    QString catalogue() const;  // "tbFields" + name + "PrintContainer"
    ListenGrid *listenGrid() const { return m_listenGrid.get(); }
    // RS_PrintContainer: set up client-side and optimistic on the queue's connection; open once
    // loaded or added to; closed with the window.
    std::shared_ptr<ado::Recordset> recordset() const { return m_recordset; }
    // This station's name in the queue's Maschine column.
    static QString Maschine();
    // The detail grid shows the queue (its Tag is the queue's).
    bool isShown() const;

    // LoadPrintContainer: columns from the catalogue, this station's rows (in the table's
    // order), bound with Anzahl and the other unlocked columns editable, Tag set, first row,
    // tool state. Failures are reported under "<form>.LoadPrintContainer".
    void Load();
    // UpdatePrintContainerToolBar: PrintMenge, PrintPrint, PrintDeleteItem and PrintDelete
    // enabled exactly while the queue has rows; PrintRefresh always.
    void UpdateToolBar();

    // Appends one row per selected row of list (selection order): Maschine, Anzahl 1 and each
    // other queue column from the list row's stored value of the same key, converted to the
    // column's type; a value that cannot be converted, or a column the list lacks, stays
    // unset. Then the pane shows the rows: the last row current when it was shown, else the
    // window's showPane. Returns the rows added. Reported under
    // "<form>.Add<name>ToPrintContainer".
    int AddSelected(platform::ui::DataGrid *list);

    // The queue tools; true when tool is one of them and was handled. PrintPrint is the
    // window's (PrintCatalogue::PrintResult).
    bool ToolClick(const QString &tool, QWidget *owner);
    void PrintMenge();                 // focus and edit Anzahl of the current row
    void PrintDeleteItem();            // question, then the current row
    void PrintDelete();                // question, then every row of this station; reload
    void PrintRefresh();               // requery, refresh, last row
    void PrintListe(QWidget *owner);   // list settings of the queue, then reload

    // Deletes the current queue row and sets the tool state (no question).
    void DeleteCurrentRow();
    // Sets Anzahl of the current row as the in-place edit stores it. Throws platform::Error.
    void SetAnzahl(int anzahl);

private:
    void grid_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void grid_BeforeUpdate(int row, int col, QString &newText, bool &cancel);
    void grid_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void ensureOpen();
    bool writeKeyless(const QString &key, const ado::Variant &value);
    void reportError(const QString &routine, const std::exception_ptr &error);

    Setup m_setup;
    std::unique_ptr<ListenGrid> m_listenGrid;
    std::shared_ptr<ado::Recordset> m_recordset;
};
