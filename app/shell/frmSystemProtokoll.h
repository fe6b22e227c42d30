#pragma once

#include <Windows.h>

#include <QDate>
#include <QWidget>

#include <memory>

class frmMDIMain;

namespace ado { class Recordset; }
namespace platform::ui {
class CommandBar;
class CommandTool;
class DataGrid;
class Splitter;
} // namespace platform::ui

// The system protocol view "Systemprotkoll": the rows of tbProtokoll of a period, newest first,
// from every station and user; the period can be changed and the list exported as Excel, XML,
// tab-separated text or CSV. It only reads. Lives inside the main window, maximised, without
// close box. Controls: mainToolBar, mainSplitter, sevProtokoll.
class frmSystemProtokoll : public QWidget, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmSystemProtokoll(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmSystemProtokoll() override;

    // Colours and columns, the period from the first of this month to tomorrow, the rows.
    void Form_Load();
    void InitGUI() override;
    // Reads the rows of the period: from the start date 0:00 up to the end date 0:00 (rows of
    // the end date itself are outside), newest first.
    void LoadProtokoll();
    // Exports the grid's rows, the hidden ID included, to a file chosen in the main window's
    // save dialog; the filter chosen decides the format.
    void SaveProtokollFile();
    void mainToolBar_ToolClick(platform::ui::CommandTool *tool);
    void mainSplitter_Resize();

    QDate startDate() const { return m_startDate; }
    QDate endDate() const { return m_endDate; }

private:
    void buildToolBar();
    void sevProtokoll_ExportRow(int row, int total, bool &skip);
    void sevProtokoll_ExportError(int unused, int number, const QString &text);

    frmMDIMain &m_main;
    platform::ui::CommandBar *m_toolBar = nullptr;
    platform::ui::Splitter *m_splitter = nullptr;
    platform::ui::DataGrid *m_grid = nullptr;
    std::shared_ptr<ado::Recordset> m_rs;
    QDate m_startDate;
    QDate m_endDate;
};

// The navigation's way in: the open view comes to the front, else a new one opens.
void ShowSystemProtokoll(frmMDIMain &main);
