#pragma once

#include "common/ListenFrame.h"

#include <QString>

#include <memory>

// "Kassenabschlüsse": the finished register closings of a period (whole days, by the day the
// closing ended), with the columns of the list catalogue tbFieldsKassenAbschluss. The list is
// exported, printed through "Kassenabschlussliste.lst" and, in the Austrian mode, one closing's
// report printed again. One window per run, inside the main window; it never writes closings.
class frmKassenAbschluesse : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmKassenAbschluesse(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmKassenAbschluesse() override;

    // The line of the navigation item "KASSEN_ABSCHLUESSE".
    static void Open(frmMDIMain &main);
    static frmKassenAbschluesse *Loaded(frmMDIMain &main);

    std::shared_ptr<ado::Recordset> rsAbschluesse;
    QString szSQLFieldList = QStringLiteral("*");
    // The period's first and last day, "dd.mm.yyyy".
    QString szDatumVon;
    QString szDatumBis;

    void Form_Load();
    void InitGUI() override;
    void LoadSQLAbschlussFieldList();
    void LoadAbschluesse();
    void UpdateToolBar();
    void SaveAbschlussListe();
    void mainToolbar_Click(platform::ui::CommandTool *tool);
    void sevAbschluss_RowLoaded(int row, platform::ui::LoadedRow &rowObject);

    // Printing through "Kassenabschlussliste.lst": the catalogue on the selected closing, the
    // designer, and every listed closing printed (0), previewed (1) or mailed (2).
    bool DefineFieldList();
    void PageSetup();
    void PrintResult(int outputKind);

    platform::ui::DataGrid *sevAbschluss() const { return m_sevAbschluss; }

protected:
    // The reprint's output choice of the device library (0 none, 1 receipt printer, 2 form).
    virtual qint32 PrinterDialog();

private:
    void buildControls();
    void buildToolBar();
    void ViewZeitraum();
    void PrintBeleg();

    platform::ui::DataGrid *m_sevAbschluss = nullptr;
};
