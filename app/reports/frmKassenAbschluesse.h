#pragma once

#include <Windows.h>

#include <QString>
#include <QWidget>

#include <memory>

class ListenFenster;
class ListenGrid;
class frmMDIMain;

namespace ado { class Recordset; }
namespace platform::ui {
class CommandBar;
class CommandTool;
class DataGrid;
class KeyPreview;
class LoadedRow;
class Splitter;
} // namespace platform::ui

// "Kassenabschlüsse": the finished register closings of a period (whole days, by the day the
// closing ended), with the columns of the list catalogue tbFieldsKassenAbschluss. The list is
// exported, printed through "Kassenabschlussliste.lst" and, in the Austrian mode, one closing's
// report printed again. One window per run, inside the main window; it never writes closings.
class frmKassenAbschluesse : public QWidget, public platform::ui::InitGuiForm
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
    void Form_KeyDown(int &keyCode, int &shift);
    void Form_KeyUp(int &keyCode, int &shift);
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

    platform::ui::CommandBar *mainToolBar() const { return m_mainToolBar; }
    platform::ui::DataGrid *sevAbschluss() const { return m_sevAbschluss; }

protected:
    // The reprint's output choice of the device library (0 none, 1 receipt printer, 2 form).
    virtual qint32 PrinterDialog();

private:
    void buildControls();
    void buildToolBar();
    void ViewZeitraum();
    void PrintBeleg();

    frmMDIMain &m_main;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::Splitter *m_mainSplitter = nullptr;
    platform::ui::DataGrid *m_sevAbschluss = nullptr;
    platform::ui::KeyPreview *m_keyPreview = nullptr;
    std::unique_ptr<ListenGrid> m_liste;
    std::unique_ptr<ListenFenster> m_fenster;
};
