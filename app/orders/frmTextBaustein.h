#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CommandBar;
class CommandTool;
class DataGrid;
} // namespace platform::ui
class QLabel;

// The hand-over between the text-block windows and their callers. The caller sets bAuswahl
// (True: pick a block), empties the texts and clears bOK before it shows the list.
struct TextBausteinRecord
{
    bool bOK = false;
    QString Name;
    QString LangText;
    bool bAuswahl = false;
};
extern TextBausteinRecord gTextBaustein;

// "Textbausteine": the named texts of tbTextBausteine with tools to add, edit and delete them;
// in pick mode "Über&nehmen" hands the selected block back through gTextBaustein. Every change
// is saved at once. Controls: wizPane, mainToolBar (FileNew, FileEdit, FileDelete),
// sevTextBaustein, lblLangText, cmdOK, cmdCancel.
class frmTextBaustein : public QDialog
{
    Q_OBJECT
public:
    explicit frmTextBaustein(QWidget *owner = nullptr);
    ~frmTextBaustein() override;

    void LoadTextBausteine();
    void UpdateToolBar();
    void mainToolBar_Click(const QString &tool);
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    void sevTextBaustein_RowChange();
    void FileNew();
    void FileEdit();
    void FileDelete();

    std::shared_ptr<ado::Recordset> m_rs;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::DataGrid *m_sevTextBaustein = nullptr;
    QLabel *m_lblLangText = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
