#pragma once

#include "common/ListenFrame.h"

#include <Variant.h>

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>

namespace print { class ReportEngine; }

// "Kassen-Journal": every register receipt and every invoice paid in cash or by card of a
// period (whole days), with the columns of the list catalogue tbFieldsJornal, and under it the
// lines of the selected receipt. This file pair holds the window's controls and the routines
// that build its columns, load the receipts and their lines, colour it and declare its print
// catalogue. frmKassenJornalFenster.cpp holds the opening and closing, the commands, the grid
// events, the export and the reprint of a receipt; frmKassenJornalDruck.cpp the printout.
// One window per run, inside the main window.
class frmKassenJornal : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmKassenJornal(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmKassenJornal() override;

    // The line of the navigation item "KASSEN_JOURNAL".
    static void Open(frmMDIMain &main);
    static frmKassenJornal *Loaded(frmMDIMain &main);

    // The receipts of the period (updatable: the reprint marks a receipt printed through it)
    // and the lines of the current one.
    std::shared_ptr<ado::Recordset> RS_Jornal;
    std::shared_ptr<ado::Recordset> RS_JornalDetail;
    QString szSQLFieldList = QStringLiteral("*");
    // The period's first and last day, "dd.mm.yyyy".
    QString szDatumVon;
    QString szDatumBis;

    void Form_Load();
    void Form_QueryUnload() override;
    void InitGUI() override;
    void mainToolbar_Click(platform::ui::CommandTool *tool);
    void sevBuchung_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevDetail_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    // The list to a file: every catalogue column but BuchungID.
    void SaveJornal();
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
    // Every listed receipt printed (0), previewed (1) or mailed as PDF (2).
    void PrintResult(int nPrintType);
    // A listed receipt that the register's journal cancelled after the period's first day. In
    // a period of its own day that ends before the cancellation's day it stands as it stood at
    // the period's end (its version kept by the cancellation); in a period that holds the
    // cancellation's day but not its own it is the booking back of the cancellation, on that
    // day and at that time, its amounts negated. A receipt cancelled before the day of the
    // cancellation was kept stands as stored. An invoice paid at the register in the period
    // and changed after it (its payment cancelled, say) stands as it stood at the period's end.
    struct Stand
    {
        // A kept column's value as read and as GetFieldValue gives it.
        struct Wert
        {
            ado::Variant roh;
            ado::Variant gelesen;
        };
        bool zurueck = false;
        QDateTime storno; // zurueck: the moment of the cancellation
        std::map<QString, Wert> gestanden; // otherwise: columns shown as they stood
        // The kept value of that column, or nullptr: as stored.
        const Wert *wert(const QString &column) const;
    };
    // The thirty fields of one journal row; a Null is an empty text or 0, as GetFieldValue
    // reads it, a yes/no column "Ja" or "Nein". Every amount as stored, with the sign the
    // receipt, the GoBD export and the register show, or as the row stands in the period.
    // Throws platform::Error when a column is missing.
    static void DeclareBuchungFields(print::ReportEngine &engine, const ado::Recordset &rs,
                                     const Stand *stand = nullptr);
    // The fields of the current row of RS_Jornal as it stands in the listed period.
    void DeclareJornalFields(print::ReportEngine &engine, const ado::Recordset &rs) const;
    // How the receipt of that key stands in the listed period, or nullptr: as stored.
    const Stand *StandOf(const ado::Variant &buchungID) const;
    // A withdrawal ("ENTNAHME"): summed apart on the printout.
    static bool IsEntnahme(const QString &zahlArt);

    platform::ui::DataGrid *sevBuchung() const { return m_sevBuchung; }
    platform::ui::DataGrid *sevDetail() const { return m_sevDetail; }

protected:
    // The reprint's output choice of the device library (0 none, 1 receipt printer, 2 form)
    // and the receipt output of document printing.
    virtual qint32 PrinterDialog();
    virtual bool PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType);

private:
    void buildControls();
    void buildToolBar();
    // Reads m_stand for the listed period.
    void LoadStand();
    void ViewZeitraum();
    void PrintBeleg();

    platform::ui::DataGrid *m_sevBuchung = nullptr;
    platform::ui::DataGrid *m_sevDetail = nullptr;
    std::map<qint32, Stand> m_stand;
};
