#pragma once

#include <Windows.h>

#include <QString>
#include <QWidget>

#include <memory>

class ListenGrid;
class frmMDIMain;

namespace ado { class Recordset; }
namespace print { class ReportEngine; }
namespace platform::ui {
class CommandBar;
class DataGrid;
class Splitter;
} // namespace platform::ui

// "Kassen-Journal": every register receipt and every invoice paid in cash or by card of a
// period (whole days), with the columns of the list catalogue tbFieldsJornal, and under it the
// lines of the selected receipt. This file pair holds the window's controls and the routines
// that build its columns, load the receipts and their lines, colour it and declare its print
// catalogue; the commands, the grid events, the export, the printout and the reprint of a
// receipt are still to come, and until then no navigation item opens the window.
class frmKassenJornal : public QWidget, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmKassenJornal(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmKassenJornal() override;

    // The receipts of the period (updatable: the reprint marks a receipt printed through it)
    // and the lines of the current one.
    std::shared_ptr<ado::Recordset> RS_Jornal;
    std::shared_ptr<ado::Recordset> RS_JornalDetail;
    QString szSQLFieldList = QStringLiteral("*");
    // The period's first and last day, "dd.mm.yyyy".
    QString szDatumVon;
    QString szDatumBis;

    void InitGUI() override;
    // Adds a hidden catalogue row for the field when the catalogue has none; an existing row
    // stays as it is. Failures are dropped.
    void AddJornalField(const QString &fieldName, const QString &caption, bool intern);
    void LoadSQLJornalFieldList();
    void LoadBuchungen();
    void LoadBuchungDetail();
    void UpdateToolBar();

    // Printing through "Kassenjornal.lst": the catalogue on the selected receipt and the
    // designer.
    bool DefineFieldList();
    void PageSetup();
    // The thirty fields of one journal row; a Null is an empty text or 0, as GetFieldValue
    // reads it. With negateEntnahme a withdrawal ("ENTNAHME") passes its five amounts
    // negated, as the journal's printout lists them. Throws platform::Error when a column is
    // missing.
    static void DeclareBuchungFields(print::ReportEngine &engine, const ado::Recordset &rs, bool negateEntnahme);

    platform::ui::CommandBar *mainToolBar() const { return m_mainToolBar; }
    platform::ui::Splitter *mainSplitter() const { return m_mainSplitter; }
    platform::ui::DataGrid *sevBuchung() const { return m_sevBuchung; }
    platform::ui::DataGrid *sevDetail() const { return m_sevDetail; }

private:
    void buildControls();
    void buildToolBar();

    frmMDIMain &m_main;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::Splitter *m_mainSplitter = nullptr;
    platform::ui::DataGrid *m_sevBuchung = nullptr;
    platform::ui::DataGrid *m_sevDetail = nullptr;
    std::unique_ptr<ListenGrid> m_liste;
};
