#pragma once

#include "partners/rights/Rechte.h"

#include <Variant.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
namespace ado { class Connection; class Recordset; }
namespace platform::ui { class DataGrid; }

// The one implementation behind every list window of the program: it ties a data grid to the
// grid's list-column catalogue (a table tbFields<list> of Settings.mdb, one row per column:
// FieldName, Alias, Pos, Visible, LockEdit, Button, Align, Width, Description, Sort, Intern,
// Typ). A window only supplies its line (Setup) and calls the pieces:
//  (a) LoadSQLFieldList builds the grid's columns and the SELECT column list from the
//      catalogue;
//  (b) Load opens the window's rows with that list and binds them, restoring the stored sort;
//  (c) widths (and, where the window keeps one, the sort) the user changes are written back
//      to the catalogue as they happen;
//  (d) EditListe is the "Listeneinst." command: the list-column dialog, then the rebuild.
// The record-dialog glue, delete, export and print pieces stand beside this class and use
// its grid, setup and column list.
class ListenGrid : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        // The catalogue on gSettingsConnection; a plain table name of the program's own.
        QString catalogue;
        // Where the window's rows live, and the table (or join) they are read from.
        std::shared_ptr<ado::Connection> connection;
        QString table;
        // The names under which the column build and "Listeneinst." report their failures,
        // as the window calls its routines ("frmKasse.LoadSQLFieldListArtikelListe").
        QString columnsProcedure;
        QString listSettingsProcedure;
        // The window keeps the grid's sort in the catalogue's column Sort (restored by Load,
        // written back after the user sorts).
        bool keepsSort = false;
        // Runs first in every column build, inside its error trap (a window that changes a
        // catalogue row before each build).
        std::function<void()> prepareColumns;
        // Runs after each write-back of a width or a sort, and at the end of "Listeneinst.",
        // also when it was refused (the register gives the focus back to its input line).
        std::function<void()> afterWriteBack;
        // The window's reload after the list-column dialog, once the columns are rebuilt.
        std::function<void()> reload;
        // A grid that shows several lists in turn (a detail grid with panes): the write-back
        // of widths and sort runs only while this says the catalogue's list is shown.
        std::function<bool()> shown;
        // Columns locked against in-place edits whatever the catalogue's LockEdit says (keys
        // and columns whose changes go through a dialog's checks).
        QStringList lockedColumns;
        // Columns never read into the list whatever the catalogue holds (a stored secret's
        // hash): no grid column, no part of the column list, so no copy or export carries them.
        QStringList secretColumns;
    };

    ListenGrid(platform::ui::DataGrid *grid, Setup setup, QObject *parent = nullptr);
    ~ListenGrid() override;

    platform::ui::DataGrid *grid() const { return m_grid; }
    const Setup &setup() const { return m_setup; }

    // (a) Clears the grid, columns included, and adds one column per catalogue row in Pos
    // order, keyed by FieldName, with its caption, position, alignment, cell button, type,
    // visibility (never shown while Intern is on), width, lock and description. A Null
    // attribute leaves that one setting out. The column list becomes the FieldNames joined by
    // ", " (hidden and internal ones included). Any other failure, an empty catalogue and a
    // FieldName that is no plain column name (letters, digits and "_", at most one table
    // prefix) are reported under columnsProcedure; the columns built so far stay and the
    // list becomes "*". Never throws.
    void LoadSQLFieldList();
    // The column list of the last build: "*" before the first and after a failed one.
    QString fieldList() const { return m_fieldList; }

    // (b) Closes recordset, opens it client-side with the cursor and lock types on
    // "SELECT " + column list + " FROM " + table + condition (condition begins with its own
    // blank: " WHERE WarenGruppe=?", " ORDER BY BestellID ASC;"; its values bound as params),
    // clears the grid's rows, binds it, sorts it by the catalogue's first row with Sort other
    // than 0 (where the window keeps a sort), refreshes and moves to the first row; with the
    // hourglass meanwhile. Throws platform::Error; the window reports it under its own name.
    void Load(const std::shared_ptr<ado::Recordset> &recordset, const QString &condition,
              const ado::ParameterList &params, int cursorType, int lockType);
    // Takes rows that changed into the loaded recordset without reading the whole list again:
    // the rows of table whose keyColumn holds one of keys are read with the column list and
    // merged by Recordset::RefreshRows, those that filter (a condition without "WHERE", its
    // values bound from params) admits staying in or entering the list where its order by
    // keyColumn (descending or not) puts them, the others leaving it. The grid follows.
    // Throws platform::Error.
    void RefreshRows(const std::shared_ptr<ado::Recordset> &recordset, const QString &keyColumn,
                     const ado::ParameterList &keys, const QString &filter, const ado::ParameterList &params,
                     bool descending);

    // (d) "Listeneinst.": the right ListenEinstellung (with the one-time grant, caption
    // "Listeneinstellung bearbeiten...") asked over owner; then the list-column dialog
    // "vyxDBListViewEdit.CDialog" on the catalogue in the colours of gColor, and, whatever the
    // user did there, the column build and the window's reload. Refused: nothing changes.
    // Failures are reported under listSettingsProcedure. afterWriteBack runs at the end in
    // every case. A window whose list settings another right guards names it and the title
    // of its grant.
    void EditListe(QWidget *owner, Rechte::Index recht = Rechte::ListenEinstellung,
                   const QString &caption = QStringLiteral("Listeneinstellung bearbeiten..."));

    // Whether a catalogue FieldName may enter SQL text as a column: letters, digits and "_",
    // not starting with a digit, with at most one table prefix ("tbArtikel.EAN").
    static bool IsPlainFieldName(const QString &name);
    // Whether a catalogue FieldName names column, with or without a table prefix and in any
    // letter case ("PIN", "pin", "tbPersonal.Pin").
    static bool NamesColumn(const QString &fieldName, const QString &column);

private:
    // The condition with the stored sort as its ORDER BY, where the database sorts as the
    // grid does; the condition unchanged otherwise.
    QString orderedBy(const QString &condition, const QString &sortKey, int sortCode) const;
    // (c)
    void grid_AfterSort();
    void grid_ColumnResize(int colIndex, int newWidthTwips);

    platform::ui::DataGrid *m_grid;
    Setup m_setup;
    QString m_fieldList = QStringLiteral("*");
    // While Load restores the stored sort, the sort is not written back.
    bool m_restoringSort = false;
};
