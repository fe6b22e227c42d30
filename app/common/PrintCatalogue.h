#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
namespace ado { class Recordset; }
namespace print { class ReportEngine; }

// Piece (i) of the list-window framework: a window's print catalogue (DefineVarList,
// DefineFieldList) over the current row of its print queue, and the queue's print run through
// the print-template chooser frmPrint with gPrint.Folder = the window's template folder. Each
// queue row prints as often as its Anzahl says: one label or card per copy, one list line per
// copy. While the object lives, the chooser finds its routines by the folder.
class PrintCatalogue
{
public:
    // The print engine's type codes of a declaration.
    enum TypeCode : int {
        Text = 0x10000000,
        Numeric = 0x08000000,
        Drawing = 0x20000000,
    };

    // One name of the catalogue: its value from the current queue row, and its type code.
    struct Entry
    {
        QString name;
        int type = Text;
        std::function<QString(const ado::Recordset &row)> value;
    };
    // A column read as GetFieldValue reads it (Null: 0 for a number, "" otherwise), as text
    // under the regional settings (a Boolean as -1 or 0).
    static Entry Column(const QString &name, const QString &column, int type);
    // price × (1 + rate / 100), unrounded, both read as above.
    static Entry Gross(const QString &name, const QString &priceColumn, const QString &rateColumn);
    // A date column as "dd.mm.yyyy" text; "" for Null or an empty value (which is no date).
    static Entry DateText(const QString &name, const QString &column);
    // "" when the column is empty, else folder() followed by it.
    static Entry Picture(const QString &name, const QString &column, std::function<QString()> folder);
    // The number form of the catalogue's values.
    static QString NumberText(double value);

    struct Setup
    {
        QString folder;      // "Artikel/": the template sub-folder and the chooser's key
        QString formName;    // "frmArtikel": the run reports as "<form>.PrintResult"
        // The queue's recordset (RS_PrintContainer) and the move of the queue's grid to its
        // first row (which moves the recordset with it).
        std::function<std::shared_ptr<ado::Recordset>()> rows;
        std::function<void()> moveFirst;
        std::vector<Entry> entries;             // in declaring order, after the company block
        QString countColumn = QStringLiteral("Anzahl"); // empty: every row once
        // Names of the window's head (a promotion's name and period), declared as variables
        // after the company block, for list templates too; read without a row.
        struct HeadEntry
        {
            QString name;
            std::function<QString()> value;
        };
        std::vector<HeadEntry> head;
        // Without a row there is nothing to declare: the catalogue fails (no design, no print).
        bool needsRow = false;
        // DefineVarList reports its failure under this name first (empty: silently).
        QString varListProcedure;
        std::function<QWidget *()> window;      // the engine's owner window
        // The engine; none: the main window's.
        std::function<print::ReportEngine &()> engine;
    };

    explicit PrintCatalogue(Setup setup);
    ~PrintCatalogue();
    PrintCatalogue(const PrintCatalogue &) = delete;
    PrintCatalogue &operator=(const PrintCatalogue &) = delete;

    const Setup &setup() const { return m_setup; }

    // Clear variables and fields, first queue row, the sixteen company variables from
    // gFirmenDaten, then the entries as variables (DefineVarList) or fields (DefineFieldList).
    // False after any failure, without a message.
    bool DefineVarList();
    bool DefineFieldList();

    // PrintResult: the chooser on the folder, the catalogue by the chosen type, the job by the
    // chosen output (printer with the output dialog, preview, PDF by mail after frmSendMail),
    // every queue row Anzahl times with its progress text. Reports its failures.
    void PrintResult();

private:
    bool define(bool fields);
    void declareHead(print::ReportEngine &engine) const;
    void declareEntries(print::ReportEngine &engine, bool fields) const;
    print::ReportEngine &engine() const;

    Setup m_setup;
};
